// The counting service's JSON API over HTTP on 127.0.0.1, on the engine of ARVIO_TEST_MOTOR.
#include "ArmazemColetor.h"
#include "BancoTeste.h"
#include "ConfiguracaoColetor.h"
#include "Conexao.h"
#include "LimitadorLogin.h"
#include "RelogioColetor.h"
#include "ServidorColetor.h"
#include "TInventario.h"
#include "VersaoEsquema.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpSocket>
#include <QTest>

#include <csignal>

namespace {

// The clock the service reads. Tests push momento forward to make sessions expire, login waits
// pass and cached users or parameters go stale, without any real waiting.
class RelogioTeste final : public RelogioColetor
{
public:
    QDateTime agora() const override { return momento; }
    QDateTime momento = QDateTime(QDate(2026, 6, 1), QTime(8, 0));
};

// status stays 0 when the reply carries no HTTP status. The raw body is kept so repeated answers
// can be compared byte for byte. json is an empty object when the body is not a JSON object.
struct Resposta
{
    int status = 0;
    QJsonObject json;
    QByteArray bruto;
};

// Call this only once per reply and only after it has finished. deleteLater frees the reply at the
// next turn of the event loop, so the pointer must not be used afterwards.
Resposta ler(QNetworkReply *r)
{
    Resposta saida;
    saida.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    saida.bruto = r->readAll();
    saida.json = QJsonDocument::fromJson(saida.bruto).object();
    r->deleteLater();
    return saida;
}

// Runs a local event loop until every unfinished reply has emitted finished. Replies that are
// already done are not counted, and the loop is only started when something is still pending;
// otherwise exec would never return. The lambdas capture faltam and laco by reference, which holds
// because both outlive exec. The connections have laco as context, so they go away with it.
void esperar(const QList<QNetworkReply *> &respostas)
{
    QEventLoop laco;
    int faltam = 0;
    for (QNetworkReply *r : respostas) {
        if (r->isFinished())
            continue;
        ++faltam;
        QObject::connect(r, &QNetworkReply::finished, &laco, [&] {
            if (--faltam == 0)
                laco.quit();
        });
    }
    if (faltam > 0)
        laco.exec();
}

// One phone: its own connections and its session token.
class Cliente
{
public:
    // Each phone owns its QNetworkAccessManager, so it keeps its own connections to the service,
    // apart from those of other Cliente objects.
    explicit Cliente(QString base) : m_base(std::move(base)) {}

    // Starts a request without waiting for it, which lets tests have several requests in flight at
    // once. Any method other than "GET" is sent as POST. The bearer header is added only while a
    // token is held.
    QNetworkReply *iniciar(const QByteArray &metodo, const QString &caminho, const QByteArray &corpo = QByteArray())
    {
        QNetworkRequest req(QUrl(m_base + caminho));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (!token.isEmpty())
            req.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token);
        return metodo == "GET" ? m_rede.get(req) : m_rede.post(req, corpo);
    }
    // The blocking form: start the request, wait for that one reply, then read it.
    Resposta enviar(const QByteArray &metodo, const QString &caminho, const QByteArray &corpo = QByteArray())
    {
        QNetworkReply *r = iniciar(metodo, caminho, corpo);
        esperar({r});
        return ler(r);
    }
    Resposta get(const QString &caminho) { return enviar("GET", caminho); }
    Resposta post(const QString &caminho, const QJsonObject &o)
    {
        // The object is serialised as compact JSON, so the body's text is fixed for a given
        // object.
        return enviar("POST", caminho, QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    Resposta entrar(int usuario, const QString &senha)
    {
        // The token is cleared first, so the login goes out without a bearer header. If the answer
        // has no "token" key, the value reads as an empty string and the phone is left without a
        // token. That is why a failed login leaves token empty.
        token.clear();
        const Resposta r = post(QStringLiteral("/api/login"), {{QStringLiteral("usuario"), QString::number(usuario)}, {QStringLiteral("senha"), senha}});
        token = r.json.value(QStringLiteral("token")).toString().toLatin1();
        return r;
    }

    QByteArray token;

private:
    QString m_base;
    QNetworkAccessManager m_rede;
};

QJsonObject linha(const QString &produto, const QString &endereco, const QString &lote, int quantidade,
                  const QString &fabricacao = QString(), const QString &vencimento = QString())
{
    // The dates are added only when given. A line without them lets the service's rules for new
    // lots, which need both dates, be tried.
    QJsonObject o{{QStringLiteral("produto"), produto}, {QStringLiteral("endereco"), endereco}, {QStringLiteral("lote"), lote},
                  {QStringLiteral("quantidade"), quantidade}};
    if (!fabricacao.isEmpty())
        o.insert(QStringLiteral("fabricacao"), fabricacao);
    if (!vencimento.isEmpty())
        o.insert(QStringLiteral("vencimento"), vencimento);
    return o;
}

QJsonObject envio(const QString &id, int inventario, const QJsonArray &linhas)
{
    // A batch as the API takes it: a client-chosen id, the inventory code and the array of lines.
    return {{QStringLiteral("id"), id}, {QStringLiteral("inventario"), inventario}, {QStringLiteral("linhas"), linhas}};
}

// Any key that names the stock or the difference, anywhere in the answer.
bool temEstoque(const QJsonValue &v)
{
    // Walks the whole answer recursively: an array counts if any element does, and a scalar never
    // counts. For an object, each key is checked case-insensitively for the two words, so
    // "qtdEstoque" matches. Each value is then searched in turn.
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        return std::any_of(a.begin(), a.end(), [](const QJsonValue &x) { return temEstoque(x); });
    }
    if (!v.isObject())
        return false;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key().contains(QStringLiteral("estoque"), Qt::CaseInsensitive) || it.key().contains(QStringLiteral("diferenca"), Qt::CaseInsensitive)
            || temEstoque(it.value()))
            return true;
    return false;
}

using ArmazemColetor::Senha;

// The processes whose parent is `pai` (from /proc).
QList<qint64> filhosDe(qint64 pai)
{
    // Scans every entry under /proc, and any entry whose stat file cannot be opened is skipped.
    // Only Linux has this layout.
    QList<qint64> filhos;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after its ')'.
        const QByteArray linha = stat.readAll();
        // After the last ')' come a blank and then the fields, so +2 skips ") ". Field 0 is the
        // state and field 1 is the parent pid. Zombies (state Z) are left out, so a killed child
        // that has not yet been reaped is not counted as alive.
        const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
        if (campos.size() > 1 && campos.at(0) != "Z" && campos.at(1).toLongLong() == pai)
            filhos << pid.toLongLong();
    }
    return filhos;
}

}

// QtTest calls init before and cleanup after each test function. So each test starts with a new
// database holding the collector warehouse and a new in-process service. arm, amb and cnt() come
// from BancoComArmazem.
class TstColetorApi : public QObject, private BancoComArmazem
{
    Q_OBJECT

    RelogioTeste relogio;
    // Tests that need another configuration destroy this one and make a new ServidorColetor in its
    // place.
    std::unique_ptr<ServidorColetor> servidor;
    QString base;
    int inv = 0;
    QList<QByteArray> respostasVistas; // every answer, for the blind rule

    // Records the raw body and hands the answer back unchanged, so a call can be wrapped in place.
    Resposta guardar(const Resposta &r)
    {
        respostasVistas << r.bruto;
        return r;
    }

    // Counts stored counts directly in the database rather than through the API, so a refusal can
    // be checked to have stored nothing.
    int contagens() { return arm->inteiro(QStringLiteral("select count(*) from InventarioContagem")); }
    int envios() { return arm->inteiro(QStringLiteral("select count(*) from tbColetorEnvio")); }

private Q_SLOTS:
    // The inventory code comes from Preparar, and the listing and batch tests send it back.
    void init()
    {
        abrirBanco();
        inv = ArmazemColetor::Preparar(*arm, cnt());

        ConfiguracaoColetor cfg;
        // Port 0 lets the system choose a free port. Iniciar returns the port actually bound, and
        // base is built from it.
        cfg.porta = 0;
        // The 15 minutes match the idle times used in sessaoExpiraPorInatividade.
        cfg.minutosSessao = 15;
        servidor = std::make_unique<ServidorColetor>(cfg, relogio);
        base = QStringLiteral("http://127.0.0.1:%1").arg(servidor->Iniciar());
    }
    void cleanup()
    {
        // The service is destroyed first, while the database it was started on is still open.
        servidor.reset();
        fecharBanco();
    }

