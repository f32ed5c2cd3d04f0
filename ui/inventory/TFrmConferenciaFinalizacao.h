#pragma once

#include "ConferenciaFinalizacao.h"
#include "THistorico.h"

#include <QDialog>

#include <functional>

class GradeResultSet;
class QGroupBox;
class QLabel;
class QPushButton;

// "Conferência para finalizar": everything that keeps an inventory from being finished,
// listed at once before the confirmation, and the warning about scope entries never counted
// (how many positions and units finishing will zero). Each row shows how many rows it
// concerns; choosing it takes the user to them (uncounted entries, items waiting for a
// recount or a reason close the panel and are shown in the workbench). Positions whose stock
// moved after their count are listed here and resolved one by one or all at once:
// "Recontar" reopens them, "Manter contagem" lets the count stand. "Finalizar" is offered
// when nothing but warnings is left.
class TFrmConferenciaFinalizacao : public QDialog
{
    Q_OBJECT

public:
    enum class Escolha { Fechar, Finalizar, MostrarItens };

    // pBloqueios: the blockers as the workbench found them; pHistorico: the history of the
    // resolutions (user, function, station). Read again after every resolution.
    TFrmConferenciaFinalizacao(int pCodInventario, bool pExigirMotivo, bool pTemDireito73,
                               QList<BloqueioFinalizacao> pBloqueios, THistorico pHistorico, QWidget *pai = nullptr);

    Escolha EscolhaFeita() const { return m_escolha; }
    // The blocker whose items the user asked to see (Escolha::MostrarItens).
    const BloqueioFinalizacao &BloqueioEscolhido() const { return m_escolhido; }
    // Items were reopened or kept: the workbench's item list is stale.
    bool Alterou() const { return m_alterou; }
    bool PodeFinalizar() const { return ConferenciaFinalizacao::PodeFinalizar(m_bloqueios); }
    const QList<BloqueioFinalizacao> &Bloqueios() const { return m_bloqueios; }

    // --- what the buttons and keys do
    void Atualizar();
    void MostrarBloqueio();      // the current row of the blockers list
    void Recontar(bool pTodas);  // the current moved position, or every one
    void ManterContagem(bool pTodas);
    void Imprimir();
    void Finalizar();

    GradeResultSet &GradeBloqueios() { return *DbgBloqueios; }
    GradeResultSet &GradeMovimentadas() { return *DbgMovimentadas; }

private:
    void mostrar();
    PosicaoInventario posicaoAtual() const;
    // The moved positions the panel shows.
    QList<PosicaoMovimentada> vistas() const;
    // Runs one resolution of moved positions with this panel's history, then reads again.
    void resolver(const std::function<void(THistorico &)> &pResolucao);
    void executar(const std::function<void()> &acao);

    int m_codInventario;
    bool m_exigirMotivo;
    bool m_temDireito73;
    QList<BloqueioFinalizacao> m_bloqueios;
    THistorico m_historico;
    Escolha m_escolha = Escolha::Fechar;
    BloqueioFinalizacao m_escolhido;
    bool m_alterou = false;

    QLabel *LblSituacao;
    QLabel *LblAviso;
    GradeResultSet *DbgBloqueios;
    QPushButton *BtnMostrar;
    QGroupBox *GrpMovimentadas;
    GradeResultSet *DbgMovimentadas;
    QPushButton *BtnRecontar;
    QPushButton *BtnManterContagem;
    QPushButton *BtnRecontarTodas;
    QPushButton *BtnManterTodas;
    QPushButton *BtnImprimir;
    QPushButton *BtnFinalizar;
    QPushButton *BtnFechar;
};
