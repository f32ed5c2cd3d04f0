#pragma once

#include "ServicoAcesso.h"

// The user windows behind the access service: install one instance at start-up with
// ServicoAcesso::Definir.
//
// AbrirAlterarSenha returns with the user's password still "794" only when the user chose to
// leave the program: the caller then ends the application (the window also asks the event
// loop to quit).
class ServicoAcessoJanelas final : public ServicoAcesso
{
public:
    std::unique_ptr<TUsuario> EfetuarLogin(int codigoModulo, QWidget *pai) override;
    void AbrirAlterarSenha(TUsuario &usuario, QWidget *pai) override;
    std::unique_ptr<TUsuario> ValidarUsuario(QWidget *pai) override;
};
