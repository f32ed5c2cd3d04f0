#include "TfrmPadraoPrincipal.h"

#include "Aplicacao.h"
#include "BotaoImagem.h"
#include "Erro.h"
#include "Funcoes.h"
#include "IconesAtalhos.h"
#include "Inicializacao.h"
#include "Log.h"
#include "LugarDasJanelas.h"
#include "Mensagens.h"
#include "PastaPrograma.h"
#include "ServicoAcesso.h"
#include "Sistema.h"
#include "TImpressora.h"
#include "TUsuario.h"
#include "TdmPrincipal.h"
#include "TfrmPadrao.h"
#include "VersaoModulo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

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

void TfrmPadraoPrincipal::criarMenusBase()
{
    mnuSair = menuBar()->addMenu(QStringLiteral("&Sair"));
    mnuSair->setObjectName(QStringLiteral("mnuSair"));
    auto *senha = mnuSair->addAction(QStringLiteral("&Alterar Senha"));
    senha->setObjectName(QStringLiteral("mniAlterarSenha"));
    connect(senha, &QAction::triggered, this, [this] { Executar([this] { AbrirAlterarSenha(); }); });
    auto *usuario = mnuSair->addAction(QStringLiteral("Alterar &Usuário"));
    usuario->setObjectName(QStringLiteral("mniAlterarUsuario"));
    connect(usuario, &QAction::triggered, this, [this] { Executar([this] { AlterarUsuario(); }); });
    auto *sair = mnuSair->addAction(QStringLiteral("&Sair"));
    sair->setObjectName(QStringLiteral("mniSair"));
    connect(sair, &QAction::triggered, this, &QWidget::close);
    ItemJanela(mnuSair, QStringLiteral("&Notas da Versão"), QStringLiteral("mniNotasVersao"), QStringLiteral("TfrmNotasVersao"),
               [this] { ExecutarAcao(QStringLiteral("TfrmNotasVersao")); });
    ItemJanela(mnuSair, QStringLiteral("S&obre"), QStringLiteral("mniSobre"), QStringLiteral("TfrmSobre"),
               [this] { ExecutarAcao(QStringLiteral("TfrmSobre")); });

    mnuConfiguracao = menuBar()->addMenu(QStringLiteral("&Configuração"));
    mnuConfiguracao->setObjectName(QStringLiteral("mnuConfiguracao"));
    ItemJanela(mnuConfiguracao, QStringLiteral("&Estação"), QStringLiteral("mniEstacao"), QStringLiteral("TfrmConfigurarEstacao"),
               [this] {
                   try {
                       AbrirUnica(QStringLiteral("TfrmConfigurarEstacao"), true);
                   } catch (const Erro &e) {
                       LogErrorRaise(e.mensagem());
                   }
               });
}

