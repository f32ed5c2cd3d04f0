#pragma once

#include "TfrmPadrao.h"

#include <optional>

class GradeResultSet;
class QComboBox;
class QLabel;
class QLineEdit;
class RelCaixaData;

// "Relatórios - Inventários": items of finalized inventories by date range, kind and product;
// searched into the grid, exported, or printed as "Relatório de Inventariados".
//
// Object names: EdtDataInicio, EdtDataFinal, CbTipo, CbEdtProduto, EdtProduto, DbgInventario, Label1.
class TFrmRelInventarioResumo final : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TFrmRelInventarioResumo(QWidget *pai = nullptr);

    void Pesquisar() override;
    void Exportar() override;
    void Imprimir() override;

private:
    RelCaixaData *EdtDataInicio = nullptr;
    RelCaixaData *EdtDataFinal = nullptr;
    QComboBox *CbTipo = nullptr;
    QLineEdit *CbEdtProduto = nullptr;
    QLineEdit *EdtProduto = nullptr;
    GradeResultSet *DbgInventario = nullptr;
    QLabel *Label1 = nullptr;

    void fecharLista();
    void mostrarProduto();
    std::optional<int> tipo() const;
};
