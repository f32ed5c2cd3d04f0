// Products, bar codes, manufacturers and the address display by kind.
#include "ArmazemCadastro.h"
#include "BancoTeste.h"
#include "Funcoes.h"
#include "TFabricante.h"
#include "TProduto.h"

#include <QTest>

using namespace ArmazemCadastro;

// Each test slot runs against a fresh environment built by init and dropped by cleanup, so inserts
// made by one test, such as extra stock, bar codes or history rows, never reach the next one.
class TstProdutos : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste::Ambiente> amb;

    // Turns the printed address into its numeric code before setting it, so tests can move a
    // product's picking address the way an edit would before calling Salvar.
    static void mudarPicking(TProduto &p, const QString &endereco) { p.SetCodigoEndereco(codigoEndereco(endereco)); }

private Q_SLOTS:
    void init()
    {
        // The environment must exist before carregar runs, because every expected value below
        // (Sabonete 456, Shampoo 789, Creme Dental 1001, their lots and addresses) comes from the
        // data loaded here.
        amb = std::make_unique<BancoTeste::Ambiente>();
        carregar();
    }
    // Resetting the pointer tears the environment down; without it the next init would stack a
    // second one over leftover rows.
    void cleanup() { amb.reset(); }

    // --- lookup by code or bar code

    void pegarProduto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("codigo");
        QTest::addColumn<int>("qtdEan");
        // Spaces around the code and leading zeros are ignored, so " 456 " and "000456" both reach
        // product 456 with one unit per bar code.
        QTest::newRow("codigo com espacos") << " 456 " << qint64(456) << 1;
        QTest::newRow("codigo com zeros") << "000456" << qint64(456) << 1;
        QTest::newRow("codigo de barras principal") << "7891234567895" << qint64(456) << 1;
        // The box bar code carries its own quantity: reading it yields product 456 with QtdEAN 12,
        // the units in one box.
        QTest::newRow("codigo de barras da caixa") << "17891234567892" << qint64(456) << 12;
        // Leading zeros typed before a stored bar code are dropped, so the 16-digit text still
        // finds the 14-digit box code and its quantity of 12.
        QTest::newRow("zeros a mais digitados") << "0017891234567892" << qint64(456) << 12;
        // Zeros held in the stored bar code itself must still match the text as typed, here
        // finding 789 with a quantity of 1.
        QTest::newRow("zeros a mais gravados") << "7890000001" << qint64(789) << 1;
    }
    void pegarProduto()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, codigo);
        QFETCH(int, qtdEan);
        auto p = TProduto::PegarProduto(texto);
        QCOMPARE(p->Codigo, codigo);
        QCOMPARE(p->QtdEAN, qtdEan);
        // ProductFound must agree with PegarProduto on every row, returning the bare code instead
        // of a product object.
        QCOMPARE(TProduto::ProductFound(texto), codigo);
    }

    void produtoNaoEncontrado_data()
    {
        QTest::addColumn<QString>("texto");
        // None of these texts may match: empty text and all-zero text must not be taken as code 0,
        // and text holding a condition or quotes is read as a value, so it matches nothing rather
        // than every product.
        QTest::newRow("desconhecido") << "123";
        QTest::newRow("vazio") << "";
        QTest::newRow("so zeros") << "0000";
        QTest::newRow("condicao digitada") << "1 or 1=1";
        QTest::newRow("aspas") << "456' or '1'='1";
    }
    void produtoNaoEncontrado()
    {
        QFETCH(QString, texto);
        // mensagemDe runs the call and yields the thrown message. The three lookups share one
        // not-found text, but the check-out lookup adds its own prefix.
        QCOMPARE(mensagemDe([&] { TProduto::PegarProduto(texto); }), QStringLiteral("Produto não encontrado!"));
        QCOMPARE(mensagemDe([&] { TProduto::PegarCadastro(texto); }), QStringLiteral("Produto não encontrado!"));
        QCOMPARE(mensagemDe([&] { TProduto::PegarProdutoConferencia(texto); }),
                 QStringLiteral("Informe esse Código: Torvan_789/112 Produto não encontrado!"));
        // ProductFound signals a miss by returning 0 rather than throwing, so callers can test the
        // value.
        QCOMPARE(TProduto::ProductFound(texto), qint64(0));
        // Both error texts must reach the log with the [ERROR] level and the [TProduto] tag, as
        // well as being thrown.
        const QString log = amb->lerLog();
        QVERIFY(log.contains(QStringLiteral("[ERROR] [TProduto] Produto não encontrado!")));
        QVERIFY(log.contains(QStringLiteral("[ERROR] [TProduto] Informe esse Código: Torvan_789/112 Produto não encontrado!")));
    }

    void camposDoProduto()
    {
        auto p = TProduto::PegarProduto(QStringLiteral("456"));
        QCOMPARE(p->Nome, QStringLiteral("Sabonete"));
        QCOMPARE(p->Embalagem, 12);
        // Volume is computed from the stored dimensions rather than read from a field. The 6000
        // depends on the loaded sizes of product 456.
        QCOMPARE(p->Volume(), qint64(6000));
        QCOMPARE(p->EstoqueMaximo, 50);
        QCOMPARE(p->EAN, QStringLiteral("7891234567895"));
        QCOMPARE(p->Fabricante().Nome, QStringLiteral("Fabrica Um"));
        QCOMPARE(p->Controle().Nome, QStringLiteral("Normal"));
        // The minimum entry validity is stored as days and turned into a date counted from today,
        // so the expected value is today plus 30 and the test does not depend on when it runs.
        QCOMPARE(p->DataValidadeMinimaEntrada.date(), QDate::currentDate().addDays(30));
        QCOMPARE(p->Endereco()->Endereco, QStringLiteral("01020304"));
        // Right after loading, the current and the previous picking codes are equal. Salvar
        // compares them to tell whether the product moved.
        QCOMPARE(p->CodigoEndereco(), p->CodigoEnderecoAntigo());

        auto semPicking = TProduto::PegarProduto(QStringLiteral("789"));
        // A product without a picking address yields a null Endereco and code 0. Callers must
        // check for null before reading the address text.
        QVERIFY(semPicking->Endereco() == nullptr);
        QCOMPARE(semPicking->CodigoEndereco(), 0);
        QVERIFY(semPicking->Liquido);

        // The check-out lookup also accepts the box code, and it returns the box quantity of 12
        // just like PegarProduto.
        auto conferencia = TProduto::PegarProdutoConferencia(QStringLiteral("17891234567892"));
        QCOMPARE(conferencia->Codigo, qint64(456));
        QCOMPARE(conferencia->QtdEAN, 12);
        // the check-out lookup wants the bar code exactly as stored
        QVERIFY(!mensagemDe([] { TProduto::PegarProdutoConferencia(QStringLiteral("0017891234567892")); }).isEmpty());
    }

    void cadastroComEstoque()
    {
        inserirEstoque(QStringLiteral("99999999"), 456, QStringLiteral("L2"), 3);
        cnt().Executar(QStringLiteral("insert into tbEstoqueCrossDocking (cdLote, qtLote) values (1, 4)"));
        cnt().Executar(QStringLiteral("insert into tbEstoqueCrossDocking (cdLote, qtLote) values (2, -1)"));
        // Worked numbers: lots L1 and L2 hold 58 units, including the 3 just put in the waiting
        // area. Cross-docking counts only the positive row (4, not 4-1), so the general stock is
        // 58+4=62. The available stock of 55 leaves out the 3 units waiting.
        auto p = TProduto::PegarCadastro(QStringLiteral("7891234567895"));
        QCOMPARE(p->Codigo, qint64(456));
        QCOMPARE(p->QtdEstoque, 58);
        QCOMPARE(p->QtdCrosDocking, 4);
        QCOMPARE(p->QtdEstoqueGeral(), 62);
        QCOMPARE(p->EstoqueDisponivel(), 55);
        QCOMPARE(p->Endereco()->Endereco, QStringLiteral("01020304"));
    }

    // --- searches and lists

    void pesquisar()
    {
        // Empty filters list every product ordered by numeric code, so 1001 comes after 789.
        const ResultSet todos = TProduto::Pesquisar(QString(), QString(), QString());
        QCOMPARE(coluna(todos, QStringLiteral("cdProduto")), L({"456", "789", "1001"}));
        // Column names are lower-cased before comparing, so only the names and their order are
        // checked, not their case. Callers reading these columns depend on this list.
        QCOMPARE(nomesMinusculos(todos),
                 L({"cdproduto", "nmproduto", "embalagem", "altura", "largura", "comprimento", "volume", "peso", "liquido",
                    "estoqueminimo", "estoquemaximo", "validademinimaentrada", "cdfabricante", "nmfabricante", "cdprodutocontrole",
                    "nmprodutocontrole", "cdendereco", "nmendereco", "qtean"}));
        // The name filter is a partial, case-insensitive match: "SAB" finds Sabonete.
        QCOMPARE(coluna(TProduto::Pesquisar(QString(), QStringLiteral("SAB"), QString()), QStringLiteral("cdProduto")), L({"456"}));
        // The address filter takes the masked, dotted form and finds the product whose picking
        // address is 01020305.
        QCOMPARE(coluna(TProduto::Pesquisar(QString(), QString(), QStringLiteral("01.02.03.05")), QStringLiteral("cdProduto")),
                 L({"1001"}));
        // Searching by a box bar code returns the product with that code's quantity in qtEAN, here
        // 12.
        const ResultSet caixa = TProduto::Pesquisar(QStringLiteral("17891234567892"), QString(), QString());
        QCOMPARE(coluna(caixa, QStringLiteral("cdProduto")), L({"456"}));
        QCOMPARE(coluna(caixa, QStringLiteral("qtEAN")), L({"12"}));
        // Text that is not a bar code or a number matches nothing, instead of all rows.
        QVERIFY(TProduto::Pesquisar(QStringLiteral("1 or 1=1"), QString(), QString()).IsEmpty());
    }

    void pesquisarCadastro()
    {
        // Filters are given as rows of field name, lower value and upper value. With no rows every
        // product comes back, ordered by name (Creme Dental, Sabonete, Shampoo) rather than by
        // code.
        ResultSet filtros({Campo{QStringLiteral("nmCampo")}, Campo{QStringLiteral("vlCampo1")}, Campo{QStringLiteral("vlCampo2")}});
        QCOMPARE(coluna(TProduto::PesquisarCadastro(filtros), QStringLiteral("cdProduto")), L({"1001", "456", "789"}));
        // Rows are combined, so a product must pass both the Embalagem range 6 to 12 and the name
        // containing "o". An empty upper value leaves the name filter as a plain contains test.
        filtros.AppendRow({QStringLiteral("Embalagem"), QStringLiteral("6"), QStringLiteral("12")});
        filtros.AppendRow({QStringLiteral("nmProduto"), QStringLiteral("o"), QString()});
        const ResultSet rs = TProduto::PesquisarCadastro(filtros);
        QCOMPARE(coluna(rs, QStringLiteral("cdProduto")), L({"456", "789"}));
        // Liquido is returned as display text, NÃO or SIM, not as a boolean. Product 789 is the
        // liquid one.
        QCOMPARE(coluna(rs, QStringLiteral("Liquido")), QStringList({QStringLiteral("NÃO"), QStringLiteral("SIM")}));
        QCOMPARE(rs.CampoCount(), 18);

        ResultSet endereco({Campo{QStringLiteral("nmCampo")}, Campo{QStringLiteral("vlCampo1")}, Campo{QStringLiteral("vlCampo2")}});
        // An address range from 0102 to 0102 keeps both picking addresses starting with 0102,
        // those of 1001 and 456.
        endereco.AppendRow({QStringLiteral("nmEndereco"), QStringLiteral("0102"), QStringLiteral("0102")});
        QCOMPARE(coluna(TProduto::PesquisarCadastro(endereco), QStringLiteral("cdProduto")), L({"1001", "456"}));

        // A value that does not fit a numeric field raises an error naming the field and quoting
        // the value, instead of being ignored.
        endereco.AppendRow({QStringLiteral("Peso"), QStringLiteral("abc"), QString()});
        QCOMPARE(mensagemDe([&] { TProduto::PesquisarCadastro(endereco); }),
                 QStringLiteral("[TProduto] Valor inválido para o filtro Peso: \"abc\""));
    }

    void lotesEEnderecosDoProduto()
    {
        inserirEstoque(QStringLiteral("99999999"), 456, QStringLiteral("L2"), 3);
        // This reserves 15 units of lot 1 at pallet address 02010101, which should show in
        // QtReservada and lower that row's Saldo.
        cnt().Executar(QStringLiteral("insert into tbEstoqueReserva (cdEndereco, cdLote, qtReservada, cdEstoqueTipo) "
                                      "values (:e, 1, 15, 4)"),
                       {{"e", codigoEndereco(QStringLiteral("02010101"))}});

        ResultSet lotes = TProduto::ListarLotes(456);
        // L2 is listed before L1. qtTotal counts the 3 waiting units inside L2's 8, and qtEspera
        // shows them apart.
        QCOMPARE(coluna(lotes, QStringLiteral("nmLote")), L({"L2", "L1"}));
        QCOMPARE(coluna(lotes, QStringLiteral("qtTotal")), L({"8", "50"}));
        QCOMPARE(coluna(lotes, QStringLiteral("qtEspera")), L({"3", "0"}));
        ResultSet comEstoque = TProduto::ListarLotesEstoque(456);
        QCOMPARE(coluna(comEstoque, QStringLiteral("NmLote")), L({"L2", "L1"}));
        QCOMPARE(coluna(comEstoque, QStringLiteral("Ordem")), L({"1", "2"}));

        ResultSet enderecos = TProduto::ListarEnderecos(456);
        // Localizacao is returned but marked hidden. Endereco carries the text to display,
        // formatted by the kind of address.
        QCOMPARE(nomesMinusculos(enderecos), L({"cdproduto", "lote", "localizacao", "tipo", "quantidade", "qtreservada", "saldo",
                                                "dtfabricacao", "dtvencimento", "entrada", "endereco"}));
        QVERIFY(!enderecos.CampoPorNome(QStringLiteral("Localizacao")).visivel);
        // The waiting address shows as text rather than digits, and the picking address gets the
        // A. mask. Saldo is the quantity less the reservation, so the reserved row keeps 25 after
        // 15 held.
        QCOMPARE(coluna(enderecos, QStringLiteral("Endereco")), L({"02.01.01.01", "Área de Espera", "A.02.03.04", "02.01.01.01"}));
        QCOMPARE(coluna(enderecos, QStringLiteral("Saldo")), L({"5", "3", "10", "25"}));
        QCOMPARE(coluna(enderecos, QStringLiteral("QtReservada")), L({"0", "0", "0", "15"}));
    }

    void formatarEnderecoPorTipo_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("esperado");
        // The kind is matched without regard to case ("pallet", "PALLET"). Segregated, special and
        // waiting addresses have fixed displays under the pallet kind.
        QTest::newRow("picking") << "01020304" << "Flowrack" << "A.02.03.04";
        QTest::newRow("pallet") << "02010101" << "pallet" << "02.01.01.01";
        QTest::newRow("segregado como pallet") << "88888888" << "pallet" << "88.888.888";
        QTest::newRow("especial como pallet") << "77000001" << "PALLET" << "77.777.777";
        QTest::newRow("espera como pallet") << "99999999" << "pallet" << "Área de Espera";
        // An empty kind falls back to looking the address up in the older tables. The waiting
        // address is still recognised even when neither table has it.
        QTest::newRow("tipo das tabelas antigas: pallet") << "02010101" << "" << "02.01.01.01";
        QTest::newRow("tipo das tabelas antigas: picking") << "01020304" << "" << "A.02.03.04";
        QTest::newRow("espera fora das tabelas") << "99999999" << "" << "Área de Espera";
        // An unknown kind returns the digits unchanged, and a blank address stays blank whatever
        // the kind.
        QTest::newRow("tipo desconhecido") << "55000000" << "outro" << "55000000";
        QTest::newRow("em branco") << "" << "pallet" << "";
    }
    void formatarEnderecoPorTipo()
    {
        QFETCH(QString, endereco);
        QFETCH(QString, tipo);
        QFETCH(QString, esperado);
        QCOMPARE(TProduto::FormatarEnderecoPorTipo(endereco, tipo), esperado);
    }

    void segregadoComoFlowrackUsaMascaraDePicking()
    {
        // A segregated address under the flowrack kind is shown with the picking mask, not with
        // its own fixed display.
        QCOMPARE(TProduto::FormatarEnderecoPorTipo(QStringLiteral("88123456"), QStringLiteral("flowrack")),
                 FormatarMascara(QStringLiteral("88123456"), QStringLiteral("L.99.99.99;0;_")));
    }

    void listarEan()
    {
        // Adds twelve extra bar codes to product 1001, with codes 100 down to 89 and names that
        // follow the code.
        for (int i = 0; i < 12; ++i)
            cnt().Executar(QStringLiteral("insert into tbProdutoEAN (CdEan, cdProduto, nmEAN, qtEAN, Principal) values (:c, 1001, :n, 1, 0)"),
                           {{"c", 100 - i}, {"n", QStringLiteral("EAN%1").arg(100 - i)}});
        // All bar codes of a product fold into one row of 21 fields, filled in ascending code
        // order: code 89 lands in EAN01 and 98 in EAN10.
        ResultSet rs = TProduto::ListarEan(1001, 0, {}, 0);
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.CampoCount(), 21);
        QCOMPARE(rs.AsString(QStringLiteral("EAN01")), QStringLiteral("EAN89"));
        QCOMPARE(rs.AsString(QStringLiteral("EAN10")), QStringLiteral("EAN98"));
        // With a last argument of 1 the products come back ordered by name instead of by code.
        QCOMPARE(coluna(TProduto::ListarEan(0, 0, {}, 1), QStringLiteral("NmProduto")), L({"Creme Dental", "Sabonete", "Shampoo"}));
        QCOMPARE(coluna(TProduto::ListarEan(0, 0, {1}, 0), QStringLiteral("CdProduto")), L({"456", "1001"}));
        // With a second argument of 1 the row for 456 holds its box code in EAN02 and a null
        // EAN03. With 2 there is no row at all.
        QCOMPARE(TProduto::ListarEan(456, 2, {}, 0).RecordCount(), 0);
        ResultSet dois = TProduto::ListarEan(456, 1, {}, 0);
        QCOMPARE(dois.AsString(QStringLiteral("EAN02")), QStringLiteral("17891234567892"));
        QVERIFY(dois.IsNull(QStringLiteral("EAN03")));
    }

    void relatoriosDeEstoque()
    {
        ResultSet geral = TProduto::RelatorioEstoqueGeral(QStringLiteral("456"));
        QCOMPARE(geral.RecordCount(), 1);
        // Product 456 reports 55 here because the 3 waiting units are only inserted further down.
        QCOMPARE(geral.AsInteger(QStringLiteral("qtProducao")), 55);
        // An empty product text reports every product with stock. 1001 does not appear.
        QCOMPARE(coluna(TProduto::RelatorioEstoqueGeral(QString()), QStringLiteral("cdProduto")), L({"456", "789"}));

        // Dates are parsed as dd/MM/yyyy and must exist: 31 February is rejected before any query
        // runs, and the start date is checked first.
        QCOMPARE(mensagemDe([] { TProduto::ListarVincendos(QString(), QStringLiteral("31/02/2024"), QStringLiteral("01/01/2030")); }),
                 QStringLiteral("Data Inicial inválida!"));
        QCOMPARE(mensagemDe([] { TProduto::ListarVincendos(QString(), QStringLiteral("01/01/2024"), QStringLiteral("x")); }),
                 QStringLiteral("Data Final inválida!"));
        inserirEstoque(QStringLiteral("99999999"), 456, QStringLiteral("L2"), 3);
        ResultSet vincendos = TProduto::ListarVincendos(QString(), QStringLiteral("01/05/2025"), QStringLiteral("30/06/2025"));
        // Rows of a pallet address come before the waiting area, shown here as "Área Espera". This
        // text differs from the "Área de Espera" given by FormatarEnderecoPorTipo.
        QCOMPARE(coluna(vincendos, QStringLiteral("nmEndereco")), L({"02010101", "Área Espera"}));
        QCOMPARE(coluna(vincendos, QStringLiteral("cdEstoqueTipo")), L({"4", "1"}));

        // An exit dated 10 March for product 789 counts as movement, so 789 must drop out of the
        // March list of products without movement.
        cnt().Executar(QStringLiteral("insert into tbSaida (cdSaida, dtSaida, cdSaidaTipo, cdCliente, cdSaidaStatus) values (1, '2024-03-10', 1, 1, 4)"));
        cnt().Executar(QStringLiteral("insert into tbSaidaProduto (cdSaida, cdProduto, qtSolicitada) values (1, 789, 1)"));
        ResultSet parados = TProduto::ListarProdutoSemMovimentacao(QString(), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
        QCOMPARE(coluna(parados, QStringLiteral("CdProduto")), L({"456", "456", "456"}));
        // The same query over April, with no exit at all, returns 4 rows, and the first argument
        // "1" narrows March to a single row.
        QCOMPARE(TProduto::ListarProdutoSemMovimentacao(QString(), QStringLiteral("01/04/2024"), QStringLiteral("30/04/2024")).RecordCount(), 4);
        QCOMPARE(TProduto::ListarProdutoSemMovimentacao(QStringLiteral("1"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"))
                     .RecordCount(),
                 1);
    }

    void saidasDeCrossDocking()
    {
        // Station 5 belongs to client 1. Exit 10 has two volumes of product 456: volume 100 with
        // status 2 and two check-out rows of 5 and 7, and volume 101 with status 7.
        cnt().ExecutarScript(QStringLiteral(
            "insert into tbCliente (cdCliente, nmCliente) values (1, 'Loja 1');\n"
            "insert into tbEstacaoCliente (cdEstacao, cdCliente, Cor) values (5, 1, 255);\n"
            "insert into tbSaida (cdSaida, dtSaida, cdSaidaTipo, cdCliente, cdSaidaStatus) values (10, '2024-03-10', 2, 1, 1);\n"
            "insert into tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdCaixaTipo, cdVolumeStatus) values (100, 10, 1, 0, 2);\n"
            "insert into tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdCaixaTipo, cdVolumeStatus) values (101, 10, 2, 0, 7);\n"
            "insert into tbSaidaVolumeProduto (cdVolume, cdProduto, qtSolicitada, qtAtendida) values (100, 456, 24, 0);\n"
            "insert into tbSaidaVolumeProduto (cdVolume, cdProduto, qtSolicitada, qtAtendida) values (101, 456, 12, 0);\n"
            "insert into tbSaidaVolumeConferencia (cdVolume, cdProduto, qtConferida) values (100, 456, 5);\n"
            "insert into tbSaidaVolumeConferencia (cdVolume, cdProduto, qtConferida) values (100, 456, 7);\n"));
        auto p = TProduto::PegarProduto(QStringLiteral("456"));
        ResultSet rs = p->ListarSaidas(5);
        QCOMPARE(nomesMinusculos(rs), L({"cdcliente", "nmcliente", "cor", "cdsaida", "cdvolume", "qtsolicitada", "qtatendida", "qtembalagem"}));
        // Only volume 100 is listed for station 5. qtAtendida adds its check-out rows, 5+7=12, and
        // qtEmbalagem is the product's box size of 12.
        QCOMPARE(coluna(rs, QStringLiteral("cdVolume")), L({"100"}));
        QCOMPARE(rs.AsInteger(QStringLiteral("qtAtendida")), 12);
        QCOMPARE(rs.AsInteger(QStringLiteral("qtEmbalagem")), 12);
        // Station 6 is bound to no client, so it gets no rows.
        QVERIFY(p->ListarSaidas(6).IsEmpty());
    }

    // --- saving

    void salvarRecusado_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("codigo") << "codigo" << "Código do Produto inválido!";
        QTest::newRow("embalagem") << "embalagem" << "Quantidade da Embalagem inválida!";
        QTest::newRow("comprimento") << "comprimento" << "Comprimento do Produto inválido!";
        QTest::newRow("peso") << "peso" << "Peso do Produto inválido!";
        // Messages with two lines are thrown whole, while the log check below keeps only the first
        // line.
        QTest::newRow("minimo maior que maximo")
            << "reposicao"
            << "Estoque de Reposição Mínimo inválido!\nO Estoque de Reposição Mínimo não pode ser maior que o Estoque de Reposição Máximo.";
        QTest::newRow("validade de saida") << "validade" << "Validade Mínima para Saída inválida!";
        QTest::newRow("endereco anterior com estoque")
            << "antigo"
            << "O Endereço original do produto ainda possui estoque!\nRemova o estoque do endereço anterior antes de fazer esta alteração.";
        QTest::newRow("endereco de pallet") << "pallet" << "O endereço informado não é um endereço de Picking!";
        QTest::newRow("endereco de outro produto")
            << "outro" << "O endereço informado já está vinculado a outro produto!\n\nCódigo: 1001\nProduto: Creme Dental";
    }
    void salvarRecusado()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensagem);
        // Only 789 has no picking address, so it is the product used for moving to a pallet
        // address or to one already taken. Every other case edits 456.
        const qint64 codigo = caso == u"pallet" || caso == u"outro" ? 789 : 456;
        auto p = TProduto::PegarProduto(QString::number(codigo));
        // Each case breaks exactly one rule, so the message that comes back shows which check
        // rejected the save.
        if (caso == u"codigo")
            p->Codigo = 0;
        else if (caso == u"embalagem")
            p->Embalagem = 0;
        else if (caso == u"comprimento")
            p->Comprimento = -1;
        else if (caso == u"peso")
            p->Peso = 0;
        else if (caso == u"reposicao")
            p->EstoqueMinimo = 10, p->EstoqueMaximo = 5;
        else if (caso == u"validade")
            p->ValidadeMinimaSaida = -1;
        else if (caso == u"antigo")
            mudarPicking(*p, QStringLiteral("03010101"));
        else if (caso == u"pallet")
            mudarPicking(*p, QStringLiteral("02010101"));
        else if (caso == u"outro")
            mudarPicking(*p, QStringLiteral("01020305"));
        THistorico h = historico();
        QCOMPARE(mensagemDe([&] { p->Salvar(h); }), QStringLiteral("[TProduto] ") + mensagem);
        // section(u'\n', 0, 0) keeps the text before the first line break, which is all the log is
        // expected to hold.
        QVERIFY(amb->lerLog().contains(QStringLiteral("[ERROR] [TProduto] ") + mensagem.section(u'\n', 0, 0)));
        // A rejected save writes no history and changes no row: 456 keeps Embalagem 12 and
        // EstoqueMinimo 5, and 789 keeps a null address.
        QCOMPARE(contar(QStringLiteral("tbHistorico")), 0);
        QCOMPARE(contar(QStringLiteral("tbProduto"), QStringLiteral("cdProduto = 456 and Embalagem = 12 and EstoqueMinimo = 5")), 1);
        QCOMPARE(contar(QStringLiteral("tbProduto"), QStringLiteral("cdProduto = 789 and cdEndereco is null")), 1);
        // After the address clash, Salvar puts the object's address back to the one it had before,
        // 0 for 789.
        if (caso == u"outro")
            QCOMPARE(p->CodigoEndereco(), 0); // put back to the previous address (none)
    }

    void salvarEDesvincular()
    {
        auto p = TProduto::PegarProduto(QStringLiteral("789"));
        mudarPicking(*p, QStringLiteral("03010101"));
        p->Altura = 20;
        p->EstoqueMaximo = 20;
        THistorico h = historico();
        p->Salvar(h);
        // Salvar recomputes the volume from the new height of 20 and stores it, giving 2000 for
        // product 789.
        QCOMPARE(p->Volume(), qint64(2000));
        QCOMPARE(contar(QStringLiteral("tbProduto"),
                        QStringLiteral("cdProduto = 789 and Volume = 2000 and EstoqueMaximo = 20 and cdEndereco = ")
                            + QString::number(codigoEndereco(QStringLiteral("03010101")))),
                 1);
        QCOMPARE(observacoes(), L({"Alteração do Cadastro do Produto#789"}));
        // the saved address is now the previous one: saving again is no move
        p->Salvar(h);
        // Saving again with nothing changed still writes a history row, so there are two in total.
        QCOMPARE(contar(QStringLiteral("tbHistorico")), 2);

        // DesvincularPicking reports success and clears the stored address of the product.
        QVERIFY(TProduto::DesvincularPicking(789));
        QCOMPARE(contar(QStringLiteral("tbProduto"), QStringLiteral("cdProduto = 789 and cdEndereco is null")), 1);

        // a product that is not in the database is not created
        TProduto novo;
        // All measures are set to valid values, so the only thing that fails is that code 5000
        // does not exist. Salvar updates a row but never inserts one.
        novo.Codigo = 5000;
        novo.Embalagem = novo.Altura = novo.Largura = novo.Comprimento = novo.Peso = 1;
        QCOMPARE(mensagemDe([&] { novo.Salvar(h); }), QStringLiteral("[TProduto] Produto não encontrado!"));
        QCOMPARE(contar(QStringLiteral("tbHistorico")), 2);
    }

    // --- manufacturers

    void fabricantes()
    {
        // The code is trimmed before lookup. Text that is not a number fails with an invalid-code
        // message, which is kept apart from the not-found message for a number with no match.
        QCOMPARE(TFabricante::PegarFabricante(QStringLiteral(" 2 "))->Nome, QStringLiteral("Outra Fabrica"));
        QCOMPARE(mensagemDe([] { TFabricante::PegarFabricante(QStringLiteral("1 or 1=1")); }),
                 QStringLiteral("Código do Fabricante inválido!"));
        QCOMPARE(mensagemDe([] { TFabricante::PegarFabricante(QStringLiteral("9")); }), QStringLiteral("Fabricante não encontrado!"));
        const QString log = amb->lerLog();
        QVERIFY(log.contains(QStringLiteral("[TFabricante] Código do Fabricante inválido!")));
        QVERIFY(log.contains(QStringLiteral("[TFabricante] Fabricante não encontrado!")));
        // The name search is partial and case-insensitive, and an empty text lists both
        // manufacturers.
        QCOMPARE(coluna(TFabricante::Pesquisar(QStringLiteral("FABRICA")), QStringLiteral("cdFabricante")), L({"1", "2"}));
        QCOMPARE(coluna(TFabricante::Pesquisar(QStringLiteral("outra")), QStringLiteral("cdFabricante")), L({"2"}));
        QCOMPARE(TFabricante::Pesquisar(QString()).RecordCount(), 2);
    }
};

// Runs the suite under a non-GUI application object, so it needs no display.
QTEST_GUILESS_MAIN(TstProdutos)
#include "tst_produtos.moc"
