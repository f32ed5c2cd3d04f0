#pragma once

#include <QMutex>
#include <QString>
#include <QVariantList>

enum TLogLevel { llDebug = 0, llInfo = 1, llWarn = 2, llError = 3 };

// The process-wide log writer. One file per start day in <program folder>/Log; the file is
// opened and closed around every line so other programs can read it while the system runs.
class TLoggerSingleton
{
public:
    static TLoggerSingleton &ObterInstancia();
    // Drops the instance so that the next ObterInstancia reads the configuration again
    // (start-up after the program folder is known, tests).
    static void Reiniciar();

    void RegistrarLog(const QString &psTexto, TLogLevel ALevel);
    void SetLogLevel(TLogLevel ALevel);
    TLogLevel LogLevel() const { return FLogLevel; }
    QString LogFilePath() const { return FLogFilePath; }

    static TLogLevel NivelDoTexto(const QString &texto);
    static QString PalavraDoNivel(TLogLevel nivel);

private:
    TLoggerSingleton();

    QMutex FLock;
    TLogLevel FLogLevel = llInfo;
    QString FLogFilePath;
};

void LogDebug(const QString &texto);
void LogInfo(const QString &texto);
void LogWarn(const QString &texto);
void LogError(const QString &texto);
void LogInfoFmt(const QString &padrao, const QVariantList &valores);
[[noreturn]] void LogErrorRaise(const QString &texto);

// printf-like formatting of %s, %d, %f (with optional width/precision) and %% from variants.
QString FormatarTexto(const QString &padrao, const QVariantList &valores);

// The text with trailing white space removed, as statements are logged.
QString SemEspacoFinal(const QString &texto);
