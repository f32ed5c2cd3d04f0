// Scope and item views, the inventory search and the lookups of count entry.
#include "BancoTeste.h"
#include "Erro.h"
#include "TInventario.h"
#include "tst_inventario_armazem.h"

#include <QTest>

using namespace Armazem;

namespace {

// Addresses shared by the tests: the pallet with three lots, the picking holding product 100's
// stock, and the picking of product 200 with no stock.
const QString Pallet = QStringLiteral("01010101");
const QString Picking = QStringLiteral("02010101");
const QString PickingVazio = QStringLiteral("02010102");

// Names are lower-cased so the comparison does not depend on the case the engine reports. They are
// joined in result order, so column order is checked as well.
QString colunas(const ResultSet &rs)
{
    QStringList nomes;
    for (const QString &n : rs.NomesCampos())
        nomes << n.toLower();
    return nomes.join(u',');
}

// Expected columns, in order, of both the by-address and the by-product item views.
const QString ColunasItens = QStringLiteral("codinventarioitem,codproduto,produto,fabricante,endproduto,localizacao,tipo,lote,"
                                            "dtfabricacao,dtvencimento,qtdestoque,status,qtdcontagem,numerocontagem,datahora,"
                                            "usuario,historico");

// Rows of a result set as "field=value|..." texts for the given fields, in the set's order.
QStringList linhas(ResultSet rs, const QStringList &campos)
{
    // Starts from First, so a set that has already been read to its end is still listed whole.
    QStringList saida;
    for (rs.First(); !rs.Eof(); rs.Next()) {
        QStringList valores;
        for (const QString &c : campos)
            valores << rs.AsString(c);
        saida << valores.join(u'|');
    }
    return saida;
}

// Lines always carry the same manufacture and expiry dates. The stock quantity comes before the
// counted one.
ContagemPendente contagem(qint64 produto, const QString &endereco, const QString &lote, int estoque, int quantidade)
{
    return ContagemPendente{produto, endereco, lote, QDate(2024, 1, 10), QDate(2026, 1, 10), estoque, quantidade};
}

}

class TstInventarioConsultas : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteArmazem> amb;

