#pragma once

#include "TPadrao.h"

#include <QStringList>

#include <optional>

// Label printer command languages, stored as their ordinal.
enum class TImpressoraModelo : int { imDataMax = 0, imZebraEPL2 = 1, imZebraZPL2 = 2 };

// The captions of the models in ordinal order ("DataMax", "Zebra - EPL2", "Zebra - ZPL2").
QStringList NomesModelos();

// A label kind: gives its command lines in each printer language.
class TEtiqueta : public TPadrao
{
public:
    explicit TEtiqueta(QString nomeClasse = QStringLiteral("TEtiqueta"));

    // The command lines for the model; nothing for a model outside the three known ones.
    std::optional<QStringList> Comandos(TImpressoraModelo pModelo) const;

protected:
    virtual QStringList ComandosDataMax() const = 0;
    virtual QStringList ComandosZebraEPL2() const = 0;
    virtual QStringList ComandosZebraZPL2() const = 0;
};
