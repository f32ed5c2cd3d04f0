// Addresses, sectors, address types and control types on the engine of ARVIO_TEST_MOTOR.
#include "ArmazemCadastro.h"
#include "BancoTeste.h"
#include "Erro.h"
#include "MascarasEndereco.h"
#include "TEndereco.h"
#include "TEnderecoSetor.h"
#include "TEnderecoTipo.h"
#include "TProdutoControle.h"

#include <QTest>

using namespace ArmazemCadastro;

class TstEnderecos : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste::Ambiente> amb;

private Q_SLOTS:
    // Builds a fresh environment and loads the baseline rows before every test, so counts such as
    // the five addresses can be relied on in each test regardless of the order tests run in.
    void init()
    {
        amb = std::make_unique<BancoTeste::Ambiente>();
        carregar();
    }
    // Dropping the environment after each test keeps rows written by one test, such as the address
    // made in salvarEndereco, out of the counts checked by the next.
    void cleanup() { amb.reset(); }

    // --- display

    void formatarEndereco_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("esperado");
        // The leading L in the mask turns the first digit pair into a letter by its position, so
        // 01 becomes A: 01020304 gives A.02.03.04.
        QTest::newRow("mascara de picking") << "01020304" << "L.99.99.99;0;_" << "A.02.03.04";
        // With an empty mask the address's own type supplies one; 01020304 is a picking address,
        // so the letter form comes back.
        QTest::newRow("mascara do tipo picking") << "01020304" << "" << "A.02.03.04";
        // 02010101 is a pallet address, whose type mask keeps every pair as digits.
        QTest::newRow("mascara do tipo pallet") << "02010101" << "" << "02.01.01.01";
        // An address not in the table, with no mask given, comes back as it was typed.
        QTest::newRow("endereco desconhecido sem mascara") << "55555555" << "" << "55555555";
        // A blank address stays blank even when a mask is supplied.
        QTest::newRow("endereco em branco") << "" << "L.99.99.99;0;_" << "";
    }
    void formatarEndereco()
    {
        QFETCH(QString, endereco);
        QFETCH(QString, mascara);
        QFETCH(QString, esperado);
        QCOMPARE(TEndereco::FormatarEndereco(endereco, mascara), esperado);
    }

    void mascarasPorNomeDoTipo()
    {
        // Type names are matched without regard to case: PALLET finds the Pallet mask, and under
        // the Picking mask the pair 02 becomes B, giving B.01.01.01.
        const MascarasEndereco m = MascarasEndereco::Ler();
        QCOMPARE(m.Formatar(QStringLiteral("02010101"), QStringLiteral("PALLET")), QStringLiteral("02.01.01.01"));
        QCOMPARE(m.Formatar(QStringLiteral("02010101"), QStringLiteral("Picking")), QStringLiteral("B.01.01.01"));
        // The mask follows the type code passed in, not the address's own type, so the picking
        // address 01020304 is shown in pallet form.
        QCOMPARE(m.FormatarPorCodigoTipo(QStringLiteral("01020304"), TEnderecoTipo::Pallet), QStringLiteral("01.02.03.04"));
        auto e = TEndereco::PegarEndereco(codigoEndereco(QStringLiteral("01020304")));
        // An empty mask argument makes the address fall back to its type's mask.
        QCOMPARE(e->EnderecoFormatado(QString()), QStringLiteral("A.02.03.04"));
    }

    // --- reading one address

    void pegarEndereco()
    {
        const int codigo = codigoEndereco(QStringLiteral("01020304"));
        auto porCodigo = TEndereco::PegarEndereco(codigo);
        QCOMPARE(porCodigo->Endereco, QStringLiteral("01020304"));
        QCOMPARE(porCodigo->Rua.Nome, QStringLiteral("Rua 1"));
        QCOMPARE(porCodigo->Setor.Nome, QStringLiteral("Picking A"));
        QCOMPARE(porCodigo->Tipo.Codigo, TEnderecoTipo::Picking);
        QCOMPARE(porCodigo->Tipo.Nome, QStringLiteral("Picking"));
        // Status is false for a usable address; the blocked 02010102 below reports true.
        QVERIFY(!porCodigo->Status);

        // quotes are removed from the name
        auto porNome = TEndereco::PegarEndereco(0, QStringLiteral("'01020304'"));
        // With code 0 the lookup goes by name, and the surrounding quotes do not stop the match.
        QCOMPARE(porNome->Codigo, codigo);
        // a sector still without control type does not hide its addresses
        QCOMPARE(TEndereco::PegarEndereco(0, QStringLiteral("03010101"))->Setor.Codigo, 3);
        QVERIFY(TEndereco::PegarEndereco(0, QStringLiteral("02010102"))->Status);

        // PegarEnderecoNome takes a LIKE pattern; 0201% matches both pallet addresses and 02010101
        // is the one returned.
        QCOMPARE(TEndereco::PegarEnderecoNome(QStringLiteral("0201%"))->Endereco, QStringLiteral("02010101"));
        // A pattern with no match raises an error whose text carries the pattern as typed.
        QCOMPARE(mensagemDe([] { TEndereco::PegarEnderecoNome(QStringLiteral("77%")); }),
                 QStringLiteral("Endereço(77%) não encontrado!"));
    }

    // Each row is a name that must match no address; the two typed conditions are taken as literal
    // names, not as query text.
    void enderecoInexistente_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("desconhecido") << "55555555";
        QTest::newRow("condicao digitada") << "0 or 1=1";
        QTest::newRow("aspas") << "01020304' or '1'='1";
    }
    void enderecoInexistente()
    {
        QFETCH(QString, nome);
        QCOMPARE(mensagemDe([&] { TEndereco::PegarEndereco(0, nome); }), QStringLiteral("Endereço não encontrado!"));
        // Besides raising, the failed lookup writes an ERROR line tagged TEndereco to the
        // environment's log.
        QVERIFY(amb->lerLog().contains(QStringLiteral("[ERROR] [TEndereco] Endereço não encontrado!")));
        // SearchEndereco answers true when the name is absent and false when it exists, the
        // reverse of a found flag.
        QVERIFY(TEndereco::SearchEndereco(0, nome));
        QVERIFY(!TEndereco::SearchEndereco(0, QStringLiteral("01020304")));
    }

    // --- searches

    void pesquisar()
    {
        // An empty text returns all five addresses; column names are lowercased before comparing,
        // so their case as returned does not matter.
        const ResultSet todos = TEndereco::Pesquisar(QString());
        QCOMPARE(nomesMinusculos(todos),
                 L({"cdendereco", "nmendereco", "cdenderecorua", "nmenderecorua", "cdenderecosetor", "nmenderecosetor",
                              "cdprodutocontrole", "nmprodutocontrole", "cdenderecotipo", "nmenderecotipo", "status"}));
        QCOMPARE(todos.RecordCount(), 5);
        // The third argument is a name pattern: 0102% keeps the two addresses starting with 0102.
        QCOMPARE(coluna(TEndereco::Pesquisar(0, 0, QStringLiteral("0102%"), QString()), QStringLiteral("nmEndereco")),
                 L({"01020304", "01020305"}));
        // A second argument of 2 keeps exactly the two 0201 addresses.
        QCOMPARE(coluna(TEndereco::Pesquisar(0, 2, QString(), QString()), QStringLiteral("nmEndereco")),
                 L({"02010101", "02010102"}));
        // The type pattern pallet% matches the type named Pallet despite the case difference.
        QCOMPARE(coluna(TEndereco::Pesquisar(0, 0, QString(), QStringLiteral("pallet%")), QStringLiteral("nmEndereco")),
                 L({"02010101", "02010102"}));
        // a typed letter is stored as its alphabet position
        QCOMPARE(coluna(TEndereco::Pesquisar(QStringLiteral("a.02.03.04")), QStringLiteral("nmEndereco")), L({"01020304"}));
        // The prefix a.02 is read as 0102, so within the sector given as 1 both 010203 addresses
        // match.
        QCOMPARE(coluna(TEndereco::PesquisarSetor(0, 1, QStringLiteral("a.02")), QStringLiteral("nmEndereco")),
                 L({"01020304", "01020305"}));
        // The same prefix finds nothing in sector 2, whose addresses all start with 02.
        QVERIFY(TEndereco::PesquisarSetor(0, 2, QStringLiteral("a.02")).IsEmpty());
    }

    // Tipo 1 and 2 pick one address type and 3 takes both; status 0 keeps unblocked addresses, 1
    // blocked ones and 3 any; uso T takes all, O those linked to a product and D those that are
    // free.
    void listarEnderecos_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("uso");
        QTest::addColumn<QList<int>>("setores");
        QTest::addColumn<QStringList>("esperado");
        const QStringList todos = L({"01020304", "01020305", "02010101", "02010102", "03010101"});
        QTest::newRow("tipo 3 e status 3: todos") << "0" << "99999999" << 3 << 3 << "T" << QList<int>() << todos;
        // Picking and unblocked: 03010101 is a picking address too, while no pallet address
        // appears.
        QTest::newRow("picking utilizaveis") << "0" << "99999999" << 1 << 0 << "T" << QList<int>()
                                             << L({"01020304", "01020305", "03010101"});
        QTest::newRow("pallet bloqueados") << "0" << "99999999" << 2 << 1 << "T" << QList<int>() << L({"02010102"});
        QTest::newRow("pallet qualquer status") << "0" << "99999999" << 2 << 3 << "T" << QList<int>()
                                                << L({"02010101", "02010102"});
        // Only the two addresses linked to a product count as occupied.
        QTest::newRow("ocupados por produto") << "0" << "99999999" << 3 << 3 << "O" << QList<int>()
                                              << L({"01020304", "01020305"});
        // Of sectors 1 and 3, only 03010101 is free, since both sector 1 addresses are linked to a
        // product.
        QTest::newRow("livres nos setores 1 e 3") << "0" << "99999999" << 3 << 3 << "D" << QList<int>{1, 3}
                                                  << L({"03010101"});
        // Letters are converted in both bounds: a.02 becomes 0102 and A.02.03.99 becomes 01020399,
        // which spans 01020304 and 01020305.
        QTest::newRow("faixa com letra") << "a.02" << "A.02.03.99" << 3 << 3 << "T" << QList<int>()
                                         << L({"01020304", "01020305"});
    }
    void listarEnderecos()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(int, tipo);
        QFETCH(int, status);
        QFETCH(QString, uso);
        QFETCH(QList<int>, setores);
        QFETCH(QStringList, esperado);
        const ResultSet rs = TEndereco::ListarEnderecos(inicio, fim, tipo, status, setores, uso);
        QCOMPARE(coluna(rs, QStringLiteral("nmEndereco")), esperado);
        QCOMPARE(nomesMinusculos(rs), L({"cdendereco", "nmendereco", "cdproduto", "nmproduto", "volume", "mascara",
                                                   "status", "nmenderecotipo", "nmenderecosetor", "estoque"}));
    }

    // The blocked 02010102 never appears, so the unfiltered list holds four addresses.
    void listarEnderecoResumida_data()
    {
        using F = FiltroEnderecoResumida;
        QTest::addColumn<int>("paridade");
        QTest::addColumn<int>("exclusao");
        QTest::addColumn<int>("statusInventario");
        QTest::addColumn<bool>("semEstoque");
        QTest::addColumn<QStringList>("esperado");
        const QStringList utilizaveis = L({"01020304", "01020305", "02010101", "03010101"});
        QTest::newRow("sem filtro") << int(F::Paridade::Todos) << int(F::Exclusao::Nenhuma) << 0 << false << utilizaveis;
        // Only addresses holding no stock remain: 01020305 and 03010101.
        QTest::newRow("so sem estoque") << int(F::Paridade::Todos) << int(F::Exclusao::Nenhuma) << 0 << true
                                        << L({"01020305", "03010101"});
        // With levels 7 to 8 the last two digits decide parity: 04 is even, while 05 and the three
        // addresses ending in 01 are odd.
        QTest::newRow("par no ultimo nivel") << int(F::Paridade::Par) << int(F::Exclusao::Nenhuma) << 0 << false
                                             << L({"01020304"});
        QTest::newRow("impar no ultimo nivel") << int(F::Paridade::Impar) << int(F::Exclusao::Nenhuma) << 0 << false
                                               << L({"01020305", "02010101", "03010101"});
        // Inventory status 0 counts as open here, so 01020305, listed in that day's inventory, is
        // left out.
        QTest::newRow("fora de inventario aberto do dia") << int(F::Paridade::Todos) << int(F::Exclusao::NaoCancelados) << 0 << false
                                                          << L({"01020304", "02010101", "03010101"});
        // With status 3 the inventory, named cancelled in this row, no longer removes 01020305.
        QTest::newRow("inventario cancelado nao exclui") << int(F::Paridade::Todos) << int(F::Exclusao::NaoCancelados) << 3 << false
                                                         << utilizaveis;
        // EmContagem excludes only when the inventory has status 1, so status 0 removes nothing.
        QTest::newRow("so inventario em contagem exclui") << int(F::Paridade::Todos) << int(F::Exclusao::EmContagem) << 0 << false
                                                          << utilizaveis;
        QTest::newRow("em contagem") << int(F::Paridade::Todos) << int(F::Exclusao::EmContagem) << 1 << false
                                     << L({"01020304", "02010101", "03010101"});
    }
    void listarEnderecoResumida()
    {
        QFETCH(int, paridade);
        QFETCH(int, exclusao);
        QFETCH(int, statusInventario);
        QFETCH(bool, semEstoque);
        QFETCH(QStringList, esperado);
        const QDate dia(2024, 5, 6);
        // Inventory 1 is dated on the same day the filter uses, and 01020305 is its only address;
        // the row's status decides whether exclusion applies.
        cnt().Executar(QStringLiteral("insert into Inventario (CodInventario, Data, TipoInventario, Status) values (1, :d, 2, :s)"),
                       {{"d", dia}, {"s", statusInventario}});
        cnt().Executar(QStringLiteral("insert into InventarioEndereco (CodInventario, Localizacao) values (1, '01020305')"));
        FiltroEnderecoResumida f;
        f.paridade = FiltroEnderecoResumida::Paridade(paridade);
        // Levels 7 and 8 are the positions of the last digit pair of an eight-digit name, where
        // parity is tested.
        f.nivelInicial = 7;
        f.nivelFinal = 8;
        f.exclusao = FiltroEnderecoResumida::Exclusao(exclusao);
        f.data = dia;
        const ResultSet rs = TEndereco::ListarEnderecoResumida(f, semEstoque);
        QCOMPARE(coluna(rs, QStringLiteral("NmEndereco")), esperado);
        QCOMPARE(nomesMinusculos(rs),
                 L({"cdendereco", "nmendereco", "cdenderecosetor", "nmenderecosetor", "nmenderecotipo", "estoque"}));
    }

    // Bounds are compared as names: 01020305 to 02999999 takes 01020305 and 02010101, while
    // 02010102 is blocked and drops out.
    void faixaDaListaResumida()
    {
        FiltroEnderecoResumida f;
        f.enderecoInicial = QStringLiteral("01020305");
        f.enderecoFinal = QStringLiteral("02999999");
        QCOMPARE(coluna(TEndereco::ListarEnderecoResumida(f, false), QStringLiteral("NmEndereco")),
                 L({"01020305", "02010101"}));
        // A typed condition in the end bound is treated as a plain value and yields no rows.
        f.enderecoFinal = QStringLiteral("0' or '1'='1");
        QVERIFY(TEndereco::ListarEnderecoResumida(f, false).IsEmpty());
    }

    // --- occupation

    void ocupacaoEMapeamento()
    {
        // 02010101 sits in sector 2, whose SNGPC flag is set; an unknown address answers false
        // instead of raising.
        QVERIFY(TEndereco::IsEnderecoControleSNGPC(QStringLiteral("02010101")));
        QVERIFY(!TEndereco::IsEnderecoControleSNGPC(QStringLiteral("01020304")));
        QVERIFY(!TEndereco::IsEnderecoControleSNGPC(QStringLiteral("55555555")));

        // One row per address type; for type 1, one address in use out of 3 yields PercUsage 33.
        ResultSet mapa = TEndereco::MapeamentoCD();
        QCOMPARE(mapa.RecordCount(), 2);
        QVERIFY(mapa.Locate({QStringLiteral("CdEnderecoTipo")}, {1}));
        QCOMPARE(mapa.AsInteger(QStringLiteral("TotEnd")), 3);
        QCOMPARE(mapa.AsInteger(QStringLiteral("Usage")), 1);
        QCOMPARE(mapa.AsInteger(QStringLiteral("PercUsage")), 33);
        QCOMPARE(mapa.AsInteger(QStringLiteral("Estoque")), 10);
        QVERIFY(mapa.Locate({QStringLiteral("CdEnderecoTipo")}, {2}));
        QCOMPARE(mapa.AsInteger(QStringLiteral("PercUsage")), 100);
        QCOMPARE(mapa.AsInteger(QStringLiteral("Estoque")), 52);

        // Only picking addresses are listed, and the last column is named volume m3.
        ResultSet end = TEndereco::ListarEnderecamento(QString(), 0);
        QCOMPARE(coluna(end, QStringLiteral("nmEndereco")), L({"01020304", "01020305", "03010101"}));
        QCOMPARE(nomesMinusculos(end).last(), QStringLiteral("volume m3"));
        end.First();
        QCOMPARE(end.AsInteger(QStringLiteral("estoque")), 10);
        QCOMPARE(end.AsFloat(QStringLiteral("Volume m3")), 0.06);
        // Filter text 1 together with a second argument of 1 leaves no address.
        QCOMPARE(coluna(TEndereco::ListarEnderecamento(QStringLiteral("1"), 1), QStringLiteral("nmEndereco")), QStringList());
        // A second argument of 1 alone narrows the list to 03010101.
        QCOMPARE(coluna(TEndereco::ListarEnderecamento(QString(), 1), QStringLiteral("nmEndereco")), L({"03010101"}));

        // Sector 2 occupied addresses come one row per stock line, so 02010101 appears twice, with
        // 45 and 7.
        ResultSet ocupacao = TEndereco::GetEnderecoOcupacao({2}, QStringLiteral("O"), QString(), QString());
        QCOMPARE(coluna(ocupacao, QStringLiteral("NmEndereco")), L({"02010101", "02010101"}));
        QCOMPARE(coluna(ocupacao, QStringLiteral("Estoque")), L({"45", "7"}));
        // Here D means no stock, so 01020305 counts as free even though listarEnderecos treats it
        // as occupied by product; listing starts at the given name.
        QCOMPARE(coluna(TEndereco::GetEnderecoOcupacao({}, QStringLiteral("D"), QStringLiteral("01020305"), QString()),
                        QStringLiteral("NmEndereco")),
                 L({"01020305", "02010102", "03010101"}));
    }

    // Product 1001 was received yesterday in status 2, which keeps it out of the one-period
    // result; 456 remains with its stock of 10 plus 45, that is 55.
    void analiseUsoPicking()
    {
        const QDate ontem = QDate::currentDate().addDays(-1);
        cnt().Executar(QStringLiteral("insert into TbEntrada (CdEntrada, DtEntrada, CdEntradaStatus) values (1, :d, 2)"), {{"d", ontem}});
        cnt().Executar(QStringLiteral("insert into TbEntradaProduto (CdEntrada, CdProduto, QtEntrada) values (1, 1001, 5)"));
        ResultSet rs = TEndereco::AnaliseUsoPicking(QString(), 1);
        QCOMPARE(coluna(rs, QStringLiteral("CdProduto")), L({"456"}));
        QCOMPARE(rs.AsInteger(QStringLiteral("Estoque")), 55);
        // the receipt lies within a longer period as well; an older one leaves both products idle
        QCOMPARE(TEndereco::AnaliseUsoPicking(QString(), 12).RecordCount(), 1);
        // Moving the receipt 40 days back puts it outside a period of 1, so both products come
        // back.
        cnt().Executar(QStringLiteral("update TbEntrada set DtEntrada = :d"), {{"d", QDate::currentDate().addDays(-40)}});
        QCOMPARE(TEndereco::AnaliseUsoPicking(QString(), 1).RecordCount(), 2);
    }

    // --- writing addresses

    void salvarEndereco()
    {
        // Code 0 marks a new address; volume 8 and status true reach tbEndereco as Volume 8 and
        // Status 1.
        THistorico h = historico();
        TEndereco novo(0, QStringLiteral("04010101"), 8, true);
        novo.Setor.Codigo = 1;
        novo.Rua.Codigo = 1;
        // A save writes two tables: Endereco keeps the sector code in Cod_Tipo, and tbEndereco
        // keeps the address row proper.
        novo.Salvar(h);
        QVERIFY(novo.Codigo > 0);
        QCOMPARE(contar(QStringLiteral("Endereco"), QStringLiteral("Localizacao = '04010101' and Cod_Tipo = 1")), 1);
        QCOMPARE(contar(QStringLiteral("tbEndereco"), QStringLiteral("nmEndereco = '04010101' and Status = 1 and Volume = 8")), 1);

        novo.Setor.Codigo = 3;
        novo.Status = false;
        // The second save reuses the code set by the first, so it updates both rows instead of
        // adding one.
        novo.Salvar(h);
        QCOMPARE(contar(QStringLiteral("Endereco"), QStringLiteral("Localizacao = '04010101' and Cod_Tipo = 3")), 1);
        QCOMPARE(contar(QStringLiteral("tbEndereco"), QStringLiteral("nmEndereco = '04010101' and Status = 0 and cdEnderecoSetor = 3")), 1);
        const QString c = QString::number(novo.Codigo);
        // Each save adds a history note ending in # and the address code, first for the insert and
        // then for the change.
        QCOMPARE(observacoes(),
                 QStringList({QStringLiteral("Novo Cadastro de Rua de Picking#") + c, QStringLiteral("Alteração  Cadastro de Rua de Picking#") + c}));

        // A name with a quote is rejected before any write, so the count below is the five
        // baseline addresses plus the one saved above.
        QCOMPARE(mensagemDe([&] {
                     TEndereco ruim(0, QStringLiteral("04'01"), 0, false);
                     ruim.Salvar(h);
                 }),
                 QStringLiteral("[TEndereco] Endereço inválido: \"04'01\"."));
        QCOMPARE(contar(QStringLiteral("Endereco")), 6);
    }

    void criarEMudarSetor()
    {
        // Creates 05010101, which ends up with sector 2 and type 2.
        TEndereco::SalvarCreateEnd(QStringLiteral("05010101"), 1, 2);
        QCOMPARE(contar(QStringLiteral("tbEndereco"), QStringLiteral("nmEndereco = '05010101' and cdEnderecoSetor = 2 and cdEnderecoTipo = 2")), 1);
        // Creating the same name a second time raises an error and logs it under TEndereco.
        QCOMPARE(mensagemDe([] { TEndereco::SalvarCreateEnd(QStringLiteral("05010101"), 1, 2); }).isEmpty(), false);
        QVERIFY(amb->lerLog().contains(QStringLiteral("[ERROR] [TEndereco] ")));

        // UpdateSetor rewrites the sector in both tables and writes no history row.
        TEndereco::UpdateSetor(QStringLiteral("05010101"), 3);
        QCOMPARE(contar(QStringLiteral("Endereco"), QStringLiteral("Localizacao = '05010101' and Cod_Tipo = 3")), 1);
        QCOMPARE(contar(QStringLiteral("tbEndereco"), QStringLiteral("nmEndereco = '05010101' and cdEnderecoSetor = 3")), 1);
        QCOMPARE(contar(QStringLiteral("tbHistorico")), 0);
    }

    // An address linked to a product can be neither blocked nor deleted; one holding stock cannot
    // be deleted.
    void bloquearEExcluirRecusados_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("excluir");
        QTest::addColumn<QString>("motivo");
        const QString produto = QStringLiteral("Procedimento não autorizado. Existem Produto(s) vinculado(s) a este Endereço.");
        QTest::newRow("bloquear picking de produto") << "01020304" << false << produto;
        QTest::newRow("excluir picking de produto") << "01020305" << true << produto;
        QTest::newRow("excluir endereco com estoque") << "02010101" << true
                                                      << QStringLiteral("Procedimento não autorizado. Existe estoque neste Endereço.");
    }
    void bloquearEExcluirRecusados()
    {
        QFETCH(QString, endereco);
        QFETCH(bool, excluir);
        QFETCH(QString, motivo);
        THistorico h = historico();
        const int codigo = codigoEndereco(endereco);
        const QString mensagem = mensagemDe([&] {
            if (excluir)
                TEndereco::Excluir(codigo, h);
            else
                TEndereco::BlockAddress(codigo, h);
        });
        // The error shown joins prefix and reason with a newline, while the log line joins them
        // with a space.
        QCOMPARE(mensagem, QStringLiteral("Ocorreu um erro:\n") + motivo);
        QVERIFY(amb->lerLog().contains(QStringLiteral("[TEndereco] Ocorreu um erro: ") + motivo));
        // After a refusal the address is still unblocked, no address is removed and no history is
        // written.
        QCOMPARE(contar(QStringLiteral("tbEndereco"), QStringLiteral("nmEndereco = '") + endereco + QStringLiteral("' and coalesce(Status, 0) = 0")), 1);
        QCOMPARE(contar(QStringLiteral("Endereco")), 5);
        QCOMPARE(contar(QStringLiteral("tbHistorico")), 0);
    }

    // 03010101 holds no stock and no product, so both blocking and deletion go through.
    void bloquearEExcluir()
    {
        THistorico h = historico();
        const int codigo = codigoEndereco(QStringLiteral("03010101"));
        TEndereco::BlockAddress(codigo, h);
        QCOMPARE(contar(QStringLiteral("tbEndereco"), QStringLiteral("nmEndereco = '03010101' and Status = 1")), 1);
        TEndereco::Excluir(codigo, h);
        QCOMPARE(contar(QStringLiteral("Endereco"), QStringLiteral("Localizacao = '03010101'")), 0);
        QCOMPARE(contar(QStringLiteral("tbEndereco"), QStringLiteral("nmEndereco = '03010101'")), 0);
        const QString c = QString::number(codigo);
        // Notes are written in call order: the block first, then the deletion, each ending in the
        // address code.
        QCOMPARE(observacoes(), QStringList({QStringLiteral("Endereço bloqueado: #") + c, QStringLiteral("Exclusão de Endereço#") + c}));
    }

    // --- sectors

    void pesquisarSetores()
    {
        // Only sectors 1 and 2 are listed; sector 3, which has no control type, is absent.
        const ResultSet todos = TEnderecoSetor::Pesquisar(QString(), QString(), QString());
        QCOMPARE(coluna(todos, QStringLiteral("cdEnderecoSetor")), L({"1", "2"}));
        QCOMPARE(nomesMinusculos(todos), L({"cdenderecosetor", "nmenderecosetor", "cdprodutocontrole", "nmprodutocontrole",
                                                      "exigirlote", "separacaoconf", "controlsngpc", "beeplotesngpc"}));
        QCOMPARE(coluna(TEnderecoSetor::Pesquisar(QString(), QStringLiteral("pallet%"), QString()), QStringLiteral("cdEnderecoSetor")),
                 L({"2"}));
        QCOMPARE(coluna(TEnderecoSetor::Pesquisar(QString(), QString(), QStringLiteral("1")), QStringLiteral("cdEnderecoSetor")),
                 L({"1"}));
        // Pesquisar2 matches the name text anywhere in it, so LLET finds Pallet B; the third
        // argument narrows by code.
        QCOMPARE(coluna(TEnderecoSetor::Pesquisar2(QString(), QStringLiteral("LLET"), QStringLiteral("2")), QStringLiteral("cdEnderecoSetor")),
                 L({"2"}));
        QVERIFY(TEnderecoSetor::Pesquisar2(QString(), QStringLiteral("LLET"), QStringLiteral("1")).IsEmpty());
        // A typed condition in the code field returns no rows instead of every sector.
        QVERIFY(TEnderecoSetor::Pesquisar(QStringLiteral("1 or 1=1"), QString(), QString()).IsEmpty());

        ResultSet lista = TEnderecoSetor::ListarEnderecoSetor();
        // This list does include sector 3, with its single address, hence TotEnd 2, 2 and 1.
        QCOMPARE(coluna(lista, QStringLiteral("TotEnd")), L({"2", "2", "1"}));

        auto setor = TEnderecoSetor::PegarSetor(2);
        QCOMPARE(setor->Nome, QStringLiteral("Pallet B"));
        // Sector 2 has SNGPC and lot demand on, automatic conference and lot beep off.
        QVERIFY(setor->SNGPC && setor->ExigirLote && !setor->ConfAuto && !setor->BeepLoteSNGPC);
        QCOMPARE(setor->Controle()->Nome, QStringLiteral("Controlado"));
        // Clearing the control object also sets the ProdutoControle code to 0.
        setor->SetControle(nullptr);
        QCOMPARE(setor->ProdutoControle, 0);
        // PegarSetor rejects sector 3, raises and logs the message under TEnderecoSetor.
        QCOMPARE(mensagemDe([] { TEnderecoSetor::PegarSetor(3); }), QStringLiteral("Código de Setor de Endereço inválido!"));
        QVERIFY(amb->lerLog().contains(QStringLiteral("[TEnderecoSetor] Código de Setor de Endereço inválido!")));
    }

    void salvarEExcluirSetor()
    {
        THistorico h = historico();
        // The apostrophe must reach the database intact; the check doubles it inside its SQL
        // literal.
        TEnderecoSetor setor(0, QStringLiteral("Setor D'Água"));
        setor.SetControle(std::make_unique<TProdutoControle>(2, QStringLiteral("Controlado")));
        setor.ConfAuto = true;
        // The first save assigns the next code, 4, writing a Tipo row marked S and a
        // tbEnderecoSetor row where ConfAuto becomes SeparacaoConf 1.
        setor.Salvar(h);
        QCOMPARE(setor.Codigo, 4);
        QCOMPARE(contar(QStringLiteral("Tipo"), QStringLiteral("Cod_Tipo = 4 and Descricao = 'Setor D''Água' and Tipo_Rep = 'S'")), 1);
        QCOMPARE(contar(QStringLiteral("tbEnderecoSetor"),
                        QStringLiteral("cdEnderecoSetor = 4 and cdProdutoControle = 2 and SeparacaoConf = 1 and ExigirLote = 0")),
                 1);
        setor.Nome = QStringLiteral("Setor D");
        // Saving again with code 4 renames in place; the table still has four sectors.
        setor.Salvar(h);
        QCOMPARE(contar(QStringLiteral("tbEnderecoSetor"), QStringLiteral("cdEnderecoSetor = 4 and nmEnderecoSetor = 'Setor D'")), 1);
        QCOMPARE(contar(QStringLiteral("tbEnderecoSetor")), 4);

        // Deleting an in-use sector logs two lines, the linked-address reason and the final
        // refusal, and shows the user only the refusal, with a newline.
        const QString emUso = mensagemDe([&] { TEnderecoSetor::Excluir(1, h); });
        QCOMPARE(emUso, QStringLiteral("Operação inválida!\nExistem vínculos que impedem a exclusão deste Setor."));
        const QString log = amb->lerLog();
        QVERIFY(log.contains(QStringLiteral("[TEnderecoSetor] Procedimento não autorizado. Existem endereço(s) vinculado(s) a este Endereço.")));
        QVERIFY(log.contains(QStringLiteral("[TEnderecoSetor] Operação inválida! Existem vínculos que impedem a exclusão deste Setor.")));
        QCOMPARE(contar(QStringLiteral("Tipo")), 4);

        // An unused sector is removed from both Tipo and tbEnderecoSetor.
        TEnderecoSetor::Excluir(4, h);
        QCOMPARE(contar(QStringLiteral("Tipo"), QStringLiteral("Cod_Tipo = 4")), 0);
        QCOMPARE(contar(QStringLiteral("tbEnderecoSetor"), QStringLiteral("cdEnderecoSetor = 4")), 0);
        // Insert, change and delete each leave one note, in that order, ending in #4.
        QCOMPARE(observacoes(), QStringList({QStringLiteral("Inclusão de Novo Setor de Endereço#4"),
                                             QStringLiteral("Alteração do Cadastro de Setor de Endereços#4"),
                                             QStringLiteral("Exclusão de Setor de Endereços#4")}));
    }

    // --- address types and control types

    void tiposDeEndereco()
    {
        ResultSet lista = TEnderecoTipo::ListarEnderecoTipo();
        QCOMPARE(nomesMinusculos(lista), L({"cdenderecotipo", "nmenderecotipo", "mascara", "volumepadrao"}));
        QCOMPARE(coluna(lista, QStringLiteral("VolumePadrao")), L({"0", "0"}));
        QCOMPARE(TEnderecoTipo::PegarEnderecoTipo(2)->Nome, QStringLiteral("Pallet"));
        // An unknown type code raises instead of returning an empty object.
        QCOMPARE(mensagemDe([] { TEnderecoTipo::PegarEnderecoTipo(9); }), QStringLiteral("Código do Tipo de Endereço inválido!"));
        QCOMPARE(coluna(TEnderecoTipo::Pesquisar(QString(), QStringLiteral("pal%")), QStringLiteral("CdEnderecoTipo")), L({"2"}));

        THistorico h = historico();
        TEnderecoTipo tipo(0, QStringLiteral("Blocado"), 12);
        // A new type takes code 3; the second save updates it, so the table holds three types.
        tipo.Salvar(h);
        QCOMPARE(tipo.Codigo, 3);
        tipo.VolumePadrao = 15;
        tipo.Salvar(h);
        QCOMPARE(contar(QStringLiteral("tbEnderecoTipo")), 3);
        QCOMPARE(TEnderecoTipo::PegarEnderecoTipo(3)->VolumePadrao, 15);

        // Type 1 is used by addresses, so deletion is refused with a user message and a log line
        // of the reason.
        QCOMPARE(mensagemDe([&] { TEnderecoTipo::Excluir(1, h); }),
                 QStringLiteral("Operação inválida!\nExistem vínculos que impedem a exclusão deste Tipo de Endereço."));
        QVERIFY(amb->lerLog().contains(
            QStringLiteral("[TEnderecoTipo] Procedimento não autorizado. Existem endereço(s) vinculado(s) a este Tipo de Endereço.")));
        TEnderecoTipo::Excluir(3, h);
        QCOMPARE(contar(QStringLiteral("tbEnderecoTipo")), 2);
        QCOMPARE(observacoes(), QStringList({QStringLiteral("Inclusão de Novo Tipo de Endereço#3"),
                                             QStringLiteral("Alteração do Cadastro de Tipo de Endereços#3"),
                                             QStringLiteral("Exclusão de Tipo de Endereços#3")}));
    }

    void controles()
    {
        QCOMPARE(coluna(TProdutoControle::ListarControles(), QStringLiteral("nmProdutoControle")), L({"Normal", "Controlado"}));
        QCOMPARE(TProdutoControle::PegarProdutoControle(2)->Nome, QStringLiteral("Controlado"));
        // Unlike the sector and type lookups, an unknown control code raises nothing and returns
        // an object with code 0 and empty name.
        auto nenhum = TProdutoControle::PegarProdutoControle(99);
        QCOMPARE(nenhum->Codigo, 0);
        QVERIFY(nenhum->Nome.isEmpty());
    }
};

// Expands to a main that runs every test slot of TstEnderecos without a GUI application.
QTEST_GUILESS_MAIN(TstEnderecos)
#include "tst_enderecos.moc"
