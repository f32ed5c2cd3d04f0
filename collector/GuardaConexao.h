#pragma once

#include "EnquadramentoHttp.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <vector>

// What one connection may send.
struct LimitesHttp
{
    qsizetype maximoCorpo = 256 * 1024;          // bytes of one request body
    qsizetype maximoCabecalho = 32 * 1024;       // bytes of one header block
    std::chrono::milliseconds tempoLeitura{10000}; // to send a whole request, from its first byte
                                                   // (or from the connection)
    std::chrono::milliseconds tempoOcioso{120000}; // idle between requests, once answered
    qint64 maximoDescarte = 1024 * 1024;           // bytes dropped after a refusal before closing
    std::chrono::milliseconds pausaDescarte{500};  // after a refusal, a pause that ends the connection
};

// Watches one connection's bytes before the HTTP server reads them (its readyRead handler
// runs first): a request declaring a body over the limit is answered 413 at once and the
// connection closed, without reading the body; a chunked body is refused as soon as it passes
// the limit; a request not sent whole within the read time, or a connection idle for too
// long, is closed. So no connection makes the server hold more than one request's limit.
class GuardaConexao final : public QObject
{
public:
    // `cabecalhos`: fields added to a refusal ("Name: value\r\n" each).
    GuardaConexao(QTcpSocket *socket, const LimitesHttp &limites, const QByteArray &cabecalhos);

    // Hooks a handler that runs after the HTTP server's own (once the server has connected
    // to the socket): it notes what the server left unread.
    void AcompanharServidor();

private:
    void antesDoServidor();
    void recusar(int status, const QByteArray &motivo, const QString &mensagem);
    void descartar();
    void armar();

    QTcpSocket *m_socket;
    LimitesHttp m_limites;
    QByteArray m_cabecalhos;
    EnquadramentoHttp m_quadro;
    QTimer m_tempo;
    QTimer m_pausa;
    qsizetype m_vistos = 0; // bytes at the head of the socket's buffer already followed
    qint64 m_iniciadas = 0;
    qint64 m_concluidas = 0;
    bool m_acompanhando = false;
    bool m_recusada = false;
    qint64 m_devido = -1;     // after a refusal: bytes of the refused body still to come (-1: unknown)
    qint64 m_descartados = 0; // after a refusal: bytes dropped
};

// A listening server (QTcpServer or QSslServer) whose connections are handed to the HTTP
// server with a GuardaConexao already watching them. The HTTP server takes its connections
// through nextPendingConnection(), in a loop until there is none: each call first completes
// the connections handed out by the previous one.
template <class Servidor>
class EscutaVigiada final : public Servidor
{
public:
    EscutaVigiada(const LimitesHttp &limites, QByteArray cabecalhos) : m_limites(limites), m_cabecalhos(std::move(cabecalhos)) {}

    QTcpSocket *nextPendingConnection() override
    {
        for (const QPointer<GuardaConexao> &g : m_entregues)
            if (g)
                g->AcompanharServidor();
        m_entregues.clear();
        QTcpSocket *socket = Servidor::nextPendingConnection();
        if (socket)
            m_entregues.emplace_back(new GuardaConexao(socket, m_limites, m_cabecalhos));
        return socket;
    }

private:
    LimitesHttp m_limites;
    QByteArray m_cabecalhos;
    std::vector<QPointer<GuardaConexao>> m_entregues;
};
