/*
 * Finds the program folder, first match wins: a folder given to definir, then ARVIO_HOME, then the
 * executable's folder when an application object exists, else the current directory. Every result
 * is absolute, cleaned and ends in '/', so arquivo can simply append a file name. ArquivoPrivado
 * gives a file owner-only permissions, creating it empty when missing.
 */
#include "PastaPrograma.h"

#include "Erro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {
QString &pastaDefinida()
{
    // A function-local static is built on its first call, so the override can be read even during
    // other static initialization.
    static QString pasta;
    return pasta;
}

QString comSeparador(const QString &pasta)
{
    // cleanPath folds "." and ".." and drops a trailing slash, so "/opt/x/" and "/opt/x/y/.." both
    // become "/opt/x/" once the separator is added.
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
    // applicationDirPath needs a QCoreApplication, so code run before one exists falls back to the
    // current directory.
    if (QCoreApplication::instance())
        return comSeparador(QCoreApplication::applicationDirPath());
    return comSeparador(QDir::currentPath());
}

QString arquivo(const QString &nome) { return caminho() + nome; }

// An empty folder clears the override, and caminho goes back to ARVIO_HOME and the executable's
// folder.
void definir(const QString &pasta) { pastaDefinida() = pasta.isEmpty() ? QString() : comSeparador(pasta); }

QString arquivoConfiguracao() { return arquivo(QStringLiteral("ArvioWMS.ini")); }
QString arquivoDataLink() { return arquivo(QStringLiteral("cntPrincipal.udl")); }

void ArquivoPrivado(const QString &arquivo)
{
    const QFileDevice::Permissions dono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile f(arquivo);
    if (!f.exists()) {
        // Opening with a permission set creates the file with that mode, so it is never briefly
        // readable by others.
        if (!f.open(QIODevice::WriteOnly, dono))
            throw Erro(QStringLiteral("Não foi possível criar ") + arquivo + QStringLiteral(": ") + f.errorString());
        f.close();
    }
    // Runs for new and existing files alike, so an older file with wider permissions is narrowed
    // too.
    if (!f.setPermissions(dono))
        throw Erro(QStringLiteral("Não foi possível proteger ") + arquivo + QStringLiteral(": ") + f.errorString());
}

}