private Q_SLOTS:
    // A new database for every test function and every data row.
    void init() { amb = std::make_unique<AmbienteArmazem>(); }
    void cleanup() { amb.reset(); }

    void itensPorEndereco()
    {
        // Address inventory (kind 2), not started (status 0), over the stocked pallet, the stocked
        // picking and the empty picking.
        inventario(1, 2, 0, {Pallet, Picking, PickingVazio});
        // Before any count, rows come from stock rather than from items, so CodInventarioItem is 0
        // and the count columns are null.
        ResultSet rs = TInventario::PegarItensEndereco(1);
        QCOMPARE(colunas(rs), ColunasItens);
        const QStringList campos{QStringLiteral("CodInventarioItem"), QStringLiteral("CodProduto"), QStringLiteral("Produto"),
                                 QStringLiteral("Localizacao"), QStringLiteral("Tipo"), QStringLiteral("Lote"),
                                 QStringLiteral("QtdEstoque"), QStringLiteral("Status"), QStringLiteral("Historico")};
        QCOMPARE(linhas(rs, campos),
                 (QStringList{QStringLiteral("0|100|Produto Cem|01010101|Pallet|L1|5|0|"),
                              QStringLiteral("0|100|Produto Cem|01010101|Pallet|L2|7|0|"),
                              QStringLiteral("0|100|Produto Cem|01010101|Pallet|L3|3|0|"),
                              QStringLiteral("0|100|Produto Cem|02010101|Flowrack||10|0|"),
                              // a picking address without stock still shows its product
                              QStringLiteral("0|200|Produto Duzentos|02010102|Flowrack|||0|")}));
        // The first row is lot L1, whose expiry is the seeded one.
        rs.First();
        QCOMPARE(rs.AsDate(QStringLiteral("DtVencimento")), QDate(2026, 1, 10));
        QVERIFY(rs.IsNull(QStringLiteral("NumeroContagem")));

        // Once a lot is counted the address shows only its items.
        TInventario::SalvarContagens(1, {contagem(100, Pallet, QStringLiteral("L1"), 5, 4)}, QStringLiteral("ana"));
        cnt().Executar(QStringLiteral("insert into TbHistoricoDivergencia (CdHistorico, Historico) values (1, 'Avaria')"));
        // A reason on the standing count surfaces as the item's Historico text.
        cnt().Executar(QStringLiteral("update InventarioContagemFinal set CdHistorico = 1"));
        rs = TInventario::PegarItensEndereco(1);
        // Five rows become three. 01010101 drops the uncounted L2 and L3 and keeps its counted
        // item L1, while both picking addresses still come from stock.
        QCOMPARE(rs.RecordCount(), 3);
        rs.First();
        // A positive code shows the row now comes from an InventarioItem.
        QVERIFY(rs.AsInteger(QStringLiteral("CodInventarioItem")) > 0);
        QCOMPARE(rs.AsString(QStringLiteral("Lote")), QStringLiteral("L1"));
        QCOMPARE(rs.AsInteger(QStringLiteral("Status")), 1);
        QCOMPARE(rs.AsInteger(QStringLiteral("QtdContagem")), 4);
        QCOMPARE(rs.AsInteger(QStringLiteral("NumeroContagem")), 1);
        QCOMPARE(rs.AsString(QStringLiteral("Usuario")), QStringLiteral("ana"));
        QCOMPARE(rs.AsString(QStringLiteral("Historico")), QStringLiteral("Avaria"));
        QCOMPARE(rs.AsString(QStringLiteral("Fabricante")), QStringLiteral("Fabricante X"));
        // EndProduto is the product's picking address, not the address being counted.
        QCOMPARE(rs.AsString(QStringLiteral("EndProduto")), Picking);
    }

    void itensPorProduto()
    {
        // Product inventory (kind 1) over products 100 and 200.
        inventario(1, 1, 0, {}, {100, 200});
        ResultSet rs = TInventario::PegarItensProduto(1);
        QCOMPARE(colunas(rs), ColunasItens);
        const QStringList campos{QStringLiteral("CodInventarioItem"), QStringLiteral("CodProduto"), QStringLiteral("Localizacao"),
                                 QStringLiteral("Tipo"), QStringLiteral("Lote"), QStringLiteral("QtdEstoque")};
        // Product 200 has no stock, so it shows one row with no address, lot or quantity.
        QCOMPARE(linhas(rs, campos), (QStringList{QStringLiteral("0|100|01010101|Pallet|L1|5"), QStringLiteral("0|100|01010101|Pallet|L2|7"),
                                                  QStringLiteral("0|100|01010101|Pallet|L3|3"), QStringLiteral("0|100|02010101|Flowrack||10"),
                                                  QStringLiteral("0|200||Flowrack||")}));
        // From the product's first count on, only its items are listed.
        TInventario::SalvarContagens(1, {contagem(100, Pallet, QStringLiteral("L2"), 7, 7)}, QStringLiteral("ana"));
        rs = TInventario::PegarItensProduto(1);
        // The item code is assigned by the database, so the expected text takes it from the row
        // itself. Product 100's four stock rows collapse to its single counted item.
        QCOMPARE(linhas(rs, campos), (QStringList{QStringLiteral("%1|100|01010101|Pallet|L2|7").arg(rs.ValorEm(0, 0).toInt()),
                                                  QStringLiteral("0|200||Flowrack||")}));
        QVERIFY(rs.ValorEm(0, 0).toInt() > 0);

        // The open part of the scope loses the product once its items are closed.
        QCOMPARE(linhas(TInventario::PegarProdutoInventario(1), {QStringLiteral("CodProduto"), QStringLiteral("Localizacao")}),
                 (QStringList{QStringLiteral("200|02010102")}));
    }

    void itensGerencialMostraDiferencas()
    {
        // A started address inventory over the pallet alone, although the batch also counts the
        // picking.
        inventario(1, 2, 1, {Pallet});
        // L1 is counted 8 against 5 and L2 2 against 7. The picking line carries product 0 with
        // nothing counted.
        TInventario::SalvarContagens(1, {contagem(100, Pallet, QStringLiteral("L1"), 5, 8), contagem(100, Pallet, QStringLiteral("L2"), 7, 2),
                                         contagem(0, Picking, QString(), 0, 0)},
                                     QStringLiteral("ana"));
        ResultSet rs = TInventario::PegarItensGerencial(1);
        QCOMPARE(colunas(rs), QStringLiteral("codinventarioitem,localizacao,codproduto,produto,lote,dtvencimento,qtdestoque,qtddiferenca"));
        // Sorting by address then lot keeps the expected order independent of the engine.
        rs.SetIndexFieldNames(QStringLiteral("Localizacao;Lote"));
        // QtdDiferenca is counted minus stock: 8 − 5 = 3, 2 − 7 = −5, and 0 − 0 = 0 for the
        // picking line.
        QCOMPARE(linhas(rs, {QStringLiteral("Localizacao"), QStringLiteral("CodProduto"), QStringLiteral("Produto"), QStringLiteral("Lote"),
                             QStringLiteral("QtdDiferenca")}),
                 (QStringList{QStringLiteral("01010101|100|Produto Cem|L1|3"), QStringLiteral("01010101|100|Produto Cem|L2|-5"),
                              // product 0 is not a legacy product: the address's own product names it
                              QStringLiteral("02010101|100|Produto Cem||0")}));
    }

    void escopoDeEnderecos()
    {
        // Started inventory over one address of each sector.
        inventario(1, 2, 1, {Pallet, Picking});
        // Tipo is the sector description. The expected TipoRep shows the 'N' sector as Pallet and
        // the 'S' sector as Flowrack.
        QCOMPARE(linhas(TInventario::PegarEnderecoInventario(1), {QStringLiteral("Localizacao"), QStringLiteral("Tipo"), QStringLiteral("TipoRep")}),
                 (QStringList{QStringLiteral("01010101|PULMAO|Pallet"), QStringLiteral("02010101|PICKING|Flowrack")}));
        // The picking line (10 against 10) closes its item. The pallet lot L1 (1 against 5) stays
        // divergent.
        TInventario::SalvarContagens(1, {contagem(100, Picking, QString(), 10, 10), contagem(100, Pallet, QStringLiteral("L1"), 5, 1)},
                                     QStringLiteral("ana"));
        // Only addresses with open entries remain; the closed picking address is gone.
        QCOMPARE(linhas(TInventario::PegarEnderecoInventarioContagem(1),
                        {QStringLiteral("Localizacao"), QStringLiteral("TipoRep"), QStringLiteral("Status")}),
                 (QStringList{QStringLiteral("01010101|pallet|1")}));
    }

    void pesquisarInventario_data()
    {
        QTest::addColumn<int>("criterio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("codigos");
        // The enum is stored as int in the data table and cast back in the test.
        const int codigo = int(CriterioPesquisaInventario::Codigo), usuario = int(CriterioPesquisaInventario::Usuario);
        // An empty code lists every inventory of the kind searched (2): 1, 2 and 4. Inventory 3 is
        // kind 1.
        QTest::newRow("código vazio lista o tipo") << codigo << QString() << 0 << QList<int>{1, 2, 4};
        QTest::newRow("código %") << codigo << QStringLiteral("%") << 0 << QList<int>{1, 2, 4};
        QTest::newRow("código 2") << codigo << QStringLiteral("2") << 0 << QList<int>{2};
        // Inventory 3 exists but is of kind 1, so it is not found.
        QTest::newRow("código de outro tipo") << codigo << QStringLiteral("3") << 0 << QList<int>();
        // SQL-like text is matched as a plain value and finds nothing.
        QTest::newRow("código hostil") << codigo << QStringLiteral("1 or 1=1") << 0 << QList<int>();
        // User search is by prefix and ignores case. Inventory 4 belongs to 'bruno' and is never
        // listed.
        QTest::newRow("usuário por prefixo") << usuario << QStringLiteral("an") << 0 << QList<int>{1, 2};
        QTest::newRow("usuário sem caixa") << usuario << QStringLiteral("AN") << 0 << QList<int>{1, 2};
        QTest::newRow("usuário hostil") << usuario << QStringLiteral("x' or '1'='1") << 0 << QList<int>();
        // With the status criterion the text is ignored, and status 2 finds only inventory 4.
        QTest::newRow("status finalizado") << int(CriterioPesquisaInventario::Status) << QString() << 2 << QList<int>{4};
    }
    void pesquisarInventario()
    {
        QFETCH(int, criterio);
        QFETCH(QString, texto);
        QFETCH(int, status);
        QFETCH(QList<int>, codigos);
        // Four inventories: 1 (kind 2, status 0), 2 (kind 2, status 1), 3 (kind 1, status 0) and 4
        // (kind 2, status 2).
        inventario(1, 2, 0);
        inventario(2, 2, 1);
        inventario(3, 1, 0);
        inventario(4, 2, 2);
        cnt().Executar(QStringLiteral("update Inventario set Usuario = 'bruno' where CodInventario = 4"));
        // The last argument is the inventory kind searched. The date is empty because only the
        // Data criterion uses it.
        ResultSet rs = TInventario::PesquisarInventario(CriterioPesquisaInventario(criterio), texto, QDate(), status, 2);
        QList<int> lidos;
        for (rs.First(); !rs.Eof(); rs.Next())
            lidos << rs.AsInteger(QStringLiteral("CodInventario"));
        QCOMPARE(lidos, codigos);
    }

    void pesquisarInventarioColunasEData()
    {
        inventario(1, 2, 2);
        // The Data criterion with today's date finds the inventory just created, since inventario
        // stamps today.
        ResultSet rs = TInventario::PesquisarInventario(CriterioPesquisaInventario::Data, QString(), QDate::currentDate(), 0, 2);
        QCOMPARE(colunas(rs), QStringLiteral("codinventario,data,inicio,termino,codtipoinventario,tipoinventario,codstatus,status,"
                                             "motivocancelamento,usuario"));
        // Kind and status codes come back as texts: kind 2 as Geográfico and status 2 as
        // Finalizado.
        QCOMPARE(linhas(rs, {QStringLiteral("TipoInventario"), QStringLiteral("Status")}), QStringList{QStringLiteral("Geográfico|Finalizado")});
        QVERIFY(TInventario::PesquisarInventario(CriterioPesquisaInventario::Data, QString(), QDate(2001, 1, 1), 0, 2).IsEmpty());
        // The Data criterion with no valid date raises Erro instead of returning rows.
        QVERIFY_THROWS_EXCEPTION(Erro, TInventario::PesquisarInventario(CriterioPesquisaInventario::Data, QString(), QDate(), 0, 2));
    }

    void produtoDaContagem_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("ean");
        QTest::addColumn<QStringList>("achados");
        // With an empty bar code, the product is found by its code alone.
        QTest::newRow("por código") << QStringLiteral("100") << QString() << QStringList{QStringLiteral("100|Produto Cem|Fabricante X|02010101")};
        QTest::newRow("por código de barras") << QStringLiteral("0007891234") << QStringLiteral("0007891234")
                                              << QStringList{QStringLiteral("100|Produto Cem|Fabricante X|02010101")};
        // Leading zeros count on neither side, as on the handheld: scanners pad to GTIN-14.
        QTest::newRow("código de barras sem os zeros guardados") << QStringLiteral("7891234") << QStringLiteral("7891234")
                                                                 << QStringList{QStringLiteral("100|Produto Cem|Fabricante X|02010101")};
        QTest::newRow("código de barras com zeros a mais") << QStringLiteral("00000007891234") << QStringLiteral("00000007891234")
                                                           << QStringList{QStringLiteral("100|Produto Cem|Fabricante X|02010101")};
        // Once the leading zeros are dropped nothing is left, so nothing matches.
        QTest::newRow("só zeros não acha nada") << QStringLiteral("000") << QStringLiteral("000") << QStringList();
        QTest::newRow("inexistente") << QStringLiteral("999") << QStringLiteral("999") << QStringList();
        // SQL-like texts in either argument match nothing.
        QTest::newRow("código hostil") << QStringLiteral("1 or 1=1") << QStringLiteral("1 or 1=1") << QStringList();
        QTest::newRow("aspa") << QStringLiteral("1' or '1'='1") << QStringLiteral("1' or '1'='1") << QStringList();
    }
    void produtoDaContagem()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, ean);
        QFETCH(QStringList, achados);
        QCOMPARE(linhas(TInventario::PesquisarProdutoContagem(codigo, ean),
                        {QStringLiteral("cdProduto"), QStringLiteral("NmProduto"), QStringLiteral("nmFabricante"), QStringLiteral("NmEndereco")}),
                 achados);
    }

    void localizacaoDaContagem_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QStringList>("achados");
        // The product's three lots at the address, each with its stock.
        QTest::newRow("três lotes") << QStringLiteral("100") << Pallet
                                    << QStringList{QStringLiteral("01010101|Pallet|L1|5"), QStringLiteral("01010101|Pallet|L2|7"),
                                                   QStringLiteral("01010101|Pallet|L3|3")};
        // An address without the product's stock still gives one row, with empty lot and quantity.
        QTest::newRow("endereço sem estoque do produto") << QStringLiteral("100") << QStringLiteral("01010102")
                                                         << QStringList{QStringLiteral("01010102|Pallet||")};
        // With no product, only the address itself is listed.
        QTest::newRow("sem produto") << QString() << Pallet << QStringList{QStringLiteral("01010101|Pallet||")};
        QTest::newRow("endereço inexistente") << QStringLiteral("100") << QStringLiteral("99") << QStringList();
        QTest::newRow("endereço hostil") << QStringLiteral("100") << QStringLiteral("0' or '1'='1") << QStringList();
        // A product that is not a plain code behaves like no product: the address row, without
        // stock.
        QTest::newRow("produto hostil") << QStringLiteral("100 or 1=1") << Pallet << QStringList{QStringLiteral("01010101|Pallet||")};
        // A valid address followed by more digits matches nothing, so the match is exact and not
        // by prefix.
        QTest::newRow("prefixo de endereço longo") << QStringLiteral("100") << Pallet + QStringLiteral("99999999") << QStringList();
    }
    void localizacaoDaContagem()
    {
        QFETCH(QString, produto);
        QFETCH(QString, endereco);
        QFETCH(QStringList, achados);
        QCOMPARE(linhas(TInventario::PesquisarLocalizacaoContagem(produto, endereco),
                        {QStringLiteral("NmEndereco"), QStringLiteral("Tipo"), QStringLiteral("NmLote"), QStringLiteral("QtdEstoque")}),
                 achados);
    }

    void estoqueDaContagemPendente()
    {
        const QStringList campos{QStringLiteral("nmEndereco"), QStringLiteral("Tipo"), QStringLiteral("NmLote"), QStringLiteral("qtdEstoque")};
        // Unlike the location lookup, this one lists stock rows only, so an address without the
        // product's stock gives an empty set.
        QCOMPARE(linhas(TInventario::PesquisarEstoqueContagem(QStringLiteral("100"), Pallet), campos),
                 (QStringList{QStringLiteral("01010101|Pallet|L1|5"), QStringLiteral("01010101|Pallet|L2|7"),
                              QStringLiteral("01010101|Pallet|L3|3")}));
        QVERIFY(TInventario::PesquisarEstoqueContagem(QStringLiteral("100"), QStringLiteral("01010102")).IsEmpty());
        QVERIFY(TInventario::PesquisarEstoqueContagem(QStringLiteral("100"), QStringLiteral("x' or 1=1 --")).IsEmpty());
        QVERIFY(TInventario::PesquisarEstoqueContagem(QStringLiteral("1 or 1=1"), Pallet).IsEmpty());
    }
};

// Runs the suite without a GUI application object.
QTEST_GUILESS_MAIN(TstInventarioConsultas)
#include "tst_inventario_consultas.moc"
