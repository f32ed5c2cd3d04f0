// The main window: construction, start-up configuration and the frame's background.
#include "TfrmPadraoPrincipal.h"

#include "Aplicacao.h"
#include "Erro.h"
#include "Funcoes.h"
#include "IconesAtalhos.h"
#include "Inicializacao.h"
#include "Log.h"
#include "LugarDasJanelas.h"
#include "Mensagens.h"
#include "PastaPrograma.h"
#include "Sistema.h"
#include "TImpressora.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QPainter>
#include <QVBoxLayout>

TfrmPadraoPrincipal::TfrmPadraoPrincipal(QWidget *pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(Aplicacao::TituloJanelaPrincipal());
    setMinimumSize(800, 500);

    auto *centro = new QWidget(this);
    auto *layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mdiPrincipal = new QMdiArea(centro);
    mdiPrincipal->viewport()->installEventFilter(this);
    mdiPrincipal->setObjectName(QStringLiteral("mdiPrincipal"));
    mdiPrincipal->setAccessibleName(QStringLiteral("Área de trabalho"));
    mdiPrincipal->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiPrincipal->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lugares = new LugarDasJanelas(mdiPrincipal);
    layout->addWidget(mdiPrincipal, 1);
    pnlMiniaturas = new QWidget(centro);
    pnlMiniaturas->setObjectName(QStringLiteral("pnlMiniaturas"));
    pnlMiniaturas->setAccessibleName(QStringLiteral("Janelas abertas"));
    pnlMiniaturas->setFixedHeight(122);
    new QHBoxLayout(pnlMiniaturas);
    pnlMiniaturas->layout()->setContentsMargins(4, 4, 4, 4);
    pnlMiniaturas->setVisible(false);
    layout->addWidget(pnlMiniaturas);
    setCentralWidget(centro);

    criarAtalhos();
    criarMenusBase();
    criarBarraStatus();
    atualizarFundo();

    // Every change of the active child window recomputes the shortcut bar.
    connect(mdiPrincipal, &QMdiArea::subWindowActivated, this, [this] { HabilitarAtalhos(); });

    m_encerrar = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
    HabilitarAtalhos();
}

TfrmPadraoPrincipal::~TfrmPadraoPrincipal()
{
    // The frame announces active-window changes while the base classes take the child
    // windows down: nothing of that may reach this half-destroyed window.
    disconnect(mdiPrincipal, nullptr, this, nullptr);
    for (QMdiSubWindow *moldura : mdiPrincipal->subWindowList())
        if (moldura->widget())
            disconnect(moldura->widget(), nullptr, this, nullptr);
}

bool TfrmPadraoPrincipal::Criar(const QStringList &argumentos)
{
    const bool desenvolvimento = Sistema::ExecucaoDesenvolvimento();
    if (!Inicializacao::VerificarLancamento(argumentos, desenvolvimento)) {
        m_encerrado = true;
        return false;
    }
    vgNomeComputador = Sistema::NomeComputador();
    vgPath = PastaPrograma::caminho();
    vgArquivoRelatorios = Inicializacao::LocalizarArquivoRelatorios(vgPath);
    if (vgArquivoRelatorios.isEmpty())
        Mensagens::Erro(QStringLiteral("Não foi possível encontrar o arquivo de relatórios ArvioWMS.rav"),
                        QStringLiteral("Erro"), this);
    LerConfiguracao();
    if (!desenvolvimento)
        Inicializacao::AplicarEstilo();
    return true;
}

void TfrmPadraoPrincipal::LerConfiguracao()
{
    const QString arquivo = vgPath + QStringLiteral("ArvioWMS.ini");
    try {
        vgImpressora = TImpressora::LerConfiguracao(arquivo);
    } catch (const Erro &) {
        vgImpressora.reset();
    }
    try {
        CarregarChaveSenha(arquivo);
    } catch (const Erro &e) {
        // A wrong key would make every stored password unreadable: say so, keep the built-in one.
        LogError(e.mensagem());
        Mensagens::Erro(e.mensagem(), QStringLiteral("Erro"), this);
    }
}

void TfrmPadraoPrincipal::Executar(const std::function<void()> &acao) { ExecutarMostrandoErro(acao, this); }

void TfrmPadraoPrincipal::atualizarFundo()
{
    // The shell colour ignores the style; the logo sits in the middle of the client area.
    const QSize tamanho = mdiPrincipal->viewport()->size().expandedTo(QSize(1, 1));
    QPixmap fundo(tamanho);
    fundo.fill(Aplicacao::CorShell());
    QPainter p(&fundo);
    const QPixmap logo = IconesAtalhos::Logo();
    p.drawPixmap((tamanho.width() - logo.width()) / 2, (tamanho.height() - logo.height()) / 2, logo);
    p.end();
    mdiPrincipal->setBackground(QBrush(fundo));
}

// The frame's client area is resized after the main window: the background follows it.
bool TfrmPadraoPrincipal::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == mdiPrincipal->viewport() && evento->type() == QEvent::Resize)
        atualizarFundo();
    return QMainWindow::eventFilter(objeto, evento);
}
