// The counting service when the database fails under it, on the engine of ARVIO_TEST_MOTOR:
// what is a refusal (422, the phone gives the batch back) and what is a failure to try
// again (503, the phone keeps the batch), and the service coming back by itself after the
// server went away.
#include "ArmazemColetor.h"
#include "BancoTeste.h"
#include "Conexao.h"
#include "RelogioColetor.h"
#include "ServicoColetor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

class RelogioTeste final : public RelogioColetor
{
public:
    QDateTime agora() const override { return QDateTime(QDate(2026, 6, 1), QTime(8, 0)); }
};

const QString MsgIndisponivel = QStringLiteral("Banco de dados indisponível. Tente novamente.");

struct Resposta
{
    int status = 0;
    QJsonObject json;
};

// One request to the service as the HTTP side hands it over.
Resposta atender(ServicoColetor &servico, const QByteArray &metodo, const QString &caminho, const QByteArray &token,
                 const QJsonObject &corpo = {})
{
    ServicoColetor::Requisicao req;
    req.metodo = metodo;
    const qsizetype interrogacao = caminho.indexOf(u'?');
    req.caminho = caminho.left(interrogacao);
    if (interrogacao >= 0)
        req.consulta = QUrlQuery(caminho.mid(interrogacao + 1));
    if (!token.isEmpty())
        req.autorizacao = QByteArrayLiteral("Bearer ") + token;
    if (!corpo.isEmpty())
        req.corpo = QJsonDocument(corpo).toJson(QJsonDocument::Compact);
    req.enderecoCliente = QStringLiteral("10.0.0.7");
    const ServicoColetor::Resposta r = servico.Atender(req);
    return {r.status, QJsonDocument::fromJson(r.corpo).object()};
}

QJsonObject login(int usuario, const QString &senha)
{
    return {{QStringLiteral("usuario"), QString::number(usuario)}, {QStringLiteral("senha"), senha}};
}

QJsonObject envio(const QString &id, int inventario, const QString &produto, const QString &endereco, const QString &lote,
                  int quantidade)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("inventario"), inventario},
            {QStringLiteral("linhas"), QJsonArray{QJsonObject{{QStringLiteral("produto"), produto},
                                                              {QStringLiteral("endereco"), endereco},
                                                              {QStringLiteral("lote"), lote},
                                                              {QStringLiteral("quantidade"), quantidade}}}}};
}

}

class TstColetorBanco : public QObject, private BancoComArmazem
{
    Q_OBJECT

    RelogioTeste relogio;
    std::unique_ptr<ServicoColetor> servico;
    int inv = 0;

    int contagens() { return arm->inteiro(QStringLiteral("select count(*) from InventarioContagem")); }
    QByteArray entrar()
    {
        const Resposta r = atender(*servico, "POST", QStringLiteral("/api/login"), {}, login(10, ArmazemColetor::Senha));
        return r.json.value(QStringLiteral("token")).toString().toLatin1();
    }

private Q_SLOTS:
    void init()
    {
        abrirBanco();
        inv = ArmazemColetor::Preparar(*arm, cnt());
        servico = std::make_unique<ServicoColetor>(relogio, 15);
    }
    void cleanup()
    {
        servico.reset();
        fecharBanco();
    }

