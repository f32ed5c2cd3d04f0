// The counting web service under load: N simulated phones (1, 20, 50 by default) storing
// batches of 10 counts over HTTP into one inventory, each phone sending its next batch as
// soon as the last one is answered; requests per second, p50/p99 latency and failed
// requests, beside the desktop's count batch storing the same counts from one station.
//
//   build/bench/bench-coletor [--motor postgresql|sqlite] [--posicoes N] [--celulares 1,20,50]
//                             [--lotes 10] [--instancias K] [--processos P]
//
// with ARVIO_TEST_PG="host=... port=... user=... password=..." naming the server.
//
// The service runs as its own process (arvio-coletor, K instances sharing the database,
// phones spread over them as a load balancer would; each instance with P processes on its
// port, [Coletor] Processos).
#include "ArmazemBench.h"
#include "Erro.h"
#include "OpcoesBench.h"
#include "PastaPrograma.h"
#include "Sistema.h"
#include "TInventario.h"
#include "THistorico.h"
#include "TdmPrincipal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

constexpr int LinhasPorEnvio = 10;

struct Opcoes
{
    QList<Motor> motores;
    int posicoes = 20000;
    QList<int> celulares{1, 20, 50};
    int lotesPorCelular = 10;
    int instancias = 1;
    int processos = std::max(1, QThread::idealThreadCount()); // one per processor, as the README advises
};

// A general inventory over every address, with its count lines: one per (product, address),
// the first lot only (one lot per pallet), counted as the stock says.
int novoInventario(std::vector<ContagemPendente> &contagens)
{
    TInventario inventario;
    inventario.Data = QDate::currentDate();
    inventario.Tipo = 0;
    inventario.Usuario = QStringLiteral("bench");
    THistorico historico;
    historico.CodigoUsuario = 1;
    historico.CodigoFuncao = 67;
    const int codigo = inventario.SalvarEscopo(EscopoInventario{});
    inventario.Salvar(historico);
    const std::vector<ContagemPendente> todas = ContagensDoEscopo(codigo, [](int, int estoque) { return estoque; });
    QSet<QString> vistas;
    contagens.clear();
    for (const ContagemPendente &c : todas)
        if (c.CodProduto != 0 && !vistas.contains(QString::number(c.CodProduto) + u'|' + c.Localizacao)) {
            vistas.insert(QString::number(c.CodProduto) + u'|' + c.Localizacao);
            contagens.push_back(c);
        }
    return codigo;
}

