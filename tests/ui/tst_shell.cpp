// The main window shell: launch check, login at first display, module version, shortcut bar
// and its dispatch, menus and the single-window pattern, closing.
#include "Aplicacao.h"
#include "ApoioJanelas.h"
#include "BancoTeste.h"
#include "BotaoImagem.h"
#include "Conexao.h"
#include "Erro.h"
#include "Inicializacao.h"
#include "JanelasDoSistema.h"
#include "RoteiroMensagens.h"
#include "Sistema.h"
#include "TfrmPadrao.h"
#include "TfrmPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace ApoioJanelas;

// A child window that offers a configurable set and records what ran on it.
class TfrmFilha : public TfrmPadrao
{
    Q_OBJECT

public:
    // The function code defaults to 67 and goes into vgCodigoFuncao, where the frame checks access
    // when the window opens. A user holding only function 11 is refused this window in
    // janelaUnicaAcessoNegado, while the usual login with 67 gets in. edtCampo is created as a
    // child so it is deleted with the window.
    explicit TfrmFilha(ConjuntoAtalhos consulta, int funcao = 67) : m_consulta(std::move(consulta))
    {
        setWindowTitle(QStringLiteral("Filha"));
        vgCodigoFuncao = funcao;
        edtCampo = new QLineEdit(this);
    }
    // After the base class puts the window back in its idle state, the bar is set again to the set
    // given at construction. So the buttons seen right after opening, and after every return to
    // idle, are exactly that set.
    void Desabilitar() override
    {
        TfrmPadrao::Desabilitar();
        DefinirAtalhos(m_consulta);
    }
    // After the base class handles Novo, the window enters editing and the bar narrows to Salvar
    // alone. habilitarAtalhos checks that the buttons follow this change at once, with no other
    // event needed.
    void Novo() override
    {
        TfrmPadrao::Novo();
        Habilitar();
        DefinirAtalhos({aSalvar});
    }
    // Records the call first, so a failing search still appears in executadas. The error goes to
    // LogErro, which the shell is expected to show as an error box prefixed with the class name,
    // as erroDaOperacaoNaCaixaDeErro checks.
    void Pesquisar() override
    {
        executadas << aPesquisar;
        if (falharPesquisa)
            LogErro(QStringLiteral("Pesquisa falhou"));
    }
    // Each handler only appends its own operation, so a test can tell which shortcut reached the
    // child.
    void Imprimir() override { executadas << aImprimir; }
    void GravarRegistro() override { executadas << aSalvar; }

    // Holds the operations in the order they reached the child; tests compare the whole list, so
    // both order and repeats count.
    QList<TAtalhos> executadas;
    // Makes Pesquisar log an error instead of succeeding; it is false unless a test sets it.
    bool falharPesquisa = false;
    // Gives the child a focusable field, so simulated keys such as Ctrl+S, F5 and Esc start inside
    // the child window and have to find their way to the shell's shortcuts.
    QLineEdit *edtCampo;

private:
    // The operations offered whenever the window is idle, reapplied by Desabilitar.
    ConjuntoAtalhos m_consulta;
};

// init and cleanup run around every test slot, so each test gets a fresh database environment,
// fakes and main window.
class TstShell : public QObject
{
    Q_OBJECT

private:
    // The test database and its folder, which also hold the ini file, the log and the report and
    // help files the shell looks for.
    std::unique_ptr<BancoTeste::Ambiente> m_amb;
    // Records every message, dialog and opened URL and supplies the queued answers. Tests read
    // exibidas, Textos() and urlsAbertas instead of seeing real dialogs.
    std::unique_ptr<RoteiroMensagens> m_roteiro;
    // The fake login. proximosLogins is consumed one entry per login attempt, and an empty queue
    // behaves as a cancelled login. modulosLogin and senhasAlteradas record what the shell asked
    // of it.
    std::unique_ptr<AcessoFalso> m_acesso;
    std::unique_ptr<TfrmPrincipal> m_principal;
    // Counts calls to the closing callback set in init, so tests can see the application being
    // ended without the process stopping.
    int m_encerramentos = 0;

    // The main window, logged in as a user with the given functions.
    TfrmPrincipal &logado(const QList<int> &funcoes = {67})
    {
        // The login result must be queued before AoExibirPrimeiraVez, which performs the login.
        // Messages from start-up are cleared so each test sees only its own. Showing and
        // activating the window lets key clicks and active-window tracking behave as they would
        // for a user.
        m_acesso->proximosLogins.push_back(usuario(5, QStringLiteral("ANA"), funcoes));
        m_principal->AoExibirPrimeiraVez();
        m_roteiro->Limpar();
        m_principal->show();
        QApplication::setActiveWindow(m_principal.get());
        return *m_principal;
    }

    QList<bool> botoesHabilitados() const
    {
        QList<bool> estados;
        for (TAtalhos a : TodosAtalhos)
            estados << m_principal->BotaoDoAtalho(a)->isEnabled();
        return estados;
    }

    // Builds the expected states for a set in the same order as botoesHabilitados. For example,
    // apenas({}) is all false and apenas({aSalvar}) is true only at Salvar's position.
    static QList<bool> apenas(const ConjuntoAtalhos &atalhos)
    {
        QList<bool> estados;
        for (TAtalhos a : TodosAtalhos)
            estados << atalhos.contains(a);
        return estados;
    }

    // The factory captures the set by value, so it stays valid after this call returns. The cast
    // yields null if the frame gives back anything other than a TfrmFilha.
    TfrmFilha *abrirFilha(const ConjuntoAtalhos &consulta, const QString &classe = QStringLiteral("TFrmInventario"))
    {
        m_principal->RegistrarJanela(classe, [consulta] { return new TfrmFilha(consulta); });
        return qobject_cast<TfrmFilha *>(m_principal->AbrirUnica(classe, true));
    }

