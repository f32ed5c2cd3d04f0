#pragma once

#include "TfrmPadraoPesquisar.h"

class QDateEdit;

// Finds the inventories of one kind by code, date, status or user; the caller reads
// CodInventario of the chosen row.
class TFrmInventarioPesquisar : public TfrmPadraoPesquisar
{
    Q_OBJECT

public:
    // pCondicao: the inventory kind code searched within ("0" from the counting mode).
    explicit TFrmInventarioPesquisar(const QString &pCondicao, QWidget *pai = nullptr);

protected:
    void ExecutarPesquisa() override;

private:
    void criterioAlterado();

    QString vTipoInventario;
    QComboBox *cbbStatus;
    QDateEdit *edtData;
};
