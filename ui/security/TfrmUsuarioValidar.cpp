/*
 * Builds a modal dialog where a user enters a code and a password, and on OK the matching TUsuario
 * is loaded and checked before the dialog is accepted. Confirmar fills m_usuario only on its way
 * to accept, and the caller takes the user out afterwards with RetirarUsuario. The event filter
 * and EnterComoTab work together so that Enter moves between fields but presses OK from the
 * password field.
 */
#include "TfrmUsuarioValidar.h"

#include "CodigoUsuario.h"
#include "Erro.h"
#include "FormularioConfirmacao.h"
#include "Mensagens.h"

#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmUsuarioValidar::TfrmUsuarioValidar(QWidget *pai)
    : TfrmPadrao(pai, Apresentacao::Modal)
{
    setObjectName(QStringLiteral("frmUsuarioValidar"));
    setWindowTitle(QStringLiteral("Validar Usuário"));
    setFixedSize(250, 140);

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setMaxLength(9);
    edtSenha = CampoSenha(QStringLiteral("edtSenha"), 255, this);
    auto *campos = new QFormLayout;
    AdicionarLinha(campos, QStringLiteral("&Código"), edtCodigo, this);
    AdicionarLinha(campos, QStringLiteral("&Senha"), edtSenha, this);
    const BotoesConfirmacao botoes = MontarFormularioConfirmacao(this, campos);
    btnOK = botoes.ok;
    btnCancelar = botoes.cancelar;

    // The filter lets focus changes in the password field switch which button is the default.
    edtSenha->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { Confirmar(); }, this); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Inicializar();
}

void TfrmUsuarioValidar::Confirmar()
{
    // Cleared first so that a failed attempt leaves no user for RetirarUsuario to hand out.
    m_usuario.reset();
    std::unique_ptr<TUsuario> usuario;
    try {
        usuario = CarregarUsuarioDoCampo(*edtCodigo);
    } catch (const Erro &e) {
        LogErro(e.mensagem());
    }
    if (edtSenha->text() != usuario->Senha) {
        // Clearing the field and focusing it sends the user straight back to retype the password.
        edtSenha->clear();
        edtSenha->setFocus();
        LogErro(QStringLiteral("Senha inválida!"));
    }
    if (usuario->Status.Inativo())
        LogErro(QStringLiteral("Usuário Inativo!\nVocê está com o seu acesso inativado!"));
    m_usuario = std::move(usuario);
    accept();
}

bool TfrmUsuarioValidar::EnterComoTab(QWidget *foco) const
{
    // In the password field Enter presses "OK".
    return foco != edtSenha && TfrmPadrao::EnterComoTab(foco);
}

bool TfrmUsuarioValidar::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtSenha && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        btnOK->setDefault(evento->type() == QEvent::FocusIn);
    return TfrmPadrao::eventFilter(objeto, evento);
}
