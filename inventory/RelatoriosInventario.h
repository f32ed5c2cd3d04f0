#pragma once

#include "ResultSet.h"

#include <QDate>
#include <QList>

#include <optional>

// The data sets of the report windows that no other domain operation reads: each one is the
// statement of one printed report, with its filters bound as parameters.
namespace RelatoriosInventario {

// Counts of every counted item of an inventory, item by item in count order (the detail of
// the management report): CodInventarioItem, NumeroContagem, DataHora, Usuario, QtdContagem.
ResultSet ContagensGerencial(int pCodInventario);

// Start and final totals of an inventory and their differences (one row, none for an unknown
// code): QtdProdIniInv, QtdProdFinInv, QtdProdDifInv, QtdUnidIniInv, QtdUnidFinInv,
// QtdUnidDifInv, and the same six for the stock (...Est).
ResultSet ConsolidadoInventario(int pCodInventario);

// Adjustments booked by an inventory: CodProduto, Produto, Lote, DtVencimento, Localizacao,
// QtdAnterior, QtdAjuste, QtdAtual; ordered by product, lot, expiry, address and adjustment.
ResultSet AjustesInventario(int pCodInventario);

// Items of finalized inventories that have a standing count (the printed summary): the
// columns of TInventario::InventarioResumo, ordered by inventory and product. An invalid date
// or an empty optional is no filter; pProduto is the code as typed in the product box.
ResultSet InventarioResumoImpressao(const QDate &pDtInicial, const QDate &pDtFinal, std::optional<qint64> pProduto,
                                    std::optional<int> pTipo);

// Addresses of the ticked types (1 picking, 2 pallet) and sectors (empty = every sector):
// NmEndereco, nmEnderecoTipo; ordered by type name and address. Both or neither ticked: both
// types (the window refuses neither before asking).
ResultSet ListaEndereco(bool pPicking, bool pPallet, const QList<int> &pSetores);

}
