#include "TfrmUsuarioAlterarSenha.h"

#include "FormularioConfirmacao.h"
#include "Mensagens.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmUsuarioAlterarSenha::TfrmUsuarioAlterarSenha(TUsuario &usuario, QWidget *pai)
    : TfrmPadrao(pai, Apresentacao::Modal)
    , m_usuario(usuario)
{
    setObjectName(QStringLiteral("frmUsuarioAlterarSenha"));
    setWindowTitle(QStringLiteral("Alterar Senha"));
    setFixedSize(260, 180);

    edtSenhaAtual = CampoSenha(QStringLiteral("edtSenhaAtual"), TUsuario::TamanhoMaximoSenha, this);
    edtNovaSenha = CampoSenha(QStringLiteral("edtNovaSenha"), TUsuario::TamanhoMaximoSenha, this);
    edtConfirmarSenha = CampoSenha(QStringLiteral("edtConfirmarSenha"), TUsuario::TamanhoMaximoSenha, this);
    auto *campos = new QFormLayout;
    AdicionarLinha(campos, QStringLiteral("Senha &atual"), edtSenhaAtual, this);
    AdicionarLinha(campos, QStringLiteral("&Nova senha"), edtNovaSenha, this);
    AdicionarLinha(campos, QStringLiteral("C&onfirmar nova senha"), edtConfirmarSenha, this);
    const BotoesConfirmacao botoes = MontarFormularioConfirmacao(this, campos);
    btnOK = botoes.ok;
    btnCancelar = botoes.cancelar;

    connect(btnOK, &QPushButton::clicked, this, &TfrmUsuarioAlterarSenha::okClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Inicializar();
}

void TfrmUsuarioAlterarSenha::Confirmar()
{
    const QString atual = edtSenhaAtual->text();
    const QString nova = edtNovaSenha->text();
    // Every check runs; the message of the last one that fails is the one reported.
    QString mensagem;
    if (atual != m_usuario.Senha)
        mensagem = QStringLiteral("Senha atual inválida!");
    if (nova == m_usuario.Senha)
        mensagem = QStringLiteral("A Nova Senha não pode ser igual a Senha Atual!");
    if (nova.trimmed().isEmpty())
        mensagem = QStringLiteral("Preencha o campo Nova Senha!");
    if (nova == QLatin1String(TUsuario::SenhaPadrao))
        mensagem = QStringLiteral("A Nova Senha não pode ser igual a senha padrão '794'");
    if (nova != edtConfirmarSenha->text())
        mensagem = QStringLiteral("Confirmação da nova senha não confere!");
    if (!mensagem.isEmpty())
        LogErro(mensagem);

    TUsuario::AlterarSenha(m_usuario.Codigo, nova);
    m_usuario.Senha = nova;
    Mensagens::Informacao(QStringLiteral("Senha alterada com sucesso!"), QStringLiteral("Sucesso"), this);
    accept();
}

void TfrmUsuarioAlterarSenha::okClick() { ExecutarMostrandoErro([this] { Confirmar(); }, this); }

void TfrmUsuarioAlterarSenha::done(int resultado)
{
    if (m_usuario.UsaSenhaPadrao()) {
        const bool alterar = Mensagens::Pergunta(QStringLiteral("Senha Atual inválida!\n"
                                                                "Para acessar o programa é necessário alterar a senha padrão.\n"
                                                                "\n"
                                                                "Para alterar a senha padrão, clique em SIM\n"
                                                                "Para sair do programa, clique em NÃO"),
                                                 QStringLiteral("Senha Inválida"), IconeMensagem::Erro, this);
        if (alterar)
            return;
        m_saiu = true;
        QCoreApplication::exit(0);
    }
    LiberarHistorico();
    TfrmPadrao::done(resultado);
}
