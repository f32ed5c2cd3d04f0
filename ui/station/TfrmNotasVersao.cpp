/*
 * Shows the release notes. The combo box lists every version in NotasVersao's order, and picking
 * one fills the read-only date and notes fields from the entry at the same index.
 */
#include "TfrmNotasVersao.h"

#include "NotasVersao.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

TfrmNotasVersao::TfrmNotasVersao(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("frmNotasVersao"));
    setWindowTitle(QStringLiteral("Notas da Versão"));
    resize(724, 346);

    cbbVersao = new QComboBox(this);
    cbbVersao->setObjectName(QStringLiteral("cbbVersao"));
    for (const NotaVersao &nota : NotasVersao())
        cbbVersao->addItem(nota.versao);
    // No version is chosen at first, so the date and notes stay empty until the user picks one;
    // this runs before the connect, so versaoEscolhida is not called for it.
    cbbVersao->setCurrentIndex(-1);
    edtDataLiberacao = new QLineEdit(this);
    edtDataLiberacao->setObjectName(QStringLiteral("edtDataLiberacao"));
    edtDataLiberacao->setReadOnly(true);
    memNotas = new QPlainTextEdit(this);
    memNotas->setObjectName(QStringLiteral("memNotas"));
    memNotas->setReadOnly(true);
    memNotas->setAccessibleName(QStringLiteral("Notas"));

    auto *rotuloVersao = new QLabel(QStringLiteral("&Versão"), this);
    rotuloVersao->setBuddy(cbbVersao);
    auto *rotuloData = new QLabel(QStringLiteral("&Data Liberação"), this);
    rotuloData->setBuddy(edtDataLiberacao);

    auto *grade = new QGridLayout(this);
    grade->addWidget(rotuloVersao, 0, 0);
    grade->addWidget(rotuloData, 0, 1);
    grade->addWidget(cbbVersao, 1, 0);
    grade->addWidget(edtDataLiberacao, 1, 1);
    // The notes span three columns. The empty third column takes the extra width, so the combo and
    // the date keep their natural size, and row 2 takes the extra height.
    grade->addWidget(memNotas, 2, 0, 1, 3);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(2, 1);

    connect(cbbVersao, &QComboBox::currentIndexChanged, this, &TfrmNotasVersao::versaoEscolhida);
}

void TfrmNotasVersao::versaoEscolhida(int indice)
{
    // The combo reports -1 when it has no current item, and that index has no entry in the list.
    if (indice < 0 || indice >= NotasVersao().size())
        return;
    const NotaVersao &nota = NotasVersao().at(indice);
    edtDataLiberacao->setText(nota.dataLiberacao);
    memNotas->setPlainText(nota.notas);
}
