#pragma once

#include "TfrmPadrao.h"

class QLineEdit;
class QPushButton;

// Changes the logged-in user's password. While the password is still the default "794" the
// window does not close, unless the user chooses to leave the program (SaiuDoPrograma()).
class TfrmUsuarioAlterarSenha : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TfrmUsuarioAlterarSenha(TUsuario &usuario, QWidget *pai = nullptr);

    // "OK": checks the three fields and stores the new password; raises the message of the
    // last failing check behind the window's prefix.
    void Confirmar();
    // The user refused to replace the default password: the program must end.
    bool SaiuDoPrograma() const { return m_saiu; }

    void done(int resultado) override;

private:
    void okClick();

    TUsuario &m_usuario;
    QLineEdit *edtSenhaAtual;
    QLineEdit *edtNovaSenha;
    QLineEdit *edtConfirmarSenha;
    QPushButton *btnOK;
    QPushButton *btnCancelar;
    bool m_saiu = false;
};