    void login_data()
    {
        // Each row gives the code, the password, the expected HTTP status and the expected "erro"
        // text. Success carries no "erro", which reads as an empty string.
        QTest::addColumn<int>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("com a função 67") << 10 << Senha << 200 << QString();
        // The password differs from the right one only in letter case, so it must be refused.
        QTest::newRow("senha errada") << 10 << QStringLiteral("conta#2026") << 401 << QStringLiteral("Código ou senha inválidos.");
        // An unknown code answers as a wrong password: the service never tells who exists.
        QTest::newRow("usuário inexistente") << 99 << Senha << 401 << QStringLiteral("Código ou senha inválidos.");
        // User 11's profile has module 12 but not function 67, so the credentials are right and
        // the access is refused.
        QTest::newRow("sem a função 67") << 11 << Senha << 401
                                         << QStringLiteral("Acesso não permitido!\nO usuário informado não tem permissão para a contagem de inventário.");
        // User 12 has status 2, the inactive code.
        QTest::newRow("inativo") << 12 << Senha << 401 << QStringLiteral("Usuário inativo!\nO usuário informado está com o seu acesso inativado!");
        // User 13 was stored with this default password. The login is refused even though it is
        // correct.
        QTest::newRow("senha padrão") << 13 << QStringLiteral("794") << 401
                                      << QStringLiteral("Senha padrão!\nTroque a sua senha no programa Arvio WMS - Inventário antes de usar o coletor.");
    }
    // Runs each row of login_data against a fresh phone, then checks the answer, the token and the
    // session table.
    void login()
    {
        QFETCH(int, usuario);
        QFETCH(QString, senha);
        QFETCH(int, status);
        QFETCH(QString, mensagem);
        Cliente c(base);
        const Resposta r = c.entrar(usuario, senha);
        QCOMPARE(r.status, status);
        QCOMPARE(r.json.value(QStringLiteral("erro")).toString(), mensagem);
        // A successful login gives a 32-character token. A failure leaves none, because entrar
        // cleared it.
        QCOMPARE(c.token.size(), status == 200 ? 32 : 0);
        // Exactly one session row after a success and none after any refusal.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbColetorSessao")), status == 200 ? 1 : 0);
        // The token itself is never stored.
        if (status == 200) {
            QCOMPARE(c.get(QStringLiteral("/api/sessao")).json.value(QStringLiteral("nome")).toString(), QStringLiteral("ANA CONTADORA"));
            // No session row is keyed by the token's own text, although /api/sessao just accepted
            // that token.
            QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbColetorSessao where cdSessao = :t"), {{"t", QString::fromLatin1(c.token)}}), 0);
        }
        const QString log = amb->lerLog();
        // A success logs the user's entry, and each refusal logs a WARN line from the collector.
        QVERIFY(status == 200 ? log.contains(QStringLiteral("entrou no coletor")) : log.contains(QStringLiteral("[WARN] [Coletor] Login do usuário")));
    }

    // Failures of one user make the next attempts wait, even with the right password; the
    // wait passes with the clock. Failures from one address across users do the same.
    void loginRetardado()
    {
        Cliente c(base);
        // Three wrong passwords for user 10 from this phone's address.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(c.entrar(10, QStringLiteral("errada")).status, 401);
        // The fourth attempt has the right password and still gets 429, with a wait of 1 second.
        Resposta r = c.entrar(10, Senha);
        QCOMPARE(r.status, 429);
        QCOMPARE(r.json.value(QStringLiteral("erro")).toString(), QStringLiteral("Muitas tentativas. Aguarde 1 segundos."));
        // Two seconds is more than the 1-second wait, so the next attempt is let through.
        relogio.momento = relogio.momento.addSecs(2);
        // The success comes after the wait. The address's count is not cleared by it, as the
        // address check below shows.
        QCOMPARE(c.entrar(10, Senha).status, 200);
        QVERIFY(amb->lerLog().contains(QStringLiteral("muitas tentativas")));

        // The address failed three times above: seven more from it, whoever they were for.
        for (int u = 20; u < 27; ++u)
            QCOMPARE(c.entrar(u, QStringLiteral("x")).status, 401);
        // User 14 never failed, so this 429 comes from the address's count alone.
        QCOMPARE(c.entrar(14, Senha).status, 429); // the address waits now, whoever logs in
    }

    // One user's failures are counted under the code the login looks up, however it is
    // spelt, in the database: a second process (here a second limiter on its own connection)
    // sees them, and a success there clears them for every process.
    void limiteDeLoginCompartilhado_data()
    {
        // Leading zeros, a plus sign and a leading blank all name user 4, so each row must be
        // counted under the same key.
        QTest::addColumn<QString>("grafia");
        for (const char *g : {"4", "04", "+4", "000000004", " 4"})
            QTest::newRow(g) << QString::fromLatin1(g);
    }
    // The two limiters share state only through the database, each on its own connection.
    void limiteDeLoginCompartilhado()
    {
        QFETCH(QString, grafia);
        const std::unique_ptr<Conexao> outra = BancoTeste::novaConexao(*amb, QStringLiteral("outro processo"));
        LimitadorLogin a(cnt());
        LimitadorLogin b(*outra);
        const QDateTime t = relogio.momento;
        // FalhasLivres failures with the plain spelling from one address, the most allowed before
        // a wait starts.
        for (int i = 0; i < LimitadorLogin::FalhasLivres; ++i)
            a.RegistrarFalha(QStringLiteral("4"), QStringLiteral("10.0.0.1"), t);
        // The other limiter, another spelling and another address still give a 1-second wait, so
        // the count is kept per user in the database.
        QCOMPARE(b.EsperaPara(grafia, QStringLiteral("10.0.0.2"), t), 1);
        // "40" is another user and has no failures.
        QCOMPARE(b.EsperaPara(QStringLiteral("40"), QStringLiteral("10.0.0.2"), t), 0);
        // One failure past the free ones raises the wait from 1 to 2 seconds.
        b.RegistrarFalha(grafia, QStringLiteral("10.0.0.2"), t);
        QCOMPARE(a.EsperaPara(QStringLiteral("4"), QStringLiteral("10.0.0.3"), t), 2); // the wait doubles
        // Once the 2 seconds have passed, the wait is 0 again.
        QCOMPARE(a.EsperaPara(QStringLiteral("4"), QStringLiteral("10.0.0.3"), t.addSecs(2)), 0);
        // A success under any spelling clears the user's count for both limiters.
        b.RegistrarSucesso(grafia);
        // One failure fewer than the free ones: the count starts again from the success, so no
        // wait yet.
        for (int i = 0; i < LimitadorLogin::FalhasLivres - 1; ++i)
            a.RegistrarFalha(QStringLiteral("4"), QStringLiteral("10.0.0.4"), t.addSecs(3));
        QCOMPARE(b.EsperaPara(grafia, QStringLiteral("10.0.0.4"), t.addSecs(3)), 0); // counted anew
        // The user row (tpChave 'U') holds FalhasLivres - 1, which is 2 here, so FalhasLivres is
        // 3.
        QCOMPARE(arm->inteiro(QStringLiteral("select QtdFalhas from tbColetorFalhaLogin where tpChave = 'U'")), 2);
    }

    // Through the service: another spelling of a user who must wait waits too, the right
    // password included.
    void loginRetardadoEmQualquerGrafia()
    {
        // Three failures under the plain code make user 10 wait before any other spelling is
        // tried.
        Cliente c(base);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(c.entrar(10, QStringLiteral("errada")).status, 401);
        // Each spelling is sent through the HTTP login with the right password. None of them may
        // open a session while the wait lasts.
        for (const char *grafia : {"010", "+10", "000000010"}) {
            const Resposta r = c.post(QStringLiteral("/api/login"), {{QStringLiteral("usuario"), QString::fromLatin1(grafia)}, {QStringLiteral("senha"), Senha}});
            QCOMPARE(r.status, 429);
        }
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbColetorSessao")), 0);
    }

