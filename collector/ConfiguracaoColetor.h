#pragma once

#include <QHostAddress>
#include <QString>

#include <chrono>

// Section [Coletor] of ArvioWMS.ini.
struct ConfiguracaoColetor
{
    QHostAddress endereco = QHostAddress::LocalHost; // Endereco
    quint16 porta = 8080;                            // Porta (0: any free port)
    QString certificado;                             // Certificado: PEM file (relative: to the program folder)
    QString chave;                                   // Chave: PEM private key
    QString url;                                     // Url: the address phones open, when not this
                                                     // machine's (a load balancer in front)
    int minutosSessao = 30;                          // TempoSessao: idle minutes
    int processos = 1;                               // Processos: processes of the service sharing the
                                                     // port, each with its own database connections
    int fila = 64;                                   // Fila: API requests waiting their turn; more are
                                                     // answered 503 at once
    std::chrono::milliseconds tempoLeitura{10000};   // TempoLeitura (seconds): to send a whole
                                                     // request; a connection that has not is closed

    bool https() const { return !certificado.isEmpty() && !chave.isEmpty(); }

    // "http(s)://address:port/" for phones: Url when set, else this machine's first
    // non-local IPv4 address when listening on every address.
    QString EnderecoAcesso(quint16 portaEscutada) const;

    // Throws Erro naming the key with a bad value.
    static ConfiguracaoColetor Ler(const QString &arquivoIni, const QString &pastaPrograma);
    // Whether the configuration file has a [Coletor] section (the installation runs the service).
    static bool Configurado(const QString &arquivoIni);
};
