#include "TFrmInventarioPesquisar.h"

#include "ApoioPesquisa.h"
#include "Mensagens.h"
#include "TInventario.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The criterion box's items, in the order of CriterioPesquisaInventario.
const char *const Criterios[] = {"Código", "Data", "Status", "usuário"};
// The status box's items: the item index is the status code.
const char *const Status[] = {"Ativo", "Inicializado", "Finalizado", "Cancelado"};

constexpr std::initializer_list<ApoioPesquisa::ColunaPesquisa> Colunas = {
    {"CodInventario", "Código", 7}, {"Data", "Data", 10}, {"TipoInventario", "TipoInventario", 20},
    {"Status", "Status", 15}, {"Usuario", "Usuário", 20}};
}

TFrmInventarioPesquisar::TFrmInventarioPesquisar(const QString &pCondicao, QWidget *pai)
    : TfrmPadraoPesquisar(pai), vTipoInventario(pCondicao.trimmed())
{
    setObjectName(QStringLiteral("frmInventarioPesquisar"));
    setWindowTitle(QStringLiteral("Pesquisar Inventário"));

    cbbStatus = new QComboBox(this);
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    for (const char *s : Status)
        cbbStatus->addItem(QString::fromUtf8(s));
    cbbStatus->setAccessibleName(QStringLiteral("Status"));
    edtData = new QDateEdit(QDate::currentDate(), this);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setCalendarPopup(true);
    edtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtData->setAccessibleName(QStringLiteral("Data"));
    // One of the three value boxes shows at a time, in the same place.
    if (auto *campos = qobject_cast<QGridLayout *>(layout()->itemAt(0)->layout())) {
        int linha = 0, coluna = 0, linhas = 0, colunas = 0;
        campos->getItemPosition(campos->indexOf(edtPesquisar), &linha, &coluna, &linhas, &colunas);
        campos->addWidget(cbbStatus, linha, coluna);
        campos->addWidget(edtData, linha, coluna);
    }
    setTabOrder(edtPesquisar, cbbStatus);
    setTabOrder(cbbStatus, edtData);
    setTabOrder(edtData, btnPesquisar);

    QStringList criterios;
    for (const char *c : Criterios)
        criterios << QString::fromUtf8(c);
    connect(cbbPesquisar, &QComboBox::currentIndexChanged, this, &TFrmInventarioPesquisar::criterioAlterado);
    DefinirOpcoes(criterios);

    // A blank text searches everything ("%").
    disconnect(btnPesquisar, &QPushButton::clicked, this, nullptr);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] {
        ExecutarMostrandoErro(
            [this] {
                if (edtPesquisar->text().isEmpty())
                    edtPesquisar->setText(QStringLiteral("%"));
                PesquisarClick();
            },
            this);
    });
    ApoioPesquisa::DefinirLarguras(*dbgPesquisar, Colunas);
}

void TFrmInventarioPesquisar::criterioAlterado()
{
    const auto criterio = static_cast<CriterioPesquisaInventario>(cbbPesquisar->currentIndex());
    const bool data = criterio == CriterioPesquisaInventario::Data;
    const bool status = criterio == CriterioPesquisaInventario::Status;
    edtPesquisar->setVisible(!data && !status);
    edtData->setVisible(data);
    cbbStatus->setVisible(status);
    lblPesquisar->setBuddy(data ? static_cast<QWidget *>(edtData) : status ? static_cast<QWidget *>(cbbStatus) : edtPesquisar);
}

void TFrmInventarioPesquisar::ExecutarPesquisa()
{
    const auto criterio = static_cast<CriterioPesquisaInventario>(cbbPesquisar->currentIndex());
    ResultSet inventarios = TInventario::PesquisarInventario(criterio, edtPesquisar->text(), edtData->date(),
                                                             cbbStatus->currentIndex(), ApoioPesquisa::InteiroOuZero(vTipoInventario));
    ApoioPesquisa::Apresentar(inventarios, Colunas);
    dbgPesquisar->Carregar(std::move(inventarios));
}