    // A database that fails while the limit is read or written is unavailable, never a
    // wrong password.
    void limiteDeLoginSemBanco()
    {
        // Without this table, every read and write of the login limit fails in the database.
        cnt().ExecutarScript(QStringLiteral("drop table tbColetorFalhaLogin;"));
        LimitadorLogin limitador(cnt());
        // The limiter raises ErroBanco instead of answering with a wait of 0, so the caller cannot
        // mistake the failure for "no wait".
        QVERIFY_THROWS_EXCEPTION(ErroBanco, limitador.EsperaPara(QStringLiteral("10"), QStringLiteral("10.0.0.1"), relogio.momento));
        QVERIFY_THROWS_EXCEPTION(ErroBanco, limitador.RegistrarFalha(QStringLiteral("10"), QStringLiteral("10.0.0.1"), relogio.momento));
        Cliente c(base);
        // Both a wrong and the right password get 503 and the same message, so the answer does not
        // show whether the password matched.
        for (const QString &senha : {QStringLiteral("errada"), Senha}) {
            const Resposta r = c.entrar(10, senha);
            QCOMPARE(r.status, 503);
            QCOMPARE(r.json.value(QStringLiteral("erro")).toString(), QStringLiteral("Banco de dados indisponível. Tente novamente."));
        }
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbColetorSessao")), 0);
    }

    void sessaoExpiraPorInatividade()
    {
        Cliente c(base);
        QCOMPARE(c.entrar(10, Senha).status, 200);
        // 14 minutes idle is under the 15-minute session, and the use restarts the idle time.
        relogio.momento = relogio.momento.addSecs(14 * 60);
        QCOMPARE(c.get(QStringLiteral("/api/inventarios")).status, 200); // used: the idle time starts again
        relogio.momento = relogio.momento.addSecs(14 * 60);
        QCOMPARE(c.get(QStringLiteral("/api/inventarios")).status, 200);
        // 15 minutes and 1 second after the last use: the session has expired.
        relogio.momento = relogio.momento.addSecs(15 * 60 + 1);
        const Resposta r = c.get(QStringLiteral("/api/inventarios"));
        QCOMPARE(r.status, 401);
        QCOMPARE(r.json.value(QStringLiteral("erro")).toString(), QStringLiteral("Sessão expirada. Entre novamente."));
        // An expired session's row is removed when it is refused.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbColetorSessao")), 0);

        // Without a token, with a made-up one, and after logging out.
        c.token.clear();
        QCOMPARE(c.get(QStringLiteral("/api/inventarios")).status, 401);
        // 32 characters, the shape of a real token, that no session ever issued.
        c.token = QByteArray(32, 'a');
        QCOMPARE(c.get(QStringLiteral("/api/inventarios")).status, 401);
        QCOMPARE(c.entrar(10, Senha).status, 200);
        // Logging out ends the session, so the same token is refused afterwards.
        QCOMPARE(c.post(QStringLiteral("/api/logout"), {}).status, 200);
        QCOMPARE(c.get(QStringLiteral("/api/inventarios")).status, 401);
    }

    // A right taken away is refused at the next request once the cached user is stale.
    void direitoConferidoEmCadaRequisicao()
    {
        Cliente c(base);
        QCOMPARE(c.entrar(10, Senha).status, 200);
        // Removes every function of profile 1, the profile of user 10, while the session is open.
        cnt().Executar(QStringLiteral("delete from tbUsuarioPerfilFuncao where cdPerfil = 1"));
        // The clock moves 31 seconds so the cached user counts as stale and is read again.
        relogio.momento = relogio.momento.addSecs(31);
        const Resposta r = c.get(QStringLiteral("/api/inventarios"));
        // 403, not 401: the session itself is still valid, and only the right is gone.
        QCOMPARE(r.status, 403);
        QCOMPARE(r.json.value(QStringLiteral("erro")).toString(), QStringLiteral("Acesso não permitido!"));
    }

    // Inventories made from today's cycle-counting plan carry the mark; older plans do not.
    void planoDeHojeMarcado()
    {
        // A second open inventory over 0103 only, so the list holds two entries.
        const int outro = arm->inventario(2, 0, {QStringLiteral("0103")});
        // Today's plan points at the first inventory, and yesterday's plan at the second.
        cnt().Executar(QStringLiteral("insert into tbCiclicaPlano (cdPlano, dtPlano, CodInventario, QtEnderecos) values (1, :d, :c, 4)"),
                       {{"d", QDate::currentDate()}, {"c", inv}});
        cnt().Executar(QStringLiteral("insert into tbCiclicaPlano (cdPlano, dtPlano, CodInventario, QtEnderecos) values (2, :d, :c, 1)"),
                       {{"d", QDate::currentDate().addDays(-1)}, {"c", outro}});
        Cliente c(base);
        QCOMPARE(c.entrar(10, Senha).status, 200);
        // Each entry becomes "code=flag". The list is sorted, so the order the service lists them
        // in does not matter.
        QStringList marcas;
        for (const QJsonValue &v : c.get(QStringLiteral("/api/inventarios")).json.value(QStringLiteral("inventarios")).toArray())
            marcas << QString::number(v.toObject().value(QStringLiteral("codigo")).toInt()) + u'='
                          + (v.toObject().value(QStringLiteral("planoHoje")).toBool() ? u'1' : u'0');
        marcas.sort();
        QCOMPARE(marcas, (QStringList{QString::number(inv) + QStringLiteral("=1"), QString::number(outro) + QStringLiteral("=0")}));
    }