    // Reads the version stored for module 12. init resets it, so a match with VersaoSistema proves
    // the shell wrote it.
    QString versaoGravada() const
    {
        return m_amb->principal().Escalar(QStringLiteral("select Versao from tbModulo where cdModulo = 12")).toString();
    }

private Q_SLOTS:
    // The version row is updated if it exists and inserted otherwise. Every test therefore starts
    // with module 12 at 0.0.0.0. Development mode is forced off so the launch argument check
    // applies unless a test turns it on.
    void init()
    {
        m_amb = std::make_unique<BancoTeste::Ambiente>();
        if (m_amb->principal().ExecutarContando(QStringLiteral("update tbModulo set Versao = '0.0.0.0' where cdModulo = 12")) == 0)
            m_amb->principal().Executar(QStringLiteral("insert into tbModulo (cdModulo, nmModulo, Versao) values (12, 'Inventário', '0.0.0.0')"));
        Sistema::ForcarExecucaoDesenvolvimento(false);
        m_roteiro = std::make_unique<RoteiroMensagens>();
        m_acesso = std::make_unique<AcessoFalso>();
        m_principal = std::make_unique<TfrmPrincipal>();
        // Reset before the callback is installed, so counts from a previous test never carry over.
        m_encerramentos = 0;
        m_principal->DefinirEncerramento([this] { ++m_encerramentos; });
    }
    // Teardown runs roughly in reverse of creation. The main window goes first and the database
    // environment last, after the development-mode override has been restored.
    void cleanup()
    {
        m_principal.reset();
        m_acesso.reset();
        m_roteiro.reset();
        Sistema::RestaurarExecucaoDesenvolvimento();
        m_amb.reset();
    }

    // --- start-up

