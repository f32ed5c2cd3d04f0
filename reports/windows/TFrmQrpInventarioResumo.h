#pragma once

#include "TFrmRelBase.h"

// "Relatório de Inventariados": per finalized inventory its header line and, indented under
// it, the products counted (rows of RelatoriosInventario::InventarioResumoImpressao).
class TFrmQrpInventarioResumo final : public TFrmRelBase
{
    Q_OBJECT

public:
    explicit TFrmQrpInventarioResumo(QWidget *pai = nullptr);

protected:
    DefinicaoRelatorio MontarRelatorio() override;
};
