// The "Contagem" page of the workbench, typed at by keyboard as a counting station: the
// three kinds of pending count, the product, address and lot checks, bar codes, storing and
// recounting, on the engine of ARVIO_TEST_MOTOR.
#include "ContextoInventarioTeste.h"
#include "GradeResultSet.h"
#include "PaginaContagem.h"
#include "RoteiroMensagens.h"
#include "TeclasTeste.h"
#include "../inventory/ArmazemContagem.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using ArmazemContagem::Pallet1;
using ArmazemContagem::Pallet2;
using ArmazemContagem::Picking100;
using ArmazemContagem::Picking200;
// Default scope for address inventories: all four addresses of the counting warehouse.
const QStringList TodosEnderecos{Pallet1, Pallet2, Picking100, Picking200};

// Dates are typed as ddMMyyyy, eight digits with no separators.
QString datado(const QDate &d) { return d.toString(QStringLiteral("ddMMyyyy")); }

}

class TstPaginaContagem : public QObject, private BancoComArmazem
{
    Q_OBJECT

    std::unique_ptr<RoteiroMensagens> m_roteiro;
    // Shown through Mostrar in abrir; its recargas, releituras and status counters record what the
    // page asked of the window.
    std::unique_ptr<ContextoInventarioTeste> m_ctx;
    std::unique_ptr<JanelaPaginaTeste> m_janela;
    // Points at the page hosted by m_janela, so it is valid only while m_janela lives.
    PaginaContagem *m_pagina = nullptr;

    void montarArmazem()
    {
        ArmazemContagem::Montar(*arm);
    }

    // Inventory 1 of the kind, open, on a station with the focus in "Código".
    void abrir(int tipo, const QStringList &enderecos = TodosEnderecos, const QList<qint64> &produtos = {})
    {
        // Type 1 inventories are scoped by product and get no addresses; the other types get the
        // given addresses.
        arm->inventario(tipo, 0, tipo == 1 ? QStringList() : enderecos, produtos);
        // Inventory 1 of the given type, shown with status 0.
        m_ctx->Mostrar(1, tipo, 0);
        m_janela = std::make_unique<JanelaPaginaTeste>();
        m_pagina = m_janela->Hospedar(new PaginaContagem(*m_ctx));
        m_janela->show();
        // The window must be active for key clicks and Alt shortcuts to reach the page.
        QApplication::setActiveWindow(m_janela.get());
        QVERIFY(QTest::qWaitForWindowActive(m_janela.get()));
        // A tab focus reason is used because a mouse focus on "Código" empties the boxes, as
        // armazenarRecontarELer shows.
        caixa("EdtCodigoContagem")->setFocus(Qt::TabFocusReason);
    }

