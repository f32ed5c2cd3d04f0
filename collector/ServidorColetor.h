#pragma once

#include "ConfiguracaoColetor.h"

#include "ServicoColetor.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QPointer>
#include <QString>

#include <deque>
#include <memory>

class QTcpSocket;
class RelogioColetor;

// The HTTP side of the counting service: the JSON API under /api/ answered by
// ServicoColetor, the web application's files from the program's resources, and the
// security headers on every answer. Every connection is watched from its first byte
// (GuardaConexao): bodies over the limit, slow requests and idle connections are refused
// before the HTTP server reads them. API requests wait their turn in a bounded queue and are
// answered one at a time from the event loop (the database connections belong to this
// thread); a request that finds the queue full is answered 503 at once.
class ServidorColetor final : public QAbstractHttpServer
{
    Q_OBJECT

public:
    ServidorColetor(const ConfiguracaoColetor &configuracao, const RelogioColetor &relogio, QObject *pai = nullptr);
    ~ServidorColetor() override;

    // Listens as configured; throws Erro with the reason. Returns the port.
    quint16 Iniciar();
    // "http(s)://address:port/" to open on a phone (ConfiguracaoColetor::EnderecoAcesso).
    QString EnderecoAcesso() const;
    quint16 Porta() const { return m_porta; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Pedido
    {
        ServicoColetor::Requisicao req;
        QPointer<QTcpSocket> socket;
        QHttpServerResponder responder;
        bool fechar = false; // Connection: close
    };

    // `fechar`: the connection to close once the answer is written (the client asked), or null.
    void responder(QHttpServerResponder &&responder, int status, const QByteArray &tipo, const QByteArray &corpo, bool cache,
                   QTcpSocket *fechar);
    void atenderProximo();

    ConfiguracaoColetor m_configuracao;
    std::unique_ptr<ServicoColetor> m_servico;
    quint16 m_porta = 0;
    std::deque<Pedido> m_fila;
    bool m_atendimentoMarcado = false;
};
