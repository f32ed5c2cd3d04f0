/*
 * Routes a label to the command method of the chosen printer language. An enum value outside the
 * three known ones yields nothing.
 */
#include "TEtiqueta.h"

QStringList NomesModelos()
{
    return {QStringLiteral("DataMax"), QStringLiteral("Zebra - EPL2"), QStringLiteral("Zebra - ZPL2")};
}

TEtiqueta::TEtiqueta(QString nomeClasse)
    : TPadrao(std::move(nomeClasse))
{
}

std::optional<QStringList> TEtiqueta::Comandos(TImpressoraModelo pModelo) const
{
    switch (pModelo) {
    case TImpressoraModelo::imDataMax:
        return ComandosDataMax();
    case TImpressoraModelo::imZebraEPL2:
        return ComandosZebraEPL2();
    case TImpressoraModelo::imZebraZPL2:
        return ComandosZebraZPL2();
    }
    return std::nullopt;
}
