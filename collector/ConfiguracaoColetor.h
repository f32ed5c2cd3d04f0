#pragma once

#include <QHostAddress>
#include <QString>

// Section [Coletor] of ArvioWMS.ini.
struct ConfiguracaoColetor
{
    QHostAddress endereco = QHostAddress::LocalHost; // Endereco
    quint16 porta = 8080;                            // Porta (0: any free port)
    QString certificado;                             // Certificado: PEM file (relative: to the program folder)
    QString chave;                                   // Chave: PEM private key
    int minutosSessao = 30;                          // TempoSessao: idle minutes

    bool https() const { return !certificado.isEmpty() && !chave.isEmpty(); }

    // Throws Erro naming the key with a bad value.
    static ConfiguracaoColetor Ler(const QString &arquivoIni, const QString &pastaPrograma);
};
