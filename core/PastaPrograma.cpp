#include "PastaPrograma.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &pastaDefinida()
{
    static QString pasta;
    return pasta;
}

QString comSeparador(const QString &pasta)
{
    QString p = QDir::cleanPath(QDir(pasta).absolutePath());
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}
}

namespace PastaPrograma {

QString caminho()
{
    if (!pastaDefinida().isEmpty())
        return pastaDefinida();
    const QString env = qEnvironmentVariable("ARVIO_HOME");
    if (!env.isEmpty())
        return comSeparador(env);
    if (QCoreApplication::instance())
        return comSeparador(QCoreApplication::applicationDirPath());
    return comSeparador(QDir::currentPath());
}

QString arquivo(const QString &nome) { return caminho() + nome; }

void definir(const QString &pasta) { pastaDefinida() = pasta.isEmpty() ? QString() : comSeparador(pasta); }

QString arquivoConfiguracao() { return arquivo(QStringLiteral("ArvioWMS.ini")); }
QString arquivoDataLink() { return arquivo(QStringLiteral("cntPrincipal.udl")); }

}
