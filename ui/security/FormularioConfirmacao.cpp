#include "FormularioConfirmacao.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QLineEdit *CampoSenha(const QString &nome, int tamanhoMaximo, QWidget *pai)
{
    auto *campo = new QLineEdit(pai);
    campo->setObjectName(nome);
    campo->setEchoMode(QLineEdit::Password);
    campo->setMaxLength(tamanhoMaximo);
    return campo;
}

void AdicionarLinha(QFormLayout *campos, const QString &legenda, QWidget *campo, QWidget *pai)
{
    auto *rotulo = new QLabel(legenda, pai);
    rotulo->setBuddy(campo);
    campos->addRow(rotulo, campo);
}

BotoesConfirmacao MontarFormularioConfirmacao(QDialog *janela, QFormLayout *campos)
{
    auto *botoes = new QDialogButtonBox(janela);
    QPushButton *ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton *cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    ok->setAutoDefault(false);
    cancelar->setAutoDefault(false);

    auto *tudo = new QVBoxLayout(janela);
    tudo->addLayout(campos);
    tudo->addWidget(botoes);
    return {ok, cancelar};
}
