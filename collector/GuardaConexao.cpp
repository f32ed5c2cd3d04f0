#include "GuardaConexao.h"

#include "Log.h"
#include "ServicoColetor.h"

GuardaConexao::GuardaConexao(QTcpSocket *socket, const LimitesHttp &limites, const QByteArray &cabecalhos)
    : QObject(socket)
    , m_socket(socket)
    , m_limites(limites)
    , m_cabecalhos(cabecalhos)
    , m_quadro(limites.maximoCorpo, limites.maximoCabecalho)
{
    connect(m_socket, &QTcpSocket::readyRead, this, &GuardaConexao::antesDoServidor);
    // An answer written counts as activity: a slow answer never makes the connection idle.
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (!m_quadro.NoMeioDeRequisicao() && !m_recusada)
            m_tempo.start(m_limites.tempoOcioso);
    });
    m_tempo.setSingleShot(true);
    connect(&m_tempo, &QTimer::timeout, this, [this] {
        if (m_recusada)
            return m_socket->abort();
        if (m_quadro.NoMeioDeRequisicao() || m_quadro.Iniciadas() == 0)
            LogInfo(QStringLiteral("[Coletor] Conexão de %1 encerrada: requisição incompleta após %2 ms.")
                        .arg(m_socket->peerAddress().toString())
                        .arg(m_limites.tempoLeitura.count()));
        m_socket->abort();
    });
    m_tempo.start(m_limites.tempoLeitura);
}

void GuardaConexao::AcompanharServidor()
{
    if (m_acompanhando)
        return;
    m_acompanhando = true;
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_vistos = m_socket->bytesAvailable(); });
}

void GuardaConexao::antesDoServidor()
{
    if (m_recusada) {
        m_socket->skip(m_socket->bytesAvailable());
        return;
    }
    const qsizetype disponivel = m_socket->bytesAvailable();
    if (disponivel <= m_vistos)
        return;
    const QByteArray bytes = m_socket->peek(disponivel);
    const EnquadramentoHttp::Resultado r = m_quadro.Ler(QByteArrayView(bytes).sliced(m_vistos));
    // Until the server's own handler is followed, it reads everything it is given.
    m_vistos = m_acompanhando ? disponivel : 0;
    if (!m_acompanhando)
        AcompanharServidor();
    if (r == EnquadramentoHttp::Resultado::GrandeDemais)
        return recusar(413, QByteArrayLiteral("Payload Too Large"), QStringLiteral("Requisição grande demais."));
    if (r == EnquadramentoHttp::Resultado::Invalida)
        return recusar(400, QByteArrayLiteral("Bad Request"), QStringLiteral("Requisição inválida."));
    armar();
}

// The read time runs from a request's first byte to its last; between requests, the idle time.
void GuardaConexao::armar()
{
    const bool novaIniciada = m_quadro.Iniciadas() != m_iniciadas;
    const bool novaConcluida = m_quadro.Concluidas() != m_concluidas;
    m_iniciadas = m_quadro.Iniciadas();
    m_concluidas = m_quadro.Concluidas();
    if (m_quadro.NoMeioDeRequisicao()) {
        if (novaIniciada)
            m_tempo.start(m_limites.tempoLeitura);
    } else if (novaConcluida) {
        m_tempo.start(m_limites.tempoOcioso);
    }
}

// Answers at once, before the server has the request, and closes.
void GuardaConexao::recusar(int status, const QByteArray &motivo, const QString &mensagem)
{
    m_recusada = true;
    LogWarn(QStringLiteral("[Coletor] Requisição de %1 recusada (%2): %3")
                .arg(m_socket->peerAddress().toString())
                .arg(status)
                .arg(mensagem));
    const QByteArray corpo = CorpoErro(mensagem);
    QByteArray resposta = QByteArrayLiteral("HTTP/1.1 ") + QByteArray::number(status) + ' ' + motivo + "\r\n"
                          + QByteArrayLiteral("Content-Type: application/json; charset=utf-8\r\nContent-Length: ")
                          + QByteArray::number(corpo.size()) + QByteArrayLiteral("\r\nConnection: close\r\n") + m_cabecalhos + "\r\n" + corpo;
    m_socket->skip(m_socket->bytesAvailable());
    m_socket->write(resposta);
    m_socket->disconnectFromHost();
    // A client that never reads the answer does not keep the connection either.
    m_tempo.start(m_limites.tempoLeitura);
}
