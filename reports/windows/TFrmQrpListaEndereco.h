#pragma once

#include "MascarasEndereco.h"
#include "TFrmRelBase.h"

class QCheckBox;
class RelGradeSetores;

// "Lista de Endereços": addresses of the ticked types and sectors, previewed or written as
// the outsourced text file (raw address codes, one per line). Shown modally, created per use.
//
// Object names: DbgListaSetor, ChkPicking, ChkPallet, ChkLayouTerceiro (and those of TFrmRelBase).
class TFrmQrpListaEndereco final : public TFrmRelBase
{
    Q_OBJECT

public:
    explicit TFrmQrpListaEndereco(QWidget *pai = nullptr);

    void Button1Click() override;

protected:
    DefinicaoRelatorio MontarRelatorio() override;
    void showEvent(QShowEvent *evento) override;

private:
    RelGradeSetores *DbgListaSetor = nullptr;
    QCheckBox *ChkPicking = nullptr;
    QCheckBox *ChkPallet = nullptr;
    QCheckBox *ChkLayouTerceiro = nullptr;

    MascarasEndereco FMascaras;
    bool FSetoresCarregados = false;
};
