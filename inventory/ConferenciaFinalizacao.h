#pragma once

#include "EstoqueMovimentado.h"

#include <QList>
#include <QString>

class Conexao;

// One reason why an inventory cannot be finished yet, with the rows it concerns, or a
// warning (Aviso) about what finishing will do that does not keep it from being finished.
struct BloqueioFinalizacao
{
    enum class TipoBloqueio {
        ForaDeContagem,       // the inventory is not counting (missing, open, finished or cancelled)
        NaoContados,          // warning: scope entries (addresses, products) without any count; their stock is zeroed
        AguardandoRecontagem, // items in status 1
        DivergenciaSemMotivo, // divergent items without a reason, when reasons are required
        EstoqueMovimentado,   // positions whose stock moved after the count (EstoqueMovimentado)
        SemDireitoFinalizar,  // the user lacks function 73
    };

    TipoBloqueio Tipo = TipoBloqueio::ForaDeContagem;
    QString Descricao;               // caption for the panel
    QString Recusa;                  // why finishing refuses while it stands (see ConferenciaFinalizacao); "" for a warning
    bool Aviso = false;              // a warning: listed, but finishing goes on
    int Quantidade = 0;              // rows concerned (0 for the inventory's status and the right)
    int PosicoesNaoContadas = 0;     // NaoContados: stock positions of those entries, zeroed by finishing
    qint64 UnidadesNaoContadas = 0;  // and their units
    QList<int> Itens;                // CodInventarioItem of the rows concerned
    QList<PosicaoInventario> Posicoes; // moved positions, also those without item
    ResultSet Movimentadas;          // the moved positions as EstoqueMovimentado::PosicoesMovimentadas lists them
};

// "Conferência para finalizar": everything that blocks finishing an inventory, found at once,
// and what the supervisor should know before finishing it (scope entries never counted,
// whose stock finishing zeroes). The one answer to whether an inventory can be finished: the
// workbench lists it before asking for the confirmation, and finishing refuses while any
// blocker stands.
class ConferenciaFinalizacao
{
public:
    // The blockers and warnings of finishing pCodInventario, in the order of
    // BloqueioFinalizacao::TipoBloqueio; empty when there is nothing to say. pExigirMotivo:
    // divergence reasons are required ("ExMotivoDivergência" = "1"); pTemDireito73: the user
    // holds function 73. An inventory that is not counting gives only that blocker (and the
    // right's). Main connection.
    static QList<BloqueioFinalizacao> ProntidaoFinalizacao(int pCodInventario, bool pExigirMotivo, bool pTemDireito73);
    // Whether nothing in the list blocks (warnings alone do not).
    static bool PodeFinalizar(const QList<BloqueioFinalizacao> &pBloqueios);
    // "<K> posições nunca contadas terão o estoque zerado (<U> unidades).", from the
    // never-counted warning of the list; "" when finishing zeroes no never-counted stock.
    static QString AvisoEstoqueZerado(const QList<BloqueioFinalizacao> &pBloqueios);

    // The blockers of the inventory itself (all but the user's right, no warnings) on
    // pConexao, inside the caller's transaction, with divergence reasons required as
    // "ExMotivoDivergência" says.
    static QList<BloqueioFinalizacao> Bloqueios(Conexao &pConexao, int pCodInventario);
    // Whether "ExMotivoDivergência" is "1".
    static bool ExigeMotivoDivergencia(Conexao &pConexao);

    // The refusal (BloqueioFinalizacao::Recusa) of each kind of blocker:
    //   "Inventário <code> não encontrado."
    //   "O Inventário <code> não está em contagem (<status>) e não pode ser finalizado."
    //   "O Inventário <code> tem <n> item(ns) aguardando recontagem e não pode ser finalizado."
    //   "Informe o Motivo da Divergência para os <n> produtos."
    //   "O Inventário <code> tem <n> posição(ões) com estoque movimentado após a contagem e não
    //    pode ser finalizado."
    //   "Usuário sem permissão para finalizar o inventário (função 73)."
    //
    // RecusaFinalizacao: the refusal of the first blocker of the inventory on pConexao (see
    // Bloqueios), or "" when it can be finished.
    static QString RecusaFinalizacao(Conexao &pConexao, int pCodInventario);

    // Divergent items (standing count <> stock) without a divergence reason, the given columns
    // of InventarioItem II, InventarioContagemFinal CF and InventarioContagem IC (by default
    // CodProduto, QtdEstoque, QtdContagem); parameter :pCodInventario.
    static QString SqlDivergenciasSemMotivo(
        const QString &pColunas = QStringLiteral("II.CodProduto, II.QtdEstoque, IC.QtdContagem"));
};
