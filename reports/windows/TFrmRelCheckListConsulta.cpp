#include "TFrmRelCheckListConsulta.h"

#include "ExportarPlanilha.h"
#include "FuncoesAcesso.h"
#include "GradeResultSet.h"
#include "Mensagens.h"
#include "RelCaixaData.h"
#include "RelCheckList.h"
#include "RotuloLink.h"
#include "TFrmRelBase.h"
#include "TInventario.h"
#include "TUsuario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmRelCheckListConsulta::TFrmRelCheckListConsulta(QWidget *pai) : TfrmPadrao(pai), FMascaras(MascarasEndereco::Ler())
{
    vgCodigoFuncao = FuncoesAcesso::Inventario;
    setObjectName(QStringLiteral("FrmRelCheckListConsulta"));
    setWindowTitle(QStringLiteral("CheckList de Estoque - Consulta"));

    EdtIdCheckList = new QLineEdit(this);
    EdtIdCheckList->setObjectName(QStringLiteral("EdtIdCheckList"));
    auto *pesquisa = new QPushButton(QStringLiteral("..."), this);
    pesquisa->setAccessibleName(QStringLiteral("Pesquisar CheckList"));
    pesquisa->setFocusPolicy(Qt::NoFocus);
    EdtData = new RelCaixaData(QStringLiteral("EdtData"), this);
    CbStatusCheckList = new QComboBox(this);
    CbStatusCheckList->setObjectName(QStringLiteral("CbStatusCheckList"));
    CbStatusCheckList->addItems({QStringLiteral("Aberto"), QStringLiteral("Em Conferência"), QStringLiteral("Finalizado"),
                                 QStringLiteral("Cancelado")});
    CbStatusCheckList->setCurrentIndex(-1);
    CbStatusCheckList->setEnabled(false);

    auto *cabecalho = new QGridLayout();
    const auto rotulo = [&](int coluna, const QString &texto, QWidget *campo) {
        auto *lbl = new QLabel(texto, this);
        lbl->setBuddy(campo);
        cabecalho->addWidget(lbl, 0, coluna);
        cabecalho->addWidget(campo, 1, coluna);
    };
    rotulo(0, QStringLiteral("&Código"), EdtIdCheckList);
    cabecalho->addWidget(pesquisa, 1, 1);
    rotulo(2, QStringLiteral("&Data"), EdtData);
    rotulo(3, QStringLiteral("&Status"), CbStatusCheckList);
    cabecalho->setColumnStretch(4, 1);

    GrpFechamento = new QGroupBox(QStringLiteral("> Fechamento <"), this);
    GrpFechamento->setObjectName(QStringLiteral("GrpFechamento"));
    // The closing links: blue and bold, bold italic under the mouse.
    const AparenciaLink negrito{QColor(Qt::blue), true, true};
    LblFinalizar = new RotuloLink(QStringLiteral("&Finalizar"), QStringLiteral("LblFinalizar"), GrpFechamento, negrito);
    LblGerarInventario = new RotuloLink(QStringLiteral("&Gerar Inventário"), QStringLiteral("LblGerarInventario"), GrpFechamento, negrito);
    RbConferidos = new QRadioButton(QStringLiteral("C&onferidos"), GrpFechamento);
    RbConferidos->setObjectName(QStringLiteral("RbConferidos"));
    RbConferidos->setChecked(true);
    RbGeral = new QRadioButton(QStringLiteral("Geral(&Todos)"), GrpFechamento);
    RbGeral->setObjectName(QStringLiteral("RbGeral"));
    auto *fechamento = new QHBoxLayout(GrpFechamento);
    fechamento->addWidget(LblFinalizar);
    fechamento->addWidget(LblGerarInventario);
    fechamento->addWidget(RbConferidos);
    fechamento->addWidget(RbGeral);
    fechamento->addStretch(1);
    GrpFechamento->setEnabled(false);

    DbgCheckListConsulta = new GradeResultSet(this);
    DbgCheckListConsulta->setObjectName(QStringLiteral("DbgCheckListConsulta"));
    DbgCheckListConsulta->setAccessibleName(QStringLiteral("Itens do CheckList"));
    DbgCheckListConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgCheckListConsulta->DefinirColoracao(&RelCheckList::EstiloLinha);

    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(cabecalho);
    tudo->addWidget(DbgCheckListConsulta, 1);
    tudo->addWidget(GrpFechamento);
    resize(980, 560);

    connect(EdtIdCheckList, &QLineEdit::textEdited, this, [this] { fecharListas(); });
    connect(EdtIdCheckList, &QLineEdit::editingFinished, this, [this] { ExecutarMostrandoErro([this] { Carregar(); }, this); });
    connect(LblFinalizar, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { Finalizar(); }, this); });
    connect(LblGerarInventario, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { GerarInventario(); }, this); });

    Inicializar();
    DefinirAtalhos({});
}

