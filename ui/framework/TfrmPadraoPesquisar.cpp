#include "TfrmPadraoPesquisar.h"

#include "Mensagens.h"
#include "TeclaEnter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPadraoPesquisar::TfrmPadraoPesquisar(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmPadraoPesquisar"));
    setWindowTitle(QStringLiteral("Pesquisar"));
    setMinimumSize(550, 300);

    lblPesquisarPor = new QLabel(QStringLiteral("Pesquisar p&or"), this);
    cbbPesquisar = new QComboBox(this);
    cbbPesquisar->setObjectName(QStringLiteral("cbbPesquisar"));
    cbbPesquisar->setEditable(false);
    lblPesquisarPor->setBuddy(cbbPesquisar);
    cbbPesquisar->setAccessibleName(QStringLiteral("Pesquisar por"));

    lblPesquisar = new QLabel(QStringLiteral("Pesquisar"), this);
    lblPesquisar->setObjectName(QStringLiteral("lblPesquisar"));
    edtPesquisar = new QLineEdit(this);
    edtPesquisar->setObjectName(QStringLiteral("edtPesquisar"));
    edtPesquisar->setMaxLength(200);
    lblPesquisar->setBuddy(edtPesquisar);
    edtPesquisar->setAccessibleName(lblPesquisar->text());

    btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));

    dbgPesquisar = new GradeResultSet(this);
    dbgPesquisar->setObjectName(QStringLiteral("dbgPesquisar"));
    dbgPesquisar->setAccessibleName(QStringLiteral("Resultado da pesquisa"));

    lblTotal = new QLabel(QStringLiteral("Total de registros: "), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAccessibleDescription(QStringLiteral("Total de registros encontrados"));

    auto *campos = new QGridLayout;
    campos->addWidget(lblPesquisarPor, 0, 0);
    campos->addWidget(lblPesquisar, 0, 1);
    campos->addWidget(cbbPesquisar, 1, 0);
    campos->addWidget(edtPesquisar, 1, 1);
    campos->addWidget(btnPesquisar, 1, 2);
    campos->setColumnStretch(1, 1);
    auto *principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addWidget(dbgPesquisar, 1);
    principal->addWidget(lblTotal);

    connect(cbbPesquisar, &QComboBox::currentIndexChanged, this, &TfrmPadraoPesquisar::opcaoAlterada);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { PesquisarClick(); }, this); });
    connect(dbgPesquisar, &GradeResultSet::escolhido, this, &TfrmPadraoPesquisar::Escolher);
}

void TfrmPadraoPesquisar::DefinirOpcoes(const QStringList &opcoes)
{
    cbbPesquisar->clear();
    cbbPesquisar->addItems(opcoes);
    cbbPesquisar->setCurrentIndex(opcoes.isEmpty() ? -1 : 0);
    opcaoAlterada();
}

void TfrmPadraoPesquisar::opcaoAlterada()
{
    const QString legenda = cbbPesquisar->currentIndex() >= 0 ? cbbPesquisar->currentText() : QStringLiteral("Pesquisar");
    lblPesquisar->setText(legenda);
    edtPesquisar->setAccessibleName(legenda);
}

void TfrmPadraoPesquisar::PesquisarClick()
{
    if (edtPesquisar->text().trimmed().isEmpty())
        return;
    ExecutarPesquisa();
    lblTotal->setText(QStringLiteral("Total de registros: ") + QString::number(cdsPesquisar().RecordCount()));
    if (cdsPesquisar().RecordCount() > 0)
        dbgPesquisar->setFocus();
}

void TfrmPadraoPesquisar::Escolher()
{
    if (cdsPesquisar().RecNo() >= 0)
        accept();
}


void TfrmPadraoPesquisar::keyPressEvent(QKeyEvent *evento)
{
    // Keys the grid and the buttons did not take: Enter moves on, like Tab.
    if (TeclaEnter::ComoTab(evento, this))
        return;
    if (evento->key() == Qt::Key_Escape) {
        reject();
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}
