// Divergence and adjustment analyses, shortage analyses and stock summaries, on the engine
// of ARVIO_TEST_MOTOR.
#include "BancoTeste.h"
#include "Erro.h"
#include "FinalizacaoInventario.h"
#include "TInventario.h"
#include "TdmPrincipal.h"
#include "tst_fechamento_armazem.h"

#include <QTest>

// Qt runs init before and cleanup after every private slot, so each test starts from a newly
// opened database holding only the warehouse from montarArmazem plus whatever rows that test adds
// itself; no test sees another's stock, orders or inventories.
class TstAnalises : public QObject, private BancoComArmazem
{
    Q_OBJECT

    int cd0101 = 0;
    // These codes are whatever arm->endereco returns for each address and are refreshed on every
    // init; volumeLote takes such a code rather than an address name, which is why cd0101 and
    // cd0301 are passed there.
    int cd0102 = 0;
    int cd0201 = 0;
    int cd0301 = 0;

    // Sector 1 picking (address 0201), sector 2 pallet (0101, 0102), sector 3 picking (0301).
    // Products 1001 (picking 0201), 1002 (picking 0201), 1003 (picking 0301).
    void montarArmazem()
    {
        arm->setor(1, QStringLiteral("PICKING A"));
        // Only sector 2 gets the true flag, and the reports below show its addresses 0101 and 0102
        // as Pallet while 0201 and 0301 come out as Picking.
        arm->setor(2, QStringLiteral("PULMAO"), true);
        arm->setor(3, QStringLiteral("PICKING B"));
        // The second argument is the sector, so 0101 and 0102 fall in sector 2, 0201 in sector 1
        // and 0301 in sector 3; the sector filters in the shortage and summary tests depend on
        // this split.
        cd0101 = arm->endereco(QStringLiteral("0101"), 2);
        cd0102 = arm->endereco(QStringLiteral("0102"), 2);
        cd0201 = arm->endereco(QStringLiteral("0201"), 1);
        cd0301 = arm->endereco(QStringLiteral("0301"), 3);
        // The third argument is the product's picking address, and the daily shortage report takes
        // CdEnderecoSetor from it: 1001 reports sector 1 through 0201, 1003 sector 3 through 0301.
        arm->produto(1001, QStringLiteral("Arroz"), QStringLiteral("0201"));
        arm->produto(1002, QStringLiteral("Feijão"), QStringLiteral("0201"));
        arm->produto(1003, QStringLiteral("Café"), QStringLiteral("0301"));
    }

    // An outbound order of the day with its requested products.
    void saida(int codigo, const QDate &data, const QList<QPair<qint64, int>> &pedidos)
    {
        // Route, client and outbound type 1 are inserted only when no route exists yet, so
        // faltasDiarias can call saida twice without adding them a second time; every order points
        // at client 1 and type 1.
        if (arm->inteiro(QStringLiteral("select count(*) from tbRota")) == 0) {
            cnt().Executar(QStringLiteral("insert into tbRota (cdRota, nmRota) values (1, 'Rota')"));
            cnt().Executar(QStringLiteral("insert into tbCliente (cdCliente, nmCliente, cdRota) values (1, 'Cliente', 1)"));
            cnt().Executar(QStringLiteral("insert into tbSaidaTipo (cdSaidaTipo, nmSaidaTipo) values (1, 'Venda')"));
        }
        cnt().Executar(QStringLiteral("insert into tbSaida (cdSaida, dtSaida, cdSaidaTipo, cdCliente) values (:s, :d, 1, 1)"),
                       {{"s", codigo}, {"d", data}});
        // An empty list leaves the order with no product lines, as faltasGeograficas does, where
        // the shortage comes only from the lot lines of the volumes.
        for (const auto &p : pedidos)
            cnt().Executar(QStringLiteral("insert into tbSaidaProduto (cdSaida, cdProduto, qtSolicitada) values (:s, :p, :q)"),
                           {{"s", codigo}, {"p", p.first}, {"q", p.second}});
    }

