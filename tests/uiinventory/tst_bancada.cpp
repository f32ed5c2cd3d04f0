// The inventory workbench's frame: modes and statuses, opening, the time-window lock,
// closing, the items page, the item menu, reasons, finishing, cancelling and report links.
#include "tst_bancada_apoio.h"

#include "InventarioCodigos.h"
#include "JanelasDoSistema.h"
#include "TfrmPrincipal.h"
#include "THistoricoDivergencia.h"
#include "TfrmPadraoPesquisar.h"

#include <QMdiArea>
#include <QSettings>

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTabBar>

using namespace Bancada;

namespace {
// Refusal text expected when a Diario window is asked for an inventory, whether by typed code or
// by the "..." button; the window adds the "[TFrmInventario] " prefix that the expected messages
// below prepend.
const QString naoContagem = QStringLiteral("Para consulta e/ou manutenção de inventário, fechar a tela, e selecionar o tipo "
                                           "correto(Geográrico/Prioritário)");

QString atalhosTexto(const ConjuntoAtalhos &a)
{
    static const char *nomes[] = {"Novo", "Salvar", "Cancelar", "Excluir", "Pesquisar", "Imprimir", "Exportar"};
    QStringList r;
    for (TAtalhos t : TodosAtalhos)
        if (a.contains(t))
            r << QString::fromLatin1(nomes[t]);
    return r.join(u',');
}

// Lists the report links that are enabled, in the fixed order given here, with the "Lbl" prefix
// cut off by mid(3): "LblExportarAjustes" becomes "ExportarAjustes". A disabled link is left out,
// so an empty string means no link is offered.
QString linksTexto(TFrmInventario &j)
{
    QStringList r;
    for (const char *nome : {"LblGerencial", "LblFinalizar", "LblAjustes", "LblConsolidado", "LblExportarAjustes"})
        if (filho<QAbstractButton>(j, QString::fromLatin1(nome))->isEnabled())
            r << QString::fromLatin1(nome).mid(3);
    return r.join(u',');
}
}

// Each test function, and each data row, runs on a new Ambiente made in init, with at most one
// tracked window that cleanup deletes before the environment goes.
class TstBancada : public QObject
{
    Q_OBJECT

private:
    // The test environment: the message script (roteiro), the recorded report requests and the
    // context user; it outlives the tracked window within a test.
    std::unique_ptr<Ambiente> m_amb;
    // A guarded pointer, so a window that closes and deletes itself leaves it null and cleanup's
    // delete does nothing.
    QPointer<TFrmInventario> m_janela;

    // Creates and shows a workbench in the given mode and makes it the tracked window; a window
    // made earlier in the same test is no longer tracked and must be deleted by that test.
    TFrmInventario &janela(TTipoInventario modo)
    {
        m_janela = new TFrmInventario(modo);
        m_janela->show();
        return *m_janela;
    }
    // The texts of every message and question shown so far, in order, as recorded by the script.
    QStringList textos() const { return m_amb->roteiro.Textos(); }
    // Rows of the items result set with the current filter applied, so the "Exibir" choices below
    // can be checked by their counts.
    int itensVisiveis() { return m_janela->Itens().RecordCount(); }
    // The general inventory 1 of the warehouse, counted: 01010101 L1 equal, L2 divergent.
    void geralContado()
    {
        // Inventory 1 of kind 0 (Geral) and status 0, holding four addresses. The collectors then
        // count product 100 at 01010101: lot L1 counted 5 against stock 5, lot L2 counted 6
        // against 7, a difference of -1.
        Armazem::inventario(1, 0, 0, {QStringLiteral("01010101"), QStringLiteral("01010102"), QStringLiteral("02010101"),
                                      QStringLiteral("02010102")});
        contar(1, {contagem(100, QStringLiteral("01010101"), QStringLiteral("L1"), 5, 5),
                   contagem(100, QStringLiteral("01010101"), QStringLiteral("L2"), 6, 7)});
    }

private Q_SLOTS:
    // A new environment for every run, so messages, answers and stored data never carry over
    // between tests.
    void init() { m_amb = std::make_unique<Ambiente>(); }
    // The window goes first, so it never outlives the environment it reads from; deleting a null
    // guarded pointer does nothing.
    void cleanup()
    {
        delete m_janela;
        m_amb.reset();
    }

    // --- modes and statuses: pages, actions and links

