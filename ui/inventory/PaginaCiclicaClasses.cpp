#include "PaginaCiclicaClasses.h"

#include "Erro.h"
#include "GradeResultSet.h"
#include "Mensagens.h"
#include "TfrmAguarde.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QStringList Classes{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
}

PaginaCiclicaClasses::PaginaCiclicaClasses(const ContextoCiclica &contexto, QWidget *pai) : PaginaCiclica(contexto, pai)
{
    setObjectName(QStringLiteral("TabClasses"));
    auto *grupo = new QGroupBox(QStringLiteral("Parâmetros da Contagem Cíclica"), this);
    EdtDiasSeparacao = novoNumero("EdtDiasSeparacao", 1, 3650);
    EdtLimiteA = novoNumero("EdtLimiteA", 1, 100);
    EdtLimiteB = novoNumero("EdtLimiteB", 1, 100);
    EdtContagensA = novoNumero("EdtContagensA", 1, 365);
    EdtContagensB = novoNumero("EdtContagensB", 1, 365);
    EdtContagensC = novoNumero("EdtContagensC", 1, 365);
    EdtCapacidade = novoNumero("EdtCapacidade", 1, 1000000);
    EdtDiasFaltas = novoNumero("EdtDiasFaltas", 0, 365);
    ChkRecontarDiferenca = new QCheckBox(QStringLiteral("Diferença encontrada volta no próximo plano"), grupo);
    ChkRecontarDiferenca->setObjectName(QStringLiteral("ChkRecontarDiferenca"));
    BtnGravarParametros = new QPushButton(QStringLiteral("&Gravar Parâmetros"), grupo);
    BtnGravarParametros->setObjectName(QStringLiteral("BtnGravarParametros"));
    auto *formA = new QFormLayout;
    formA->addRow(QStringLiteral("Dias de separação"), EdtDiasSeparacao);
    formA->addRow(QStringLiteral("Classe A até (% das linhas)"), EdtLimiteA);
    formA->addRow(QStringLiteral("Classes A e B até (%)"), EdtLimiteB);
    auto *formB = new QFormLayout;
    formB->addRow(QStringLiteral("Contagens por ano - A"), EdtContagensA);
    formB->addRow(QStringLiteral("Contagens por ano - B"), EdtContagensB);
    formB->addRow(QStringLiteral("Contagens por ano - C"), EdtContagensC);
    auto *formC = new QFormLayout;
    formC->addRow(QStringLiteral("Capacidade (posições por dia)"), EdtCapacidade);
    formC->addRow(QStringLiteral("Faltas dos últimos dias"), EdtDiasFaltas);
    formC->addRow(ChkRecontarDiferenca);
    auto *linhaGrupo = new QHBoxLayout(grupo);
    linhaGrupo->addLayout(formA);
    linhaGrupo->addLayout(formB);
    linhaGrupo->addLayout(formC);
    linhaGrupo->addWidget(BtnGravarParametros, 0, Qt::AlignBottom);

    CbFiltroClasse = new QComboBox(this);
    CbFiltroClasse->setObjectName(QStringLiteral("CbFiltroClasse"));
    CbFiltroClasse->addItem(QStringLiteral("Todas"));
    CbFiltroClasse->addItems(Classes);
    auto *lblFiltro = new QLabel(QStringLiteral("Classe"), this);
    lblFiltro->setBuddy(CbFiltroClasse);
    BtnCalcularClasses = new QPushButton(QStringLiteral("Calc&ular Classes"), this);
    BtnCalcularClasses->setObjectName(QStringLiteral("BtnCalcularClasses"));
    CbNovaClasse = new QComboBox(this);
    CbNovaClasse->setObjectName(QStringLiteral("CbNovaClasse"));
    CbNovaClasse->addItems(Classes);
    auto *lblNova = new QLabel(QStringLiteral("Nova classe"), this);
    lblNova->setBuddy(CbNovaClasse);
    BtnFixarClasse = new QPushButton(QStringLiteral("&Fixar Classe"), this);
    BtnFixarClasse->setObjectName(QStringLiteral("BtnFixarClasse"));
    BtnLiberarClasse = new QPushButton(QStringLiteral("&Liberar Classe"), this);
    BtnLiberarClasse->setObjectName(QStringLiteral("BtnLiberarClasse"));
    auto *acoes = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{lblFiltro, CbFiltroClasse, BtnCalcularClasses})
        acoes->addWidget(w);
    acoes->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{lblNova, CbNovaClasse, BtnFixarClasse, BtnLiberarClasse})
        acoes->addWidget(w);

    DbgClasses = NovaGrade(QStringLiteral("DbgClasses"), QStringLiteral("Classes dos produtos"));
    DbgClasses->setAccessibleDescription(QStringLiteral("Fixa marcada: a classe foi fixada por um supervisor"));
    DbgClasses->DefinirMarcacao(QStringLiteral("Fixa"));
    DbgClasses->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(grupo);
    tudo->addLayout(acoes);
    tudo->addWidget(DbgClasses, 1);

    const auto mostrandoErro = [this](void (PaginaCiclicaClasses::*acao)()) {
        return [this, acao] { ExecutarMostrandoErro([this, acao] { (this->*acao)(); }, this); };
    };
    connect(BtnGravarParametros, &QPushButton::clicked, this, mostrandoErro(&PaginaCiclicaClasses::GravarParametros));
    connect(BtnCalcularClasses, &QPushButton::clicked, this, mostrandoErro(&PaginaCiclicaClasses::CalcularClasses));
    connect(BtnFixarClasse, &QPushButton::clicked, this, mostrandoErro(&PaginaCiclicaClasses::FixarClasse));
    connect(BtnLiberarClasse, &QPushButton::clicked, this, mostrandoErro(&PaginaCiclicaClasses::LiberarClasse));
    connect(CbFiltroClasse, &QComboBox::currentIndexChanged, this, mostrandoErro(&PaginaCiclicaClasses::Atualizar));
}

