// Everything that depends on Qt HTTP Server's version lives in this file: up to 6.7 the
// server hands handleRequest() and missingHandler() the request and its socket, and answers go
// through makeResponder(); from 6.8 on both receive a QHttpServerResponder& instead. The
// guard of the connections (GuardaConexao) only reads bytes and does not depend on it.
#include "ServidorColetor.h"

#include "EntradaColetor.h"
#include "Erro.h"
#include "EscutaCompartilhada.h"
#include "GuardaConexao.h"
#include "Log.h"
#include "ServicoColetor.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

// Kept outside the anonymous namespace because Q_INIT_RESOURCE must not be used inside a
// namespace; the constructor calls it before any resource file is opened.
static void iniciarRecursos() { Q_INIT_RESOURCE(coletor); }

namespace {

const QByteArray Json = QByteArrayLiteral("application/json; charset=utf-8");
// Allows scripts, styles, manifests, workers and connections only from the same origin, and images
// and media also from blob URLs (images from data URLs too); forbids framing, form posts and base
// changes.
const QByteArray Politica = QByteArrayLiteral(
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; connect-src 'self'; "
    "manifest-src 'self'; worker-src 'self'; media-src 'self' blob:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");

// The web application's files, all in one folder of the resources: name -> content type.
// Its scripts are ES modules (.mjs) beside the entry script and the service worker (.js).
QByteArray tipoDoArquivo(const QString &nome)
{
    // Any slash is refused, so only files directly in the folder can be reached; /x/y gives nome
    // "x/y" and is refused.
    if (nome.contains(u'/'))
        return QByteArray();
    if (nome == u"index.html")
        return QByteArrayLiteral("text/html; charset=utf-8");
    if (nome.endsWith(u".js") || nome.endsWith(u".mjs"))
        return QByteArrayLiteral("text/javascript; charset=utf-8");
    if (nome == u"app.css")
        return QByteArrayLiteral("text/css; charset=utf-8");
    if (nome == u"manifest.webmanifest")
        return QByteArrayLiteral("application/manifest+json");
    if (nome == u"icone.svg")
        return QByteArrayLiteral("image/svg+xml");
    // An unlisted name yields an empty type, which handleRequest treats as a miss, leading to a
    // 404.
    return QByteArray();
}

QByteArray metodo(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return QByteArrayLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QByteArrayLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QByteArrayLiteral("HEAD");
    default:
        // Any other method becomes "OUTRO", which Atender treats as not POST.
        return QByteArrayLiteral("OUTRO");
    }
}

