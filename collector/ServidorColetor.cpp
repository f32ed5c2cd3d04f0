#include "ServidorColetor.h"

#include "Erro.h"
#include "EscutaCompartilhada.h"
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

#include <unistd.h>

static void iniciarRecursos() { Q_INIT_RESOURCE(coletor); }

namespace {

const QByteArray Json = QByteArrayLiteral("application/json; charset=utf-8");
const QByteArray Politica = QByteArrayLiteral(
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; connect-src 'self'; "
    "manifest-src 'self'; worker-src 'self'; media-src 'self' blob:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");

// The web application's files, all in one folder of the resources: name -> content type.
// Its scripts are ES modules (.mjs) beside the entry script and the service worker (.js).
QByteArray tipoDoArquivo(const QString &nome)
{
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
        return QByteArrayLiteral("OUTRO");
    }
}

}

ServidorColetor::ServidorColetor(const ConfiguracaoColetor &configuracao, const RelogioColetor &relogio, QObject *pai)
    : QAbstractHttpServer(pai)
    , m_configuracao(configuracao)
    , m_servico(std::make_unique<ServicoColetor>(relogio, configuracao.minutosSessao))
{
    iniciarRecursos();
    auto *limpeza = new QTimer(this);
    connect(limpeza, &QTimer::timeout, this, [this] { m_servico->EncerrarSessoesInativas(); });
    limpeza->start(10 * 60 * 1000);
}

ServidorColetor::~ServidorColetor() = default;

quint16 ServidorColetor::Iniciar()
{
    std::unique_ptr<QTcpServer> servidor = std::make_unique<QTcpServer>();
    if (m_configuracao.https()) {
        QFile cert(m_configuracao.certificado);
        QFile chave(m_configuracao.chave);
        if (!cert.open(QIODevice::ReadOnly))
            throw Erro(QStringLiteral("[Coletor] Certificado ilegível: ") + m_configuracao.certificado);
        if (!chave.open(QIODevice::ReadOnly))
            throw Erro(QStringLiteral("[Coletor] Chave ilegível: ") + m_configuracao.chave);
        const QSslCertificate certificado(&cert, QSsl::Pem);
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
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
        auto seguro = std::make_unique<QSslServer>();
        seguro->setSslConfiguration(ssl);
        servidor = std::move(seguro);
    }
    // Other processes of the service may listen on the same port (Processos).
    quint16 porta = m_configuracao.porta;
    const int descritor = AbrirEscutaCompartilhada(m_configuracao.endereco, porta);
    if (!servidor->setSocketDescriptor(descritor)) {
        ::close(descritor);
        throw Erro(QStringLiteral("[Coletor] Não foi possível escutar em %1:%2.").arg(m_configuracao.endereco.toString()).arg(porta));
    }
    bind(servidor.release());
    m_porta = porta;
    return m_porta;
}

QString ServidorColetor::EnderecoAcesso() const
{
    return m_configuracao.EnderecoAcesso(m_porta);
}

void ServidorColetor::responder(QHttpServerResponder &&responder, int status, const QByteArray &tipo, const QByteArray &corpo,
                                bool cache)
{
    QHttpServerResponse resposta(tipo, corpo, static_cast<QHttpServerResponse::StatusCode>(status));
    resposta.addHeader(QByteArrayLiteral("Content-Security-Policy"), Politica);
    resposta.addHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
    resposta.addHeader(QByteArrayLiteral("X-Frame-Options"), QByteArrayLiteral("DENY"));
    resposta.addHeader(QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer"));
    resposta.addHeader(QByteArrayLiteral("Permissions-Policy"), QByteArrayLiteral("camera=(self), microphone=(), geolocation=()"));
    resposta.addHeader(QByteArrayLiteral("Cache-Control"), cache ? QByteArrayLiteral("no-cache") : QByteArrayLiteral("no-store"));
    if (m_configuracao.https())
        resposta.addHeader(QByteArrayLiteral("Strict-Transport-Security"), QByteArrayLiteral("max-age=31536000"));
    resposta.write(std::move(responder));
}

bool ServidorColetor::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString caminho = request.url().path();
    if (caminho.startsWith(QStringLiteral("/api/"))) {
        if (m_fila.size() >= static_cast<size_t>(m_configuracao.fila)) {
            LogWarn(QStringLiteral("[Coletor] Fila cheia (%1 requisições): %2 recusada.").arg(m_fila.size()).arg(caminho));
            responder(makeResponder(request, socket), 503, Json,
                      CorpoErro(QStringLiteral("Coletor ocupado. Tente novamente em instantes.")), false);
            return true;
        }
        ServicoColetor::Requisicao req;
        req.metodo = metodo(request.method());
        req.caminho = caminho;
        req.consulta = request.query();
        req.autorizacao = request.value(QByteArrayLiteral("Authorization"));
        req.corpo = request.body();
        req.enderecoCliente = request.remoteAddress().toString();
        m_fila.push_back(Pedido{std::move(req), socket, makeResponder(request, socket)});
        if (!m_atendimentoMarcado) {
            m_atendimentoMarcado = true;
            QMetaObject::invokeMethod(this, &ServidorColetor::atenderProximo, Qt::QueuedConnection);
        }
        return true;
    }
    const QString nome = caminho == u"/" ? QStringLiteral("index.html") : caminho.mid(1);
    const QByteArray tipo = tipoDoArquivo(nome);
    if (tipo.isEmpty() || (request.method() != QHttpServerRequest::Method::Get && request.method() != QHttpServerRequest::Method::Head))
        return false;
    QFile arquivo(QStringLiteral(":/coletor/") + nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    responder(makeResponder(request, socket), 200, tipo, arquivo.readAll(), true);
    return true;
}

void ServidorColetor::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    responder(makeResponder(request, socket), 404, Json, CorpoErro(QStringLiteral("Recurso não encontrado.")), false);
}

// One request of the queue per turn of the event loop, so the sockets keep being read (and a
// full queue refused) while the database works.
void ServidorColetor::atenderProximo()
{
    m_atendimentoMarcado = false;
    if (m_fila.empty())
        return;
    Pedido pedido = std::move(m_fila.front());
    m_fila.pop_front();
    if (!m_fila.empty()) {
        m_atendimentoMarcado = true;
        QMetaObject::invokeMethod(this, &ServidorColetor::atenderProximo, Qt::QueuedConnection);
    }
    if (!pedido.socket)
        return; // the phone gave up waiting
    const ServicoColetor::Resposta r = m_servico->Atender(pedido.req);
    if (pedido.socket)
        responder(std::move(pedido.responder), r.status, Json, r.corpo, false);
}