class Servicos
{
public:
    Servicos(int quantidade, int processosPorInstancia)
    {
        QSettings ini(PastaPrograma::arquivoConfiguracao(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Coletor/Endereco"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("Coletor/Porta"), 0);
        ini.setValue(QStringLiteral("Coletor/Processos"), processosPorInstancia);
        ini.sync();
        for (int i = 0; i < quantidade; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ARVIO_HOME"), PastaPrograma::caminho());
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/../collector/arvio-coletor"), {});
            if (!p->waitForStarted() || !p->waitForReadyRead(30000))
                throw Erro(QStringLiteral("arvio-coletor não iniciou: ") + QString::fromUtf8(p->readAllStandardError()));
            const QString linha = QString::fromUtf8(p->readLine()).trimmed();
            if (!linha.startsWith(QStringLiteral("Coletor: ")))
                throw Erro(QStringLiteral("arvio-coletor: ") + linha + QString::fromUtf8(p->readAllStandardError()));
            enderecos << linha.mid(9).chopped(1);
            processos.push_back(std::move(p));
        }
    }
    ~Servicos()
    {
        for (auto &p : processos) {
            p->terminate();
            p->waitForFinished(10000);
        }
    }
    QStringList enderecos;

private:
    std::vector<std::unique_ptr<QProcess>> processos;
};

// One phone: logs in, then sends its batches one after the other.
class Celular
{
public:
    Celular(const QString &base, std::vector<QByteArray> envios) : m_base(base), m_envios(std::move(envios)) {}

    void entrar(QEventLoop &laco)
    {
        QNetworkRequest req(QUrl(m_base + QStringLiteral("/api/login")));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply *r = m_rede.post(req, QByteArrayLiteral("{\"usuario\":\"2\",\"senha\":\"1234\"}"));
        QObject::connect(r, &QNetworkReply::finished, &laco, [this, r, &laco] {
            m_token = QJsonDocument::fromJson(r->readAll()).object().value(QStringLiteral("token")).toString().toLatin1();
            r->deleteLater();
            if (--s_faltam == 0)
                laco.quit();
        });
    }

    void comecar(QEventLoop &laco) { proximo(laco); }

    std::vector<qint64> latencias;
    int falhas = 0;
    static int s_faltam;

private:
    void proximo(QEventLoop &laco)
    {
        if (m_atual >= m_envios.size()) {
            if (--s_faltam == 0)
                laco.quit();
            return;
        }
        QNetworkRequest req(QUrl(m_base + QStringLiteral("/api/contagens")));
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        req.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + m_token);
        m_relogio.start();
        QNetworkReply *r = m_rede.post(req, m_envios[m_atual++]);
        QObject::connect(r, &QNetworkReply::finished, &laco, [this, r, &laco] {
            latencias.push_back(m_relogio.nsecsElapsed() / 1000);
            if (r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
                if (++falhas <= 3)
                    saida() << "    falha: " << r->readAll() << Qt::endl;
            }
            r->deleteLater();
            proximo(laco);
        });
    }

    QString m_base;
    std::vector<QByteArray> m_envios;
    size_t m_atual = 0;
    QByteArray m_token;
    QNetworkAccessManager m_rede;
    QElapsedTimer m_relogio;
};
int Celular::s_faltam = 0;

QByteArray corpoDoEnvio(const QString &id, int inventario, const ContagemPendente *inicio, int quantidade)
{
    QJsonArray linhas;
    for (int i = 0; i < quantidade; ++i)
        linhas.append(QJsonObject{{QStringLiteral("produto"), QString::number(inicio[i].CodProduto)},
                                  {QStringLiteral("endereco"), inicio[i].Localizacao},
                                  {QStringLiteral("lote"), inicio[i].Lote},
                                  {QStringLiteral("quantidade"), inicio[i].QtdContagem}});
    return QJsonDocument(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("inventario"), inventario}, {QStringLiteral("linhas"), linhas}})
        .toJson(QJsonDocument::Compact);
}

