// Check-lists: generation from the daily list, checking lines, closing, turning into an
// inventory and the analyses, on the engine of ARVIO_TEST_MOTOR.
#include "BancoTeste.h"
#include "InventarioDiario.h"
#include "TInventario.h"
#include "TdmPrincipal.h"
#include "tst_fechamento_armazem.h"

#include <QTest>

// Each test works on a database that abrirBanco opens in init and fecharBanco closes in cleanup.
// The address codes below are set again in every init, so they hold only within one test.
class TstCheckList : public QObject, private BancoComArmazem
{
    Q_OBJECT

    int cd0101 = 0;
    // cd0101, cd0102 and cd0201 keep the codes that arm->endereco returns in init. 0101 and 0102
    // are in sector 2 (PULMAO) and 0201 in sector 1 (PICKING).
    int cd0102 = 0;
    int cd0201 = 0;

    // Lines as "product|lot|address|expected|found|user", ordered.
    QString linhasDoCheckList(int id)
    {
        // The left joins keep lines that have no lot or address. Coalesce sorts a line with no
        // product as 0, so an address-only line comes first, then lines by address name and lot.
        // This gives a fixed order for comparing whole strings. In the expected strings "-" marks
        // a value the join did not find, while an empty field is a lot stored with no name.
        ResultSet rs = cnt().Abrir(QStringLiteral("select cp.CdProduto, lt.NmLote, te.NmEndereco, cp.QtdEstoque, cp.QtdContagem, cp.CdUsuario"
                                                  " from TbEstoqueCheckListProduto cp"
                                                  " left join tbLote lt on lt.CdLote = cp.CdLote"
                                                  " left join tbEndereco te on te.CdEndereco = cp.CdEndereco"
                                                  " where cp.IdCheckList = :i order by coalesce(cp.CdProduto, 0), te.NmEndereco, lt.NmLote"),
                                   {{"i", id}});
        return linhasDe(rs, {QStringLiteral("CdProduto"), QStringLiteral("NmLote"), QStringLiteral("NmEndereco"),
                           QStringLiteral("QtdEstoque"), QStringLiteral("QtdContagem"), QStringLiteral("CdUsuario")});
    }

    int statusCheckList(int id)
    {
        // Status values these tests reach: 0 right after generation, 1 once a line is saved or
        // zeroed, 2 after FinalizarCheckList or GerarInventarioCheckList. A failed inventory
        // generation returns it to 0.
        return arm->inteiro(QStringLiteral("select Status from TbEstoqueCheckList where IdCheckList = :i"), {{"i", id}});
    }

