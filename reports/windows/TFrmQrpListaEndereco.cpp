#include "TFrmQrpListaEndereco.h"

#include "Erro.h"
#include "ExportacaoRelatorio.h"
#include "Mensagens.h"
#include "RelArquivoTexto.h"
#include "RelComum.h"
#include "RelGradeSetores.h"
#include "RelatoriosInventario.h"
#include "TfrmVisualizarRelatorio.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFrmQrpListaEndereco::TFrmQrpListaEndereco(QWidget *pai)
    : TFrmRelBase(QStringLiteral("Lista de Endereços"), pai), FMascaras(MascarasEndereco::Ler())
{
    auto *rotulo = new QLabel(QStringLiteral("Selecione o &Setor"), this);
    DbgListaSetor = new RelGradeSetores(this);
    rotulo->setBuddy(DbgListaSetor);
    ChkPicking = new QCheckBox(QStringLiteral("Pi&cking"), this);
    ChkPicking->setObjectName(QStringLiteral("ChkPicking"));
    ChkPicking->setChecked(true);
    ChkPallet = new QCheckBox(QStringLiteral("P&allet"), this);
    ChkPallet->setObjectName(QStringLiteral("ChkPallet"));
    ChkPallet->setChecked(true);
    ChkLayouTerceiro = new QCheckBox(QStringLiteral("&Exportar para Txt (Layout Terceirizado)"), this);
    ChkLayouTerceiro->setObjectName(QStringLiteral("ChkLayouTerceiro"));
    auto *tipos = new QHBoxLayout();
    tipos->addWidget(ChkPicking);
    tipos->addWidget(ChkPallet);
    tipos->addStretch(1);
    AreaFiltros()->addWidget(rotulo);
    AreaFiltros()->addWidget(DbgListaSetor, 1);
    AreaFiltros()->addLayout(tipos);
    AreaFiltros()->addWidget(ChkLayouTerceiro);
}

void TFrmQrpListaEndereco::showEvent(QShowEvent *evento)
{
    if (!FSetoresCarregados) {
        DbgListaSetor->CarregarSetores();
        FSetoresCarregados = true;
    }
    TFrmRelBase::showEvent(evento);
}

void TFrmQrpListaEndereco::Button1Click()
{
    if (!ChkPallet->isChecked() && !ChkPicking->isChecked())
        throw Erro(QStringLiteral("Selecione o Tipo de Endereço para Gerar Relatório..."));
    CdsRelBase = RelatoriosInventario::ListaEndereco(ChkPicking->isChecked(), ChkPallet->isChecked(),
                                                      DbgListaSetor->SetoresMarcados());
    const MascarasEndereco mascaras = FMascaras;
    CdsRelBase.AdicionarCalculado(QStringLiteral("Endereco"), TipoCampo::Texto, [mascaras](const ResultSet &r) {
        return QVariant(mascaras.Formatar(r.AsString(QStringLiteral("NmEndereco")), r.AsString(QStringLiteral("nmEnderecoTipo"))));
    });
    if (!ChkLayouTerceiro->isChecked()) {
        TfrmVisualizarRelatorio::Mostrar(Relatorio(), this);
        return;
    }
    PedidoArquivo pedido;
    pedido.titulo = QStringLiteral("Exportar Endereços(Layout Terceirizado)");
    pedido.pasta = PastaRelatorio() + QStringLiteral("EnderecoLayout.Txt");
    pedido.filtro = QStringLiteral("Arquivos Txt (*.txt)");
    pedido.extensao = QStringLiteral("Txt");
    pedido.confirmarSubstituicao = false;
    const QString arquivo = Mensagens::ArquivoParaSalvar(pedido, this);
    if (arquivo.isEmpty())
        return;
    QStringList linhas;
    ResultSet &rs = CdsRelBase;
    for (rs.First(); !rs.Eof(); rs.Next())
        linhas << rs.AsString(QStringLiteral("NmEndereco"));
    GravarArquivoTexto(arquivo, linhas);
    Mensagens::Informacao(QStringLiteral("Arquivo Gerado com Sucesso"), QString(), this);
}

DefinicaoRelatorio TFrmQrpListaEndereco::MontarRelatorio()
{
    DefinicaoRelatorio d = RelComum::Tabela(windowTitle(), QStringLiteral("Lista de Endereços"), QStringLiteral("WMS - TORVAN"),
                                            {RelComum::Coluna(QStringLiteral("Endereço"), QStringLiteral("Endereco"), 60),
                                             RelComum::Coluna(QStringLiteral("Setor"), QStringLiteral("nmEnderecoTipo"), 80)});
    d.arquivosExportacao = {{FormatoExportacao::Html, QStringLiteral("Lista Endereco_Arvio.Html")},
                            {FormatoExportacao::Jpeg, QStringLiteral("Lista Endereco_Arvio.Jpg")},
                            {FormatoExportacao::Csv, QStringLiteral("Lista Endereco_Arvio.CSV")}};
    return d;
}
