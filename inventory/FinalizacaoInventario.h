#pragma once

#include "ProgressoInventario.h"

#include <QString>

#include <functional>

class Conexao;
class THistorico;

// The two ends of an inventory: finishing (the standing counts become stock, every
// difference is booked as an adjustment) and cancelling. Each is one transaction on one
// connection; on any failure nothing of it stays and the error reaches the caller.
class FinalizacaoInventario
{
public:
    // Finishes inventory pCodInventario on the main connection. It is refused, writing
    // nothing, while ConferenciaFinalizacao lists any blocker of the inventory (not counting,
    // items waiting for a recount, divergent items without their reason when
    // "ExMotivoDivergência" is "1", stock moved after the count), with that blocker's refusal
    // text. Otherwise:
    //  - stock of the scope that was never counted (whole addresses or products included)
    //    becomes closed items (status 2), each with an adjustment of minus its quantity, and
    //    leaves the stock;
    //  - the scope's ESTOQUE rows (addresses for kinds 0 and 2, products for kinds 1 and 3)
    //    are replaced by the counted quantities above zero;
    //  - one Ajuste (count minus stock) and one InventarioAjuste link per counted item;
    //  - the net difference per product is booked at the segregated address "88888888"
    //    (reason 2 when negative, 3 otherwise) into the product's existing row or a new one;
    //  - zero-quantity rows of ESTOQUE and EstoqueSegregado are removed;
    //  - Termino, status 2, the final figures, and the counted lot dates written to TbLote;
    //  - pHistorico is stored with "Finalização do Inventário(<code>)".
    // pUsuario is the logged-in user's name, written on the adjustments of uncounted stock
    // and on the segregated rows.
    static void Finalizar(int pCodInventario, const QString &pUsuario, THistorico &pHistorico);
    // The same on any connection, without history (another station, benchmarks).
    static void Finalizar(Conexao &pConexao, int pCodInventario, const QString &pUsuario);
    // The same with progress: pProgresso hears each step before it runs ("Conferindo o
    // inventário", the finishing steps, "Gravando o histórico" when there is history,
    // "Concluindo"; for cancelling "Cancelando o inventário", "Gravando o histórico",
    // "Concluindo"), and a failure names its step: "Erro ao finalizar Inventário <code> no
    // passo "<caption>": <reason>" (and so for cancelling).
    static void Finalizar(int pCodInventario, const QString &pUsuario, THistorico &pHistorico, const ProgressoInventario &pProgresso);
    static void Finalizar(Conexao &pConexao, int pCodInventario, const QString &pUsuario, const ProgressoInventario &pProgresso);
    static void Cancelar(int pCodInventario, const QString &pMotivo, THistorico &pHistorico, const ProgressoInventario &pProgresso);

    // Cancels an open or counting inventory: Termino, status 3 and the reason (required,
    // at most 255 characters), with the history "Cancelamento do Inventário(<code>)".
    // The one cancel path of the inventory (the scope save does not cancel).
    static void Cancelar(int pCodInventario, const QString &pMotivo, THistorico &pHistorico);
    // The check of the reason alone: its message (as Cancelar raises it), or "".
    static QString ValidarCancelamento(const QString &pMotivo);

    // Counted lots (count above zero, address in ENDERECO) whose expiry date differs from
    // TbLote: DtFabricacao, DtVencimento, CodProduto, Lote; parameter :pCodInventario.
    static QString SqlLotesDivergentes();

    // Steps repeated so far, in this process, after another writer took one of their
    // adjustment keys (benchmarks).
    static qint64 RepeticoesDePasso();

    static constexpr int TamanhoMotivo = 255;
};
