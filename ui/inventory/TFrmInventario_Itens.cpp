// The "Itens" page (filters, colours, sorting, item menu), the "Contagem do Item" page and
// the report links.
#include "TFrmInventario.h"

#include "TFrmInventario_Controles.h"

#include "Funcoes.h"
#include "FuncoesAcesso.h"
#include "InventarioCodigos.h"
#include "TFrmInventario_Paginas.h"
#include "TUsuario.h"
#include "TfrmAguarde.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace InventarioCodigos;

namespace {

const QColor corDivergente(0xFF, 0xFF, 0x51);
const QColor corFechado(0x35, 0xFF, 0x35);
const QColor corSemMotivo(0xFF, 0x00, 0x00);
const QColor corDiferenca(0x9B, 0xFF, 0xFF);
// The difference's own text, as the adjustment analysis shows it: short red, surplus navy.
const QColor corFalta(Qt::red);
const QColor corSobra(0x00, 0x00, 0x80);

// Field order of the items grid (the model shows fields in set order; the header follows this).
const QStringList &colunasItens()
{
    static const QStringList c{QStringLiteral("CodProduto"),  QStringLiteral("Produto"),      QStringLiteral("Fabricante"),
                               QStringLiteral("Endereco"),    QStringLiteral("Lote"),         QStringLiteral("DtFabricacao"),
                               QStringLiteral("DtVencimento"), QStringLiteral("QtdEstoque"),  QStringLiteral("QtdContagem"),
                               QStringLiteral("QtdDivergencia"), QStringLiteral("NumeroContagem"), QStringLiteral("DataHora"),
                               QStringLiteral("Usuario"),     QStringLiteral("Historico")};
    return c;
}

const QStringList &colunasDivergencia()
{
    static const QStringList c{QStringLiteral("CodProduto"), QStringLiteral("Produto"),     QStringLiteral("Endereco"),
                               QStringLiteral("Lote"),       QStringLiteral("QtdEstoque"),  QStringLiteral("QtdContagem"),
                               QStringLiteral("QtdDivergencia"), QStringLiteral("Historico2")};
    return c;
}

// Shows the given fields, in that order, and hides every other column of the view.
void arrumarColunas(QTableView *grade, const ModeloResultSet &modelo, const QStringList &campos)
{
    QHeaderView *cab = grade->horizontalHeader();
    for (int c = 0; c < modelo.columnCount(); ++c)
        grade->setColumnHidden(c, !campos.contains(modelo.NomeDaColuna(c), Qt::CaseInsensitive));
    for (int i = 0; i < campos.size(); ++i) {
        const int logica = modelo.ColunaDoCampo(campos.at(i));
        if (logica >= 0 && cab->visualIndex(logica) != i)
            cab->moveSection(cab->visualIndex(logica), i);
    }
}

// The items grids draw the model's colours (status, reason and difference columns) also in
// the selected row, which is bold rather than highlighted so its colour stays readable.
class DelegadoItens final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        if (opcao->state & QStyle::State_Selected) {
            opcao->font.setBold(true);
            opcao->state &= ~QStyle::State_Selected;
        }
    }
};

bool campoIgual(const QString &campo, QLatin1String nome) { return campo.compare(nome, Qt::CaseInsensitive) == 0; }

}

