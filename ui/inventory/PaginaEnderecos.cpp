#include "PaginaEnderecos.h"

#include "ApoioEscopo.h"
#include "BotaoImagem.h"
#include "ContextoInventario.h"
#include "GradeEscopo.h"
#include "Mensagens.h"
#include "RotuloLink.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Ativo = QStringLiteral("Ativo");
const QString DicaNivel = QStringLiteral("Nivel(Máscara) para Classificação");
constexpr int MaximoNiveis = 10;

QToolButton *botaoPesquisa(const char *nome, const QString &acessivel, QWidget *pai)
{
    auto *botao = new QToolButton(pai);
    botao->setText(QStringLiteral("..."));
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setAccessibleName(acessivel);
    botao->setToolTip(acessivel);
    return botao;
}

QToolButton *botaoNivel(int n, QWidget *pai)
{
    auto *botao = new QToolButton(pai);
    botao->setObjectName(QStringLiteral("BtnNivel%1").arg(n));
    botao->setCheckable(true);
    botao->setAutoRaise(true);
    botao->setToolTip(DicaNivel);
    botao->setAccessibleName(QStringLiteral("Nível %1").arg(n));
    botao->setAccessibleDescription(DicaNivel);
    QIcon icone;
    icone.addPixmap(FigurasEscopo::Nivel(n, true), QIcon::Normal, QIcon::On);
    icone.addPixmap(FigurasEscopo::Nivel(n, false), QIcon::Normal, QIcon::Off);
    botao->setIcon(icone);
    botao->setIconSize(QSize(24, 24));
    botao->setVisible(false);
    return botao;
}

// A caption over a list with the picture button of its operation.
QWidget *tituloLista(const QString &texto, QWidget *lista, BotaoImagem *botao, QWidget *pai)
{
    auto *linha = new QWidget(pai);
    auto *layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RotuloPara(texto, lista, linha), 1);
    layout->addWidget(botao);
    return linha;
}

}

PaginaEnderecos::PaginaEnderecos(ContextoInventario &contexto, QWidget *pai) : QWidget(pai), m_contexto(contexto)
{
    setObjectName(QStringLiteral("TabEnderecos"));
    montar();
    Fechar();
    m_grdSetores->CarregarLista(setoresVazia());
    m_grdSetores->DefinirMarcacao(Ativo);
    DefinirStatus(-1);
}

void PaginaEnderecos::executar(const std::function<void()> &acao)
{
    ExecutarMostrandoErro(acao, this);
}

void PaginaEnderecos::configurarGrade(GradeEscopo *grade, const char *nome, const QString &acessivel)
{
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setAccessibleName(acessivel);
    grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grade->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grade->DefinirPermissao([this] { return edicaoPermitida(); });
    grade->DefinirLarguraCampo(Ativo, 30);
}

QWidget *PaginaEnderecos::montarFaixa()
{
    m_grupoFaixa = new QGroupBox(QStringLiteral("> Faixa de Endereço <"), this);
    m_grupoFaixa->setObjectName(QStringLiteral("GbFaixaEndereco"));
    m_edtInicial = new QLineEdit(m_grupoFaixa);
    m_edtInicial->setObjectName(QStringLiteral("EdtEnderecoInicial"));
    m_edtFinal = new QLineEdit(m_grupoFaixa);
    m_edtFinal->setObjectName(QStringLiteral("EdtEnderecoFinal"));
    m_btnPesquisarInicial = botaoPesquisa("BtnPesquisarInicial", QStringLiteral("Pesquisar Endereço Inicial"), m_grupoFaixa);
    m_btnPesquisarFinal = botaoPesquisa("BtnPesquisarFinal", QStringLiteral("Pesquisar Endereço Final"), m_grupoFaixa);
    m_cbParidade = new QComboBox(m_grupoFaixa);
    m_cbParidade->setObjectName(QStringLiteral("CbTipoEndereco"));
    m_cbParidade->addItems({QStringLiteral("Todos"), QStringLiteral("Par"), QStringLiteral("Impar")});
    m_btnFiltro = new BotaoImagem(FigurasEscopo::Filtro(), QStringLiteral("Filtrar(Selecionar Produtos)"), m_grupoFaixa);
    m_btnFiltro->setObjectName(QStringLiteral("BtnFiltrar"));
    m_lnkFiltro = new RotuloLink(QStringLiteral("Aplicar &Filtro"), QStringLiteral("LblAplicarFiltro"), m_grupoFaixa);

    auto *niveis = new QHBoxLayout;
    niveis->setSpacing(0);
    for (int n = 1; n <= MaximoNiveis; ++n) {
        m_niveis << botaoNivel(n, m_grupoFaixa);
        niveis->addWidget(m_niveis.last());
    }
    niveis->addStretch(1);

    auto *layout = new QGridLayout(m_grupoFaixa);
    layout->addWidget(RotuloPara(QStringLiteral("I&nicial"), m_edtInicial, m_grupoFaixa), 0, 0);
    layout->addWidget(m_edtInicial, 0, 1);
    layout->addWidget(m_btnPesquisarInicial, 0, 2);
    layout->addWidget(RotuloPara(QStringLiteral("Fina&l"), m_edtFinal, m_grupoFaixa), 0, 3);
    layout->addWidget(m_edtFinal, 0, 4);
    layout->addWidget(m_btnPesquisarFinal, 0, 5);
    layout->addWidget(RotuloPara(QStringLiteral("Pari&dade"), m_cbParidade, m_grupoFaixa), 1, 0);
    layout->addWidget(m_cbParidade, 1, 1);
    layout->addLayout(niveis, 1, 2, 1, 4);
    auto *filtro = new QHBoxLayout;
    filtro->addStretch(1);
    filtro->addWidget(m_btnFiltro);
    filtro->addWidget(m_lnkFiltro);
    layout->addLayout(filtro, 2, 0, 1, 6);

    connect(m_edtInicial, &QLineEdit::textChanged, m_edtFinal, &QLineEdit::clear);
    connect(m_edtInicial, &QLineEdit::editingFinished, this, [this] { executar([this] { SairFaixa(false); }); });
    connect(m_edtFinal, &QLineEdit::editingFinished, this, [this] { executar([this] { SairFaixa(true); }); });
    connect(m_btnPesquisarInicial, &QToolButton::clicked, this, [this] { pesquisarEndereco(m_edtInicial, false); });
    connect(m_btnPesquisarFinal, &QToolButton::clicked, this, [this] { pesquisarEndereco(m_edtFinal, true); });
    connect(m_cbParidade, &QComboBox::currentIndexChanged, this, [this](int i) { executar([this, i] { paridadeAlterada(i); }); });
    connect(m_btnFiltro, &BotaoImagem::acionado, this, [this] { executar([this] { Filtrar(); }); });
    connect(m_lnkFiltro, &RotuloLink::clicked, this, [this] { executar([this] { Filtrar(); }); });
    return m_grupoFaixa;
}