    void modosEStatus_data()
    {
        // Column meanings: the mode, the stored kind and status of the inventory opened (status 0
        // open, 1 counting, 2 finished, 3 cancelled, as the row names show), and the expected
        // title, visible pages, shortcuts and links.
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("tipo");   // -1: no inventory (Novo)
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("paginas");
        QTest::addColumn<QString>("acoes");
        QTest::addColumn<QString>("links");
        // Shortcuts of a stored inventory that is still open: everything but Novo and Exportar.
        const QString aberto = QStringLiteral("Salvar,Cancelar,Excluir,Pesquisar,Imprimir");
        // Not stored yet: nothing to delete, look up or print (Pesquisar applies the daily filter).
        const QString novo = QStringLiteral("Salvar,Cancelar");
        // A new inventory in the Geral or Contagem mode shows no page; the geographic and priority
        // modes show their own scope page.
        QTest::newRow("geral, novo") << int(Geral) << -1 << 0 << "Inventário - Geral" << "" << novo << "";
        QTest::newRow("geográfico, novo") << int(Geografico) << -1 << 0 << "Inventário - Geográfico" << "Endereços" << novo
                                          << "";
        QTest::newRow("prioritário, novo") << int(Prioritario) << -1 << 0 << "Inventário - Prioritário" << "Produtos" << novo
                                           << "";
        // The Diario title is expected exactly as the window sets it, semicolon included.
        QTest::newRow("diário, novo")
            << int(Diario) << -1 << 0
            << "Inventário - Diário (Gerador Automático de Inventário/CheckList de Cortes e/ou Negativos);" << "Diário"
            << "Salvar,Cancelar,Pesquisar" << "";
        QTest::newRow("contagem, novo") << int(Contagem) << -1 << 0 << "Inventário - Contagem" << ""
                                        << novo << "";
        // An open priority inventory (kind 1) shows its items and products, and only the Gerencial
        // report is offered.
        QTest::newRow("prioritário aberto") << int(Prioritario) << 1 << 0 << "Inventário - Prioritário" << "Itens,Produtos"
                                            << aberto << "Gerencial";
        // Counting (status 1) drops Salvar, Cancelar and Excluir, adds the count and divergence
        // pages and offers Finalizar.
        QTest::newRow("geográfico em contagem")
            << int(Geografico) << 2 << 1 << "Inventário - Geográfico" << "Itens,Endereços,Contagem do Item,Registrar Divergência"
            << "Pesquisar,Imprimir" << "Gerencial,Finalizar";
        // A finished inventory shows items and item counts only, adds Exportar and offers every
        // report but Finalizar.
        QTest::newRow("geral finalizado") << int(Geral) << 0 << 2 << "Inventário - Geral" << "Itens,Contagem do Item"
                                          << "Pesquisar,Imprimir,Exportar" << "Gerencial,Ajustes,Consolidado,ExportarAjustes";
        // A cancelled inventory shows only its items and offers no report.
        QTest::newRow("geral cancelado") << int(Geral) << 1 << 3 << "Inventário - Geral" << "Itens" << "Pesquisar,Imprimir" << "";
        // The Contagem mode opens inventories of any stored kind and adds its own Contagem page.
        QTest::newRow("contagem, geográfico aberto")
            << int(Contagem) << 2 << 0 << "Inventário - Contagem" << "Itens,Contagem,Contagem do Item" << aberto << "Gerencial";
        QTest::newRow("contagem, prioritário em contagem")
            << int(Contagem) << 1 << 1 << "Inventário - Contagem"
            << "Itens,Contagem,Contagem do Item,Registrar Divergência" << "Pesquisar,Imprimir" << "Gerencial,Finalizar";
        QTest::newRow("contagem, finalizado") << int(Contagem) << 2 << 2 << "Inventário - Contagem" << "Itens,Contagem do Item"
                                              << "Pesquisar,Imprimir,Exportar" << "Gerencial,Ajustes,Consolidado,ExportarAjustes";
    }
    // Before anything is opened every mode offers only Novo and Pesquisar. A row then either
    // starts a new inventory or opens inventory 7, stored with one address and product 200, and
    // expects no message; the window stays editable only while the status is 0.
    void modosEStatus()
    {
        QFETCH(int, modo);
        QFETCH(int, tipo);
        QFETCH(int, status);
        QFETCH(QString, titulo);
        QFETCH(QString, paginas);
        QFETCH(QString, acoes);
        QFETCH(QString, links);
        TFrmInventario &j = janela(static_cast<TTipoInventario>(modo));
        QCOMPARE(j.windowTitle(), titulo);
        QCOMPARE(atalhosTexto(j.Atalhos()), QStringLiteral("Novo,Pesquisar"));
        if (tipo < 0) {
            atalho(j, aNovo);
        } else {
            // Inventory 7 with the row's kind and status, one address and one product, so each
            // page has something to show.
            Armazem::inventario(7, tipo, status, {QStringLiteral("01010102")}, {200});
            abrir(j, QStringLiteral("7"));
        }
        // No refusal or question may appear for any of these combinations.
        QCOMPARE(textos(), QStringList());
        QCOMPARE(paginasVisiveis(j).join(u','), paginas);
        QCOMPARE(atalhosTexto(j.Atalhos()), acoes);
        QCOMPARE(linksTexto(j), links);
        // New rows all carry status 0, so a new inventory is editable too.
        QCOMPARE(j.Habilitado(), status == 0);
    }

    // --- opening

    void aberturaRecusada_data()
    {
        // Each row opens a code the mode must refuse, with the exact error text.
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        // No inventory 99 is stored; only inventory 5 exists.
        QTest::newRow("desconhecido") << int(Geral) << "99" << "[TFrmInventario] Código de Inventário inválido!";
        QTest::newRow("outro tipo") << int(Prioritario) << "5" << "[TFrmInventario] Tipo de Inventário Inválido!";
        QTest::newRow("diário") << int(Diario) << "5" << QStringLiteral("[TFrmInventario] ") + naoContagem;
        // A code that is not a whole number is refused with the conversion error text, prefixed
        // like the others.
        QTest::newRow("não numérico") << int(Geral) << "x1" << "[TFrmInventario] 'x1' não é um valor inteiro válido.";
    }
    // Inventory 5 is an open address inventory (kind 2), valid for Geral but not for the priority
    // or daily modes.
    void aberturaRecusada()
    {
        QFETCH(int, modo);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        Armazem::inventario(5, 2, 0, {QStringLiteral("01010102")});
        TFrmInventario &j = janela(static_cast<TTipoInventario>(modo));
        abrir(j, codigo);
        QCOMPARE(textos(), QStringList{mensagem});
        // The refusal is shown as an error message.
        QCOMPARE(m_amb->roteiro.Ultima()->icone, IconeMensagem::Erro);
        // After a refusal nothing stays loaded: code 0, no pages and the two starting shortcuts
        // only.
        QCOMPARE(j.CodigoInventario(), 0);
        QCOMPARE(paginasVisiveis(j), QStringList());
        QCOMPARE(atalhosTexto(j.Atalhos()), QStringLiteral("Novo,Pesquisar"));
        // The Diario mode also empties the code field, and its search button refuses in the same
        // words without opening a search.
        if (modo == Diario) {
            QVERIFY(filho<QLineEdit>(j, QStringLiteral("EdtCodInventario"))->text().isEmpty());
            // The "..." button refuses the same way.
            m_amb->roteiro.Limpar();
            filho<QAbstractButton>(j, QStringLiteral("btnPesquisar"))->click();
            QCOMPARE(textos(), QStringList{QStringLiteral("[TFrmInventario] ") + naoContagem});
        }
    }

    void tipoMostradoPermaneceNoModoGeral()
    {
        // The kind list keeps the kind last shown: in the Geral mode a product inventory
        // shown first makes an address inventory "of another kind".
        Armazem::inventario(1, 1, 0, {}, {100});
        Armazem::inventario(2, 2, 0, {QStringLiteral("01010102")});
        TFrmInventario &j = janela(Geral);
        abrir(j, QStringLiteral("1"));
        QCOMPARE(j.CodigoInventario(), 1);
        atalho(j, aCancelar); // leave edit state, as the user would
        m_amb->roteiro.Limpar();
        abrir(j, QStringLiteral("2"));
        // Inventory 2 is refused although the Geral mode accepts it when opened first.
        QCOMPARE(textos(), QStringList{QStringLiteral("[TFrmInventario] Tipo de Inventário Inválido!")});
    }

    // --- the time-window lock

