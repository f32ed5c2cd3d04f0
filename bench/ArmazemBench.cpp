#include "ArmazemBench.h"

#include "Conexao.h"
#include "DadosDemo.h"
#include "DataLink.h"
#include "Erro.h"
#include "Esquema.h"
#include "Log.h"
#include "PastaPrograma.h"
#include "TdmPrincipal.h"

#include <QFile>
#include <QSettings>
#include <QTextStream>

#include <unistd.h>

namespace {
DadosConexao servidorPg(const QString &banco)
{
    return DataLink::servidorPostgres(qEnvironmentVariable("ARVIO_TEST_PG"), banco);
}
}

QTextStream &saida()
{
    static QTextStream s(stdout);
    return s;
}

ArmazemBench::ArmazemBench(Motor motor, int posicoes, const QString &prefixoBanco)
{
    if (!m_dir.isValid())
        throw Erro(QStringLiteral("pasta temporária indisponível"));
    const QString pasta = m_dir.path() + u'/';
    PastaPrograma::definir(pasta);
    QSettings(pasta + QStringLiteral("ArvioWMS.ini"), QSettings::IniFormat).setValue(QStringLiteral("Log/Level"), QStringLiteral("WARN"));
    TLoggerSingleton::Reiniciar();
    DadosConexao dados;
    QString provider;
    if (motor == Motor::SQLite) {
        dados.servidor = pasta + QStringLiteral("ArvioWMS.db");
        QFile(dados.servidor).open(QIODevice::WriteOnly);
        provider = DataLink::montarSqlite(QStringLiteral("ArvioWMS.db"));
    } else {
        m_bancoPg = prefixoBanco + QString::number(getpid());
        auto adm = Conexao::abrir(servidorPg(QStringLiteral("postgres")), QStringLiteral("adm"));
        adm->Executar(QStringLiteral("DROP DATABASE IF EXISTS ") + m_bancoPg);
        adm->Executar(QStringLiteral("CREATE DATABASE ") + m_bancoPg);
        dados = servidorPg(m_bancoPg);
        provider = DataLink::montarPostgres(dados.servidor, dados.porta, dados.banco, dados.usuario, dados.senha);
    }
    {
        auto c = Conexao::abrir(dados, QStringLiteral("carga"));
        Esquema::Criar(*c);
        DadosDemo::Carregar(*c, DadosDemo::Opcoes{posicoes, 12345, QDate()});
    }
    DataLink::gravar(pasta + QStringLiteral("cntPrincipal.udl"), provider);
    TdmPrincipal::Criar(&m_relogio);
}

ArmazemBench::~ArmazemBench()
{
    TdmPrincipal::Destruir();
    TLoggerSingleton::Reiniciar();
    PastaPrograma::definir(QString());
    if (m_bancoPg.isEmpty())
        return;
    try {
        Conexao::abrir(servidorPg(QStringLiteral("postgres")), QStringLiteral("adm"))
            ->Executar(QStringLiteral("DROP DATABASE IF EXISTS ") + m_bancoPg + QStringLiteral(" WITH (FORCE)"));
    } catch (const Erro &) {
    }
}
