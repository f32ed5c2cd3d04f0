#include "BancoTeste.h"

#include "Conexao.h"
#include "DadosDemo.h"
#include "Erro.h"
#include "Esquema.h"
#include "Log.h"
#include "PastaPrograma.h"
#include "TdmPrincipal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>
#include <unistd.h>

namespace BancoTeste {

namespace {

DadosConexao servidorPg(const QString &banco)
{
    const QString texto = qEnvironmentVariable("ARVIO_TEST_PG");
    if (texto.isEmpty())
        throw std::runtime_error("ARVIO_TEST_PG não definido: os testes PostgreSQL precisam de um servidor "
                                 "(use scripts/test-all.sh)");
    return DataLink::servidorPostgres(texto, banco);
}

QString impressaoDoEsquema(Conteudo conteudo)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(Esquema::Script(motor()).toUtf8());
    h.addData(Esquema::Referencia().toUtf8());
    if (conteudo == Conteudo::Demo)
        h.addData(QByteArray(QByteArrayLiteral("demo-") + QByteArray::number(DadosDemo::VersaoDados)));
    return QString::fromLatin1(h.result().toHex().left(12));
}

void carregar(Conexao &c, Conteudo conteudo)
{
    Esquema::Criar(c);
    if (conteudo == Conteudo::Demo)
        DadosDemo::Carregar(c, DadosDemo::Opcoes{});
}

// One prepared SQLite file per process and content; each test copies it.
QString modeloSqlite(Conteudo conteudo)
{
    static QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("modelo-") + impressaoDoEsquema(conteudo) + QStringLiteral(".db"));
    if (!QFile::exists(arquivo)) {
        QFile(arquivo).open(QIODevice::WriteOnly);
        DadosConexao d;
        d.servidor = arquivo;
        auto c = Conexao::conectar(d, QStringLiteral("modelo"));
        carregar(*c, conteudo);
        c->Executar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    return arquivo;
}

// One template database per schema and content on the server, shared by every test
// process (an advisory lock keeps two processes from building it at once).
QString modeloPg(Conteudo conteudo)
{
    const QString nome = QStringLiteral("arvio_modelo_") + impressaoDoEsquema(conteudo);
    auto adm = Conexao::conectar(servidorPg(QStringLiteral("postgres")), QStringLiteral("adm"));
    adm->Executar(QStringLiteral("select pg_advisory_lock(7411)"));
    try {
        const bool existe = adm->Escalar(QStringLiteral("select count(*) from pg_database where datname = :n"),
                                         {{"n", nome}}).toInt() > 0;
        if (!existe) {
            adm->Executar(QStringLiteral("CREATE DATABASE ") + nome + QStringLiteral("_tmp"));
            {
                auto c = Conexao::conectar(servidorPg(nome + QStringLiteral("_tmp")), QStringLiteral("modelo"));
                carregar(*c, conteudo);
            }
            adm->Executar(QStringLiteral("ALTER DATABASE ") + nome + QStringLiteral("_tmp RENAME TO ") + nome);
        }
    } catch (...) {
        adm->Executar(QStringLiteral("DROP DATABASE IF EXISTS ") + nome + QStringLiteral("_tmp"));
        adm->Executar(QStringLiteral("select pg_advisory_unlock(7411)"));
        throw;
    }
    adm->Executar(QStringLiteral("select pg_advisory_unlock(7411)"));
    return nome;
}

int contador = 0;

}

Motor motor()
{
    return qEnvironmentVariable("ARVIO_TEST_MOTOR").compare(QStringLiteral("postgresql"), Qt::CaseInsensitive) == 0
               ? Motor::PostgreSQL
               : Motor::SQLite;
}

QString nomeMotor() { return motor() == Motor::PostgreSQL ? QStringLiteral("postgresql") : QStringLiteral("sqlite"); }

Ambiente::Ambiente(Conteudo conteudo, bool criarGateway)
{
    if (!m_dir.isValid())
        throw std::runtime_error("pasta temporária indisponível");
    m_pasta = m_dir.path() + u'/';
    PastaPrograma::definir(m_pasta);
    {
        QSettings ini(m_pasta + QStringLiteral("ArvioWMS.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Log/Level"), QStringLiteral("DEBUG"));
    }
    TLoggerSingleton::Reiniciar();

    if (motor() == Motor::SQLite) {
        const QString arquivo = m_pasta + QStringLiteral("ArvioWMS.db");
        QFile::copy(modeloSqlite(conteudo), arquivo);
        m_dados.servidor = arquivo;
    } else {
        const QString modelo = modeloPg(conteudo);
        m_bancoPg = QStringLiteral("arvio_t_%1_%2").arg(getpid()).arg(++contador);
        auto adm = Conexao::conectar(servidorPg(QStringLiteral("postgres")), QStringLiteral("adm"));
        adm->Executar(QStringLiteral("DROP DATABASE IF EXISTS ") + m_bancoPg);
        adm->Executar(QStringLiteral("CREATE DATABASE ") + m_bancoPg + QStringLiteral(" TEMPLATE ") + modelo);
        m_dados = servidorPg(m_bancoPg);
    }
    DataLink::gravar(m_pasta + QStringLiteral("cntPrincipal.udl"), provider());
    if (criarGateway)
        TdmPrincipal::Criar(&relogio);
}

Ambiente::~Ambiente()
{
    TdmPrincipal::Destruir();
    TLoggerSingleton::Reiniciar();
    PastaPrograma::definir(QString());
    if (!m_bancoPg.isEmpty()) {
        try {
            auto adm = Conexao::conectar(servidorPg(QStringLiteral("postgres")), QStringLiteral("adm"));
            adm->Executar(QStringLiteral("DROP DATABASE IF EXISTS ") + m_bancoPg + QStringLiteral(" WITH (FORCE)"));
        } catch (...) {
        }
    }
}

QString Ambiente::provider() const
{
    if (m_dados.motor == Motor::SQLite)
        return DataLink::montarSqlite(QStringLiteral("ArvioWMS.db"));
    return DataLink::montarPostgres(m_dados.servidor, m_dados.porta, m_dados.banco, m_dados.usuario, m_dados.senha);
}

Conexao &Ambiente::principal() { return Banco::principal(); }
Conexao &Ambiente::segunda() { return Banco::segunda(); }

void Ambiente::definirNivelLog(const QString &nivel)
{
    {
        QSettings ini(m_pasta + QStringLiteral("ArvioWMS.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Log/Level"), nivel);
    }
    TLoggerSingleton::Reiniciar();
}

QString Ambiente::lerLog() const
{
    QFile f(TLoggerSingleton::ObterInstancia().LogFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(f.readAll());
}

std::unique_ptr<Conexao> novaConexao(const Ambiente &ambiente, const QString &nome)
{
    return Conexao::conectar(ambiente.dados(), nome);
}

THistorico historicoDeTeste(int codigoFuncao, const QString &estacao)
{
    THistorico h;
    h.CodigoUsuario = 1;
    h.CodigoFuncao = codigoFuncao;
    h.Estacao = estacao;
    h.Modulo = QStringLiteral("Inventário");
    h.Versao = QStringLiteral("1.0.0.1");
    return h;
}

}
