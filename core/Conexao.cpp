#include "Conexao.h"

#include "Erro.h"
#include "Funcoes.h"
#include "Log.h"
#include "SessaoBanco.h"

#include <QUuid>

Conexao::Conexao(QString nome, DadosConexao dados)
    : m_nome(std::move(nome))
    , m_dados(std::move(dados))
    , m_dialeto(SqlDialect::criar(m_dados.motor))
{
}

std::unique_ptr<Conexao> Conexao::conectar(const DadosConexao &dados, const QString &nomeConexao)
{
    const QString nome = nomeConexao + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<Conexao> c(new Conexao(nome, dados));
    c->m_sessao = SessaoBanco::abrir(dados, nome, c->dialeto());
    return c;
}

Conexao::~Conexao() = default;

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
    if (rs.IsEmpty() || rs.CampoCount() == 0 || rs.Valor(0).isNull())
        return seNulo;
    return rs.Valor(0);
}

void Conexao::ExecutarScript(const QString &script)
{
    registrar(script);
    m_sessao->executarScript(script);
}

void Conexao::ReservarChaves()
{
    const QString bloqueio = dialeto().bloqueioChaves();
    if (bloqueio.isEmpty() || !EmTransacao() || m_chavesReservadas)
        return;
    m_sessao->executarDireto(bloqueio);
    m_chavesReservadas = true;
}

bool Conexao::LeiturasSobReserva() const
{
    return m_chavesReservadas || dialeto().bloqueioChaves().isEmpty();
}
