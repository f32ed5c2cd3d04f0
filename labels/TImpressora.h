#pragma once

#include "TEtiqueta.h"
#include "TPadrao.h"

#include <QString>

#include <memory>

// The station's settings in the configuration file, section ESTACAO.
struct ConfiguracaoEstacao
{
    int impressora = 0;                       // Impressora: ordinal of TImpressoraModelo
    QString porta = QStringLiteral("LPT1");   // Porta

    // A missing file, section or key gives the default; throws Erro when the file exists but
    // cannot be read.
    static ConfiguracaoEstacao Ler(const QString &arquivoIni);
    // Writes both keys, keeping the rest of the file. Throws Erro when it cannot be written.
    void Gravar(const QString &arquivoIni) const;
};

// The station's label printer: the command language and the port the commands go to.
//
// The port is a device or file the system opens for writing. The printer port names of
// the workstations that share the configuration are understood too: "LPT1" to "LPT9" and
// "PRN" are the parallel printer devices (/dev/lp0 ...), "COM1" to "COM9" the serial ones
// (/dev/ttyS0 ...); anything else is a path.
class TImpressora : public TPadrao
{
public:
    TImpressora();

    TImpressoraModelo Modelo = TImpressoraModelo::imDataMax;
    QString Porta = QStringLiteral("LPT1");

    // The printer of the configuration file, or none when it cannot be read.
    static std::unique_ptr<TImpressora> LerConfiguracao(const QString &arquivoIni);

    // Writes the label's command lines, each ending in CR LF, then one more CR LF, in
    // Windows-1252, and pauses so the printer takes the text. Any failure raises
    // "[TImpressora] Falha ao imprimir etiqueta!" and the lines pointing to the station window.
    void Imprimir(const TEtiqueta &pEtiqueta) const;

    // The file the port name stands for.
    static QString CaminhoDaPorta(const QString &porta);
    // A port as the station stores it: upper case, except a path of this system (with "/"),
    // whose case matters.
    static QString NormalizarPorta(const QString &porta);

private:
    void escrever(const QByteArray &texto) const;
};
