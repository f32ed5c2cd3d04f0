/*
 * Runs one SQL text with values bound to its markers. The constructor takes the parsed text from
 * the connection's cache and prepares it on the current session. Each run checks that every marker
 * has a value and then executes, preparing again when the connection has opened a new session
 * since. A failure on a session the server was ending is retried once. Values stay bound between
 * runs, so the same Comando can run repeatedly with only some values changed.
 */
#include "Comando.h"

#include "Conexao.h"
#include "Erro.h"
#include "NomesColunas.h"
#include "SessaoBanco.h"
#include "ValorBanco.h"

namespace {

// The match is on part of the name and ignores case, so "pSenhaNova" and "PASSWORD" are both
// masked.
bool ehParametroSenha(const QString &nome)
{
    return nome.contains(QStringLiteral("senha"), Qt::CaseInsensitive)
           || nome.contains(QStringLiteral("password"), Qt::CaseInsensitive);
}

}

Comando::Comando(Conexao &conexao, const QString &sql)
    : m_conexao(conexao)
    , m_sql(sql)
    , m_preparado(conexao.preparado(sql))
    , m_execucao(conexao.sessao().preparar(m_preparado, sql))
    , m_geracao(conexao.geracao())
{
    // Every marker starts with no value, so a run before any Bind fails, naming the first marker.
    LimparValores();
}

Comando::~Comando() = default;

void Comando::LimparValores()
{
    // LimparValores resets the values to null and the flags to unset, so each marker must be bound
    // again before the next run.
    m_valores = QVariantList(m_preparado.marcadores.size());
    m_atribuido.assign(static_cast<size_t>(m_preparado.marcadores.size()), false);
}

void Comando::Bind(const QString &nome, const QVariant &valor)
{
    // A mistyped name would otherwise leave its marker NULL and read as "no rows".
    if (!atribuir(nome, valor))
        throw ErroBanco(QStringLiteral("Parâmetro desconhecido: ") + nome, m_sql);
}

// A name used more than once in the text fills every marker with that name. For example, :pAgora
// twice gets the same value in both places.
bool Comando::atribuir(const QString &nome, const QVariant &valor)
{
    bool achado = false;
    for (qsizetype i = 0; i < m_preparado.marcadores.size(); ++i)
        if (m_preparado.marcadores.at(i).compare(nome, Qt::CaseInsensitive) == 0) {
            m_valores[i] = valor;
            m_atribuido[static_cast<size_t>(i)] = true;
            achado = true;
        }
    return achado;
}

void Comando::Bind(const Parametros &parametros)
{
    // A set of values may serve several statements: names this text lacks are skipped, and
    // a mistyped name shows as its marker left without a value when the statement runs.
    for (const Parametro &p : parametros)
        atribuir(p.nome, p.valor);
}

void Comando::BindPosicional(const QVariantList &valores)
{
    // Fewer values than markers are allowed: the markers after them keep whatever they held
    // before.
    if (valores.size() > m_preparado.marcadores.size())
        throw Erro(QStringLiteral("Foram informados ") + QString::number(valores.size())
                   + QStringLiteral(" valores para ") + QString::number(m_preparado.marcadores.size())
                   + QStringLiteral(" parâmetros."));
    for (qsizetype i = 0; i < valores.size(); ++i) {
        m_valores[i] = valores.at(i);
        m_atribuido[static_cast<size_t>(i)] = true;
    }
}

QString Comando::ListaParametros() const
{
    QStringList itens;
    for (qsizetype i = 0; i < m_preparado.marcadores.size(); ++i) {
        const QString &nome = m_preparado.marcadores.at(i);
        // A marker never bound shows as NULL even though the run would refuse it.
        const QString valor = !m_atribuido[static_cast<size_t>(i)] ? QStringLiteral("NULL")
                              : ehParametroSenha(nome)              ? QStringLiteral("******")
                                                                    : ValorBanco::textoDoValor(m_valores.at(i));
        itens << nome + u'=' + valor;
    }
    return itens.join(QStringLiteral(", "));
}

void Comando::conferirValores() const
{
    for (qsizetype i = 0; i < m_preparado.marcadores.size(); ++i) {
        const QString &nome = m_preparado.marcadores.at(i);
        if (!m_atribuido[static_cast<size_t>(i)])
            throw ErroBanco(QStringLiteral("Parâmetro sem valor: ") + nome, m_sql);
        const QVariant &v = m_valores.at(i);
        // Only string values are searched for NUL; byte arrays pass unchanged.
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(u'\0')))
            throw ErroBanco(QStringLiteral("O valor do parâmetro ") + nome
                                + QStringLiteral(" contém o caractere NUL, que não pode ser gravado."),
                            m_sql);
    }
}

void Comando::executarInterno()
{
    conferirValores();
    // The statement is logged once, before the first attempt, and not again on the retry.
    m_conexao.registrar(m_sql);
    try {
        executarNaSessao();
    } catch (const ErroBanco &e) {
        // Only a statement outside a transaction, on a session the server dropped, is retried. Any
        // other failure marks the connection as failed and passes on.
        if (!m_conexao.repetirAposQueda(e)) {
            m_conexao.falhou();
            throw;
        }
        try {
            executarNaSessao();
        } catch (const ErroBanco &) {
            // A second failure is not retried again.
            m_conexao.falhou();
            throw;
        }
    }
}

void Comando::executarNaSessao()
{
    // sessao() may reopen the session and raise the generation, so it must be called before the
    // comparison below.
    SessaoBanco &sessao = m_conexao.sessao();
    if (m_geracao != m_conexao.geracao()) {
        // The old execution belonged to the dropped session, so the statement is prepared again on
        // the new one.
        m_execucao = sessao.preparar(m_preparado, m_sql);
        m_geracao = m_conexao.geracao();
    }
    m_execucao->executar(m_valores);
}

void Comando::Executar()
{
    executarInterno();
    // concluir is called only on a run without rows; Abrir instead takes the rows from the
    // execution.
    m_execucao->concluir();
}

ResultSet Comando::Abrir()
{
    executarInterno();
    ResultSet rs = m_execucao->linhas();
    // Column names are restored from the prepared text onto the result set.
    NomesColunas::Restaurar(rs, m_preparado.texto);
    return rs;
}

// The count is for the last run of this Comando.
int Comando::LinhasAfetadas() const { return m_execucao->linhasAfetadas(); }