// Fields of every answer, beside its type and length.
QList<std::pair<QByteArray, QByteArray>> cabecalhosSeguranca(bool https)
{
    QList<std::pair<QByteArray, QByteArray>> lista{
        {QByteArrayLiteral("Content-Security-Policy"), Politica},
        {QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff")},
        {QByteArrayLiteral("X-Frame-Options"), QByteArrayLiteral("DENY")},
        {QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer")},
        {QByteArrayLiteral("Permissions-Policy"), QByteArrayLiteral("camera=(self), microphone=(), geolocation=()")},
    };
    // Strict-Transport-Security is sent only over HTTPS.
    if (https)
        lista.append({QByteArrayLiteral("Strict-Transport-Security"), QByteArrayLiteral("max-age=31536000")});
    return lista;
}

// The client asked to close the connection after this answer.
bool pedeFechar(const QHttpServerRequest &request)
{
    // The header may list several options in any case: "keep-alive, Close" splits into two parts,
    // and the trimmed "close" matches.
    const QList<QByteArray> opcoes = request.value(QByteArrayLiteral("Connection")).toLower().split(',');
    return std::any_of(opcoes.begin(), opcoes.end(), [](const QByteArray &o) { return o.trimmed() == "close"; });
}

}

ServidorColetor::ServidorColetor(const ConfiguracaoColetor &configuracao, const RelogioColetor &relogio, QObject *pai)
    : QAbstractHttpServer(pai)
    , m_configuracao(configuracao)
    , m_servico(std::make_unique<ServicoColetor>(relogio, configuracao.minutosSessao))
{
    iniciarRecursos();
    // The timer is parented to the server and goes with it; every 600000 ms (10 minutes) it closes
    // idle sessions, the first run ten minutes after construction.
    auto *limpeza = new QTimer(this);
    connect(limpeza, &QTimer::timeout, this, [this] { m_servico->EncerrarSessoesInativas(); });
    limpeza->start(10 * 60 * 1000);
}

ServidorColetor::~ServidorColetor() = default;

quint16 ServidorColetor::Iniciar()
{
    // The guard gets the body size the service accepts, the read time-out and the header lines as
    // raw text, each ending in CRLF, starting with Cache-Control: no-store.
    LimitesHttp limites;
    limites.maximoCorpo = EntradaColetor::TamanhoMaximoCorpo;
    limites.tempoLeitura = m_configuracao.tempoLeitura;
    QByteArray cabecalhos = QByteArrayLiteral("Cache-Control: no-store\r\n");
    for (const auto &[nome, valor] : cabecalhosSeguranca(m_configuracao.https()))
        cabecalhos += nome + QByteArrayLiteral(": ") + valor + QByteArrayLiteral("\r\n");
    // Plain TCP by default, replaced below by a TLS server when HTTPS is configured.
    std::unique_ptr<QTcpServer> servidor = std::make_unique<EscutaVigiada<QTcpServer>>(limites, cabecalhos);
    if (m_configuracao.https()) {
        QFile cert(m_configuracao.certificado);
        QFile chave(m_configuracao.chave);
        if (!cert.open(QIODevice::ReadOnly))
            throw Erro(QStringLiteral("[Coletor] Certificado ilegível: ") + m_configuracao.certificado);
        if (!chave.open(QIODevice::ReadOnly))
            throw Erro(QStringLiteral("[Coletor] Chave ilegível: ") + m_configuracao.chave);
        const QSslCertificate certificado(&cert, QSsl::Pem);
        // The key is tried as RSA first; that read consumed the file, so it is rewound before
        // trying EC.
        QSslKey chavePrivada(&chave, QSsl::Rsa, QSsl::Pem);
        if (chavePrivada.isNull()) {
            chave.seek(0);
            chavePrivada = QSslKey(&chave, QSsl::Ec, QSsl::Pem);
        }
        if (certificado.isNull() || chavePrivada.isNull())
            throw Erro(QStringLiteral("[Coletor] Certificado ou chave inválidos (PEM)."));
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(certificado);
        ssl.setPrivateKey(chavePrivada);
        // Clients are not asked for certificates.
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
        auto seguro = std::make_unique<EscutaVigiada<QSslServer>>(limites, cabecalhos);
        seguro->setSslConfiguration(ssl);
        servidor = std::move(seguro);
    }
    // Other processes of the service may listen on the same port (Processos).
    quint16 porta = m_configuracao.porta;
    // porta is passed as a variable, and its value after the call is what Iniciar records and
    // returns.
    const int descritor = AbrirEscutaCompartilhada(m_configuracao.endereco, porta);
    // If the server refuses the descriptor, nothing owns it, so it is closed here before the error
    // is thrown.
    if (!servidor->setSocketDescriptor(descritor)) {
        ::close(descritor);
        throw Erro(QStringLiteral("[Coletor] Não foi possível escutar em %1:%2.").arg(m_configuracao.endereco.toString()).arg(porta));
    }
    // release hands the server to bind, so the unique_ptr no longer deletes it.
    bind(servidor.release());
    m_porta = porta;
    return m_porta;
}

QString ServidorColetor::EnderecoAcesso() const
{
    return m_configuracao.EnderecoAcesso(m_porta);
}

void ServidorColetor::responder(QHttpServerResponder &&responder, int status, const QByteArray &tipo, const QByteArray &corpo,
                                bool cache, QTcpSocket *fechar)
{
    // The security headers and a cache policy are added to every answer, static or API.
    QHttpServerResponse resposta(tipo, corpo, static_cast<QHttpServerResponse::StatusCode>(status));
    for (const auto &[nome, valor] : cabecalhosSeguranca(m_configuracao.https()))
        resposta.addHeader(nome, valor);
    // Static files get no-cache, so the browser revalidates them; API answers get no-store and are
    // not kept.
    resposta.addHeader(QByteArrayLiteral("Cache-Control"), cache ? QByteArrayLiteral("no-cache") : QByteArrayLiteral("no-store"));
    if (fechar)
        resposta.addHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    resposta.write(std::move(responder));
    if (fechar)
        fechar->disconnectFromHost(); // once the answer has gone out
}

bool ServidorColetor::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString caminho = request.url().path();
    if (caminho.startsWith(QStringLiteral("/api/"))) {
        // Only API requests are queued; once fila requests are waiting, a new one gets 503 at
        // once.
        if (m_fila.size() >= static_cast<size_t>(m_configuracao.fila)) {
            LogWarn(QStringLiteral("[Coletor] Fila cheia (%1 requisições): %2 recusada.").arg(m_fila.size()).arg(caminho));
            responder(makeResponder(request, socket), 503, Json,
                      CorpoErro(QStringLiteral("Coletor ocupado. Tente novamente em instantes.")), false,
                      pedeFechar(request) ? socket : nullptr);
            return true;
        }
        ServicoColetor::Requisicao req;
        req.metodo = metodo(request.method());
        req.caminho = caminho;
        req.consulta = request.query();
        req.autorizacao = request.value(QByteArrayLiteral("Authorization"));
        req.corpo = request.body();
        req.enderecoCliente = request.remoteAddress().toString();
        // The responder is made now, while the request and socket are at hand, and it is used
        // later from atenderProximo.
        m_fila.push_back(Pedido{std::move(req), socket, makeResponder(request, socket), pedeFechar(request)});
        // The flag keeps only one queued call pending, however many requests arrive in one turn.
        if (!m_atendimentoMarcado) {
            m_atendimentoMarcado = true;
            QMetaObject::invokeMethod(this, &ServidorColetor::atenderProximo, Qt::QueuedConnection);
        }
        return true;
    }
    // "/" serves index.html; any other path drops its leading slash to name a file.
    const QString nome = caminho == u"/" ? QStringLiteral("index.html") : caminho.mid(1);
    const QByteArray tipo = tipoDoArquivo(nome);
    // Unknown files and methods other than GET or HEAD return false, which hands the request to
    // missingHandler.
    if (tipo.isEmpty() || (request.method() != QHttpServerRequest::Method::Get && request.method() != QHttpServerRequest::Method::Head))
        return false;
    QFile arquivo(QStringLiteral(":/coletor/") + nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    responder(makeResponder(request, socket), 200, tipo, arquivo.readAll(), true, pedeFechar(request) ? socket : nullptr);
    return true;
}

void ServidorColetor::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    responder(makeResponder(request, socket), 404, Json, CorpoErro(QStringLiteral("Recurso não encontrado.")), false,
              pedeFechar(request) ? socket : nullptr);
}

// One request of the queue per turn of the event loop, so the sockets keep being read (and a
// full queue refused) while the database works.
void ServidorColetor::atenderProximo()
{
    // The flag is cleared first, so that after the queue empties the next arrival schedules a new
    // call.
    m_atendimentoMarcado = false;
    if (m_fila.empty())
        return;
    Pedido pedido = std::move(m_fila.front());
    m_fila.pop_front();
    // The next turn is scheduled before serving, so the event loop returns to the sockets between
    // requests.
    if (!m_fila.empty()) {
        m_atendimentoMarcado = true;
        QMetaObject::invokeMethod(this, &ServidorColetor::atenderProximo, Qt::QueuedConnection);
    }
    if (!pedido.socket)
        return; // the phone gave up waiting
    const ServicoColetor::Resposta r = m_servico->Atender(pedido.req);
    // The socket is checked again after the service's work, before answering.
    if (pedido.socket)
        responder(std::move(pedido.responder), r.status, Json, r.corpo, false, pedido.fechar ? pedido.socket.data() : nullptr);
}
