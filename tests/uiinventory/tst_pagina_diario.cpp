// The "Diário" page of the workbench, driven by its keys, titles and marks: the choices, the
// negative-stock and shortage analyses, the select-all toggle, the daily inventory by
// products and by addresses, the check-list and the refusals, on the engine of
// ARVIO_TEST_MOTOR.
#include "ContextoInventarioTeste.h"
#include "GradeResultSet.h"
#include "Mensagens.h"
#include "PaginaDiario.h"
#include "RoteiroMensagens.h"
#include "TeclasTeste.h"
#include "../inventory/tst_fechamento_armazem.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTest>

// Each test gets a fresh database with this warehouse, and a window hosting the page in daily mode
// with inventory type 3.
class TstPaginaDiario : public QObject, private BancoComArmazem
{
    Q_OBJECT

    std::unique_ptr<RoteiroMensagens> m_roteiro;
    std::unique_ptr<ContextoInventarioTeste> m_ctx;
    std::unique_ptr<JanelaPaginaTeste> m_janela;
    PaginaDiario *m_pagina = nullptr;

    // Sector 1 picking (0201), sector 2 pallet (0101, 0102); negative stock: 1001 at 0101
    // and 0102, 1002 at 0201.
    void montarArmazem()
    {
        arm->setor(1, QStringLiteral("PICKING A"));
        arm->setor(2, QStringLiteral("PULMAO"), true);
        // Product control 1 is created, and the update, which has no where clause, assigns it to
        // every sector.
        cnt().Executar(QStringLiteral("insert into tbProdutoControle (cdProdutoControle, nmProdutoControle) values (1, 'Normal')"));
        cnt().Executar(QStringLiteral("update tbEnderecoSetor set cdProdutoControle = 1"));
        arm->endereco(QStringLiteral("0101"), 2);
        arm->endereco(QStringLiteral("0102"), 2);
        arm->endereco(QStringLiteral("0201"), 1);
        arm->produto(1001, QStringLiteral("Arroz"), QStringLiteral("0201"));
        arm->produto(1002, QStringLiteral("Feijão"), QStringLiteral("0201"));
        // Negative stock: 1001 has -3 in lot L1 and -1 in lot L2; 1002 has -2 with no lot.
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), -3);
        arm->estoque(1001, QStringLiteral("L2"), QStringLiteral("0102"), -1);
        arm->estoque(1002, QString(), QStringLiteral("0201"), -2);
    }

    // Aborts the run with qFatal when a control is missing, instead of failing later on null.
    template <typename T> T *filho(const char *nome) const
    {
        auto *w = m_pagina->findChild<T *>(QString::fromLatin1(nome));
        if (!w)
            qFatal("controle %s não encontrado", nome);
        return w;
    }
    GradeResultSet *diario() const { return filho<GradeResultSet>("GrdDiario"); }
    GradeResultSet *setores() const { return filho<GradeResultSet>("GrdSetorDiario"); }

    // Alt + each letter.
    void teclas(const QString &letras)
    {
        // The letter's code is used as the key, which matches Qt::Key_A through Qt::Key_Z only for
        // capitals; the strings below are therefore capitals.
        for (const QChar letra : letras)
            QVERIFY(TeclasTeste::Alt(m_janela.get(), static_cast<Qt::Key>(letra.unicode())));
    }
    // Clicks 4 pixels inside the left edge of the column's title, at half the header's height.
    static void clicarTitulo(GradeResultSet *grade, int coluna)
    {
        QHeaderView *titulo = grade->horizontalHeader();
        QTest::mouseClick(titulo->viewport(), Qt::LeftButton, {},
                          QPoint(titulo->sectionViewportPosition(coluna) + 4, titulo->height() / 2));
    }
    // Column 0 holds the mark, so a click there toggles it.
    static void clicarMarca(GradeResultSet *grade, int linha)
    {
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(linha, 0)).center());
    }
    // Row index of the address in NmEndereco, or -1 when it is absent.
    static int linhaDe(const ResultSet &rs, const QString &endereco)
    {
        const int coluna = rs.IndiceCampo(QStringLiteral("NmEndereco"));
        for (int i = 0; i < rs.RecordCount(); ++i)
            if (rs.ValorEm(i, coluna).toString() == endereco)
                return i;
        return -1;
    }
    // Concatenates the Ativo value of each row, for example "101" when only the middle row is
    // unmarked.
    static QString marcas(const ResultSet &rs)
    {
        QString texto;
        for (int i = 0; i < rs.RecordCount(); ++i)
            texto += rs.ValorEm(i, rs.IndiceCampo(QStringLiteral("Ativo"))).toString();
        return texto;
    }
    // The window's save step, its refusal shown as the window shows it.
    void gravar()
    {
        // The history passed to the save is built for function 67.
        THistorico historico = BancoTeste::historicoDeTeste(67);
        ExecutarMostrandoErro([&] { m_pagina->Gravar(historico); });
    }
    // The query must name its single column v; the rows are joined with commas, for example
    // "1001,1001,1002".
    QString lista(const QString &sql) { return linhasDe(cnt().Abrir(sql), {QStringLiteral("v")}, true).replace(u'\n', u','); }