    void bloqueio_data()
    {
        // The lock is read from three parameters: the switch, the start and the end of the locked
        // time.
        QTest::addColumn<QString>("ativo");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<bool>("bloqueado");
        // A window spanning the whole day locks whatever time the test runs; the message shows
        // hours and minutes only, so 23:59:59 appears as 23:59.
        QTest::newRow("o dia todo") << "1" << "00:00" << "23:59:59" << true;
        QTest::newRow("desligado") << "0" << "00:00" << "23:59:59" << false;
        // Equal start and end make an empty window that locks nothing.
        QTest::newRow("janela vazia") << "1" << "00:00" << "00:00" << false;
    }
    // Parameters are stored before the window exists, and the lock is checked when Novo is
    // pressed; a locked window stays disabled after the message.
    void bloqueio()
    {
        QFETCH(QString, ativo);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(bool, bloqueado);
        parametro(QStringLiteral("invBloquearInventario"), ativo);
        parametro(QStringLiteral("invInicioBloqueioInventario"), inicio);
        parametro(QStringLiteral("invFimBloqueioInventario"), fim);
        TFrmInventario &j = janela(Geografico);
        atalho(j, aNovo);
        if (bloqueado) {
            QCOMPARE(textos(), QStringList{QStringLiteral("[TFrmInventario] Inventário bloqueado!\n"
                                                          "O processo de inventário está bloqueado entre 00:00 e 23:59 horas")});
            QVERIFY(!j.Habilitado());
        } else {
            QCOMPARE(textos(), QStringList());
            QVERIFY(j.Habilitado());
        }
    }

    // --- closing

    void fecharComInventarioLimpaPrimeiro()
    {
        // A finished Geral inventory with no addresses, enough to have something shown when
        // closing.
        Armazem::inventario(3, 0, 2);
        TFrmInventario &j = janela(Geral);
        abrir(j, QStringLiteral("3"));
        // The first close is refused and only clears the code field; the window is still alive,
        // shown by the guarded pointer.
        QVERIFY(!j.close());
        QVERIFY(filho<QLineEdit>(j, QStringLiteral("EdtCodInventario"))->text().isEmpty());
        QVERIFY(!m_janela.isNull());
        // With nothing shown the close goes through; the pointer is polled with QTRY_VERIFY, so a
        // deletion delivered through the event loop is still seen.
        QVERIFY(j.close());
        QTRY_VERIFY(m_janela.isNull());
    }

    // --- a general inventory from creation to its stock

