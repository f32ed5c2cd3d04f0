#pragma once

#include <QString>

class ResultSet;

// The two display masks of addresses (system parameters "endMascaraPallet" and
// "endMascaraPicking"), read once, and the display of an address by its type name.
class MascarasEndereco
{
public:
    // Reads both parameters now.
    static MascarasEndereco Ler();
    MascarasEndereco(QString pPallet, QString pPicking);

    const QString &Pallet() const { return FPallet; }
    const QString &Picking() const { return FPicking; }

    // A type named "Pallet" (any case) takes the pallet mask, every other the picking mask.
    QString Formatar(const QString &pEndereco, const QString &pNomeTipo) const;
    // Same, by address type code (2 = pallet).
    QString FormatarPorCodigoTipo(const QString &pEndereco, int pCodigoTipo) const;
    // Adds the calculated text field pCampo: the set's "Localizacao" shown by its "Tipo".
    void AdicionarEndereco(ResultSet &pDados, const QString &pCampo = QStringLiteral("Endereco")) const;

private:
    QString FPallet;
    QString FPicking;
};
