/*
 * Reads and writes the station's printer settings (model ordinal and port) in an INI file and
 * builds a TImpressora from them. DOS-style port names are mapped to Linux device paths. A label
 * is printed by writing its command lines, encoded in Windows-1252, straight to that device.
 * Failures are raised as Erro, and Imprimir catches and logs them.
 */
#include "TImpressora.h"

#include "Erro.h"
#include "Log.h"
#include "PastaPrograma.h"
#include "Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

namespace {
const QString ChaveImpressora = QStringLiteral("ESTACAO/Impressora");
const QString ChavePorta = QStringLiteral("ESTACAO/Porta");
constexpr unsigned long PausaMs = 500;

void exigirStatus(const QSettings &ini, const QString &acao)
{
    if (ini.status() != QSettings::NoError)
        throw Erro(QStringLiteral("Não foi possível ") + acao + QStringLiteral(" o arquivo ") + ini.fileName());
}
}

ConfiguracaoEstacao ConfiguracaoEstacao::Ler(const QString &arquivoIni)
{
    ConfiguracaoEstacao c;
    // A missing file is not an error, and the defaults are kept; only a file that exists but
    // cannot be read throws.
    if (QFileInfo::exists(arquivoIni) && !QFileInfo(arquivoIni).isReadable())
        throw Erro(QStringLiteral("Não foi possível ler o arquivo ") + arquivoIni);
    const QSettings ini(arquivoIni, QSettings::IniFormat);
    exigirStatus(ini, QStringLiteral("ler"));
    bool ok = false;
    // A missing or non-numeric model leaves the default impressora in place.
    const int impressora = ini.value(ChaveImpressora).toString().trimmed().toInt(&ok);
    if (ok)
        c.impressora = impressora;
    c.porta = ini.value(ChavePorta, c.porta).toString();
    return c;
}

void ConfiguracaoEstacao::Gravar(const QString &arquivoIni) const
{
    // The configuration file also holds the password key: readable by its owner only.
    PastaPrograma::ArquivoPrivado(arquivoIni);
    QSettings ini(arquivoIni, QSettings::IniFormat);
    ini.setValue(ChaveImpressora, impressora);
    ini.setValue(ChavePorta, porta);
    // sync() writes the file before the status check, so a failed write is reported.
    ini.sync();
    exigirStatus(ini, QStringLiteral("gravar"));
}

TImpressora::TImpressora()
    : TPadrao(QStringLiteral("TImpressora"))
{
}

std::unique_ptr<TImpressora> TImpressora::LerConfiguracao(const QString &arquivoIni)
{
    try {
        const ConfiguracaoEstacao c = ConfiguracaoEstacao::Ler(arquivoIni);
        auto impressora = std::make_unique<TImpressora>();
        // The ordinal is cast without a range check. An unknown value makes Comandos return
        // nothing, which Imprimir then reports.
        impressora->Modelo = static_cast<TImpressoraModelo>(c.impressora);
        impressora->Porta = c.porta;
        return impressora;
    } catch (const Erro &e) {
        // A failed read is logged and yields nullptr instead of an exception, so callers must
        // check the result.
        LogWarn(QStringLiteral("[TImpressora] Impressora da estação não configurada: ") + e.mensagem());
        return nullptr;
    }
}

QString TImpressora::CaminhoDaPorta(const QString &porta)
{
    // Examples: "com2" becomes /dev/ttyS1, "LPT1:" and "PRN" become /dev/lp0. Anything else, such
    // as "/dev/usb/lp0" or "LPT10", comes back unchanged and untrimmed.
    static const QRegularExpression dispositivo(QStringLiteral("^(LPT|COM)([1-9]):?$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QString nome = porta.trimmed();
    if (nome.compare(QStringLiteral("PRN"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/dev/lp0");
    const QRegularExpressionMatch m = dispositivo.match(nome);
    if (!m.hasMatch())
        return porta;
    const int indice = m.captured(2).toInt() - 1;
    const bool paralela = m.captured(1).compare(QStringLiteral("LPT"), Qt::CaseInsensitive) == 0;
    return (paralela ? QStringLiteral("/dev/lp") : QStringLiteral("/dev/ttyS")) + QString::number(indice);
}

QString TImpressora::NormalizarPorta(const QString &porta)
{
    // Paths keep their case; bare device names are upper-cased, e.g. "com1" becomes "COM1".
    return porta.contains(u'/') ? porta : porta.toUpper();
}

void TImpressora::escrever(const QByteArray &texto) const
{
    const QString caminho = CaminhoDaPorta(Porta);
    if (caminho.trimmed().isEmpty())
        throw Erro(QStringLiteral("Porta da impressora não informada."));
    QFile saida(caminho);
    // The open, the length of the write and the close are each checked, so a short write or a
    // failed flush also throws.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw Erro(caminho + QStringLiteral(": ") + saida.errorString());
    if (saida.write(texto) != texto.size())
        throw Erro(caminho + QStringLiteral(": ") + saida.errorString());
    saida.close();
    if (saida.error() != QFileDevice::NoError)
        throw Erro(caminho + QStringLiteral(": ") + saida.errorString());
}

void TImpressora::Imprimir(const TEtiqueta &pEtiqueta) const
{
    try {
        const std::optional<QStringList> linhas = pEtiqueta.Comandos(Modelo);
        if (!linhas)
            throw Erro(QStringLiteral("Modelo de impressora desconhecido: ") + QString::number(static_cast<int>(Modelo)));
        QString texto;
        for (const QString &linha : *linhas)
            texto += linha + QStringLiteral("\r\n");
        // Each command ends with CRLF, and an extra blank line closes the label.
        texto += QStringLiteral("\r\n");
        escrever(ParaWindows1252(texto));
        // The calling thread blocks for 500 ms after every label.
        QThread::msleep(PausaMs);
    } catch (const std::exception &e) {
        const auto *erro = dynamic_cast<const Erro *>(&e);
        LogError(Prefixo() + (erro ? erro->mensagem() : QString::fromLocal8Bit(e.what())));
        LogErro(QStringLiteral("Falha ao imprimir etiqueta!\nVerifique as configurações da estação em:\n\nConfigurar \\ Estação"));
    }
}