private Q_SLOTS:
    void init()
    {
        abrirBanco();
        montarArmazem();
        m_roteiro = std::make_unique<RoteiroMensagens>();
        m_ctx = std::make_unique<ContextoInventarioTeste>();
        // Daily mode with inventory type 3, set before the page is built over this context.
        m_ctx->modo = Diario;
        m_ctx->tipo = 3;
        m_janela = std::make_unique<JanelaPaginaTeste>();
        m_pagina = m_janela->Hospedar(new PaginaDiario(*m_ctx));
        m_janela->show();
        QApplication::setActiveWindow(m_janela.get());
        QVERIFY(QTest::qWaitForWindowActive(m_janela.get()));
        // Focus starts in the grid so that Alt shortcuts go through the window.
        diario()->setFocus();
    }
    void cleanup()
    {
        m_janela.reset();
        m_ctx.reset();
        m_roteiro.reset();
        fecharBanco();
    }

    void escolhas()
    {
        auto *picking = filho<QCheckBox>("ChkFaltasPicking");
        auto *separacao = filho<QCheckBox>("ChkFaltaSeparacao");
        auto *negativo = filho<QCheckBox>("ChkEstoqueNegativo");
        // Both sectors are listed, neither marked.
        QCOMPARE(setores()->Dados().RecordCount(), 2);
        QCOMPARE(marcas(setores()->Dados()), QStringLiteral("00"));
        // Picking and pallet shortages are a geographic choice.
        QVERIFY(picking->isHidden());
        // G shows the picking-shortage box; P hides it again.
        teclas(QStringLiteral("G"));
        QVERIFY(!picking->isHidden());
        teclas(QStringLiteral("P"));
        QVERIFY(picking->isHidden());
        // Exactly one of the two analyses.
        QVERIFY(separacao->isChecked() && !negativo->isChecked());
        teclas(QStringLiteral("N"));
        QVERIFY(!separacao->isChecked() && negativo->isChecked());

        // Every change of the choices closes the list.
        teclas(QStringLiteral("F"));
        QVERIFY(m_pagina->ListaAberta());
        teclas(QStringLiteral("S"));
        QVERIFY(!m_pagina->ListaAberta());
        QCOMPARE(m_ctx->textosStatus.last(), QStringLiteral("Endereços: "));
        // Reopens the list with the negative-stock analysis before the sector mark is clicked.
        teclas(QStringLiteral("NF"));
        // A sector mark flips, and closes the list, only while the inventory is open.
        clicarMarca(setores(), 0);
        QVERIFY(!m_pagina->ListaAberta());
        QCOMPARE(marcas(setores()->Dados()), QStringLiteral("10"));
        // With status 1 the click leaves the sector marks as they were.
        m_ctx->status = 1;
        clicarMarca(setores(), 0);
        QCOMPARE(marcas(setores()->Dados()), QStringLiteral("10"));
        // The filter groups follow the status.
        m_pagina->DefinirStatus(1);
        QVERIFY(!filho<QRadioButton>("RbPrioritario")->isEnabled());
        m_pagina->DefinirStatus(0);
        QVERIFY(filho<QRadioButton>("RbPrioritario")->isEnabled());
        // Clearing reads the sectors again, unmarked.
        m_pagina->Limpar();
        QCOMPARE(marcas(setores()->Dados()), QStringLiteral("00"));
        QVERIFY(m_roteiro->exibidas.isEmpty());
    }

    void filtroESelecao()
    {
        // Negative-stock analysis: three rows, all marked, and the status text gives the count.
        teclas(QStringLiteral("PNF"));
        QVERIFY2(m_roteiro->exibidas.isEmpty(), qPrintable(m_roteiro->Textos().join(u'\n')));
        const ResultSet &rs = diario()->Dados();
        QCOMPARE(rs.RecordCount(), 3);
        QCOMPARE(marcas(rs), QStringLiteral("111"));
        QCOMPARE(m_ctx->textosStatus.last(), QStringLiteral("Endereços: 3"));
        const int i0101 = linhaDe(rs, QStringLiteral("0101"));
        // Pallet-sector addresses are shown with "PAL" and picking ones with "PIC".
        QCOMPARE(rs.ValorEm(i0101, rs.IndiceCampo(QStringLiteral("Endereco"))).toString(), QStringLiteral("PAL 0101"));
        QCOMPARE(rs.ValorEm(linhaDe(rs, QStringLiteral("0201")), rs.IndiceCampo(QStringLiteral("Endereco"))).toString(),
                 QStringLiteral("PIC 0201"));
        // The Ativo title: everything off, then everything on.
        clicarTitulo(diario(), 0);
        QCOMPARE(marcas(diario()->Dados()), QStringLiteral("000"));
        clicarTitulo(diario(), 0);
        QCOMPARE(marcas(diario()->Dados()), QStringLiteral("111"));
        // A mark flips whatever the status.
        m_ctx->status = 1;
        // Row 1 is unmarked even with status 1, unlike the sector marks.
        clicarMarca(diario(), 1);
        QCOMPARE(marcas(diario()->Dados()), QStringLiteral("101"));
        // Another title sorts.
        clicarTitulo(diario(), diario()->Modelo().ColunaDoCampo(QStringLiteral("QtFaltaTotal")));
        QCOMPARE(diario()->Dados().ValorEm(0, diario()->Dados().IndiceCampo(QStringLiteral("QtFaltaTotal"))).toInt(), -3);
    }

    void salvarInventario_data()
    {
        QTest::addColumn<QString>("teclas");
        // The row with this address is unmarked before saving, so it stays out of the scope.
        QTest::addColumn<QString>("desmarcar"); // address of the row unmarked before saving
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("escopo");
        // 1001 is listed twice and enters the product scope once.
        QTest::newRow("por produtos") << QStringLiteral("PNF") << QStringLiteral("0201") << 1 << QStringLiteral("1001");
        // Only pallet shortages: the analysis skipped the picking address.
        QTest::newRow("por endereços") << QStringLiteral("GKNF") << QStringLiteral("0102") << 2 << QStringLiteral("0101");
    }
    // Saving creates inventory 1 at status 0, closes the list, and stores the scope as products or
    // as addresses, according to the type.
    void salvarInventario()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, desmarcar);
        QFETCH(int, tipo);
        QFETCH(QString, escopo);
        this->teclas(teclas);
        clicarMarca(diario(), linhaDe(diario()->Dados(), desmarcar));
        gravar();
        // The only message is the creation notice for code 1.
        QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("Novo Inventário Criado. Código: 1")});
        QVERIFY(!m_pagina->ListaAberta());
        QCOMPARE(arm->inteiro(QStringLiteral("select TipoInventario from Inventario where CodInventario = 1")), tipo);
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = 1")), 0);
        QCOMPARE(lista(tipo == 1 ? QStringLiteral("select CodProduto as v from InventarioProduto")
                                 : QStringLiteral("select Localizacao as v from InventarioEndereco")),
                 escopo);
    }

    void gerarCheckList()
    {
        // C asks for a check-list: no inventory is created, only a check-list of type P.
        teclas(QStringLiteral("PNCF"));
        gravar();
        QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("CheckList 1, gerado com sucesso!!!")});
        QVERIFY(!m_pagina->ListaAberta());
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from Inventario")), 0);
        QCOMPARE(lista(QStringLiteral("select Tipo as v from TbEstoqueCheckList")), QStringLiteral("P"));
        // One line per stock row of each product.
        QCOMPARE(lista(QStringLiteral("select CdProduto as v from TbEstoqueCheckListProduto")), QStringLiteral("1001,1001,1002"));
    }

    void recusas_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<bool>("desmarcarTudo");
        QTest::addColumn<QDate>("dataInicial");
        QTest::addColumn<QString>("mensagem");
        const QDate hoje = QDate::currentDate();
        const QString semSelecao = QStringLiteral("Selecione os produtos/endereços que ocorreram os cortes.");
        // Without F the filter was never applied.
        QTest::newRow("sem filtro") << QStringLiteral("PN") << false << hoje
                                    << QStringLiteral("Aplicar Filtro para selecionar os itens antes de salvar o inventário!");
        // Neither P nor G was pressed, so no type is chosen.
        QTest::newRow("sem tipo") << QStringLiteral("NF") << false << hoje << QStringLiteral("Selecione o tipo de inventário.");
        // Clicking the Ativo title unmarks every row before the save.
        QTest::newRow("nada selecionado") << QStringLiteral("PNF") << true << hoje << semSelecao;
        // The default shortage analysis finds no shortage in the period, so no row is marked.
        QTest::newRow("período sem faltas") << QStringLiteral("PF") << false << hoje << semSelecao;
        // G includes both picking and pallet addresses in a single inventory, which is refused.
        QTest::newRow("picking e pallet juntos") << QStringLiteral("GNF") << false << hoje
                                                 << QStringLiteral("Gere inventário separados para Picking e Pallet.");
        QTest::newRow("check-list de picking e pallet") << QStringLiteral("GNCF") << false << hoje
                                                        << QStringLiteral("Gere CheckList separados para Picking e Pallet.");
        // A start date of yesterday is refused.
        QTest::newRow("data anterior a hoje") << QStringLiteral("PNF") << false << hoje.addDays(-1)
                                              << QStringLiteral("Data Inválida!\nA data não pode ser inferior a data atual.");
        // A null start date makes the engine's period check fail, and its message is shown
        // wrapped.
        QTest::newRow("período inválido")
            << QStringLiteral("PF") << false << QDate()
            << QStringLiteral("Ocorreu um erro: [TInventario] Período inválido: informe a data inicial e a data final.");
    }
    void recusas()
    {
        QFETCH(QString, teclas);
        QFETCH(bool, desmarcarTudo);
        QFETCH(QDate, dataInicial);
        QFETCH(QString, mensagem);
        m_ctx->dataInicial = dataInicial;
        this->teclas(teclas);
        if (desmarcarTudo)
            clicarTitulo(diario(), 0);
        // Some refusals appear while the keys are pressed; the save is tried only when none has,
        // so each case ends with exactly one message.
        if (m_roteiro->exibidas.isEmpty())
            gravar();
        QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("[TFrmInventario] ") + mensagem});
        // No refusal writes an inventory or a check-list.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from Inventario")), 0);
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from TbEstoqueCheckList")), 0);
    }
};

QTEST_MAIN(TstPaginaDiario)
#include "tst_pagina_diario.moc"