    void envioGravado()
    {
        Cliente c(base);
        QCOMPARE(c.entrar(10, Senha).status, 200);
        // Only the inventory made by Preparar is open, so the list has exactly one entry.
        const Resposta lista = guardar(c.get(QStringLiteral("/api/inventarios")));
        QCOMPARE(lista.json.value(QStringLiteral("inventarios")).toArray().size(), 1);
        QCOMPARE(lista.json.value(QStringLiteral("inventarios")).toArray().at(0).toObject().value(QStringLiteral("codigo")).toInt(), inv);
        // "7891234" finds product 1001, whose bar code is stored as "0007891234", so the lookup
        // matches without the leading zeros.
        const Resposta lotes = guardar(c.get(QStringLiteral("/api/endereco?inventario=%1&endereco=0102&produto=7891234").arg(inv)));
        QCOMPARE(lotes.status, 200);
        QCOMPARE(lotes.json.value(QStringLiteral("produto")).toString(), QStringLiteral("1001"));
        QCOMPARE(lotes.json.value(QStringLiteral("lotes")).toArray().at(0).toObject().value(QStringLiteral("lote")).toString(), QStringLiteral("L2"));
        // Only recorded for the check at the end, which makes sure no answer reveals stock.
        guardar(c.get(QStringLiteral("/api/produto?inventario=%1&codigo=0007891234").arg(inv)));

        // L1 matches the stock (closed); L2 does not (recount); 0201 counted empty; a lot
        // new at 0102 with its dates; the bar code finds the product.
        const Resposta r = guardar(c.post(QStringLiteral("/api/contagens"),
                                          envio(QStringLiteral("envio-0001"), inv,
                                                {linha(QStringLiteral("1001"), QStringLiteral("0101"), QStringLiteral("L1"), 10),
                                                 linha(QStringLiteral("7891234"), QStringLiteral("0102"), QStringLiteral("L2"), 2),
                                                 linha(QString(), QStringLiteral("0201"), QString(), 0)})));
        QCOMPARE(r.status, 200);
        const QJsonArray linhas = r.json.value(QStringLiteral("linhas")).toArray();
        QCOMPARE(linhas.size(), 3);
        // L1 counted as 10 against a stock of 10 closes the item.
        QCOMPARE(linhas.at(0).toObject().value(QStringLiteral("resultado")).toString(), QStringLiteral("fechado"));
        // L2 counted as 2 against a stock of 3 asks for a recount. The line comes back with the
        // product code it was resolved to from the bar code.
        QCOMPARE(linhas.at(1).toObject().value(QStringLiteral("resultado")).toString(), QStringLiteral("recontar"));
        QCOMPARE(linhas.at(1).toObject().value(QStringLiteral("produto")).toString(), QStringLiteral("1001"));
        // The picking address counted empty, with no product and quantity 0, closes at once.
        QCOMPARE(linhas.at(2).toObject().value(QStringLiteral("resultado")).toString(), QStringLiteral("fechado"));
        QCOMPARE(contagens(), 3);
        // The inventory's Status reads 1 once counts have been stored.
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}), 1);
        // One row per count with its item. The empty picking item has product 0 and no lot, and
        // the recount item keeps Status 1 while the other two are 2. Each count carries the user's
        // name.
        QCOMPARE(linhasDe(cnt().Abrir(QStringLiteral("select itm.CodProduto, itm.Localizacao, itm.Lote, itm.QtdEstoque, itm.Status, cnt.Usuario"
                                                     " from InventarioItem itm inner join InventarioContagem cnt on cnt.CodInventarioItem = itm.CodInventarioItem")),
                          {QStringLiteral("CodProduto"), QStringLiteral("Localizacao"), QStringLiteral("Lote"), QStringLiteral("QtdEstoque"),
                           QStringLiteral("Status"), QStringLiteral("Usuario")},
                          true),
                 QStringLiteral("0|0201||0|2|ANA CONTADORA\n1001|0101|L1|10|2|ANA CONTADORA\n1001|0102|L2|3|1|ANA CONTADORA"));
        // The stock each count was taken against is kept, as for the workbench's counts.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from InventarioContagemEstoque")), 3);
        // The log names the user and the number of counts stored in the batch.
        QVERIFY(amb->lerLog().contains(QStringLiteral("ANA CONTADORA gravou 3 contagens")));
        // Like any other counts: the dashboard's counts per user and the workbench's item list.
        QCOMPARE(linhasDe(TInventario::AnaliseGeograficoUsuario(), {QStringLiteral("Usuario"), QStringLiteral("Contagem")}),
                 QStringLiteral("ANA CONTADORA|3"));
        // The workbench's list of items by address includes the items counted through the service.
        QCOMPARE(TInventario::PegarItensEndereco(inv).RecordCount() >= 3, true);

        // The same product, address and lot twice in one batch: the later quantity stands.
        const Resposta r2 = c.post(QStringLiteral("/api/contagens"),
                                   envio(QStringLiteral("envio-0002"), inv,
                                         {linha(QStringLiteral("1001"), QStringLiteral("0102"), QStringLiteral("L2"), 5),
                                          linha(QStringLiteral("1001"), QStringLiteral("0102"), QStringLiteral("L2"), 2)}));
        QCOMPARE(r2.status, 200);
        // Only one count is added for the two equal lines, which makes 4 in all.
        QCOMPARE(contagens(), 4);
        // The earlier count of 2 for L2 and this one now agree, so the item closes.
        QCOMPARE(r2.json.value(QStringLiteral("linhas")).toArray().at(1).toObject().value(QStringLiteral("resultado")).toString(),
                 QStringLiteral("fechado")); // two counts of 2 agree
        // Every answer recorded by guardar, which are the list, the lots, the product and the
        // first batch, must lack any stock key.
        for (const QByteArray &b : std::as_const(respostasVistas))
            QVERIFY2(!temEstoque(QJsonDocument::fromJson(b).object()), b.constData());
    }

    // Blind unless the parameter allows it: then the lots at an address carry their stock.
    void estoqueSoComParametro()
    {
        Cliente c(base);
        QCOMPARE(c.entrar(10, Senha).status, 200);
        const QString caminho = QStringLiteral("/api/endereco?inventario=%1&endereco=0101&produto=1001").arg(inv);
        // By default the lots at an address come without any stock key.
        QVERIFY(!temEstoque(c.get(caminho).json));
        QCOMPARE(c.get(QStringLiteral("/api/sessao")).json.value(QStringLiteral("exibirEstoque")).toBool(), false);
        // The parameter that allows stock to be shown, stored as '1'.
        cnt().Executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (50, 'invColetorExibirEstoque', '1')"));
        // 31 seconds so the cached settings are read again and the parameter is seen.
        relogio.momento = relogio.momento.addSecs(31);
        const Resposta r = c.get(caminho);
        // L1 at 0101 now carries its stock of 10.
        QCOMPARE(r.json.value(QStringLiteral("lotes")).toArray().at(0).toObject().value(QStringLiteral("qtdEstoque")).toInt(), 10);
    }

    // A batch sent again (a lost answer, a double tap) is answered as the first time and
    // stores nothing; another user's batch cannot take its id.
    void mesmoEnvioDuasVezes()
    {
        Cliente c(base);
        QCOMPARE(c.entrar(10, Senha).status, 200);
        const QJsonObject e = envio(QStringLiteral("4b7c0d2e-aaaa-bbbb"), inv,
                                    {linha(QStringLiteral("1001"), QStringLiteral("0101"), QStringLiteral("L1"), 9)});
        const Resposta primeira = c.post(QStringLiteral("/api/contagens"), e);
        QCOMPARE(primeira.status, 200);
        // The double tap: both at once.
        QNetworkReply *a = c.iniciar("POST", QStringLiteral("/api/contagens"), QJsonDocument(e).toJson());
        QNetworkReply *b = c.iniciar("POST", QStringLiteral("/api/contagens"), QJsonDocument(e).toJson());
        esperar({a, b});
        const Resposta ra = ler(a), rb = ler(b);
        // Both repeats get exactly the bytes of the first answer.
        QCOMPARE(ra.bruto, primeira.bruto);
        QCOMPARE(rb.bruto, primeira.bruto);
        // One count and one batch row, although the batch reached the service three times.
        QCOMPARE(contagens(), 1);
        QCOMPARE(envios(), 1);

        Cliente outro(base);
        QCOMPARE(outro.entrar(14, Senha).status, 200);
        // The same id from user 14 is refused, and nothing is stored for it.
        const Resposta r = outro.post(QStringLiteral("/api/contagens"), e);
        QCOMPARE(r.status, 422);
        QCOMPARE(r.json.value(QStringLiteral("erro")).toString(), QStringLiteral("Identificação do envio já usada por outro envio."));
        QCOMPARE(contagens(), 1);
    }

    void envioRecusado_data()
    {
        // statusInventario is set before the batch is sent. linhaRecusada is the zero-based index
        // of the line refused, and -1 means the answer has no "linha" key.
        QTest::addColumn<QJsonArray>("linhas");
        QTest::addColumn<int>("statusInventario");
        QTest::addColumn<int>("linhaRecusada");
        QTest::addColumn<QString>("mensagem");
        const QJsonObject boa = linha(QStringLiteral("1001"), QStringLiteral("0101"), QStringLiteral("L1"), 10);
        // Status 2 means the inventory is not in counting, so the whole batch is refused before
        // any line is checked. %1 is replaced by the inventory code.
        QTest::newRow("inventário finalizado") << QJsonArray{boa} << 2 << -1
                                               << QStringLiteral("Inventário %1 não está em contagem.");
        // The good line is index 0. The new lot L9 without dates is index 1, and its refusal drops
        // the good line too.
        QTest::newRow("lote novo sem datas") << QJsonArray{boa, linha(QStringLiteral("1001"), QStringLiteral("0101"), QStringLiteral("L9"), 1)} << 0
                                             << 1 << QStringLiteral("Data inválida!");
        // Fabrication a month after expiry.
        QTest::newRow("fabricação depois do vencimento")
            << QJsonArray{linha(QStringLiteral("1001"), QStringLiteral("0102"), QStringLiteral("L9"), 1, QStringLiteral("2026-05-01"),
                                QStringLiteral("2026-04-01"))}
            << 0 << 0 << QStringLiteral("A Data de Fabricação deve ser menor que a Data de Vencimento!");
        // Product 555 does not exist.
        QTest::newRow("produto inexistente") << QJsonArray{linha(QStringLiteral("555"), QStringLiteral("0101"), QString(), 1)} << 0 << 0
                                             << QStringLiteral("Código de Produto inválido.");
        // Address 0301 exists but is not one of the inventory's addresses.
        QTest::newRow("endereço fora do inventário") << QJsonArray{linha(QStringLiteral("1001"), QStringLiteral("0301"), QStringLiteral("L1"), 1)}
                                                     << 0 << 0 << QStringLiteral("Esta localização(Endereço) não faz parte deste inventário!");
        // Address 0999 does not exist at all.
        QTest::newRow("endereço inexistente") << QJsonArray{linha(QStringLiteral("1001"), QStringLiteral("0999"), QStringLiteral("L1"), 1)} << 0
                                              << 0 << QStringLiteral("Localização(Endereço) não arquivada...");
        // 0201 is the picking address of 1001, and 1002 has none.
        QTest::newRow("picking de outro produto") << QJsonArray{linha(QStringLiteral("1002"), QStringLiteral("0201"), QString(), 1)} << 0 << 0
                                                  << QStringLiteral("Endereço inválido!\nO endereço de picking informado não pertence ao produto selecionado!");
        // L1 is already at pallet address 0101, so a second lot of 1001 there is refused, even
        // with valid dates.
        QTest::newRow("dois lotes num pallet")
            << QJsonArray{boa, linha(QStringLiteral("1001"), QStringLiteral("0101"), QStringLiteral("L2"), 1, QStringLiteral("2026-01-01"),
                                     QStringLiteral("2027-01-01"))}
            << 0 << 0 << QStringLiteral("Movimentação inválida!\nNão é permitido inserir dois Lotes diferentes do mesmo produto num único Pallet");
        // Stock of 1001 at 0101 has a lot, so a line without a lot is refused.
        QTest::newRow("sem lote onde o estoque tem lote") << QJsonArray{linha(QStringLiteral("1001"), QStringLiteral("0101"), QString(), 1)}
                                                          << 0 << 0 << QStringLiteral("Lote inválido!");
        // Product 1002 has no stock at 0101 and the line names no lot, so the second line is
        // refused.
        QTest::newRow("sem lote nem estoque no endereço") << QJsonArray{boa, linha(QStringLiteral("1002"), QStringLiteral("0101"), QString(), 1)}
                                                          << 0 << 1 << QStringLiteral("Lote inválido!");
        // A lot given with no product.
        QTest::newRow("lote sem produto") << QJsonArray{linha(QString(), QStringLiteral("0101"), QStringLiteral("L1"), 0)} << 0 << 0
                                          << QStringLiteral("Operação inválida!\nInforme o produto antes de informar o lote.");
    }
    void envioRecusado()
    {
        QFETCH(QJsonArray, linhas);
        QFETCH(int, statusInventario);
        QFETCH(int, linhaRecusada);
        QFETCH(QString, mensagem);
        // The inventory's status is set straight in the database, before logging in.
        cnt().Executar(QStringLiteral("update Inventario set Status = :s where CodInventario = :c"), {{"s", statusInventario}, {"c", inv}});
        Cliente c(base);
        QCOMPARE(c.entrar(10, Senha).status, 200);
        const Resposta r = c.post(QStringLiteral("/api/contagens"), envio(QStringLiteral("recusado-01"), inv, linhas));
        QCOMPARE(r.status, 422);
        QCOMPARE(r.json.value(QStringLiteral("erro")).toString(), mensagem.contains(QStringLiteral("%1")) ? mensagem.arg(inv) : mensagem);
        // Checks which line was refused, or that no "linha" key came when the refusal covers the
        // whole batch.
        QCOMPARE(r.json.contains(QStringLiteral("linha")) ? r.json.value(QStringLiteral("linha")).toInt() : -1, linhaRecusada);
        // A refusal stores no count and no batch row, and the status stays as set.
        QCOMPARE(contagens(), 0);
        QCOMPARE(envios(), 0);
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}), statusInventario);
    }

    // A closed item is not counted again.
    void itemJaConferido()
    {
        Cliente c(base);
        QCOMPARE(c.entrar(10, Senha).status, 200);
        // 10 against a stock of 10, so the first batch closes the item.
        const QJsonArray l{linha(QStringLiteral("1001"), QStringLiteral("0101"), QStringLiteral("L1"), 10)};
        QCOMPARE(c.post(QStringLiteral("/api/contagens"), envio(QStringLiteral("primeiro-1"), inv, l)).status, 200);
        // A new id with the same line: the item is already closed.
        const Resposta r = c.post(QStringLiteral("/api/contagens"), envio(QStringLiteral("segundo-2"), inv, l));
        QCOMPARE(r.status, 422);
        QCOMPARE(r.json.value(QStringLiteral("erro")).toString(),
                 QStringLiteral("Item já conferido!\nEste item já foi finalizado e não pode ser contado novamente!"));
        QCOMPARE(contagens(), 1);
    }

    // The phone's "Adicionar": one line checked by the count rules, nothing stored; a refusal
    // carries the rule's own text, which the phone shows as it comes.
    void conferirLinha()
    {
        Cliente c(base);
        QCOMPARE(c.entrar(10, Senha).status, 200);
        // /api/conferir checks one line and returns the product's code and name.
        const auto conferir = [&](const QJsonObject &l) {
            return c.post(QStringLiteral("/api/conferir"), {{QStringLiteral("inventario"), inv}, {QStringLiteral("linha"), l}});
        };
        // Found by bar code, as in a batch.
        const Resposta aceita = conferir(linha(QStringLiteral("7891234"), QStringLiteral("0101"), QStringLiteral("L1"), 4));
        QCOMPARE(aceita.status, 200);
        QCOMPARE(aceita.json.value(QStringLiteral("produto")).toString(), QStringLiteral("1001"));
        QCOMPARE(aceita.json.value(QStringLiteral("nome")).toString(), QStringLiteral("Arroz"));
        const Resposta recusada = conferir(linha(QString(), QStringLiteral("0101"), QStringLiteral("L1"), 0));
        QCOMPARE(recusada.status, 422);
        QCOMPARE(recusada.json.value(QStringLiteral("erro")).toString(),
                 QStringLiteral("Operação inválida!\nInforme o produto antes de informar o lote."));
        // Neither the accepted nor the refused line stored a count.
        QCOMPARE(contagens(), 0);
    }

    void entradaRuim_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mensagem");
        // Builds a compact body with inventory 1. entradaRuim replaces the text "inventario":1
        // with the real code, which matches only the compact, unquoted form.
        const auto corpo = [](const QJsonArray &linhas, const QJsonValue &id = QStringLiteral("entrada-ruim"), const QJsonValue &inv = 1) {
            return QJsonDocument(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("inventario"), inv}, {QStringLiteral("linhas"), linhas}})
                .toJson(QJsonDocument::Compact);
        };
        // A valid line with one field replaced by the row's value.
        const auto com = [](const char *campo, const QJsonValue &v) {
            QJsonObject o = linha(QStringLiteral("1001"), QStringLiteral("0101"), QStringLiteral("L1"), 1);
            o.insert(QLatin1String(campo), v);
            return QJsonArray{o};
        };
        QTest::newRow("JSON quebrado") << QByteArray("{\"id\": ") << 422 << QStringLiteral("JSON inválido.");
        QTest::newRow("não é objeto") << QByteArray("[1,2]") << 422 << QStringLiteral("JSON inválido.");
        // 12 bytes with a NUL inside the id string.
        QTest::newRow("NUL no corpo") << QByteArray("{\"id\":\"a\0b\"}", 12) << 422 << QStringLiteral("JSON inválido.");
        // A NUL inside the address string.
        QTest::newRow("NUL no endereço") << corpo(com("endereco", QString(QStringLiteral("01") + QChar(0) + QStringLiteral("01")))) << 422
                                         << QStringLiteral("Localização inválida!");
        // 100000 characters for the product code.
        QTest::newRow("texto enorme") << corpo(com("produto", QString(100000, u'7'))) << 422 << QStringLiteral("Código de Produto inválido.");
        // A lot of 26 characters is refused as too long.
        QTest::newRow("lote longo") << corpo(com("lote", QString(26, u'L'))) << 422 << QStringLiteral("Lote inválido!");
        QTest::newRow("quantidade negativa") << corpo(com("quantidade", -1)) << 422 << QStringLiteral("Quantidade inválida!");
        // 1e12 is far beyond any stock quantity.
        QTest::newRow("quantidade absurda") << corpo(com("quantidade", 1e12)) << 422 << QStringLiteral("Quantidade inválida!");
        QTest::newRow("quantidade fracionada") << corpo(com("quantidade", 1.5)) << 422 << QStringLiteral("Quantidade inválida!");
        QTest::newRow("quantidade em texto") << corpo(com("quantidade", QStringLiteral("5"))) << 422 << QStringLiteral("Quantidade inválida!");
        // A day that does not exist in that month.
        QTest::newRow("data inexistente") << corpo(com("vencimento", QStringLiteral("2026-02-30"))) << 422 << QStringLiteral("Data inválida!");
        // A null id.
        QTest::newRow("sem id") << corpo(com("quantidade", 1), QJsonValue()) << 422 << QStringLiteral("Identificação do envio inválida.");
        QTest::newRow("id com aspas") << corpo(com("quantidade", 1), QStringLiteral("x'; drop--")) << 422
                                      << QStringLiteral("Identificação do envio inválida.");
        // The inventory is sent as the string "1". Being quoted, it is left as it is by the
        // replacement in entradaRuim.
        QTest::newRow("inventário texto") << corpo(com("quantidade", 1), QStringLiteral("entrada-ruim"), QStringLiteral("1")) << 422
                                          << QStringLiteral("Inventário inválido.");
        QTest::newRow("sem linhas") << corpo({}) << 422 << QStringLiteral("Não há dados de contagem para salvar.");
        // An empty line object is refused first for its address.
        QTest::newRow("linha vazia") << corpo({QJsonObject{}}) << 422 << QStringLiteral("Localização inválida!");
        // 300 KiB of blanks, above the 256 KiB limit reached by the chunks in conexaoBruta_data,
        // so the body's size is refused before it is parsed.
        QTest::newRow("corpo grande demais") << QByteArray(300 * 1024, ' ') << 413 << QStringLiteral("Requisição grande demais.");
    }
    void entradaRuim()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(int, status);
        QFETCH(QString, mensagem);
        Cliente c(base);
        QCOMPARE(c.entrar(10, Senha).status, 200);
        // A copy with the real inventory code put in place of the placeholder 1.
        QByteArray b = corpo;
        b.replace(QByteArrayLiteral("\"inventario\":1"), QByteArray(QByteArrayLiteral("\"inventario\":") + QByteArray::number(inv)));
        const Resposta r = c.enviar("POST", QStringLiteral("/api/contagens"), b);
        QCOMPARE(r.status, status);
        QCOMPARE(r.json.value(QStringLiteral("erro")).toString(), mensagem);
        QCOMPARE(contagens(), 0);
        QCOMPARE(envios(), 0);
    }

    // Every answer, the files included, carries the restrictive policy.
    void cabecalhosDeSeguranca()
    {
        // A plain manager with no token, so the API path answers unauthenticated and "/nada" does
        // not exist. The headers must still be there.
        QNetworkAccessManager rede;
        for (const QString &caminho : {QStringLiteral("/"), QStringLiteral("/app.js"), QStringLiteral("/api/sessao"), QStringLiteral("/nada")}) {
            QNetworkReply *r = rede.get(QNetworkRequest(QUrl(base + caminho)));
            esperar({r});
            QVERIFY2(r->rawHeader("Content-Security-Policy").startsWith("default-src 'none'; script-src 'self'"), qPrintable(caminho));
            QCOMPARE(r->rawHeader("X-Content-Type-Options"), QByteArray("nosniff"));
            r->deleteLater();
        }
    }

    // The service's own keys of [Coletor]: a bad value names the key and starts nothing.
    void configuracao_data()
    {
        // An empty erro means the value must be accepted and read back as given.
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("erro");
        QTest::newRow("processos") << QStringLiteral("Processos") << QStringLiteral("4") << QString();
        QTest::newRow("processos zero") << QStringLiteral("Processos") << QStringLiteral("0")
                                        << QStringLiteral("[Coletor] Valor inválido para Processos: 0");
        QTest::newRow("fila") << QStringLiteral("Fila") << QStringLiteral("200") << QString();
        QTest::newRow("fila em texto") << QStringLiteral("Fila") << QStringLiteral("muita") << QStringLiteral("[Coletor] Valor inválido para Fila: muita");
        QTest::newRow("tempo de leitura") << QStringLiteral("TempoLeitura") << QStringLiteral("5") << QString();
        QTest::newRow("tempo de leitura zero") << QStringLiteral("TempoLeitura") << QStringLiteral("0")
                                               << QStringLiteral("[Coletor] Valor inválido para TempoLeitura: 0");
    }
    void configuracao()
    {
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        QFETCH(QString, erro);
        const QString arquivo = amb->pasta() + QStringLiteral("ArvioWMS.ini");
        {
            QSettings ini(arquivo, QSettings::IniFormat);
            ini.setValue(QStringLiteral("Coletor/") + chave, valor);
        }
        try {
            const ConfiguracaoColetor c = ConfiguracaoColetor::Ler(arquivo, amb->pasta());
            // Reaching here means Ler accepted the value, which is right only for rows that expect
            // no error.
            QVERIFY2(erro.isEmpty(), qPrintable(erro));
            // tempoLeitura holds milliseconds, so it is divided by 1000 to compare with the value
            // given in seconds.
            const qint64 lido = chave == u"Fila" ? c.fila : chave == u"Processos" ? c.processos : c.tempoLeitura.count() / 1000;
            QCOMPARE(lido, valor.toLongLong());
        } catch (const Erro &e) {
            // Ler threw: the message must name the section, key and value exactly.
            QCOMPARE(e.mensagem(), erro);
        }
    }

    // A full queue answers at once, with a message the phone shows, and stores nothing; the
    // web application's files are still served.
    void filaCheia()
    {
        Cliente c(base);
        QCOMPARE(c.entrar(10, Senha).status, 200);
        // The first server is replaced by one with a queue of 0, and the token from before the
        // restart is reused.
        servidor.reset();
        ConfiguracaoColetor cfg;
        cfg.porta = 0;
        cfg.fila = 0;
        servidor = std::make_unique<ServidorColetor>(cfg, relogio);
        Cliente cheio(QStringLiteral("http://127.0.0.1:%1").arg(servidor->Iniciar()));
        cheio.token = c.token;
        const Resposta r = cheio.post(QStringLiteral("/api/contagens"),
                                      envio(QStringLiteral("fila-cheia"), inv, {linha(QStringLiteral("1001"), QStringLiteral("0101"), QStringLiteral("L1"), 10)}));
        QCOMPARE(r.status, 503);
        QCOMPARE(r.json.value(QStringLiteral("erro")).toString(), QStringLiteral("Coletor ocupado. Tente novamente em instantes."));
        QCOMPARE(contagens(), 0);
        // The root file is still served while batches are refused.
        QCOMPARE(cheio.get(QStringLiteral("/")).status, 200);
    }

    // Raw connections: what a client sends, and how the service answers before it closes
    // (0: closed without an answer). Refusals come at once, before any body is read; a request
    // not sent whole within the read time is closed.
    void conexaoBruta_data()
    {
        // status 0 means the service closed the connection without answering.
        QTest::addColumn<QByteArray>("enviado");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("erro");
        const QString grande = QStringLiteral("Requisição grande demais.");
        // Content-Length declares 1 GiB (1073741824 bytes), so the refusal comes from the header
        // alone.
        QTest::newRow("corpo declarado de 1 GiB")
            << QByteArray("POST /api/contagens HTTP/1.1\r\nHost: a\r\nContent-Type: application/json\r\nContent-Length: 1073741824\r\n\r\n{\"id\":")
            << 413 << grande;
        // Four chunks fill the limit exactly; one more byte passes it.
        QByteArray blocos("POST /api/contagens HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n");
        for (int i = 0; i < 4; ++i)
            blocos += "10000\r\n" + QByteArray(0x10000, ' ') + "\r\n";
        // The chunk size line "1" announces one byte more than the limit.
        QTest::newRow("blocos acima do limite") << blocos + "1\r\n" << 413 << grande;
        // A request with both Content-Length and chunked encoding is refused as invalid.
        QTest::newRow("comprimento e blocos") << QByteArray("POST /api/login HTTP/1.1\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n")
                                              << 400 << QStringLiteral("Requisição inválida.");
        QTest::newRow("nada enviado") << QByteArray() << 0 << QString();
        // The headers never end, so the read time runs out.
        QTest::newRow("parada no cabeçalho") << QByteArray("GET / HTTP/1.1\r\nHost: a\r\n") << 0 << QString();
        // The body is shorter than its declared 40 bytes.
        QTest::newRow("parada no corpo") << QByteArray("POST /api/login HTTP/1.1\r\nHost: a\r\nContent-Length: 40\r\n\r\n{\"usuario\"") << 0
                                         << QString();
        QTest::newRow("Connection: close, arquivo") << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n") << 200 << QString();
        QTest::newRow("Connection: close, API") << QByteArray("GET /api/sessao HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n") << 401
                                                << QStringLiteral("Entre com o seu código e senha.");
        // "Close" with a capital shows the header is matched without regard to case.
        QTest::newRow("Connection: close, inexistente") << QByteArray("GET /nada HTTP/1.1\r\nHost: a\r\nConnection: Close\r\n\r\n") << 404
                                                        << QStringLiteral("Recurso não encontrado.");
    }
    void conexaoBruta()
    {
        QFETCH(QByteArray, enviado);
        QFETCH(int, status);
        QFETCH(QString, erro);
        servidor.reset();
        ConfiguracaoColetor cfg;
        cfg.porta = 0;
        // 400 ms of read time, so the stalled rows are closed quickly.
        cfg.tempoLeitura = std::chrono::milliseconds(400);
        servidor = std::make_unique<ServidorColetor>(cfg, relogio);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, servidor->Iniciar());
        QVERIFY(socket.waitForConnected(5000));
        socket.write(enviado);
        // Waits up to 10 seconds for the service to close the socket, so every row proves the
        // service closes.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 10000);
        const QByteArray resposta = socket.readAll();
        if (status == 0) {
            QCOMPARE(resposta, QByteArray());
            return;
        }
        // The status line comes first, and up to 200 bytes of the answer are shown if it is wrong.
        QVERIFY2(resposta.startsWith(QByteArray("HTTP/1.1 " + QByteArray::number(status) + ' ')), resposta.left(200).constData());
        // Lowercased so the header matches whatever case the service writes it in.
        QVERIFY2(resposta.toLower().contains("\r\nconnection: close\r\n"), resposta.left(400).constData());
        QVERIFY(resposta.contains("\r\nContent-Security-Policy: default-src 'none';"));
        if (!erro.isEmpty())
            QCOMPARE(QJsonDocument::fromJson(resposta.mid(resposta.indexOf("\r\n\r\n") + 4)).object().value(QStringLiteral("erro")).toString(), erro);
        QCOMPARE(contagens(), 0);
    }

    // A connection kept open between requests serves them all, a body at the limit included.
    void conexaoMantida()
    {
        Cliente c(base);
        // The same Cliente, and so the same connections, serve every request below.
        QCOMPARE(c.entrar(10, Senha).status, 200);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(c.get(QStringLiteral("/api/inventarios")).status, 200);
        QJsonArray linhas;
        const QJsonObject l = linha(QStringLiteral("1001"), QStringLiteral("0101"), QStringLiteral("L1"), 10);
        QByteArray corpo;
        // Adds one line per turn and keeps the last body whose indented JSON is no larger than 250
        // KiB, the largest that fits.
        while (true) {
            linhas.append(l);
            const QByteArray proximo = QJsonDocument(envio(QStringLiteral("no-limite-01"), inv, linhas)).toJson(QJsonDocument::Indented);
            if (proximo.size() > 250 * 1024)
                break;
            corpo = proximo;
        }
        const Resposta r = c.enviar("POST", QStringLiteral("/api/contagens"), corpo);
        QCOMPARE(r.status, 422); // read whole and refused by the batch's own rule (lines per batch)
        // The connection still answers after the large body.
        QCOMPARE(c.get(QStringLiteral("/api/inventarios")).status, 200);
    }

    // Twenty phones storing batches into one inventory at the same time, each also sending
    // its batch a second time: every batch stored once.
    void vinteCelulares()
    {
        std::vector<std::unique_ptr<Cliente>> celulares;
        QStringList enderecos;
        for (int i = 0; i < 20; ++i) {
            // Twenty new pallet addresses "0500" to "0519": i = 3 gives "0503".
            const QString e = QStringLiteral("05%1").arg(i, 2, 10, QLatin1Char('0'));
            arm->endereco(e, 2);
            // Each address joins the inventory, with stock of 1002 lot F1 equal to the phone's
            // index.
            cnt().Executar(QStringLiteral("insert into InventarioEndereco (CodInventario, Localizacao) values (:c, :e)"), {{"c", inv}, {"e", e}});
            arm->estoque(1002, QStringLiteral("F1"), e, i, QDate(2026, 1, 1), QDate(2027, 1, 1));
            enderecos << e;
            celulares.push_back(std::make_unique<Cliente>(base));
            QCOMPARE(celulares.back()->entrar(10, Senha).status, 200);
        }
        QList<QNetworkReply *> respostas;
        // Two rounds of twenty, all started before any wait, so 40 requests are in flight at once.
        for (int vez = 0; vez < 2; ++vez)
            for (int i = 0; i < 20; ++i) {
                // The id depends only on the phone, so the second round repeats the first. The F1
                // quantity equals the stock, so each item closes.
                const QJsonObject e = envio(QStringLiteral("celular-%1").arg(i, 2, 10, QLatin1Char('0')), inv,
                                            {linha(QStringLiteral("1002"), enderecos[i], QStringLiteral("F1"), i),
                                             linha(QString(), QStringLiteral("0201"), QString(), 0)});
                respostas << celulares[i]->iniciar("POST", QStringLiteral("/api/contagens"), QJsonDocument(e).toJson());
            }
        esperar(respostas);
        for (QNetworkReply *r : std::as_const(respostas))
            QCOMPARE(ler(r).status, 200);
        QCOMPARE(envios(), 20);
        // 20 batches of 2 lines each give 40 counts, with the repeats adding none.
        QCOMPARE(contagens(), 40);
        // Only the twenty new F1 items of 1002 close; F1 at 0103 was never counted.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from InventarioItem where CodProduto = 1002 and Status = 2")), 20);
    }

    // arvio-coletor as the program runs it, on the test's program folder: its address in
    // `endereco`.
    void iniciarColetor(QProcess &processo, QString &endereco)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // ARVIO_HOME points the program at the test's folder, where the ini file and database are.
        // ARVIO_COLETOR is the program's path, given at build time.
        env.insert(QStringLiteral("ARVIO_HOME"), amb->pasta());
        processo.setProcessEnvironment(env);
        processo.start(QStringLiteral(ARVIO_COLETOR), {});
        QVERIFY(processo.waitForStarted());
        // Waits up to 20 seconds for a first line on standard output or for the program to stop.
        QTRY_VERIFY_WITH_TIMEOUT(processo.canReadLine() || processo.state() != QProcess::Running, 20000);
        const QString saida = QString::fromUtf8(processo.readLine()).trimmed();
        // The first line must announce the address. Otherwise the failure shows it together with
        // standard error.
        QVERIFY2(saida.startsWith(QStringLiteral("Coletor: http://127.0.0.1:")), qPrintable(saida + QString::fromUtf8(processo.readAllStandardError())));
        // mid(9) skips the 9-character label "Coletor: ". chopped(1) drops the line's last
        // character.
        endereco = saida.mid(9).chopped(1);
    }

    // Three processes on one port (Processos=3): phones' connections spread over them, and
    // one batch sent by several connections at once is stored once, answered alike.
    void variosProcessos()
    {
        {
            // The block writes the settings to the file before the program starts and reads them.
            QSettings ini(amb->pasta() + QStringLiteral("ArvioWMS.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Coletor/Endereco"), QStringLiteral("127.0.0.1"));
            ini.setValue(QStringLiteral("Coletor/Porta"), 0);
            ini.setValue(QStringLiteral("Coletor/Processos"), 3);
        }
        QProcess processo;
        QString endereco;
        iniciarColetor(processo, endereco);
        // A failed QVERIFY in iniciarColetor returns only from that helper, so the test must stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
        std::vector<std::unique_ptr<Cliente>> conexoes;
        // Eight logged-in phones, each with its own connections, to spread over the three
        // processes.
        for (int i = 0; i < 8; ++i) {
            conexoes.push_back(std::make_unique<Cliente>(endereco));
            QCOMPARE(conexoes.back()->entrar(10, Senha).status, 200);
        }
        const QByteArray corpo = QJsonDocument(envio(QStringLiteral("varios-processos-1"), inv,
                                                     {linha(QStringLiteral("1001"), QStringLiteral("0101"), QStringLiteral("L1"), 4),
                                                      linha(QStringLiteral("1002"), QStringLiteral("0103"), QStringLiteral("F1"), 6)}))
                                     .toJson(QJsonDocument::Compact);
        QList<QNetworkReply *> respostas;
        // The same body on all eight at once.
        for (auto &c : conexoes)
            respostas << c->iniciar("POST", QStringLiteral("/api/contagens"), corpo);
        esperar(respostas);
        // Any answer stands for the rest, and every other answer must be byte-identical to it.
        const Resposta primeira = ler(respostas.takeFirst());
        QCOMPARE(primeira.status, 200);
        for (QNetworkReply *r : std::as_const(respostas))
            QCOMPARE(ler(r).bruto, primeira.bruto);
        // Two lines stored once, as one batch.
        QCOMPARE(contagens(), 2);
        QCOMPARE(envios(), 1);
        // The further processes log their start on their own time (slowly on a busy machine).
        QTRY_VERIFY_WITH_TIMEOUT(amb->lerLog().contains(QStringLiteral(", processo 1).")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(amb->lerLog().contains(QStringLiteral(", processo 2).")), 15000);
        // Stopping the main program must end it within 15 seconds.
        processo.terminate();
        QVERIFY(processo.waitForFinished(15000));
    }

    // Processos=2: a further process killed is started again (logged with how it ended) while
    // the port keeps answering; stopping the service stops it for good. A database made
    // before the failed logins were shared gets their table.
    void processoMortoReiniciado()
    {
        // Without these two tables, the database looks like one made before failed logins were
        // shared, so the program must add them back.
        cnt().ExecutarScript(QStringLiteral("drop table tbColetorFalhaLogin;\ndrop table tbVersaoEsquema;"));
        {
            QSettings ini(amb->pasta() + QStringLiteral("ArvioWMS.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Coletor/Endereco"), QStringLiteral("127.0.0.1"));
            ini.setValue(QStringLiteral("Coletor/Porta"), 0);
            ini.setValue(QStringLiteral("Coletor/Processos"), 2);
        }
        QProcess processo;
        QString endereco;
        iniciarColetor(processo, endereco);
        if (QTest::currentTestFailed())
            return;
        QList<qint64> filhos;
        // With Processos=2 the main program has exactly one child, the further process.
        QTRY_VERIFY_WITH_TIMEOUT((filhos = filhosDe(processo.processId())).size() == 1, 15000);
        const qint64 primeiro = filhos.front();
        // The child has logged its start before it is killed.
        QTRY_VERIFY_WITH_TIMEOUT(amb->lerLog().contains(QStringLiteral(", processo 1).")), 15000);
        ::kill(static_cast<pid_t>(primeiro), SIGKILL);
        // A new child with another pid replaces the killed one.
        QTRY_VERIFY_WITH_TIMEOUT((filhos = filhosDe(processo.processId())).size() == 1 && filhos.front() != primeiro, 15000);
        // Four new phones, and so four new connections, each answered by the port.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(Cliente(endereco).get(QStringLiteral("/")).status, 200);
        const QString log = amb->lerLog();
        // The log names the killed pid and signal 9.
        QVERIFY2(log.contains(QStringLiteral("[ERROR] [Coletor] Processo 1 (pid %1) terminou pelo sinal 9.").arg(primeiro)), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("[WARN] [Coletor] Processo 1 reiniciado.")));
        // The schema update is logged once, although two processes started and one started again.
        QCOMPARE(log.count(QStringLiteral("[Coletor] Esquema do banco atualizado para a versão %1.").arg(VersaoEsquema::Atual)), 1);
        // The table is back and empty.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbColetorFalhaLogin")), 0);

        processo.terminate();
        QVERIFY(processo.waitForFinished(15000));
        // After the stop, the child's /proc entry is gone, so it was not left running.
        QVERIFY(!QFile::exists(QStringLiteral("/proc/%1").arg(filhos.front())));
        // The stop is not logged as an abnormal end of the child.
        QVERIFY(!amb->lerLog().contains(QStringLiteral("Processo 1 (pid %1)").arg(filhos.front())));
    }

    // Two instances of the service on one database: the session opened on one serves on the
    // other, and a batch sent to one and again to the other is stored once. The first one
    // also gives a database made before the service its two tables.
    void duasInstancias()
    {
        // Drops the service's tables and the schema version, as in a database made before the
        // service.
        cnt().ExecutarScript(QStringLiteral("drop table tbColetorSessao;\ndrop table tbColetorEnvio;\ndrop table tbColetorFalhaLogin;\n"
                                            "drop table tbVersaoEsquema;"));
        {
            QSettings ini(amb->pasta() + QStringLiteral("ArvioWMS.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Coletor/Endereco"), QStringLiteral("127.0.0.1"));
            ini.setValue(QStringLiteral("Coletor/Porta"), 0);
        }
        // Both programs ask for port 0, so each gets its own port on the same database.
        QString enderecos[2];
        QProcess processos[2];
        for (int i = 0; i < 2; ++i) {
            iniciarColetor(processos[i], enderecos[i]);
            if (QTest::currentTestFailed())
                return;
        }
        Cliente a(enderecos[0]), b(enderecos[1]);
        QCOMPARE(a.entrar(10, Senha).status, 200);
        // The token issued by the first instance is used on the second.
        b.token = a.token;
        const QJsonObject e = envio(QStringLiteral("duas-instancias-1"), inv,
                                    {linha(QStringLiteral("1001"), QStringLiteral("0102"), QStringLiteral("L2"), 3)});
        const Resposta ra = a.post(QStringLiteral("/api/contagens"), e);
        // Sent after the first answer. The second instance must find the stored batch and answer
        // with the same bytes.
        const Resposta rb = b.post(QStringLiteral("/api/contagens"), e);
        QCOMPARE(ra.status, 200);
        QCOMPARE(rb.bruto, ra.bruto);
        QCOMPARE(contagens(), 1);
        QCOMPARE(envios(), 1);
        for (QProcess &p : processos) {
            p.terminate();
            QVERIFY(p.waitForFinished(10000));
        }
        const QString log = amb->lerLog();
        QVERIFY(log.contains(QStringLiteral("[Coletor] Serviço de contagem iniciado em http://127.0.0.1:")));
        QVERIFY(log.contains(QStringLiteral("[Coletor] Serviço de contagem encerrado.")));
        // Only one of the two instances logs the schema update, and the version table ends at the
        // current version.
        QCOMPARE(log.count(QStringLiteral("[Coletor] Esquema do banco atualizado para a versão %1.").arg(VersaoEsquema::Atual)), 1);
        QCOMPARE(arm->inteiro(QStringLiteral("select max(Versao) from tbVersaoEsquema")), int(VersaoEsquema::Atual));
    }
};

// A main on QCoreApplication: the network replies need an event loop, but no GUI.
QTEST_GUILESS_MAIN(TstColetorApi)
#include "tst_coletor_api.moc"
