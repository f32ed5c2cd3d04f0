#pragma once

#include "TFrmRelBase.h"

// The striped print of the adjustment analysis: the rows handed over (with their display
// filter) in CdsRelBase.
class TFrmQrpRelatorioInvAnaliseAjuste final : public TFrmRelBase
{
    Q_OBJECT

public:
    explicit TFrmQrpRelatorioInvAnaliseAjuste(QWidget *pai = nullptr);

protected:
    DefinicaoRelatorio MontarRelatorio() override;
};
