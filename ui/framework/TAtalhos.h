#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// The standard operations a standard window offers to the shortcut bar, in bar order.
enum TAtalhos { aNovo, aSalvar, aCancelar, aExcluir, aPesquisar, aImprimir, aExportar };

inline constexpr TAtalhos TodosAtalhos[] = {aNovo, aSalvar, aCancelar, aExcluir, aPesquisar, aImprimir, aExportar};

// A window's shortcut set: order and repetitions are irrelevant.
using ConjuntoAtalhos = QList<TAtalhos>;

Q_DECLARE_METATYPE(TAtalhos)
