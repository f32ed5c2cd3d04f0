#pragma once

#include <memory>

class QWidget;
class TUsuario;

// The user windows the shell and the standard windows open: the login, the password change
// and the supervisor dialog. The security windows implement it and install it once at
// start-up (ServicoAcesso::Definir); tests install fakes. Each window is run modally through
// Mensagens::ExecutarModal, so tests can drive it.
class ServicoAcesso
{
public:
    virtual ~ServicoAcesso() = default;

    // The login window for the module: the user on OK (the caller owns it), nullptr when
    // cancelled.
    virtual std::unique_ptr<TUsuario> EfetuarLogin(int codigoModulo, QWidget *pai) = 0;
    // The password-change window for the logged-in user.
    virtual void AbrirAlterarSenha(TUsuario &usuario, QWidget *pai) = 0;
    // The supervisor dialog: the user who identified (the caller owns it), nullptr when
    // cancelled.
    virtual std::unique_ptr<TUsuario> ValidarUsuario(QWidget *pai) = 0;

    // The installed service; throws Erro when none is installed.
    static ServicoAcesso &Atual();
    static bool Existe();
    // Not owned; nullptr uninstalls.
    static void Definir(ServicoAcesso *servico);
};
