// Stock positions: lists, the write of one position, availability and expiry figures.
#include "ArmazemCadastro.h"
#include "BancoTeste.h"
#include "TEstoqueProducao.h"

#include <QTest>

using namespace ArmazemCadastro;

class TstEstoque : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste::Ambiente> amb;

    // Reads the stored quantity of one address and lot; a null result means the position row is
    // absent.
    static QVariant posicao(const QString &endereco, int lote)
    {
        return cnt().Escalar(QStringLiteral("select qtLote from tbEstoqueProducao where cdEndereco = :e and cdLote = :l"),
                             {{"e", codigoEndereco(endereco)}, {"l", lote}});
    }
    // Takes the address as a QVariant so that a reservation without an address can be inserted as
    // null.
    static void reservar(const QVariant &endereco, int lote, int quantidade, int tipo)
    {
        cnt().Executar(QStringLiteral("insert into tbEstoqueReserva (cdEndereco, cdLote, qtReservada, cdEstoqueTipo) values (:e, :l, :q, :t)"),
                       {{"e", endereco}, {"l", lote}, {"q", quantidade}, {"t", tipo}});
    }

private Q_SLOTS:
    // Each test starts from the same loaded stock rows, which all the expected quantities depend
    // on.
    void init()
    {
        amb = std::make_unique<BancoTeste::Ambiente>();
        carregar();
    }
    void cleanup() { amb.reset(); }

    void listarEstoque_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("lote");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("setor");
        QTest::addColumn<QStringList>("esperado");
        // Empty filters list every position; 02010101/ is a position whose lot has an empty name.
        QTest::newRow("tudo") << "" << "" << "" << "" << "" << L({"01020304/L1", "02010101/L1", "02010101/L2", "02010101/"});
        // With only an end bound given, the range starts from the lowest address.
        QTest::newRow("so o endereco final") << "" << "" << "" << "01020304" << "" << L({"01020304/L1"});
        QTest::newRow("so o endereco inicial") << "" << "" << "02010101" << "" << ""
                                               << L({"02010101/L1", "02010101/L2", "02010101/"});
        // The bounds 0 and 01999999 take in only the 01 addresses.
        QTest::newRow("faixa") << "" << "" << "0" << "01999999" << "" << L({"01020304/L1"});
        // The lot text matches part of the name, so 2 finds L2 of product 456.
        QTest::newRow("produto e parte do lote") << "456" << "2" << "" << "" << "" << L({"02010101/L2"});
        QTest::newRow("setor") << "" << "" << "" << "" << "1" << L({"01020304/L1"});
        // The typed condition is compared as a product value and matches nothing.
        QTest::newRow("condicao digitada") << "456' or '1'='1" << "" << "" << "" << "" << QStringList();
    }
    void listarEstoque()
    {
        QFETCH(QString, produto);
        QFETCH(QString, lote);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, setor);
        QFETCH(QStringList, esperado);
        ResultSet rs = TEstoqueProducao::ListarEstoque(produto, lote, inicio, fim, setor);
        QStringList linhas;
        for (rs.First(); !rs.Eof(); rs.Next())
            linhas << rs.AsString(QStringLiteral("nmEndereco")) + u'/' + rs.AsString(QStringLiteral("nmLote"));
        QCOMPARE(linhas, esperado);
        QCOMPARE(nomesMinusculos(rs), L({"nmendereco", "nmenderecotipo", "nmenderecosetor", "cdproduto", "nmproduto", "cdlote",
                                         "nmlote", "dtfabricacao", "dtvencimento", "qtlote", "qtreservada", "dtentrada"}));
    }

    // Two reservations of kind 4 sum to 15 plus 5, 20; the kind 1 reservation is not counted, and
    // summing does not repeat the position row.
    void reservasNaoMultiplicam()
    {
        const int endereco = codigoEndereco(QStringLiteral("02010101"));
        reservar(endereco, 1, 15, 4);
        reservar(endereco, 1, 5, 4);
        reservar(endereco, 1, 100, 1); // another kind of stock
        ResultSet rs = TEstoqueProducao::ListarEstoque(QStringLiteral("456"), QStringLiteral("L1"), QStringLiteral("02010101"),
                                                       QString(), QString());
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.AsInteger(QStringLiteral("qtLote")), 40);
        QCOMPARE(rs.AsInteger(QStringLiteral("qtReservada")), 20);

        // Stock at 99999999 and a waiting row for lot 1 feed the availability totals below.
        inserirEstoque(QStringLiteral("99999999"), 456, QStringLiteral("L1"), 6);
        inserirEstoque(QStringLiteral("99999999"), 456, QStringLiteral("L1-B"), 1);
        cnt().Executar(QStringLiteral("insert into tbEstoqueEspera (cdLote, qtLote) values (1, 2)"));
        // Espera 8 matches the 6 of lot L1 at 99999999 plus the 2 waiting; Reserva adds every
        // kind, 15 plus 5 plus 100, giving 120; Disponivel is 40 plus 8 minus 120, that is -72,
        // and is not held at zero.
        ResultSet disp = TEstoqueProducao::GetConsEstDisponivel(endereco, 1);
        QCOMPARE(nomesMinusculos(disp), L({"estoque", "espera", "reserva", "disponivel"}));
        QCOMPARE(disp.AsInteger(QStringLiteral("Estoque")), 40);
        QCOMPARE(disp.AsInteger(QStringLiteral("Espera")), 8);
        QCOMPARE(disp.AsInteger(QStringLiteral("Reserva")), 120);
        QCOMPARE(disp.AsInteger(QStringLiteral("Disponivel")), -72);
    }

    void lotesNoEndereco()
    {
        const int endereco = codigoEndereco(QStringLiteral("02010101"));
        // Two volumes with different status values; only the lot lines of volume 1 end up counted
        // as reserved.
        cnt().ExecutarScript(QStringLiteral(
            "insert into tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdCaixaTipo, cdVolumeStatus) values (1, 1, 1, 0, 3);\n"
            "insert into tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdCaixaTipo, cdVolumeStatus) values (2, 1, 2, 0, 8);\n"));
        // Volume 1 gets two lines of 4 on lot 1 and volume 2 one line of 4, so the reserved figure
        // of 8 comes from volume 1 alone.
        for (int volume : {1, 1, 2})
            cnt().Executar(QStringLiteral("insert into tbSaidaVolumeLote (cdVolume, cdLote, CdEndereco, cdEstoqueTipo, qtSolicitada) "
                                          "values (:v, 1, :e, 4, 4)"),
                           {{"v", volume}, {"e", endereco}});
        ResultSet rs = TEstoqueProducao::ListarLotes(456, endereco);
        // L2 is listed before L1; available is lot quantity minus reserved, 40 minus 8 giving 32
        // and 5 minus 0 giving 5.
        QCOMPARE(coluna(rs, QStringLiteral("nmLote")), L({"L2", "L1"}));
        QCOMPARE(coluna(rs, QStringLiteral("qtReservada")), L({"0", "8"}));
        QCOMPARE(coluna(rs, QStringLiteral("qtDisponivel")), L({"5", "32"}));

        // Product 456 at 02010101 sums its lots, 40 plus 5, giving 45; no stock and a typed
        // condition both give 0.
        QCOMPARE(TEstoqueProducao::PegarEstoqueProduto(456, QStringLiteral("02010101")), 45);
        QCOMPARE(TEstoqueProducao::PegarEstoqueProduto(789, QStringLiteral("01020304")), 0);
        QCOMPARE(TEstoqueProducao::PegarEstoqueProduto(456, QStringLiteral("0' or '1'='1")), 0);
    }

    void salvarPosicao_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<int>("lote");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<QVariant>("esperado");
        // Salvar adds the quantity to the position: 10 minus 10 reaches zero and the row is
        // deleted.
        QTest::newRow("zerar apaga a posicao") << "01020304" << 1 << -10 << QVariant();
        QTest::newRow("posicao nova") << "01020305" << 2 << 3 << QVariant(3);
        // 10 plus 4 gives 14 on the existing row.
        QTest::newRow("soma") << "01020304" << 1 << 4 << QVariant(14);
        // 10 minus 12 gives -2, which is kept; only an exact zero removes the row.
        QTest::newRow("fica negativa") << "01020304" << 1 << -12 << QVariant(-2);
    }
    void salvarPosicao()
    {
        QFETCH(QString, endereco);
        QFETCH(int, lote);
        QFETCH(int, quantidade);
        QFETCH(QVariant, esperado);
        TEstoqueProducao::Salvar(codigoEndereco(endereco), lote, quantidade);
        const QVariant atual = posicao(endereco, lote);
        QCOMPARE(atual.isNull(), esperado.isNull());
        if (!esperado.isNull())
            QCOMPARE(atual.toInt(), esperado.toInt());
        // A newly created position is stamped with today's entry date.
        if (endereco == u"01020305") {
            const QDateTime entrada = cnt()
                                          .Abrir(QStringLiteral("select dtEntrada from tbEstoqueProducao where cdLote = 2 and cdEndereco = :e"),
                                                 {{"e", codigoEndereco(endereco)}})
                                          .AsDateTime(QStringLiteral("dtEntrada"));
            QCOMPARE(entrada.date(), QDate::currentDate());
        }
    }

    void salvarDentroDaTransacaoDoChamador()
    {
        {
            // Leaving the scope without committing undoes both writes, showing that Salvar works
            // inside the caller's transaction instead of committing on its own.
            Transacao t(cnt());
            TEstoqueProducao::Salvar(codigoEndereco(QStringLiteral("01020305")), 2, 3);
            TEstoqueProducao::Salvar(codigoEndereco(QStringLiteral("01020304")), 1, -10);
            // no commit: both changes go
        }
        QCOMPARE(posicao(QStringLiteral("01020305"), 2).isNull(), true);
        QCOMPARE(posicao(QStringLiteral("01020304"), 1).toInt(), 10);
    }

    void estoquePorProdutoEEndereco()
    {
        // Lot L2 also gets 6 units at 99999999, plus a reservation of 2 with no address.
        const int endereco = codigoEndereco(QStringLiteral("02010101"));
        inserirEstoque(QStringLiteral("99999999"), 456, QStringLiteral("L2"), 6);
        reservar(endereco, 1, 15, 4);
        reservar(QVariant(), 2, 2, 1);
        // another product's bar code equal to the code typed must not bring every lot of the address
        cnt().Executar(QStringLiteral("insert into tbProdutoEAN (CdEan, cdProduto, nmEAN, qtEAN, Principal) values (9, 1001, '456', 1, 0)"));

        // Copies the result set so that it can be walked without changing the caller's cursor.
        const auto lotes = [](const ResultSet &rs) {
            QStringList l;
            ResultSet c = rs;
            for (c.First(); !c.Eof(); c.Next())
                l << c.AsString(QStringLiteral("NmLote")) + u'=' + c.AsString(QStringLiteral("QtLote"));
            return l;
        };
        // Mode 0 gives this address only, with reservations subtracted: L1 is 40 minus 15, 25; the
        // bar code 456 of product 1001 adds nothing.
        QCOMPARE(lotes(TEstoqueProducao::GetEstoqueByProdEnd(456, QStringLiteral("02010101"), 0)), L({"L2=5", "L1=25"}));
        // Mode 1 also brings L2 from 99999999, 6 minus the unaddressed reservation of 2, giving 4.
        QCOMPARE(lotes(TEstoqueProducao::GetEstoqueByProdEnd(456, QStringLiteral("02010101"), 1)), L({"L2=5", "L2=4", "L1=25"}));
        QCOMPARE(lotes(TEstoqueProducao::GetEstoqueByProdEnd(456, QStringLiteral("99999999"), 0)), L({"L2=4"}));

        // Lookup by bar code; lot quantity is shown whole and the reservation separately, so L1 at
        // 02010101 reads 40 with 15.
        ResultSet coletor = TEstoqueProducao::PegarEstoqueConsultaColetor(QString(), QStringLiteral("7891234567895"));
        QCOMPARE(nomesMinusculos(coletor), L({"nmendereco", "nmenderecotipo", "nmenderecosetor", "cdproduto", "nmproduto", "nmpicking",
                                              "cdlote", "nmlote", "dtfabricacao", "dtvencimento", "qtlote", "qtreservada", "dtentrada"}));
        QStringList linhas;
        for (coletor.First(); !coletor.Eof(); coletor.Next())
            linhas << coletor.AsString(QStringLiteral("NmEndereco")) + u'/' + coletor.AsString(QStringLiteral("NmLote")) + u'='
                          + coletor.AsString(QStringLiteral("QtLote")) + u'-' + coletor.AsString(QStringLiteral("QtReservada"));
        QCOMPARE(linhas, L({"01020304/L1=10-0", "02010101/L2=5-0", "02010101/L1=40-15", "99999999/L2=6-0"}));
        coletor.First();
        // NmPicking carries the product's picking address, 01020304.
        QCOMPARE(coletor.AsString(QStringLiteral("NmPicking")), QStringLiteral("01020304"));
        // Given the address, its three positions come back even though the code x matches nothing.
        QCOMPARE(TEstoqueProducao::PegarEstoqueConsultaColetor(QStringLiteral("02010101"), QStringLiteral("x")).RecordCount(), 3);
    }

    void exportacaoERP()
    {
        // Zero filters return three rows, the last one with an empty lot name.
        ResultSet todos = TEstoqueProducao::GetEstoqueExportaERP(0, 0);
        QCOMPARE(coluna(todos, QStringLiteral("NmLote")), L({"L1", "L2", ""}));
        // Product 789 with the second argument 3 returns one row of 7 units.
        ResultSet um = TEstoqueProducao::GetEstoqueExportaERP(789, 3);
        QCOMPARE(um.RecordCount(), 1);
        QCOMPARE(um.AsInteger(QStringLiteral("QtEstoque")), 7);
    }

    void vencimentos()
    {
        const QDate hoje = QDate::currentDate();
        // Lot 1 expires today and lot 2 in 180 days; the panel counts the first as expired and the
        // second as near expiry.
        cnt().Executar(QStringLiteral("update tbLote set dtVencimento = :d where cdLote = 1"), {{"d", hoje}});
        cnt().Executar(QStringLiteral("update tbLote set dtVencimento = :d where cdLote = 2"), {{"d", hoje.addDays(180)}});
        ResultSet painel = TEstoqueProducao::DhsEstoque();
        QCOMPARE(nomesMinusculos(painel), L({"cdenderecotipo", "cdenderecosetor", "nmenderecosetor", "estoque", "prevencido", "vencido"}));
        QCOMPARE(coluna(painel, QStringLiteral("CdEnderecoSetor")), L({"1", "2"}));
        // Sector 2 holds 52, of which 40 is expired lot L1 and 5 is lot L2 near expiry; the
        // remaining 7 falls in neither.
        QCOMPARE(coluna(painel, QStringLiteral("Estoque")), L({"10", "52"}));
        QCOMPARE(coluna(painel, QStringLiteral("Vencido")), L({"10", "40"}));
        QCOMPARE(coluna(painel, QStringLiteral("PreVencido")), L({"0", "5"}));

        // The alert reads the ESTOQUE table: expiry today, in 30 days, in 31 days, and 3 days past
        // with a negative quantity.
        cnt().Executar(QStringLiteral("update ESTOQUE set DTVENCTO = :d where LOCALIZACAO = '01020304'"), {{"d", hoje}});
        cnt().Executar(QStringLiteral("update ESTOQUE set DTVENCTO = :d where LOTE = 'L1' and LOCALIZACAO = '02010101'"),
                       {{"d", hoje.addDays(30)}});
        cnt().Executar(QStringLiteral("update ESTOQUE set DTVENCTO = :d where LOTE = 'L2'"), {{"d", hoje.addDays(31)}});
        cnt().Executar(QStringLiteral("update ESTOQUE set DTVENCTO = :d, QUANTIDADE = -3 where COD_PROD = 789"), {{"d", hoje.addDays(-3)}});
        ResultSet alerta = TEstoqueProducao::AlertaProdVenc();
        // Only today's 10 and the 30-day 40 appear; the 31-day rows and the negative quantity row
        // are left out.
        QCOMPARE(coluna(alerta, QStringLiteral("Tipo")), L({"0", "1"}));
        QCOMPARE(coluna(alerta, QStringLiteral("Quant")), L({"10", "40"}));
    }

    void retornoDeEstoque()
    {
        // The payload holds quotes and accented text, which must be stored unchanged.
        const QString xml = QStringLiteral("<estoque produto='456'>\"ação\"</estoque>");
        // Writes one event of type ESTOQUE, origin WMSArvio, with today's date and the XML
        // verbatim.
        TEstoqueProducao::SalvarRetorno(xml);
        ResultSet rs = cnt().Abrir(QStringLiteral("select tpEvento, Origem, Dados, dtEvento from tbEvento"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.AsString(QStringLiteral("tpEvento")), QStringLiteral("ESTOQUE"));
        QCOMPARE(rs.AsString(QStringLiteral("Origem")), QStringLiteral("WMSArvio"));
        QCOMPARE(rs.AsString(QStringLiteral("Dados")), xml);
        QCOMPARE(rs.AsDateTime(QStringLiteral("dtEvento")).date(), QDate::currentDate());
    }
};

// Expands to a main that runs every test slot of TstEstoque without a GUI application.
QTEST_GUILESS_MAIN(TstEstoque)
#include "tst_estoque.moc"
