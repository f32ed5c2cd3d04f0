#pragma once

#include "InventarioDiario.h"
#include "ResultSet.h"

#include <QWidget>

#include <vector>

class BotaoImagem;
class ContextoInventario;
class GradeResultSet;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QWidget;
class RotuloLink;
class THistorico;

// The "Diário" page of the inventory workbench: a shortage or negative-stock analysis of a
// period lists products or addresses, all selected; the user unselects what stays out and
// saves either a new product or address inventory of the selected rows or, with
// "Gerar Checklist", a check-list of them.
class PaginaDiario : public QWidget
{
    Q_OBJECT

public:
    explicit PaginaDiario(ContextoInventario &contexto, QWidget *pai = nullptr);
    ~PaginaDiario() override;

    // "Aplicar Filtro", the filter image and Pesquisar in the daily mode: runs the analysis
    // and opens the daily list with every row selected.
    void AplicarFiltro();
    bool ListaAberta() const { return m_listaAberta; }
    void FecharLista();
    // The list closed and the sectors read again with no mark (the window is being cleared).
    void Limpar();
    // The window's save step in the daily mode: the check-list or the daily inventory of the
    // selected rows. Raises the refusal or error to show; the caller clears and confirms.
    void Gravar(THistorico &pHistorico);
    // The filter groups are enabled only for the status list position 0 (-1 = no inventory).
    void DefinirStatus(int pStatusLista);

    // The select-all toggle of the daily list (a click on its Ativo title): every mark
    // becomes SelDiario, which then flips.
    void InverterSelecaoDiario();

    // The daily list (CdsDiarioFaltas) and the sectors (CdsEnderecoSetor) as shown.
    const ResultSet &Diario() const;
    const ResultSet &Setores() const;

private:
    void montar();
    QWidget *montarEscolhas();
    void conectar();
    void escolhaAlterada();
    void recarregarSetores();
    void tituloDiario(int coluna);
    void tituloSetores(int coluna);
    QList<int> setoresMarcados() const;
    QString tipoEndereco() const;
    ResultSet listaDiaria(ResultSet analise) const;
    std::vector<InventarioDiario::Linha> linhasMarcadas() const;
    void validarSelecao(const std::vector<InventarioDiario::Linha> &linhas, const QString &separados) const;
    void salvarInventario(const std::vector<InventarioDiario::Linha> &linhas, THistorico &pHistorico);
    void gerarCheckList(const std::vector<InventarioDiario::Linha> &linhas);
    void falhar(const QString &texto); // raises through the window

    ContextoInventario &m_contexto;

    QWidget *m_grupos = nullptr;
    QRadioButton *RbPrioritario = nullptr;
    QRadioButton *RbGeografico = nullptr;
    QCheckBox *ChkFaltaSeparacao = nullptr;
    QCheckBox *ChkEstoqueNegativo = nullptr;
    QCheckBox *ChkFaltasPicking = nullptr;
    QCheckBox *ChkFaltasPallet = nullptr;
    BotaoImagem *BtnFiltrarDiario = nullptr;
    RotuloLink *LblAplicarFiltro = nullptr;
    QCheckBox *ChkGerarCheckList = nullptr;
    GradeResultSet *GrdSetorDiario = nullptr;
    GradeResultSet *GrdDiario = nullptr;

    bool m_listaAberta = false;
    bool SelDiario = false; // the value the next select-all click gives every mark
};