    // Aborts the run with qFatal when a box is missing or renamed, instead of failing later on a
    // null pointer.
    QLineEdit *caixa(const char *nome) const
    {
        auto *c = m_pagina->findChild<QLineEdit *>(QString::fromLatin1(nome));
        if (!c)
            qFatal("caixa %s não encontrada", nome);
        return c;
    }
    static QWidget *foco() { return QApplication::focusWidget(); }
    // Sends Return to whatever holds focus, so each step relies on the page moving focus to the
    // next box after the previous Enter.
    static void enter() { QTest::keyClick(foco(), Qt::Key_Return); }
    void alt(Qt::Key tecla) { QVERIFY(TeclasTeste::Alt(m_janela.get(), tecla)); }
    // Types over the focused box and presses Enter; a null text keeps what the box holds.
    static void campo(const QString &texto)
    {
        // An empty, non-null text still clears the box; only a null text skips the clearing and
        // typing.
        if (!texto.isNull()) {
            QTest::keyClick(foco(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(foco(), Qt::Key_Delete);
            QTest::keyClicks(foco(), texto);
        }
        enter();
    }
    // A whole count; the lot and dates found at the address unless typed; Enter on the
    // quantity inserts.
    static void contar(const QString &codigo, const QString &local, const QString &lote, const QString &quantidade)
    {
        // Six Enters: code, location, lot, the two dates left as the page filled them, then
        // quantity. A null lot keeps the lot the page found at the address.
        for (const QString &texto : {codigo, local, lote, QString(), QString(), quantidade})
            campo(texto);
    }

    // Each pending row becomes "product|Localizacao|Endereco|lot|stock|counted", for example
    // "100|01010101|PAL 01010101|L1|5|6".
    QStringList pendentes() const
    {
        ResultSet p = m_pagina->Pendentes();
        QStringList linhas;
        for (p.First(); !p.Eof(); p.Next())
            linhas << QStringList{p.AsString(QStringLiteral("CodProduto")), p.AsString(QStringLiteral("Localizacao")),
                                  p.AsString(QStringLiteral("Endereco")), p.AsString(QStringLiteral("Lote")),
                                  p.AsString(QStringLiteral("QtdEstoque")), p.AsString(QStringLiteral("QtdContagem"))}
                          .join(u'|');
        return linhas;
    }
    // Rows of InventarioItem with their Status, where 1 means the item waits for a recount and 2
    // means it is closed, as the tests below expect.
    QString itens()
    {
        return linhasDe(cnt().Abrir(QStringLiteral("select CodProduto, Localizacao, Lote, QtdEstoque, Status from InventarioItem")),
                        {QStringLiteral("CodProduto"), QStringLiteral("Localizacao"), QStringLiteral("Lote"),
                         QStringLiteral("QtdEstoque"), QStringLiteral("Status")},
                        true);
    }
    // True only when both the save and cancel buttons of the pending list are shown.
    bool botoesDaListaVisiveis() const
    {
        return !m_pagina->findChild<QPushButton *>(QStringLiteral("BtnSalvarContagem"))->isHidden()
               && !m_pagina->findChild<QPushButton *>(QStringLiteral("BtnCancelarContagem"))->isHidden();
    }
    // Errors shown by the page carry this prefix.
    QString erro(const QString &texto) const { return QStringLiteral("[TFrmInventario] ") + texto; }
    // The three kinds of pending count, in this order: a product at an address, a product
    // without address, an empty address.
    void tresPendentes()
    {
        contar(QStringLiteral("100"), Pallet1, QString(), QStringLiteral("4"));
        campo(QStringLiteral("200"));
        alt(Qt::Key_I);
        // Enter on the empty code box leaves it empty and moves on, so the next insert is an
        // address without a product.
        campo(QString());
        campo(Pallet2);
        alt(Qt::Key_I);
    }

private Q_SLOTS:
    void init()
    {
        abrirBanco();
        montarArmazem();
        m_roteiro = std::make_unique<RoteiroMensagens>();
        m_ctx = std::make_unique<ContextoInventarioTeste>();
    }
    // The window, and the page built over *m_ctx, are released before the context they use.
    void cleanup()
    {
        m_janela.reset();
        m_ctx.reset();
        m_roteiro.reset();
        fecharBanco();
    }

    void tresTiposDePendenteESubstituicao()
    {
        abrir(0);
        // With no pending rows, the save and cancel buttons stay hidden.
        QVERIFY(!botoesDaListaVisiveis());
        // The first lot found, L1; a product without address (the insert button from the empty
        // "Localização"); an address counted empty ("Localização" alone, the insert button).
        tresPendentes();
        // Same product, address and lot as the first row, so the row's count changes from 4 to 6
        // and no fourth row is added.
        contar(QStringLiteral("100"), Pallet1, QString(), QStringLiteral("6")); // same key: replaces
        QVERIFY2(m_roteiro->exibidas.isEmpty(), qPrintable(m_roteiro->Textos().join(u'\n')));
        // The three rows stay in insertion order; the rows without stock show 0 for both
        // quantities.
        QCOMPARE(pendentes(), (QStringList{QStringLiteral("100|01010101|PAL 01010101|L1|5|6"), QStringLiteral("200||||0|0"),
                                           QStringLiteral("|01010102|PAL 01010102||0|0")}));
        QVERIFY(botoesDaListaVisiveis());
        QCOMPARE(foco(), caixa("EdtCodigoContagem"));

        // Alt+S saves the list; afterwards it is empty and the buttons are hidden again.
        alt(Qt::Key_S);
        QVERIFY2(m_roteiro->exibidas.isEmpty(), qPrintable(m_roteiro->Textos().join(u'\n')));
        QVERIFY(!m_pagina->TemPendentes());
        QVERIFY(!botoesDaListaVisiveis());
        QVERIFY(m_ctx->recargas > 0);
        // The window reads the inventory again: it is counting now.
        QCOMPARE(m_ctx->releituras, 1);
        QCOMPARE(m_ctx->status, 1);
        // 6 counted against 5 waits for a recount; the two counts of nothing close at once.
        QCOMPARE(itens(), QStringLiteral("0|01010102||0|2\n100|01010101|L1|5|1\n200|||0|2"));
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = 1")), 1);
    }

    // "Excluir" removes the row shown selected, and only it; the last count typed is the
    // one selected until the user picks another.
    void excluirPendenteSelecionado_data()
    {
        QTest::addColumn<int>("linha"); // clicked; -1: as left after typing
        QTest::addColumn<QStringList>("restantes");
        const QString produtoNoEndereco = QStringLiteral("100|01010101|PAL 01010101|L1|5|4");
        const QString semEndereco = QStringLiteral("200||||0|0");
        const QString enderecoVazio = QStringLiteral("|01010102|PAL 01010102||0|0");
        // Clicking row 0, 1 or 2 removes exactly that row; the other two keep their order.
        QTest::newRow("a primeira") << 0 << QStringList{semEndereco, enderecoVazio};
        QTest::newRow("a do meio") << 1 << QStringList{produtoNoEndereco, enderecoVazio};
        QTest::newRow("a última") << 2 << QStringList{produtoNoEndereco, semEndereco};
        // With no click, the last row inserted (row 2) is still selected and is the one removed.
        QTest::newRow("sem clique") << -1 << QStringList{produtoNoEndereco, semEndereco};
    }
    void excluirPendenteSelecionado()
    {
        QFETCH(int, linha);
        QFETCH(QStringList, restantes);
        abrir(0);
        tresPendentes();
        auto *grade = m_pagina->findChild<GradeResultSet *>(QStringLiteral("GrdContagem"));
        // Row of the first selected index; an empty selection yields an invalid index, whose row
        // is -1.
        const auto selecionada = [&] { return grade->selectionModel()->selectedRows().value(0).row(); };
        QCOMPARE(selecionada(), 2);
        if (linha >= 0)
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(linha, 1)).center());
        QCOMPARE(selecionada(), linha >= 0 ? linha : 2);
        alt(Qt::Key_X);
        QVERIFY2(m_roteiro->exibidas.isEmpty(), qPrintable(m_roteiro->Textos().join(u'\n')));
        QCOMPARE(pendentes(), restantes);
        // The row selected now is the one the next "Excluir" removes.
        QCOMPARE(selecionada(), m_pagina->Pendentes().RecNo());
    }