QSpinBox *PaginaCiclicaClasses::novoNumero(const char *nome, int minimo, int maximo)
{
    auto *caixa = new QSpinBox(this);
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setRange(minimo, maximo);
    return caixa;
}

ParametrosCiclica PaginaCiclicaClasses::Parametros() const
{
    ParametrosCiclica p;
    p.DiasSeparacao = EdtDiasSeparacao->value();
    p.LimiteA = EdtLimiteA->value();
    p.LimiteB = EdtLimiteB->value();
    p.ContagensA = EdtContagensA->value();
    p.ContagensB = EdtContagensB->value();
    p.ContagensC = EdtContagensC->value();
    p.Capacidade = EdtCapacidade->value();
    p.DiasFaltas = EdtDiasFaltas->value();
    p.RecontarDiferenca = ChkRecontarDiferenca->isChecked();
    return p;
}

void PaginaCiclicaClasses::MostrarParametros(const ParametrosCiclica &p)
{
    EdtDiasSeparacao->setValue(p.DiasSeparacao);
    EdtLimiteA->setValue(p.LimiteA);
    EdtLimiteB->setValue(p.LimiteB);
    EdtContagensA->setValue(p.ContagensA);
    EdtContagensB->setValue(p.ContagensB);
    EdtContagensC->setValue(p.ContagensC);
    EdtCapacidade->setValue(p.Capacidade);
    EdtDiasFaltas->setValue(p.DiasFaltas);
    ChkRecontarDiferenca->setChecked(p.RecontarDiferenca);
}

void PaginaCiclicaClasses::Atualizar()
{
    // The boxes keep what the user is typing; they show the stored settings once.
    if (!m_parametrosMostrados) {
        MostrarParametros(ParametrosCiclica::Ler());
        m_parametrosMostrados = true;
    }
    Aguarde aguarde;
    const QString classe = CbFiltroClasse->currentIndex() > 0 ? CbFiltroClasse->currentText() : QString();
    ResultSet rs = ContagemCiclica::ListarClasses(classe);
    Titulos(rs, {{"CdProduto", "Cód.Prod."}, {"NmProduto", "Produto"}, {"Classe", "Classe"}, {"ClasseCalculada", "Calculada"},
                 {"QtLinhas", "Linhas Separadas"}, {"Fixa", "Fixa"}, {"DtCalculo", "Calculada em"}});
    DbgClasses->Carregar(std::move(rs));
}

void PaginaCiclicaClasses::GravarParametros()
{
    Parametros().Gravar(m_contexto.Historico());
    MostrarParametros(ParametrosCiclica::Ler());
    Mensagens::Informacao(QStringLiteral("Parâmetros gravados."), QString(), this);
}

void PaginaCiclicaClasses::CalcularClasses()
{
    int classificados = 0;
    {
        Aguarde aguarde;
        classificados = ContagemCiclica::CalcularClasses(ParametrosCiclica::Ler(), m_contexto.Historico());
    }
    Atualizar();
    Mensagens::Informacao(QStringLiteral("Classes calculadas: ") + QString::number(classificados) + QStringLiteral(" produtos."),
                          QString(), this);
}

qint64 PaginaCiclicaClasses::produtoSelecionado()
{
    if (!DbgClasses->IrParaSelecionada())
        return 0;
    return DbgClasses->Dados().AsInt64(QStringLiteral("CdProduto"));
}

void PaginaCiclicaClasses::FixarClasse()
{
    const qint64 produto = produtoSelecionado();
    if (produto == 0)
        throw Erro(QStringLiteral("Selecione o produto."));
    ContagemCiclica::FixarClasse(produto, CbNovaClasse->currentText(), m_contexto.Usuario(), m_contexto.Historico());
    Atualizar();
    DbgClasses->Dados().Locate({QStringLiteral("CdProduto")}, {produto});
    DbgClasses->MostrarLinhaAtual();
}

void PaginaCiclicaClasses::LiberarClasse()
{
    const qint64 produto = produtoSelecionado();
    if (produto == 0)
        throw Erro(QStringLiteral("Selecione o produto."));
    ContagemCiclica::LiberarClasse(produto, m_contexto.Historico());
    Atualizar();
    DbgClasses->Dados().Locate({QStringLiteral("CdProduto")}, {produto});
    DbgClasses->MostrarLinhaAtual();
}
