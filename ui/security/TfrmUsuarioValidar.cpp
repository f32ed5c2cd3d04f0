#include "TfrmUsuarioValidar.h"

#include "CodigoUsuario.h"
#include "Erro.h"
#include "Mensagens.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmUsuarioValidar::TfrmUsuarioValidar(QWidget *pai)
    : TfrmPadrao(pai, Apresentacao::Modal)
{
    setObjectName(QStringLiteral("frmUsuarioValidar"));
    setWindowTitle(QStringLiteral("Validar Usuário"));
    setFixedSize(250, 140);

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setMaxLength(9);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setMaxLength(255);
    auto *campos = new QFormLayout;
    auto *rotuloCodigo = new QLabel(QStringLiteral("&Código"), this);
    rotuloCodigo->setBuddy(edtCodigo);
    auto *rotuloSenha = new QLabel(QStringLiteral("&Senha"), this);
    rotuloSenha->setBuddy(edtSenha);
    campos->addRow(rotuloCodigo, edtCodigo);
    campos->addRow(rotuloSenha, edtSenha);

    auto *botoes = new QDialogButtonBox(this);
    btnOK = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnOK->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);

    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(campos);
    tudo->addWidget(botoes);

    edtSenha->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { Confirmar(); }, this); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Inicializar();
}

void TfrmUsuarioValidar::Confirmar()
{
    m_usuario.reset();
    std::unique_ptr<TUsuario> usuario;
    try {
        usuario = CarregarUsuarioDoCampo(*edtCodigo);
    } catch (const Erro &e) {
        LogErro(e.mensagem());
    }
    if (edtSenha->text() != usuario->Senha) {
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
