#include "PaginaDiario.h"

#include "BotaoImagem.h"
#include "ContextoInventario.h"
#include "Erro.h"
#include "Funcoes.h"
#include "GradeResultSet.h"
#include "Mensagens.h"
#include "ApoioEscopo.h"
#include "RotuloLink.h"
#include "TEnderecoSetor.h"
#include "TInventario.h"
#include "TfrmAguarde.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace {

const QString Ativo = QStringLiteral("Ativo");
const QString TextoStatus = QStringLiteral("Endereços: ");

// Lists of this size show how far the marking went, every PassoProgresso rows.
constexpr int LinhasComProgresso = 1000;
constexpr int PassoProgresso = 500;

Campo campo(const QString &nome, TipoCampo tipo, const QString &titulo = QString(), bool visivel = true)
{
    Campo c;
    c.nome = nome;
    c.tipo = tipo;
    c.titulo = titulo;
    c.visivel = visivel;
    return c;
}

// CdsDiarioFaltas in the order the grid shows it; Endereco is the display form of
// NmEndereco, computed when the list is filled.
ResultSet diarioVazio()
{
    return ResultSet({campo(Ativo, TipoCampo::Inteiro),
                      campo(QStringLiteral("CdProduto"), TipoCampo::Inteiro64, QStringLiteral("Cód.Prod")),
                      campo(QStringLiteral("NmProduto"), TipoCampo::Texto, QStringLiteral("Descrição")),
                      campo(QStringLiteral("Endereco"), TipoCampo::Texto, QStringLiteral("Endereço")),
                      campo(QStringLiteral("NmEnderecoSetor"), TipoCampo::Texto, QStringLiteral("Setor")),
                      campo(QStringLiteral("nmEnderecoTipo"), TipoCampo::Texto, QStringLiteral("Tipo End.")),
                      campo(QStringLiteral("QtFaltaTotal"), TipoCampo::Inteiro, QStringLiteral("Faltas")),
                      campo(QStringLiteral("CdEndereco"), TipoCampo::Inteiro, QString(), false),
                      campo(QStringLiteral("NmEndereco"), TipoCampo::Texto, QString(), false),
                      campo(QStringLiteral("CdEnderecoSetor"), TipoCampo::Inteiro, QString(), false)});
}

ResultSet setoresVazios()
{
    return ResultSet({campo(Ativo, TipoCampo::Inteiro, QStringLiteral(".")),
                      campo(QStringLiteral("cdEnderecoSetor"), TipoCampo::Inteiro, QStringLiteral("Cód")),
                      campo(QStringLiteral("nmEnderecoSetor"), TipoCampo::Texto, QStringLiteral("Setor"))});
}

// Gives every mark of the list one value at once: on a copy without sort order (so no row
// is re-sorted), loaded back as a whole; the current row stays.
void definirMarcas(GradeResultSet &grade, int valor)
{
    ResultSet lista = grade.Dados();
    const QString chaves = lista.IndexFieldNames();
    lista.SetIndexFieldNames(QString());
    const int atual = lista.RecNo();
    const int indice = lista.IndiceCampo(Ativo);
    for (int i = 0; i < lista.RecordCount(); ++i) {
        lista.SetRecNo(i);
        lista.SetValor(indice, valor);
        lista.Post();
    }
    lista.SetRecNo(atual);
    lista.SetIndexFieldNames(chaves);
    grade.Carregar(std::move(lista));
}

// A click or Space in a grid's mark column goes through the page: the mark flips only
// when permitido() says so, and depois() follows.
class ControleMarcacao final : public QObject
{
public:
    ControleMarcacao(GradeResultSet *grade, std::function<bool()> permitido, std::function<void()> depois)
        : QObject(grade), m_grade(grade), m_permitido(std::move(permitido)), m_depois(std::move(depois))
    {
        grade->viewport()->installEventFilter(this);
        grade->installEventFilter(this);
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        QModelIndex indice;
        if (objeto == m_grade->viewport() && evento->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(evento);
            if (mouse->button() != Qt::LeftButton)
                return false;
            indice = m_grade->indexAt(mouse->position().toPoint());
        } else if (objeto == m_grade && evento->type() == QEvent::KeyPress
                   && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Space) {
            indice = m_grade->currentIndex();
        }
        if (!indice.isValid() || !m_grade->Modelo().EhMarcacao(indice.column()))
            return false;
        if (m_permitido()) {
            m_grade->Modelo().InverterMarcacao(indice.row(), indice.column());
            m_depois();
        }
        return true;
    }

private:
    GradeResultSet *m_grade;
    std::function<bool()> m_permitido;
    std::function<void()> m_depois;
};

