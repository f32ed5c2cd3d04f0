#pragma once

#include "TfrmPadraoPesquisar.h"

// "Histórico de Divergências - Pesquisar": finds divergence reasons by code or text; the
// caller reads CdHistorico of the chosen row.
class TFrmHistoricoDivergenciaPesquisar : public TfrmPadraoPesquisar
{
    Q_OBJECT

public:
    explicit TFrmHistoricoDivergenciaPesquisar(QWidget *pai = nullptr);

protected:
    void ExecutarPesquisa() override;
};
