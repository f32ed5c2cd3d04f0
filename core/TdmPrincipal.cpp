#include "TdmPrincipal.h"

#include "Erro.h"
#include "Log.h"
#include "PastaPrograma.h"
#include "RelogioSistema.h"

namespace {
std::unique_ptr<TdmPrincipal> &unico()
{
    static std::unique_ptr<TdmPrincipal> dm;
    return dm;
}

}

TdmPrincipal &TdmPrincipal::Criar(RelogioSistema *relogio)
{
    Destruir();
    std::unique_ptr<TdmPrincipal> dm(new TdmPrincipal());
    try {
        dm->conectar(relogio ? *relogio : RelogioSistema::real());
    } catch (const Erro &e) {
        LogError(QStringLiteral("[TdmPrincipal] ") + e.mensagem());
        throw Erro(QString::fromUtf8(MensagemErroConexao));
    }
    unico() = std::move(dm);
    return *unico();
}

void TdmPrincipal::Destruir() { unico().reset(); }
bool TdmPrincipal::Existe() { return static_cast<bool>(unico()); }

TdmPrincipal &TdmPrincipal::Instancia()
{
    if (!unico())
        throw Erro(QStringLiteral("[TdmPrincipal] Banco de dados não conectado."));
    return *unico();
}

void TdmPrincipal::conectar(RelogioSistema &relogio)
{
    m_vlPath = PastaPrograma::caminho();
    const QString provider = DataLink::lerProvider(m_vlPath + QStringLiteral("cntPrincipal.udl"));
    if (provider.isEmpty())
        throw Erro(QStringLiteral("Arquivo de conexão sem a chave Provider da seção [oledb]."));
    m_principal = Conexao::conectar(DataLink::interpretar(provider, m_vlPath), QStringLiteral("cntPrincipal"));
    m_principal->SetRegistrarSql(true);
    if (!conectarSegunda(provider))
        throw Erro(QStringLiteral("Não foi possível conectar o Banco de Dados"));

    // The embedded engine runs on this workstation: its clock is the server's already.
    if (motor() != Motor::SQLite) {
        const QVariant agora = m_principal->Escalar(QStringLiteral("select ") + dialeto().agora() + QStringLiteral(" as Data"));
        relogio.Definir(agora.toDateTime());
    }
}

bool TdmPrincipal::conectarSegunda(const QString &provider)
{
    const DataLink::ValoresExtraidos v = DataLink::extrair(provider);
    DadosConexao dados;
    dados.motor = m_principal->motor();
    if (dados.motor == Motor::SQLite) {
        dados.servidor = DataLink::interpretar(QStringLiteral("SQLite;Data Source=") + v.servidor, m_vlPath).servidor;
    } else {
        dados.servidor = v.servidor.section(u',', 0, 0).trimmed();
        dados.porta = v.servidor.section(u',', 1, 1).trimmed().toInt();
        dados.banco = v.banco;
        dados.usuario = v.usuario;
        dados.senha = v.senha;
    }
    try {
        m_segunda = Conexao::conectar(dados, QStringLiteral("FDConnection1"));
    } catch (const Erro &e) {
        LogError(QStringLiteral("[TdmPrincipal] ") + e.mensagem());
        return false;
    }
    return true;
}

QString TdmPrincipal::DescricaoConexao() const
{
    const DadosConexao &d = m_principal->dados();
    if (d.motor == Motor::SQLite)
        return QStringLiteral("SQLite/") + d.servidor;
    return d.servidor + (d.porta > 0 ? u',' + QString::number(d.porta) : QString()) + u'/' + d.banco;
}

namespace {
void exigirValores(const Comando &c, const QVariantList &valores)
{
    if (valores.size() < c.Marcadores().size())
        throw Erro(QStringLiteral("Foram informados ") + QString::number(valores.size()) + QStringLiteral(" valores para ")
                   + QString::number(c.Marcadores().size()) + QStringLiteral(" parâmetros."));
}
}

void TdmPrincipal::ExecuteSql(const QString &Sql, const QVariantList &Parameters)
{
    Comando c(Instancia().cntPrincipal(), Sql);
    exigirValores(c, Parameters);
    c.BindPosicional(Parameters);
    LogDebug(SemEspacoFinal(Sql));
    c.Executar();
}

QVariant TdmPrincipal::ExecuteScalar(const QString &Sql, const QVariant &DefaultIfNull, const QVariantList &Params)
{
    Comando c(Instancia().cntPrincipal(), Sql);
    c.BindPosicional(Params);
    LogADOQuery(c);
    ResultSet rs = c.Abrir();
    if (rs.IsEmpty() || rs.CampoCount() == 0 || rs.Valor(0).isNull())
        return DefaultIfNull;
    return rs.Valor(0);
}

ResultSet TdmPrincipal::GetDataSet(const QString &Sql, const QVariantList &Parameters)
{
    Comando c(Instancia().cntPrincipal(), Sql);
    exigirValores(c, Parameters);
    c.BindPosicional(Parameters);
    LogADOQuery(c);
    return c.Abrir();
}

void TdmPrincipal::LogADOQuery(const Comando &pQry)
{
    const QString lista = pQry.ListaParametros();
    if (lista.isEmpty())
        LogDebug(SemEspacoFinal(pQry.Texto()));
    else
        LogDebug(SemEspacoFinal(pQry.Texto()) + QStringLiteral(" | [") + lista + u']');
}

Conexao &Banco::principal() { return TdmPrincipal::Instancia().cntPrincipal(); }
Conexao &Banco::segunda() { return TdmPrincipal::Instancia().FDConnection1(); }
