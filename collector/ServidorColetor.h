#pragma once

#include "ConfiguracaoColetor.h"

#include <QAbstractHttpServer>
#include <QString>

#include <memory>

class RelogioColetor;
class ServicoColetor;

// The HTTP side of the counting service: the JSON API under /api/ answered by
// ServicoColetor, the web application's files from the program's resources, and the
// security headers on every answer.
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

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void responder(const QHttpServerRequest &request, QTcpSocket *socket, int status, const QByteArray &tipo,
                   const QByteArray &corpo, bool cache);

    ConfiguracaoColetor m_configuracao;
    std::unique_ptr<ServicoColetor> m_servico;
    quint16 m_porta = 0;
};