void TFrmInventario::criarPaginaItens()
{
    auto *pagina = new QWidget(PgcInventario);
    pagina->setObjectName(QStringLiteral("TabItens"));
    EdtTotalItens = new QLineEdit(pagina);
    EdtTotalItens->setObjectName(QStringLiteral("EdtTotalItens"));
    EdtTotalItens->setAccessibleName(QStringLiteral("Total de itens"));
    EdtTotalItens->setReadOnly(true);
    EdtTotalItens->setAlignment(Qt::AlignRight);
    QFont negrito = EdtTotalItens->font();
    negrito.setBold(true);
    EdtTotalItens->setFont(negrito);
    EdtTotalItens->setMaximumWidth(100);
    auto *lblTotal = new QLabel(QStringLiteral("Total de itens"), pagina);
    lblTotal->setBuddy(EdtTotalItens);
    CbExibirItens = new QComboBox(pagina);
    CbExibirItens->setObjectName(QStringLiteral("CbExibirItens"));
    CbExibirItens->setAccessibleName(QStringLiteral("Exibir"));
    CbExibirItens->addItems({QStringLiteral("Todos"), QStringLiteral("Divergentes"), QStringLiteral("Faltas"),
                             QStringLiteral("Sobras"), QStringLiteral("Não Divergentes"), QStringLiteral("Não Contados")});
    auto *lblExibir = new QLabel(QStringLiteral("Exi&bir"), pagina);
    lblExibir->setBuddy(CbExibirItens);
    BtnPlanilhaContagem = new QPushButton(QStringLiteral("Planil&ha de Contagem"), pagina);
    BtnPlanilhaContagem->setObjectName(QStringLiteral("BtnPlanilhaContagem"));
    BtnPlanilhaContagem->setAccessibleName(QStringLiteral("Planilha de Contagem"));
    BtnAtualizar = new QToolButton(pagina);
    BtnAtualizar->setObjectName(QStringLiteral("BtnAtualizar"));
    BtnAtualizar->setToolTip(QStringLiteral("Atualizar"));
    BtnAtualizar->setAccessibleName(QStringLiteral("Atualizar"));
    BtnAtualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    BtnAtualizar->setFocusPolicy(Qt::StrongFocus);

    DbgItens = new GradeResultSet(pagina);
    DbgItens->setObjectName(QStringLiteral("DbgItens"));
    DbgItens->setAccessibleName(QStringLiteral("Itens do Inventário"));
    DbgItens->DefinirOrdenacaoPorTitulo(false);
    DbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Product code, address and lot keep their width beside the numbers; names give way.
    DbgItens->Colunas().DefinirCodigos({QStringLiteral("CodProduto"), QStringLiteral("Endereco"), QStringLiteral("Lote")});
    DbgItens->DefinirColoracao([](const ResultSet &cds, int posicao) {
        EstiloLinha e;
        const int status = cds.ValorEm(posicao, cds.IndiceCampo(QStringLiteral("Status"))).toInt();
        e.fundo = status == ItemDivergente ? corDivergente : status == ItemFechado ? corFechado : QColor(Qt::white);
        e.texto = Qt::black;
        return e;
    });
    // Cells of their own: the reasons (red while a closed difference has none), the difference
    // (light cyan, its text red when short and navy when over), and the count and difference
    // of an item not counted yet, which show nothing rather than a count of 0.
    DbgItens->Modelo().DefinirEstiloCelula([](const ResultSet &cds, int linha, const QString &campo, EstiloLinha &e) {
        const auto valor = [&](const QString &nome) { return cds.ValorEm(linha, cds.IndiceCampo(nome)); };
        const bool contado = !valor(QStringLiteral("NumeroContagem")).isNull();
        if (campoIgual(campo, QLatin1String("QtdDivergencia"))) {
            e.fundo = corDiferenca;
            const int diferenca = valor(QStringLiteral("QtdDivergencia")).toInt();
            e.texto = diferenca < 0 ? corFalta : diferenca > 0 ? corSobra : QColor(Qt::black);
            e.semTexto = !contado;
        } else if (campoIgual(campo, QLatin1String("QtdContagem"))) {
            e.semTexto = !contado;
        } else if (campo.startsWith(QLatin1String("Historico"), Qt::CaseInsensitive)
                   && valor(QStringLiteral("Status")).toInt() == ItemFechado) {
            const bool comMotivo = !valor(campo).toString().isEmpty();
            const bool igual = valor(QStringLiteral("QtdEstoque")).toInt() == valor(QStringLiteral("QtdContagem")).toInt();
            e.fundo = comMotivo || igual ? QColor(Qt::white) : corSemMotivo;
        }
    });
    DbgItens->setItemDelegate(new DelegadoItens(DbgItens));
    connect(DbgItens->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmInventario::ordenarItens);
    connect(&DbgItens->Modelo(), &ModeloResultSet::estruturaAlterada, this, [this] {
        arrumarColunas(DbgItens, DbgItens->Modelo(), colunasItens());
        ajustarColunasDivergencia();
        EdtTotalItens->setText(QString::number(DbgItens->Dados().RecordCount()));
    });
    connect(DbgItens, &GradeResultSet::escolhido, this, [this] { executar([this] { MostrarContagemItem(); }); });

    MniZerarContagem = new QAction(QStringLiteral("&Zerar Contagem"), this);
    MniZerarContagem->setObjectName(QStringLiteral("MniZerarContagem"));
    MniExcluirItem = new QAction(QStringLiteral("E&xcluir Item"), this);
    MniExcluirItem->setObjectName(QStringLiteral("MniExcluirItem"));
    MniReAbrirContagem = new QAction(QStringLiteral("&Re-Abrir Contagem"), this);
    MniReAbrirContagem->setObjectName(QStringLiteral("MniReAbrirContagem"));
    connect(MniZerarContagem, &QAction::triggered, this, [this] { executar([this] { ZerarContagem(); }); });
    connect(MniExcluirItem, &QAction::triggered, this, [this] { executar([this] { ExcluirItem(); }); });
    connect(MniReAbrirContagem, &QAction::triggered, this, [this] { executar([this] { ReAbrirContagem(); }); });
    DbgItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    DbgItens->addActions({MniZerarContagem, MniExcluirItem, MniReAbrirContagem});

    connect(CbExibirItens, &QComboBox::currentIndexChanged, this, [this](int filtro) {
        executar([this, filtro] { AplicarFiltroItens(filtro); });
    });
    connect(BtnAtualizar, &QToolButton::clicked, this, [this] { executar([this] { RelerInventario(); }); });
    connect(BtnPlanilhaContagem, &QPushButton::clicked, this,
            [this] { executar([this] { EmitirRelatorio(ServicoRelatorios::RelatorioInventario::PlanilhaContagem); }); });

    auto *barra = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{lblTotal, EdtTotalItens, lblExibir, CbExibirItens, BtnPlanilhaContagem})
        barra->addWidget(w);
    barra->addStretch(1);
    barra->addWidget(BtnAtualizar);
    auto *v = new QVBoxLayout(pagina);
    v->addLayout(barra);
    v->addWidget(DbgItens, 1);
    PgcInventario->addTab(pagina, QStringLiteral("Itens"));
}

