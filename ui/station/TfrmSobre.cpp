/*
 * Shows an about box with a brand panel on the left and, on the right, the module name and the
 * program version in highlighted labels tied to their captions.
 */
#include "TfrmSobre.h"

#include "Aplicacao.h"
#include "PainelMarca.h"
#include "Sistema.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {
// Makes a blue, bold value label whose accessible description repeats its text, so a screen reader
// reports the value as well as the caption.
QLabel *valor(const QString &texto, const QString &nome, QWidget *pai)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    rotulo->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    rotulo->setAccessibleDescription(texto);
    return rotulo;
}
}

TfrmSobre::TfrmSobre(QWidget *pai)
    : QDialog(pai, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre"));
    setMaximumSize(450, 500);
    resize(450, 300);

    auto *marca = new PainelMarca({QStringLiteral("© Torvan Sistemas. Todos os direitos reservados."),
                                   QStringLiteral("Uso permitido somente sob licença.")},
                                  this);
    marca->setFixedWidth(240);
    LblModulo = valor(Aplicacao::Nome(), QStringLiteral("LblModulo"), this);
    LblVersao = valor(Sistema::VersaoSistema(), QStringLiteral("LblVersao"), this);
    auto *rotuloModulo = new QLabel(QStringLiteral("Módulo:"), this);
    rotuloModulo->setBuddy(LblModulo);
    auto *rotuloVersao = new QLabel(QStringLiteral("Versão:"), this);
    rotuloVersao->setBuddy(LblVersao);

    auto *dados = new QGridLayout;
    dados->setContentsMargins(16, 24, 16, 16);
    dados->addWidget(rotuloModulo, 0, 0);
    dados->addWidget(LblModulo, 0, 1);
    dados->addWidget(rotuloVersao, 1, 0);
    dados->addWidget(LblVersao, 1, 1);
    // The stretching row below the two data rows keeps them at the top, and column 1 takes the
    // spare width.
    dados->setRowStretch(2, 1);
    dados->setColumnStretch(1, 1);

    auto *tudo = new QHBoxLayout(this);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->addWidget(marca);
    // The stretch factor gives the data all the width that the fixed 240-pixel brand panel leaves
    // free.
    tudo->addLayout(dados, 1);
}
