#include "TFrmRelEstoque.h"

#include "ExportacaoRelatorio.h"
#include "Mensagens.h"
#include "RelArquivoTexto.h"
#include "RelComum.h"
#include "RelGradeSetores.h"
#include "TInventario.h"
#include "TfrmVisualizarRelatorio.h"

#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using RelComum::Coluna;

namespace {

const QString TituloSistemaEstoque = QStringLiteral("WMS - Grupo Arvio");

ColunaRelatorio colunaProduto(double largura)
{
    return Coluna(QStringLiteral("Produto"), QStringLiteral("[CdProduto] - [NmProduto]"), largura);
}

}

TFrmRelEstoque::TFrmRelEstoque(const QString &pCaption, QWidget *pai)
    : TFrmRelBase(pCaption, pai), FMascaras(MascarasEndereco::Ler())
{
    MostrarCabecalho();
    auto *rotulo = new QLabel(QStringLiteral("Selecione o &Setor"), this);
    DbgListaSetor = new RelGradeSetores(this);
    rotulo->setBuddy(DbgListaSetor);
    AreaFiltros()->addWidget(rotulo);
    AreaFiltros()->addWidget(DbgListaSetor, 1);
    DbgListaSetor->CarregarSetores();
}

void TFrmRelEstoque::Button1Click()
{
    CdsRelBase = Carregar(DbgListaSetor->SetoresMarcados());
    Emitir();
}

void TFrmRelEstoque::Emitir()
{
    TfrmVisualizarRelatorio::Mostrar(Relatorio(), this);
}

// ---------------------------------------------------------------- by location

TFrmRelEstoqueLocalizacao::TFrmRelEstoqueLocalizacao(QWidget *pai)
    : TFrmRelEstoque(QStringLiteral("Relatório Estoque por Localização"), pai)
{
}

ResultSet TFrmRelEstoqueLocalizacao::Carregar(const QList<int> &pSetores)
{
    ResultSet rs = TInventario::EstoquePorLocalizacao(pSetores);
    const MascarasEndereco mascaras = FMascaras;
    // The location takes the mask of the product's picking address type.
    rs.AdicionarCalculado(QStringLiteral("Endereco"), TipoCampo::Texto, [mascaras](const ResultSet &r) {
        return QVariant(mascaras.Formatar(r.AsString(QStringLiteral("Localizacao")), r.AsString(QStringLiteral("NmEnderecoTipo"))));
    });
    return rs;
}

DefinicaoRelatorio TFrmRelEstoqueLocalizacao::MontarRelatorio()
{
    return RelComum::Tabela(windowTitle(), QStringLiteral("Estoque Por Localização"), TituloSistemaEstoque,
                            {colunaProduto(90), Coluna(QStringLiteral("Localização"), QStringLiteral("Endereco"), 30),
                             Coluna(QStringLiteral("Estoque"), QStringLiteral("Estoque"), 25, Alinhamento::Direita),
                             Coluna(QStringLiteral("Setor"), QStringLiteral("Setor"), 45)});
}

// ---------------------------------------------------------------- by lot

TFrmRelEstoqueLote::TFrmRelEstoqueLote(QWidget *pai) : TFrmRelEstoque(QStringLiteral("Relatório Estoque por Lote"), pai) {}

ResultSet TFrmRelEstoqueLote::Carregar(const QList<int> &pSetores)
{
    return TInventario::EstoquePorLote(pSetores);
}

DefinicaoRelatorio TFrmRelEstoqueLote::MontarRelatorio()
{
    return RelComum::Tabela(windowTitle(), QStringLiteral("Estoque Por Lote"), TituloSistemaEstoque,
                            {colunaProduto(90), Coluna(QStringLiteral("Lote"), QStringLiteral("NmLote"), 30),
                             Coluna(QStringLiteral("Estoque"), QStringLiteral("Estoque"), 25, Alinhamento::Direita),
                             Coluna(QStringLiteral("Setor"), QStringLiteral("Setor"), 45)});
}

// ---------------------------------------------------------------- by product and the ERP file

TFrmRelEstoqueProduto::TFrmRelEstoqueProduto(QWidget *pai)
    : TFrmRelEstoque(QStringLiteral("Relatório Estoque por Produto"), pai)
{
    ChkLayouTerceiro = new QCheckBox(QStringLiteral("&Estoque para E.R.P."), this);
    ChkLayouTerceiro->setObjectName(QStringLiteral("ChkLayouTerceiro"));
    LblSeparador = new QLabel(QStringLiteral("Se&parador"), this);
    LblSeparador->setObjectName(QStringLiteral("LblSeparador"));
    EdtSeparador = new QLineEdit(QStringLiteral(";"), this);
    EdtSeparador->setObjectName(QStringLiteral("EdtSeparador"));
    EdtSeparador->setMaxLength(1);
    EdtSeparador->setMaximumWidth(40);
    LblSeparador->setBuddy(EdtSeparador);
    auto *linha = new QHBoxLayout();
    linha->addWidget(ChkLayouTerceiro);
    linha->addWidget(LblSeparador);
    linha->addWidget(EdtSeparador);
    linha->addStretch(1);
    AreaFiltros()->addLayout(linha);
    LblSeparador->hide();
    EdtSeparador->hide();
    connect(ChkLayouTerceiro, &QCheckBox::toggled, this, [this](bool marcado) {
        LblSeparador->setVisible(marcado);
        EdtSeparador->setVisible(marcado);
    });
}

ResultSet TFrmRelEstoqueProduto::Carregar(const QList<int> &pSetores)
{
    return TInventario::EstoquePorProduto(pSetores);
}

DefinicaoRelatorio TFrmRelEstoqueProduto::MontarRelatorio()
{
    return RelComum::Tabela(windowTitle(), QStringLiteral("Estoque Por Produto"), TituloSistemaEstoque,
                            {colunaProduto(120), Coluna(QStringLiteral("Estoque"), QStringLiteral("Estoque"), 25, Alinhamento::Direita),
                             Coluna(QStringLiteral("Setor"), QStringLiteral("Setor"), 45)});
}

QStringList TFrmRelEstoqueProduto::LinhasErp(const ResultSet &pEstoque, const QString &pSeparador)
{
    ResultSet rs = pEstoque;
    QStringList linhas;
    for (rs.First(); !rs.Eof(); rs.Next())
        linhas << rs.AsString(QStringLiteral("CdProduto")) + pSeparador + rs.AsString(QStringLiteral("Estoque"));
    return linhas;
}

void TFrmRelEstoqueProduto::Emitir()
{
    if (!ChkLayouTerceiro->isChecked()) {
        TFrmRelEstoque::Emitir();
        return;
    }
    PedidoArquivo pedido;
    pedido.titulo = QStringLiteral("Exportar Estoque para ERP");
    pedido.pasta = PastaRelatorio() + QStringLiteral("Estoque_Exp_ERP_") + QString::number(QDate::currentDate().year());
    pedido.filtro = QStringLiteral("CSV (MsDos) (*.csv);;TXT (*.Txt)");
    pedido.extensao = QStringLiteral("csv");
    pedido.confirmarSubstituicao = false;
    const QString arquivo = Mensagens::ArquivoParaSalvar(pedido, this);
    if (arquivo.isEmpty())
        return;
    if (EdtSeparador->text().isEmpty())
        EdtSeparador->setText(QStringLiteral(" "));
    GravarArquivoTexto(arquivo, LinhasErp(CdsRelBase, EdtSeparador->text()));
    Mensagens::Informacao(QStringLiteral("Arquivo Gerado com Sucesso"), QString(), this);
}