void TFrmInventario::criarPaginaContagemItem()
{
    auto *pagina = new QWidget(PgcInventario);
    pagina->setObjectName(QStringLiteral("TabContagemItem"));
    LblCodProdutoItem = ControlesInventario::rotuloCodigoProduto(QStringLiteral("LblCodProdutoItem"), pagina);
    auto *f = new QFormLayout;
    f->addRow(LblCodProdutoItem);
    const auto caixa = [pagina, f](const QString &nome, const QString &titulo) {
        auto *e = ControlesInventario::caixaLeitura(nome, titulo, pagina);
        f->addRow(titulo, e);
        return e;
    };
    EdtProdutoItem = caixa(QStringLiteral("EdtProdutoItem"), QStringLiteral("Produto"));
    EdtFabricanteItem = caixa(QStringLiteral("EdtFabricanteItem"), QStringLiteral("Fabricante"));
    EdtLocalizacaoItem = caixa(QStringLiteral("EdtLocalizacaoItem"), QStringLiteral("Localização"));
    EdtLoteItem = caixa(QStringLiteral("EdtLoteItem"), QStringLiteral("Lote"));
    EdtFabricacaoItem = caixa(QStringLiteral("EdtFabricacaoItem"), QStringLiteral("Fabricação"));
    EdtVencimentoItem = caixa(QStringLiteral("EdtVencimentoItem"), QStringLiteral("Vencimento"));
    EdtEstoqueItem = caixa(QStringLiteral("EdtEstoqueItem"), QStringLiteral("Estoque"));
    DbgContagemItem = new GradeResultSet(pagina);
    DbgContagemItem->setObjectName(QStringLiteral("DbgContagemItem"));
    DbgContagemItem->setAccessibleName(QStringLiteral("Contagens do Item"));
    DbgContagemItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *h = new QHBoxLayout(pagina);
    h->addLayout(f);
    h->addWidget(DbgContagemItem, 1);
    PgcInventario->addTab(pagina, QStringLiteral("Contagem do Item"));
}

// ------------------------------------------------------------------ items

