#include "TFrmRelatorioInvAnaliseAjuste.h"

#include "Erro.h"
#include "ExportarPlanilha.h"
#include "FuncoesAcesso.h"
#include "GradeResultSet.h"
#include "Mensagens.h"
#include "RelGraficos.h"
#include "TFrmQrpRelatorioInvAnaliseAjuste.h"
#include "TInventario.h"

#include <QButtonGroup>
#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLineEdit *codigo(const QString &nome, QWidget *pai)
{
    auto *edt = new QLineEdit(pai);
    edt->setObjectName(nome);
    edt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edt));
    return edt;
}

}

TFrmRelatorioInvAnaliseAjuste::TFrmRelatorioInvAnaliseAjuste(QWidget *pai) : TfrmPadrao(pai)
{
    vgCodigoFuncao = FuncoesAcesso::Inventario;
    setObjectName(QStringLiteral("FrmRelatorioInvAnaliseAjuste"));
    setWindowTitle(QStringLiteral("Inventário - Relatório Análise de Ajuste"));

    auto *grpCodigo = new QGroupBox(QStringLiteral(" Código Inventário "), this);
    EdtCodInvIni = codigo(QStringLiteral("EdtCodInvIni"), grpCodigo);
    EdtCodInvFin = codigo(QStringLiteral("EdtCodInvFin"), grpCodigo);
    auto *lblIni = new QLabel(QStringLiteral("&Inicial"), grpCodigo);
    lblIni->setBuddy(EdtCodInvIni);
    auto *lblFin = new QLabel(QStringLiteral("&Final"), grpCodigo);
    lblFin->setBuddy(EdtCodInvFin);
    auto *lc = new QHBoxLayout(grpCodigo);
    lc->addWidget(lblIni);
    lc->addWidget(EdtCodInvIni);
    lc->addWidget(lblFin);
    lc->addWidget(EdtCodInvFin);

    auto *grpTipo = new QGroupBox(QStringLiteral(" Tipo de Inventário "), this);
    RbTipoInvGeo = new QRadioButton(QStringLiteral("&Geográrico"), grpTipo);
    RbTipoInvGeo->setObjectName(QStringLiteral("RbTipoInvGeo"));
    RbTipoInvPrio = new QRadioButton(QStringLiteral("&Prioritário"), grpTipo);
    RbTipoInvPrio->setObjectName(QStringLiteral("RbTipoInvPrio"));
    auto *lt = new QHBoxLayout(grpTipo);
    lt->addWidget(RbTipoInvGeo);
    lt->addWidget(RbTipoInvPrio);

    CbTipoAjuste = new QComboBox(this);
    CbTipoAjuste->setObjectName(QStringLiteral("CbTipoAjuste"));
    CbTipoAjuste->addItems({QStringLiteral("Todos"), QStringLiteral("Faltas"), QStringLiteral("Sobras")});
    auto *lblAjuste = new QLabel(QStringLiteral("&Tipo de Ajuste"), this);
    lblAjuste->setBuddy(CbTipoAjuste);

    DbgTransfPick = new GradeResultSet(this);
    DbgTransfPick->setObjectName(QStringLiteral("DbgTransfPick"));
    DbgTransfPick->setAccessibleName(QStringLiteral("Ajustes por Produto"));
    DbgTransfPick->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgTransfPick->DefinirColoracao([](const ResultSet &cds, int posicao) {
        const int ajuste = cds.ValorEm(posicao, cds.IndiceCampo(QStringLiteral("QtdAjuste"))).toInt();
        EstiloLinha estilo;
        estilo.fundo = ajuste > 0 ? QColor(0xEB, 0xEB, 0xEB) : QColor(Qt::white);
        estilo.texto = ajuste < 0 ? QColor(Qt::red) : ajuste > 0 ? QColor(0, 0, 128) : QColor(Qt::black);
        return estilo;
    });
    ChtAjustes = new QChartView(this);
    ChtAjustes->setObjectName(QStringLiteral("ChtAjustes"));
    ChtAjustes->setAccessibleName(QStringLiteral("Maiores Faltas e Sobras"));
    ChtAjustes->setMinimumWidth(400); // room for the products' names beside their bars

    auto *filtros = new QHBoxLayout();
    filtros->addWidget(grpCodigo);
    filtros->addWidget(grpTipo);
    filtros->addWidget(lblAjuste);
    filtros->addWidget(CbTipoAjuste);
    filtros->addStretch(1);
    auto *lista = new QHBoxLayout();
    lista->addWidget(DbgTransfPick, 1);
    lista->addWidget(ChtAjustes, 1);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(filtros);
    tudo->addLayout(lista, 1);
    resize(900, 520);

    connect(EdtCodInvIni, &QLineEdit::textEdited, this, [this] { reiniciar(); });
    connect(CbTipoAjuste, &QComboBox::currentIndexChanged, this, [this] { aplicarTipoAjuste(); });

    Inicializar();
    EdtCodInvIni->clear();
    reiniciar();
}

void TFrmRelatorioInvAnaliseAjuste::reiniciar()
{
    DefinirAtalhos({aPesquisar});
    EdtCodInvFin->clear();
    RbTipoInvGeo->setEnabled(true);
    fecharLista();
}

