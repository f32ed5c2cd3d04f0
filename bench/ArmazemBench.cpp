#include "ArmazemBench.h"

#include "Conexao.h"
#include "DadosDemo.h"
#include "DataLink.h"
#include "Erro.h"
#include "Esquema.h"
#include "Log.h"
#include "PastaPrograma.h"
#include "TdmPrincipal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTextStream>

#include <cstdio>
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

qint64 medir(const std::function<void()> &pTrabalho)
{
    QElapsedTimer t;
    t.start();
    pTrabalho();
    return t.elapsed();
}

void linha(const QString &pPasso, qint64 pMs, const QString &pNota)
{
    saida() << QStringLiteral("  %1 %2 ms").arg(pPasso, -44).arg(pMs, 8) << (pNota.isEmpty() ? QString() : QStringLiteral("   ") + pNota)
            << Qt::endl;
}

QList<Motor> MotoresDoBench(QList<Motor> pPedidos, const char *pPrograma)
{
    const bool servidor = !qEnvironmentVariableIsEmpty("ARVIO_TEST_PG");
    if (pPedidos.isEmpty()) {
        pPedidos = {Motor::SQLite};
        if (servidor)
            pPedidos << Motor::PostgreSQL;
    }
    if (pPedidos.contains(Motor::PostgreSQL) && !servidor) {
        std::fprintf(stderr, "%s: ARVIO_TEST_PG não definido (\"host=... port=... user=... password=...\")\n", pPrograma);
        return {};
    }
    return pPedidos;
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
    m_carga = medir([&] {
        auto c = Conexao::abrir(dados, QStringLiteral("carga"));
        Esquema::Criar(*c);
        DadosDemo::Carregar(*c, DadosDemo::Opcoes{posicoes, 12345, QDate()});
    });
    m_dados = dados;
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
