/*
 * Answers questions about the running program and its machine: the version text, the host name,
 * the time zone setting, and whether a debugger is attached. The debugger check reads
 * /proc/self/status unless tests have pinned the answer in a shared optional flag. Forcar sets
 * that flag and Restaurar clears it.
 */
#include "Sistema.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

#include <optional>

namespace {
std::optional<bool> &desenvolvimentoForcado()
{
    // A function-local static created on first use; empty means the system is asked.
    static std::optional<bool> forcado;
    return forcado;
}
}

namespace Sistema {

void FixarFusoHorario()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}

QString FormatarVersao(int maior, int menor, int release, int build)
{
    const auto parte = [](int numero) {
        // Takes two characters from index 1 of number + 100. For example, 0 gives "100", then
        // "00", and the loop leaves "0" because one character always stays; 123 gives "223", then
        // "23".
        QString texto = QString::number(numero + 100).mid(1, 2);
        while (texto.size() > 1 && texto.startsWith(u'0'))
            texto.remove(0, 1);
        return texto;
    };
    return parte(maior) + u'.' + parte(menor) + u'.' + parte(release) + u'.' + parte(build);
}

QString VersaoSistema()
{
    const QStringList partes = QStringLiteral(ARVIO_VERSAO).split(u'.');
    int numeros[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < partes.size(); ++i)
        numeros[i] = partes.at(i).toInt();
    return FormatarVersao(numeros[0], numeros[1], numeros[2], numeros[3]);
}

QString NomeComputador() { return QSysInfo::machineHostName(); }

bool ExecucaoDesenvolvimento()
{
    if (desenvolvimentoForcado())
        return *desenvolvimentoForcado();
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Multiline mode makes ^ match at each line start within the whole file. A TracerPid of 0
    // means no tracer, and a file that cannot be opened or has no such line counts as a normal
    // run.
    static const QRegularExpression linha(QStringLiteral("^TracerPid:\\s*(\\d+)"), QRegularExpression::MultilineOption);
    const auto achado = linha.match(QString::fromLatin1(status.readAll()));
    return achado.hasMatch() && achado.captured(1).toLongLong() != 0;
}

void ForcarExecucaoDesenvolvimento(bool desenvolvimento) { desenvolvimentoForcado() = desenvolvimento; }
void RestaurarExecucaoDesenvolvimento() { desenvolvimentoForcado().reset(); }

}
