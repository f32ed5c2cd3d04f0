// The roads through the workbench with its pages: a geographic inventory built by range and
// by sector, counted and finished; a product inventory; removing addresses saves at once.
#include "tst_bancada_apoio.h"

#include "BotaoImagem.h"
#include "GradeEscopo.h"
#include "PaginaEnderecos.h"
#include "PaginaProdutos.h"
#include "THistoricoDivergencia.h"

#include "PaginaContagem.h"
#include "JanelasDoSistema.h"
#include "TfrmPrincipal.h"
#include "PaginaDiario.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>

using namespace Bancada;

// Each slot runs against a new Ambiente made in init and dropped in cleanup, so messages, stored
// rows and settings from one test do not reach the next.
class TstBancadaEstradas : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Ambiente> m_amb;
    // QPointer becomes null once the window is destroyed elsewhere, as when the main window owns
    // it in ctrlSNaContagemPelaJanelaPrincipal, so deleting it here or in cleanup does nothing on
    // a null pointer.
    QPointer<TFrmInventario> m_janela;

    // Destroys any earlier window, then builds and shows a new one in the given mode; the returned
    // reference is good only until the next call or cleanup.
    TFrmInventario &janela(TTipoInventario modo)
    {
        delete m_janela;
        m_janela = new TFrmInventario(modo);
        m_janela->show();
        return *m_janela;
    }
    // The message texts the environment's script has gathered since its last Limpar, in the order
    // they were shown.
    QStringList textos() const { return m_amb->roteiro.Textos(); }
    // A failing QVERIFY here returns only from this helper: the failure is recorded and the
    // calling test goes on.
    static void ativar(QWidget &janela)
    {
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
    }
    // Reads the inventory's scope straight from the table, sorted by address so comparisons do not
    // depend on insertion order; an inventory with no addresses gives an empty list.
    static QStringList escopo(int inventario)
    {
        QStringList r;
        const ResultSet rs = Armazem::cnt().Abrir(QStringLiteral("select Localizacao from InventarioEndereco where CodInventario = :c"
                                                                 " order by Localizacao"),
                                                  {{"c", inventario}});
        for (int i = 0; i < rs.RecordCount(); ++i)
            r << rs.ValorEm(i, 0).toString();
        return r;
    }

    // The focused control. Wait windows take the activation along when they close; with no
    // window manager here to give it back, the test does.
    QWidget *foco()
    {
        // Activation is restored only when another window holds it, so focusWidget reports the
        // workbench's own control.
        if (QApplication::activeWindow() != m_janela.data())
            ativar(*m_janela);
        return QApplication::focusWidget();
    }
    // Types over the focused box and presses Enter; a null text keeps what the box holds.
    void campo(const QString &texto)
    {
        // QString() is null but "" is not, so passing an empty string clears the box while a null
        // one leaves it as it is.
        if (!texto.isNull()) {
            QTest::keyClick(foco(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(foco(), Qt::Key_Delete);
            QTest::keyClicks(foco(), texto);
        }
        // Enter is always sent, so a null text just confirms the box and moves the focus on.
        QTest::keyClick(foco(), Qt::Key_Return);
    }
    // Código, Localização, Lote (as found unless typed), both dates, Qtd. Cont. + Enter.
    void contarNaPagina(const QString &codigo, const QString &local, const QString &lote, const QString &quantidade)
    {
        // Six fields in entry order, the two nulls confirming the dates. contarNaPagina("100",
        // "01010101", "L1", "3") types 100, the address, L1, presses Enter twice on the dates,
        // then types 3.
        for (const QString &texto : {codigo, local, lote, QString(), QString(), quantidade})
            campo(texto);
    }

private Q_SLOTS:
    void init() { m_amb = std::make_unique<Ambiente>(); }
    void cleanup()
    {
        // The window is deleted before the environment is reset, the reverse of the order they
        // were made in.
        delete m_janela;
        m_amb.reset();
    }

    void estradaGeografica()
    {
        // Novo; the pallet addresses by range, the picking addresses by sector; Salvar.
        TFrmInventario &j = janela(Geografico);
        atalho(j, aNovo);
        auto *pagina = filho<PaginaEnderecos>(j, QStringLiteral("TabEnderecos"));
        QCOMPARE(filho<QTabWidget>(j, QStringLiteral("PgcInventario"))->currentWidget(), pagina);
        filho<QLineEdit>(*pagina, QStringLiteral("EdtEnderecoInicial"))->setText(QStringLiteral("01010101"));
        filho<QLineEdit>(*pagina, QStringLiteral("EdtEnderecoFinal"))->setText(QStringLiteral("01010102"));
        pagina->Filtrar();
        // Inverting the selection of the filtered grid picks its available rows, which are then
        // moved into the scope.
        pagina->GradeDisponiveis().InverterSelecao();
        pagina->InserirEnderecos();
        ResultSet &setores = pagina->GradeSetores().Dados();
        // Sector 2 is found by its key and clicked; its addresses 02010101 and 02010102 join the
        // pallet range in the scope checked below.
        QVERIFY(setores.Locate({QStringLiteral("cdEnderecoSetor")}, {2}));
        pagina->ClicarSetor(setores.RecNo());
        pagina->GradeDisponiveis().InverterSelecao();
        pagina->InserirEnderecos();
        // Building the scope shows no message; only Salvar does.
        QCOMPARE(textos(), QStringList());
        atalho(j, aSalvar);
        QCOMPARE(textos(), (QStringList{QStringLiteral("Novo Inventário Criado. Código: 1"), QStringLiteral("Registro salvo com sucesso!")}));
        QCOMPARE(escopo(1), (QStringList{QStringLiteral("01010101"), QStringLiteral("01010102"), QStringLiteral("02010101"),
                                         QStringLiteral("02010102")}));

        // Counting, with a recount of the divergent lot.
        contar(1, {contagem(100, QStringLiteral("01010101"), QStringLiteral("L1"), 5, 5),
                   contagem(100, QStringLiteral("01010101"), QStringLiteral("L2"), 9, 7),
                   contagem(100, QStringLiteral("01010101"), QStringLiteral("L3"), 3, 3),
                   contagem(100, QStringLiteral("02010101"), QString(), 10, 10), contagem(0, QStringLiteral("01010102"), QString(), 0),
                   contagem(0, QStringLiteral("02010102"), QString(), 0)});
        // L2 was counted 9 against 7; two further counts of 8 agree with each other, and 8 is the
        // stock read back after Finalizar.
        contar(1, {contagem(100, QStringLiteral("01010101"), QStringLiteral("L2"), 8, 7)});
        contar(1, {contagem(100, QStringLiteral("01010101"), QStringLiteral("L2"), 8, 7)});

        // The reason, then Finalizar; the stock reads back the counts.
        THistoricoDivergencia motivo;
        motivo.Historico = QStringLiteral("Sobra de recebimento");
        motivo.Status = true;
        THistorico h = Armazem::historico();
        // Saving the reason gives it the Codigo typed into the divergence page further down.
        motivo.Salvar(h);
        // Cleared so the check after Finalizar sees only what finishing shows.
        m_amb->roteiro.Limpar();
        abrir(j, QStringLiteral("1"));
        QVERIFY(filho<QAbstractButton>(j, QStringLiteral("LblFinalizar"))->isEnabled());
        // The closed lot that still differs from stock needs its reason: shown on the reason page.
        QStringList vistos;
        // The check window is answered by picking its first blocking entry, and what it showed is
        // recorded in vistos: one reason-less divergence.
        conferir(m_amb->roteiro, &vistos, [](TFrmConferenciaFinalizacao &p) { escolherBloqueio(p, 0); });
        filho<QAbstractButton>(j, QStringLiteral("LblFinalizar"))->click();
        QCOMPARE(vistos, QStringList{QStringLiteral("Divergências sem motivo|1")});
        QCOMPARE(textos(), QStringList());
        auto *pgc = filho<QTabWidget>(j, QStringLiteral("PgcInventario"));
        // Finishing stops on the divergence page, listing only the L2 item that still differs.
        QCOMPARE(pgc->currentIndex(), int(TFrmInventario::PagDivergencia));
        QCOMPARE(j.Itens().RecordCount(), 1);
        QCOMPARE(j.Itens().AsString(QStringLiteral("Lote")), QStringLiteral("L2"));
        auto *codigo = filho<QLineEdit>(j, QStringLiteral("EdtCdHistorico"));
        // setText clears the modified flag and emits no editingFinished, so both are set here as
        // typing the code would.
        codigo->setText(QString::number(motivo.Codigo));
        codigo->setModified(true);
        Q_EMIT codigo->editingFinished();
        pgc->setCurrentIndex(TFrmInventario::PagItens);
        m_amb->roteiro.Limpar();
        // The next question is answered yes, so the FINALIZAR confirmation goes through.
        m_amb->roteiro.ResponderSim();
        filho<QAbstractButton>(j, QStringLiteral("LblFinalizar"))->click();
        QCOMPARE(textos(), QStringList{QStringLiteral("Deseja FINALIZAR o inventário selecionado?")});
        QCOMPARE(Armazem::contar(QStringLiteral("select Status from Inventario where CodInventario = 1")), 2);
        QCOMPARE(Armazem::contar(QStringLiteral("select QUANTIDADE from ESTOQUE where LOCALIZACAO = '01010101' and LOTE = 'L2'")), 8);
        // Every lot of product 100 carries its count: 5 + 8 + 3 + 10 = 26.
        QCOMPARE(Armazem::contar(QStringLiteral("select sum(QUANTIDADE) from ESTOQUE where COD_PROD = 100")), 5 + 8 + 3 + 10);
    }

    // Removing addresses writes the scope at once: no Salvar is pressed, yet the table already
    // holds one address.
    void removerEnderecosSalvaNaHora()
    {
        Armazem::inventario(1, 2, 0, {QStringLiteral("01010101"), QStringLiteral("01010102")});
        TFrmInventario &j = janela(Geografico);
        abrir(j, QStringLiteral("1"));
        auto *pagina = filho<PaginaEnderecos>(j, QStringLiteral("TabEnderecos"));
        ResultSet &lista = pagina->GradeEnderecos().Dados();
        QVERIFY(lista.Locate({QStringLiteral("Localizacao")}, {QStringLiteral("01010102")}));
        // Ticks only the row of 01010102 in the marking column, so only that address is removed.
        pagina->GradeEnderecos().Modelo().InverterMarcacao(lista.RecNo(), pagina->GradeEnderecos().ColunaMarcacao());
        pagina->RemoverEnderecos();
        QCOMPARE(textos(), QStringList());
        QCOMPARE(escopo(1), QStringList{QStringLiteral("01010101")});
        // The window keeps inventory 1 loaded after the removal.
        QCOMPARE(j.CodigoInventario(), 1);
    }

    void estradaPorProdutos()
    {
        TFrmInventario &j = janela(Prioritario);
        atalho(j, aNovo);
        // The product scope is required.
        atalho(j, aSalvar);
        QCOMPARE(textos(), QStringList{QStringLiteral("Produtos inválidos!\nInforme os produtos que deverão ser inventariados.")});
        m_amb->roteiro.Limpar();
        auto *pagina = filho<PaginaProdutos>(j, QStringLiteral("TabProdutos"));
        filho<QLineEdit>(*pagina, QStringLiteral("EdtCodProduto"))->setText(QStringLiteral("200"));
        // The code typed is looked up first, then added to the product list that the save stores.
        pagina->ProcurarProduto();
        pagina->InserirProduto();
        atalho(j, aSalvar);
        QCOMPARE(textos(), (QStringList{QStringLiteral("Novo Inventário Criado. Código: 1"), QStringLiteral("Registro salvo com sucesso!")}));
        QCOMPARE(Armazem::contar(QStringLiteral("select CodProduto from InventarioProduto where CodInventario = 1")), 200);
        // An inventory opened in Prioritario mode is stored with TipoInventario 1.
        QCOMPARE(Armazem::contar(QStringLiteral("select TipoInventario from Inventario where CodInventario = 1")), 1);

        // Opened again, the list is there; a second save keeps the code.
        m_amb->roteiro.Limpar();
        abrir(j, QStringLiteral("1"));
        QCOMPARE(pagina->Produtos(), QList<qint64>{200});
        // Saving an inventory that is already open updates it: the only message is the save, and
        // there is still one row.
        atalho(j, aSalvar);
        QCOMPARE(textos(), QStringList{QStringLiteral("Registro salvo com sucesso!")});
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from Inventario")), 1);
    }

    void contagemNaBancada()
    {
        Armazem::inventario(1, 2, 0, {QStringLiteral("01010101"), QStringLiteral("01010102")});
        // Inventory 2 shares 01010102, so opening it is a real switch away from inventory 1.
        Armazem::inventario(2, 2, 0, {QStringLiteral("01010102")});
        TFrmInventario &j = janela(Contagem);
        ativar(j);
        abrir(j, QStringLiteral("1"));
        QVERIFY(j.PaginaVisivel(TFrmInventario::PagContagem));
        auto *pgc = filho<QTabWidget>(j, QStringLiteral("PgcInventario"));
        pgc->setCurrentIndex(TFrmInventario::PagContagem);
        auto *pagina = filho<PaginaContagem>(j, QStringLiteral("TabContagem"));
        // Focus on the code box starts the Enter chain that contarNaPagina drives.
        filho<QLineEdit>(*pagina, QStringLiteral("EdtCodigoContagem"))->setFocus(Qt::TabFocusReason);
        contarNaPagina(QStringLiteral("100"), QStringLiteral("01010101"), QStringLiteral("L1"), QStringLiteral("3"));
        // Same product, address and lot a second time: the row is replaced, leaving one pending
        // count.
        contarNaPagina(QStringLiteral("100"), QStringLiteral("01010101"), QStringLiteral("L1"), QStringLiteral("4")); // replaces
        QVERIFY2(textos().isEmpty(), qPrintable(textos().join(u'\n')));
        QCOMPARE(pagina->Pendentes().RecordCount(), 1);

        // Pending counts keep the window open and are not thrown away: neither closing nor
        // Cancelar (Esc) of the "Aberto" inventory, nor Novo, nor opening another one.
        const QString salveOuCancele = QStringLiteral("[TFrmInventario] Salve ou Cancela digitação...");
        // close() returns false while counts are pending.
        QVERIFY(!j.close());
        atalho(j, aCancelar);
        atalho(j, aNovo);
        pgc->setCurrentIndex(TFrmInventario::PagItens);
        abrir(j, QStringLiteral("2"));
        // One warning each for closing, Cancelar, Novo and opening 2, four in all; the window also
        // goes back to the counting page it was moved away from.
        QCOMPARE(textos(), QStringList(4, salveOuCancele));
        QCOMPARE(pgc->currentIndex(), int(TFrmInventario::PagContagem));
        QCOMPARE(pagina->Pendentes().RecordCount(), 1);
        QCOMPARE(j.CodigoInventario(), 1);
        QVERIFY(j.Habilitado());
        m_amb->roteiro.Limpar();
        // The warnings took the activation, so it is given back before typing.
        ativar(j);

        // Ctrl+S stores them; the recount of L1 agrees and closes the item.
        QCOMPARE(filho<QComboBox>(j, QStringLiteral("CbStatus"))->currentText(), QStringLiteral("Aberto"));
        // Ctrl+S goes to whichever control has focus, as a user's keystroke would.
        QTest::keyClick(foco(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(textos().isEmpty(), qPrintable(textos().join(u'\n')));
        QVERIFY(!pagina->TemPendentes());
        // Storing the first counts sets the inventory's status to 1, shown as "Em Contagem".
        QCOMPARE(Armazem::contar(QStringLiteral("select Status from Inventario where CodInventario = 1")), 1);
        QCOMPARE(Armazem::contar(QStringLiteral("select Status from InventarioItem where Lote = 'L1'")), 1);
        // The window follows the stored status at once: header, pages, links and actions.
        QCOMPARE(filho<QComboBox>(j, QStringLiteral("CbStatus"))->currentText(), QStringLiteral("Em Contagem"));
        QVERIFY(!filho<QWidget>(j, QStringLiteral("EdtInicio"))->isHidden());
        QCOMPARE(filho<QDateEdit>(j, QStringLiteral("EdtInicio"))->date(), QDate::currentDate());
        QVERIFY(!filho<QLineEdit>(j, QStringLiteral("EdtHrInicio"))->text().isEmpty());
        QVERIFY(j.PaginaVisivel(TFrmInventario::PagDivergencia));
        QVERIFY(filho<QAbstractButton>(j, QStringLiteral("LblFinalizar"))->isEnabled());
        QVERIFY(filho<QAbstractButton>(j, QStringLiteral("BtnAtualizar"))->isEnabled());
        QCOMPARE(pgc->currentIndex(), int(TFrmInventario::PagContagem));
        QVERIFY(!j.Habilitado());
        // While counting, only Pesquisar, Imprimir and Salvar are offered.
        QCOMPARE(j.Atalhos(), (ConjuntoAtalhos{aPesquisar, aImprimir, aSalvar}));
        QCOMPARE(j.focusWidget(), filho<QLineEdit>(*pagina, QStringLiteral("EdtCodigoContagem")));
        ativar(j);
        filho<QLineEdit>(*pagina, QStringLiteral("EdtCodigoContagem"))->setFocus(Qt::TabFocusReason);
        // A third count of 4 for L1 matches the stored 4, so the item closes with status 2; the
        // table then holds two counts, the replaced 3 never having been stored.
        contarNaPagina(QStringLiteral("100"), QStringLiteral("01010101"), QStringLiteral("L1"), QStringLiteral("4"));
        QTest::keyClick(foco(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(textos().isEmpty(), qPrintable(textos().join(u'\n')));
        QCOMPARE(Armazem::contar(QStringLiteral("select Status from InventarioItem where Lote = 'L1'")), 2);
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from InventarioContagem")), 2);
        // The items page shows them (reloaded by the page).
        QVERIFY(j.Itens().Locate({QStringLiteral("Lote")}, {QStringLiteral("L1")}));
        // The reloaded items grid shows the second count number for L1.
        QCOMPARE(j.Itens().AsInteger(QStringLiteral("NumeroContagem")), 2);
    }

    // In the main window, Ctrl+S on the "Contagem" page means the pending counts wherever the
    // focus is (here on the page's tab), in every status the page shows in.
    void ctrlSNaContagemPelaJanelaPrincipal()
    {
        // The counting-at-station option is written before the main window is made.
        QSettings(m_amb->pasta() + QStringLiteral("/ArvioWMS.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("Inventario/ContagemNaEstacao"), QStringLiteral("1"));
        Armazem::inventario(1, 2, 0, {QStringLiteral("01010101"), QStringLiteral("01010102")});
        auto principal = std::make_unique<TfrmPrincipal>();
        InstalarModulos(*principal);
        ApoioJanelas::AcessoFalso acesso;
        // A login with permission 67, queued before AoExibirPrimeiraVez.
        acesso.proximosLogins.push_back(ApoioJanelas::usuario(1, QStringLiteral("ana"), {67}));
        principal->AoExibirPrimeiraVez();
        principal->resize(1280, 800);
        principal->show();
        // The menu action opens the workbench, which is then looked up as the single instance.
        principal->findChild<QAction *>(QStringLiteral("mniContagem"))->trigger();
        m_janela = qobject_cast<TFrmInventario *>(principal->InstanciaUnica(QStringLiteral("TFrmInventario")));
        QVERIFY(m_janela);
        TFrmInventario &j = *m_janela;
        abrir(j, QStringLiteral("1"));
        auto *pgc = filho<QTabWidget>(j, QStringLiteral("PgcInventario"));
        // Sends Ctrl+S to the tab bar rather than a counting field, so the shortcut has to reach
        // the page without the focus inside it.
        const auto naAba = [&] {
            ativar(*principal);
            pgc->setCurrentIndex(TFrmInventario::PagContagem);
            pgc->tabBar()->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(pgc->tabBar(), Qt::Key_S, Qt::ControlModifier);
        };
        QVERIFY(principal->BotaoDoAtalho(aSalvar)->isEnabled());
        m_amb->roteiro.Limpar();
        naAba();
        // With nothing pending, the save only reports it and leaves the status as "Aberto".
        QCOMPARE(textos(), QStringList{QStringLiteral("Não há dados de contagem para salvar.")});
        QCOMPARE(j.CodigoInventario(), 1);
        QCOMPARE(filho<QComboBox>(j, QStringLiteral("CbStatus"))->currentText(), QStringLiteral("Aberto"));

        auto *pagina = filho<PaginaContagem>(j, QStringLiteral("TabContagem"));
        m_amb->roteiro.Limpar();
        ativar(*principal);
        filho<QLineEdit>(*pagina, QStringLiteral("EdtCodigoContagem"))->setFocus(Qt::TabFocusReason);
        contarNaPagina(QStringLiteral("100"), QStringLiteral("01010101"), QStringLiteral("L1"), QStringLiteral("5"));
        QCOMPARE(pagina->Pendentes().RecordCount(), 1);
        naAba();
        QVERIFY2(textos().isEmpty(), qPrintable(textos().join(u'\n')));
        QVERIFY(!pagina->TemPendentes());
        QCOMPARE(Armazem::contar(QStringLiteral("select Status from InventarioItem where Lote = 'L1'")), 2);
        QCOMPARE(filho<QComboBox>(j, QStringLiteral("CbStatus"))->currentText(), QStringLiteral("Em Contagem"));
        // Counting: Salvar is the counts' on their page only.
        QVERIFY(principal->BotaoDoAtalho(aSalvar)->isEnabled());
        pgc->setCurrentIndex(TFrmInventario::PagItens);
        // Moving to the items page disables Salvar; the Ctrl+S that follows switches back to the
        // counting page first, so it still reaches the counts.
        QVERIFY(!principal->BotaoDoAtalho(aSalvar)->isEnabled());
        naAba();
        QCOMPARE(textos(), QStringList{QStringLiteral("Não há dados de contagem para salvar.")});
        // The main window goes first, taking the workbench with it and nulling m_janela, then the
        // modules are uninstalled.
        principal.reset();
        DesinstalarModulos();
    }

    // Runs estradaDiaria twice: once saving an inventory, once generating a check-list.
    void estradaDiaria_data()
    {
        QTest::addColumn<bool>("checkList");
        QTest::newRow("inventário") << false;
        QTest::newRow("check-list") << true;
    }
    void estradaDiaria()
    {
        QFETCH(bool, checkList);
        // Product 200 is short at its picking address.
        Armazem::estoque(200, QString(), QStringLiteral("02010102"), 2, -4);
        TFrmInventario &j = janela(Diario);
        atalho(j, aNovo);
        QVERIFY(filho<QWidget>(j, QStringLiteral("EdtDtFinal"))->isVisibleTo(&j));
        // Saving needs the list.
        atalho(j, aSalvar);
        // Only the first message is checked.
        QCOMPARE(textos().value(0), QStringLiteral("[TFrmInventario] Aplicar Filtro para selecionar os itens antes de salvar o inventário!"));
        m_amb->roteiro.Limpar();
        auto *pagina = filho<PaginaDiario>(j, QStringLiteral("TabDiario"));
        filho<QRadioButton>(*pagina, QStringLiteral("RbPrioritario"))->click();
        filho<QCheckBox>(*pagina, QStringLiteral("ChkEstoqueNegativo"))->click();
        if (checkList)
            filho<QCheckBox>(*pagina, QStringLiteral("ChkGerarCheckList"))->click();
        // The list must be open with one row before Salvar is accepted.
        atalho(j, aPesquisar); // Pesquisar applies the daily filter in this mode
        QVERIFY(pagina->ListaAberta());
        QCOMPARE(pagina->Diario().RecordCount(), 1);
        atalho(j, aSalvar);
        if (checkList) {
            QCOMPARE(textos(), (QStringList{QStringLiteral("CheckList 1, gerado com sucesso!!!"), QStringLiteral("Registro salvo com sucesso!")}));
            // A check-list saves no inventory row, only one check-list row.
            QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from Inventario")), 0);
            QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from TbEstoqueCheckList")), 1);
        } else {
            QCOMPARE(textos(), (QStringList{QStringLiteral("Novo Inventário Criado. Código: 1"), QStringLiteral("Registro salvo com sucesso!")}));
            QCOMPARE(Armazem::contar(QStringLiteral("select TipoInventario from Inventario where CodInventario = 1")), 1);
            QCOMPARE(Armazem::contar(QStringLiteral("select CodProduto from InventarioProduto where CodInventario = 1")), 200);
        }
        // After either save, the window is no longer enabled for editing.
        QVERIFY(!j.Habilitado());
    }
};

QTEST_MAIN(TstBancadaEstradas)
#include "tst_bancada_estradas.moc"
