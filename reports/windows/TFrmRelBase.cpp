#include "TFrmRelBase.h"

#include "Aplicacao.h"
#include "ContextoPrincipal.h"
#include "Mensagens.h"
#include "Sistema.h"
#include "TeclaEnter.h"
#include "TUsuario.h"
#include "TfrmVisualizarRelatorio.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString nomeUsuario()
{
    const ContextoPrincipal *contexto = ContextoPrincipal::Atual();
    const std::shared_ptr<TUsuario> usuario = contexto ? contexto->Usuario() : nullptr;
    return usuario ? usuario->Nome : QString();
}

}

TFrmRelBase::TFrmRelBase(const QString &pCaption, QWidget *pai) : QDialog(pai)
{
    setWindowTitle(pCaption);

    PnHeader = new QFrame(this);
    PnHeader->setObjectName(QStringLiteral("PnHeader"));
    PnHeader->setAutoFillBackground(true);
    LblForm = new QLabel(QStringLiteral("Título do Relatório"), PnHeader);
    LblForm->setObjectName(QStringLiteral("LblForm"));
    auto *fechar = new QPushButton(QStringLiteral("X"), PnHeader);
    fechar->setObjectName(QStringLiteral("Image1"));
    fechar->setAccessibleName(QStringLiteral("Fechar"));
    fechar->setFlat(true);
    fechar->setFocusPolicy(Qt::NoFocus);
    auto *cabecalho = new QHBoxLayout(PnHeader);
    cabecalho->addWidget(LblForm, 1);
    cabecalho->addWidget(fechar);
    PnHeader->hide();

    Button1 = new QPushButton(QStringLiteral("Im&primir"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("&Fechar"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    FFiltros = new QVBoxLayout();
    auto *botoes = new QHBoxLayout();
    botoes->addStretch(1);
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PnHeader);
    layout->addLayout(FFiltros, 1);
    layout->addLayout(botoes);
    // Room for a filter list and its names at first opening; a window with a size of its
    // own sets it after this, and the size the user leaves is remembered.
    resize(520, 420);

    // Creation: the title label shows the caption.
    LblForm->setText(pCaption);
    connect(fechar, &QPushButton::clicked, this, &TFrmRelBase::Button2Click);
    connect(Button1, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { Button1Click(); }, this); });
    connect(Button2, &QPushButton::clicked, this, &TFrmRelBase::Button2Click);
}

DefinicaoRelatorio TFrmRelBase::Relatorio()
{
    DefinicaoRelatorio definicao = MontarRelatorio();
    definicao.titulo = windowTitle();
    if (!definicao.Mestre())
        definicao.DefinirConjunto(definicao.conjuntoMestre, CdsRelBase);
    VariaveisPadrao(definicao, Aplicacao::Titulo(), Sistema::VersaoSistema(), nomeUsuario());
    for (auto it = FVariaveis.cbegin(); it != FVariaveis.cend(); ++it)
        definicao.variaveis.insert(it.key(), it.value());
    return definicao;
}

void TFrmRelBase::Button1Click()
{
    TfrmVisualizarRelatorio::Mostrar(Relatorio(), this);
}

void TFrmRelBase::MostrarCabecalho() { PnHeader->show(); }

void TFrmRelBase::Button2Click()
{
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
        moldura->close();
    else
        close();
}

void TFrmRelBase::keyPressEvent(QKeyEvent *evento)
{
    // Enter cycles through this window's own controls, so that Esc still closes it.
    if (TeclaEnter::ComoTab(evento, this))
        return;
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        Button2Click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFrmRelBase::ImprimirLista(const QString &pTitulo, const ResultSet &pDados, QWidget *pai)
{
    std::vector<ColunaRelatorio> colunas;
    double largura = 0;
    for (const Campo &campo : pDados.Campos()) {
        if (!campo.visivel)
            continue;
        ColunaRelatorio c;
        c.titulo = campo.tituloExibido();
        c.campo = campo.nome;
        c.largura = std::clamp(campo.tamanho > 0 ? campo.tamanho * 1.6 : 22.0, 14.0, 70.0);
        const bool numero = campo.tipo == TipoCampo::Inteiro || campo.tipo == TipoCampo::Inteiro64
                            || campo.tipo == TipoCampo::Decimal || campo.tipo == TipoCampo::Moeda;
        c.alinhamento = numero ? Alinhamento::Direita : Alinhamento::Esquerda;
        largura += c.largura;
        colunas.push_back(c);
    }
    DefinicaoRelatorio d = RelatorioPadrao(pTitulo, pTitulo, QStringLiteral("TORVAN WMS"));
    if (largura > d.pagina.LarguraUtil())
        d.pagina.orientacao = QPageLayout::Landscape;
    // Columns wider than the sheet shrink in proportion.
    const double escala = std::min(1.0, d.pagina.LarguraUtil() / std::max(1.0, largura));
    for (ColunaRelatorio &c : colunas)
        c.largura *= escala;
    d.colunas = std::move(colunas);
    d.DefinirConjunto(d.conjuntoMestre, pDados);
    TFrmRelDefinido janela(pTitulo, std::move(d), pai);
    janela.Button1Click();
}

TFrmRelDefinido::TFrmRelDefinido(const QString &pCaption, DefinicaoRelatorio pDefinicao, QWidget *pai)
    : TFrmRelBase(pCaption, pai), FDefinicao(std::move(pDefinicao))
{
}
