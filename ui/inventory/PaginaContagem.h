#pragma once

#include "ConsultasContagem.h"
#include "RegrasContagem.h"
#include "ResultSet.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class ContextoInventario;
class GradeResultSet;
class QLineEdit;
class QPushButton;

// The "Contagem" page of the inventory workbench: the counting station. Counts are typed
// into a local list of pending counts (one per product, address and lot; typing the same key
// again replaces the quantity) and stored together by the count batch of the inventory shown.
//
// Keyboard: Enter moves on (the standard window's Enter-as-Tab), Enter on "Qtd. Cont."
// inserts, the holding window routes Ctrl+S to Salvar. Entering and leaving the boxes runs
// the guided focus and the product, address and lot checks; a failed check is shown and the
// focus stays where the check puts it.
class PaginaContagem : public QWidget
{
    Q_OBJECT

public:
    explicit PaginaContagem(ContextoInventario &contexto, QWidget *pai = nullptr);
    ~PaginaContagem() override;

    // Whether pending counts exist (closing the window is refused then).
    bool TemPendentes() const;
    // Stores the pending counts in one transaction ("Salvar", Ctrl+S); on a database error the
    // error is raised and the pending counts stay.
    void Salvar();
    // Discards the pending counts and reloads the items ("Cancelar").
    void Cancelar();
    // Boxes and pending counts emptied (the window is being cleared).
    void Limpar();

    // The insert button and Enter on "Qtd. Cont.": checks and inserts (or replaces) the typed count.
    void Inserir();
    // The delete button: removes the current pending count.
    void ExcluirPendente();

    // The pending counts (QryContagem), in list order.
    const ResultSet &Pendentes() const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // Layout and wiring.
    void montar();
    QLineEdit *novaCaixa(const char *nome, const QString &rotulo, int maximo);
    void atualizarBotoes();

    // Guided focus.
    void entrar(QObject *caixa);
    void sair(QObject *caixa);
    // Runs a step of the page's own (wait windows disable the window on the way): no box
    // rule runs meanwhile, and a focus lost on the way comes back.
    void semRegras(const std::function<void()> &passo);
    void focar(QWidget *alvo);
    void devolverFoco(QWidget *alvo);
    void esvaziarCaixas();
    void LimparCamposContagem();

    // Checks (PaginaContagem_Regras.cpp): the count rules run over what the boxes hold; a
    // refusal places the focus and is raised with the rule's message.
    void conferir(const std::function<void(RegrasContagem &)> &passo);
    void aoRecusar(RegrasContagem::Regra regra);
    void ValidarProdutoContagem();
    void ConsultarLocalizacao();
    void ValidarLocalizacaoContagem();
    void SairLote();
    void ValidarLoteContagem(bool comDatas);
    void garantirConsultas();
    void inserir();
    bool estoqueSemLote() const;
    void adicionarPendente(int quantidade);
    std::vector<ContagemPendente> listaPendente() const;

    // The product found (empty when none) and its code as the item lists show it.
    bool temProduto() const;
    qint64 codigoProduto() const;
    QString textoProduto() const;
    QString localizacao() const;
    QString lote() const;
    QString tipoEndereco() const;

    ContextoInventario &m_contexto;

    QLineEdit *EdtCodigo = nullptr;
    QLineEdit *EdtProduto = nullptr;
    QLineEdit *EdtFabricante = nullptr;
    QLineEdit *EdtLocalizacao = nullptr;
    QLineEdit *EdtLote = nullptr;
    QLineEdit *EdtDtFabricacao = nullptr;
    QLineEdit *EdtDtVencimento = nullptr;
    QLineEdit *EdtQtdContagem = nullptr;
    QPushButton *BtnInserir = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnSalvar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    GradeResultSet *GrdContagem = nullptr;

    std::optional<ConsultasContagem::Produto> m_produto; // product found by code or bar code
    ResultSet vQryEndereco;         // lots of the product at the typed location
    QString m_produtoConsultado;    // "Código" text m_produto answers (null: none valid)
    QString m_enderecoConsultado;   // product + location vQryEndereco answers (null: none)

    int m_semRegras = 0;            // > 0: focus moves made by the page itself run no rule
    int m_semSaida = 0;             // > 0: leaving a box runs no rule
    bool m_focoDefinido = false;    // a failed check already placed the focus
};