void TfrmPadraoPrincipal::criarBarraStatus()
{
    const int larguras[4] = {150, 400, 0, 120};
    const char *nomes[4] = {"pnlVersao", "pnlServidor", "pnlUsuario", "pnlRelogio"};
    const char *descricoes[4] = {"Versão do sistema", "Servidor e banco de dados", "Usuário conectado", "Data e hora"};
    for (int i = 0; i < 4; ++i) {
        auto *painel = new QLabel(statusBar());
        painel->setObjectName(texto(nomes[i]));
        painel->setAccessibleDescription(texto(descricoes[i]));
        painel->setFrameShape(QFrame::StyledPanel);
        painel->setContentsMargins(4, 0, 4, 0);
        if (larguras[i] > 0)
            painel->setFixedWidth(larguras[i]);
        statusBar()->addWidget(painel, larguras[i] > 0 ? 0 : 1);
        m_paineis[i] = painel;
    }
    // The clock as wide as its longest text in the panel's own font, margins and frame included.
    m_paineis[3]->setFixedWidth(m_paineis[3]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00h")) + 24);
    statusBar()->setSizeGripEnabled(false);
    m_relogio = new QTimer(this);
    m_relogio->setInterval(1000);
    connect(m_relogio, &QTimer::timeout, this, &TfrmPadraoPrincipal::atualizarRelogio);
    m_relogio->start();
    atualizarRelogio();
}

void TfrmPadraoPrincipal::atualizarRelogio()
{
    m_paineis[3]->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")) + u'h');
}

QString TfrmPadraoPrincipal::TextoPainel(int painel) const { return painel >= 0 && painel < 4 ? m_paineis[painel]->text() : QString(); }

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

// --- registry

void TfrmPadraoPrincipal::RegistrarJanela(const QString &classe, FabricaJanela fabrica, int codigoFuncao)
{
    Registro r;
    r.fabrica = std::move(fabrica);
    r.codigoFuncao = codigoFuncao;
    m_registros.insert(classe, std::move(r));
    AtualizarMenus();
}

void TfrmPadraoPrincipal::RegistrarAcao(const QString &classe, AcaoJanela acao)
{
    Registro r;
    r.acao = std::move(acao);
    m_registros.insert(classe, std::move(r));
    AtualizarMenus();
}

void TfrmPadraoPrincipal::RegistrarModal(const QString &classe, std::function<std::unique_ptr<QDialog>(QWidget *pai)> fabrica)
{
    RegistrarAcao(classe, [fabrica = std::move(fabrica)](QWidget *pai) {
        const std::unique_ptr<QDialog> janela = fabrica(pai);
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        Mensagens::ExecutarModal(*janela);
    });
}

bool TfrmPadraoPrincipal::Registrada(const QString &classe) const { return m_registros.contains(classe); }

QWidget *TfrmPadraoPrincipal::InstanciaUnica(const QString &classe) const { return m_unicas.value(classe); }

QWidget *TfrmPadraoPrincipal::AbrirUnica(const QString &classe, bool validarAcesso)
{
    const auto registro = m_registros.constFind(classe);
    if (registro == m_registros.constEnd() || !registro->fabrica)
        throw Erro(QStringLiteral("A janela ") + classe + QStringLiteral(" não está disponível neste módulo."));
    QPointer<QWidget> &instancia = m_unicas[classe];
    if (!instancia)
        instancia = registro->fabrica();
    QWidget *janela = instancia;
    try {
        if (validarAcesso) {
            if (auto *padrao = qobject_cast<TfrmPadrao *>(janela)) {
                padrao->ValidarAcesso();
            } else if (!vgUsuario || !TUsuario::ValidarAcessoUserFunction(*vgUsuario, registro->codigoFuncao)) {
                const QString mensagem = u'[' + QString::fromLatin1(janela->metaObject()->className())
                                         + QStringLiteral("] Acesso não permitido!\nVocê não tem permissão de acesso para esta função.");
                LogError(mensagem);
                throw Erro(mensagem);
            }
        }
        MostrarComoFilha(janela);
    } catch (const Erro &e) {
        m_unicas.remove(classe);
        if (auto *moldura = qobject_cast<QMdiSubWindow *>(janela->parentWidget()))
            delete moldura;
        else
            delete janela;
        throw Erro(e.mensagem());
    }
    return janela;
}

QMdiSubWindow *TfrmPadraoPrincipal::MostrarComoFilha(QWidget *janela)
{
    auto *moldura = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    const bool nova = !moldura;
    if (nova) {
        moldura = mdiPrincipal->addSubWindow(janela, LugarDasJanelas::Bordas());
        moldura->setAttribute(Qt::WA_DeleteOnClose);
        moldura->setWindowIcon(QIcon(IconesAtalhos::Desenhar(IconesAtalhos::Figura::Janelas, 16, 16)));
        if (auto *padrao = qobject_cast<TfrmPadrao *>(janela))
            connect(padrao, &TfrmPadrao::atalhosAlterados, this, &TfrmPadraoPrincipal::HabilitarAtalhos);
    }
    janela->show();
    if (nova) {
        moldura->show();
        m_lugares->Colocar(moldura);
    } else if (moldura->isMinimized()) {
        moldura->showNormal();
    }
    mdiPrincipal->setActiveSubWindow(moldura);
    moldura->raise();
    HabilitarAtalhos();
    return moldura;
}

void TfrmPadraoPrincipal::ExecutarAcao(const QString &classe)
{
    const auto registro = m_registros.constFind(classe);
    if (registro == m_registros.constEnd())
        throw Erro(QStringLiteral("A janela ") + classe + QStringLiteral(" não está disponível neste módulo."));
    if (registro->acao)
        registro->acao(this);
    else
        AbrirUnica(classe, false);
}

QMenu *TfrmPadraoPrincipal::AdicionarMenu(const QString &titulo, const QString &nome)
{
    auto *menu = new QMenu(titulo, menuBar());
    menu->setObjectName(nome);
    menuBar()->insertMenu(mnuSair->menuAction(), menu);
    return menu;
}

QAction *TfrmPadraoPrincipal::ItemJanela(QMenu *menu, const QString &texto, const QString &nome, const QString &classe,
                                         std::function<void()> abrir)
{
    QAction *item = menu->addAction(texto);
    item->setObjectName(nome);
    item->setProperty("classe", classe);
    connect(item, &QAction::triggered, this, [this, abrir = std::move(abrir)] { Executar(abrir); });
    m_itensJanela << item;
    item->setEnabled(Registrada(classe));
    return item;
}

void TfrmPadraoPrincipal::AtualizarMenus()
{
    for (QAction *item : std::as_const(m_itensJanela))
        item->setEnabled(Registrada(item->property("classe").toString()));
}

void TfrmPadraoPrincipal::Executar(const std::function<void()> &acao) { ExecutarMostrandoErro(acao, this); }

// --- shortcut bar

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
    if (TfrmPadrao *ativa = JanelaPadraoAtiva())
        oferecidos = ativa->Atalhos();
    for (const TAtalhos atalho : TodosAtalhos) {
        const bool habilitado = oferecidos.contains(atalho);
        m_botoes.at(atalho)->setEnabled(habilitado);
        // Esc always reaches the active window's Cancelar.
        m_acoes.at(atalho)->setEnabled(habilitado || atalho == aCancelar);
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

// --- login and user

void TfrmPadraoPrincipal::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    if (m_exibida)
        return;
    m_exibida = true;
    // After the frame is on screen, so the login appears over it.
    QTimer::singleShot(0, this, &TfrmPadraoPrincipal::AoExibirPrimeiraVez);
}

void TfrmPadraoPrincipal::AoExibirPrimeiraVez()
{
    m_exibida = true;
    EfetuarLogin();
    if (m_encerrado)
        return;
    m_paineis[0]->setText(QStringLiteral("Versão: ") + Sistema::VersaoSistema());
    if (TdmPrincipal::Existe())
        m_paineis[1]->setText(QStringLiteral("Servidor/Banco: ") + ServidorEBanco());
}

void TfrmPadraoPrincipal::EfetuarLogin()
{
    vgUsuario.reset();
    m_paineis[2]->clear();
    std::unique_ptr<TUsuario> usuario;
    Executar([&] { usuario = ServicoAcesso::Atual().EfetuarLogin(vgCodigoModulo, this); });
    const bool entrou = static_cast<bool>(usuario);
    if (entrou) {
        vgUsuario = std::move(usuario);
        m_paineis[2]->setText(QStringLiteral("Usuário: ") + vgUsuario->Nome);
        if (vgUsuario->UsaSenhaPadrao()) {
            Mensagens::Aviso(QStringLiteral("Você está usando o sistema pela primeira vez.\n"
                                            "Altere a senha padrão antes de acessar o sistema"),
                             QStringLiteral("Alterar Senha"), this);
            Executar([this] { AbrirAlterarSenha(); });
            // The password window only lets the default password stand when the user chose
            // to leave the program.
            if (vgUsuario && vgUsuario->UsaSenhaPadrao()) {
                LiberarObjetos();
                EncerrarAplicacao();
                return;
            }
        }
    } else {
        LiberarObjetos();
    }
    Executar([this] { AtualizarVersaoModulo(vgCodigoModulo, Sistema::VersaoSistema()); });
    if (!entrou)
        EncerrarAplicacao();
}

void TfrmPadraoPrincipal::AbrirAlterarSenha()
{
    if (!vgUsuario)
        return;
    ServicoAcesso::Atual().AbrirAlterarSenha(*vgUsuario, this);
}

void TfrmPadraoPrincipal::AlterarUsuario()
{
    mdiPrincipal->closeAllSubWindows();
    // A child window that refused to close keeps the current user logged in.
    if (!mdiPrincipal->subWindowList().isEmpty())
        return;
    EfetuarLogin();
}

void TfrmPadraoPrincipal::EncerrarAplicacao()
{
    m_encerrado = true;
    mdiPrincipal->closeAllSubWindows();
    close();
    if (m_encerrar)
        m_encerrar();
}

void TfrmPadraoPrincipal::LiberarObjetos()
{
    vgUsuario.reset();
    vgImpressora.reset();
}

void TfrmPadraoPrincipal::closeEvent(QCloseEvent *evento)
{
    if (m_encerrado) {
        evento->accept();
        return;
    }
    if (!Mensagens::Pergunta(QStringLiteral("Deseja SAIR do Torvan WMS?"), QStringLiteral("Sair"), IconeMensagem::Pergunta, this)) {
        evento->ignore();
        return;
    }
    mdiPrincipal->closeAllSubWindows();
    if (!mdiPrincipal->subWindowList().isEmpty()) {
        evento->ignore();
        return;
    }
    LogInfo((vgUsuario ? vgUsuario->Nome : QString()) + QStringLiteral(" encerrou a aplicação.\r\r"));
    LiberarObjetos();
    m_encerrado = true;
    evento->accept();
}

// --- help, contact, open-windows strip

QString TfrmPadraoPrincipal::EnderecoContato() { return QStringLiteral("https://www.torvan.com.br"); }

void TfrmPadraoPrincipal::AbrirContato() { Mensagens::AbrirUrl(QUrl(EnderecoContato())); }

void TfrmPadraoPrincipal::AbrirAjuda()
{
    const QString nome = QStringLiteral("WMSArvio.html");
    QString arquivo = vgPath + nome;
    if (!QFileInfo::exists(arquivo))
        arquivo = QDir(QCoreApplication::applicationDirPath()).filePath(nome);
    if (!QFileInfo::exists(arquivo)) {
        Mensagens::Aviso(QStringLiteral("O arquivo de ajuda ") + nome + QStringLiteral(" não foi encontrado."),
                         QStringLiteral("Ajuda"), this);
        return;
    }
    QUrl url = QUrl::fromLocalFile(arquivo);
    url.setFragment(QStringLiteral("contexto50"));
    Mensagens::AbrirUrl(url);
}

void TfrmPadraoPrincipal::MostrarMiniaturas()
{
    const QList<QMdiSubWindow *> filhas = mdiPrincipal->subWindowList();
    if (filhas.isEmpty())
        return;
    int indice = 0;
    for (QMdiSubWindow *filha : filhas) {
        const QPixmap retrato = filha->grab().scaled(130, 110, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        filha->showMinimized();
        auto *miniatura = new QToolButton(pnlMiniaturas);
        miniatura->setObjectName(QStringLiteral("Img%1").arg(indice++, 2, 10, QLatin1Char('0')));
        miniatura->setFixedSize(130, 110);
        miniatura->setIconSize(QSize(130, 110));
        miniatura->setIcon(QIcon(retrato));
        miniatura->setToolTip(filha->windowTitle());
        miniatura->setAccessibleName(filha->windowTitle());
        const QString legenda = filha->windowTitle();
        connect(miniatura, &QToolButton::clicked, this, [this, legenda] { MiniaturaClick(legenda); });
        pnlMiniaturas->layout()->addWidget(miniatura);
    }
    static_cast<QHBoxLayout *>(pnlMiniaturas->layout())->addStretch(1);
    pnlMiniaturas->setVisible(true);
}

void TfrmPadraoPrincipal::MiniaturaClick(const QString &legenda)
{
    QMdiSubWindow *escolhida = nullptr;
    for (QMdiSubWindow *filha : mdiPrincipal->subWindowList()) {
        if (filha->windowTitle() == legenda) {
            escolhida = filha;
            break;
        }
    }
    // Restoring the windows activates them in turn: the chosen one comes to front last.
    FecharMiniaturas();
    if (escolhida) {
        mdiPrincipal->setActiveSubWindow(escolhida);
        escolhida->raise();
    }
}

void TfrmPadraoPrincipal::FecharMiniaturas()
{
    if (!pnlMiniaturas->isVisible())
        return;
    for (QMdiSubWindow *filha : mdiPrincipal->subWindowList())
        filha->showNormal();
    QLayoutItem *item;
    while ((item = pnlMiniaturas->layout()->takeAt(0)) != nullptr) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    pnlMiniaturas->setVisible(false);
}
