#pragma once

// Helpers of the report suites: page texts, external tools, a free port.
#include "DocumentoRelatorio.h"

#include <QProcess>

#include <map>
#include <QStringList>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ApoioRelatorios {

inline QStringList textos(const PaginaRelatorio &pagina)
{
    QStringList r;
    for (const PrimitivaPagina &p : pagina.primitivas)
        if (p.tipo == PrimitivaPagina::Tipo::Texto)
            r << p.texto;
    return r;
}

// The page read as rows: the texts that share a line, left to right, joined by " | ", one
// row per line from the top. A value printed in the wrong column or on the wrong line shows.
inline QStringList linhas(const PaginaRelatorio &pagina)
{
    std::map<int, std::map<double, QString>> porLinha;   // top in tenths of mm -> x -> text
    for (const PrimitivaPagina &p : pagina.primitivas)
        if (p.tipo == PrimitivaPagina::Tipo::Texto)
            porLinha[qRound(p.area.top() * 10)][p.area.left()] = p.texto;
    QStringList r;
    for (const auto &[topo, textos] : porLinha) {
        QStringList linha;
        for (const auto &[x, texto] : textos)
            linha << texto;
        r << linha.join(QStringLiteral(" | "));
    }
    return r;
}

// Runs a program and returns its standard output; fails the test when it does not end well.
inline QByteArray executar(const QString &programa, const QStringList &argumentos, int espera = 120000)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(espera) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s falhou: %s", qPrintable(programa), p.readAllStandardError().constData());
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

// Waits until something listens on 127.0.0.1:porta.
inline bool aguardarPorta(quint16 porta, int milissegundos = 15000)
{
    for (int espera = 0; espera < milissegundos; espera += 100) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(porta);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        ::close(s);
        if (ok)
            return true;
        QTest::qWait(100);
    }
    return false;
}

// A Python program run by Debian's interpreter (where python3-aiosmtpd lives), unbuffered.
inline void iniciarPython(QProcess &p, const QStringList &argumentos)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PYTHONUNBUFFERED"), QStringLiteral("1"));
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/bin/python3"), argumentos);
}

inline quint16 portaLivre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &tamanho);
    ::close(s);
    return ntohs(a.sin_port);
}

}