QCheckBox *caixaMarcacao(QWidget *pai, const char *nome, const QString &texto, bool marcada)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setChecked(marcada);
    return c;
}

void negrito(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

}

PaginaDiario::PaginaDiario(ContextoInventario &contexto, QWidget *pai) : QWidget(pai), m_contexto(contexto)
{
    setObjectName(QStringLiteral("TabDiario"));
    setAccessibleName(QStringLiteral("Diário"));
    montar();
    conectar();
    escolhaAlterada();
    recarregarSetores();
}

PaginaDiario::~PaginaDiario() = default;

// ---------------------------------------------------------------- layout

QWidget *PaginaDiario::montarEscolhas()
{
    auto *escolhas = new QWidget(this);

    auto *tipo = new QGroupBox(QStringLiteral("> Tipo de Inventário <"), escolhas);
    RbPrioritario = new QRadioButton(QStringLiteral("&Prioritário"), tipo);
    RbPrioritario->setObjectName(QStringLiteral("RbPrioritario"));
    RbGeografico = new QRadioButton(QStringLiteral("&Geográfico"), tipo);
    RbGeografico->setObjectName(QStringLiteral("RbGeografico"));
    negrito(RbPrioritario);
    negrito(RbGeografico);
    auto *grupoTipo = new QButtonGroup(tipo);
    grupoTipo->addButton(RbPrioritario);
    grupoTipo->addButton(RbGeografico);
    auto *colunaTipo = new QVBoxLayout(tipo);
    colunaTipo->addWidget(RbPrioritario);
    colunaTipo->addWidget(RbGeografico);

    auto *filtros = new QGroupBox(QStringLiteral("> Filtros <"), escolhas);
    ChkFaltaSeparacao = caixaMarcacao(filtros, "ChkFaltaSeparacao", QStringLiteral("Falta na &Separação"), true);
    ChkEstoqueNegativo = caixaMarcacao(filtros, "ChkEstoqueNegativo", QStringLiteral("Estoque &Negativo"), false);
    auto *colunaFiltros = new QVBoxLayout(filtros);
    colunaFiltros->addWidget(ChkFaltaSeparacao);
    colunaFiltros->addWidget(ChkEstoqueNegativo);

    auto *faltas = new QGroupBox(escolhas);
    faltas->setAccessibleName(QStringLiteral("Faltas"));
    ChkFaltasPicking = caixaMarcacao(faltas, "ChkFaltasPicking", QStringLiteral("Faltas em Pic&king"), true);
    ChkFaltasPallet = caixaMarcacao(faltas, "ChkFaltasPallet", QStringLiteral("Faltas em Pa&llet"), true);
    BtnFiltrarDiario = new BotaoImagem(FigurasEscopo::Filtro(), QStringLiteral("Filtrar(Selecionar Produtos)"), faltas);
    BtnFiltrarDiario->setObjectName(QStringLiteral("BtnFiltrarDiario"));
    BtnFiltrarDiario->setFocusPolicy(Qt::NoFocus); // the link beside it takes the keyboard
    LblAplicarFiltro = new RotuloLink(QStringLiteral("Aplicar &Filtro"), QStringLiteral("LblAplicarFiltro"), faltas,
                                      {QColor(Qt::darkBlue)});
    auto *colunaFaltas = new QGridLayout(faltas);
    colunaFaltas->addWidget(ChkFaltasPicking, 0, 0);
    colunaFaltas->addWidget(ChkFaltasPallet, 1, 0);
    colunaFaltas->addWidget(BtnFiltrarDiario, 0, 1, 2, 1);
    colunaFaltas->addWidget(LblAplicarFiltro, 0, 2, 2, 1);

    ChkGerarCheckList = caixaMarcacao(escolhas, "ChkGerarCheckList", QStringLiteral("Gerar &Checklist"), false);
    negrito(ChkGerarCheckList);

    auto *linha = new QHBoxLayout(escolhas);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(tipo);
    linha->addWidget(filtros);
    linha->addWidget(faltas);
    linha->addWidget(ChkGerarCheckList);
    linha->addStretch(1);
    return escolhas;
}