    void lancamento_data()
    {
        // Launch is allowed only when the first argument after the program is exactly -arvio, in
        // that case, or when development mode is forced. Later extra arguments do not matter;
        // -arvio in second place or in capitals does not count.
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("desenvolvimento");
        QTest::addColumn<bool>("permitido");
        const QString programa = QStringLiteral("ArvioWMS");
        QTest::newRow("sem argumentos") << QStringList{programa} << false << false;
        QTest::newRow("-arvio") << QStringList{programa, QStringLiteral("-arvio")} << false << true;
        QTest::newRow("-arvio e mais") << QStringList{programa, QStringLiteral("-arvio"), QStringLiteral("x")} << false << true;
        QTest::newRow("outro primeiro") << QStringList{programa, QStringLiteral("x"), QStringLiteral("-arvio")} << false << false;
        QTest::newRow("maiúsculas") << QStringList{programa, QStringLiteral("-ARVIO")} << false << false;
        QTest::newRow("desenvolvimento") << QStringList{programa} << true << true;
    }
    void lancamento()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(bool, desenvolvimento);
        QFETCH(bool, permitido);
        Sistema::ForcarExecucaoDesenvolvimento(desenvolvimento);
        // A temporary QFile opened for writing creates an empty report file and closes it when
        // destroyed. This keeps the missing-report error out of this test, so the one expected
        // message is the launch refusal.
        QFile(m_amb->pasta() + QStringLiteral("ArvioWMS.rav")).open(QIODevice::WriteOnly);
        // Criar reports whether start-up may continue, and a refused launch also leaves the window
        // marked as ended.
        QCOMPARE(m_principal->Criar(argumentos), permitido);
        QCOMPARE(m_principal->Encerrado(), !permitido);
        if (permitido) {
            QVERIFY(m_roteiro->exibidas.isEmpty());
        } else {
            QCOMPARE(m_roteiro->exibidas.size(), 1);
            QCOMPARE(m_roteiro->exibidas[0].titulo, QStringLiteral("Erro"));
            QCOMPARE(m_roteiro->exibidas[0].icone, IconeMensagem::Erro);
            QCOMPARE(m_roteiro->exibidas[0].texto, QStringLiteral("Operação não permitida!\n"
                                                                  "Este aplicativo deve ser executado através do atualizador da Torvan."));
        }
        // No login happens in Criar whether launch is allowed or not; login waits for the first
        // display.
        QVERIFY(m_acesso->modulosLogin.isEmpty());
    }

    // Without the report file Criar still succeeds but shows one error box. The login that follows
    // still reaches module 12, and the message count stays at one, so the missing file adds
    // nothing later.
    void arquivoDeRelatoriosAusente()
    {
        QVERIFY(m_principal->Criar({QStringLiteral("ArvioWMS"), QStringLiteral("-arvio")}));
        QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("Não foi possível encontrar o arquivo de relatórios ArvioWMS.rav")});
        QCOMPARE(m_roteiro->exibidas[0].titulo, QStringLiteral("Erro"));
        // Start-up goes on to the login.
        m_acesso->proximosLogins.push_back(usuario(5, QStringLiteral("ANA"), {67}));
        m_principal->AoExibirPrimeiraVez();
        QCOMPARE(m_acesso->modulosLogin, QList<int>{12});
        QCOMPARE(m_roteiro->exibidas.size(), 1);
    }

    // The fourth number is not printed as given: the row with 105 expects 5, while 3 and 0 appear
    // unchanged in the other rows.
    void versaoFormatada_data()
    {
        QTest::addColumn<QList<int>>("numeros");
        QTest::addColumn<QString>("texto");
        QTest::newRow("4.11.38.3") << QList<int>{4, 11, 38, 3} << QStringLiteral("4.11.38.3");
        QTest::newRow("build 105") << QList<int>{1, 0, 0, 105} << QStringLiteral("1.0.0.5");
        QTest::newRow("zeros") << QList<int>{0, 0, 0, 0} << QStringLiteral("0.0.0.0");
    }
    void versaoFormatada()
    {
        QFETCH(QList<int>, numeros);
        QFETCH(QString, texto);
        QCOMPARE(Sistema::FormatarVersao(numeros[0], numeros[1], numeros[2], numeros[3]), texto);
    }

    // The shell colour is compared as a fixed RGB value.
    void corDoShell() { QCOMPARE(Aplicacao::CorShell(), QColor(65, 30, 90)); }

    // --- login

    void login()
    {
        // Panel 0 holds the version, 1 the connection, 2 the user and 3 the login time. The
        // version is also written to module 12 at login, and a user with a normal password is not
        // asked to change it.
        logado();
        QCOMPARE(m_acesso->modulosLogin, QList<int>{12});
        QCOMPARE(m_principal->Usuario()->Nome, QStringLiteral("ANA"));
        QCOMPARE(m_principal->TextoPainel(0), QStringLiteral("Versão: ") + Sistema::VersaoSistema());
        // As the login window shows the connection: server / database, or the file on SQLite.
        const DadosConexao &dados = m_amb->dados();
        // The expected text is built from the test connection the same way for each engine. On
        // SQLite only the file name follows the engine name; otherwise it is server,port /
        // database.
        const QString servidorBanco = dados.motor == Motor::SQLite
                                          ? QString(QStringLiteral("SQLite / ") + QFileInfo(dados.servidor).fileName())
                                          : QString(dados.servidor + u',' + QString::number(dados.porta) + QStringLiteral(" / ") + dados.banco);
        QCOMPARE(m_principal->TextoPainel(1), QStringLiteral("Servidor/Banco: ") + servidorBanco);
        QCOMPARE(m_principal->TextoPainel(2), QStringLiteral("Usuário: ANA"));
        // Only the shape dd/dd/dddd dd:ddh is checked, because the time itself changes between
        // runs.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}h$")).match(m_principal->TextoPainel(3)).hasMatch());
        QCOMPARE(versaoGravada(), Sistema::VersaoSistema());
        QVERIFY(m_acesso->senhasAlteradas.isEmpty());
        QCOMPARE(m_encerramentos, 0);
    }

    void loginComSenhaPadrao()
    {
        // This user's password is the one the shell treats as the default. The shell warns, asks
        // the fake to change the password for user 5, and ends the application once with no user
        // set when the password comes back unchanged.
        m_acesso->proximosLogins.push_back(usuario(5, QStringLiteral("ANA"), {67}, QStringLiteral("794")));
        m_principal->AoExibirPrimeiraVez();
        QCOMPARE(m_roteiro->exibidas.size(), 1);
        QCOMPARE(m_roteiro->exibidas[0].titulo, QStringLiteral("Alterar Senha"));
        QCOMPARE(m_roteiro->exibidas[0].icone, IconeMensagem::Aviso);
        QCOMPARE(m_roteiro->exibidas[0].texto, QStringLiteral("Você está usando o sistema pela primeira vez.\n"
                                                              "Altere a senha padrão antes de acessar o sistema"));
        QCOMPARE(m_acesso->senhasAlteradas, QList<int>{5});
        // The fake left the password unchanged: the user chose to leave the program.
        QCOMPARE(m_encerramentos, 1);
        QVERIFY(!m_principal->Usuario());
    }

    void loginCancelado()
    {
        // With nothing queued the fake login cancels. The closing callback runs exactly once and
        // no exit question is asked, unlike an ordinary close.
        m_principal->AoExibirPrimeiraVez();
        QCOMPARE(m_encerramentos, 1);
        QVERIFY(m_principal->Encerrado());
        QVERIFY(!m_principal->Usuario());
        // The version is recorded after every login attempt.
        QCOMPARE(versaoGravada(), Sistema::VersaoSistema());
        QVERIFY(m_roteiro->exibidas.isEmpty()); // no closing question
    }

    void erroAoGravarVersao()
    {
        // Dropping the table makes the version write fail. Login still completes and the
        // application keeps running; the failure appears only as an error line in the log.
        m_amb->principal().Executar(QStringLiteral("drop table tbModulo"));
        logado();
        QVERIFY(m_principal->Usuario());
        QCOMPARE(m_encerramentos, 0);
        const QString log = m_amb->lerLog();
        QVERIFY(log.contains(QStringLiteral("[ERROR] Ocorreu um erro ao atualizar o controle de Versão(")));
    }

    void alterarUsuario()
    {
        // A child is opened first to show that changing user closes every child window.
        logado();
        abrirFilha({aPesquisar});
        m_acesso->proximosLogins.push_back(usuario(8, QStringLiteral("BETO"), {67}));
        m_principal->findChild<QAction *>(QStringLiteral("mniAlterarUsuario"))->trigger();
        // Closed subwindows are deleted later, so deferred deletions are flushed before the list
        // of children is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_principal->AreaFilhas()->subWindowList().isEmpty());
        QCOMPARE(m_principal->Usuario()->Nome, QStringLiteral("BETO"));
        QCOMPARE(m_principal->TextoPainel(2), QStringLiteral("Usuário: BETO"));
        // Cancelling that login ends the application.
        m_principal->findChild<QAction *>(QStringLiteral("mniAlterarUsuario"))->trigger();
        QCOMPARE(m_encerramentos, 1);
    }

    // --- shortcut bar

    void habilitarAtalhos()
    {
        // With no child open, every operation button is disabled.
        logado();
        const QList<bool> nenhum = apenas({});
        QCOMPARE(botoesHabilitados(), nenhum);

        // A child that declares two operations: only those buttons, and Ctrl+S does nothing.
        TfrmFilha *filha = abrirFilha({aPesquisar, aImprimir});
        QVERIFY(filha);
        QCOMPARE(botoesHabilitados(), apenas({aPesquisar, aImprimir}));
        filha->edtCampo->setFocus();
        // Ctrl+S is sent first; because Salvar is not in the set it must not reach GravarRegistro.
        // F5 and the Imprimir button then give exactly Pesquisar and Imprimir, in that order.
        QTest::keyClick(filha->edtCampo, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(filha->edtCampo, Qt::Key_F5);
        m_principal->BotaoDoAtalho(aImprimir)->click();
        QCOMPARE(filha->executadas, (QList<TAtalhos>{aPesquisar, aImprimir}));

        // A change of the set follows at once.
        m_principal->ExecutarAtalho(aNovo); // disabled: nothing happens
        QVERIFY(!filha->Habilitado());
        filha->Novo();
        QCOMPARE(botoesHabilitados(), apenas({aSalvar}));

        // Closing the last child disables everything through the active-window change.
        filha->Desabilitar();
        filha->FecharJanela();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_principal->AreaFilhas()->subWindowList().isEmpty());
        QCOMPARE(botoesHabilitados(), nenhum);
        QVERIFY(m_roteiro->exibidas.isEmpty());
    }

    // Cancelar with no child open does nothing and shows no message.
    void escSempreChegaAoCancelar()
    {
        logado();
        m_principal->ExecutarAtalho(aCancelar); // no child: nothing
        QVERIFY(m_roteiro->exibidas.isEmpty());
        TfrmFilha *filha = abrirFilha({aPesquisar});
        filha->Novo();
        // In editing, Cancelar is not part of the declared set, so its button stays disabled. Esc
        // must still reach the child's Cancelar, which asks for confirmation. Answering No keeps
        // the child in editing.
        filha->DefinirTeclasPadrao(true);
        QVERIFY(!m_principal->BotaoDoAtalho(aCancelar)->isEnabled());
        m_roteiro->ResponderNao();
        filha->edtCampo->setFocus();
        QTest::keyClick(filha->edtCampo, Qt::Key_Escape);
        QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("Deseja CANCELAR a digitação?")});
        QVERIFY(filha->Habilitado());
    }

    // A child window that is not a standard window (a report window) gets Esc itself.
    void escChegaAJanelaQueNaoEPadrao()
    {
        // A plain widget with its own Esc counter stands in for a report window. The Cancelar
        // action is disabled while it is in front, so the shell's Esc shortcut does not take the
        // key. The key, pressed in the line edit, is then counted by the report window.
        logado();
        struct JanelaRelatorio : QWidget
        {
            int escapes = 0;
            void keyPressEvent(QKeyEvent *evento) override { escapes += evento->key() == Qt::Key_Escape; }
        };
        auto *relatorio = new JanelaRelatorio;
        auto *campo = new QLineEdit(relatorio);
        m_principal->MostrarComoFilha(relatorio);
        QVERIFY(!m_principal->AcaoDoAtalho(aCancelar)->isEnabled());
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Escape);
        QCOMPARE(relatorio->escapes, 1);
        // A standard window in front takes Esc back to its Cancelar.
        abrirFilha({aPesquisar});
        QVERIFY(m_principal->AcaoDoAtalho(aCancelar)->isEnabled());
    }

    // An error logged during Pesquisar appears as a box titled Erro whose text starts with the
    // child's class name in brackets. The child stays open and its buttons are unchanged.
    void erroDaOperacaoNaCaixaDeErro()
    {
        logado();
        TfrmFilha *filha = abrirFilha({aPesquisar});
        filha->falharPesquisa = true;
        m_principal->AcaoDoAtalho(aPesquisar)->trigger();
        QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("[TfrmFilha] Pesquisa falhou")});
        QCOMPARE(m_roteiro->exibidas[0].titulo, QStringLiteral("Erro"));
        QCOMPARE(m_principal->AreaFilhas()->subWindowList().size(), 1);
        QCOMPARE(botoesHabilitados(), apenas({aPesquisar}));
    }

    // An image button acts on a click only while drawn in colour. The first click, before the
    // pointer enters, starts no second login. After a synthetic enter event colours it, a click
    // runs the login again, using the queued user.
    void botaoExigeCor()
    {
        logado();
        auto *logOn = m_principal->findChild<BotaoImagem *>(QStringLiteral("btnLogOn"));
        QVERIFY(logOn);
        logOn->click(); // drawn grey: ignored
        QVERIFY(m_acesso->modulosLogin.size() == 1);
        QEnterEvent entrada(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(logOn, &entrada);
        QVERIFY(logOn->Colorido());
        m_acesso->proximosLogins.push_back(usuario(5, QStringLiteral("ANA"), {67}));
        logOn->click();
        QCOMPARE(m_acesso->modulosLogin.size(), 2);
        // Operation buttons take colour only when enabled.
        BotaoImagem *novo = m_principal->BotaoDoAtalho(aNovo);
        QCoreApplication::sendEvent(novo, &entrada);
        QVERIFY(!novo->Colorido());
    }

    // --- menus and windows

    void menus()
    {
        // Only visible menu titles are collected, in menu bar order.
        QStringList visiveis;
        for (QAction *menu : m_principal->menuBar()->actions())
            if (menu->isVisible())
                visiveis << menu->text();
        QCOMPARE(visiveis, (QStringList{QStringLiteral("Ca&dastro"), QStringLiteral("&Inventário"), QStringLiteral("&Relatórios"),
                                        QStringLiteral("&Sair")}));
        // Every menu of the bar has an Alt letter of its own, the hidden one included.
        QSet<QChar> letras;
        // Hidden titles are checked too. Each title needs an ampersand followed by a character,
        // and that character, lowercased, must not repeat across the bar.
        for (QAction *menu : m_principal->menuBar()->actions()) {
            const QString texto = menu->text();
            const qsizetype e = texto.indexOf(u'&');
            QVERIFY2(e >= 0 && e + 1 < texto.size(), qPrintable(texto));
            QVERIFY2(!letras.contains(texto.at(e + 1).toLower()), qPrintable(texto));
            letras.insert(texto.at(e + 1).toLower());
        }
        // Lists a menu's visible items by their text with the ampersands removed, so the
        // comparison ignores the Alt letters.
        const auto itensVisiveis = [&](const QString &nome) {
            QStringList itens;
            for (QAction *item : m_principal->findChild<QMenu *>(nome)->actions())
                if (item->isVisible())
                    itens << item->text().remove(u'&');
            return itens;
        };
        QCOMPARE(itensVisiveis(QStringLiteral("mnuInventario")),
                 (QStringList{QStringLiteral("Diário"), QStringLiteral("Geográfico"), QStringLiteral("Prioritário"),
                              QStringLiteral("Contagem Cíclica")}));
        QCOMPARE(itensVisiveis(QStringLiteral("mnuCadastro")), QStringList{QStringLiteral("Histórico de Divergências")});
        QCOMPARE(itensVisiveis(QStringLiteral("mnuRelatorios")),
                 (QStringList{QStringLiteral("Analise de Ajuste de Inventário"), QStringLiteral("Analise de Inventários"),
                              QStringLiteral("CheckList Estoque"), QStringLiteral("Endereços Pendentes"), QStringLiteral("Estoque"),
                              QStringLiteral("Inventários"), QStringLiteral("Lista de Endereços")}));
        // Windows not built in this program stay disabled.
        auto *diario = m_principal->findChild<QAction *>(QStringLiteral("mniDiario"));
        QVERIFY(!diario->isEnabled());
        m_principal->RegistrarJanela(QStringLiteral("TFrmInventario"), [] { return new TfrmFilha({}); });
        QVERIFY(diario->isEnabled());
        QVERIFY(!m_principal->findChild<QAction *>(QStringLiteral("mniHistoricoDivergencia"))->isEnabled());
        // Without a collector configured, Contagem only shows a message and opens nothing.
        m_principal->findChild<QAction *>(QStringLiteral("mniContagem"))->trigger();
        QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("Realize a Contagem no Módulo Coletor...")});
    }

    // Every entry of every menu (hidden ones too) and every title of the menu bar has an Alt
    // letter of its own among its neighbours.
    void letrasDosMenus_data()
    {
        // An empty name stands for the menu bar itself and gets its own row label.
        QTest::addColumn<QString>("menu");
        for (const char *nome : {"", "mnuCadastro", "mnuInventario", "mnuRelatorios", "mnuCheckListEstoque", "mnuEstoque", "mnuSair",
                                 "mnuConfiguracao"})
            QTest::newRow(*nome ? nome : "barra de menus") << QString::fromLatin1(nome);
    }
    void letrasDosMenus()
    {
        QFETCH(QString, menu);
        const QList<QAction *> itens =
            menu.isEmpty() ? m_principal->menuBar()->actions() : m_principal->findChild<QMenu *>(menu)->actions();
        QVERIFY(!itens.isEmpty());
        QHash<QChar, QString> letras;
        // Separators are skipped because they carry no text and no letter.
        for (const QAction *item : itens) {
            if (item->isSeparator())
                continue;
            const QString texto = item->text();
            // QKeySequence::mnemonic gives Alt plus the marked letter, or an empty sequence when
            // there is none, in which case the key is 0. Letter keys share their codes with the
            // uppercase characters, so lowercasing gives the letter.
            const int tecla = QKeySequence::mnemonic(texto)[0].key();
            const QChar letra = tecla ? QChar(tecla).toLower() : QChar();
            QVERIFY2(!letra.isNull(), qPrintable(texto + QStringLiteral(" sem letra")));
            QVERIFY2(!letras.contains(letra), qPrintable(texto + QStringLiteral(" repete a letra de ") + letras.value(letra)));
            // The first text seen for each letter is kept so a repeat can name both entries in the
            // failure message.
            letras.insert(letra, texto);
        }
    }

    // "Contagem" shows where the counting web service runs: it opens the message with the
    // collector's address and QR code. Without the service the item stays hidden.
    void contagemComColetor_data()
    {
        QTest::addColumn<bool>("coletor");
        QTest::newRow("sem coletor") << false;
        QTest::newRow("com coletor") << true;
    }
    void contagemComColetor()
    {
        QFETCH(bool, coletor);
        if (coletor) {
            // The collector settings are written before the window is rebuilt below. A window
            // created earlier may not see them, so the one from init is replaced.
            QSettings ini(m_amb->pasta() + QStringLiteral("/ArvioWMS.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Coletor/Endereco"), QStringLiteral("192.168.10.5"));
            ini.setValue(QStringLiteral("Coletor/Porta"), 8085);
        }
        m_principal = std::make_unique<TfrmPrincipal>();
        // The rebuilt window needs its own closing callback; this one does nothing, and no close
        // count is checked in this test.
        m_principal->DefinirEncerramento([] {});
        logado();
        auto *contagem = m_principal->findChild<QAction *>(QStringLiteral("mniContagem"));
        QCOMPARE(contagem->isVisible(), coletor);
        QCOMPARE(contagem->text(), QStringLiteral("&Contagem"));
        QString endereco;
        // The scripted dialog reads the address label if there is one and then accepts. With no
        // collector no dialog is expected, so the address stays empty.
        m_roteiro->RoteirizarDialogo([&](QDialog &d) {
            if (auto *l = d.findChild<QLabel *>(QStringLiteral("lblEnderecoColetor")))
                endereco = l->text();
            return int(QDialog::Accepted);
        });
        contagem->trigger();
        if (coletor) {
            // The URL is built from the configured host and port with a trailing slash, and no
            // plain message is shown alongside it.
            QCOMPARE(endereco, QStringLiteral("http://192.168.10.5:8085/"));
            QVERIFY(m_roteiro->Textos().isEmpty());
        } else {
            QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("Realize a Contagem no Módulo Coletor...")});
        }
        // Neither case opens the inventory window.
        QVERIFY(!m_principal->InstanciaUnica(QStringLiteral("TFrmInventario")));
    }

    // The master-data windows of this program: their items open them, the reasons only with function 74.
    void janelasDoCadastro()
    {
        // InstalarModulos registers this program's windows, which enables the Historico item even
        // for a user without function 74.
        logado({67});
        InstalarModulos(*m_principal);
        auto *motivos = m_principal->findChild<QAction *>(QStringLiteral("mniHistoricoDivergencia"));
        QVERIFY(motivos->isEnabled());
        // A hidden item (never enabled while hidden) whose window is there all the same.
        QVERIFY(m_principal->Registrada(QStringLiteral("TFrmAnaliseBancoDados")));
        motivos->trigger();
        QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("[TFrmHistoricoDivergencia] Acesso não permitido!\n"
                                                                 "Você não tem permissão de acesso para esta função.")});
        QVERIFY(m_principal->AreaFilhas()->subWindowList().isEmpty());
        // The function is added to the logged-in user while the shell runs. The next trigger
        // succeeds, so access is checked each time a window opens, not once at login.
        m_principal->Usuario()->Funcoes.AppendRow({74, QStringLiteral("Histórico de Divergência")});
        motivos->trigger();
        QCOMPARE(m_principal->AreaFilhas()->subWindowList().size(), 1);
        QCOMPARE(m_principal->AreaFilhas()->currentSubWindow()->widget()->windowTitle(), QStringLiteral("Histórico de Divergência"));
        // Opening by class name reaches the hidden window. The message count staying at one shows
        // that no new denial appeared.
        m_principal->ExecutarAcao(QStringLiteral("TFrmAnaliseBancoDados"));
        QCOMPARE(m_principal->AreaFilhas()->subWindowList().size(), 2);
        QCOMPARE(m_roteiro->exibidas.size(), 1);
        // Undoes the installation so it does not outlive this test.
        DesinstalarModulos();
    }

    void janelaUnicaComTipo()
    {
        logado();
        // Counts factory calls, which shows that a second menu item for the same class reuses the
        // open window.
        int criadas = 0;
        m_principal->RegistrarJanela(QStringLiteral("TFrmInventario"), [&criadas] {
            ++criadas;
            return new TfrmFilha({aNovo});
        });
        // Diario and Prioritario open the same class. The second only switches TipoInventario on
        // the existing window, which stays the active standard window, and nothing is created
        // twice.
        m_principal->findChild<QAction *>(QStringLiteral("mniDiario"))->trigger();
        QCOMPARE(m_principal->TipoInventario(), Diario);
        QWidget *bancada = m_principal->InstanciaUnica(QStringLiteral("TFrmInventario"));
        QVERIFY(bancada);
        m_principal->findChild<QAction *>(QStringLiteral("mniPrioritario"))->trigger();
        QCOMPARE(m_principal->TipoInventario(), Prioritario);
        QCOMPARE(criadas, 1);
        QCOMPARE(m_principal->AreaFilhas()->subWindowList().size(), 1);
        QCOMPARE(m_principal->JanelaPadraoAtiva(), bancada);
        QVERIFY(m_roteiro->exibidas.isEmpty());
    }

    void janelaUnicaAcessoNegado()
    {
        // The user holds only function 11, while the child needs the default 67.
        logado({11});
        m_principal->RegistrarJanela(QStringLiteral("TFrmInventario"), [] { return new TfrmFilha({aNovo}); });
        m_principal->findChild<QAction *>(QStringLiteral("mniGeografico"))->trigger();
        QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("[TfrmFilha] Acesso não permitido!\n"
                                                                 "Você não tem permissão de acesso para esta função.")});
        // A refused window is neither kept as the single instance nor left in the area, and the
        // bar stays all off.
        QVERIFY(!m_principal->InstanciaUnica(QStringLiteral("TFrmInventario")));
        QVERIFY(m_principal->AreaFilhas()->subWindowList().isEmpty());
        QCOMPARE(botoesHabilitados(), apenas({}));
    }

    void acessoDeJanelaNaoPadrao()
    {
        logado({11});
        // A plain QWidget has no function code of its own, so the third argument supplies 67. The
        // denial text then names the widget's class, QWidget.
        m_principal->RegistrarJanela(QStringLiteral("TFrmRelInventarioResumo"), [] { return new QWidget; }, 67);
        m_principal->findChild<QAction *>(QStringLiteral("mniInventarios"))->trigger();
        QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("[QWidget] Acesso não permitido!\n"
                                                                 "Você não tem permissão de acesso para esta função.")});
        QVERIFY(!m_principal->InstanciaUnica(QStringLiteral("TFrmRelInventarioResumo")));
    }

    void ajudaEContato()
    {
        // Criar runs first so the shell is set up as at launch. An empty help file is created in
        // the environment folder for the help action to find.
        QVERIFY(m_principal->Criar({QStringLiteral("ArvioWMS"), QStringLiteral("-arvio")}));
        QFile ajuda(m_amb->pasta() + QStringLiteral("WMSArvio.html"));
        QVERIFY(ajuda.open(QIODevice::WriteOnly));
        ajuda.close();
        // URLs are recorded by the fake instead of being opened. Help points at the local file
        // with a fixed fragment, and the contact action uses the address given by EnderecoContato.
        m_principal->findChild<QAction *>(QStringLiteral("actAjuda"))->trigger();
        QCOMPARE(m_roteiro->urlsAbertas.size(), 1);
        QCOMPARE(m_roteiro->urlsAbertas[0].toLocalFile(), ajuda.fileName());
        QCOMPARE(m_roteiro->urlsAbertas[0].fragment(), QStringLiteral("contexto50"));
        m_principal->AbrirContato();
        QCOMPARE(m_roteiro->urlsAbertas.at(1), QUrl(TfrmPadraoPrincipal::EnderecoContato()));
    }

    void miniaturasDasJanelas()
    {
        // Two windows are opened, Filha first, to check that thumbnail order follows opening
        // order.
        logado();
        m_principal->RegistrarJanela(QStringLiteral("TFrmHistoricoDivergencia"), [] {
            auto *j = new TfrmFilha({aNovo});
            j->setWindowTitle(QStringLiteral("Histórico de Divergências"));
            return j;
        });
        abrirFilha({aPesquisar}); // "Filha"
        m_principal->AbrirUnica(QStringLiteral("TFrmHistoricoDivergencia"), false);
        // While the thumbnail strip shows, every subwindow is minimised. Buttons are named Img00,
        // Img01 and so on, and each carries its window's title as tooltip.
        m_principal->MostrarMiniaturas();
        auto *faixa = m_principal->findChild<QWidget *>(QStringLiteral("pnlMiniaturas"));
        QVERIFY(faixa->isVisible());
        const auto miniaturas = faixa->findChildren<QToolButton *>();
        QCOMPARE(miniaturas.size(), 2);
        QCOMPARE(miniaturas[0]->objectName(), QStringLiteral("Img00"));
        QCOMPARE(miniaturas[1]->objectName(), QStringLiteral("Img01"));
        QCOMPARE(miniaturas[0]->toolTip(), QStringLiteral("Filha"));
        for (QMdiSubWindow *filha : m_principal->AreaFilhas()->subWindowList())
            QVERIFY(filha->isMinimized());
        // Clicking a thumbnail hides the strip, makes that window current and restores every
        // window, not only the chosen one.
        miniaturas[0]->click();
        QVERIFY(!faixa->isVisible());
        QCOMPARE(m_principal->AreaFilhas()->currentSubWindow()->windowTitle(), QStringLiteral("Filha"));
        for (QMdiSubWindow *filha : m_principal->AreaFilhas()->subWindowList())
            QVERIFY(!filha->isMinimized());
    }

    // --- closing

    void fechar_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("Não") << false;
        QTest::newRow("Sim") << true;
    }
    void fechar()
    {
        QFETCH(bool, confirma);
        logado();
        // The queued answer is consumed by the exit question. Yes hides the window, writes the
        // closing line with the user's name to the log and clears the user. No leaves all three as
        // they were.
        m_roteiro->respostas << confirma;
        m_principal->close();
        QCOMPARE(m_roteiro->exibidas.size(), 1);
        QCOMPARE(m_roteiro->exibidas[0].texto, QStringLiteral("Deseja SAIR do Torvan WMS?"));
        QCOMPARE(m_roteiro->exibidas[0].titulo, QStringLiteral("Sair"));
        QCOMPARE(m_principal->isVisible(), !confirma);
        QCOMPARE(m_amb->lerLog().contains(QStringLiteral("ANA encerrou a aplicação.\r\r")), confirma);
        QCOMPARE(static_cast<bool>(m_principal->Usuario()), !confirma);
    }

    // Child windows open inside the frame's client area, sized to what they hold or as they
    // were left; they can be maximised; size, place and state are remembered per station.
    void janelasFilhasCabemELembram()
    {
        logado();
        // Pending events are processed so the resize is applied before the viewport size is read.
        // Frame geometry is in viewport coordinates, so cliente can contain it directly.
        m_principal->resize(1280, 800);
        QCoreApplication::processEvents();
        QMdiArea *area = m_principal->AreaFilhas();
        const QRect cliente(QPoint(), area->viewport()->size());
        m_principal->RegistrarJanela(QStringLiteral("Grande"), [] {
            auto *janela = new TfrmFilha({aPesquisar});
            // The child asks for far more than the area, so the first opening must shrink it to
            // fit.
            janela->resize(3000, 2000);
            return janela;
        });
        // Deferred deletions are flushed first, so a frame closed just before is gone when
        // AbrirUnica is asked again. The subwindow frame is the widget's parent.
        const auto abrir = [&]() -> QMdiSubWindow * {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return qobject_cast<QMdiSubWindow *>(m_principal->AbrirUnica(QStringLiteral("Grande"), false)->parentWidget());
        };
        // Reads the value stored under the window's class name: x, y, width, height and a
        // maximised flag.
        const auto lembrado = [&] {
            return QSettings(m_amb->pasta() + QStringLiteral("/ArvioWMS.ini"), QSettings::IniFormat)
                .value(QStringLiteral("Janelas/TfrmFilha"))
                .toString();
        };
        QMdiSubWindow *moldura = abrir();
        QVERIFY2(cliente.contains(moldura->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(moldura->x()).arg(moldura->y())
                                                                       .arg(moldura->width()).arg(moldura->height())));
        QVERIFY(moldura->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(moldura->windowFlags() & Qt::WindowMinimizeButtonHint);

        // Sized and placed by the user, closed, opened again: as it was.
        moldura->setGeometry(20, 30, 500, 300);
        // Closing writes the geometry; for example 20,30 500x300 gives "20 30 500 300 0".
        moldura->close();
        QCOMPARE(lembrado(), QStringLiteral("20 30 500 300 0"));
        moldura = abrir();
        QCOMPARE(moldura->geometry(), QRect(20, 30, 500, 300));

        // Maximised, it opens maximised; restored, at its own size again.
        moldura->showMaximized();
        QVERIFY(moldura->isMaximized());
        moldura->close();
        // Closed maximised, the flag becomes 1 but the normal geometry is kept. Restoring after
        // reopening therefore returns to 20,30 500x300.
        QCOMPARE(lembrado(), QStringLiteral("20 30 500 300 1"));
        moldura = abrir();
        QVERIFY(moldura->isMaximized());
        moldura->showNormal();
        QCOMPARE(moldura->geometry(), QRect(20, 30, 500, 300));
        moldura->close();

        // Remembered on a larger screen: brought back inside this one.
        QSettings(m_amb->pasta() + QStringLiteral("/ArvioWMS.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Janelas/TfrmFilha"), QStringLiteral("900 700 2400 1600 0"));
        moldura = abrir();
        QVERIFY(!moldura->isMaximized());
        QVERIFY(cliente.contains(moldura->geometry()));
        QCOMPARE(moldura->size(), cliente.size());
    }

    // A window closed maximised opens maximised inside the frame, filling its client area
    // with its controls in the menu bar; closed at its own size, it opens as it was.
    void janelaMaximizadaReabre()
    {
        logado();
        m_principal->resize(1280, 800);
        QCoreApplication::processEvents();
        QMdiArea *area = m_principal->AreaFilhas();
        m_principal->RegistrarJanela(QStringLiteral("Media"), [] {
            auto *janela = new TfrmFilha({aPesquisar});
            janela->resize(600, 400);
            return janela;
        });
        const auto abrir = [&]() -> QMdiSubWindow * {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto *moldura = qobject_cast<QMdiSubWindow *>(m_principal->AbrirUnica(QStringLiteral("Media"), false)->parentWidget());
            // Events are processed after opening so maximising and the menu-bar controls have
            // taken effect before the caller checks them.
            QCoreApplication::processEvents();
            return moldura;
        };
        // While a subwindow is maximised, QMdiArea places its window controls in the menu bar's
        // top-right corner widget, so a visible corner widget marks that state.
        const auto botoesNoMenu = [&] {
            const QWidget *canto = m_principal->menuBar()->cornerWidget(Qt::TopRightCorner);
            return canto && canto->isVisible();
        };
        // Another window stays open beside it, at its own size.
        m_principal->RegistrarJanela(QStringLiteral("Outra"), [] {
            auto *janela = new TfrmFilha({aNovo});
            janela->resize(300, 200);
            return janela;
        });
        // A second window stays open so the test can check that maximising one frame leaves the
        // other at its own size.
        auto *outra = qobject_cast<QMdiSubWindow *>(m_principal->AbrirUnica(QStringLiteral("Outra"), false)->parentWidget());
        QMdiSubWindow *moldura = abrir();
        moldura->setGeometry(30, 20, 600, 400);
        // The normal geometry is captured before maximising, for comparison after restore.
        const QRect normal = moldura->geometry();
        moldura->showMaximized();
        QCoreApplication::processEvents();
        moldura->close();

        // Reopening twice shows the maximised state survives a close that happened while
        // maximised. Each time the frame fills the viewport and is active, and the child widget
        // may be at most 4 pixels narrower than the viewport.
        for (int vez = 0; vez < 2; ++vez) {
            moldura = abrir();
            QVERIFY(moldura->isMaximized());
            QCOMPARE(moldura->geometry(), area->viewport()->rect());
            QVERIFY(moldura->widget()->width() >= area->viewport()->width() - 4);
            QVERIFY(botoesNoMenu());
            QCOMPARE(area->activeSubWindow(), moldura);
            QVERIFY(!outra->isMaximized());
            moldura->close();
        }

        // Restored and closed: back at its own place and size, with its frame.
        moldura = abrir();
        // Restoring and closing clears the maximised flag. The next opening comes back at the
        // captured geometry with no controls in the menu bar.
        moldura->showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(moldura->geometry(), normal);
        moldura->close();
        moldura = abrir();
        QVERIFY(!moldura->isMaximized());
        QCOMPARE(moldura->geometry(), normal);
        QVERIFY(!botoesNoMenu());
    }

    // A window that gives itself a size opens at that size, not shrunk to its preferred one.
    void janelaAbreNoTamanhoQueSeDeu()
    {
        logado();
        m_principal->resize(1280, 800);
        QCoreApplication::processEvents();
        m_principal->RegistrarJanela(QStringLiteral("Media"), [] {
            auto *janela = new TfrmFilha({aPesquisar});
            janela->resize(600, 400);
            return janela;
        });
        // The size the child gave itself must be kept as a minimum and not replaced by a smaller
        // preferred size.
        const QWidget *janela = m_principal->AbrirUnica(QStringLiteral("Media"), false);
        QVERIFY2(janela->width() >= 600 && janela->height() >= 400,
                 qPrintable(QStringLiteral("%1x%2").arg(janela->width()).arg(janela->height())));
    }

    // Qt's own dialogs and buttons speak Portuguese.
    void traducoesDoQt()
    {
        // Loading must succeed before any check. Button texts are compared with ampersands
        // removed. The file dialog strings only have to differ from their English source, which
        // shows a translation is active.
        QVERIFY(Inicializacao::CarregarTraducoesQt());
        QDialogButtonBox botoes(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        QCOMPARE(botoes.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
        QCOMPARE(botoes.button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Salvar"));
        QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != QLatin1String("Look in:"));
        QVERIFY(QCoreApplication::translate("QFileDialog", "File &name:") != QLatin1String("File &name:"));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because both classes declare Q_OBJECT inside this source file.
QTEST_MAIN(TstShell)
#include "tst_shell.moc"
