/*
 * Writes log lines to one file per day under the program folder, through a single lazily created
 * logger whose level comes from the configuration file. LogDebug, LogInfo, LogWarn and LogError
 * forward to that instance. RegistrarLog drops lines below the configured level, then appends a
 * timestamped line tagged with the thread id, under a mutex. FormatarTexto expands a small
 * printf-like pattern for LogInfoFmt.
 */
#include "Log.h"

#include "Erro.h"
#include "PastaPrograma.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSettings>

#include <memory>
#include <unistd.h>

namespace {
std::unique_ptr<TLoggerSingleton> &instancia()
{
    // A function-local pointer holds the instance so that Reiniciar can destroy it. The next
    // ObterInstancia then builds a new one, rereading the level and taking the current date for
    // the file name.
    static std::unique_ptr<TLoggerSingleton> unica;
    return unica;
}
}

TLoggerSingleton &TLoggerSingleton::ObterInstancia()
{
    auto &unica = instancia();
    if (!unica)
        unica.reset(new TLoggerSingleton());
    return *unica;
}

void TLoggerSingleton::Reiniciar() { instancia().reset(); }

TLogLevel TLoggerSingleton::NivelDoTexto(const QString &texto)
{
    // Unrecognised or empty text falls back to INFO.
    const QString nivel = texto.trimmed().toUpper();
    if (nivel == u"DEBUG")
        return llDebug;
    if (nivel == u"WARN")
        return llWarn;
    if (nivel == u"ERROR")
        return llError;
    return llInfo;
}

QString TLoggerSingleton::PalavraDoNivel(TLogLevel nivel)
{
    switch (nivel) {
    case llDebug: return QStringLiteral("DEBUG");
    case llInfo: return QStringLiteral("INFO");
    case llWarn: return QStringLiteral("WARN");
    case llError: return QStringLiteral("ERROR");
    }
    return QStringLiteral("INFO");
}

TLoggerSingleton::TLoggerSingleton()
{
    QSettings ini(PastaPrograma::arquivoConfiguracao(), QSettings::IniFormat);
    FLogLevel = NivelDoTexto(ini.value(QStringLiteral("Log/Level"), QStringLiteral("INFO")).toString());

    const QString pasta = PastaPrograma::caminho();
    // caminho() is joined without a separator, so it must end with one. mkpath also succeeds when
    // the folders already exist.
    QDir().mkpath(pasta + QStringLiteral("Log"));
    QDir().mkpath(pasta + QStringLiteral("Relatorio"));

    // The date is fixed at construction, so lines written after midnight still go to the file of
    // the day the logger was built.
    FLogFilePath = pasta + QStringLiteral("Log/Log") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                   + QStringLiteral(".txt");
    QFile arquivo(FLogFilePath);
    // An existing file is not opened here. A missing one is created empty so that RegistrarLog,
    // which refuses to create it, can find it.
    if (!arquivo.exists() && !arquivo.open(QIODevice::WriteOnly))
        throw Erro(QStringLiteral("Não foi possível criar o arquivo de log ") + FLogFilePath + QStringLiteral(": ")
                   + arquivo.errorString());
}

void TLoggerSingleton::SetLogLevel(TLogLevel ALevel) { FLogLevel = ALevel; }

void TLoggerSingleton::RegistrarLog(const QString &psTexto, TLogLevel ALevel)
{
    // Lines whose level compares lower than FLogLevel are dropped before the lock is taken.
    if (ALevel < FLogLevel)
        return;
    // The mutex serialises appends from several threads. The file is opened and closed for each
    // line, so nothing stays open between calls.
    QMutexLocker trava(&FLock);
    QFile arquivo(FLogFilePath);
    // The day's file must exist: a deleted file is an error of the caller, not a new file.
    if (!arquivo.exists() || !arquivo.open(QIODevice::Append))
        throw Erro(QStringLiteral("Erro de E/S ao gravar o log ") + FLogFilePath);
    // Each line carries the thread id from gettid rather than the process id, so lines from
    // concurrent threads can be told apart.
    const QString linha = u'[' + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"))
                          + QStringLiteral(" - ") + QString::number(static_cast<qint64>(gettid()))
                          + QStringLiteral("] [") + PalavraDoNivel(ALevel) + QStringLiteral("] ") + psTexto
                          + QStringLiteral("\r\n");
    // Lines are encoded with the local 8-bit codec, not the UTF-16 used for data link files.
    const QByteArray bytes = linha.toLocal8Bit();
    if (arquivo.write(bytes) != bytes.size())
        throw Erro(QStringLiteral("Erro de E/S ao gravar o log ") + FLogFilePath);
}