    void estradaGeral()
    {
        TFrmInventario &j = janela(Geral);
        atalho(j, aNovo);
        // The user field shows the context user's name.
        QCOMPARE(filho<QLineEdit>(j, QStringLiteral("EdtUsuario"))->text(), QStringLiteral("ana"));
        atalho(j, aSalvar);
        // Saving creates inventory 1 and reports the save; the Geral scope took four address rows.
        QCOMPARE(textos(), (QStringList{QStringLiteral("Novo Inventário Criado. Código: 1"), QStringLiteral("Registro salvo com sucesso!")}));
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from InventarioEndereco where CodInventario = 1")), 4);
        // The new inventory is shown, open for more work.
        QCOMPARE(j.CodigoInventario(), 1);
        QCOMPARE(filho<QLineEdit>(j, QStringLiteral("EdtCodInventario"))->text(), QStringLiteral("1"));
        QCOMPARE(filho<QComboBox>(j, QStringLiteral("CbStatus"))->currentText(), QStringLiteral("Aberto"));
        QCOMPARE(paginasVisiveis(j), QStringList{QStringLiteral("Itens")});
        QCOMPARE(atalhosTexto(j.Atalhos()), QStringLiteral("Salvar,Cancelar,Excluir,Pesquisar,Imprimir"));
        // The items page already lists the scope before any count.
        QVERIFY(itensVisiveis() > 0);

        // The collectors count: one lot equal, one divergent.
        contar(1, {contagem(100, QStringLiteral("01010101"), QStringLiteral("L1"), 5, 5),
                   contagem(100, QStringLiteral("01010101"), QStringLiteral("L2"), 6, 7)});
        m_amb->roteiro.Limpar();
        // Reopening after the collectors' counts reads the new status, Em Contagem, without any
        // message.
        abrir(j, QStringLiteral("1"));
        QCOMPARE(textos(), QStringList());
        QCOMPARE(filho<QComboBox>(j, QStringLiteral("CbStatus"))->currentText(), QStringLiteral("Em Contagem"));
        auto *exibir = filho<QComboBox>(j, QStringLiteral("CbExibirItens"));
        auto *total = filho<QLineEdit>(j, QStringLiteral("EdtTotalItens"));
        // The unfiltered row count, base for the counts that follow; the total field follows the
        // filter.
        const int todos = itensVisiveis();
        QCOMPARE(total->text(), QString::number(todos));
        // Only L2 differs: 6 counted against 7 gives -1, at the address shown formatted as
        // A.01.01.01.
        exibir->setCurrentIndex(TFrmInventario::FiltroDivergentes);
        QCOMPARE(itensVisiveis(), 1);
        QCOMPARE(j.Itens().AsString(QStringLiteral("Lote")), QStringLiteral("L2"));
        QCOMPARE(j.Itens().AsInteger(QStringLiteral("QtdDivergencia")), -1);
        QCOMPARE(j.Itens().AsString(QStringLiteral("Endereco")), QStringLiteral("A.01.01.01"));
        // Uncounted stock counts as 0: the picking address's stock is a shortage too.
        exibir->setCurrentIndex(TFrmInventario::FiltroFaltas);
        // Two shortages: L2 at -1 and the picking address, whose stock has no count yet.
        QCOMPARE(itensVisiveis(), 2);
        exibir->setCurrentIndex(TFrmInventario::FiltroSobras);
        QCOMPARE(itensVisiveis(), 0);
        // L1, counted 5 against 5, is the only row that agrees.
        exibir->setCurrentIndex(TFrmInventario::FiltroNaoDivergentes);
        QCOMPARE(itensVisiveis(), 1);
        exibir->setCurrentIndex(TFrmInventario::FiltroNaoContados);
        // Every row but the two counted lots is uncounted, and the total field shows that same
        // number.
        QCOMPARE(itensVisiveis(), todos - 2);
        QCOMPARE(total->text(), QString::number(todos - 2));
        exibir->setCurrentIndex(TFrmInventario::FiltroTodos);
        // Finalizar lists what is pending; choosing the uncounted addresses shows them.
        QStringList pendentes;
        // Scripts the finishing check dialog: its blocker lines are collected as "text|count" and
        // the first one is chosen. Three addresses are uncounted (01010102, 02010101, 02010102),
        // L2 awaits its recount and lacks a reason. Choosing the uncounted addresses switches the
        // filter to Não contados.
        conferir(m_amb->roteiro, &pendentes, [](TFrmConferenciaFinalizacao &p) { escolherBloqueio(p, 0); });
        filho<QAbstractButton>(j, QStringLiteral("LblFinalizar"))->click();
        QCOMPARE(pendentes, (QStringList{QStringLiteral("Endereços não contados|3"), QStringLiteral("Itens aguardando recontagem|1"),
                                         QStringLiteral("Divergências sem motivo|1")}));
        QCOMPARE(exibir->currentIndex(), int(TFrmInventario::FiltroNaoContados));
        QCOMPARE(itensVisiveis(), todos - 2);
        exibir->setCurrentIndex(TFrmInventario::FiltroTodos);

        // The recount agrees with the first count; the empty addresses and the picking
        // address are counted; the refresh image reloads.
        contar(1, {contagem(100, QStringLiteral("01010101"), QStringLiteral("L2"), 6, 7),
                   contagem(100, QStringLiteral("02010101"), QString(), 10, 10),
                   contagem(0, QStringLiteral("01010102"), QString(), 0), contagem(0, QStringLiteral("02010102"), QString(), 0)});
        // The refresh button reloads the items, and with every address counted Finalizar stays
        // enabled.
        filho<QAbstractButton>(j, QStringLiteral("BtnAtualizar"))->click();
        QVERIFY(filho<QAbstractButton>(j, QStringLiteral("LblFinalizar"))->isEnabled());

        // "Contagem do Item": double click on the recounted lot.
        QVERIFY(j.Itens().Locate({QStringLiteral("Lote")}, {QStringLiteral("L2")}));
        // Emitting escolhido stands for the double click on the located L2 row; the item page
        // shows product 100, stock 7 and two counts for the lot, first count and recount.
        Q_EMIT filho<GradeResultSet>(j, QStringLiteral("DbgItens"))->escolhido();
        auto *pgc = filho<QTabWidget>(j, QStringLiteral("PgcInventario"));
        QCOMPARE(pgc->currentIndex(), int(TFrmInventario::PagContagemItem));
        QCOMPARE(filho<QLabel>(j, QStringLiteral("LblCodProdutoItem"))->text(), QStringLiteral("100"));
        QCOMPARE(filho<QLineEdit>(j, QStringLiteral("EdtEstoqueItem"))->text(), QStringLiteral("7"));
        QCOMPARE(filho<GradeResultSet>(j, QStringLiteral("DbgContagemItem"))->Dados().RecordCount(), 2);

        // Finishing lists the missing reason; choosing it shows that item on the reason page.
        QStringList vistos;
        // Only the missing reason blocks now. Choosing it opens the divergence page filtered to
        // L2, with no message and no question left unanswered.
        conferir(m_amb->roteiro, &vistos, [](TFrmConferenciaFinalizacao &p) { escolherBloqueio(p, 0); });
        filho<QAbstractButton>(j, QStringLiteral("LblFinalizar"))->click();
        QCOMPARE(vistos, QStringList{QStringLiteral("Divergências sem motivo|1")});
        QCOMPARE(textos(), QStringList());
        QCOMPARE(m_amb->roteiro.semResposta, 0);
        QCOMPARE(pgc->currentIndex(), int(TFrmInventario::PagDivergencia));
        QCOMPARE(itensVisiveis(), 1);
        QCOMPARE(j.Itens().AsString(QStringLiteral("Lote")), QStringLiteral("L2"));

        // The reason is typed by its code, shown at once, stored on leaving the page.
        THistoricoDivergencia motivo;
        motivo.Historico = QStringLiteral("Avaria");
        motivo.Status = true;
        THistorico h = Armazem::historico();
        motivo.Salvar(h);
        auto *codigo = filho<QLineEdit>(j, QStringLiteral("EdtCdHistorico"));
        // Typing is imitated: the text set, the field marked modified, then editingFinished as
        // when focus leaves it.
        codigo->setText(QString::number(motivo.Codigo));
        codigo->setModified(true);
        Q_EMIT codigo->editingFinished();
        // The reason text shows at once in Historico2, while Historico stays empty until the page
        // is left.
        QCOMPARE(j.Itens().AsString(QStringLiteral("Historico2")), QStringLiteral("Avaria"));
        QCOMPARE(j.Itens().AsString(QStringLiteral("Historico")), QString());
        pgc->setCurrentIndex(TFrmInventario::PagItens);
        QVERIFY(j.Itens().Locate({QStringLiteral("Lote")}, {QStringLiteral("L2")}));
        // Back on the items page the reason is stored on the L2 row.
        QCOMPARE(j.Itens().AsString(QStringLiteral("Historico")), QStringLiteral("Avaria"));

        // Finishing, confirmed: the stock of the scope is the counted one.
        m_amb->roteiro.Limpar();
        // One Yes is queued for the finishing question.
        m_amb->roteiro.ResponderSim();
        filho<QAbstractButton>(j, QStringLiteral("LblFinalizar"))->click();
        QCOMPARE(textos(), QStringList{QStringLiteral("Deseja FINALIZAR o inventário selecionado?")});
        // Finishing clears the window, reports the inventory finished and returns to the two
        // starting shortcuts.
        QCOMPARE(j.CodigoInventario(), 0);
        QCOMPARE(filho<QLabel>(j, QStringLiteral("LblTotDisponivel"))->text(), QStringLiteral("Inventário 1 finalizado."));
        QCOMPARE(atalhosTexto(j.Atalhos()), QStringLiteral("Novo,Pesquisar"));
        QCOMPARE(Armazem::contar(QStringLiteral("select Status from Inventario where CodInventario = 1")), 2);
        // Stock takes the counted figure: L2 at 01010101 now holds 6, and no L3 row exists there.
        QCOMPARE(Armazem::contar(QStringLiteral("select QUANTIDADE from ESTOQUE where LOCALIZACAO = '01010101' and LOTE = 'L2'")), 6);
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from ESTOQUE where LOCALIZACAO = '01010101' and LOTE = 'L3'")), 0);

        // The finished inventory offers its reports.
        abrir(j, QStringLiteral("1"));
        filho<QAbstractButton>(j, QStringLiteral("LblAjustes"))->click();
        filho<QAbstractButton>(j, QStringLiteral("LblConsolidado"))->click();
        filho<QAbstractButton>(j, QStringLiteral("LblGerencial"))->click();
        atalho(j, aExportar);
        // Each link and the Exportar shortcut request its report for inventory 1, in the order
        // pressed.
        QCOMPARE(m_amb->relatorios.pedidos,
                 (QList<QPair<Relatorio, int>>{{Relatorio::Ajustes, 1}, {Relatorio::Consolidado, 1}, {Relatorio::Gerencial, 1},
                                               {Relatorio::ExportarAjustes, 1}}));
        // Showing the reports leaves the window's function code at 67.
        QCOMPARE(j.CodigoFuncao(), 67);
    }