void PaginaDiario::montar()
{
    m_grupos = montarEscolhas();

    GrdSetorDiario = new GradeResultSet(this);
    GrdSetorDiario->setObjectName(QStringLiteral("GrdSetorDiario"));
    GrdSetorDiario->setAccessibleName(QStringLiteral("Setores"));
    GrdSetorDiario->DefinirMarcacao(Ativo);
    GrdSetorDiario->DefinirOrdenacaoPorTitulo(false);
    GrdSetorDiario->DefinirLarguraCampo(Ativo, 20);
    GrdSetorDiario->setMaximumWidth(260);

    GrdDiario = new GradeResultSet(this);
    GrdDiario->setObjectName(QStringLiteral("GrdDiario"));
    GrdDiario->setAccessibleName(QStringLiteral("Itens do diário"));
    GrdDiario->DefinirMarcacao(Ativo);
    GrdDiario->DefinirOrdenacaoPorTitulo(false);
    GrdDiario->Carregar(diarioVazio());
    GrdDiario->DefinirLarguraCampo(Ativo, 32);

    auto *grades = new QHBoxLayout;
    grades->addWidget(GrdSetorDiario);
    grades->addWidget(GrdDiario, 1);
    auto *pagina = new QVBoxLayout(this);
    pagina->addWidget(m_grupos);
    pagina->addLayout(grades, 1);
}

void PaginaDiario::conectar()
{
    const auto filtrar = [this] { ExecutarMostrandoErro([this] { AplicarFiltro(); }, this); };
    connect(LblAplicarFiltro, &QPushButton::clicked, this, filtrar);
    connect(BtnFiltrarDiario, &BotaoImagem::acionado, this, filtrar);
    connect(RbPrioritario, &QRadioButton::toggled, this, &PaginaDiario::escolhaAlterada);
    connect(RbGeografico, &QRadioButton::toggled, this, &PaginaDiario::escolhaAlterada);
    // "Falta na Separação" and "Estoque Negativo": exactly one of the two.
    connect(ChkFaltaSeparacao, &QCheckBox::toggled, this, [this](bool marcada) {
        ChkEstoqueNegativo->setChecked(!marcada);
        FecharLista();
    });
    connect(ChkEstoqueNegativo, &QCheckBox::toggled, this, [this](bool marcada) {
        ChkFaltaSeparacao->setChecked(!marcada);
        FecharLista();
    });
    connect(ChkFaltasPicking, &QCheckBox::toggled, this, &PaginaDiario::FecharLista);
    connect(ChkFaltasPallet, &QCheckBox::toggled, this, &PaginaDiario::FecharLista);
    connect(GrdDiario->horizontalHeader(), &QHeaderView::sectionClicked, this, &PaginaDiario::tituloDiario);
    connect(GrdSetorDiario->horizontalHeader(), &QHeaderView::sectionClicked, this, &PaginaDiario::tituloSetores);
    // A sector mark flips only while the inventory is open, and the list no longer holds.
    new ControleMarcacao(
        GrdSetorDiario, [this] { return m_contexto.StatusInventario() == 0; }, [this] { FecharLista(); });
}

void PaginaDiario::escolhaAlterada()
{
    const bool geografico = RbGeografico->isChecked();
    ChkFaltasPicking->setVisible(geografico);
    ChkFaltasPallet->setVisible(geografico);
    FecharLista();
}

// ---------------------------------------------------------------- lists

const ResultSet &PaginaDiario::Diario() const { return GrdDiario->Dados(); }

const ResultSet &PaginaDiario::Setores() const { return GrdSetorDiario->Dados(); }

void PaginaDiario::recarregarSetores()
{
    ResultSet lista = setoresVazios();
    ResultSet setores = TEnderecoSetor::Pesquisar(QString(), QString(), QString());
    for (setores.First(); !setores.Eof(); setores.Next())
        lista.AppendRow({0, setores.Valor(QStringLiteral("cdEnderecoSetor")), setores.Valor(QStringLiteral("nmEnderecoSetor"))});
    lista.SetIndexFieldNames(QStringLiteral("cdEnderecoSetor"));
    lista.First();
    GrdSetorDiario->Carregar(std::move(lista));
}

void PaginaDiario::FecharLista()
{
    if (!m_listaAberta)
        return;
    m_listaAberta = false;
    GrdDiario->Carregar(diarioVazio());
    m_contexto.DefinirTextoStatus(TextoStatus);
}