qint64 percentil(std::vector<qint64> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void medirCelulares(const Servicos &servicos, int celulares, int lotes)
{
    std::vector<ContagemPendente> contagens;
    const int inventario = novoInventario(contagens);
    const size_t precisa = static_cast<size_t>(celulares * lotes * LinhasPorEnvio);
    if (contagens.size() < precisa) {
        saida() << "  posições insuficientes para " << celulares << " celulares (" << contagens.size() << " < " << precisa << ")" << Qt::endl;
        return;
    }
    std::vector<std::unique_ptr<Celular>> lista;
    for (int c = 0; c < celulares; ++c) {
        std::vector<QByteArray> envios;
        for (int l = 0; l < lotes; ++l) {
            const size_t inicio = static_cast<size_t>((c * lotes + l) * LinhasPorEnvio);
            envios.push_back(corpoDoEnvio(QStringLiteral("bench-%1-%2-%3").arg(inventario).arg(c).arg(l), inventario, &contagens[inicio],
                                          LinhasPorEnvio));
        }
        lista.push_back(std::make_unique<Celular>(servicos.enderecos[c % servicos.enderecos.size()], std::move(envios)));
    }
    QEventLoop laco;
    Celular::s_faltam = celulares;
    for (auto &c : lista)
        c->entrar(laco);
    laco.exec();
    Celular::s_faltam = celulares;
    QElapsedTimer total;
    total.start();
    for (auto &c : lista)
        c->comecar(laco);
    laco.exec();
    const qint64 ms = std::max<qint64>(1, total.elapsed());
    std::vector<qint64> latencias;
    int falhas = 0;
    for (auto &c : lista) {
        latencias.insert(latencias.end(), c->latencias.begin(), c->latencias.end());
        falhas += c->falhas;
    }
    const double rps = 1000.0 * static_cast<double>(latencias.size()) / static_cast<double>(ms);
    saida() << QStringLiteral("  %1 celular(es): %2 envios de %3 contagens em %4 ms: %5 req/s, p50 %6 ms, p99 %7 ms, %8 falhas")
                   .arg(celulares, 2)
                   .arg(latencias.size())
                   .arg(LinhasPorEnvio)
                   .arg(ms)
                   .arg(rps, 0, 'f', 1)
                   .arg(percentil(latencias, 0.50) / 1000.0, 0, 'f', 1)
                   .arg(percentil(latencias, 0.99) / 1000.0, 0, 'f', 1)
                   .arg(falhas)
            << Qt::endl;
    const int gravadas = Banco::principal()
                             .Escalar(QStringLiteral("select count(*) from InventarioContagem cnt inner join InventarioItem itm"
                                                     " on itm.CodInventarioItem = cnt.CodInventarioItem where itm.CodInventario = :c"),
                                      {{"c", inventario}})
                             .toInt();
    if (gravadas != static_cast<int>(precisa) - falhas * LinhasPorEnvio)
        saida() << "  ATENÇÃO: " << gravadas << " contagens gravadas" << Qt::endl;

    // The desktop's path for the same counts: the count batch, 10 at a time, one station.
    std::vector<ContagemPendente> mesmas;
    const int outro = novoInventario(mesmas);
    mesmas.resize(precisa);
    const qint64 msBancada = medir([&] {
        for (size_t i = 0; i < precisa; i += LinhasPorEnvio)
            TInventario::SalvarContagens(outro, std::vector<ContagemPendente>(mesmas.begin() + static_cast<long>(i),
                                                                              mesmas.begin() + static_cast<long>(i + LinhasPorEnvio)),
                                         QStringLiteral("bancada"));
    });
    saida() << QStringLiteral("     lote da bancada, mesmas contagens de 10 em 10, uma estação: %1 ms (%2 ms por lote; coletor/bancada %3)")
                   .arg(msBancada)
                   .arg(static_cast<double>(msBancada) / static_cast<double>(precisa / LinhasPorEnvio), 0, 'f', 1)
                   .arg(static_cast<double>(ms) / static_cast<double>(std::max<qint64>(1, msBancada)), 0, 'f', 2)
            << Qt::endl;
}

Opcoes lerOpcoes(const QCoreApplication &app)
{
    Opcoes o;
    OpcoesBench opcoes(QStringLiteral("bench-coletor"),
                       QStringLiteral("Mede o serviço de contagem (arvio-coletor) com celulares simulados gravando lotes de contagens."));
    opcoes.AdicionarPosicoes({o.posicoes});
    opcoes.AdicionarMotor(QStringLiteral("PostgreSQL"));
    opcoes.AdicionarListaInteiros(QStringLiteral("celulares"), QStringLiteral("Quantidades de celulares simultâneos a medir"), o.celulares);
    opcoes.AdicionarInteiro(QStringLiteral("lotes"), QStringLiteral("Envios de 10 contagens por celular"), o.lotesPorCelular);
    opcoes.AdicionarInteiro(QStringLiteral("instancias"), QStringLiteral("Instâncias do coletor sobre o mesmo banco"), o.instancias);
    opcoes.AdicionarInteiro(QStringLiteral("processos"), QStringLiteral("Processos de cada instância do coletor"), o.processos);
    opcoes.Ler(app);
    o.posicoes = opcoes.Posicoes().constFirst();
    o.celulares = opcoes.ListaInteiros(QStringLiteral("celulares"));
    o.lotesPorCelular = opcoes.Inteiro(QStringLiteral("lotes"));
    o.instancias = opcoes.Inteiro(QStringLiteral("instancias"));
    o.processos = opcoes.Inteiro(QStringLiteral("processos"));
    // PostgreSQL is the engine several phones share; SQLite only when asked for.
    const QList<Motor> pedidos = opcoes.Motores();
    o.motores = MotoresDoBench(pedidos.isEmpty() ? QList<Motor>{Motor::PostgreSQL} : pedidos, "bench-coletor");
    return o;
}

}

int main(int argc, char *argv[])
{
    Sistema::FixarFusoHorario();
    QCoreApplication app(argc, argv);
    const Opcoes o = lerOpcoes(app);
    if (o.motores.isEmpty())
        return 1;
    try {
        for (Motor motor : o.motores) {
            saida() << (motor == Motor::PostgreSQL ? "PostgreSQL" : "SQLite") << ", " << o.posicoes << " posições, "
                    << o.instancias << " instância(s) do coletor com " << o.processos << " processo(s), " << o.lotesPorCelular << " envios por celular" << Qt::endl;
            ArmazemBench armazem(motor, o.posicoes, QStringLiteral("arvio_bench_coletor_"));
            Servicos servicos(o.instancias, o.processos);
            for (int n : o.celulares)
                medirCelulares(servicos, n, o.lotesPorCelular);
        }
    } catch (const Erro &e) {
        saida() << e.mensagem() << Qt::endl;
        return 1;
    }
    return 0;
}
