#pragma once

#include "TfrmPadrao.h"

#include <memory>

class QLineEdit;
class QPushButton;

// The supervisor dialog: another user identifies with code and password to authorise an
// operation. Ends with OK when the password matches and the user is not inactive; the
// caller checks the function in question.
class TfrmUsuarioValidar : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TfrmUsuarioValidar(QWidget *pai = nullptr);

    // "OK": raises the message behind the window's prefix when the user cannot authorise.
    void Confirmar();
    // The user who identified (after OK); the caller owns it.
    std::unique_ptr<TUsuario> RetirarUsuario() { return std::move(m_usuario); }

protected:
    bool EnterComoTab(QWidget *foco) const override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QLineEdit *edtCodigo;
    QLineEdit *edtSenha;
    QPushButton *btnOK;
    QPushButton *btnCancelar;
    std::unique_ptr<TUsuario> m_usuario;
};
