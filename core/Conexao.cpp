/*
 * Holds one database session and everything the statements run on it share. That is the cache of
 * parsed SQL texts, a generation number raised each time the session is replaced, and a pause
 * between failed reopen attempts. The public Executar, Abrir and Escalar each build a short-lived
 * Comando for the text. Comando in turn asks sessao() for the session to run on and asks
 * repetirAposQueda whether a failure may run once more.
 */
#include "Conexao.h"

#include "Erro.h"
#include "Funcoes.h"
#include "Log.h"
#include "SessaoBanco.h"

#include <QUuid>

#include <chrono>

namespace {

// A server that refused a new session is not asked again for this long: each request
// would otherwise wait for its own refusal.
constexpr qint64 PausaEntreReaberturas = 1000;

// The steady clock is used so that a change of the wall clock cannot stretch or cut short the
// pause.
qint64 relogioMonotonico()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}

Conexao::Conexao(QString nome, DadosConexao dados)
    : m_nome(std::move(nome))
    , m_dados(std::move(dados))
    , m_dialeto(SqlDialect::criar(m_dados.motor))
{
}

std::unique_ptr<Conexao> Conexao::conectar(const DadosConexao &dados, const QString &nomeConexao)
{
    // The random suffix makes each session name distinct, for example "principal-" followed by a
    // UUID.
    const QString nome = nomeConexao + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<Conexao> c(new Conexao(nome, dados));
    c->m_sessao = SessaoBanco::abrir(dados, nome, c->dialeto());
    return c;
}

Conexao::~Conexao() = default;

SessaoBanco &Conexao::sessao()
{
    // Inside a transaction a dropped session is handed back as it is, so the transaction fails
    // whole instead of continuing on a new session.
    if (!m_sessao || (!EmTransacao() && m_sessao->perdida()))
        reabrir();
    return *m_sessao;
}

void Conexao::reabrir()
{
    const qint64 agora = relogioMonotonico();
    // For example, a failure at 5000 ms refuses every request until 6000 ms without trying the
    // server.
    if (agora < m_reabrirApos)
        throw ErroBanco(QStringLiteral("Sem conexão com o banco de dados."), QString(), QString::fromLatin1(ErroBanco::EstadoSemConexao));
    const bool perdida = m_sessao != nullptr;
    m_sessao.reset();
    // The generation rises before the attempt, so every Comando prepares again on whatever session
    // comes next, even if this attempt fails.
    ++m_geracao;
    try {
        m_sessao = SessaoBanco::abrir(m_dados, m_nome, *m_dialeto);
    } catch (const Erro &e) {
        // The loss is logged only when a session existed before; the first open after construction
        // does not log it.
        if (perdida)
            LogError(QStringLiteral("Conexão com o banco de dados perdida (") + m_nome + QStringLiteral("): ") + e.mensagem());
        m_reabrirApos = agora + PausaEntreReaberturas;
        throw ErroBanco(e.mensagem(), QString(), QString::fromLatin1(ErroBanco::EstadoSemConexao));
    }
    m_reabrirApos = 0;
    LogWarn(QStringLiteral("Conexão com o banco de dados reaberta (") + m_nome + u')');
}

bool Conexao::repetirAposQueda(const ErroBanco &erro) const
{
    // SQLSTATE class 57P is PostgreSQL's code for a session ended by the server.
    return !EmTransacao() && m_sessao && m_sessao->perdida() && erro.estadoSql().startsWith(QStringLiteral("57P"));
}

void Conexao::registrar(const QString &sql) const
{
    if (m_registrarSql)
        LogDebug(SemEspacoFinal(sql));
}

const SqlPreparado &Conexao::preparado(const QString &sql)
{
    const auto achado = m_preparados.constFind(sql);
    if (achado != m_preparados.cend())
        return achado.value();
    // Past 2000 texts the cache is emptied whole. Comando keeps its own copy of the parsed text,
    // so clearing here leaves no Comando without one.
    if (m_preparados.size() > 2000)
        m_preparados.clear();
    return m_preparados.insert(sql, SqlPreparado::analisar(sql)).value();
}

void Conexao::Executar(const QString &sql, const Parametros &parametros)
{
    Comando c(*this, sql);
    c.Bind(parametros);
    c.Executar();
}

int Conexao::ExecutarContando(const QString &sql, const Parametros &parametros)
{
    Comando c(*this, sql);
    c.Bind(parametros);
    c.Executar();
    return c.LinhasAfetadas();
}

ResultSet Conexao::Abrir(const QString &sql, const Parametros &parametros)
{
    Comando c(*this, sql);
    c.Bind(parametros);
    return c.Abrir();
}

QVariant Conexao::Escalar(const QString &sql, const Parametros &parametros, const QVariant &seNulo)
{
    ResultSet rs = Abrir(sql, parametros);
    // seNulo comes back when there is no row, no column, or a null first value.
    if (rs.IsEmpty() || rs.CampoCount() == 0 || rs.Valor(0).isNull())
        return seNulo;
    return rs.Valor(0);
}

void Conexao::ExecutarScript(const QString &script)
{
    registrar(script);
    // A script bypasses Comando, so it has no bound values and no retry after a dropped session.
    sessao().executarScript(script);
}

void Conexao::ReservarChaves()
{
    const QString bloqueio = dialeto().bloqueioChaves();
    // Nothing happens on engines with no lock text, outside a transaction, or when the lock was
    // already taken.
    if (bloqueio.isEmpty() || !EmTransacao() || m_chavesReservadas)
        return;
    m_sessao->executarDireto(bloqueio);
    m_chavesReservadas = true;
}

bool Conexao::LeiturasSobReserva() const
{
    // Engines with no lock text count as always reserved.
    return m_chavesReservadas || dialeto().bloqueioChaves().isEmpty();
}