void TFrmRelatorioInvAnaliseAjuste::fecharLista()
{
    DbgTransfPick->Carregar(ResultSet());
    desenharGrafico();
}

void TFrmRelatorioInvAnaliseAjuste::atualizarAtalhos()
{
    if (DbgTransfPick->Dados().TotalLinhas() > 0)
        DefinirAtalhos({aPesquisar, aExportar, aImprimir});
    else
        DefinirAtalhos({aPesquisar});
}

void TFrmRelatorioInvAnaliseAjuste::Pesquisar()
{
    TfrmPadrao::Pesquisar();
    QString inicial = EdtCodInvIni->text();
    if (inicial.isEmpty())
        inicial = QStringLiteral("0");
    const QString final = EdtCodInvFin->text().isEmpty() ? inicial : EdtCodInvFin->text();
    if (!RbTipoInvGeo->isChecked() && !RbTipoInvPrio->isChecked())
        LogErro(QStringLiteral("Selecione o Tipo do(s) Inventário(s)..."));
    MostrarAguarde();
    ResultSet rs;
    try {
        fecharLista();
        rs = TInventario::RelAjusteInventario(inicial.toInt(), final.toInt(), RbTipoInvGeo->isChecked() ? 2 : 1);
        rs.CampoPorNome(QStringLiteral("CodProduto")).titulo = QStringLiteral("Cód.Prod");
        rs.CampoPorNome(QStringLiteral("QtdInicial")).titulo = QStringLiteral("Est.Inicial");
        rs.CampoPorNome(QStringLiteral("QtdAjuste")).titulo = QStringLiteral("Ajuste");
        rs.CampoPorNome(QStringLiteral("QtdFinal")).titulo = QStringLiteral("Est.Final");
    } catch (...) {
        FecharAguarde();
        throw;
    }
    FecharAguarde();
    DbgTransfPick->Carregar(std::move(rs));
    aplicarTipoAjuste();
    atualizarAtalhos();
    if (DbgTransfPick->Dados().TotalLinhas() == 0)
        LogErro(QStringLiteral("Não existem ajuste para Gerar Relatório!!!"));
}

void TFrmRelatorioInvAnaliseAjuste::aplicarTipoAjuste()
{
    ResultSet &cds = DbgTransfPick->Dados();
    switch (CbTipoAjuste->currentIndex()) {
    case 1:
        cds.SetFiltro([](const ResultSet &r) { return r.AsInteger(QStringLiteral("QtdAjuste")) < 0; });
        break;
    case 2:
        cds.SetFiltro([](const ResultSet &r) { return r.AsInteger(QStringLiteral("QtdAjuste")) > 0; });
        break;
    default:
        cds.SetFiltro({});
    }
    desenharGrafico();
}

void TFrmRelatorioInvAnaliseAjuste::desenharGrafico()
{
    // The largest shortages and surpluses of the rows shown.
    const ResultSet &cds = DbgTransfPick->Dados();
    const int produto = cds.IndiceCampo(QStringLiteral("CodProduto"));
    const int nome = cds.IndiceCampo(QStringLiteral("Produto"));
    const int ajuste = cds.IndiceCampo(QStringLiteral("QtdAjuste"));
    std::vector<std::pair<int, QString>> linhas;
    for (int i = 0; produto >= 0 && i < cds.RecordCount(); ++i)
        linhas.emplace_back(cds.ValorEm(i, ajuste).toInt(),
                            cds.ValorEm(i, produto).toString() + QStringLiteral(" - ") + cds.ValorEm(i, nome).toString());
    std::stable_sort(linhas.begin(), linhas.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList categorias;
    QList<double> valores;
    const int n = static_cast<int>(linhas.size());
    for (int i = 0; i < n; ++i) {
        const bool falta = i < BarrasPorLado && linhas[i].first < 0;
        const bool sobra = i >= n - BarrasPorLado && linhas[i].first > 0;
        if (falta || sobra) {
            categorias << linhas[i].second;
            valores << linhas[i].first;
        }
    }
    // Code and name together: shorter than the default, or the axis cuts their start off.
    DesenharBarras(ChtAjustes, QStringLiteral("Maiores Faltas e Sobras"), categorias, valores, 22);
}

void TFrmRelatorioInvAnaliseAjuste::Exportar()
{
    TfrmPadrao::Exportar();
    if (DbgTransfPick->Dados().IsEmpty())
        return;
    try {
        ExportarPlanilha(DbgTransfPick->Dados(), this);
    } catch (const Erro &) {
        LogErro(QStringLiteral("Não foi possível gerar a planilha!!!"));
    }
}

void TFrmRelatorioInvAnaliseAjuste::Imprimir()
{
    TfrmPadrao::Imprimir();
    TFrmQrpRelatorioInvAnaliseAjuste relatorio(this);
    relatorio.CdsRelBase = DbgTransfPick->Dados();
    if (relatorio.CdsRelBase.IsEmpty()) {
        Mensagens::Informacao(QStringLiteral("Não há dados para gerar relatório..."),
                              QStringLiteral("Relatório - Inventário Análise de Ajustes"), this);
        return;
    }
    try {
        relatorio.Button1Click();
    } catch (const Erro &) {
        LogErro(QStringLiteral("Problema ao Gerar o Relatório!"));
    }
}