    void verificacoes_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("digitado"); // Enter after each; Enter on the quantity inserts
        QTest::addColumn<bool>("inserir");         // then the insert button
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        // Today's date in the typed format, used where manufacture and expiry must fall on the
        // same day.
        const QString hoje = datado(QDate::currentDate());
        const QString codigo = QStringLiteral("EdtCodigoContagem");
        const QString local = QStringLiteral("EdtLocalizacaoContagem");
        const QString lote = QStringLiteral("EdtLoteContagem");
        const QString qtd = QStringLiteral("EdtQtdContagem");
        // Types 0, 1 and 2 are chosen per case; abrir gives every case the scope {Pallet1} with
        // product 200.
        QTest::newRow("produto inexistente") << 0 << QStringList{QStringLiteral("999")} << false
                                             << QStringLiteral("Código de Produto inválido.") << codigo;
        // A type 1 inventory is scoped by product, and only product 200 is in it.
        QTest::newRow("produto fora do inventário") << 1 << QStringList{QStringLiteral("100")} << false
                                                    << QStringLiteral("Produto não faz parte deste inventário.") << codigo;
        QTest::newRow("endereço inexistente") << 0 << QStringList{QStringLiteral("100"), QStringLiteral("7777")} << false
                                              << QStringLiteral("Localização(Endereço) não arquivada...") << local;
        // A type 2 inventory holds only Pallet1, so Pallet2 is refused and focus stays in
        // "Localização".
        QTest::newRow("endereço fora do escopo") << 2 << QStringList{QStringLiteral("100"), Pallet2} << false
                                                 << QStringLiteral("Esta localização(Endereço) não faz parte deste inventário!")
                                                 << local;
        // A picking address is accepted only for the product it belongs to, and Picking200 belongs
        // to product 200.
        QTest::newRow("picking de outro produto")
            << 0 << QStringList{QStringLiteral("100"), Picking200} << false
            << QStringLiteral("Endereço inválido!\nO endereço de picking informado não pertence ao produto selecionado!") << local;
        // No message; focus moves on to "Lote".
        QTest::newRow("picking do produto") << 0 << QStringList{QStringLiteral("200"), Picking200} << false << QString() << lote;
        // The product lookup the collector shares: a bar code read without its leading zeros.
        QTest::newRow("código de barras sem zeros") << 0 << QStringList{QStringLiteral("7891234")} << false << QString() << local;
        // A lot of a single space counts as blank.
        QTest::newRow("lote em branco") << 0 << QStringList{QStringLiteral("100"), Pallet2, QStringLiteral(" ")} << false
                                        << QStringLiteral("Lote inválido!") << lote;
        // The final null entry presses Enter on an empty quantity box.
        QTest::newRow("quantidade em branco") << 0 << QStringList{QStringLiteral("100"), Pallet1, QString(), QString(), QString(), QString()}
                                              << false << QStringLiteral("Quantidade inválida!") << qtd;
        // 31022024 is 31 February, which does not exist.
        QTest::newRow("data inválida") << 0
                                       << QStringList{QStringLiteral("100"), Pallet2, QStringLiteral("L9"), QStringLiteral("31022024"),
                                                      QStringLiteral("01012031"), QStringLiteral("3")}
                                       << false << QStringLiteral("Data inválida!") << qtd;
        // Manufacture one day after today.
        QTest::newRow("fabricação futura") << 0
                                           << QStringList{QStringLiteral("100"), Pallet2, QStringLiteral("L9"),
                                                          datado(QDate::currentDate().addDays(1)), QStringLiteral("01012040"),
                                                          QStringLiteral("3")}
                                           << false << QStringLiteral("A Data de Fabricação não pode ser maior que a Data Atual!") << qtd;
        // Equal manufacture and expiry dates are refused; manufacture must fall strictly before
        // expiry.
        QTest::newRow("fabricação no vencimento")
            << 0 << QStringList{QStringLiteral("100"), Pallet2, QStringLiteral("L9"), hoje, hoje, QStringLiteral("3")} << false
            << QStringLiteral("A Data de Fabricação deve ser menor que a Data de Vencimento!") << qtd;
        // No typing at all, then Alt+I: the refusal points at "Localização".
        QTest::newRow("nada digitado") << 0 << QStringList() << true << QStringLiteral("Localização inválida!") << local;
    }
    void verificacoes()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, digitado);
        QFETCH(bool, inserir);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        abrir(tipo, {Pallet1}, {200});
        for (const QString &texto : digitado)
            campo(texto);
        if (inserir)
            alt(Qt::Key_I);
        // Exactly one message with the page's prefix, or none when the case expects success.
        QCOMPARE(m_roteiro->Textos(), mensagem.isNull() ? QStringList() : QStringList{erro(mensagem)});
        // Qualified because the local QString `foco` fetched above hides the static function of
        // the same name.
        QCOMPARE(TstPaginaContagem::foco()->objectName(), foco);
        // No case, including the accepted ones, leaves a pending row.
        QVERIFY(!m_pagina->TemPendentes());
    }

    // Stock kept without lot is counted with the lot left empty and no dates.
    void estoqueSemLote()
    {
        abrir(0);
        // Picking100 holds 10 units of product 100 with no lot; the null lot keeps the empty lot
        // the page found.
        contar(QStringLiteral("100"), Picking100, QString(), QStringLiteral("9"));
        QVERIFY2(m_roteiro->exibidas.isEmpty(), qPrintable(m_roteiro->Textos().join(u'\n')));
        QCOMPARE(pendentes(), QStringList{QStringLiteral("100|02010101|PIC 02010101||10|9")});
        QVERIFY(m_pagina->Pendentes().IsNull(QStringLiteral("DtVencimento")));
        alt(Qt::Key_S);
        // 9 counted against a stock of 10 leaves the item waiting for a recount (status 1), with
        // the lot still empty.
        QCOMPARE(itens(), QStringLiteral("100|02010101||10|1"));
    }

    // A bar code typed in "Código" finds its product, and the count is the product's.
    void codigoDeBarras()
    {
        abrir(0);
        // The code typed with leading zeros still names the product, shown by its description.
        campo(QStringLiteral("0007891234"));
        QCOMPARE(caixa("EdtProdutoContagem")->text(), QStringLiteral("Produto Cem"));
        // Location, then the lot and the two dates kept as found, then a quantity of 5.
        for (const QString &texto : {Pallet1, QString(), QString(), QString(), QStringLiteral("5")})
            campo(texto);
        QCOMPARE(pendentes(), QStringList{QStringLiteral("100|01010101|PAL 01010101|L1|5|5")});
        alt(Qt::Key_S);
        // 5 counted against a stock of 5 closes the item straight away (status 2).
        QCOMPARE(itens(), QStringLiteral("100|01010101|L1|5|2"));
    }

    void armazenarRecontarELer()
    {
        // A type 2 inventory whose only address is Pallet1.
        abrir(2, {Pallet1});
        // Nothing to store.
        m_pagina->Salvar();
        QCOMPARE(m_roteiro->exibidas.size(), 1);
        QCOMPARE(m_roteiro->Ultima()->texto, QStringLiteral("Não há dados de contagem para salvar."));
        QCOMPARE(m_roteiro->Ultima()->icone, IconeMensagem::Pergunta);
        // Clears the recorded messages, so the next checks see only what follows.
        m_roteiro->Limpar();

        const QString doisLotes = erro(QStringLiteral("Movimentação inválida!\n"
                                                      "Não é permitido inserir dois Lotes diferentes do mesmo produto num único Pallet"));
        // The first count, 4 units of lot L1, is accepted as a pending row.
        contar(QStringLiteral("100"), Pallet1, QString(), QStringLiteral("4"));
        // A second lot on the pallet, against the pending list.
        contar(QStringLiteral("100"), Pallet1, QStringLiteral("L2"), QStringLiteral("7"));
        QCOMPARE(m_roteiro->Textos(), QStringList{doisLotes});
        QCOMPARE(m_pagina->Pendentes().RecordCount(), 1);
        caixa("EdtCodigoContagem")->setFocus(Qt::MouseFocusReason); // empties the boxes
        QVERIFY(caixa("EdtLocalizacaoContagem")->text().isEmpty());
        alt(Qt::Key_S);
        // 4 counted against 5: the item is stored but waits for a recount.
        QCOMPARE(itens(), QStringLiteral("100|01010101|L1|5|1"));

        // ... and against the stored counts.
        m_roteiro->Limpar();
        // With the pending list empty, L2 is refused again, now against the lot already stored.
        contar(QStringLiteral("100"), Pallet1, QStringLiteral("L2"), QStringLiteral("7"));
        QCOMPARE(m_roteiro->Textos(), QStringList{doisLotes});
        caixa("EdtCodigoContagem")->setFocus(Qt::MouseFocusReason);

        // A recount equal to the first count closes the item; both counts are kept.
        m_roteiro->Limpar();
        // The recount of 4 matches the first count of 4, which closes the item even though the
        // stock is 5.
        contar(QStringLiteral("100"), Pallet1, QString(), QStringLiteral("4"));
        alt(Qt::Key_S);
        QVERIFY2(m_roteiro->exibidas.isEmpty(), qPrintable(m_roteiro->Textos().join(u'\n')));
        QCOMPARE(itens(), QStringLiteral("100|01010101|L1|5|2"));
        // The item is found by its lot, L1, to read back the counts stored for it.
        const int item = arm->inteiro(QStringLiteral("select CodInventarioItem from InventarioItem where Lote = 'L1'"));
        QCOMPARE(linhasDe(TInventario::PegarContagemItem(item), {QStringLiteral("NumeroContagem"), QStringLiteral("QtdContagem"),
                                                                 QStringLiteral("Usuario")}),
                 QStringLiteral("1|4|ana\n2|4|ana"));

        // A closed item is not counted again: the boxes are emptied.
        campo(QStringLiteral("100"));
        // After product 100 is typed, Pallet1 points at an item that is already closed.
        campo(Pallet1);
        enter(); // leaves "Lote" with the lot found, L1
        QCOMPARE(m_roteiro->Textos(),
                 QStringList{erro(QStringLiteral("Item já conferido!\nEste item já foi finalizado e não pode ser contado novamente!"))});
        // Each of these boxes is emptied after the refusal.
        for (const char *nome : {"EdtCodigoContagem", "EdtProdutoContagem", "EdtLocalizacaoContagem", "EdtLoteContagem"})
            QVERIFY2(caixa(nome)->text().isEmpty(), nome);
        QCOMPARE(foco(), caixa("EdtCodigoContagem"));
    }

    // A database failure during the save must keep the pending list and leave nothing stored.
    void erroDoBancoMantemPendentes()
    {
        abrir(0);
        contar(QStringLiteral("100"), Pallet1, QString(), QStringLiteral("4"));
        // Makes the next INSERT into InventarioContagem fail.
        arm->provocarFalha(QStringLiteral("InventarioContagem"), QStringLiteral("INSERT"));
        alt(Qt::Key_S);
        QCOMPARE(m_roteiro->exibidas.size(), 1);
        QVERIFY2(m_roteiro->Ultima()->texto.contains(QStringLiteral("falha provocada")), qPrintable(m_roteiro->Ultima()->texto));
        // The pending row is kept, no item row remains and the inventory is still at status 0, so
        // the failed save leaves no partial rows.
        QCOMPARE(m_pagina->Pendentes().RecordCount(), 1);
        QCOMPARE(itens(), QString());
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = 1")), 0);

        // "Cancelar" discards the list and reloads the items.
        const int recargas = m_ctx->recargas;
        // Alt+N cancels: the list is discarded and the items are reloaded exactly once.
        alt(Qt::Key_N);
        QVERIFY(!m_pagina->TemPendentes());
        QCOMPARE(m_ctx->recargas, recargas + 1);
    }
};

QTEST_MAIN(TstPaginaContagem)
#include "tst_pagina_contagem.moc"
