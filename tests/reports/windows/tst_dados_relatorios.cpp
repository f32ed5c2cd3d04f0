// The data sets of the printed reports that have their own statements, filter by filter, on
// the engine of ARVIO_TEST_MOTOR.
#include "../../inventory/tst_fechamento_armazem.h"
#include "EstoqueMovimentado.h"
#include "FinalizacaoInventario.h"
#include "TInventario.h"
#include "RelatoriosInventario.h"

#include <QTest>

#include <optional>

using std::optional;

// QFETCH and addColumn need these metatypes for the optional filter columns; an empty optional
// stands for a filter that is not given.
Q_DECLARE_METATYPE(optional<qint64>)
Q_DECLARE_METATYPE(optional<int>)

class TstDadosRelatorios : public QObject, private BancoComArmazem
{
    Q_OBJECT

    int inv1 = 0; // geographic, finished on 10/01/2026: 1001 +2 at 0101 and -2 at 0102, 1002 -8 at 0102
    // Item 1001 is added to inv2 only after it is finalized, so it has no count and gives neither
    // count rows nor an adjustment.
    int inv2 = 0; // priority, finished on 20/01/2026: 1003 +1 at 0301, and an item never counted
    int inv3 = 0; // geographic, open

    // Sector 1 picking (0201), sector 2 pallet (0101, 0102), sector 3 picking (0301).
    void montar()
    {
        // Each test function and data row starts from a new database (init runs before each one),
        // so item and inventory codes are the same every time: inv1's items are 1 to 3 and inv2's
        // item is 4.
        arm->setor(1, QStringLiteral("PICKING A"));
        arm->setor(2, QStringLiteral("PULMAO"), true);
        arm->setor(3, QStringLiteral("PICKING B"));
        arm->endereco(QStringLiteral("0101"), 2);
        arm->endereco(QStringLiteral("0102"), 2);
        arm->endereco(QStringLiteral("0201"), 1);
        arm->endereco(QStringLiteral("0301"), 3);
        arm->produto(1001, QStringLiteral("Arroz"), QStringLiteral("0201"));
        arm->produto(1002, QStringLiteral("Feijão"), QStringLiteral("0201"));
        arm->produto(1003, QStringLiteral("Café"), QStringLiteral("0301"));
        // Stock is set equal to the expected quantity that each item is given below, so every
        // adjustment is the last count minus this stock.
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 10);
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0102"), 4);
        arm->estoque(1002, QString(), QStringLiteral("0102"), 8);
        arm->estoque(1003, QString(), QStringLiteral("0301"), 3);
        inv1 = arm->inventario(2, 1, {QStringLiteral("0101"), QStringLiteral("0102")}, {}, QDate(2026, 1, 10));
        // Only the last count matters for the expected adjustments: 12 against a stock of 10 gives
        // +2, 2 against 4 gives -2, and 0 against 8 gives -8.
        arm->item(inv1, 1001, QStringLiteral("0101"), QStringLiteral("L1"), 10, {11, 12, 12});
        arm->item(inv1, 1001, QStringLiteral("0102"), QStringLiteral("L1"), 4, {2, 2});
        arm->item(inv1, 1002, QStringLiteral("0102"), QString(), 8, {0, 0});
        // The initial totals are written before finalizing so the consolidated report has Ini
        // values: 2 products and 22 units, which is 10 + 4 + 8.
        cnt().Executar(QStringLiteral("update Inventario set QtdProdIniInv = 2, QtdUnidIniInv = 22, QtdProdIniEst = 2,"
                                      " QtdUnidIniEst = 22 where CodInventario = :c"),
                       {{"c", inv1}});
        inv2 = arm->inventario(1, 1, {}, {1003}, QDate(2026, 1, 20));
        arm->item(inv2, 1003, QStringLiteral("0301"), QString(), 3, {4, 4});
        // Finalizing both inventories before adding the uncounted item keeps that item out of the
        // adjustments that finalizing produces.
        FinalizacaoInventario::Finalizar(cnt(), inv1, QStringLiteral("supervisor"));
        FinalizacaoInventario::Finalizar(cnt(), inv2, QStringLiteral("supervisor"));
        arm->item(inv2, 1001, QStringLiteral("0301"), QString(), 0, {});
        // inv3 stays open and has no items, which the empty expectations of its rows depend on.
        inv3 = arm->inventario(2, 0, {QStringLiteral("0201")});
    }

