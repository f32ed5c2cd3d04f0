#include "GuardaConexao.h"

#include "Log.h"
#include "ServicoColetor.h"

#include <algorithm>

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
        if (m_quadro.NoMeioDeRequisicao()) // a connection opened ahead and never used closes silently
            LogInfo(QStringLiteral("[Coletor] Conexão de %1 encerrada: requisição incompleta após %2 ms.")
                        .arg(m_socket->peerAddress().toString())
                        .arg(m_limites.tempoLeitura.count()));
        m_socket->abort();
    });
    m_tempo.start(m_limites.tempoLeitura);
    m_pausa.setSingleShot(true);
    connect(&m_pausa, &QTimer::timeout, m_socket, &QTcpSocket::disconnectFromHost);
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
    if (m_recusada)
        return descartar();
    const qsizetype disponivel = m_socket->bytesAvailable();
    if (disponivel <= m_vistos)
        return;
    const QByteArray bytes = m_socket->peek(disponivel);
    const QByteArrayView novos = QByteArrayView(bytes).sliced(m_vistos);
    const EnquadramentoHttp::Resultado r = m_quadro.Ler(novos);
    // Until the server's own handler is followed, it reads everything it is given.
    m_vistos = m_acompanhando ? disponivel : 0;
    if (!m_acompanhando)
        AcompanharServidor();
    if (r == EnquadramentoHttp::Resultado::Segue)
        return armar();
    // What the client still sends of the refused body is read and dropped (up to a limit), so
    // that it reads the answer instead of finding the connection reset; counted in bytes
    // dropped from now on (the rest of the header block, then the body).
    const qint64 declarado = m_quadro.CorpoDeclarado();
    m_devido = declarado < 0 ? -1 : declarado + disponivel - (novos.size() - m_quadro.Seguidos());
    if (r == EnquadramentoHttp::Resultado::GrandeDemais)
        recusar(413, QByteArrayLiteral("Payload Too Large"), QStringLiteral("Requisição grande demais."));
    else
        recusar(400, QByteArrayLiteral("Bad Request"), QStringLiteral("Requisição inválida."));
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

// Answers at once, before the server has the request, and closes once the client has sent
// what it owes.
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
    m_socket->write(resposta);
    m_tempo.start(m_limites.tempoLeitura); // a client that never reads the answer is dropped
    descartar();
}

// Drops what arrives after a refusal; closes when the refused body has all arrived, when too
// much has, or when the client has paused.
void GuardaConexao::descartar()
{
    // The server may hold what it read of the refused request: it will never finish it.
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    const qint64 n = m_socket->skip(m_socket->bytesAvailable());
    m_descartados += std::max<qint64>(0, n);
    const bool tudo = m_devido >= 0 && m_descartados >= m_devido;
    if (tudo || m_devido > m_limites.maximoDescarte || m_descartados > m_limites.maximoDescarte) {
        m_socket->disconnectFromHost();
        return;
    }
    m_pausa.start(m_limites.pausaDescarte);
}
