#include "ServicoAcessoJanelas.h"

#include "Mensagens.h"
#include "TfrmLogin.h"
#include "TfrmUsuarioAlterarSenha.h"
#include "TfrmUsuarioValidar.h"

std::unique_ptr<TUsuario> ServicoAcessoJanelas::EfetuarLogin(int codigoModulo, QWidget *pai)
{
    TfrmLogin login(pai);
    login.DefinirModulo(codigoModulo);
    if (Mensagens::ExecutarModal(login) != QDialog::Accepted)
        return nullptr;
    return login.RetirarUsuario();
}

void ServicoAcessoJanelas::AbrirAlterarSenha(TUsuario &usuario, QWidget *pai)
{
    TfrmUsuarioAlterarSenha janela(usuario, pai);
    Mensagens::ExecutarModal(janela);
}

std::unique_ptr<TUsuario> ServicoAcessoJanelas::ValidarUsuario(QWidget *pai)
{
    TfrmUsuarioValidar dialogo(pai);
    if (Mensagens::ExecutarModal(dialogo) != QDialog::Accepted)
        return nullptr;
    return dialogo.RetirarUsuario();
}
