// Finishing and cancelling inventories, and the daily inventory, on the engine of
// ARVIO_TEST_MOTOR.
#include "BancoTeste.h"
#include "ConferenciaFinalizacao.h"
#include "Erro.h"
#include "FinalizacaoInventario.h"
#include "FinalizacaoInventario_Ganchos.h"
#include "InventarioDiario.h"
#include "THistorico.h"
#include "TInventario.h"
#include "TdmPrincipal.h"
#include "tst_fechamento_armazem.h"

#include <QTest>

namespace {

// Tables whose whole content is snapshotted with conteudo before a call that must fail and
// compared after it. This is how a test proves that a refused or failed finish, cancel or daily
// save changed none of them; a table those calls write but this list leaves out escapes the check.
const QStringList TabelasTocadas{
    QStringLiteral("Inventario"),       QStringLiteral("InventarioEndereco"), QStringLiteral("InventarioProduto"),
    QStringLiteral("InventarioItem"),   QStringLiteral("InventarioContagem"), QStringLiteral("InventarioContagemFinal"),
    QStringLiteral("Ajuste"),           QStringLiteral("InventarioAjuste"),   QStringLiteral("ESTOQUE"),
    QStringLiteral("EstoqueSegregado"), QStringLiteral("tbEstoqueProducao"),  QStringLiteral("tbEstoqueSegregado"),
    QStringLiteral("tbLote"),           QStringLiteral("tbHistorico")};

THistorico historico()
{
    // A fresh history value for each call that logs; the tests then look in tbHistorico for
    // exactly one matching Observacao row, and the failed daily save expects tbHistorico to stay
    // empty.
    return BancoTeste::historicoDeTeste(73);
}

}

// Test slots for finishing, cancelling and the daily inventory. init and cleanup wrap every slot,
// and the tests rely on starting without inventories: recusaCancelar and diarioCriaInventario
// expect the first inventory key to be 1.
class TstFechamento : public QObject, private BancoComArmazem
{
    Q_OBJECT

    // Sectors 1 (picking) and 2 (pallet); pallet addresses 0101, 0102 (the scope), 0103;
    // picking address 0201; products 1001..1004.
    void montarArmazem()
    {
        // Sector 1 holds only the picking address 0201; sector 2 holds the three addresses an
        // inventory scope is drawn from.
        arm->setor(1, QStringLiteral("PICKING"));
        arm->setor(2, QStringLiteral("PULMAO"), true);
        for (const char *e : {"0101", "0102", "0103"})
            arm->endereco(QString::fromLatin1(e), 2);
        arm->endereco(QStringLiteral("0201"), 1);
        // Products 1001 to 1004, each given 0201 as its address; only 1002 later gets a stock row
        // there.
        for (int p = 1; p <= 4; ++p)
            arm->produto(1000 + p, QStringLiteral("Produto ") + QString::number(p), QStringLiteral("0201"));
    }

    // A geographic inventory of 0101 and 0102 in counting:
    //   1001 L1 at 0101: stock 10, counted 13, 12, 12 (closed at 12, a later expiry date)
    //   1001 L2 at 0101: stock 5, never counted
    //   1004 at 0101: stock 6, counted 6
    //   1002 at 0102: stock 8, counted 0 twice
    //   1003 at 0102: no stock, counted 4 twice
    // Outside the scope: 1001 L1 at 0103 (7) and an empty row of 1002 at 0201. Segregated:
    // 1002 shortage 1 already booked, and an empty row of 1003.
    int montarInventarioGeografico()
    {
        montarArmazem();
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 10, QDate(2026, 1, 1), QDate(2027, 1, 1));
        arm->estoque(1001, QStringLiteral("L2"), QStringLiteral("0101"), 5, QDate(2026, 2, 1), QDate(2027, 2, 1));
        arm->estoque(1004, QString(), QStringLiteral("0101"), 6);
        arm->estoque(1002, QString(), QStringLiteral("0102"), 8);
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0103"), 7, QDate(2026, 1, 1), QDate(2027, 1, 1));
        // A zero-quantity row outside the scope; the first test expects it gone after the finish
        // even though the inventory never covered 0201.
        arm->estoque(1002, QString(), QStringLiteral("0201"), 0);
        // Two segregated rows before the finish, 1002 with 1 already booked and an empty 1003 row;
        // the finish is expected to add to the first and remove the second.
        cnt().Executar(QStringLiteral("insert into EstoqueSegregado (Localizacao, CodMotivo, CodProduto, Lote, Quantidade, Usuario)"
                                      " values ('88888888', 2, 1002, '', 1, 'antes'), ('77777777', 1, 1003, '', 0, 'antes')"));
        // Type 2 is the geographic kind and status 1 the counting state, as the data rows below
        // name them; the scope is 0101 and 0102, so 0103 and 0201 stay outside.
        const int inv = arm->inventario(2, 1, {QStringLiteral("0101"), QStringLiteral("0102")});
        // Counts 13, 12, 12 close at 12 against stock 10, the +2 adjustment the first test
        // expects; the 1001 L2 stock at 0101 gets no item here, so the finish itself must create
        // one for it.
        arm->item(inv, 1001, QStringLiteral("0101"), QStringLiteral("L1"), 10, {13, 12, 12}, 2, QDate(2027, 6, 30));
        arm->item(inv, 1004, QStringLiteral("0101"), QString(), 6, {6});
        // Counted 0 against stock 8 gives the -8 shortage; 1003 below is the reverse, 4 counted
        // with no stock, a +4 surplus.
        arm->item(inv, 1002, QStringLiteral("0102"), QString(), 8, {0, 0});
        arm->item(inv, 1003, QStringLiteral("0102"), QString(), 0, {4, 4});
        return inv;
    }

    // Lists this inventory's adjustments one per line for exact comparison. An adjustment shows
    // only if InventarioAjuste links it to an item of inv with the same product and address, so
    // rows booked by another module or another inventory are left out. A missing lot prints as
    // empty, which gives the double space in lines such as "1002 0102  8 -8 contador 1
    // Inventário".
    QString ajustes(int inv)
    {
        ResultSet rs = cnt().Abrir(QStringLiteral("select ajs.CodProduto, ajs.Localizacao, coalesce(ajs.Lote, '') as Lote, ajs.QtdEstoque,"
                                                  " ajs.QtdAjuste, ajs.Usuario, ajs.TipoAjuste, ajs.Motivo"
                                                  " from Ajuste ajs"
                                                  " inner join InventarioAjuste lnk on lnk.CodAjuste = ajs.CodAjuste"
                                                  " inner join InventarioItem itm on itm.CodInventarioItem = lnk.CodInventarioItem"
                                                  " where itm.CodInventario = :c and itm.CodProduto = ajs.CodProduto"
                                                  " and itm.Localizacao = ajs.Localizacao"
                                                  " order by ajs.CodProduto, ajs.Localizacao, Lote"),
                                   {{"c", inv}});
        QStringList linhas;
        for (rs.First(); !rs.Eof(); rs.Next())
            linhas << QStringList{rs.AsString(QStringLiteral("CodProduto")), rs.AsString(QStringLiteral("Localizacao")),
                                  rs.AsString(QStringLiteral("Lote")), rs.AsString(QStringLiteral("QtdEstoque")),
                                  rs.AsString(QStringLiteral("QtdAjuste")), rs.AsString(QStringLiteral("Usuario")),
                                  rs.AsString(QStringLiteral("TipoAjuste")), rs.AsString(QStringLiteral("Motivo"))}
                          .join(u' ');
        return linhas.join(u'\n');
    }

    // Dumps the whole EstoqueSegregado table, not only this inventory's rows, ordered by location,
    // product and motive; the lot is quoted so that an empty lot shows as ''.
    QString segregado()
    {
        ResultSet rs = cnt().Abrir(QStringLiteral("select Localizacao, CodMotivo, CodProduto, coalesce(Lote, '') as Lote, Quantidade"
                                                  " from EstoqueSegregado order by Localizacao, CodProduto, CodMotivo"));
        QStringList linhas;
        for (rs.First(); !rs.Eof(); rs.Next())
            linhas << rs.AsString(QStringLiteral("Localizacao")) + u' ' + rs.AsString(QStringLiteral("CodMotivo")) + u' '
                          + rs.AsString(QStringLiteral("CodProduto")) + u" '" + rs.AsString(QStringLiteral("Lote")) + u"' "
                          + rs.AsString(QStringLiteral("Quantidade"));
        return linhas.join(u'\n');
    }

