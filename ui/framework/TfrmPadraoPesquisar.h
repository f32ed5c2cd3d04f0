#pragma once

#include "GradeResultSet.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The standard search window: a modal window with a search field, a choice of the search
// column and a results grid. Derived windows fill cbbPesquisar with the searchable columns
// and override ExecutarPesquisa to fill cdsPesquisar(); the caller runs it modally
// (Mensagens::ExecutarModal) and, on Accepted, reads the current row of cdsPesquisar().
class TfrmPadraoPesquisar : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPadraoPesquisar(QWidget *pai = nullptr);

    // The results, read by the caller after Accepted. Derived windows fill them with
    // dbgPesquisar->Carregar (assigning to the set would leave the grid behind).
    const ResultSet &cdsPesquisar() const { return dbgPesquisar->Dados(); }

    // The "&Pesquisar" button: nothing for a blank text; otherwise ExecutarPesquisa, the
    // total, and the focus to the grid when something was found.
    void PesquisarClick();
    // Ends with Accepted when cdsPesquisar has a current row.
    void Escolher();

    // Sets the search choices (the first becomes current).
    void DefinirOpcoes(const QStringList &opcoes);

protected:
    virtual void ExecutarPesquisa() {}
    void keyPressEvent(QKeyEvent *evento) override;

    QLabel *lblPesquisarPor;
    QComboBox *cbbPesquisar;
    QLabel *lblPesquisar;
    QLineEdit *edtPesquisar;
    QPushButton *btnPesquisar;
    GradeResultSet *dbgPesquisar;
    QLabel *lblTotal;

private:
    void opcaoAlterada();
};
