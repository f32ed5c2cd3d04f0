#pragma once

#include "ModeloResultSet.h"

// Shared by the check-list windows.
namespace RelCheckList {

// A line nobody counted keeps the grid's colours; a counted line is green when the count
// equals the stock, red otherwise.
EstiloLinha EstiloLinha(const ResultSet &pCds, int pPosicao);

// The code typed in a code box: 0 when empty or not a number.
qint64 Codigo(const QString &pTexto);

}
