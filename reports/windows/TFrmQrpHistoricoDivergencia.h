#pragma once

#include "TFrmRelBase.h"

// "Histórico de Divergências": every divergence reason with its situation.
class TFrmQrpHistoricoDivergencia final : public TFrmRelBase
{
    Q_OBJECT

public:
    explicit TFrmQrpHistoricoDivergencia(QWidget *pai = nullptr);

    // The print of the reason window: every reason, previewed, then the window is released.
    static void Emitir(QWidget *pai);
    void Carregar();

protected:
    DefinicaoRelatorio MontarRelatorio() override;
};