void PaginaDiario::Limpar()
{
    FecharLista();
    recarregarSetores();
}

void PaginaDiario::DefinirStatus(int pStatusLista) { m_grupos->setEnabled(pStatusLista == 0); }

void PaginaDiario::tituloDiario(int coluna)
{
    const QString nome = GrdDiario->Modelo().NomeDaColuna(coluna);
    if (nome.compare(Ativo, Qt::CaseInsensitive) == 0)
        InverterSelecaoDiario();
    else if (!nome.isEmpty())
        OrdenarColuna(GrdDiario->Dados(), nome == QStringLiteral("Endereco") ? QStringLiteral("NmEndereco") : nome);
}

void PaginaDiario::tituloSetores(int coluna)
{
    const QString nome = GrdSetorDiario->Modelo().NomeDaColuna(coluna);
    if (nome.compare(Ativo, Qt::CaseInsensitive) != 0) {
        if (!nome.isEmpty())
            OrdenarColuna(GrdSetorDiario->Dados(), nome);
        return;
    }
    // Every mark becomes the opposite of the first row's.
    ResultSet &setores = GrdSetorDiario->Dados();
    if (setores.IsEmpty() || m_contexto.StatusInventario() != 0)
        return;
    definirMarcas(*GrdSetorDiario, setores.ValorEm(0, setores.IndiceCampo(Ativo)).toInt() == 1 ? 0 : 1);
}

void PaginaDiario::InverterSelecaoDiario()
{
    definirMarcas(*GrdDiario, SelDiario ? 1 : 0);
    SelDiario = !SelDiario;
}

QList<int> PaginaDiario::setoresMarcados() const
{
    QList<int> codigos;
    const ResultSet &setores = GrdSetorDiario->Dados();
    const int marca = setores.IndiceCampo(Ativo);
    const int codigo = setores.IndiceCampo(QStringLiteral("cdEnderecoSetor"));
    for (int i = 0; i < setores.RecordCount(); ++i)
        if (setores.ValorEm(i, marca).toInt() == 1)
            codigos << setores.ValorEm(i, codigo).toInt();
    return codigos;
}

// The address type the shortages are analysed for: one type when only its box is checked.
QString PaginaDiario::tipoEndereco() const
{
    if (ChkFaltasPicking->isChecked() && !ChkFaltasPallet->isChecked())
        return QStringLiteral("Picking");
    if (ChkFaltasPallet->isChecked() && !ChkFaltasPicking->isChecked())
        return QStringLiteral("Pallet");
    return QString();
}

// ---------------------------------------------------------------- filter

void PaginaDiario::AplicarFiltro()
{
    if (!RbPrioritario->isChecked() && !RbGeografico->isChecked())
        m_contexto.LancarErro(QStringLiteral("Selecione o tipo de inventário."));
    const QList<int> setores = setoresMarcados();
    const QString tipo = tipoEndereco();
    try {
        Aguarde aguarde;
        ResultSet analise = ChkEstoqueNegativo->isChecked()
                                ? TInventario::EstoqueNegativo(tipo, setores)
                            : RbPrioritario->isChecked()
                                ? TInventario::DiarioFaltas(m_contexto.DataInicial(), m_contexto.DataFinal(), tipo, setores)
                                : TInventario::GeograficoFaltas(m_contexto.DataInicial(), m_contexto.DataFinal(), tipo, setores);
        GrdDiario->Carregar(listaDiaria(std::move(analise)));
    } catch (const Erro &e) {
        falhar(QStringLiteral("Ocorreu um erro: ") + e.mensagem());
    }
    m_listaAberta = true;
    const int linhas = GrdDiario->Dados().RecordCount();
    if (linhas == 0) {
        m_contexto.DefinirTextoStatus(TextoStatus);
        recarregarSetores();
    } else {
        m_contexto.DefinirTextoStatus(TextoStatus + QString::number(linhas));
    }
}

