#pragma once

class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

// The small confirmation dialogs of this module: captioned fields above an OK and a Cancelar button.

// A password field named `nome` holding at most `tamanhoMaximo` characters.
QLineEdit *CampoSenha(const QString &nome, int tamanhoMaximo, QWidget *pai);

// Adds a row whose caption's mnemonic focuses `campo`.
void AdicionarLinha(QFormLayout *campos, const QString &legenda, QWidget *campo, QWidget *pai);

struct BotoesConfirmacao
{
    QPushButton *ok;
    QPushButton *cancelar;
};

// Lays `campos` above the buttons btnOK and btnCancelar; neither takes Enter by default.
BotoesConfirmacao MontarFormularioConfirmacao(QDialog *janela, QFormLayout *campos);