void TFrmInventario::prepararItens(ResultSet &pItens)
{
    const int estoque = pItens.IndiceCampo(QStringLiteral("QtdEstoque"));
    const int contagem = pItens.IndiceCampo(QStringLiteral("QtdContagem"));
    const int localizacao = pItens.IndiceCampo(QStringLiteral("Localizacao"));
    const int tipo = pItens.IndiceCampo(QStringLiteral("Tipo"));
    const int item = pItens.IndiceCampo(QStringLiteral("CodInventarioItem"));
    const int historico = pItens.IndiceCampo(QStringLiteral("Historico"));
    pItens.AdicionarCalculado(QStringLiteral("QtdDivergencia"), TipoCampo::Inteiro, [estoque, contagem](const ResultSet &r) {
        return QVariant(r.Valor(contagem).toInt() - r.Valor(estoque).toInt());
    });
    pItens.AdicionarCalculado(QStringLiteral("Endereco"), TipoCampo::Texto, [this, localizacao, tipo](const ResultSet &r) {
        return QVariant(FormatarEndereco(r.Valor(localizacao).toString(),
                                         r.Valor(tipo).toString().toUpper() == QLatin1String("PALLET")));
    });
    // The reason being given on the divergence page, kept beside the list until it is stored.
    pItens.AdicionarCalculado(QStringLiteral("Historico2"), TipoCampo::Texto, [this, item, historico](const ResultSet &r) {
        const auto m = m_motivos.constFind(r.Valor(item).toInt());
        return m == m_motivos.constEnd() ? r.Valor(historico) : QVariant(m->second);
    });
    pItens.AdicionarCalculado(QStringLiteral("CdHistorico2"), TipoCampo::Inteiro, [this, item](const ResultSet &r) {
        const auto m = m_motivos.constFind(r.Valor(item).toInt());
        return QVariant(m == m_motivos.constEnd() ? 0 : m->first);
    });
    const QList<QPair<const char *, const char *>> titulos{
        {"CodProduto", "Código"},    {"Endereco", "Localização"}, {"DtFabricacao", "Fabricação"},
        {"DtVencimento", "Vencimento"}, {"QtdEstoque", "Estoque"}, {"QtdContagem", "Contag"},
        {"QtdDivergencia", "Diferença"}, {"NumeroContagem", "Contag"}, {"DataHora", "Dt.Hr.Contag"},
        {"Usuario", "Usuário"},      {"Historico", "Motivo da Divergêcia"}, {"Historico2", "Motivo da Divergêcia"}};
    for (const auto &[campo, titulo] : titulos)
        pItens.CampoPorNome(QString::fromLatin1(campo)).titulo = QString::fromUtf8(titulo);
}

void TFrmInventario::AtualizarItens()
{
    Aguarde aguarde;
    aguarde.Mensagem(QStringLiteral("Lendo itens do inventário..."));
    const int tipo = ObjInventario->Tipo;
    ResultSet itens = (tipo == TipoGeral || tipo == TipoGeografico) ? TInventario::PegarItensEndereco(ObjInventario->Codigo)
                                                                    : TInventario::PegarItensProduto(ObjInventario->Codigo);
    aguarde.Mensagem(QStringLiteral("Preparando ") + QString::number(itens.RecordCount()) + QStringLiteral(" itens..."));
    prepararItens(itens);
    // Whatever still blocks finishing is listed when the link is clicked.
    if (ObjInventario->Status == StatusEmContagem)
        LblFinalizar->setEnabled(true);
    // Address lists come ordered by address already: sorting them again costs a pass.
    const QString ordem = DbgItens->Dados().IndexFieldNames();
    if (!ordem.isEmpty())
        itens.SetIndexFieldNames(ordem);
    else if (EscopoDeProduto(tipo))
        itens.SetIndexFieldNames(QStringLiteral("Localizacao"));
    DbgItens->Carregar(std::move(itens));
    AplicarFiltroItens(CbExibirItens->currentIndex());
}

