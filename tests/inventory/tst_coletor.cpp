// Handheld collector lookups, on the engine of ARVIO_TEST_MOTOR.
#include "BancoTeste.h"
#include "FinalizacaoInventario.h"
#include "TInventario.h"
#include "TdmPrincipal.h"
#include "tst_fechamento_armazem.h"

#include <QTest>

class TstColetor : public QObject, private BancoComArmazem
{
    Q_OBJECT

private Q_SLOTS:
    // Pallet addresses 0101, 0102 and 010203040506070 (15 characters); picking 0201.
    // 1001 "Arroz" (picking 0201, bar code 0007891234): L1 at 0101 (10), L1 and L2 at 0102,
    // L3 waiting at 99999999. 1002 "Feijão" (bar code 7891000): no stock.
    void init()
    {
        abrirBanco();
        arm->setor(1, QStringLiteral("PICKING"));
        arm->setor(2, QStringLiteral("PULMAO"), true);
        arm->endereco(QStringLiteral("0101"), 2);
        arm->endereco(QStringLiteral("0102"), 2);
        // A 15-character name, so a 16-character search text would match it if the text were cut
        // down.
        arm->endereco(QStringLiteral("010203040506070"), 2);
        arm->endereco(QStringLiteral("0201"), 1);
        arm->produto(1001, QStringLiteral("Arroz"), QStringLiteral("0201"));
        arm->produto(1002, QStringLiteral("Feijão"), QStringLiteral("0201"));
        // Stored with leading zeros; the bar code searches below still find it without them.
        arm->ean(1001, 1, QStringLiteral("0007891234"));
        arm->ean(1002, 2, QStringLiteral("7891000"));
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 10, QDate(2026, 1, 1), QDate(2027, 1, 1));
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0102"), 2, QDate(2026, 1, 1), QDate(2027, 1, 1));
        arm->estoque(1001, QStringLiteral("L2"), QStringLiteral("0102"), 3, QDate(2026, 2, 1), QDate(2027, 2, 1));
        // 99999999 is never created with arm->endereco, yet stock of L3 is placed there and
        // PesqProdColetor finds it.
        arm->estoque(1001, QStringLiteral("L3"), QStringLiteral("99999999"), 8, QDate(2026, 3, 1), QDate(2027, 3, 1));
    }
    void cleanup() { fecharBanco(); }

    void enderecosAindaAbertosParaOProduto()
    {
        const QStringList campos{QStringLiteral("nmEndereco"), QStringLiteral("nmEnderecoTipo"), QStringLiteral("Lote"),
                                 QStringLiteral("QtdContagem")};
        // An inventory over 0101 and 0102. The item below records a count of 9 for 1001 L1 at
        // 0101.
        const int inv = arm->inventario(2, 1, {QStringLiteral("0101"), QStringLiteral("0102")});
        const int item = arm->item(inv, 1001, QStringLiteral("0101"), QStringLiteral("L1"), 10, {9}, 1);
        // These are all of 1001's stock positions at the inventory's addresses, and none shows a
        // count.
        const QString todos = QStringLiteral("0101|Pallet|L1|-\n0102|Pallet|L1|-\n0102|Pallet|L2|-");
        QCOMPARE(linhasDe(TInventario::ListaEndColetor(inv, 1001), campos), todos);
        // Putting the item at status 2 takes its position 0101 L1 off the list.
        cnt().Executar(QStringLiteral("update InventarioItem set Status = 2 where CodInventarioItem = :i"), {{"i", item}});
        QCOMPARE(linhasDe(TInventario::ListaEndColetor(inv, 1001), campos), QStringLiteral("0102|Pallet|L1|-\n0102|Pallet|L2|-"));
        // Another inventory's closed item does not count.
        QCOMPARE(linhasDe(TInventario::ListaEndColetor(inv + 1, 1001), campos), todos);
        // 1002 has no stock, so it lists no addresses.
        QVERIFY(TInventario::ListaEndColetor(inv, 1002).IsEmpty());
    }

    void itensContadosNoEndereco()
    {
        const int inv = arm->inventario(2, 1, {QStringLiteral("0102")});
        arm->item(inv, 1001, QStringLiteral("0102"), QStringLiteral("L1"), 2, {2}, 2);
        arm->item(inv, 1001, QStringLiteral("0102"), QStringLiteral("L2"), 3, {1}, 1);
        // An item of 1002 at 0101 must not appear when asking about 0102.
        arm->item(inv, 1002, QStringLiteral("0101"), QString(), 0, {4}, 1);
        // Only the asked address's items appear, each with its stock, last count and the status
        // passed to arm->item.
        QCOMPARE(linhasDe(TInventario::ListaProdColetor(inv, QStringLiteral("0102")),
                          {QStringLiteral("CodProduto"), QStringLiteral("Produto"), QStringLiteral("Lote"), QStringLiteral("QtdEstoque"),
                           QStringLiteral("QtdContagem"), QStringLiteral("Status")},
                          true),
                 QStringLiteral("1001|Arroz|L1|2|2|2\n1001|Arroz|L2|3|1|1"));
        // 0201 has no items in this inventory.
        QVERIFY(TInventario::ListaProdColetor(inv, QStringLiteral("0201")).IsEmpty());
    }

    void lotesDoProdutoNoEndereco_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("dois lotes") << QStringLiteral("1001") << QStringLiteral("0102")
                                    << QStringLiteral("0102|Pallet|L1|2\n0102|Pallet|L2|3");
        // Even with no stock of the product, or a code that is not a number, the existing address
        // comes back with empty lot and stock. An unknown address returns nothing.
        QTest::newRow("sem estoque do produto") << QStringLiteral("1002") << QStringLiteral("0101") << QStringLiteral("0101|Pallet|-|-");
        QTest::newRow("código que não é número") << QStringLiteral("1001x") << QStringLiteral("0101") << QStringLiteral("0101|Pallet|-|-");
        QTest::newRow("endereço inexistente") << QStringLiteral("1001") << QStringLiteral("0999") << QString();
        // A longer text is not cut down to an existing address.
        QTest::newRow("endereço longo demais") << QStringLiteral("1001") << QStringLiteral("0102030405060708") << QString();
    }
    void lotesDoProdutoNoEndereco()
    {
        QFETCH(QString, produto);
        QFETCH(QString, endereco);
        QFETCH(QString, esperado);
        QCOMPARE(linhasDe(TInventario::PesqEndColetor(produto, endereco), {QStringLiteral("NmEndereco"), QStringLiteral("NmEnderecoTipo"),
                                                                           QStringLiteral("NmLote"), QStringLiteral("QtdEstoque")}),
                 esperado);
    }

    void pesquisaDeProduto_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("ean");
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("esperado");
        // Localizacao shows 1001's picking address 0201, not the address searched.
        const QString arrozEm0102 = QStringLiteral("1001|Arroz|0201|L1|2\n1001|Arroz|0201|L2|3");
        QTest::newRow("por código") << QStringLiteral("1001") << QString() << QStringLiteral("0102") << arrozEm0102;
        // 7891234 matches the stored 0007891234, and 000007891000 matches 7891000. Leading zeros
        // are ignored on both sides.
        QTest::newRow("código de barras sem os zeros guardados") << QString() << QStringLiteral("7891234") << QStringLiteral("0102")
                                                                << arrozEm0102;
        QTest::newRow("código de barras com zeros a mais") << QString() << QStringLiteral("000007891000") << QStringLiteral("0101")
                                                          << QStringLiteral("1002|Feijão|0201|-|-");
        // A text made only of zeros matches no bar code.
        QTest::newRow("só zeros não acha nada") << QString() << QStringLiteral("000") << QStringLiteral("0101") << QString();
        // When code and bar code are both given and neither matches, nothing comes back.
        QTest::newRow("nenhum dos dois") << QStringLiteral("9") << QStringLiteral("1") << QStringLiteral("0101") << QString();
        QTest::newRow("área de espera") << QStringLiteral("1001") << QString() << QStringLiteral("99999999")
                                        << QStringLiteral("1001|Arroz|0201|L3|8");
    }
    void pesquisaDeProduto()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, ean);
        QFETCH(QString, endereco);
        QFETCH(QString, esperado);
        QCOMPARE(linhasDe(TInventario::PesqProdColetor(codigo, ean, endereco, 0),
                          {QStringLiteral("CodProduto"), QStringLiteral("Produto"), QStringLiteral("Localizacao"),
                           QStringLiteral("NmLote"), QStringLiteral("QtdEstoque")}),
                 esperado);
    }

    // Positions counted in the inventory that the older stock does not know come along.
    void pesquisaDeProdutoTrazPosicoesContadasSemEstoque()
    {
        const int inv = arm->inventario(2, 1, {QStringLiteral("0101")});
        // L9 is counted at 3 but has no stock row. It comes back with stock 0 at the counted
        // address 0101, while the L1 stock row shows the picking address 0201.
        arm->item(inv, 1001, QStringLiteral("0101"), QStringLiteral("L9"), 0, {3}, 1, QDate(2027, 9, 1));
        arm->item(inv, 1001, QStringLiteral("0101"), QStringLiteral("L1"), 10, {10});
        QCOMPARE(linhasDe(TInventario::PesqProdColetor(QStringLiteral("1001"), QString(), QStringLiteral("0101"), inv),
                          {QStringLiteral("Localizacao"), QStringLiteral("NmLote"), QStringLiteral("QtdEstoque")}, true),
                 QStringLiteral("0101|L9|0\n0201|L1|10"));
    }

    // After finishing, the collector sees the counted stock.
    void coletorVeEstoqueFinalizado()
    {
        const int inv = arm->inventario(2, 1, {QStringLiteral("0102")});
        // Two counts of 6 against a stock of 2.
        arm->item(inv, 1001, QStringLiteral("0102"), QStringLiteral("L1"), 2, {6, 6});
        // Finishing writes the counted 6 into the stock that PesqEndColetor reads.
        FinalizacaoInventario::Finalizar(cnt(), inv, QStringLiteral("supervisor"));
        QCOMPARE(linhasDe(TInventario::PesqEndColetor(QStringLiteral("1001"), QStringLiteral("0102")),
                          {QStringLiteral("NmLote"), QStringLiteral("QtdEstoque")}),
                 QStringLiteral("L1|6"));
        // After finishing, the 0102 positions no longer appear for this inventory; only 0101 L1 is
        // listed.
        QCOMPARE(linhasDe(TInventario::ListaEndColetor(inv, 1001), {QStringLiteral("nmEndereco"), QStringLiteral("Lote")}),
                 QStringLiteral("0101|L1"));
    }
};

QTEST_GUILESS_MAIN(TstColetor)
#include "tst_coletor.moc"
