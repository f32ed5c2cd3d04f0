#pragma once

#include "PaginaCiclica.h"

class QChartView;
class QComboBox;
class QDateEdit;
class QPushButton;

// "Acurácia": the finished inventories of a period with their accuracy, one of them by
// class, sector or counter, and the trend by month and class as a chart.
//
// Object names: EdtInicio, EdtFim, BtnAtualizarAcuracia, DbgAcuracia, CbAgrupamento,
// DbgAcuraciaDetalhe, GrfTendencia.
class PaginaCiclicaAcuracia final : public PaginaCiclica
{
    Q_OBJECT

public:
    PaginaCiclicaAcuracia(const ContextoCiclica &contexto, QWidget *pai);

    void Atualizar() override;
    // The breakdown of the selected inventory.
    void AtualizarDetalhe();
    QChartView *Grafico() const { return GrfTendencia; }

private:
    void desenharTendencia(const ResultSet &tendencia);

    QDateEdit *EdtInicio;
    QDateEdit *EdtFim;
    QPushButton *BtnAtualizarAcuracia;
    GradeResultSet *DbgAcuracia;
    QComboBox *CbAgrupamento;
    GradeResultSet *DbgAcuraciaDetalhe;
    QChartView *GrfTendencia;
};
