#pragma once

#include "TfrmPadrao.h"

class GradeResultSet;
class QChartView;
class QComboBox;
class QLineEdit;
class QRadioButton;

// "Inventário - Relatório Análise de Ajuste": adjustments of a range of finalized inventories
// of one kind summed per product, narrowed to shortages or surpluses, printed striped,
// exported, and charted (largest shortages and surpluses) beside the grid.
//
// Object names: EdtCodInvIni, EdtCodInvFin, RbTipoInvGeo, RbTipoInvPrio, CbTipoAjuste, DbgTransfPick,
// ChtAjustes.
class TFrmRelatorioInvAnaliseAjuste final : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TFrmRelatorioInvAnaliseAjuste(QWidget *pai = nullptr);

    void Pesquisar() override;
    void Exportar() override;
    void Imprimir() override;

    // How many of the largest shortages and of the largest surpluses the chart shows.
    static constexpr int BarrasPorLado = 5;

private:
    QLineEdit *EdtCodInvIni = nullptr;
    QLineEdit *EdtCodInvFin = nullptr;
    QRadioButton *RbTipoInvGeo = nullptr;
    QRadioButton *RbTipoInvPrio = nullptr;
    QComboBox *CbTipoAjuste = nullptr;
    GradeResultSet *DbgTransfPick = nullptr;
    QChartView *ChtAjustes = nullptr;

    void reiniciar();
    void fecharLista();
    void aplicarTipoAjuste();
    void atualizarAtalhos();
    void desenharGrafico();
};
