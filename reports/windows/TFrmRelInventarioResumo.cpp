#include "TFrmRelInventarioResumo.h"

#include "ExportarPlanilha.h"
#include "FuncoesAcesso.h"
#include "GradeResultSet.h"
#include "Mensagens.h"
#include "RelCaixaData.h"
#include "RelatoriosInventario.h"
#include "TFrmQrpInventarioResumo.h"
#include "TInventario.h"
#include "TProduto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString textoTotal = QStringLiteral("Total Registros: ");

// Grid titles of the summary columns.
void titular(ResultSet &rs)
{
    const std::pair<const char *, const char *> titulos[] = {
        {"CodInventario", "Inventário"}, {"Termino", "Término"}, {"TipoInventario", "Tipo"}, {"CdProduto", "Cód Prod"},
        {"Localizacao", "Endereço"},     {"TipoEndereco", "Tipo"}, {"QtdEstoque", "Estoque"}, {"QtdContagem", "Contagem"}};
    for (const auto &[campo, titulo] : titulos)
        if (rs.TemCampo(QString::fromLatin1(campo)))
            rs.CampoPorNome(QString::fromLatin1(campo)).titulo = QString::fromUtf8(titulo);
}
}

TFrmRelInventarioResumo::TFrmRelInventarioResumo(QWidget *pai) : TfrmPadrao(pai)
{
    vgCodigoFuncao = FuncoesAcesso::Inventario;
    setObjectName(QStringLiteral("FrmRelInventarioResumo"));
    setWindowTitle(QStringLiteral("Relatórios - Inventários"));

    auto *grpInventario = new QGroupBox(QStringLiteral(" Inventário "), this);
    EdtDataInicio = new RelCaixaData(QStringLiteral("EdtDataInicio"), grpInventario);
    EdtDataFinal = new RelCaixaData(QStringLiteral("EdtDataFinal"), grpInventario);
    CbTipo = new QComboBox(grpInventario);
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    CbTipo->addItems({QStringLiteral("<< Todos >>"), QStringLiteral("Geral"), QStringLiteral("Prioritário"),
                      QStringLiteral("Geográfico"), QStringLiteral("Diário")});
    auto *gi = new QGridLayout(grpInventario);
    const auto rotulo = [](QGridLayout *g, int coluna, const QString &texto, QWidget *campo) {
        auto *lbl = new QLabel(texto);
        lbl->setBuddy(campo);
        g->addWidget(lbl, 0, coluna);
        g->addWidget(campo, 1, coluna);
    };
    rotulo(gi, 0, QStringLiteral("Data &Inicial"), EdtDataInicio);
    rotulo(gi, 1, QStringLiteral("Data &Final"), EdtDataFinal);
    rotulo(gi, 2, QStringLiteral("&Tipo"), CbTipo);

    auto *grpProduto = new QGroupBox(QStringLiteral(" Produto "), this);
    CbEdtProduto = new QLineEdit(grpProduto);
    CbEdtProduto->setObjectName(QStringLiteral("CbEdtProduto"));
    EdtProduto = new QLineEdit(grpProduto);
    EdtProduto->setObjectName(QStringLiteral("EdtProduto"));
    EdtProduto->setReadOnly(true);
    EdtProduto->setFocusPolicy(Qt::NoFocus);
    EdtProduto->setAccessibleName(QStringLiteral("Nome do Produto"));
    auto *gp = new QGridLayout(grpProduto);
    rotulo(gp, 0, QStringLiteral("&Produto"), CbEdtProduto);
    gp->addWidget(EdtProduto, 1, 1);
    gp->setColumnStretch(1, 1);

    DbgInventario = new GradeResultSet(this);
    DbgInventario->setObjectName(QStringLiteral("DbgInventario"));
    DbgInventario->setAccessibleName(QStringLiteral("Inventários"));
    Label1 = new QLabel(textoTotal, this);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto *filtros = new QGridLayout();
    filtros->addWidget(grpInventario, 0, 0);
    filtros->addWidget(grpProduto, 0, 1);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(filtros);
    tudo->addWidget(DbgInventario, 1);
    tudo->addWidget(Label1);
    resize(980, 560);

    connect(EdtDataInicio, &QLineEdit::textChanged, this, [this] { fecharLista(); });
    connect(EdtDataFinal, &QLineEdit::textChanged, this, [this] { fecharLista(); });
    connect(CbTipo, &QComboBox::currentIndexChanged, this, [this] { fecharLista(); });
    connect(CbEdtProduto, &QLineEdit::textChanged, this, [this] {
        fecharLista();
        EdtProduto->clear();
    });
    connect(CbEdtProduto, &QLineEdit::editingFinished, this, [this] { ExecutarMostrandoErro([this] { mostrarProduto(); }, this); });

    Inicializar();
    DefinirAtalhos({aPesquisar, aImprimir, aExportar});
}

void TFrmRelInventarioResumo::fecharLista()
{
    DbgInventario->Carregar(ResultSet());
    Label1->setText(textoTotal);
}

void TFrmRelInventarioResumo::mostrarProduto()
{
    const QString texto = CbEdtProduto->text().trimmed();
    EdtProduto->setText(texto.isEmpty() ? QString() : TProduto::PegarProduto(texto)->Nome);
}

std::optional<int> TFrmRelInventarioResumo::tipo() const
{
    if (CbTipo->currentIndex() <= 0)
        return std::nullopt;
    return CbTipo->currentIndex() - 1;
}

void TFrmRelInventarioResumo::Pesquisar()
{
    TfrmPadrao::Pesquisar();
    const QDate inicial = EdtDataInicio->Data();
    const QDate final = EdtDataFinal->Data();
    std::optional<qint64> produto;
    const QString texto = CbEdtProduto->text().trimmed();
    if (!texto.isEmpty())
        produto = TProduto::PegarProduto(texto)->Codigo;
    ResultSet rs = TInventario::InventarioResumo(inicial, final, produto, tipo());
    titular(rs);
    DbgInventario->Carregar(std::move(rs));
    Label1->setText(textoTotal + QString::number(DbgInventario->Dados().RecordCount()));
}

void TFrmRelInventarioResumo::Exportar()
{
    TfrmPadrao::Exportar();
    if (!DbgInventario->Dados().IsEmpty())
        ExportarPlanilha(DbgInventario->Dados(), this);
}

void TFrmRelInventarioResumo::Imprimir()
{
    TfrmPadrao::Imprimir();
    // The print filters by the product code as typed, not by the product it finds.
    std::optional<qint64> produto;
    const QString texto = CbEdtProduto->text().trimmed();
    if (!texto.isEmpty()) {
        bool numero = false;
        produto = texto.toLongLong(&numero);
        if (!numero)
            LogErro(QStringLiteral("Código de produto inválido: ") + texto);
    }
    TFrmQrpInventarioResumo relatorio(this);
    relatorio.CdsRelBase = RelatoriosInventario::InventarioResumoImpressao(EdtDataInicio->Data(), EdtDataFinal->Data(), produto, tipo());
    relatorio.Button1Click();
}