    // --- what the items grid shows

    void gradeDeItens()
    {
        // On top of the counted inventory, L2 is recounted as before and the picking address is
        // counted 12 against 10 twice, so its count closes with a difference of 2.
        geralContado();
        // L2 recounted as before (closed short), the picking address counted over its stock twice.
        contar(1, {contagem(100, QStringLiteral("01010101"), QStringLiteral("L2"), 6, 7),
                   contagem(100, QStringLiteral("02010101"), QString(), 12, 10)});
        contar(1, {contagem(100, QStringLiteral("02010101"), QString(), 12, 10)});
        TFrmInventario &j = janela(Geral);
        // Sized to its hint, so column widths are checked at the window's natural size.
        j.resize(j.sizeHint());
        abrir(j, QStringLiteral("1"));
        // Lets layout and column sizing run before widths are measured.
        QApplication::processEvents();
        auto *grade = filho<GradeResultSet>(j, QStringLiteral("DbgItens"));
        const ModeloResultSet &modelo = grade->Modelo();
        // Reads one cell of the items grid: the row is located by address, plus lot when one is
        // given, and the model row is taken from RecNo. QVERIFY returns nothing on failure, so it
        // sits in its own void lambda inside this one, which returns a QVariant.
        const auto celula = [&](const QString &local, const QString &lote, const char *campo, int papel) {
            // A null lot: the address's only row.
            [&] {
                QVERIFY(lote.isNull() ? j.Itens().Locate({QStringLiteral("Localizacao")}, {local})
                                      : j.Itens().Locate({QStringLiteral("Localizacao"), QStringLiteral("Lote")}, {local, lote}));
            }();
            return modelo.index(j.Itens().RecNo(), modelo.ColunaDoCampo(QString::fromLatin1(campo))).data(papel);
        };
        const auto texto = [&](const QString &local, const QString &lote, const char *campo) {
            return celula(local, lote, campo, Qt::DisplayRole).toString();
        };
        const auto cor = [&](const QString &local, const QString &lote, const char *campo, int papel) {
            return celula(local, lote, campo, papel).value<QBrush>().color();
        };
        const QString pallet = QStringLiteral("01010101");
        const QString picking = QStringLiteral("02010101");
        // Not counted yet: no count and no difference shown.
        const QString vazio = QStringLiteral("01010102");
        // An address with no count shows empty count and difference cells, not zeros.
        QCOMPARE(texto(vazio, QString(), "QtdContagem"), QString());
        QCOMPARE(texto(vazio, QString(), "QtdDivergencia"), QString());
        QCOMPARE(cor(vazio, QString(), "Produto", Qt::BackgroundRole), QColor(Qt::white));
        // Closed and equal: green, difference 0 in black on light cyan.
        QCOMPARE(texto(pallet, QStringLiteral("L1"), "QtdDivergencia"), QStringLiteral("0"));
        QCOMPARE(cor(pallet, QStringLiteral("L1"), "Produto", Qt::BackgroundRole), QColor(0x35, 0xFF, 0x35));
        QCOMPARE(cor(pallet, QStringLiteral("L1"), "QtdDivergencia", Qt::BackgroundRole), QColor(0x9B, 0xFF, 0xFF));
        QCOMPARE(cor(pallet, QStringLiteral("L1"), "QtdDivergencia", Qt::ForegroundRole), QColor(Qt::black));
        // Closed short: still green, the difference in red; closed over: in navy.
        QCOMPARE(texto(pallet, QStringLiteral("L2"), "QtdContagem"), QStringLiteral("6"));
        QCOMPARE(texto(pallet, QStringLiteral("L2"), "QtdDivergencia"), QStringLiteral("-1"));
        QCOMPARE(cor(pallet, QStringLiteral("L2"), "Produto", Qt::BackgroundRole), QColor(0x35, 0xFF, 0x35));
        QCOMPARE(cor(pallet, QStringLiteral("L2"), "QtdDivergencia", Qt::ForegroundRole), QColor(Qt::red));
        // The picking address shows 12 - 10 = 2 in navy.
        QCOMPARE(texto(picking, QString(), "QtdDivergencia"), QStringLiteral("2"));
        QCOMPARE(cor(picking, QString(), "QtdDivergencia", Qt::ForegroundRole), QColor(0x00, 0x00, 0x80));

        // Titles and names are not cut, and every column up to "Diferença" is in view.
        QHeaderView *titulos = grade->horizontalHeader();
        // Each visible column is at least its header's size hint, with 4 pixels of slack.
        for (int c = 0; c < modelo.columnCount(); ++c)
            if (!grade->isColumnHidden(c))
                QVERIFY2(grade->columnWidth(c) >= titulos->sectionSizeHint(c) - 4, qPrintable(modelo.NomeDaColuna(c)));
        const int produto = modelo.ColunaDoCampo(QStringLiteral("Produto"));
        // The product column fits the whole name of product 100.
        QVERIFY(grade->columnWidth(produto) >= grade->fontMetrics().horizontalAdvance(QStringLiteral("Produto Cem")));
        const int diferenca = modelo.ColunaDoCampo(QStringLiteral("QtdDivergencia"));
        // The difference column ends inside the viewport, so it is seen without scrolling; the
        // viewport width is printed on failure.
        QVERIFY2(titulos->sectionViewportPosition(diferenca) + grade->columnWidth(diferenca) <= grade->viewport()->width(),
                 qPrintable(QString::number(grade->viewport()->width())));

        // The reason column of the divergence page is wide enough to read.
        auto *pgc = filho<QTabWidget>(j, QStringLiteral("PgcInventario"));
        // The divergence grid's columns are found through the items model's field positions.
        pgc->setCurrentIndex(TFrmInventario::PagDivergencia);
        QApplication::processEvents();
        auto *divergencia = filho<QTableView>(j, QStringLiteral("DbgDivergencia"));
        const int motivo = modelo.ColunaDoCampo(QStringLiteral("Historico2"));
        QVERIFY(divergencia->columnWidth(motivo) >= divergencia->horizontalHeader()->sectionSizeHint(motivo) - 4);
    }