void LogDebug(const QString &texto) { TLoggerSingleton::ObterInstancia().RegistrarLog(texto, llDebug); }
void LogInfo(const QString &texto) { TLoggerSingleton::ObterInstancia().RegistrarLog(texto, llInfo); }
void LogWarn(const QString &texto) { TLoggerSingleton::ObterInstancia().RegistrarLog(texto, llWarn); }
void LogError(const QString &texto) { TLoggerSingleton::ObterInstancia().RegistrarLog(texto, llError); }

void LogInfoFmt(const QString &padrao, const QVariantList &valores) { LogInfo(FormatarTexto(padrao, valores)); }

void LogErrorRaise(const QString &texto)
{
    LogError(texto);
    // The text is logged before the throw, so it reaches the file even if the caller catches the
    // exception.
    throw Erro(texto);
}

QString FormatarTexto(const QString &padrao, const QVariantList &valores)
{
    QString saida;
    saida.reserve(padrao.size() + 16);
    qsizetype proximo = 0;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao.at(i);
        // A "%" as the last character is copied as it is, and "%%" gives one "%".
        if (c != u'%' || i + 1 >= padrao.size()) {
            saida += c;
            continue;
        }
        if (padrao.at(i + 1) == u'%') {
            saida += u'%';
            ++i;
            continue;
        }
        // A specification has the form %[-][width][.precision]type. "%-5d" with 42 gives "42   ",
        // and "%6.1f" with 3.14159 gives "   3.1". f or n without a precision use two decimals.
        qsizetype j = i + 1;
        bool esquerda = false;
        if (padrao.at(j) == u'-') {
            esquerda = true;
            ++j;
        }
        int largura = 0;
        while (j < padrao.size() && padrao.at(j).isDigit())
            largura = largura * 10 + padrao.at(j++).digitValue();
        int precisao = -1;
        if (j < padrao.size() && padrao.at(j) == u'.') {
            precisao = 0;
            ++j;
            while (j < padrao.size() && padrao.at(j).isDigit())
                precisao = precisao * 10 + padrao.at(j++).digitValue();
        }
        // A specification cut off by the end of the pattern is copied verbatim.
        if (j >= padrao.size()) {
            saida += padrao.mid(i);
            break;
        }
        // Type letters match case-insensitively, and u is printed as a signed number, like d.
        const QChar tipo = padrao.at(j).toLower();
        // The argument is taken before the type is checked, so an unknown type still uses one up.
        // Missing arguments act as an empty QVariant, which gives "0" for d and "" for s.
        const QVariant valor = proximo < valores.size() ? valores.at(proximo++) : QVariant();
        QString texto;
        if (tipo == u'd' || tipo == u'u')
            texto = QString::number(valor.toLongLong());
        else if (tipo == u'f' || tipo == u'n')
            texto = QString::number(valor.toDouble(), 'f', precisao < 0 ? 2 : precisao);
        else if (tipo == u's')
            texto = valor.toString();
        else {
            saida += padrao.mid(i, j - i + 1);
            i = j;
            continue;
        }
        // The width only pads; a longer text is never truncated.
        if (texto.size() < largura)
            texto = esquerda ? texto.leftJustified(largura) : texto.rightJustified(largura);
        saida += texto;
        i = j;
    }
    return saida;
}

QString SemEspacoFinal(const QString &texto)
{
    qsizetype fim = texto.size();
    // Only trailing white space is removed; leading white space stays.
    while (fim > 0 && texto.at(fim - 1).isSpace())
        --fim;
    return texto.left(fim);
}
