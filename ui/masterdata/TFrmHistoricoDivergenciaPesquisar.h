#pragma once

#include "TfrmPadraoPesquisar.h"

// "Histórico de Divergências - Pesquisar": finds divergence reasons by code or text; the
// caller reads CdHistorico of the chosen row.
class TFrmHistoricoDivergenciaPesquisar : public TfrmPadraoPesquisar
{
    Q_OBJECT

public:
    explicit TFrmHistoricoDivergenciaPesquisar(QWidget *pai = nullptr);

    // THistoricoDivergencia::Pesquisar as the lists of reasons show it: "Código", "Histórico"
    // and the computed "Situação" (Situacao).
    static ResultSet Motivos(qint64 pCodigo, const QString &pHistorico);

protected:
    void ExecutarPesquisa() override;
};