void TFrmRelCheckListConsulta::fecharListas()
{
    DbgCheckListConsulta->Carregar(ResultSet());
    FTipo.clear();
    DefinirAtalhos({});
}

void TFrmRelCheckListConsulta::mostrarCabecalho(const ResultSet &pCabecalho)
{
    EdtData->setText(pCabecalho.AsString(QStringLiteral("Data")).replace(u'-', u'/'));
    CbStatusCheckList->setCurrentIndex(pCabecalho.AsInteger(QStringLiteral("Status")));
}

void TFrmRelCheckListConsulta::Carregar()
{
    if (EdtIdCheckList->text().trimmed().isEmpty())
        return;
    const int codigo = static_cast<int>(RelCheckList::Codigo(EdtIdCheckList->text()));
    const ResultSet cabecalho = TInventario::GetCheckList(codigo);
    fecharListas();
    if (!cabecalho.IsEmpty()) {
        mostrarCabecalho(cabecalho);
        FTipo = cabecalho.AsString(QStringLiteral("Tipo"));
        ResultSet linhas = TInventario::ConfChecklistProd(codigo, FTipo);
        const MascarasEndereco mascaras = FMascaras;
        linhas.AdicionarCalculado(QStringLiteral("Endereco"), TipoCampo::Texto, [mascaras](const ResultSet &r) {
            return QVariant(mascaras.Formatar(r.AsString(QStringLiteral("NmEndereco")), r.AsString(QStringLiteral("NmEnderecoTipo"))));
        });
        const std::pair<const char *, const char *> titulos[] = {
            {"CdProduto", "Cód.Prod"}, {"NmProduto", "Descrição"}, {"NmLote", "Lote"},      {"DtVencimento", "Vencimento"},
            {"Endereco", "Endereço"},  {"QtdEstoque", "Estoque"},  {"QtdContagem", "Contagem"}, {"NmUsuario", "Usuário"},
            {"DataHora", "Data/Hora"}};
        for (const auto &[campo, titulo] : titulos)
            linhas.CampoPorNome(QString::fromLatin1(campo)).titulo = QString::fromUtf8(titulo);
        for (const char *oculto : {"DtFabricacao", "NmEndereco", "NmEnderecoTipo", "IdCheckListItem", "IdCheckList", "CdLote",
                                   "CdEndereco", "CdUsuario"})
            linhas.CampoPorNome(QString::fromLatin1(oculto)).visivel = false;
        DbgCheckListConsulta->Carregar(std::move(linhas));
        DbgCheckListConsulta->DefinirLarguraCampo(QStringLiteral("CdProduto"), 60);
        DefinirAtalhos({aExportar, aImprimir});
    }
    // A code without header leaves the closing group enabled.
    GrpFechamento->setEnabled(cabecalho.IsEmpty() || cabecalho.AsInteger(QStringLiteral("Status")) < 2);
}

void TFrmRelCheckListConsulta::Finalizar()
{
    if (!Mensagens::Pergunta(QStringLiteral("Esta opção simplesmente finaliza, não permitindo que itens sejam conferidos, no entanto, "
                                            "não será gerado inventário para contagem e ajuste de estoque.\n\n"
                                            "Deseja FINALIZAR o CheckList?"),
                             QStringLiteral("Confirmação"), IconeMensagem::Pergunta, this))
        return;
    TInventario::FinalizarCheckList(static_cast<int>(RelCheckList::Codigo(EdtIdCheckList->text())));
    Carregar();
}

void TFrmRelCheckListConsulta::GerarInventario()
{
    const QString escolha = RbGeral->isChecked() ? QStringLiteral("G") : QStringLiteral("C");
    if (!Mensagens::Pergunta(QStringLiteral("Com esta opção será finalizado o CheckList, não permitindo que itens sejam conferidos, "
                                            "e será criado um inventário para recontagem e ajuste do estoque.\n\n"
                                            "Deseja Gerar o Inventário?"),
                             QStringLiteral("Confirmação"), IconeMensagem::Pergunta, this))
        return;
    const int codigo = TInventario::GerarInventarioCheckList(static_cast<int>(RelCheckList::Codigo(EdtIdCheckList->text())), FTipo, escolha,
                                                             vgUsuario ? vgUsuario->Nome : QString());
    Mensagens::Informacao(TInventario::MensagemInventarioGerado(codigo), QString(), this);
    Carregar();
}

void TFrmRelCheckListConsulta::Exportar()
{
    TfrmPadrao::Exportar();
    if (!DbgCheckListConsulta->Dados().IsEmpty())
        ExportarPlanilha(DbgCheckListConsulta->Dados(), this);
}

void TFrmRelCheckListConsulta::Imprimir()
{
    TfrmPadrao::Imprimir();
    if (!DbgCheckListConsulta->Dados().IsEmpty())
        TFrmRelBase::ImprimirLista(windowTitle(), DbgCheckListConsulta->Dados(), this);
}