private Q_SLOTS:
    void init()
    {
        abrirBanco();
        montar();
    }
    // Closing the database after each test function discards everything montar wrote.
    void cleanup() { fecharBanco(); }

    // Management, consolidated and adjustments reports of one inventory.
    void relatoriosDoInventario_data()
    {
        // Inventory codes exist only after init has run for each row, so a row names inv1, inv2 or
        // inv3 as 1, 2 or 3 and relatoriosDoInventario maps them; 99 is passed on as a code with
        // no inventory.
        QTest::addColumn<int>("qual");
        QTest::addColumn<QString>("contagens");
        QTest::addColumn<QString>("ajustes");
        // Rows are CodInventarioItem|NumeroContagem|QtdContagem|Usuario, one line per count and in
        // item order, so inv1's three items give 3 + 2 + 2 lines.
        QTest::newRow("finalizado") << 1 << QStringLiteral("1|1|11|contador\n1|2|12|contador\n1|3|12|contador\n"
                                                           "2|1|2|contador\n2|2|2|contador\n3|1|0|contador\n3|2|0|contador")
                                    << QStringLiteral("1001|Arroz|L1|0101|10|2|12\n1001|Arroz|L1|0102|4|-2|2\n"
                                                      "1002|Feijão||0102|8|-8|0");
        QTest::newRow("outro finalizado") << 2 << QStringLiteral("4|1|4|contador\n4|2|4|contador")
                                          << QStringLiteral("1003|Café||0301|3|1|4");
        QTest::newRow("aberto, sem itens") << 3 << QString() << QString();
        QTest::newRow("inexistente") << 99 << QString() << QString();
    }
    void relatoriosDoInventario()
    {
        QFETCH(int, qual);
        QFETCH(QString, contagens);
        QFETCH(QString, ajustes);
        const int codigo = qual == 1 ? inv1 : qual == 2 ? inv2 : qual == 3 ? inv3 : qual;
        QCOMPARE(linhasDe(RelatoriosInventario::ContagensGerencial(codigo),
                          {QStringLiteral("CodInventarioItem"), QStringLiteral("NumeroContagem"), QStringLiteral("QtdContagem"),
                           QStringLiteral("Usuario")}),
                 contagens);
        // A field printed as a lone "-" is turned into an empty one, so items with no lot read
        // "1002|Feijão||0102"; negative values such as "-8" are kept because they never sit alone
        // between separators.
        QCOMPARE(linhasDe(RelatoriosInventario::AjustesInventario(codigo),
                          {QStringLiteral("CodProduto"), QStringLiteral("Produto"), QStringLiteral("Lote"), QStringLiteral("Localizacao"),
                           QStringLiteral("QtdAnterior"), QStringLiteral("QtdAjuste"), QStringLiteral("QtdAtual")})
                     .replace(QStringLiteral("|-|"), QStringLiteral("||")),
                 ajustes);
    }

    void consolidado()
    {
        // inv1 has a single consolidated record, and for each of the four groups the Dif column
        // must equal Fin minus Ini.
        ResultSet rs = RelatoriosInventario::ConsolidadoInventario(inv1);
        QCOMPARE(rs.RecordCount(), 1);
        for (const QString &grupo : {QStringLiteral("Prod%1Inv"), QStringLiteral("Unid%1Inv"), QStringLiteral("Prod%1Est"),
                                     QStringLiteral("Unid%1Est")}) {
            const int ini = rs.AsInteger(QStringLiteral("Qtd") + grupo.arg(QStringLiteral("Ini")));
            const int fin = rs.AsInteger(QStringLiteral("Qtd") + grupo.arg(QStringLiteral("Fin")));
            QCOMPARE(rs.AsInteger(QStringLiteral("Qtd") + grupo.arg(QStringLiteral("Dif"))), fin - ini);
        }
        // With Ini set to 22 by montar, the loop above also requires QtdUnidDifInv to be 14 - 22 =
        // -8.
        QCOMPARE(rs.AsInteger(QStringLiteral("QtdUnidFinInv")), 14); // 12 + 2 + 0 counted
        // Never finalized: no final totals and no differences.
        rs = RelatoriosInventario::ConsolidadoInventario(inv3);
        QCOMPARE(rs.RecordCount(), 1);
        QVERIFY(rs.IsNull(QStringLiteral("QtdUnidFinInv")));
        QVERIFY(rs.IsNull(QStringLiteral("QtdUnidDifInv")));
        // An unknown code gives no record at all rather than a record of nulls.
        QVERIFY(RelatoriosInventario::ConsolidadoInventario(99).IsEmpty());
    }

    // The printed summary: finalized inventories' items with a standing count.
    void resumoImpresso_data()
    {
        // Only finalized inventories are listed and only items that have a count: inv1's three
        // items on 10/01 and inv2's 1003 on 20/01, while the uncounted 1001 of inv2 and the open
        // inv3 do not appear.
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<optional<qint64>>("produto");
        QTest::addColumn<optional<int>>("tipo");
        QTest::addColumn<QString>("linhas");
        const QString todos1 = QStringLiteral("1|1001|0101|10|12\n1|1001|0102|4|2\n1|1002|0102|8|0");
        const QString todos2 = QStringLiteral("2|1003|0301|3|4");
        QTest::newRow("sem filtro") << QDate() << QDate() << optional<qint64>() << optional<int>() << todos1 + u'\n' + todos2;
        // A final date of 15/01 keeps only inv1 (10/01), a start of 15/01 keeps only inv2 (20/01),
        // and 11/01 to 19/01 matches neither.
        QTest::newRow("só data final") << QDate() << QDate(2026, 1, 15) << optional<qint64>() << optional<int>() << todos1;
        QTest::newRow("só data inicial") << QDate(2026, 1, 15) << QDate() << optional<qint64>() << optional<int>() << todos2;
        QTest::newRow("período vazio") << QDate(2026, 1, 11) << QDate(2026, 1, 19) << optional<qint64>() << optional<int>() << QString();
        QTest::newRow("produto") << QDate() << QDate() << optional<qint64>(1001) << optional<int>()
                                 << QStringLiteral("1|1001|0101|10|12\n1|1001|0102|4|2");
        // Type 1 matches inv2; no inventory was created with type 0, so that row is empty.
        QTest::newRow("tipo prioritário") << QDate() << QDate() << optional<qint64>() << optional<int>(1) << todos2;
        QTest::newRow("tipo geral") << QDate() << QDate() << optional<qint64>() << optional<int>(0) << QString();
    }
    void resumoImpresso()
    {
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        QFETCH(optional<qint64>, produto);
        QFETCH(optional<int>, tipo);
        QFETCH(QString, linhas);
        // A null QDate and an empty optional both leave that filter out of the statement.
        QCOMPARE(linhasDe(RelatoriosInventario::InventarioResumoImpressao(inicial, final, produto, tipo),
                          {QStringLiteral("CodInventario"), QStringLiteral("CdProduto"), QStringLiteral("Localizacao"),
                           QStringLiteral("QtdEstoque"), QStringLiteral("QtdContagem")}),
                 linhas);
    }

    // Grids title their columns with the field names: the same spelling on both engines,
    // although PostgreSQL folds unquoted names to lower case.
    void nomesDosCampos_data()
    {
        QTest::addColumn<int>("consulta");
        QTest::addColumn<QString>("nomes");
        // Only the first two statements are checked name by name; rows with an empty list run just
        // the capitalization check.
        QTest::newRow("itens do inventário") << 0
            << QStringLiteral("CodInventario,Data,Inicio,Termino,Status,TipoInventario,CdProduto,Produto,Localizacao,TipoEndereco,"
                              "QtdEstoque,QtdContagem");
        QTest::newRow("contagens por usuário") << 1 << QStringLiteral("Usuario,Contagem,Sku");
        QTest::newRow("posições movimentadas") << 2 << QString();
        QTest::newRow("itens da bancada") << 3 << QString();
    }
    void nomesDosCampos()
    {
        QFETCH(int, consulta);
        QFETCH(QString, nomes);
        ResultSet rs;
        switch (consulta) {
        // With no filters the summary covers every finalized inventory.
        case 0: rs = RelatoriosInventario::InventarioResumoImpressao({}, {}, {}, {}); break;
        case 1: rs = TInventario::AnaliseGeograficoUsuario(); break;
        case 2: rs = EstoqueMovimentado::PosicoesMovimentadas(inv1); break;
        default: rs = TInventario::PegarItensEndereco(inv1); break;
        }
        const QString obtidos = rs.NomesCampos().join(u',');
        // The exact comparison is skipped when no names are expected.
        if (!nomes.isEmpty())
            QCOMPARE(obtidos, nomes);
        // Whatever the statement, a name that has capitals in the statement keeps them.
        for (const QString &nome : rs.NomesCampos())
            QVERIFY2(nome != nome.toLower() || nome == QStringLiteral("ok"), qPrintable(obtidos));
    }

    void listaEndereco_data()
    {
        QTest::addColumn<bool>("picking");
        QTest::addColumn<bool>("pallet");
        QTest::addColumn<QList<int>>("setores");
        QTest::addColumn<QString>("linhas");
        // Sector 2 holds the pallet addresses 0101 and 0102; sector 1 holds picking address 0201
        // and sector 3 holds picking address 0301.
        const QString pallet = QStringLiteral("0101|Pallet\n0102|Pallet");
        const QString picking = QStringLiteral("0201|Picking\n0301|Picking");
        // An empty sector list gives every sector, and an address type that is not ticked drops
        // its addresses even when their sector is chosen; sector 3 has no pallet address, so that
        // row is empty.
        QTest::newRow("ambos, todos os setores") << true << true << QList<int>() << pallet + u'\n' + picking;
        QTest::newRow("só pallet") << false << true << QList<int>() << pallet;
        QTest::newRow("só picking, setor 3") << true << false << QList<int>{3} << QStringLiteral("0301|Picking");
        QTest::newRow("só pallet, setor 3") << false << true << QList<int>{3} << QString();
        QTest::newRow("ambos, setores 1 e 2") << true << true << QList<int>{1, 2} << pallet + QStringLiteral("\n0201|Picking");
    }
    void listaEndereco()
    {
        QFETCH(bool, picking);
        QFETCH(bool, pallet);
        QFETCH(QList<int>, setores);
        QFETCH(QString, linhas);
        // Rows are read as NmEndereco|nmEnderecoTipo, the names as given to linhasDe.
        QCOMPARE(linhasDe(RelatoriosInventario::ListaEndereco(picking, pallet, setores),
                          {QStringLiteral("NmEndereco"), QStringLiteral("nmEnderecoTipo")}),
                 linhas);
    }
};

// The data tests only run statements, so no GUI application object is created.
QTEST_GUILESS_MAIN(TstDadosRelatorios)
#include "tst_dados_relatorios.moc"
