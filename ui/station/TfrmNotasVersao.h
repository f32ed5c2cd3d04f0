#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The release notes: choosing a version shows its release date and its notes.
class TfrmNotasVersao : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmNotasVersao(QWidget *pai = nullptr);

private:
    void versaoEscolhida(int indice);

    QComboBox *cbbVersao;
    QLineEdit *edtDataLiberacao;
    QPlainTextEdit *memNotas;
};