void TFrmInventario::AplicarFiltroItens(int pFiltro)
{
    ResultSet &itens = DbgItens->Dados();
    if (itens.CampoCount() == 0)
        return;
    const int status = itens.IndiceCampo(QStringLiteral("Status"));
    const int estoque = itens.IndiceCampo(QStringLiteral("QtdEstoque"));
    const int contagem = itens.IndiceCampo(QStringLiteral("QtdContagem"));
    const auto diferenca = [estoque, contagem](const ResultSet &r) { return r.Valor(contagem).toInt() - r.Valor(estoque).toInt(); };
    ResultSet::Filtro filtro;
    switch (pFiltro) {
    case FiltroDivergentes:
        filtro = [status](const ResultSet &r) { return r.Valor(status).toInt() == ItemDivergente; };
        break;
    case FiltroFaltas:
        filtro = [diferenca](const ResultSet &r) { return diferenca(r) < 0; };
        break;
    case FiltroSobras:
        filtro = [diferenca](const ResultSet &r) { return diferenca(r) > 0; };
        break;
    case FiltroNaoDivergentes:
        filtro = [status](const ResultSet &r) { return r.Valor(status).toInt() == ItemFechado; };
        break;
    case FiltroNaoContados:
        filtro = [status](const ResultSet &r) { return r.Valor(status).toInt() == ItemNaoContado; };
        break;
    default:
        break;
    }
    emAguardeSeLongo([&] { itens.SetFiltro(filtro); });
    m_filtroItens = filtro;
}

void TFrmInventario::FiltroItensAtivo(bool ativo) { DbgItens->Dados().SetFiltro(ativo ? m_filtroItens : ResultSet::Filtro()); }

void TFrmInventario::ordenarItens(int pColuna)
{
    ResultSet &itens = DbgItens->Dados();
    QString campo = DbgItens->Modelo().NomeDaColuna(pColuna);
    if (campo.isEmpty())
        return;
    // The display address sorts as its raw text (the same order, without formatting each row).
    if (campo.compare(QLatin1String("Endereco"), Qt::CaseInsensitive) == 0)
        campo = QStringLiteral("Localizacao");
    emAguardeSeLongo([&] { OrdenarColuna(itens, campo); });
}

void TFrmInventario::ajustarColunasDivergencia()
{
    arrumarColunas(DbgDivergencia, DbgItens->Modelo(), colunasDivergencia());
    // The items grid shows the stored reason, the divergence grid the reason being given.
    const int historico2 = DbgItens->Modelo().ColunaDoCampo(QStringLiteral("Historico2"));
    if (historico2 >= 0)
        DbgItens->setColumnHidden(historico2, true);
}

void TFrmInventario::emAguardeSeLongo(const std::function<void()> &passo)
{
    // Lists this long take a noticeable moment to filter or sort.
    if (DbgItens->Dados().TotalLinhas() <= 20000) {
        passo();
        return;
    }
    Aguarde aguarde;
    passo();
}

void TFrmInventario::itemAtualObrigatorio() const
{
    if (DbgItens->Dados().IsEmpty())
        LancarErro(QStringLiteral("Nenhum item selecionado."));
}

void TFrmInventario::conferirAdministrador() const
{
    const TUsuarioPerfil *perfil = vgUsuario ? vgUsuario->Perfil() : nullptr;
    if (!perfil || perfil->Nome.toUpper() != QLatin1String("ADMINISTRADOR"))
        LancarErro(QStringLiteral("Acesso não permitido a esta função. Solicite ao Gestor."));
}

// ------------------------------------------------------------------ item menu

void TFrmInventario::ZerarContagem()
{
    conferirAdministrador();
    itemAtualObrigatorio();
    if (ObjInventario->Status != StatusEmContagem)
        return;
    const ResultSet &item = DbgItens->Dados();
    PrepararHistorico();
    TInventario::RecontarItemInventario(ObjInventario->Codigo, item.AsString(QStringLiteral("Localizacao")),
                                        ObjInventario->Tipo == TipoPrioritario ? item.AsInt64(QStringLiteral("CodProduto")) : 0,
                                        *vgHistorico);
    AtualizarItens();
}

void TFrmInventario::ExcluirItem()
{
    itemAtualObrigatorio();
    if (ObjInventario->Status != StatusAberto && ObjInventario->Status != StatusEmContagem)
        return;
    const ResultSet &item = DbgItens->Dados();
    const bool produtos = ObjInventario->Tipo == TipoPrioritario;
    PrepararHistorico();
    TInventario::RemoverItemInventario(ObjInventario->Codigo, produtos ? item.AsInt64(QStringLiteral("CodProduto")) : 0,
                                       produtos ? QString() : item.AsString(QStringLiteral("Localizacao")), *vgHistorico);
    AtualizarItens();
    regraTipo();
}

