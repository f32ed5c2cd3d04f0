#pragma once

#include "ResultSet.h"

#include <QList>
#include <QString>

class Conexao;
class THistorico;

// A stock position of an inventory: product, address and lot ("" without lot).
struct PosicaoInventario
{
    qint64 CodProduto = 0;
    QString Localizacao;
    QString Lote;

    bool operator==(const PosicaoInventario &outra) const = default;
};

// A moved position as a list showed it: the position and the stock it held then.
struct PosicaoMovimentada
{
    PosicaoInventario Posicao;
    int QtdEstoqueAtual = 0;

    bool operator==(const PosicaoMovimentada &outra) const = default;
};

// Stock that moved while an inventory was being counted. Warehouses keep picking and
// receiving during the count; finishing replaces the scope's stock by the standing counts,
// so a count taken before a movement would bring back (or wipe out) the units moved since.
//
// Every count stored by the count batches carries the stock of its position at that moment
// (InventarioContagemEstoque; counts without it fall back to the item's QtdEstoque). A
// position is moved when
//  - its item is closed (status 2) and its stock now differs from the stock at its standing
//    count, or
//  - it has stock in the scope but no item, its scope entry (the address, or the product of
//    a product inventory) was already counted, and one of its stock rows entered (Data_e)
//    after the entry's first count: a new lot at a counted address, say;
// unless its count was kept (ManterContagem) at the stock it holds now. Stock is read from
// ESTOQUE, which the schema's rules keep equal to tbEstoqueProducao.
class EstoqueMovimentado
{
public:
    // Moved positions of the inventory, by address, product and lot: CodInventarioItem (NULL
    // for a position without item), CodProduto, Produto, Localizacao, Lote,
    // QtdEstoqueContagem (stock at the standing count; 0 for a position without item),
    // QtdEstoqueAtual, QtdContagem (NULL without item), DataHoraContagem (the standing
    // count, or the first count of the position's scope entry), Tipo ("Pallet" or "Flowrack",
    // the address's kind, as in the item lists). Main connection.
    static ResultSet PosicoesMovimentadas(int pCodInventario);
    static ResultSet PosicoesMovimentadas(Conexao &pConexao, int pCodInventario);
    // How many positions PosicoesMovimentadas lists, inside the caller's transaction.
    static int QuantidadeMovimentadas(Conexao &pConexao, int pCodInventario);

    // "Recontar": the given moved positions (every moved position in the overload without
    // list) wait for a new count. A counted item is reopened (status 1) with QtdEstoque set to
    // the stock it holds now, so that the new count and the adjustment at finishing are
    // measured against it; a position without item gets an item in status 1 with its stock.
    // Positions that are not moved are left alone. One transaction with the history
    // "Recontar Posições Movimentadas do Inventário(<code>): <n> posição(ões) <list>".
    // The inventory must be counting. Returns how many positions were reopened.
    static int Recontar(int pCodInventario, const QList<PosicaoInventario> &pPosicoes, THistorico &pHistorico);
    static int Recontar(int pCodInventario, THistorico &pHistorico);

    // "Manter contagem": the counts of the given moved positions (every moved position in
    // the overload without list) stand as they are; each is recorded as kept at the stock it
    // holds now, by the history's user, and no longer counts as moved unless its stock moves
    // again. Finishing then books it as counted (a position without item as counted empty).
    // One transaction with the history "Manter Contagem do Inventário(<code>): <n>
    // posição(ões) <list>". The inventory must be counting. Returns how many positions were kept.
    static int ManterContagem(int pCodInventario, const QList<PosicaoInventario> &pPosicoes, THistorico &pHistorico);
    static int ManterContagem(int pCodInventario, THistorico &pHistorico);

    // "Recontar todas" / "Manter todas" of a list the user saw: every moved position, provided
    // the moved positions (and the stock each holds now) are still exactly pVistas, read
    // inside the transaction; otherwise nothing is written and TextoListaMudou is raised, so
    // the list is read again. Each table is written by one statement, whatever the number
    // of positions.
    static int RecontarVistas(int pCodInventario, const QList<PosicaoMovimentada> &pVistas, THistorico &pHistorico);
    static int ManterContagemVistas(int pCodInventario, const QList<PosicaoMovimentada> &pVistas, THistorico &pHistorico);
    static const QString TextoListaMudou;

    // The positions of a PosicoesMovimentadas list, in its order.
    static QList<PosicaoMovimentada> Lista(const ResultSet &pMovimentadas);
};
