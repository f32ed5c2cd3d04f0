#pragma once

#include "TfrmPadrao.h"

class GradeResultSet;
class QComboBox;
class QLabel;
class QLineEdit;
class RelCaixaData;

// "CheckList de Estoque - Análise de Resultado": check-list lines across check-lists by code,
// status, period, product and result, with the totals of expected and found quantities.
//
// Object names: EdtIdCheckList, CbStatusCheckList, EdtDataInicial, EdtDataFinal, EdtCdProduto, LblProduto,
// CbResultado, DbgCheckListConsulta, LblReg, LblEstoqIni, LblEstoqConf.
class TFrmCheckListAnalise final : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TFrmCheckListAnalise(QWidget *pai = nullptr);

    void Pesquisar() override;
    void Exportar() override;
    void Imprimir() override;

private:
    QLineEdit *EdtIdCheckList = nullptr;
    QComboBox *CbStatusCheckList = nullptr;
    RelCaixaData *EdtDataInicial = nullptr;
    RelCaixaData *EdtDataFinal = nullptr;
    QLineEdit *EdtCdProduto = nullptr;
    QLabel *LblProduto = nullptr;
    QComboBox *CbResultado = nullptr;
    GradeResultSet *DbgCheckListConsulta = nullptr;
    QLabel *LblReg = nullptr;
    QLabel *LblEstoqIni = nullptr;
    QLabel *LblEstoqConf = nullptr;

    void fecharLista();
};