    // Stock: 1001 L1 at 0101 (10) and 0102 (4); 1002 without lot at 0101 (5); 1003 none.
    int gerar(bool prioritario, const std::vector<InventarioDiario::Linha> &linhasDiario)
    {
        // Every list is generated with address type Pallet and user 7. With prioritario true the
        // list is by product (Tipo P); with false it is by address (Tipo G). Each daily row is
        // {product, address code}, and 0 stands for none.
        return InventarioDiario::GerarCheckList(prioritario, QStringLiteral("Pallet"), 7, linhasDiario);
    }

private Q_SLOTS:
    void init()
    {
        abrirBanco();
        arm->setor(1, QStringLiteral("PICKING"));
        arm->setor(2, QStringLiteral("PULMAO"), true);
        cd0101 = arm->endereco(QStringLiteral("0101"), 2);
        cd0102 = arm->endereco(QStringLiteral("0102"), 2);
        cd0201 = arm->endereco(QStringLiteral("0201"), 1);
        arm->produto(1001, QStringLiteral("Arroz"), QStringLiteral("0201"));
        arm->produto(1002, QStringLiteral("Feijão"), QStringLiteral("0201"));
        arm->produto(1003, QStringLiteral("Café"), QStringLiteral("0201"));
        arm->usuario(7, QStringLiteral("ana"));
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 10, QDate(2026, 1, 1), QDate(2027, 1, 1));
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0102"), 4, QDate(2026, 1, 1), QDate(2027, 1, 1));
        // 1002 gets a lot with no name, so its lines show an empty lot field rather than "-".
        arm->estoque(1002, QString(), QStringLiteral("0101"), 5);
    }
    void cleanup() { fecharBanco(); }

    // ---------------------------------------------------------------- generation from the daily list

    void geraPorProduto()
    {
        // A product listed twice gives its lines once; a product without stock one empty line.
        const int id = gerar(true, {{1001, cd0101}, {1003, 0}, {1001, cd0102}});
        // The success message embeds the id that GerarCheckList returned.
        QCOMPARE(InventarioDiario::MensagemCheckListGerado(id), QStringLiteral("CheckList ") + QString::number(id)
                                                                     + QStringLiteral(", gerado com sucesso!!!"));
        // Product 1001 gets one line for each of its stock positions, with the stock as expected
        // quantity and found starting at 0. On a product list the user column stays null. 1003 has
        // no stock, so its single line has no lot, address or expected quantity.
        QCOMPARE(linhasDoCheckList(id), QStringLiteral("1001|L1|0101|10|0|-\n1001|L1|0102|4|0|-\n1003|-|-|-|0|-"));
        // The header has today's date as dd/MM/yyyy, Tipo P, the generating user 7 and status 0.
        QCOMPARE(linhasDe(TInventario::GetCheckList(id), {QStringLiteral("Data"), QStringLiteral("Tipo"), QStringLiteral("CdUsuario"),
                                                        QStringLiteral("Status")}),
                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("|P|7|0"));
    }

    void geraPorEndereco()
    {
        // On an address list the lines come from the stock at the addresses given, not from the
        // products. That is why 1001's stock at 0102 is absent. The empty address 0201 gets a line
        // with only its name, and found and user start at 0 instead of null.
        const int id = gerar(false, {{1001, cd0101}, {1002, cd0101}, {0, cd0201}});
        QCOMPARE(linhasDoCheckList(id), QStringLiteral("-|-|0201|-|0|0\n1001|L1|0101|10|0|0\n1002||0101|5|0|0"));
        QCOMPARE(linhasDe(TInventario::GetCheckList(id), {QStringLiteral("Tipo")}), QStringLiteral("G"));
    }

    void geracaoRecusada_data()
    {
        QTest::addColumn<bool>("prioritario");
        QTest::addColumn<QString>("enderecoTipo");
        QTest::addColumn<bool>("comLinhas");
        QTest::addColumn<QString>("mensagem");
        // A product list with no rows is refused. So is an address list with an empty address
        // type.
        QTest::newRow("nada marcado") << true << QStringLiteral("Pallet") << false
                                      << QStringLiteral("Selecione os produtos/endereços que ocorreram os cortes.");
        QTest::newRow("picking e pallet juntos") << false << QString() << true
                                                 << QStringLiteral("Gere CheckList separados para Picking e Pallet.");
    }
    void geracaoRecusada()
    {
        QFETCH(bool, prioritario);
        QFETCH(QString, enderecoTipo);
        QFETCH(bool, comLinhas);
        QFETCH(QString, mensagem);
        std::vector<InventarioDiario::Linha> l;
        if (comLinhas)
            l = {{1001, cd0101}};
        // falha runs the call and yields its error message. The count then shows that no header
        // row was left behind by the refused call.
        QCOMPARE(falha([&] { InventarioDiario::GerarCheckList(prioritario, enderecoTipo, 7, l); }), mensagem);
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from TbEstoqueCheckList")), 0);
    }

    void falhaNaGeracaoNaoDeixaCheckList()
    {
        // Inserts into the line table are made to fail. No header remains afterwards, so the
        // header and its lines must be written as one unit.
        arm->provocarFalha(QStringLiteral("TbEstoqueCheckListProduto"), QStringLiteral("INSERT"));
        const QString mensagem = falha([&] { gerar(true, {{1001, cd0101}}); });
        QVERIFY2(mensagem.contains(QStringLiteral("falha provocada")), qPrintable(mensagem));
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from TbEstoqueCheckList")), 0);
    }

    // ---------------------------------------------------------------- checking lines

    void conferenciaDeLinhas()
    {
        // An address list of 0101: 1001 L1 expecting 10 and 1002 with the unnamed lot expecting 5.
        const int id = gerar(false, {{1001, cd0101}});
        const int l1 = arm->lote(1001, QStringLiteral("L1"));
        const int semLote = arm->lote(1002, QString());
        const QDateTime momento(QDate::currentDate(), QTime(9, 30));
        // An expected line is updated; a lot found where nothing was expected is added with stock 0.
        QVERIFY(TInventario::SaveCheckListProd(id, 1001, l1, cd0101, 9, 7, momento));
        // The first saved line moves the list from status 0 to 1.
        QCOMPARE(statusCheckList(id), 1);
        QVERIFY(TInventario::SaveCheckListProd(id, 1001, l1, cd0102, 4, 7, momento));
        // Saving stores the found quantity and the user and leaves the expected quantity as it was
        // (10 stays). The second save added a line at 0102 with expected 0 and found 4.
        QCOMPARE(linhasDoCheckList(id), QStringLiteral("1001|L1|0101|10|9|7\n1001|L1|0102|0|4|7\n1002||0101|5|0|0"));
        // CheckListItem looks a line up by list, lot and address. 1002's unnamed lot has no line
        // at 0102.
        QCOMPARE(TInventario::CheckListItem(id, l1, cd0102).RecordCount(), 1);
        QVERIFY(TInventario::CheckListItem(id, semLote, cd0102).IsEmpty());
        // The moment passed to SaveCheckListProd is stored as the line's DataHora.
        QCOMPARE(cnt().Abrir(QStringLiteral("select DataHora from TbEstoqueCheckListProduto where QtdContagem = 9")).AsDateTime(
                     QStringLiteral("DataHora")),
                 momento);

        // Zeroing by product, then by address; both codes 0 changes no line.
        QVERIFY(TInventario::ZerarCheckListProd(id, 0, 0, 8));
        QCOMPARE(linhasDoCheckList(id), QStringLiteral("1001|L1|0101|10|9|7\n1001|L1|0102|0|4|7\n1002||0101|5|0|0"));
        // Zeroing by product sets found to 0 and the user to 8 on every line of 1001, including
        // the line added at 0102.
        QVERIFY(TInventario::ZerarCheckListProd(id, 1001, 0, 8));
        QCOMPARE(linhasDoCheckList(id), QStringLiteral("1001|L1|0101|10|0|8\n1001|L1|0102|0|0|8\n1002||0101|5|0|0"));
        // Zeroing by address touches every line at 0101 whatever its product, so 1002's line gets
        // user 9. 1001 at 0102 keeps user 8.
        QVERIFY(TInventario::ZerarCheckListProd(id, 0, cd0101, 9));
        QCOMPARE(linhasDoCheckList(id), QStringLiteral("1001|L1|0101|10|0|9\n1001|L1|0102|0|0|8\n1002||0101|5|0|9"));
        // 1002's line was only ever zeroed, yet no line has a null DataHora, so zeroing stamps
        // DataHora as well.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from TbEstoqueCheckListProduto where DataHora is null")), 0);

        // Closed: the lines can no longer change and the status stays.
        QVERIFY(TInventario::FinalizarCheckList(id));
        QCOMPARE(statusCheckList(id), 2);
        const QString antes = linhasDoCheckList(id);
        // Saving on a finished list fails with a message that mentions Finalizado. Zeroing fails
        // with some message.
        QVERIFY(falha([&] { TInventario::SaveCheckListProd(id, 1001, l1, cd0101, 1, 7, momento); }).contains(QStringLiteral("Finalizado")));
        QVERIFY(!falha([&] { TInventario::ZerarCheckListProd(id, 1001, 0, 7); }).isEmpty());
        QCOMPARE(linhasDoCheckList(id), antes);
        QCOMPARE(statusCheckList(id), 2);
    }

    void listaPorStatus()
    {
        // Three lists in three states: one untouched, one moved to Conferindo by zeroing a
        // product, and one finished.
        const int aberto = gerar(true, {{1001, 0}});
        const int conferindo = gerar(false, {{0, cd0101}});
        TInventario::ZerarCheckListProd(conferindo, 1001, 0, 7);
        const int fechado = gerar(true, {{1002, 0}});
        TInventario::FinalizarCheckList(fechado);
        const QStringList campos{QStringLiteral("IdCheckList"), QStringLiteral("DefTipo"), QStringLiteral("DefStatus"),
                                 QStringLiteral("NmUsuario"), QStringLiteral("TReg")};
        // Filter 11 returns the open and the checking list, filter 2 the finished one and filter
        // 13 all three. TReg is the line count: 1001 has two positions, giving 2; address 0101
        // holds two positions, giving 2; 1002 has one, giving 1.
        QCOMPARE(linhasDe(TInventario::ConfChecklist(11), campos),
                 QString::number(aberto) + QStringLiteral("|Prioritário|Aberto|ana|2\n") + QString::number(conferindo)
                     + QStringLiteral("|Geográfico|Conferindo|ana|2"));
        QCOMPARE(linhasDe(TInventario::ConfChecklist(2), campos), QString::number(fechado) + QStringLiteral("|Prioritário|Finalizado|ana|1"));
        QCOMPARE(TInventario::ConfChecklist(13).RecordCount(), 3);
        QCOMPARE(TInventario::ConfChecklist(13).AsString(QStringLiteral("Data")), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    }

    void linhasOrdenadasPorTipo()
    {
        // The lines are 1001 L1 at 0101 and 0102, and 1002 at 0101. With P the order keeps each
        // product together (1001 first). With G it follows the address (both 0101 lines first).
        const int id = gerar(true, {{1001, 0}, {1002, 0}});
        const QStringList campos{QStringLiteral("NmEndereco"), QStringLiteral("NmLote"), QStringLiteral("NmUsuario")};
        QCOMPARE(linhasDe(TInventario::ConfChecklistProd(id, QStringLiteral("P")), campos), QStringLiteral("0101|L1|-\n0102|L1|-\n0101||-"));
        QCOMPARE(linhasDe(TInventario::ConfChecklistProd(id, QStringLiteral("G")), campos), QStringLiteral("0101|L1|-\n0101||-\n0102|L1|-"));
    }

    // ---------------------------------------------------------------- turning into an inventory

    void geraInventario_data()
    {
        // With conferencia G every line of the list enters the inventory; with C only checked
        // lines do. escopo is the expected product codes (from a product list) or address names
        // (from an address list), joined by commas, and it is empty when nothing was checked.
        QTest::addColumn<bool>("prioritario");
        QTest::addColumn<QString>("conferencia");
        QTest::addColumn<bool>("conferir");
        QTest::addColumn<QString>("escopo");
        QTest::newRow("produtos, todas as linhas") << true << QStringLiteral("G") << false << QStringLiteral("1001,1002");
        QTest::newRow("produtos, só conferidas") << true << QStringLiteral("C") << true << QStringLiteral("1002");
        QTest::newRow("produtos, nada conferido") << true << QStringLiteral("C") << false << QString();
        QTest::newRow("endereços, todas as linhas") << false << QStringLiteral("G") << false << QStringLiteral("0101,0102");
        QTest::newRow("endereços, só conferidas") << false << QStringLiteral("C") << true << QStringLiteral("0101");
        QTest::newRow("endereços, nada conferido") << false << QStringLiteral("C") << false << QString();
    }
    void geraInventario()
    {
        QFETCH(bool, prioritario);
        QFETCH(QString, conferencia);
        QFETCH(bool, conferir);
        QFETCH(QString, escopo);
        // Both kinds of list cover the same positions: 1001 L1 at 0101 and 0102, and 1002 at 0101.
        const int id = prioritario ? gerar(true, {{1001, 0}, {1002, 0}}) : gerar(false, {{0, cd0101}, {0, cd0102}});
        if (conferir)
            TInventario::SaveCheckListProd(id, 1002, arm->lote(1002, QString()), cd0101, 5, 7, QDateTime::currentDateTime());
        const QString tipo = prioritario ? QStringLiteral("P") : QStringLiteral("G");
        const int inv = TInventario::GerarInventarioCheckList(id, tipo, conferencia, QStringLiteral("ana"));
        // The first inventory in a fresh database gets code 1, even when its scope ends up empty.
        QCOMPARE(inv, 1);
        // Turning the list into an inventory also finishes the list.
        QCOMPARE(statusCheckList(id), 2);
        ResultSet cab = cnt().Abrir(QStringLiteral("select * from Inventario"));
        QCOMPARE(cab.RecordCount(), 1);
        // TipoInventario is 1 when the inventory comes from a product list and 2 when it comes
        // from an address list. It starts at status 0 with the given user and today's date.
        QCOMPARE(cab.AsInteger(QStringLiteral("TipoInventario")), prioritario ? 1 : 2);
        QCOMPARE(cab.AsInteger(QStringLiteral("Status")), 0);
        QCOMPARE(cab.AsString(QStringLiteral("Usuario")), QStringLiteral("ana"));
        QCOMPARE(cab.AsDate(QStringLiteral("Data")), QDate::currentDate());
        ResultSet rs = cnt().Abrir(prioritario ? QStringLiteral("select CodProduto as v from InventarioProduto order by 1")
                                               : QStringLiteral("select Localizacao as v from InventarioEndereco order by 1"));
        // Product lists fill InventarioProduto and address lists fill InventarioEndereco. Lines
        // are joined with commas to compare against escopo.
        QCOMPARE(linhasDe(rs, {QStringLiteral("v")}).replace(u'\n', u','), escopo);
    }

    void geraInventarioRecusado()
    {
        const int fechado = gerar(true, {{1001, 0}});
        TInventario::FinalizarCheckList(fechado);
        // A finished list cannot become an inventory. The error starts with the fixed prefix.
        QVERIFY(falha([&] { TInventario::GerarInventarioCheckList(fechado, QStringLiteral("P"), QStringLiteral("G"), QStringLiteral("ana")); })
                    .startsWith(QStringLiteral("Erro: Não foi possível gerar o inventário. \n")));
        // A failure after the check-list was closed undoes the close as well.
        const int aberto = gerar(false, {{0, cd0101}});
        arm->provocarFalha(QStringLiteral("InventarioEndereco"), QStringLiteral("INSERT"));
        const QString mensagem =
            falha([&] { TInventario::GerarInventarioCheckList(aberto, QStringLiteral("G"), QStringLiteral("G"), QStringLiteral("ana")); });
        QVERIFY2(mensagem.startsWith(QStringLiteral("Erro: Não foi possível gerar o inventário. \n"))
                     && mensagem.contains(QStringLiteral("falha provocada")),
                 qPrintable(mensagem));
        // The list is back at status 0 and there is no inventory header, so closing the list and
        // creating the inventory are undone together.
        QCOMPARE(statusCheckList(aberto), 0);
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from Inventario")), 0);
    }

    // ---------------------------------------------------------------- lookups and analysis

    void pesquisaProdutoNoEndereco()
    {
        // An address list of 0101. The bar code below belongs to 1001.
        const int id = gerar(false, {{0, cd0101}});
        arm->ean(1001, 1, QStringLiteral("7891000"));
        // A lot checked at 0201, where the older stock does not know it.
        TInventario::SaveCheckListProd(id, 1001, arm->lote(1001, QStringLiteral("L1")), cd0201, 2, 7, QDateTime::currentDateTime());
        const QStringList campos{QStringLiteral("CodProduto"), QStringLiteral("Localizacao"), QStringLiteral("NmLote"),
                                 QStringLiteral("QtdEstoque"), QStringLiteral("QtdContagem")};
        // The product row carries its own picking address and the stock found at the address asked.
        QCOMPARE(linhasDe(TInventario::PesqProdCheckList(QString(), QStringLiteral("7891000"), QStringLiteral("0101"), id), campos),
                 QStringLiteral("1001|0201|L1|10|0"));
        // A search by code returns both the checked line at 0201 (expected 0, found 2) and the
        // stock line at 0101. Both show the product's picking address 0201.
        QCOMPARE(linhasDe(TInventario::PesqProdCheckList(QStringLiteral("1001"), QString(), QStringLiteral("0101"), id), campos, true),
                 QStringLiteral("1001|0201|L1|0|2\n1001|0201|L1|10|0"));
        // A code that is not a number finds nothing.
        QCOMPARE(linhasDe(TInventario::PesqProdCheckList(QStringLiteral("abc"), QString(), QStringLiteral("0101"), id), campos), QString());
    }

    void analiseDeResultados_data()
    {
        // tipo 3 returns every line, 0 unchecked lines, 1 divergent lines and 2 correct lines.
        // Status filters 4 and 1 include this list and 2 excludes it. An empty date or an end date
        // of today keeps the list; an end of yesterday or a start of tomorrow drops it.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QDate>("inicial");
        QTest::addColumn<QDate>("final");
        QTest::addColumn<QString>("esperado");
        const QDate hoje = QDate::currentDate();
        QTest::newRow("todas as linhas") << 3 << 4 << QDate() << QDate() << QStringLiteral("0101|L1|10|9\n0101||5|5\n0102|L1|4|0");
        QTest::newRow("não conferidas") << 0 << 4 << QDate() << QDate() << QStringLiteral("0102|L1|4|0");
        QTest::newRow("divergentes") << 1 << 4 << QDate() << QDate() << QStringLiteral("0101|L1|10|9");
        QTest::newRow("corretas") << 2 << 4 << QDate() << QDate() << QStringLiteral("0101||5|5");
        QTest::newRow("só data final, hoje") << 3 << 4 << QDate() << hoje << QStringLiteral("0101|L1|10|9\n0101||5|5\n0102|L1|4|0");
        QTest::newRow("só data final, ontem") << 3 << 4 << QDate() << hoje.addDays(-1) << QString();
        QTest::newRow("a partir de amanhã") << 3 << 4 << hoje.addDays(1) << QDate() << QString();
        QTest::newRow("status conferindo") << 3 << 1 << QDate() << QDate() << QStringLiteral("0101|L1|10|9\n0101||5|5\n0102|L1|4|0");
        QTest::newRow("status finalizado") << 3 << 2 << QDate() << QDate() << QString();
    }
    void analiseDeResultados()
    {
        QFETCH(int, tipo);
        QFETCH(int, status);
        QFETCH(QDate, inicial);
        QFETCH(QDate, final);
        QFETCH(QString, esperado);
        // The lines are 1001 L1 at 0101 expecting 10, 1002 at 0101 expecting 5, and 1001 L1 at
        // 0102 expecting 4.
        const int id = gerar(false, {{0, cd0101}, {0, cd0102}});
        const QDateTime agora = QDateTime::currentDateTime();
        // Found 9 against 10 makes 0101 L1 divergent and 5 against 5 makes 1002 correct. 0102 L1
        // stays unchecked.
        TInventario::SaveCheckListProd(id, 1001, arm->lote(1001, QStringLiteral("L1")), cd0101, 9, 7, agora);
        TInventario::SaveCheckListProd(id, 1002, arm->lote(1002, QString()), cd0101, 5, 7, agora.addSecs(60));
        const ResultSet rs = TInventario::CheckListAnalise(0, inicial, final, 0, tipo, status);
        QCOMPARE(linhasDe(rs, {QStringLiteral("nmEndereco"), QStringLiteral("nmLote"), QStringLiteral("QtdEstoque"),
                               QStringLiteral("qtdcontagem")}, true),
                 esperado);
        if (!rs.IsEmpty()) {
            QCOMPARE(rs.AsString(QStringLiteral("Tipo")), QStringLiteral("Geográfico"));
            QCOMPARE(rs.AsString(QStringLiteral("Status")), QStringLiteral("Aberto"));
        }
        // An unknown list id returns nothing. A product filter of 1002 leaves its single line.
        QVERIFY(TInventario::CheckListAnalise(id + 1, QDate(), QDate(), 0, 3, 4).IsEmpty());
        QCOMPARE(TInventario::CheckListAnalise(id, QDate(), QDate(), 1002, 3, 4).RecordCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TstCheckList)
#include "tst_checklist.moc"
