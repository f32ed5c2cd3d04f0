#pragma once

#include "EstoqueMovimentado.h"

#include <QList>
#include <QString>

// One reason why an inventory cannot be finished yet, with the rows it concerns.
struct BloqueioFinalizacao
{
    enum class TipoBloqueio {
        ForaDeContagem,       // the inventory is not counting (missing, open, finished or cancelled)
        NaoContados,          // scope entries (addresses, products) without any count yet
        AguardandoRecontagem, // items in status 1
        DivergenciaSemMotivo, // divergent items without a reason, when reasons are required
        EstoqueMovimentado,   // positions whose stock moved after the count (EstoqueMovimentado)
        SemDireitoFinalizar,  // the user lacks function 73
    };

    TipoBloqueio Tipo = TipoBloqueio::ForaDeContagem;
    QString Descricao;               // caption for the panel
    int Quantidade = 0;              // rows concerned (0 for the inventory's status and the right)
    QList<int> Itens;                // CodInventarioItem of the rows concerned
    QList<PosicaoInventario> Posicoes; // moved positions, also those without item
    ResultSet Movimentadas;          // the moved positions as EstoqueMovimentado::PosicoesMovimentadas lists them
};

// "Conferência para finalizar": everything that blocks finishing an inventory, found at once
// so that the workbench can list it before asking for the confirmation.
class ConferenciaFinalizacao
{
public:
    // The blockers of finishing pCodInventario, in the order of BloqueioFinalizacao::TipoBloqueio;
    // empty when it can be finished. pExigirMotivo: divergence reasons are required
    // ("ExMotivoDivergência" = "1"); pTemDireito73: the user holds function 73. An inventory
    // that is not counting gives only that blocker (and the right's). Main connection.
    static QList<BloqueioFinalizacao> ProntidaoFinalizacao(int pCodInventario, bool pExigirMotivo, bool pTemDireito73);
};