    // Each request with the table it reads missing: a database failure at any step is
    // answered 503 and stores nothing; only the rules refuse (422).
    void falhaOuRecusa_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mensagem");
        const QString contagens = QStringLiteral("/api/contagens");
        QTest::newRow("sessão") << QStringLiteral("tbColetorSessao") << QByteArray("GET") << QStringLiteral("/api/inventarios")
                                << QString() << 503 << MsgIndisponivel;
        QTest::newRow("lista de inventários") << QStringLiteral("Inventario") << QByteArray("GET") << QStringLiteral("/api/inventarios")
                                              << QString() << 503 << MsgIndisponivel;
        QTest::newRow("gravar as contagens") << QStringLiteral("InventarioContagem") << QByteArray("POST") << contagens
                                             << QStringLiteral("1001") << 503 << MsgIndisponivel;
        QTest::newRow("envio já gravado") << QStringLiteral("tbColetorEnvio") << QByteArray("POST") << contagens
                                          << QStringLiteral("1001") << 503 << MsgIndisponivel;
        QTest::newRow("regra: produto inexistente") << QString() << QByteArray("POST") << contagens << QStringLiteral("999999")
                                                    << 422 << QStringLiteral("Código de Produto inválido.");
    }
    void falhaOuRecusa()
    {
        QFETCH(QString, tabela);
        QFETCH(QByteArray, metodo);
        QFETCH(QString, caminho);
        QFETCH(QString, produto);
        QFETCH(int, status);
        QFETCH(QString, mensagem);
        const QByteArray token = entrar();
        QVERIFY(!token.isEmpty());
        if (!tabela.isEmpty())
            cnt().Executar(QStringLiteral("ALTER TABLE ") + tabela + QStringLiteral(" RENAME TO fora_do_ar"));
        const Resposta r = atender(*servico, metodo, caminho, token,
                                   metodo == "POST" ? envio(QStringLiteral("envio-0001"), inv, produto, QStringLiteral("0101"), QStringLiteral("L1"), 10)
                                                    : QJsonObject{});
        QCOMPARE(r.status, status);
        QCOMPARE(r.json.value(QStringLiteral("erro")).toString(), mensagem);
        if (!tabela.isEmpty())
            cnt().Executar(QStringLiteral("ALTER TABLE fora_do_ar RENAME TO ") + tabela);
        QCOMPARE(contagens(), 0);
    }

    // A login while the users cannot be read is not a wrong password, and is not counted
    // against the user.
    void loginSemBanco()
    {
        cnt().Executar(QStringLiteral("ALTER TABLE tbUsuario RENAME TO fora_do_ar"));
        for (int i = 0; i < 5; ++i) {
            const Resposta r = atender(*servico, "POST", QStringLiteral("/api/login"), {}, login(10, ArmazemColetor::Senha));
            QCOMPARE(r.status, 503);
            QCOMPARE(r.json.value(QStringLiteral("erro")).toString(), MsgIndisponivel);
        }
        cnt().Executar(QStringLiteral("ALTER TABLE fora_do_ar RENAME TO tbUsuario"));
        QVERIFY(!entrar().isEmpty());
    }

    // The server ends every session of the database (as a restart does) and refuses new
    // ones for a while: the service answers 503 meanwhile, never a wrong password, and
    // serves again by itself once the server takes sessions again; the batch the phone kept
    // is stored once.
    void servidorCaiEVolta()
    {
        if (BancoTeste::motor() != Motor::PostgreSQL)
            QSKIP("um arquivo SQLite não tem servidor que caia");
        auto adm = Conexao::conectar(DataLink::servidorPostgres(qEnvironmentVariable("ARVIO_TEST_PG"), QStringLiteral("postgres")),
                                     QStringLiteral("adm"));
        const QString banco = amb->dados().banco;
        // Every session of the database ends, as in a restart (waiting until they are gone).
        const auto derrubar = [&] {
            adm->Executar(QStringLiteral("select pg_terminate_backend(pid, 10000) from pg_stat_activity where datname = :b and pid <> pg_backend_pid()"),
                          {{"b", banco}});
        };
        const auto aceitar = [&](bool sim) {
            adm->Executar(QStringLiteral("ALTER DATABASE ") + banco + QStringLiteral(" WITH ALLOW_CONNECTIONS ")
                          + (sim ? QStringLiteral("true") : QStringLiteral("false")));
        };
        const QByteArray token = entrar();
        QVERIFY(!token.isEmpty());

        // A restart between two requests: the next one runs on a new session.
        derrubar();
        QCOMPARE(atender(*servico, "GET", QStringLiteral("/api/inventarios"), token).status, 200);
        derrubar();
        const QJsonObject lote = envio(QStringLiteral("envio-queda"), inv, QStringLiteral("1001"), QStringLiteral("0101"), QStringLiteral("L1"), 10);
        QCOMPARE(atender(*servico, "POST", QStringLiteral("/api/contagens"), token, lote).status, 200);
        QCOMPARE(contagens(), 1);

        // Down for a while.
        aceitar(false);
        derrubar();
        const QJsonObject outro = envio(QStringLiteral("envio-espera"), inv, QStringLiteral("1001"), QStringLiteral("0102"), QStringLiteral("L2"), 3);
        for (const QString &caminho : {QStringLiteral("/api/inventarios"), QStringLiteral("/api/contagens")}) {
            const Resposta r = atender(*servico, caminho.endsWith(u"contagens") ? "POST" : "GET", caminho, token, caminho.endsWith(u"contagens") ? outro : QJsonObject{});
            QCOMPARE(r.status, 503);
            QCOMPARE(r.json.value(QStringLiteral("erro")).toString(), MsgIndisponivel);
        }
        for (int i = 0; i < 5; ++i)
            QCOMPARE(atender(*servico, "POST", QStringLiteral("/api/login"), {}, login(10, ArmazemColetor::Senha)).status, 503);

        // Back: the batch sent again is stored once, and the user was never throttled.
        aceitar(true);
        QTRY_COMPARE_WITH_TIMEOUT(atender(*servico, "POST", QStringLiteral("/api/contagens"), token, outro).status, 200, 5000);
        QCOMPARE(atender(*servico, "POST", QStringLiteral("/api/contagens"), token, outro).status, 200);
        QCOMPARE(contagens(), 2);
        QVERIFY(!entrar().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstColetorBanco)
#include "tst_coletor_banco.moc"