    // nrVolume is always 1; the status is the caller's choice, and the tests' own comments treat 6
    // as picked, 3 as still in progress and 11 as cancelled.
    void volume(int codigo, int saida, int status)
    {
        cnt().Executar(QStringLiteral("insert into tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdVolumeStatus) values (:v, :s, 1, :st)"),
                       {{"v", codigo}, {"s", saida}, {"st", status}});
    }

    void volumeProduto(int volume, qint64 produto, int solicitado, int atendido)
    {
        cnt().Executar(QStringLiteral("insert into tbSaidaVolumeProduto (cdVolume, cdProduto, qtSolicitada, qtAtendida) values (:v, :p, :s, :a)"),
                       {{"v", volume}, {"p", produto}, {"s", solicitado}, {"a", atendido}});
    }

    // The shortage the geographic report adds up per line is solicitado minus atendido, e.g. 6
    // asked and 4 served gives 2.
    void volumeLote(int volume, int lote, int endereco, int solicitado, int atendido)
    {
        cnt().Executar(QStringLiteral("insert into tbSaidaVolumeLote (cdVolume, cdLote, CdEndereco, cdEstoqueTipo, qtSolicitada, qtAtendida)"
                                      " values (:v, :l, :e, 4, :s, :a)"),
                       {{"v", volume}, {"l", lote}, {"e", endereco}, {"s", solicitado}, {"a", atendido}});
    }

    // Two finished geographic inventories: 1 (1001 +2 at 0101 and -2 at 0102, 1002 -8 at
    // 0102) and 2 (1003 +1 at 0301).
    void finalizarDoisInventarios()
    {
        // Stock before counting: 1001 lot L1 has 10 at 0101 and 4 at 0102, 1002 has 8 at 0102 and
        // 1003 has 3 at 0301; the counts below give the adjustments the comment above lists.
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 10);
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0102"), 4);
        arm->estoque(1002, QString(), QStringLiteral("0102"), 8);
        arm->estoque(1003, QString(), QStringLiteral("0301"), 3);
        const int inv1 = arm->inventario(2, 1, {QStringLiteral("0101"), QStringLiteral("0102")});
        // The list holds the counts in order; two equal counts of 12 against stock 10 give the +2
        // adjustment.
        arm->item(inv1, 1001, QStringLiteral("0101"), QStringLiteral("L1"), 10, {12, 12});
        arm->item(inv1, 1001, QStringLiteral("0102"), QStringLiteral("L1"), 4, {2, 2});
        arm->item(inv1, 1002, QStringLiteral("0102"), QString(), 8, {0, 0});
        const int inv2 = arm->inventario(2, 1, {QStringLiteral("0301")});
        arm->item(inv2, 1003, QStringLiteral("0301"), QString(), 3, {4, 4});
        // Both inventories are finished here, so the summaries and adjustment reports that read
        // them see inventory 1 and then inventory 2 as closed.
        FinalizacaoInventario::Finalizar(cnt(), inv1, QStringLiteral("supervisor"));
        FinalizacaoInventario::Finalizar(cnt(), inv2, QStringLiteral("supervisor"));
    }