void PaginaEnderecos::montar()
{
    m_grdSetores = new GradeEscopo(this);
    configurarGrade(m_grdSetores, "GrdSetores", QStringLiteral("Setores"));
    m_grdSetores->DefinirCliqueMarca([this](int linha) { executar([this, linha] { ClicarSetor(linha); }); });

    m_grdDisponiveis = new GradeEscopo(this);
    configurarGrade(m_grdDisponiveis, "GrdEnderecosDisponiveis", QStringLiteral("Endereços Disponíves para Inventariar"));
    m_grdDisponiveis->DefinirOrdenacao(QStringLiteral("Endereco"), QStringLiteral("nmEndereco"));
    m_btnInserir = new BotaoImagem(FigurasEscopo::Inserir(), QStringLiteral("Inserir Endereços para Inventariar"), this);
    m_btnInserir->setObjectName(QStringLiteral("BtnInserirEndereco"));

    m_grdEnderecos = new GradeEscopo(this);
    configurarGrade(m_grdEnderecos, "GrdEnderecos", QStringLiteral("Endereços p/ Inventariar"));
    m_grdEnderecos->DefinirOrdenacao(QStringLiteral("Endereco"), QStringLiteral("Localizacao"));
    m_btnRemover = new BotaoImagem(FigurasEscopo::Remover(), QStringLiteral("Remover Endereço do Inventário"), this);
    m_btnRemover->setObjectName(QStringLiteral("BtnRemoverEndereco"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(montarFaixa(), 3);
    topo->addWidget(m_grdSetores, 2);

    auto *disponiveis = new QVBoxLayout;
    disponiveis->addWidget(tituloLista(QStringLiteral("Endereços Dis&poníves para Inventariar"), m_grdDisponiveis, m_btnInserir, this));
    disponiveis->addWidget(m_grdDisponiveis, 1);
    auto *escopo = new QVBoxLayout;
    escopo->addWidget(tituloLista(QStringLiteral("Endereços p/ Inven&tariar"), m_grdEnderecos, m_btnRemover, this));
    escopo->addWidget(m_grdEnderecos, 1);
    auto *listas = new QHBoxLayout;
    listas->addLayout(disponiveis, 3);
    listas->addLayout(escopo, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(listas, 1);

    connect(m_btnInserir, &BotaoImagem::acionado, this, [this] { executar([this] { InserirEnderecos(); }); });
    connect(m_btnRemover, &BotaoImagem::acionado, this, [this] { executar([this] { RemoverEnderecos(); }); });
    connect(m_grdDisponiveis, &GradeEscopo::escolhido, this, [this] { executar([this] { EscolherDisponivel(); }); });
}

void PaginaEnderecos::DefinirStatus(int pStatusLista)
{
    m_status = pStatusLista;
    m_grupoFaixa->setEnabled(edicaoPermitida());
    m_btnInserir->setEnabled(edicaoPermitida());
    m_btnRemover->setEnabled(edicaoPermitida());
}

void PaginaEnderecos::DefinirNiveis(int xLenMasc)
{
    m_xLenMasc = qBound(0, xLenMasc, MaximoNiveis);
    paridadeAlterada(-1);
}

bool PaginaEnderecos::NivelSelecionado(int i) const
{
    return i >= 1 && i <= m_xLenMasc && m_niveis.at(i - 1)->isChecked();
}

bool PaginaEnderecos::niveisVisiveis() const { return m_cbParidade->currentIndex() > 0; }

// With -1 only the level images are brought in line with the list.
void PaginaEnderecos::paridadeAlterada(int indice)
{
    for (int n = 0; n < m_niveis.size(); ++n)
        m_niveis.at(n)->setVisible(niveisVisiveis() && n < m_xLenMasc);
    if (indice == 0)
        ListarEnderecosDisponiveis();
}