// The analysis rows in the grid's columns, every one selected.
ResultSet PaginaDiario::listaDiaria(ResultSet analise) const
{
    ResultSet lista = diarioVazio();
    const int total = analise.RecordCount();
    int numero = 0;
    for (analise.First(); !analise.Eof(); analise.Next()) {
        const QString endereco = analise.AsString(QStringLiteral("NmEndereco"));
        const QString tipo = analise.AsString(QStringLiteral("nmEnderecoTipo"));
        lista.AppendRow({1, analise.Valor(QStringLiteral("CdProduto")), analise.Valor(QStringLiteral("NmProduto")),
                         m_contexto.FormatarEndereco(endereco, tipo.toUpper() == QStringLiteral("PALLET")),
                         analise.Valor(QStringLiteral("NmEnderecoSetor")), tipo, analise.Valor(QStringLiteral("QtFaltaTotal")),
                         analise.Valor(QStringLiteral("CdEndereco")), endereco, analise.Valor(QStringLiteral("CdEnderecoSetor"))});
        ++numero;
        if (total >= LinhasComProgresso && (numero % PassoProgresso == 0 || numero == total))
            TfrmAguarde::MensagemAguarde(QStringLiteral("Proc: ") + QString::number(numero) + QStringLiteral(" de ")
                                         + QString::number(total));
    }
    lista.First();
    return lista;
}

// ---------------------------------------------------------------- save

std::vector<InventarioDiario::Linha> PaginaDiario::linhasMarcadas() const
{
    std::vector<InventarioDiario::Linha> linhas;
    const ResultSet &lista = GrdDiario->Dados();
    const int marca = lista.IndiceCampo(Ativo);
    const int produto = lista.IndiceCampo(QStringLiteral("CdProduto"));
    const int endereco = lista.IndiceCampo(QStringLiteral("CdEndereco"));
    for (int i = 0; i < lista.RecordCount(); ++i)
        if (lista.ValorEm(i, marca).toInt() == 1)
            linhas.push_back({lista.ValorEm(i, produto).toLongLong(), lista.ValorEm(i, endereco).toInt()});
    return linhas;
}

void PaginaDiario::validarSelecao(const std::vector<InventarioDiario::Linha> &linhas, const QString &separados) const
{
    if (linhas.empty())
        m_contexto.LancarErro(QStringLiteral("Selecione os produtos/endereços que ocorreram os cortes."));
    // Both types, or neither: the analysis mixed picking and pallet addresses.
    if (RbGeografico->isChecked() && tipoEndereco().isEmpty())
        m_contexto.LancarErro(QStringLiteral("Gere ") + separados + QStringLiteral(" separados para Picking e Pallet."));
}

void PaginaDiario::Gravar(THistorico &pHistorico)
{
    if (!m_listaAberta)
        m_contexto.LancarErro(QStringLiteral("Aplicar Filtro para selecionar os itens antes de salvar o inventário!"));
    const std::vector<InventarioDiario::Linha> linhas = linhasMarcadas();
    if (ChkGerarCheckList->isChecked())
        gerarCheckList(linhas);
    else
        salvarInventario(linhas, pHistorico);
}

void PaginaDiario::salvarInventario(const std::vector<InventarioDiario::Linha> &linhas, THistorico &pHistorico)
{
    validarSelecao(linhas, QStringLiteral("inventário"));
    if (m_contexto.DataInicial() < QDate::currentDate())
        m_contexto.LancarErro(QStringLiteral("Data Inválida!\nA data não pode ser inferior a data atual."));
    TInventario registro;
    registro.Data = m_contexto.DataInicial();
    registro.Usuario = m_contexto.NomeUsuario();
    int codigo = 0;
    try {
        Aguarde aguarde;
        codigo = InventarioDiario::SalvarInventario(registro, RbPrioritario->isChecked(), tipoEndereco(), linhas, pHistorico);
    } catch (const Erro &e) {
        falhar(QStringLiteral("Ocorreu um erro: ") + e.mensagem());
    }
    FecharLista();
    Mensagens::Informacao(TInventario::MensagemNovoInventario(codigo), QString(), this);
}

void PaginaDiario::gerarCheckList(const std::vector<InventarioDiario::Linha> &linhas)
{
    validarSelecao(linhas, QStringLiteral("CheckList"));
    int idCheckList = 0;
    try {
        Aguarde aguarde;
        idCheckList = InventarioDiario::GerarCheckList(RbPrioritario->isChecked(), tipoEndereco(), m_contexto.CodigoUsuario(), linhas);
    } catch (const Erro &e) {
        falhar(QStringLiteral("Ocorreu um erro: ") + e.mensagem());
    }
    Mensagens::Informacao(InventarioDiario::MensagemCheckListGerado(idCheckList), QString(), this);
    FecharLista();
}

// An analysis or write error closes the list before it is raised.
void PaginaDiario::falhar(const QString &texto)
{
    FecharLista();
    m_contexto.LancarErro(texto);
}