private Q_SLOTS:
    // Runs before each slot, so each one works on a newly opened database.
    void init()
    {
        abrirBanco();
    }
    // Runs after each slot, including one whose check failed.
    void cleanup() { fecharBanco(); }

    // Finishes the geographic fixture and checks each thing it writes: adjustments, links, item
    // status, both stock views, segregated stock, header figures, lot dates and history.
    void finalizaInventarioGeografico()
    {
        const int inv = montarInventarioGeografico();
        THistorico h = historico();
        FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h);

        // Every counted item and the uncounted lot get one adjustment each, the equal count one of 0.
        QCOMPARE(ajustes(inv), QStringLiteral("1001 0101 L1 10 2 contador 1 Inventário\n"
                                              "1001 0101 L2 5 -5 supervisor 1 Inventário\n"
                                              "1002 0102  8 -8 contador 1 Inventário\n"
                                              "1003 0102  0 4 contador 1 Inventário\n"
                                              "1004 0101  6 0 contador 1 Inventário"));
        // Five adjustments and five links, one per position: the four counted items, the zero of
        // 1004 included, and the uncounted L2 lot.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from Ajuste")), 5);
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from InventarioAjuste")), 5);
        // The item created for the never-counted L2 lot is stored with status 2.
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from InventarioItem where CodInventario = :c and Lote = 'L2'"),
                              {{"c", inv}}),
                 2);

        // The scope's stock is the counted stock; outside it nothing moved but the empty row.
        QCOMPARE(arm->estoqueAntigo(), QStringLiteral("0101|1001|L1|12\n0101|1004||6\n0102|1003||4\n0103|1001|L1|7"));
        // Both stock views must agree after the finish; every test that finishes compares them
        // this way.
        QCOMPARE(arm->estoqueNovo(), arm->estoqueAntigo());

        // Net per product: 1001 -3 (new shortage row), 1002 -8 (added to its row), 1003 +4
        // (surplus), 1004 nothing; the empty segregated row is gone.
        QCOMPARE(segregado(), QStringLiteral("88888888 2 1001 '' 3\n88888888 2 1002 '' 9\n88888888 3 1003 '' 4"));
        // 16 is 3 + 9 + 4, the three segregated quantities above, so the other segregated table
        // carries the same total.
        QCOMPARE(arm->inteiro(QStringLiteral("select sum(qtLote) from tbEstoqueSegregado")), 16);

        ResultSet cab = cnt().Abrir(QStringLiteral("select * from Inventario where CodInventario = :c"), {{"c", inv}});
        QCOMPARE(cab.AsInteger(QStringLiteral("Status")), 2);
        QVERIFY(cab.AsDateTime(QStringLiteral("Termino")).isValid());
        // Counted figures: 4 products (1001 to 1004) and 22 units, the final counts 12 + 6 + 0 +
        // 4.
        QCOMPARE(cab.AsInteger(QStringLiteral("QtdProdFinInv")), 4);
        QCOMPARE(cab.AsInteger(QStringLiteral("QtdUnidFinInv")), 22);
        // Stock figures over the scope before the finish: 3 products (1001, 1002, 1004) and 29
        // units, 10 + 5 + 6 + 8; 1003 had no stock.
        QCOMPARE(cab.AsInteger(QStringLiteral("QtdProdFinEst")), 3);
        QCOMPARE(cab.AsInteger(QStringLiteral("QtdUnidFinEst")), 29);

        // The counted expiry date reaches the lot register.
        ResultSet lote = cnt().Abrir(QStringLiteral("select dtFabricacao, dtVencimento from tbLote where cdProduto = 1001 and nmLote = 'L1'"));
        // The counted expiry date replaces 2027-01-01; the expected manufacture date, 2026-06-30,
        // is one year before it, the same gap the fixture's dates had.
        QCOMPARE(lote.AsDate(QStringLiteral("dtVencimento")), QDate(2027, 6, 30));
        QCOMPARE(lote.AsDate(QStringLiteral("dtFabricacao")), QDate(2026, 6, 30));

        // Exactly one history row for this inventory, with the inventory key in parentheses in its
        // Observacao.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbHistorico where cdRegistro = :c and Observacao = :o"),
                              {{"c", inv}, {"o", QString(QStringLiteral("Finalização do Inventário(") + QString::number(inv) + u')')}}),
                 1);
        // The adjustments are dated on the day of the standing count.
        QCOMPARE(cnt().Abrir(QStringLiteral("select DataHora from Ajuste where Lote = 'L1'")).AsDateTime(QStringLiteral("DataHora")),
                 QDateTime(QDate::currentDate(), QTime(0, 0)));
    }

    // A product inventory (type 1) of 1001 that counts only 0101; its stock at 0103 is still in
    // scope because the scope is the product, not an address.
    void finalizaInventarioDeProdutos()
    {
        montarArmazem();
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 10);
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0103"), 7);
        arm->estoque(1002, QString(), QStringLiteral("0101"), 3);
        const int inv = arm->inventario(1, 1, {}, {1001});
        arm->item(inv, 1001, QStringLiteral("0101"), QStringLiteral("L1"), 10, {10});
        THistorico h = historico();
        FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h);

        // The product's stock is rewritten at every address; other products stay.
        QCOMPARE(arm->estoqueAntigo(), QStringLiteral("0101|1001|L1|10\n0101|1002||3"));
        QCOMPARE(arm->estoqueNovo(), arm->estoqueAntigo());
        QCOMPARE(ajustes(inv), QStringLiteral("1001 0101 L1 10 0 contador 1 Inventário\n"
                                              "1001 0103 L1 7 -7 supervisor 1 Inventário"));
        // The -7 at 0103 is the only net movement, so the only segregated row is 1001 with 7;
        // there were no segregated rows before.
        QCOMPARE(segregado(), QStringLiteral("88888888 2 1001 '' 7"));
    }

    // A count without an address gets no adjustment but is part of the final figures.
    void contagemSemEnderecoEntraNosTotais()
    {
        montarArmazem();
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 10);
        const int inv = arm->inventario(1, 1, {}, {1001});
        arm->item(inv, 1001, QStringLiteral("0101"), QStringLiteral("L1"), 10, {9});
        arm->item(inv, 1001, QStringLiteral(""), QStringLiteral(""), 0, {3});
        // This overload takes the connection and no history object.
        FinalizacaoInventario::Finalizar(cnt(), inv, QStringLiteral("supervisor"));

        QCOMPARE(ajustes(inv), QStringLiteral("1001 0101 L1 10 -1 contador 1 Inventário"));
        // The counted stock is written with the moment and user of its count, with or without address.
        QCOMPARE(arm->estoqueAntigo(), QStringLiteral("0101|1001|L1|9\n|1001||3"));
        // Two stock rows, the one at 0101 and the one with an empty address, each joined to its
        // count by address and carrying that count's DataHora and Usuario.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from ESTOQUE est inner join InventarioItem itm on itm.Localizacao = est.LOCALIZACAO"
                                             " inner join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem"
                                             " inner join InventarioContagem c on c.CodContagem = fnl.CodContagem"
                                             " where itm.CodInventario = :c and est.Data_e = c.DataHora and est.Usuario = c.Usuario"),
                              {{"c", inv}}),
                 2);
        ResultSet cab = cnt().Abrir(QStringLiteral("select * from Inventario where CodInventario = :c"), {{"c", inv}});
        QCOMPARE(cab.AsInteger(QStringLiteral("Status")), 2);
        QCOMPARE(cab.AsInteger(QStringLiteral("QtdProdFinInv")), 1);
        // 12 is 9 + 3: the count without an address adds to the figure even though it got no
        // adjustment.
        QCOMPARE(cab.AsInteger(QStringLiteral("QtdUnidFinInv")), 12);
    }

    // A counted position outside the scope replaces its stock instead of colliding with it.
    void contagemForaDoEscopoSubstituiEstoque()
    {
        montarArmazem();
        arm->estoque(1001, QString(), QStringLiteral("0101"), 4);
        arm->estoque(1002, QString(), QStringLiteral("0103"), 9);
        // The scope is 0101 only, but the second item below is at 0103, where 1002 has 9 in stock.
        const int inv = arm->inventario(2, 1, {QStringLiteral("0101")});
        arm->item(inv, 1001, QStringLiteral("0101"), QString(), 4, {4});
        arm->item(inv, 1002, QStringLiteral("0103"), QString(), 9, {5, 5});
        FinalizacaoInventario::Finalizar(cnt(), inv, QStringLiteral("supervisor"));
        // 0103 holds a single 1002 row of 5, the count, instead of the old 9 beside it or a key
        // error.
        QCOMPARE(arm->estoqueAntigo(), QStringLiteral("0101|1001||4\n0103|1002||5"));
        QCOMPARE(arm->estoqueNovo(), arm->estoqueAntigo());
    }

    // An address listed twice in the scope still gives each position one item and one adjustment.
    void enderecoRepetidoNoEscopo()
    {
        montarArmazem();
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 4);
        arm->estoque(1002, QString(), QStringLiteral("0101"), 2);
        // 0101 is listed twice; only 1001 L1 is counted, and 1002's 2 units at 0101 are not.
        const int inv = arm->inventario(2, 1, {QStringLiteral("0101"), QStringLiteral("0101")});
        arm->item(inv, 1001, QStringLiteral("0101"), QStringLiteral("L1"), 4, {4});
        FinalizacaoInventario::Finalizar(cnt(), inv, QStringLiteral("supervisor"));
        // Two items, not three: the uncounted 1002 at 0101 is added once despite the duplicate
        // address.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from InventarioItem")), 2);
        QCOMPARE(ajustes(inv), QStringLiteral("1001 0101 L1 4 0 contador 1 Inventário\n"
                                              "1002 0101  2 -2 supervisor 1 Inventário"));
        QCOMPARE(arm->estoqueAntigo(), QStringLiteral("0101|1001|L1|4"));
    }

    // Stock of the scope that nobody counted: a warning before the finish (the never-counted
    // entries, with the positions and units of their stock), then closed items adjusted to
    // zero, gone from both stock tables. One fixture: 1001 at 0101 counted as it stands;
    // 1001 L1 at 0103 (7), 1002 at 0102 (8) and 1003 at 0102 (2) never counted. The address
    // kinds take 0101 and 0102, the product kinds 1001 and 1002.
    void finalizaEstoqueNuncaContado_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("ajustesEsperados");
        QTest::addColumn<QString>("estoque");
        const QString contado = QStringLiteral("1001 0101  4 0 contador 1 Inventário\n");
        // Address kinds: one address (0102) never counted, with 2 positions (1002 and 1003) and 10
        // units (8 + 2).
        const QString enderecos = QStringLiteral("Endereços não contados|1|2|10");
        const QString porEndereco = contado + QStringLiteral("1002 0102  8 -8 supervisor 1 Inventário\n"
                                                             "1003 0102  2 -2 supervisor 1 Inventário");
        // 0103 lies outside the address scope and keeps its 7; 1002 and 1003 at 0102 are adjusted
        // to zero and leave stock.
        const QString restoEndereco = QStringLiteral("0101|1001||4\n0103|1001|L1|7");
        // The product counted at one address also sits at another nobody counted.
        const QString produtos = QStringLiteral("Produtos não contados|1|1|8");
        const QString porProduto = QStringLiteral("1001 0101  4 0 contador 1 Inventário\n"
                                                  "1001 0103 L1 7 -7 supervisor 1 Inventário\n"
                                                  "1002 0102  8 -8 supervisor 1 Inventário");
        // 1003 is outside the product scope, so its 2 units at 0102 stay.
        const QString restoProduto = QStringLiteral("0101|1001||4\n0102|1003||2");
        // The test body gives types 0 and 2 an address scope and types 1 and 3 a product scope.
        QTest::newRow("geral") << 0 << enderecos << porEndereco << restoEndereco;
        QTest::newRow("geográfico") << 2 << enderecos << porEndereco << restoEndereco;
        QTest::newRow("prioritário") << 1 << produtos << porProduto << restoProduto;
        QTest::newRow("diário de produtos") << 3 << produtos << porProduto << restoProduto;
    }
    void finalizaEstoqueNuncaContado()
    {
        QFETCH(int, tipo);
        QFETCH(QString, aviso);
        QFETCH(QString, ajustesEsperados);
        QFETCH(QString, estoque);
        montarArmazem();
        arm->estoque(1001, QString(), QStringLiteral("0101"), 4);
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0103"), 7);
        arm->estoque(1002, QString(), QStringLiteral("0102"), 8);
        arm->estoque(1003, QString(), QStringLiteral("0102"), 2);
        // Types 1 and 3 take products 1001 and 1002 as scope; the others take addresses 0101 and
        // 0102.
        const bool produtos = tipo == 1 || tipo == 3;
        const int inv = produtos ? arm->inventario(tipo, 1, {}, {1001, 1002})
                                 : arm->inventario(tipo, 1, {QStringLiteral("0101"), QStringLiteral("0102")});
        arm->item(inv, 1001, QStringLiteral("0101"), QString(), 4, {4});

        // The check must return exactly one entry, and it must be a warning that still allows the
        // finish.
        const QList<BloqueioFinalizacao> conferencia = ConferenciaFinalizacao::ProntidaoFinalizacao(inv, true, true);
        QCOMPARE(conferencia.size(), 1);
        const BloqueioFinalizacao &b = conferencia.first();
        QVERIFY(b.Aviso);
        QVERIFY(ConferenciaFinalizacao::PodeFinalizar(conferencia));
        // The warning's description, count of entries, uncounted positions and uncounted units,
        // joined with |, must equal the row's aviso.
        QCOMPARE(QStringLiteral("%1|%2|%3|%4").arg(b.Descricao).arg(b.Quantidade).arg(b.PosicoesNaoContadas).arg(b.UnidadesNaoContadas),
                 aviso);

        THistorico h = historico();
        // falha returns the error text of the call, empty when it succeeds; here the finish must
        // go through despite the warning.
        QCOMPARE(falha([&] { FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h); }), QString());
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}), 2);
        QCOMPARE(ajustes(inv), ajustesEsperados);
        // Every position of the inventory is a closed item now, the never-counted ones included.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from InventarioItem where CodInventario = :c and Status = 2"), {{"c", inv}}),
                 static_cast<int>(ajustesEsperados.count(u'\n')) + 1);
        QCOMPARE(arm->estoqueAntigo(), estoque);
        QCOMPARE(arm->estoqueNovo(), arm->estoqueAntigo());
    }

    // Each row makes the database fail on a different write the finish does, the last one being
    // the lot-date update.
    void falhaNoMeioDesfazTudo_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("evento");
        QTest::newRow("itens novos") << QStringLiteral("InventarioItem") << QStringLiteral("INSERT");
        QTest::newRow("vínculos de ajuste") << QStringLiteral("InventarioAjuste") << QStringLiteral("INSERT");
        QTest::newRow("estoque segregado") << QStringLiteral("EstoqueSegregado") << QStringLiteral("INSERT");
        QTest::newRow("datas de lote (último passo)") << QStringLiteral("tbLote") << QStringLiteral("UPDATE");
    }
    void falhaNoMeioDesfazTudo()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, evento);
        const int inv = montarInventarioGeografico();
        // Sets up the failure on the row's table and event; its error text contains "falha
        // provocada", as checked below.
        arm->provocarFalha(tabela, evento);
        const QString antes = arm->conteudo(TabelasTocadas);
        THistorico h = historico();
        const QString mensagem = falha([&] { FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h); });
        // The error starts with the inventory key and keeps the database's message.
        QVERIFY2(mensagem.startsWith(QStringLiteral("[TInventario] Erro ao finalizar Inventário ") + QString::number(inv)),
                 qPrintable(mensagem));
        QVERIFY2(mensagem.contains(QStringLiteral("falha provocada")), qPrintable(mensagem));
        // Every touched table matches the snapshot, so the rows written by the steps before the
        // failing one were undone as well.
        QCOMPARE(arm->conteudo(TabelasTocadas), antes);
        // The connection is usable again.
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}), 1);
    }

    // With "ExMotivoDivergência" = "1" the three divergent items of the inventory need their
    // reasons first; with reasons given (or the parameter off) the finish goes through.
    void motivoDeDivergenciaExigido_data()
    {
        QTest::addColumn<QString>("exige");
        QTest::addColumn<int>("comMotivo");
        QTest::addColumn<QString>("mensagem");
        // No reasons at all: the three divergent items (1001 L1, 1002, 1003) are reported; 1004
        // was counted as it stood and is not divergent.
        QTest::newRow("exigido, sem motivos") << QStringLiteral("1") << 0
                                              << QStringLiteral("[TInventario] Informe o Motivo da Divergência para os 3 produtos.");
        // Reasons for 1001 and 1002 only, leaving 1003 without one.
        QTest::newRow("exigido, falta um") << QStringLiteral("1") << 2
                                           << QStringLiteral("[TInventario] Informe o Motivo da Divergência para os 1 produtos.");
        QTest::newRow("exigido, todos com motivo") << QStringLiteral("1") << 3 << QString();
        QTest::newRow("não exigido") << QStringLiteral("0") << 0 << QString();
    }
    void motivoDeDivergenciaExigido()
    {
        QFETCH(QString, exige);
        QFETCH(int, comMotivo);
        QFETCH(QString, mensagem);
        const int inv = montarInventarioGeografico();
        // Stores the parameter under its name with the row's value.
        cnt().Executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (3, :n, :v)"),
                       {{"n", QStringLiteral("ExMotivoDivergência")}, {"v", exige}});
        // Reason 1, which the update below gives to the final counts.
        cnt().Executar(QStringLiteral("insert into TbHistoricoDivergencia (CdHistorico, Historico, Status) values (1, 'Avaria', 1)"));
        // Reasons for the divergent items in product order (1001, 1002, 1003).
        cnt().Executar(QStringLiteral("update InventarioContagemFinal set CdHistorico = 1 where CodInventarioItem in\n"
                                      " (select CodInventarioItem from InventarioItem where CodInventario = :c and CodProduto <= :p"
                                      " and CodProduto <> 1004)"),
                       {{"c", inv}, {"p", 1000 + comMotivo}});
        // In the update above, p = 1000 + comMotivo and 1004 is excluded: 0 reaches no item, 2
        // reaches 1001 and 1002, 3 reaches all three.
        const QString antes = arm->conteudo(TabelasTocadas);
        THistorico h = historico();
        QCOMPARE(falha([&] { FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h); }), mensagem);
        // A refusal must write nothing; a successful finish changes the tables, so then only the
        // status is checked.
        if (!mensagem.isEmpty())
            QCOMPARE(arm->conteudo(TabelasTocadas), antes);
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}),
                 mensagem.isEmpty() ? 2 : 1);
    }

    // Adjustments that another session books while this finish runs are not this
    // inventory's: the segregated stock gets exactly the inventory's own sums.
    void segregaSoOsPropriosAjustes()
    {
        // The geographic fixture again, so the expected segregated rows are those of the first
        // test.
        const int inv = montarInventarioGeografico();
        // The other session's adjustments appear between the adjustment step and the
        // segregation step, as a commit of another session would on PostgreSQL.
        const QString outro = QStringLiteral(
            "insert into Ajuste (CodAjuste, CodProduto, Localizacao, Lote, QtdEstoque, QtdAjuste, DataHora, Usuario, TipoAjuste, Motivo)"
            " select (select max(CodAjuste) from Ajuste) + 1000, 1004, '0201', '', 0, 50, CURRENT_TIMESTAMP, 'outro', 1, 'Outro módulo'");
        // On PostgreSQL the statement-level trigger fires once per INSERT statement on
        // InventarioAjuste. On SQLite the trigger runs per row, but its WHEN clause stops it once
        // an 'outro' row with a key above the link's adjustment exists, which the max + 1000 key
        // gives after the first firing. Either way one row of 50 units of 1004 at 0201 appears
        // under another user.
        if (cnt().motor() == Motor::PostgreSQL)
            cnt().ExecutarScript(QStringLiteral("CREATE FUNCTION fn_outro_ajuste() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN ")
                                 + outro
                                 + QStringLiteral("; RETURN NULL; END $$;\n"
                                                  "CREATE TRIGGER tr_outro_ajuste AFTER INSERT ON InventarioAjuste"
                                                  " FOR EACH STATEMENT EXECUTE FUNCTION fn_outro_ajuste();"));
        else
            cnt().ExecutarScript(QStringLiteral("CREATE TRIGGER tr_outro_ajuste AFTER INSERT ON InventarioAjuste"
                                                " WHEN NOT EXISTS (select 1 from Ajuste where Usuario = 'outro' and CodAjuste > NEW.CodAjuste) BEGIN ")
                                 + outro + QStringLiteral("; END;"));
        THistorico h = historico();
        FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h);
        // The links are written in one statement: the other session booked once.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from Ajuste where Usuario = 'outro'")), 1);
        // The same rows as the first test: the other session's 50 units of 1004 are not
        // segregated.
        QCOMPARE(segregado(), QStringLiteral("88888888 2 1001 '' 3\n88888888 2 1002 '' 9\n88888888 3 1003 '' 4"));
    }

    // Another module takes the next adjustment key, without this module's lock, just before
    // the finish books its adjustments (on PostgreSQL from a session of its own, committed at
    // once; SQLite has one writer at a time, so there the row is written in the finish's own
    // transaction). Only the adjustments step is taken again, after that key: the finish goes
    // through with every adjustment and the other module's row stays. A writer that never
    // stops makes the step give up after a bounded number of attempts, and nothing stays.
    void ajusteDeOutroModuloRepeteSoOPasso_data()
    {
        QTest::addColumn<int>("colisoes");
        QTest::newRow("uma colisão") << 1;
        // A writer that takes every key, more times than the step tries; the error below reports
        // 8.
        QTest::newRow("colisões sem fim") << 1000;
    }
    void ajusteDeOutroModuloRepeteSoOPasso()
    {
        QFETCH(int, colisoes);
        const int inv = montarInventarioGeografico();
        // On PostgreSQL the other module writes from its own connection and commits at once; on
        // SQLite it writes through the finish's connection and transaction.
        std::unique_ptr<Conexao> outroModulo;
        if (cnt().motor() == Motor::PostgreSQL)
            outroModulo = BancoTeste::novaConexao(*amb, QStringLiteral("outroModulo"));
        Conexao &escritor = outroModulo ? *outroModulo : cnt();
        int inseridos = 0;
        QStringList passos;
        // Runs before each attempt of the adjustments step and takes the next free adjustment key
        // until it has done so colisoes times; with one collision the second call returns at once.
        FinalizacaoInventarioGanchos::AntesDosAjustes() = [&](Conexao &) {
            if (inseridos >= colisoes)
                return;
            ++inseridos;
            escritor.Executar(QStringLiteral("insert into Ajuste (CodAjuste, CodProduto, Localizacao, Lote, QtdEstoque, QtdAjuste, DataHora,"
                                             " Usuario, TipoAjuste, Motivo)"
                                             " select coalesce(max(CodAjuste), 0) + 1, 1004, '0201', '', 0, 1, CURRENT_TIMESTAMP, 'outro', 1,"
                                             " 'Outro módulo' from Ajuste"));
        };
        // Only the counter's change during this finish is checked.
        const qint64 repeticoesAntes = FinalizacaoInventario::RepeticoesDePasso();
        const QString antes = arm->conteudo(TabelasTocadas);
        THistorico h = historico();
        // The progress callback records each step name it is given; its two int arguments are not
        // used here.
        const QString mensagem = falha([&] {
            FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h, [&](const QString &passo, int, int) { passos << passo; });
        });
        // Clears the hook before any check, so a failing check cannot leave it set for later
        // slots.
        FinalizacaoInventarioGanchos::AntesDosAjustes() = nullptr;
        // Each step ran once: the whole transaction was not repeated.
        QCOMPARE(passos.count(QStringLiteral("Fechando o inventário")), 1);
        if (colisoes == 1) {
            QCOMPARE(mensagem, QString());
            // One collision costs exactly one repeat of the adjustments step.
            QCOMPARE(FinalizacaoInventario::RepeticoesDePasso() - repeticoesAntes, 1);
            // The other module's row holds key 1, and the inventory's adjustments start at 2,
            // after it.
            QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from Ajuste where Usuario = 'outro' and CodAjuste = 1")), 1);
            QCOMPARE(arm->inteiro(QStringLiteral("select min(CodAjuste) from Ajuste where Usuario <> 'outro'")), 2);
            QCOMPARE(ajustes(inv), QStringLiteral("1001 0101 L1 10 2 contador 1 Inventário\n"
                                                  "1001 0101 L2 5 -5 supervisor 1 Inventário\n"
                                                  "1002 0102  8 -8 contador 1 Inventário\n"
                                                  "1003 0102  0 4 contador 1 Inventário\n"
                                                  "1004 0101  6 0 contador 1 Inventário"));
            QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from InventarioAjuste")), 5);
            QCOMPARE(segregado(), QStringLiteral("88888888 2 1001 '' 3\n88888888 2 1002 '' 9\n88888888 3 1003 '' 4"));
            QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}), 2);
        } else {
            // After 8 takeovers the step gives up, and the error names the step and the number of
            // times.
            QVERIFY2(mensagem.contains(QStringLiteral("no passo \"Lançando os ajustes dos itens contados\"")), qPrintable(mensagem));
            QVERIFY2(mensagem.contains(QStringLiteral("tomadas por outro processo 8 vezes")), qPrintable(mensagem));
            QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}), 1);
            if (outroModulo) { // the other module's committed rows are its own
                // On PostgreSQL the other module committed 8 rows, one per attempt; the finish's
                // rollback cannot reach them, so they are deleted before the snapshot comparison.
                QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from Ajuste where Usuario = 'outro'")), 8);
                cnt().Executar(QStringLiteral("delete from Ajuste where Usuario = 'outro'"));
            }
            // Everything the finish wrote is gone, on SQLite the other module's rows too, since
            // they were in the same transaction.
            QCOMPARE(arm->conteudo(TabelasTocadas), antes);
        }
    }

    // Finishing refuses every blocker the finishing check lists, with its text, and writes
    // nothing. One address (0101, or product 1001 for a product inventory) with one item.
    void recusaFinalizar_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("statusItem");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("texto");
        // Statuses 0, 2 and 3 are refused with the status name; 1, counting, is the status the
        // other tests finish from.
        QTest::newRow("aberto") << 2 << 0 << 2 << QString() << QStringLiteral("não está em contagem (Aberto)");
        QTest::newRow("finalizado") << 2 << 2 << 2 << QString() << QStringLiteral("não está em contagem (Finalizado)");
        QTest::newRow("cancelado") << 2 << 3 << 2 << QString() << QStringLiteral("não está em contagem (Cancelado)");
        // Item status 1 marks an item still awaiting recount.
        QTest::newRow("item aguardando recontagem") << 2 << 1 << 1 << QString() << QStringLiteral("tem 1 item(ns) aguardando recontagem");
        // The body finishes key inv + 100, which does not exist.
        QTest::newRow("inexistente") << 2 << 1 << 2 << QStringLiteral("inexistente") << QStringLiteral("não encontrado");
        // Entries never counted do not block, but do not lift a blocker either.
        QTest::newRow("endereço não contado, item aguardando recontagem")
            << 2 << 1 << 1 << QStringLiteral("endereço sem item") << QStringLiteral("tem 1 item(ns) aguardando recontagem");
        QTest::newRow("produto não contado, item aguardando recontagem")
            << 1 << 1 << 1 << QStringLiteral("produto sem item") << QStringLiteral("tem 1 item(ns) aguardando recontagem");
        // The count of 3 against stock 4 is a divergence, and the parameter demands a reason for
        // it.
        QTest::newRow("divergência sem motivo") << 2 << 1 << 2 << QStringLiteral("motivo exigido")
                                                << QStringLiteral("Informe o Motivo da Divergência para os 1 produtos.");
        // Stock set to 6 after the count was taken, for an address scope and, in the next row, a
        // product scope.
        QTest::newRow("estoque movimentado") << 2 << 1 << 2 << QStringLiteral("estoque movido")
                                             << QStringLiteral("tem 1 posição(ões) com estoque movimentado após a contagem");
        QTest::newRow("estoque movimentado, produtos") << 1 << 1 << 2 << QStringLiteral("estoque movido")
                                                       << QStringLiteral("tem 1 posição(ões) com estoque movimentado após a contagem");
    }
    void recusaFinalizar()
    {
        QFETCH(int, tipo);
        QFETCH(int, status);
        QFETCH(int, statusItem);
        QFETCH(QString, caso);
        QFETCH(QString, texto);
        montarArmazem();
        arm->estoque(1001, QString(), QStringLiteral("0101"), 4);
        const bool produtos = tipo == 1;
        QStringList enderecos{QStringLiteral("0101")};
        QList<qint64> escopo{1001};
        // Adds an address or a product with no item; on its own that would only warn.
        if (caso == QStringLiteral("endereço sem item"))
            enderecos << QStringLiteral("0102");
        if (caso == QStringLiteral("produto sem item"))
            escopo << 1002;
        int inv = produtos ? arm->inventario(tipo, status, {}, escopo) : arm->inventario(tipo, status, enderecos);
        arm->item(inv, 1001, QStringLiteral("0101"), QString(), 4, {3}, statusItem);
        if (caso == QStringLiteral("inexistente"))
            inv += 100;
        if (caso == QStringLiteral("motivo exigido"))
            cnt().Executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (3, :n, '1')"),
                           {{"n", QStringLiteral("ExMotivoDivergência")}});
        if (caso == QStringLiteral("estoque movido"))
            cnt().Executar(QStringLiteral("update ESTOQUE set QUANTIDADE = 6 where COD_PROD = 1001 and LOCALIZACAO = '0101'"));
        const QString antes = arm->conteudo(TabelasTocadas);
        THistorico h = historico();
        const QString mensagem = falha([&] { FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h); });
        // Each refusal carries the [TInventario] prefix and the blocker's text.
        QVERIFY2(mensagem.startsWith(QStringLiteral("[TInventario] ")) && mensagem.contains(texto), qPrintable(mensagem));
        QCOMPARE(arm->conteudo(TabelasTocadas), antes);
    }

    void cancela_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QDate>("data");
        // Cancelling works for an open inventory of today and for one in counting from the day
        // before.
        QTest::newRow("aberto") << 0 << QDate::currentDate();
        QTest::newRow("em contagem, de ontem") << 1 << QDate::currentDate().addDays(-1);
    }
    void cancela()
    {
        QFETCH(int, status);
        QFETCH(QDate, data);
        montarArmazem();
        const int inv = arm->inventario(2, status, {QStringLiteral("0101")}, {}, data);
        THistorico h = historico();
        // The reason has spaces around it, and they are trimmed before it is stored.
        FinalizacaoInventario::Cancelar(inv, QStringLiteral("  Contagem feita no dia errado  "), h);
        ResultSet cab = cnt().Abrir(QStringLiteral("select * from Inventario where CodInventario = :c"), {{"c", inv}});
        QCOMPARE(cab.AsInteger(QStringLiteral("Status")), 3);
        QCOMPARE(cab.AsString(QStringLiteral("MotivoCancelamento")), QStringLiteral("Contagem feita no dia errado"));
        QVERIFY(cab.AsDateTime(QStringLiteral("Termino")).isValid());
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbHistorico where cdRegistro = :c and Observacao = :o"),
                              {{"c", inv}, {"o", QString(QStringLiteral("Cancelamento do Inventário(") + QString::number(inv) + u')')}}),
                 1);
    }

    void recusaCancelar_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("mensagem");
        // Empty and whitespace-only reasons get the same text, which has no [TInventario] prefix,
        // unlike the status refusals.
        const QString semMotivo = QStringLiteral("Motivo de Cancelamento inválido!\nInforme o motivo de cancelamento do Inventário.");
        QTest::newRow("sem motivo") << 1 << QString() << semMotivo;
        QTest::newRow("só espaços") << 1 << QStringLiteral("   \n ") << semMotivo;
        // 256 characters is one more than the 255 allowed.
        QTest::newRow("motivo longo") << 1 << QString(256, u'x')
                                      << QStringLiteral("Motivo de Cancelamento inválido!\nO motivo pode ter no máximo 255 caracteres.");
        QTest::newRow("finalizado") << 2 << QStringLiteral("tarde demais")
                                    << QStringLiteral("[TInventario] O Inventário 1 está Finalizado e não pode ser cancelado.");
        QTest::newRow("já cancelado") << 3 << QStringLiteral("de novo")
                                      << QStringLiteral("[TInventario] O Inventário 1 está Cancelado e não pode ser cancelado.");
        // Status -1 creates no inventory, so key 1 does not exist.
        QTest::newRow("inexistente") << -1 << QStringLiteral("qualquer") << QStringLiteral("[TInventario] Inventário 1 não encontrado.");
    }
    void recusaCancelar()
    {
        QFETCH(int, status);
        QFETCH(QString, motivo);
        QFETCH(QString, mensagem);
        montarArmazem();
        // The first inventory of a new database takes key 1, which Cancelar is given.
        if (status >= 0)
            QCOMPARE(arm->inventario(2, status, {QStringLiteral("0101")}), 1);
        const QString antes = arm->conteudo(TabelasTocadas);
        THistorico h = historico();
        QCOMPARE(falha([&] { FinalizacaoInventario::Cancelar(1, motivo, h); }), mensagem);
        QCOMPARE(arm->conteudo(TabelasTocadas), antes);
    }

    // ---------------------------------------------------------------- daily inventory

    void diarioCriaInventario_data()
    {
        QTest::addColumn<bool>("prioritario");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("escopo");
        QTest::addColumn<int>("unidadesIniciais");
        // Rows: (1001, 0101), (1002, 0101), (1001, 0102), (1003, no address).
        QTest::newRow("prioritário: cada produto uma vez") << true << 1 << QStringLiteral("1001,1002,1003") << 0;
        // The 9 initial units are 4 at 0101 plus 5 at 0102; 0101 appears in two lines but is
        // counted once. The product row expects no initial units.
        QTest::newRow("geográfico: cada endereço uma vez") << false << 2 << QStringLiteral("0101,0102") << 9;
    }
    void diarioCriaInventario()
    {
        QFETCH(bool, prioritario);
        QFETCH(int, tipo);
        QFETCH(QString, escopo);
        QFETCH(int, unidadesIniciais);
        montarArmazem();
        arm->estoque(1001, QString(), QStringLiteral("0101"), 4);
        arm->estoque(1002, QString(), QStringLiteral("0102"), 5);
        // Address keys for the lines below; 1003's line uses 0 for no address.
        const int e1 = arm->inteiro(QStringLiteral("select cdEndereco from tbEndereco where nmEndereco = '0101'"));
        const int e2 = arm->inteiro(QStringLiteral("select cdEndereco from tbEndereco where nmEndereco = '0102'"));
        TInventario registro;
        registro.Data = QDate::currentDate();
        registro.Usuario = QStringLiteral("ana");
        THistorico h = historico();
        // Four lines in which both 1001 and 0101 appear twice; the saved scope must hold each
        // value once.
        const int inv = InventarioDiario::SalvarInventario(registro, prioritario, QStringLiteral("Pallet"),
                                                           {{1001, e1}, {1002, e1}, {1001, e2}, {1003, 0}}, h);
        QCOMPARE(inv, 1);
        // A prioritário save gets type 1 and a geographic one type 2; either way the new inventory
        // starts open, status 0.
        QCOMPARE(arm->inteiro(QStringLiteral("select TipoInventario from Inventario where CodInventario = 1")), tipo);
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = 1")), 0);
        ResultSet rs = cnt().Abrir(prioritario ? QStringLiteral("select CodProduto as v from InventarioProduto order by 1")
                                               : QStringLiteral("select Localizacao as v from InventarioEndereco order by 1"));
        QStringList valores;
        for (rs.First(); !rs.Eof(); rs.Next())
            valores << rs.AsString(QStringLiteral("v"));
        QCOMPARE(valores.join(u','), escopo);
        // Start figures over the scope (an address counted once) and the inclusion history.
        QCOMPARE(arm->inteiro(QStringLiteral("select coalesce(QtdUnidIniInv, 0) from Inventario")), unidadesIniciais);
        // The inclusion history row has 0 in its Observacao, not the new key 1.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbHistorico where Observacao = 'Inclusão de Novo Inventário(0)'")), 1);
    }

    void diarioRecusa_data()
    {
        QTest::addColumn<bool>("prioritario");
        QTest::addColumn<QString>("enderecoTipo");
        QTest::addColumn<bool>("comLinhas");
        QTest::addColumn<QString>("mensagem");
        const QString semSelecao = QStringLiteral("Selecione os produtos/endereços que ocorreram os cortes.");
        QTest::newRow("prioritário sem linhas") << true << QString() << false << semSelecao;
        QTest::newRow("geográfico sem linhas") << false << QStringLiteral("Picking") << false << semSelecao;
        // A geographic save with no address kind is refused even when it has a line.
        QTest::newRow("picking e pallet juntos") << false << QString() << true
                                                 << QStringLiteral("Gere inventário separados para Picking e Pallet.");
    }
    void diarioRecusa()
    {
        QFETCH(bool, prioritario);
        QFETCH(QString, enderecoTipo);
        QFETCH(bool, comLinhas);
        QFETCH(QString, mensagem);
        montarArmazem();
        TInventario registro;
        registro.Data = QDate::currentDate();
        registro.Usuario = QStringLiteral("ana");
        THistorico h = historico();
        const int e1 = arm->inteiro(QStringLiteral("select cdEndereco from tbEndereco where nmEndereco = '0101'"));
        std::vector<InventarioDiario::Linha> linhas;
        if (comLinhas)
            linhas = {{1001, e1}};
        QCOMPARE(falha([&] { InventarioDiario::SalvarInventario(registro, prioritario, enderecoTipo, linhas, h); }), mensagem);
        // Each refusal comes before any inventory header is written.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from Inventario")), 0);
    }

    // A failure while writing the scope leaves no header behind.
    void diarioFalhaNoEscopoNaoDeixaCabecalho()
    {
        montarArmazem();
        // The failure hits the product-scope insert, and the header and its history must be undone
        // along with it.
        arm->provocarFalha(QStringLiteral("InventarioProduto"), QStringLiteral("INSERT"));
        TInventario registro;
        registro.Data = QDate::currentDate();
        registro.Usuario = QStringLiteral("ana");
        THistorico h = historico();
        const QString mensagem = falha([&] { InventarioDiario::SalvarInventario(registro, true, QString(), {{1001, 0}}, h); });
        QVERIFY2(mensagem.contains(QStringLiteral("falha provocada")), qPrintable(mensagem));
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from Inventario")), 0);
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbHistorico")), 0);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstFechamento)
#include "tst_fechamento.moc"