    // A reason chosen in the search window reaches the item at once, and is stored.
    void motivoPelaPesquisa()
    {
        // The reason exists before the inventory is opened, so the search can find it.
        THistoricoDivergencia motivo;
        motivo.Historico = QStringLiteral("Avaria");
        motivo.Status = true;
        THistorico h = Armazem::historico();
        motivo.Salvar(h);
        geralContado();
        TFrmInventario &j = janela(Geral);
        abrir(j, QStringLiteral("1"));
        auto *pgc = filho<QTabWidget>(j, QStringLiteral("PgcInventario"));
        pgc->setCurrentIndex(TFrmInventario::PagDivergencia);
        QCOMPARE(itensVisiveis(), 1);
        // Answers the search window as a user would: types the text, searches, chooses the row
        // found and returns the dialog's result.
        m_amb->roteiro.RoteirizarDialogo([](QDialog &d) {
            auto &pesquisa = dynamic_cast<TfrmPadraoPesquisar &>(d);
            pesquisa.findChild<QLineEdit *>(QStringLiteral("edtPesquisar"))->setText(QStringLiteral("Avaria"));
            pesquisa.PesquisarClick();
            pesquisa.Escolher();
            return pesquisa.result();
        });
        filho<QAbstractButton>(j, QStringLiteral("BtnPesquisarHistorico"))->click();
        QCOMPARE(textos(), QStringList());
        QCOMPARE(j.Itens().AsString(QStringLiteral("Historico2")), QStringLiteral("Avaria"));
        auto *divergencia = filho<QTableView>(j, QStringLiteral("DbgDivergencia"));
        const int coluna = filho<GradeResultSet>(j, QStringLiteral("DbgItens"))->Modelo().ColunaDoCampo(QStringLiteral("Historico2"));
        // The divergence grid shows the reason on the current row at once.
        QCOMPARE(divergencia->model()->index(j.Itens().RecNo(), coluna).data().toString(), QStringLiteral("Avaria"));
        pgc->setCurrentIndex(TFrmInventario::PagItens);
        QVERIFY(j.Itens().Locate({QStringLiteral("Lote")}, {QStringLiteral("L2")}));
        // Leaving the page stores the chosen reason in Historico.
        QCOMPARE(j.Itens().AsString(QStringLiteral("Historico")), QStringLiteral("Avaria"));
    }

    // --- refusals of finishing, cancelling and the item menu

    void finalizarRecusado_data()
    {
        // Functions given to the user, the reason-waiver parameter, and the blockers the check
        // dialog must list.
        QTest::addColumn<QList<int>>("funcoes");
        QTest::addColumn<QString>("exMotivo");
        QTest::addColumn<QStringList>("bloqueios");
        const QString naoContados = QStringLiteral("Endereços não contados|3");
        const QString aguardando = QStringLiteral("Itens aguardando recontagem|1");
        const QString semMotivo = QStringLiteral("Divergências sem motivo|1");
        // Without function 73 a fourth blocker is listed, with nothing after its "|".
        QTest::newRow("sem a função 73")
            << QList<int>{67} << "1"
            << QStringList{naoContados, aguardando, semMotivo, QStringLiteral("Usuário sem permissão para finalizar o inventário (função 73)|")};
        QTest::newRow("motivo faltando") << QList<int>{67, 73} << "1" << QStringList{naoContados, aguardando, semMotivo};
        // ExMotivoDivergência "0" waives the reason, so only counting blocks.
        QTest::newRow("motivo dispensado") << QList<int>{67, 73} << "0" << QStringList{naoContados, aguardando};
    }
    // Every blocker listed at once; finishing not offered, nothing asked, nothing finished.
    void finalizarRecusado()
    {
        QFETCH(QList<int>, funcoes);
        QFETCH(QString, exMotivo);
        QFETCH(QStringList, bloqueios);
        parametro(QStringLiteral("ExMotivoDivergência"), exMotivo);
        m_amb->contexto.usuario = usuario(funcoes);
        geralContado();
        TFrmInventario &j = janela(Geral);
        abrir(j, QStringLiteral("1"));
        QStringList vistos;
        bool finalizar = true;
        conferir(m_amb->roteiro, &vistos,
                 [&](TFrmConferenciaFinalizacao &p) { finalizar = filho<QAbstractButton>(p, QStringLiteral("BtnFinalizar"))->isEnabled(); });
        // Any error thrown would be shown as a message, and none is expected.
        ExecutarMostrandoErro([&] { j.FinalizarInventario(); }, &j);
        QCOMPARE(vistos, bloqueios);
        QVERIFY(!finalizar);
        QCOMPARE(textos(), QStringList());
        // Only the check dialog opens; no question follows.
        QCOMPARE(m_amb->roteiro.classesDialogos, QStringList{QStringLiteral("TFrmConferenciaFinalizacao")});
        QCOMPARE(j.CodigoInventario(), 1);
        QCOMPARE(j.CodigoFuncao(), 67);
        // The inventory stays in counting, status 1.
        QCOMPARE(Armazem::contar(QStringLiteral("select Status from Inventario where CodInventario = 1")), 1);
    }

    void cancelar()
    {
        geralContado();
        TFrmInventario &j = janela(Geral);
        abrir(j, QStringLiteral("1"));
        auto *chk = filho<QCheckBox>(j, QStringLiteral("ChkCancelar"));
        auto *motivo = filho<QPlainTextEdit>(j, QStringLiteral("MemMotivoCancelamento"));
        auto *confirmar = filho<QAbstractButton>(j, QStringLiteral("BtnConfirmarCancelamento"));
        // The cancel box is enabled and the confirm button appears only once the box is checked.
        QVERIFY(chk->isEnabled());
        QVERIFY(confirmar->isHidden());
        chk->setChecked(true);
        QVERIFY(!motivo->isReadOnly());
        QVERIFY(!confirmar->isHidden());
        confirmar->click();
        // An empty reason is refused and the inventory stays shown.
        QCOMPARE(textos(), QStringList{QStringLiteral("Motivo de Cancelamento inválido!\nInforme o motivo de cancelamento do Inventário.")});
        QCOMPARE(j.CodigoInventario(), 1);
        m_amb->roteiro.Limpar();
        motivo->setPlainText(QStringLiteral("Contagem refeita"));
        confirmar->click();
        QCOMPARE(textos(), QStringList());
        // With a reason the window clears, hides the confirm button and unchecks the box; the
        // inventory gets status 3 and the text is stored.
        QCOMPARE(j.CodigoInventario(), 0);
        QVERIFY(confirmar->isHidden());
        QVERIFY(!chk->isChecked());
        QCOMPARE(Armazem::contar(QStringLiteral("select Status from Inventario where CodInventario = 1")), 3);
        QCOMPARE(Armazem::cnt().Escalar(QStringLiteral("select MotivoCancelamento from Inventario where CodInventario = 1")).toString(),
                 QStringLiteral("Contagem refeita"));
    }