void TFrmInventario::ReAbrirContagem()
{
    conferirAdministrador();
    itemAtualObrigatorio();
    const ResultSet &item = DbgItens->Dados();
    if (item.AsInteger(QStringLiteral("Status")) != ItemFechado)
        LancarErro(QStringLiteral("Item com atual diverência. Não é possível reabrir contagem."));
    if (ObjInventario->Status != StatusEmContagem)
        return;
    PrepararHistorico();
    TInventario::ReAbrircontagemitem(ObjInventario->Codigo, item.AsString(QStringLiteral("Localizacao")),
                                     item.AsInt64(QStringLiteral("CodProduto")), *vgHistorico);
    AtualizarItens();
}

// ------------------------------------------------------------------ "Contagem do Item"

void TFrmInventario::MostrarContagemItem()
{
    const ResultSet &item = DbgItens->Dados();
    if (item.IsEmpty() || item.AsString(QStringLiteral("CodProduto")).isEmpty())
        return;
    LblCodProdutoItem->setText(item.AsString(QStringLiteral("CodProduto")));
    EdtProdutoItem->setText(item.AsString(QStringLiteral("Produto")));
    EdtFabricanteItem->setText(item.AsString(QStringLiteral("Fabricante")));
    EdtLocalizacaoItem->setText(item.AsString(QStringLiteral("Endereco")));
    EdtLoteItem->setText(item.AsString(QStringLiteral("Lote")));
    const auto data = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    EdtFabricacaoItem->setText(data(item.AsDate(QStringLiteral("DtFabricacao"))));
    EdtVencimentoItem->setText(data(item.AsDate(QStringLiteral("DtVencimento"))));
    EdtEstoqueItem->setText(QString::number(item.AsInteger(QStringLiteral("QtdEstoque"))));
    ResultSet contagens = TInventario::PegarContagemItem(item.AsInteger(QStringLiteral("CodInventarioItem")));
    for (int c = 0; c < contagens.CampoCount(); ++c)
        contagens.CampoEm(c).visivel = false;
    const QList<QPair<const char *, const char *>> colunas{
        {"NumeroContagem", "Nr Cont"}, {"QtdContagem", "Qtde"}, {"DataHora", "Data Cont"}, {"Usuario", "Usuário"}};
    for (const auto &[campo, titulo] : colunas) {
        Campo &c = contagens.CampoPorNome(QString::fromLatin1(campo));
        c.visivel = true;
        c.titulo = QString::fromUtf8(titulo);
    }
    DbgContagemItem->Carregar(std::move(contagens));
    mostrarPagina(PagContagemItem, true);
    if (PgcInventario->currentIndex() != PagContagemItem)
        PgcInventario->setCurrentIndex(PagContagemItem);
}

// ------------------------------------------------------------------ reports

void TFrmInventario::EmitirRelatorio(ServicoRelatorios::RelatorioInventario pRelatorio)
{
    using R = ServicoRelatorios::RelatorioInventario;
    switch (pRelatorio) {
    case R::PlanilhaContagem:
        if (DbgItens->Dados().IsEmpty())
            LancarErro(QStringLiteral("Não há dados para gerar o relatório..."));
        // The rows as listed: the sheet of a recount is the "Exibir" choice printed.
        ServicoRelatorios::Atual().EmitirPlanilhaContagem(ObjInventario->Codigo, DbgItens->Dados().LinhasVisiveis(), this);
        return;
    case R::Ajustes:
    {
        // Checked as the report's own function; the workbench's function comes back either way.
        const auto restaurar = qScopeGuard([this] { vgCodigoFuncao = FuncoesAcesso::Inventario; });
        vgCodigoFuncao = FuncoesAcesso::RelatorioAjustes;
        ValidarAcesso();
        break;
    }
    default:
        break;
    }
    ServicoRelatorios::Atual().EmitirInventario(pRelatorio, ObjInventario->Codigo, this);
}
