/*
 * Reads the [Coletor] section of an INI file into a ConfiguracaoColetor and builds the address
 * phones are given. For each key left empty, the struct's default is kept. A key whose value is
 * out of form or range throws Erro naming it, so no partly read configuration is returned.
 * EnderecoAcesso works from what Ler filled in: the address, the Url and the two PEM paths behind
 * https().
 */
#include "ConfiguracaoColetor.h"

#include "Erro.h"

#include <QDir>
#include <QNetworkInterface>
#include <QSettings>

namespace {
// An empty value stays empty, so https() still sees it as unset. A relative path is joined to the
// program folder, e.g. "cert.pem" with folder "/opt/app" gives "/opt/app/cert.pem", while an
// absolute path is kept as written.
QString caminho(const QString &valor, const QString &pasta)
{
    const QString v = valor.trimmed();
    return v.isEmpty() || QDir::isAbsolutePath(v) ? v : QDir(pasta).filePath(v);
}
}

ConfiguracaoColetor ConfiguracaoColetor::Ler(const QString &arquivoIni, const QString &pastaPrograma)
{
    QSettings ini(arquivoIni, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Coletor"));
    ConfiguracaoColetor c;
    const QString endereco = ini.value(QStringLiteral("Endereco")).toString().trimmed();
    // An empty key keeps the LocalHost default. setAddress only takes a literal address, so a host
    // name throws here.
    if (!endereco.isEmpty() && !c.endereco.setAddress(endereco))
        throw Erro(QStringLiteral("[Coletor] Endereco inválido: ") + endereco);
    const QString porta = ini.value(QStringLiteral("Porta")).toString().trimmed();
    if (!porta.isEmpty()) {
        bool ok = false;
        const uint p = porta.toUInt(&ok);
        // A value that is not a number, or one such as 70000, throws. 0 is accepted and means any
        // free port.
        if (!ok || p > 65535)
            throw Erro(QStringLiteral("[Coletor] Porta inválida: ") + porta);
        c.porta = static_cast<quint16>(p);
    }
    c.certificado = caminho(ini.value(QStringLiteral("Certificado")).toString(), pastaPrograma);
    c.chave = caminho(ini.value(QStringLiteral("Chave")).toString(), pastaPrograma);
    c.url = ini.value(QStringLiteral("Url")).toString().trimmed();
    const QString tempo = ini.value(QStringLiteral("TempoSessao")).toString().trimmed();
    if (!tempo.isEmpty()) {
        bool ok = false;
        const int m = tempo.toInt(&ok);
        // The limit of 24 * 60 makes the accepted range 1 to 1440 minutes; 0 or a negative value
        // throws.
        if (!ok || m <= 0 || m > 24 * 60)
            throw Erro(QStringLiteral("[Coletor] TempoSessao inválido: ") + tempo);
        c.minutosSessao = m;
    }
    // Shared rule for the remaining integer keys. An empty value leaves `valor` as it was, which
    // is the default. Otherwise the value must lie in [minimo, maximo], both ends included.
    const auto inteiro = [&](const char *nome, int minimo, int maximo, int &valor) {
        const QString texto = ini.value(QString::fromLatin1(nome)).toString().trimmed();
        if (texto.isEmpty())
            return;
        bool ok = false;
        const int n = texto.toInt(&ok);
        if (!ok || n < minimo || n > maximo)
            throw Erro(QStringLiteral("[Coletor] Valor inválido para %1: %2").arg(QString::fromLatin1(nome), texto));
        valor = n;
    };
    inteiro("Fila", 1, 10000, c.fila);
    inteiro("Processos", 1, 32, c.processos);
    // The default of 10000 ms goes through the lambda as 10 seconds, so an empty key keeps it; the
    // result is turned back into milliseconds.
    int segundosLeitura = static_cast<int>(c.tempoLeitura.count() / 1000);
    inteiro("TempoLeitura", 1, 300, segundosLeitura);
    c.tempoLeitura = std::chrono::seconds(segundosLeitura);
    return c;
}

bool ConfiguracaoColetor::Configurado(const QString &arquivoIni)
{
    QSettings ini(arquivoIni, QSettings::IniFormat);
    // Only the presence of the section counts, even when it holds no keys.
    return ini.childGroups().contains(QStringLiteral("Coletor"));
}

QString ConfiguracaoColetor::EnderecoAcesso(quint16 portaEscutada) const
{
    if (!url.isEmpty())
        return url.endsWith(u'/') ? url : url + u'/';
    QString host = endereco.toString();
    if (endereco == QHostAddress::Any || endereco == QHostAddress::AnyIPv4 || endereco == QHostAddress::AnyIPv6) {
        host = QStringLiteral("127.0.0.1");
        const auto enderecos = QNetworkInterface::allAddresses();
        for (const QHostAddress &a : enderecos)
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
                host = a.toString();
                break;
            }
    } else if (endereco.protocol() == QAbstractSocket::IPv6Protocol) {
        // A literal IPv6 host must be bracketed before the port is appended, e.g. "[::1]:8080".
        host = u'[' + host + u']';
    }
    return (https() ? QStringLiteral("https://") : QStringLiteral("http://")) + host + u':' + QString::number(portaEscutada) + u'/';
}
