#pragma once

#include "MascarasEndereco.h"
#include "TfrmPadrao.h"

class GradeResultSet;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class RelCaixaData;
class RotuloLink;

// "CheckList de Estoque - Consulta": one check-list line by line, coloured by result, and its
// closing: simply ("Finalizar") or by generating an inventory ("Gerar Inventário").
//
// Object names: EdtIdCheckList, EdtData, CbStatusCheckList, DbgCheckListConsulta, GrpFechamento,
// LblFinalizar, LblGerarInventario, RbConferidos, RbGeral.
class TFrmRelCheckListConsulta final : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TFrmRelCheckListConsulta(QWidget *pai = nullptr);

    // Leaving the code box: loads the header and the lines of the typed code.
    void Carregar();
    void Finalizar();
    void GerarInventario();

    void Exportar() override;
    void Imprimir() override;

private:
    QLineEdit *EdtIdCheckList = nullptr;
    RelCaixaData *EdtData = nullptr;
    QComboBox *CbStatusCheckList = nullptr;
    GradeResultSet *DbgCheckListConsulta = nullptr;
    QGroupBox *GrpFechamento = nullptr;
    RotuloLink *LblFinalizar = nullptr;
    RotuloLink *LblGerarInventario = nullptr;
    QRadioButton *RbConferidos = nullptr;
    QRadioButton *RbGeral = nullptr;

    void fecharListas();
    void mostrarCabecalho(const ResultSet &pCabecalho);

    MascarasEndereco FMascaras;
    QString FTipo; // Tipo of the header loaded
};