private Q_SLOTS:
    void init()
    {
        abrirBanco();
        montarArmazem();
    }
    void cleanup() { fecharBanco(); }

    // ---------------------------------------------------------------- divergences and adjustments

    void checkDivFinalListaSoDivergentesSemMotivo()
    {
        // History code 1 is the only divergence reason, so every reason assignment below refers to
        // it.
        cnt().Executar(QStringLiteral("insert into TbHistoricoDivergencia (CdHistorico, Historico, Status) values (1, 'Avaria', 1)"));
        const int inv = arm->inventario(2, 1, {QStringLiteral("0101")});
        arm->item(inv, 1001, QStringLiteral("0101"), QString(), 10, {7, 7});                     // divergent, no reason
        const int comMotivo = arm->item(inv, 1002, QStringLiteral("0101"), QString(), 5, {4, 4}); // divergent with reason
        // A single count of 3 against stock 3 makes this item equal; giving it a reason must not
        // bring it into the list.
        const int igual = arm->item(inv, 1003, QStringLiteral("0101"), QString(), 3, {3});        // equal, with a reason
        cnt().Executar(QStringLiteral("update InventarioContagemFinal set CdHistorico = 1 where CodInventarioItem in (:a, :b)"),
                       {{"a", comMotivo}, {"b", igual}});
        // Of the three items only 1001 (stock 10, counted 7, no reason) remains; 1002 is divergent
        // but has a reason.
        QCOMPARE(linhasDe(TInventario::CheckDivFinal(inv), {QStringLiteral("CodProduto"), QStringLiteral("QtdEstoque"),
                                                          QStringLiteral("QtdContagem")}),
                 QStringLiteral("1001|10|7"));
        // Once every item has a reason, no divergent item lacks one and the list is empty.
        cnt().Executar(QStringLiteral("update InventarioContagemFinal set CdHistorico = 1"));
        QVERIFY(TInventario::CheckDivFinal(inv).IsEmpty());
    }

    void somasDeAjuste()
    {
        finalizarDoisInventarios();
        const QStringList campos{QStringLiteral("CodProduto"), QStringLiteral("Produto"), QStringLiteral("Fabricante"),
                                 QStringLiteral("QtdInicial"), QStringLiteral("QtdAjuste"), QStringLiteral("QtdFinal")};
        // 1001's adjustments cancel out: only 1002 is left.
        QCOMPARE(linhasDe(TInventario::ExportarExcel(1), campos), QStringLiteral("1002|Feijão|Fabricante Teste|8|-8|0"));
        // Over both inventories 1003 adds 3→4 (+1) and 1002 drops 8→0 (−8), while 1001's +2 and −2
        // still net to zero; the expected order puts Café before Feijão.
        QCOMPARE(linhasDe(TInventario::RelAjusteInventario(1, 2, 2), campos),
                 QStringLiteral("1003|Café|Fabricante Teste|3|1|4\n1002|Feijão|Fabricante Teste|8|-8|0"));
        // Swapping the first two arguments, or passing 1 as the third, yields no rows.
        QVERIFY(TInventario::RelAjusteInventario(2, 1, 2).IsEmpty());
        QVERIFY(TInventario::RelAjusteInventario(1, 2, 1).IsEmpty());
    }

    void lotesComVencimentoDivergente()
    {
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 10, QDate(2026, 1, 1), QDate(2027, 1, 1));
        arm->estoque(1001, QStringLiteral("L2"), QStringLiteral("0101"), 5, QDate(2026, 1, 1), QDate(2027, 1, 1));
        arm->estoque(1002, QStringLiteral("L9"), QStringLiteral("0101"), 5, QDate(2026, 1, 1), QDate(2027, 1, 1));
        const int inv = arm->inventario(2, 1, {QStringLiteral("0101")});
        // The counted expiry 2027-03-01 differs from the stock's 2027-01-01, so L1 is listed; the
        // expected fabrication date is 01/03/2026, not the stock's 2026-01-01.
        arm->item(inv, 1001, QStringLiteral("0101"), QStringLiteral("L1"), 10, {10}, 2, QDate(2027, 3, 1)); // other date
        arm->item(inv, 1001, QStringLiteral("0101"), QStringLiteral("L2"), 5, {5}, 2, QDate(2027, 1, 1));   // same date
        // L9 also carries another date but was counted as zero, and it does not appear in the
        // expected result.
        arm->item(inv, 1002, QStringLiteral("0101"), QStringLiteral("L9"), 5, {0, 0}, 2, QDate(2028, 1, 1)); // counted 0
        QCOMPARE(linhasDe(TInventario::InventarioLoteUpd(inv), {QStringLiteral("CodProduto"), QStringLiteral("Lote"),
                                                              QStringLiteral("DtFabricacao"), QStringLiteral("DtVencimento")}),
                 QStringLiteral("1001|L1|01/03/2026|01/03/2027"));
    }

    void resumoDeInventariosFinalizados()
    {
        finalizarDoisInventarios();
        arm->inventario(2, 1, {QStringLiteral("0101")}); // open: never in the summary
        const QStringList campos{QStringLiteral("CodInventario"), QStringLiteral("Status"), QStringLiteral("TipoInventario"),
                                 QStringLiteral("CdProduto"), QStringLiteral("Localizacao"), QStringLiteral("TipoEndereco"),
                                 QStringLiteral("QtdEstoque"), QStringLiteral("QtdContagem")};
        const QString todos = QStringLiteral("1|Finalizado|Geográfico|1001|0101|Pallet|10|12\n"
                                             "1|Finalizado|Geográfico|1001|0102|Pallet|4|2\n"
                                             "1|Finalizado|Geográfico|1002|0102|Pallet|8|0\n"
                                             "2|Finalizado|Geográfico|1003|0301|Picking|3|4");
        // Null dates and nullopt filters apply no restriction, so all four items of the two
        // finished inventories come out and the open one never does.
        QCOMPARE(linhasDe(TInventario::InventarioResumo(QDate(), QDate(), std::nullopt, std::nullopt), campos, true), todos);
        // Filtering on product 1003 and on 2 keeps only inventory 2's row; with 1 in that last
        // position, as the next check shows, nothing is returned.
        QCOMPARE(linhasDe(TInventario::InventarioResumo(QDate(), QDate(), 1003, 2), campos, true),
                 QStringLiteral("2|Finalizado|Geográfico|1003|0301|Picking|3|4"));
        QVERIFY(TInventario::InventarioResumo(QDate(), QDate(), std::nullopt, 1).IsEmpty());
        // Both inventories were finished today, so a start date of tomorrow excludes all of them,
        // an end date of today keeps all four rows and an end date of yesterday drops them.
        QVERIFY(TInventario::InventarioResumo(QDate::currentDate().addDays(1), QDate(), std::nullopt, std::nullopt).IsEmpty());
        QCOMPARE(TInventario::InventarioResumo(QDate(), QDate::currentDate(), std::nullopt, std::nullopt).RecordCount(), 4);
        QVERIFY(TInventario::InventarioResumo(QDate(), QDate::currentDate().addDays(-1), std::nullopt, std::nullopt).IsEmpty());
        // A filtered call leaves nothing behind for the next one.
        QCOMPARE(linhasDe(TInventario::InventarioResumo(QDate(), QDate(), std::nullopt, std::nullopt), campos, true), todos);
    }

    void resumoMostraItemSemContagem()
    {
        // The uncounted lot closed at finishing has no standing count.
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 10);
        arm->estoque(1001, QStringLiteral("L2"), QStringLiteral("0101"), 3);
        const int inv = arm->inventario(2, 1, {QStringLiteral("0101")});
        // Only L1 is counted; L2 with stock 3 at the same address is left for Finalizar to close.
        arm->item(inv, 1001, QStringLiteral("0101"), QStringLiteral("L1"), 10, {10});
        FinalizacaoInventario::Finalizar(cnt(), inv, QStringLiteral("supervisor"));
        ResultSet rs = TInventario::InventarioResumo(QDate(), QDate(), std::nullopt, std::nullopt);
        // The summary still lists L2, found by its stock of 3, but its count field is null rather
        // than zero.
        QVERIFY(rs.Locate({QStringLiteral("QtdEstoque")}, {3}));
        QVERIFY(rs.IsNull(QStringLiteral("QtdContagem")));
    }

    // ---------------------------------------------------------------- shortages

    void faltasDiarias_data()
    {
        QTest::addColumn<QList<int>>("setores");
        QTest::addColumn<QString>("esperado");
        // Rows are CdProduto, NmProduto, NmEndereco, CdEnderecoSetor and QtFaltaTotal; an empty
        // sector list applies no sector filter.
        QTest::newRow("todos os setores") << QList<int>{} << QStringLiteral("1001|Arroz|0201|1|3\n1003|Café|0301|3|4");
        QTest::newRow("setor 1") << QList<int>{1} << QStringLiteral("1001|Arroz|0201|1|3");
        QTest::newRow("setores 1 e 3") << QList<int>{1, 3} << QStringLiteral("1001|Arroz|0201|1|3\n1003|Café|0301|3|4");
        // No product has its picking address in sector 2, so filtering on it yields no rows.
        QTest::newRow("setor sem faltas") << QList<int>{2} << QString();
    }
    void faltasDiarias()
    {
        QFETCH(QList<int>, setores);
        QFETCH(QString, esperado);
        const QDate hoje = QDate::currentDate();
        // 1001: 10 asked, 7 served; 1002: served in full; 1003: its volume still in progress.
        saida(1, hoje, {{1001, 10}, {1002, 5}, {1003, 4}});
        volume(1, 1, 6);
        volumeProduto(1, 1001, 10, 7);
        volumeProduto(1, 1002, 5, 5);
        volume(2, 1, 3);
        volumeProduto(2, 1003, 4, 4);
        // Order 2 is ten days old, before the period from yesterday to today, so its unserved 9 of
        // 1002 never shows.
        saida(2, hoje.addDays(-10), {{1002, 9}}); // outside the period, not served at all
        const ResultSet rs = TInventario::DiarioFaltas(hoje.addDays(-1), hoje, QString(), setores);
        QCOMPARE(linhasDe(rs, {QStringLiteral("CdProduto"), QStringLiteral("NmProduto"), QStringLiteral("NmEndereco"),
                             QStringLiteral("CdEnderecoSetor"), QStringLiteral("QtFaltaTotal")}),
                 esperado);
    }

    void faltasGeograficas_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QList<int>>("setores");
        QTest::addColumn<QString>("esperado");
        // Expected totals: 1001 at 0101 sums 2 from volume 1 and 5 from cancelled volume 2, giving
        // 7; 1003 at 0301 sums 2 from volume 1 and 0 from volume 3, giving 2.
        const QString pallet = QStringLiteral("1001|0101|Pallet|7");
        const QString picking = QStringLiteral("1003|0301|Picking|2");
        QTest::newRow("ambos os tipos") << QString() << QList<int>{} << pallet + u'\n' + picking;
        QTest::newRow("pallet") << QStringLiteral("Pallet") << QList<int>{} << pallet;
        QTest::newRow("picking") << QStringLiteral("Picking") << QList<int>{} << picking;
        // The sector filter here follows the address of the lot line: 0301 is in sector 3, so only
        // the Picking row remains.
        QTest::newRow("setor 3") << QString() << QList<int>{3} << picking;
    }
    void faltasGeograficas()
    {
        QFETCH(QString, tipo);
        QFETCH(QList<int>, setores);
        QFETCH(QString, esperado);
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 10);
        arm->estoque(1003, QString(), QStringLiteral("0301"), 10);
        // Lot codes come from arm->lote, with an empty name for 1003's lot-less stock, because
        // tbSaidaVolumeLote stores codes.
        const int l1 = arm->lote(1001, QStringLiteral("L1"));
        const int l3 = arm->lote(1003, QString());
        const QDate hoje = QDate::currentDate();
        saida(1, hoje, {});
        volume(1, 1, 6);
        volumeLote(1, l1, cd0101, 6, 4);  // 2 short
        volumeLote(1, l3, cd0301, 3, 1);  // 2 short
        volume(2, 1, 11);                 // cancelled: its whole request is short
        volumeLote(2, l1, cd0101, 5, 0);
        volume(3, 1, 6);
        volumeLote(3, l3, cd0301, 4, 4);  // picked in full
        const ResultSet rs = TInventario::GeograficoFaltas(hoje, hoje, tipo, setores);
        QCOMPARE(linhasDe(rs, {QStringLiteral("CdProduto"), QStringLiteral("NmEndereco"), QStringLiteral("NmEnderecoTipo"),
                             QStringLiteral("QtFaltaTotal")}),
                 esperado);
    }

    void estoqueNegativo()
    {
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 5);
        // With only positive stock the report is empty.
        QVERIFY(TInventario::EstoqueNegativo(QString(), {}).IsEmpty());
        arm->estoque(1001, QStringLiteral("L2"), QStringLiteral("0101"), -3);
        arm->estoque(1001, QStringLiteral("L3"), QStringLiteral("0101"), -2);
        arm->estoque(1003, QString(), QStringLiteral("0301"), -1);
        const QStringList campos{QStringLiteral("CdProduto"), QStringLiteral("NmEndereco"), QStringLiteral("QtFaltaTotal")};
        // Negative balances are summed per product and address: L2 −3 plus L3 −2 gives −5 for 1001
        // at 0101.
        QCOMPARE(linhasDe(TInventario::EstoqueNegativo(QString(), {}), campos, true),
                 QStringLiteral("1001|0101|-5\n1003|0301|-1"));
        // The type filter keeps only picking addresses (0301) and the sector filter keeps only
        // sector 2 (0101).
        QCOMPARE(linhasDe(TInventario::EstoqueNegativo(QStringLiteral("Picking"), {}), campos, true), QStringLiteral("1003|0301|-1"));
        QCOMPARE(linhasDe(TInventario::EstoqueNegativo(QString(), {2}), campos, true), QStringLiteral("1001|0101|-5"));
    }

    void periodoInvalidoRecusado()
    {
        // A null start date is rejected before any query, and falha returns the message text,
        // prefixed with the class name, for comparison.
        QCOMPARE(falha([] { TInventario::DiarioFaltas(QDate(), QDate::currentDate(), QString(), {}); }),
                 QStringLiteral("[TInventario] Período inválido: informe a data inicial e a data final."));
    }

    // ---------------------------------------------------------------- follow-up figures

    void enderecosPendentes()
    {
        // Among the inventories below, only the one created with 0 as second argument contributes
        // rows, and of its two addresses only 0101 is expected as pending, not 0102, which the
        // inventory created with 2 also covers and counted.
        const int antigo = arm->inventario(2, 2, {QStringLiteral("0102")});
        arm->item(antigo, 1001, QStringLiteral("0102"), QString(), 1, {1});
        arm->inventario(2, 3, {QStringLiteral("0301")});                                 // cancelled
        const int aberto = arm->inventario(2, 0, {QStringLiteral("0101"), QStringLiteral("0102")});
        QCOMPARE(linhasDe(TInventario::EnderecoPendente(), {QStringLiteral("CodInventario"), QStringLiteral("Localizacao"),
                                                          QStringLiteral("NmEnderecoTipo")}),
                 QString::number(aberto) + QStringLiteral("|0101|Pallet"));
    }

    void analiseGeografico()
    {
        const QStringList campos{QStringLiteral("InvAberto"), QStringLiteral("InvContag"), QStringLiteral("Total"),
                                 QStringLiteral("TotCont"),   QStringLiteral("Pendente"),  QStringLiteral("Ok"),
                                 QStringLiteral("Recontagem")};
        // With no inventories every figure is zero rather than an empty result.
        QCOMPARE(linhasDe(TInventario::AnaliseGeografico(), campos), QStringLiteral("0|0|0|0|0|0|0"));
        const int geo = arm->inventario(2, 1, {QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("0201")});
        // The seventh argument sets the item's state: by the test's comment, 0101 (2) is settled
        // while 0102 (1) waits for a recount.
        arm->item(geo, 1001, QStringLiteral("0101"), QString(), 1, {1}, 2);
        arm->item(geo, 1001, QStringLiteral("0102"), QString(), 1, {2}, 1);
        const int prio = arm->inventario(0, 0, {QStringLiteral("0301")});
        arm->item(prio, 1003, QStringLiteral("0301"), QString(), 1, {1}, 2);
        // Only the open inventories, the geographic one and the one created with 0 as first
        // argument, feed the figures; this one does not.
        arm->inventario(2, 2, {QStringLiteral("0201")}); // finished: not open
        const ResultSet rs = TInventario::AnaliseGeografico();
        // All figures come back as one row, and the check on CampoEm(0) requires its first field
        // to have the Decimal type.
        QCOMPARE(rs.RecordCount(), 1);
        // 0201 never counted is pending; 0102 counted but open waits for a recount.
        QCOMPARE(linhasDe(rs, campos), QStringLiteral("2|1|3|3|1|1|1"));
        QCOMPARE(rs.CampoEm(0).tipo, TipoCampo::Decimal);
    }

    void contagensDeHojePorUsuario()
    {
        const int geo = arm->inventario(2, 1, {QStringLiteral("0101")});
        // bia records two counts, 5 and 6, on one item; the expected row gives her 2 and 11, the
        // count total and the sum of the quantities.
        arm->item(geo, 1001, QStringLiteral("0101"), QString(), 1, {5, 6}, 1, QDate(), QStringLiteral("bia"));
        arm->item(geo, 1002, QStringLiteral("0101"), QString(), 1, {2}, 1, QDate(), QStringLiteral("caio"));
        const int prio = arm->inventario(1, 1, {}, {1003});
        // caio counts 2 in the geographic inventory and 9 in the one created with first argument
        // 1, yet the expected row is 1|2, so only the geographic count is reflected.
        arm->item(prio, 1003, QStringLiteral("0301"), QString(), 1, {9}, 1, QDate(), QStringLiteral("caio"));
        QCOMPARE(linhasDe(TInventario::AnaliseGeograficoUsuario(), {QStringLiteral("Usuario"), QStringLiteral("Contagem"),
                                                                  QStringLiteral("Sku")}),
                 QStringLiteral("caio|1|2\nbia|2|11"));
    }

    // ---------------------------------------------------------------- stock summaries

    void resumosDeEstoque_data()
    {
        QTest::addColumn<QList<int>>("setores");
        QTest::addColumn<QString>("porLocalizacao");
        QTest::addColumn<QString>("porLote");
        QTest::addColumn<QString>("porProduto");
        // Rows with no filter, worked from the stock: 1001 has 12 at 0101 and 3 at 0201 (15 in
        // all), 1003 has 4 at 0301; even 0101, a pallet address, is shown as Picking in PICKING A.
        QTest::newRow("sem filtro") << QList<int>{}
                                    << QStringLiteral("1001|0101|Picking|PICKING A|12\n1001|0201|Picking|PICKING A|3\n1003|0301|Picking|PICKING B|4")
                                    << QStringLiteral("1001|L1|12|PICKING A\n1001|L2|3|PICKING A\n1003||4|PICKING B")
                                    << QStringLiteral("1001|15|PICKING A\n1003|4|PICKING B");
        // The location summary filters by the product's picking sector, the product summary
        // by the sector where the stock lies.
        QTest::newRow("setor 2") << QList<int>{2} << QString() << QString() << QStringLiteral("1001|12|PICKING A");
        // Sector 3 holds both 1003's picking address and its stock, so all three summaries keep
        // only 1003; its lot name is empty.
        QTest::newRow("setor 3") << QList<int>{3} << QStringLiteral("1003|0301|Picking|PICKING B|4")
                                 << QStringLiteral("1003||4|PICKING B") << QStringLiteral("1003|4|PICKING B");
    }
    void resumosDeEstoque()
    {
        QFETCH(QList<int>, setores);
        QFETCH(QString, porLocalizacao);
        QFETCH(QString, porLote);
        QFETCH(QString, porProduto);
        // L1 is stored in pallet sector 2 while 1001's picking address lies in sector 1, which is
        // what separates the location and product summaries in the sector 2 row.
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 12);
        arm->estoque(1001, QStringLiteral("L2"), QStringLiteral("0201"), 3);
        arm->estoque(1003, QString(), QStringLiteral("0301"), 4);
        QCOMPARE(linhasDe(TInventario::EstoquePorLocalizacao(setores),
                        {QStringLiteral("CdProduto"), QStringLiteral("Localizacao"), QStringLiteral("NmEnderecoTipo"),
                         QStringLiteral("Setor"), QStringLiteral("Estoque")}),
                 porLocalizacao);
        QCOMPARE(linhasDe(TInventario::EstoquePorLote(setores), {QStringLiteral("CdProduto"), QStringLiteral("NmLote"),
                                                               QStringLiteral("Estoque"), QStringLiteral("Setor")}),
                 porLote);
        QCOMPARE(linhasDe(TInventario::EstoquePorProduto(setores),
                        {QStringLiteral("CdProduto"), QStringLiteral("Estoque"), QStringLiteral("Setor")}),
                 porProduto);
    }
};

// Generates a main that runs every private slot of TstAnalises without a GUI application; the moc
// include is required because the Q_OBJECT class lives in this .cpp file.
QTEST_GUILESS_MAIN(TstAnalises)
#include "tst_analises.moc"
