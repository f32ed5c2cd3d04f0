// The main window's shortcut bar: the standard operations, their keys and buttons, and what
// the active standard window offers.
#include "TfrmPadraoPrincipal.h"

#include "BotaoImagem.h"
#include "IconesAtalhos.h"
#include "Sistema.h"
#include "TfrmPadrao.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>

namespace {

struct DefinicaoAtalho
{
    TAtalhos atalho;
    const char *nomeAcao;
    const char *nomeBotao;
    const char *dica;
    const char *dicaAcao;
    QKeySequence tecla;
    IconesAtalhos::Figura figura;
};

const DefinicaoAtalho atalhosDaBarra[] = {
    {aNovo, "actNovo", "btnNovo", "Novo", "Novo", QKeySequence(Qt::CTRL | Qt::Key_N), IconesAtalhos::Figura::Novo},
    {aSalvar, "actSalvar", "btnSalvar", "Salvar", "Salvar", QKeySequence(Qt::CTRL | Qt::Key_S), IconesAtalhos::Figura::Salvar},
    {aCancelar, "actCancelar", "btnCancelar", "Cancelar", "Cancelar", QKeySequence(Qt::Key_Escape),
     IconesAtalhos::Figura::Cancelar},
    {aExcluir, "actExcluir", "btnExcluir", "Excluir", "Excluir", QKeySequence(), IconesAtalhos::Figura::Excluir},
    {aPesquisar, "actPesquisar", "btnPesquisar", "Pesquisar", "Pesquisar/Atualizar", QKeySequence(Qt::Key_F5),
     IconesAtalhos::Figura::Pesquisar},
    {aImprimir, "actImprimir", "btnImprimir", "Imprimir", "Imprimir", QKeySequence(Qt::CTRL | Qt::Key_P),
     IconesAtalhos::Figura::Imprimir},
    {aExportar, "actExportar", "btnExportar", "Exportar", "Exportar", QKeySequence(Qt::Key_F12),
     IconesAtalhos::Figura::Exportar},
};

QString texto(const char *utf8) { return QString::fromUtf8(utf8); }

BotaoImagem *novoBotao(IconesAtalhos::Figura figura, const QString &dica, const QString &nome, QWidget *pai)
{
    auto *botao = new BotaoImagem(IconesAtalhos::Desenhar(figura), dica, pai);
    botao->setObjectName(nome);
    botao->setFixedSize(44, 42);
    return botao;
}

}