    void menuDoItem_data()
    {
        QTest::addColumn<QString>("perfil");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("lote");
        QTest::addColumn<QString>("mensagem");
        // The counts left for inventory 1, two from geralContado unless an action removes them.
        QTest::addColumn<int>("contagens"); // counts of inventory 1 afterwards
        const QString gestor = QStringLiteral("[TFrmInventario] Acesso não permitido a esta função. Solicite ao Gestor.");
        // CONFERENTE cannot zero or reopen; both spellings of the administrator profile pass, and
        // reopening is then refused for the divergent lot.
        QTest::newRow("zerar sem perfil") << "CONFERENTE" << "MniZerarContagem" << "L1" << gestor << 2;
        QTest::newRow("reabrir sem perfil") << "CONFERENTE" << "MniReAbrirContagem" << "L1" << gestor << 2;
        QTest::newRow("reabrir divergente") << "Administrador" << "MniReAbrirContagem" << "L2"
                                            << "[TFrmInventario] Item com atual diverência. Não é possível reabrir contagem." << 2;
        QTest::newRow("zerar") << "administrador" << "MniZerarContagem" << "L1" << "" << 0;
        // Deleting an item is open to CONFERENTE.
        QTest::newRow("excluir item") << "CONFERENTE" << "MniExcluirItem" << "L2" << "" << 0;
    }
    void menuDoItem()
    {
        QFETCH(QString, perfil);
        QFETCH(QString, acao);
        QFETCH(QString, lote);
        QFETCH(QString, mensagem);
        QFETCH(int, contagens);
        m_amb->contexto.usuario = usuario({67}, perfil);
        geralContado();
        TFrmInventario &j = janela(Geral);
        abrir(j, QStringLiteral("1"));
        QVERIFY(j.Itens().Locate({QStringLiteral("Lote")}, {lote}));
        // The action must be enabled and offered in the grid's own menu before it is triggered on
        // the located lot.
        auto *a = filho<QAction>(j, acao);
        QVERIFY(a->isEnabled());
        QVERIFY(filho<GradeResultSet>(j, QStringLiteral("DbgItens"))->actions().contains(a));
        a->trigger();
        QCOMPARE(textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from InventarioContagem c inner join InventarioItem i"
                                                " on i.CodInventarioItem = c.CodInventarioItem where i.CodInventario = 1")),
                 contagens);
    }

    void planilhaDeContagem()
    {
        // Two geographic inventories, so the sheet for inventory 1 is checked not to take rows of
        // inventory 2.
        Armazem::inventario(1, 2, 0, {QStringLiteral("01010101")});
        Armazem::inventario(2, 2, 0, {QStringLiteral("01010102")});
        m_amb->contexto.usuario = usuario({67});
        TFrmInventario &j = janela(Geografico);
        abrir(j, QStringLiteral("1"));
        auto *planilha = filho<QAbstractButton>(j, QStringLiteral("BtnPlanilhaContagem"));
        planilha->click();
        QCOMPARE(m_amb->relatorios.pedidos, (QList<QPair<Relatorio, int>>{{Relatorio::PlanilhaContagem, 1}}));
        QCOMPARE(m_amb->relatorios.linhasPlanilha, 3);
        // The sheet holds the rows the list shows.
        j.Itens().SetFiltro([](const ResultSet &r) { return r.AsString(QStringLiteral("Lote")) == QStringLiteral("L2"); });
        planilha->click();
        QCOMPARE(m_amb->relatorios.linhasPlanilha, 1);
        // The adjustments report needs function 68.
        ExecutarMostrandoErro([&] { j.EmitirRelatorio(Relatorio::Ajustes); }, &j);
        QCOMPARE(textos(), QStringList{QStringLiteral("[TFrmInventario] Acesso não permitido!\n"
                                                      "Você não tem permissão de acesso para esta função.")});
        QCOMPARE(j.CodigoFuncao(), 67);
    }

    void excluir()
    {
        Armazem::inventario(4, 2, 0, {QStringLiteral("01010102")});
        m_amb->contexto.usuario = usuario({67});
        TFrmInventario &j = janela(Geografico);
        abrir(j, QStringLiteral("4"));
        // Without function 69 the supervisor is asked for (answered No here).
        m_amb->roteiro.ResponderSim();
        m_amb->roteiro.ResponderNao();
        atalho(j, aExcluir);
        QCOMPARE(textos().last(), QStringLiteral("[TFrmInventario] Operação cancelada!\nUsuário sem permissão."));
        // Refused, the inventory is still stored.
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from Inventario")), 1);
        // A second window with function 69: one Yes deletes without asking for the supervisor.
        m_amb->contexto.usuario = usuario({67, 69});
        TFrmInventario &outra = janela(Geografico);
        abrir(outra, QStringLiteral("4"));
        m_amb->roteiro.Limpar();
        m_amb->roteiro.ResponderSim();
        atalho(outra, aExcluir);
        QCOMPARE(textos(), (QStringList{QStringLiteral("Deseja EXCLUIR o registro selecionado?"), QStringLiteral("Registro excluído com sucesso!")}));
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from Inventario")), 0);
        // The first window is no longer tracked, so it is deleted here; cleanup deletes the
        // second.
        delete &j;
    }

    // --- the main menu: counting at this station

    void contagemNaEstacao_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("naEstacao");
        QTest::newRow("ligada") << "1" << true;
        QTest::newRow("desligada") << "0" << false;
        // An absent key is left unwritten and behaves as off.
        QTest::newRow("ausente") << "" << false;
    }
    void contagemNaEstacao()
    {
        QFETCH(QString, valor);
        QFETCH(bool, naEstacao);
        if (!valor.isEmpty()) {
            // The station setting lives in the environment folder's ini file, written before the
            // main window reads it.
            QSettings ini(m_amb->pasta() + QStringLiteral("/ArvioWMS.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Inventario/ContagemNaEstacao"), valor);
        }
        auto principal = std::make_unique<TfrmPrincipal>();
        InstalarModulos(*principal);
        // The login answered by the test (installed after the modules' own).
        ApoioJanelas::AcessoFalso acesso;
        acesso.proximosLogins.push_back(ApoioJanelas::usuario(1, QStringLiteral("ana"), {67}));
        // The first show runs the fake login for "ana" with function 67, then the log of messages
        // is cleared.
        principal->AoExibirPrimeiraVez();
        m_amb->roteiro.Limpar();
        auto *geral = principal->findChild<QAction *>(QStringLiteral("mniGeral"));
        auto *contagem = principal->findChild<QAction *>(QStringLiteral("mniContagem"));
        // Both menu items are visible only when counting is on at this station, yet Contagem can
        // still be triggered.
        QCOMPARE(geral->isVisible(), naEstacao);
        QCOMPARE(contagem->isVisible(), naEstacao);
        contagem->trigger();
        if (naEstacao) {
            // Counting on: a single workbench instance opens in the Contagem mode with no message;
            // off, a message sends the user to the collector and no instance exists.
            auto *bancada = qobject_cast<TFrmInventario *>(principal->InstanciaUnica(QStringLiteral("TFrmInventario")));
            QVERIFY(bancada);
            QCOMPARE(bancada->Modo(), Contagem);
            QCOMPARE(bancada->windowTitle(), QStringLiteral("Inventário - Contagem"));
            QCOMPARE(textos(), QStringList());
        } else {
            QCOMPARE(textos(), QStringList{QStringLiteral("Realize a Contagem no Módulo Coletor...")});
            QVERIFY(!principal->InstanciaUnica(QStringLiteral("TFrmInventario")));
        }
        // The main window goes before the modules are removed.
        principal.reset();
        DesinstalarModulos();
    }

    // --- every control a user reaches

    void acessibilidade_data()
    {
        // The pages each mode can show.
        QTest::addColumn<int>("modo");
        // The pages each mode can show, by their page constants.
        QTest::addColumn<QList<int>>("paginas");
        using P = TFrmInventario;
        const QList<int> comuns{P::PagItens, P::PagContagemItem, P::PagDivergencia};
        QTest::newRow("geral") << int(Geral) << comuns;
        QTest::newRow("geográfico") << int(Geografico) << comuns + QList<int>{P::PagEnderecos};
        QTest::newRow("prioritário") << int(Prioritario) << comuns + QList<int>{P::PagProdutos};
        QTest::newRow("diário") << int(Diario) << QList<int>{P::PagDiario};
        QTest::newRow("contagem") << int(Contagem) << comuns + QList<int>{P::PagContagem};
    }
    void acessibilidade()
    {
        QFETCH(int, modo);
        QFETCH(QList<int>, paginas);
        TFrmInventario &j = janela(static_cast<TTipoInventario>(modo));
        // Mnemonics are unique among what can be reached at once: the frame and one page.
        auto *pgc = filho<QTabWidget>(j, QStringLiteral("PgcInventario"));
        // Collects mnemonics under a root, skipping the excluded subtree and widgets hidden in
        // this mode, and fails on a letter already taken. The first '&' is read: "Sal&var" gives
        // 'v'; a trailing '&' or "&&" gives none.
        const auto letrasDe = [&](QWidget *raiz, QWidget *excluir, QHash<QChar, QString> &letras) {
            const auto mnemonico = [&](const QString &texto, const QString &dono) {
                const int i = texto.indexOf(u'&');
                if (i < 0 || i + 1 >= texto.size() || texto.at(i + 1) == u'&')
                    return;
                const QChar letra = texto.at(i + 1).toLower();
                QVERIFY2(!letras.contains(letra), qPrintable(dono + QStringLiteral(" repete Alt+") + letra + QStringLiteral(" de ")
                                                             + letras.value(letra)));
                letras.insert(letra, dono);
            };
            for (QWidget *w : raiz->findChildren<QWidget *>()) {
                if ((excluir && (w == excluir || excluir->isAncestorOf(w))) || !w->isVisibleTo(raiz))
                    continue;
                if (auto *b = qobject_cast<QAbstractButton *>(w))
                    mnemonico(b->text(), b->objectName());
                if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
                    mnemonico(l->text(), l->buddy()->objectName());
                if (auto *g = qobject_cast<QGroupBox *>(w))
                    mnemonico(g->title(), g->objectName());
            }
        };
        // The frame's letters are taken without the tab widget; each page then starts from a copy
        // of them, so pages may share letters with each other but never with the frame.
        QHash<QChar, QString> moldura;
        letrasDe(&j, pgc, moldura);
        for (int i : paginas) {
            QHash<QChar, QString> letras = moldura;
            letrasDe(pgc->widget(i), nullptr, letras);
        }
        // Every item-menu action has a text.
        for (QAction *a : j.findChildren<QAction *>())
            if (a->objectName().startsWith(QLatin1String("Mni")))
                QVERIFY(!a->text().isEmpty());

        // Inputs, buttons and grids carry a name and an accessible name (or a buddy label).
        QSet<QWidget *> comRotulo;
        // Controls named by a buddy label count as labelled.
        for (QLabel *l : j.findChildren<QLabel *>())
            if (l->buddy())
                comRotulo.insert(l->buddy());
        for (QWidget *w : j.findChildren<QWidget *>()) {
            // The control kinds checked; unfocusable widgets and tab bars are skipped.
            const bool controle = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w)
                                  || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w)
                                  || qobject_cast<QAbstractSpinBox *>(w);
            if (!controle || w->focusPolicy() == Qt::NoFocus || qobject_cast<QTabBar *>(w))
                continue;
            // Parts of composite controls (a date box's editor, a list's popup) are not controls of their own.
            bool parte = false;
            // A widget inside a spin box, combo box, item view or tab bar belongs to that control.
            for (QWidget *p = w->parentWidget(); p && p != &j; p = p->parentWidget())
                parte = parte || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p)
                        || qobject_cast<QAbstractItemView *>(p) || qobject_cast<QTabBar *>(p);
            // Plain scroll areas are containers, so they are skipped; item views and text edits
            // are controls.
            if (parte || (w->inherits("QAbstractScrollArea") && !qobject_cast<QAbstractItemView *>(w) && !qobject_cast<QPlainTextEdit *>(w)))
                continue;
            // Popups living in windows of their own are skipped.
            if (w->window() != &j)
                continue;
            QVERIFY2(!w->objectName().isEmpty(), w->metaObject()->className());
            const auto *botao = qobject_cast<QAbstractButton *>(w);
            // A control passes with an accessible name, a buddy label, or, for a button, its own
            // text.
            QVERIFY2(!w->accessibleName().isEmpty() || comRotulo.contains(w) || (botao && !botao->text().isEmpty()),
                     qPrintable(w->objectName()));
        }
    }
};

// Creates the application and runs every test slot of TstBancada.
QTEST_MAIN(TstBancada)
#include "tst_bancada.moc"