void TfrmPadraoPrincipal::criarAtalhos()
{
    auto *barra = new QToolBar(QStringLiteral("Atalhos"), this);
    barra->setObjectName(QStringLiteral("pnlAtalhos"));
    barra->setMovable(false);
    barra->setFloatable(false);
    barra->toggleViewAction()->setVisible(false);
    auto *conteudo = new QWidget(barra);
    auto *linha = new QHBoxLayout(conteudo);
    linha->setContentsMargins(6, 2, 6, 2);
    linha->setSpacing(10);

    for (const DefinicaoAtalho &d : atalhosDaBarra) {
        auto *acao = new QAction(texto(d.dica), this);
        acao->setObjectName(texto(d.nomeAcao));
        acao->setToolTip(texto(d.dicaAcao));
        acao->setStatusTip(texto(d.dicaAcao));
        if (!d.tecla.isEmpty())
            acao->setShortcut(d.tecla);
        acao->setShortcutContext(Qt::WindowShortcut);
        addAction(acao);
        const TAtalhos atalho = d.atalho;
        connect(acao, &QAction::triggered, this, [this, atalho] { ExecutarAtalho(atalho); });
        m_acoes[atalho] = acao;

        BotaoImagem *botao = novoBotao(d.figura, texto(d.dica), texto(d.nomeBotao), conteudo);
        connect(botao, &BotaoImagem::acionado, this, [this, atalho] { ExecutarAtalho(atalho); });
        connect(botao, &BotaoImagem::entrou, this, &TfrmPadraoPrincipal::FecharMiniaturas);
        m_botoes[atalho] = botao;
        linha->addWidget(botao);
    }

    const auto botaoSempreAtivo = [&](IconesAtalhos::Figura figura, const QString &dica, const QString &nome) {
        BotaoImagem *botao = novoBotao(figura, dica, nome, conteudo);
        botao->DefinirSempreColorivel(true);
        botao->DefinirExigeCor(true);
        connect(botao, &BotaoImagem::entrou, this, &TfrmPadraoPrincipal::FecharMiniaturas);
        linha->addWidget(botao);
        return botao;
    };
    btnLogOn = botaoSempreAtivo(IconesAtalhos::Figura::LogOn, QStringLiteral("LogOn"), QStringLiteral("btnLogOn"));
    connect(btnLogOn, &BotaoImagem::acionado, this, [this] { Executar([this] { AlterarUsuario(); }); });
    btnContato = botaoSempreAtivo(IconesAtalhos::Figura::Contato, QStringLiteral("Contato Arvio"),
                                  QStringLiteral("btnContato"));
    connect(btnContato, &BotaoImagem::acionado, this, &TfrmPadraoPrincipal::AbrirContato);
    btnFechar = botaoSempreAtivo(IconesAtalhos::Figura::Fechar, QStringLiteral("Fechar"), QStringLiteral("btnFechar"));
    connect(btnFechar, &BotaoImagem::acionado, this, &QWidget::close);
    linha->addStretch(1);

    // The open-windows button, 5 pixels from the right edge (development runs only).
    btnJanelas = novoBotao(IconesAtalhos::Figura::Janelas, QStringLiteral("Janelas abertas"),
                           QStringLiteral("btnJanelas"), conteudo);
    btnJanelas->DefinirSempreColorivel(false);
    linha->addWidget(btnJanelas);
    linha->addSpacing(5 - linha->contentsMargins().right() > 0 ? 5 - linha->contentsMargins().right() : 0);
    connect(btnJanelas, &BotaoImagem::entrou, this, [this] {
        btnJanelas->DefinirColorido(!mdiPrincipal->subWindowList().isEmpty());
    });
    connect(btnJanelas, &BotaoImagem::acionado, this, [this] {
        if (pnlMiniaturas->isVisible())
            FecharMiniaturas();
        else
            MostrarMiniaturas();
    });
    btnJanelas->setVisible(Sistema::ExecucaoDesenvolvimento());

    barra->addWidget(conteudo);
    addToolBar(Qt::TopToolBarArea, barra);

    auto *ajuda = new QAction(QStringLiteral("Ajuda"), this);
    ajuda->setObjectName(QStringLiteral("actAjuda"));
    ajuda->setShortcut(QKeySequence(Qt::Key_F1));
    ajuda->setShortcutContext(Qt::WindowShortcut);
    addAction(ajuda);
    connect(ajuda, &QAction::triggered, this, &TfrmPadraoPrincipal::AbrirAjuda);
}

TfrmPadrao *TfrmPadraoPrincipal::JanelaPadraoAtiva() const
{
    QMdiSubWindow *moldura = mdiPrincipal->currentSubWindow();
    if (!moldura || !mdiPrincipal->subWindowList().contains(moldura))
        return nullptr;
    return qobject_cast<TfrmPadrao *>(moldura->widget());
}

void TfrmPadraoPrincipal::HabilitarAtalhos()
{
    ConjuntoAtalhos oferecidos;
    TfrmPadrao *ativa = JanelaPadraoAtiva();
    if (ativa)
        oferecidos = ativa->Atalhos();
    for (const TAtalhos atalho : TodosAtalhos) {
        const bool habilitado = oferecidos.contains(atalho);
        m_botoes.at(atalho)->setEnabled(habilitado);
        // Esc always reaches the active standard window's Cancelar; any other child window
        // (a report window) gets the key itself and closes on it.
        m_acoes.at(atalho)->setEnabled(habilitado || (atalho == aCancelar && ativa));
    }
}

void TfrmPadraoPrincipal::ExecutarAtalho(TAtalhos atalho)
{
    TfrmPadrao *ativa = JanelaPadraoAtiva();
    if (!ativa || (atalho != aCancelar && !m_botoes.at(atalho)->isEnabled()))
        return;
    QPointer<TfrmPadrao> janela(ativa);
    Executar([janela, atalho] {
        if (janela)
            janela->ExecutarAtalho(atalho);
    });
}
