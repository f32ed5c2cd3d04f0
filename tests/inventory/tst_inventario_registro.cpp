// The inventory record: saving header and scope (new, changed, cancelled) with history and
// start totals, status changes, deletion, reading and listing.
#include "BancoTeste.h"
#include "Erro.h"
#include "FinalizacaoInventario.h"
#include "InventarioCodigos.h"
#include "TInventario.h"
#include "tst_inventario_armazem.h"

#include <QDir>
#include <QTest>

using namespace Armazem;

namespace {

TInventario novo(int tipo, const QDate &data = QDate::currentDate())
{
    TInventario inv;
    inv.Data = data;
    inv.Tipo = tipo;
    inv.Usuario = QStringLiteral("ana");
    return inv;
}

EscopoInventario enderecos(const QStringList &lista)
{
    EscopoInventario e;
    e.Enderecos = lista;
    return e;
}

EscopoInventario produtos(const QList<qint64> &lista)
{
    EscopoInventario e;
    e.Produtos = lista;
    return e;
}

QString ultimoHistorico()
{
    return cnt().Escalar(QStringLiteral("select Observacao from tbHistorico order by cdHistorico desc limit 1")).toString();
}

QStringList escopoEnderecos(int codigo)
{
    QStringList lista;
    ResultSet rs = cnt().Abrir(QStringLiteral("select Localizacao from InventarioEndereco where CodInventario = :c order by Localizacao"),
                               {{"c", codigo}});
    for (rs.First(); !rs.Eof(); rs.Next())
        lista << rs.AsString(QStringLiteral("Localizacao"));
    return lista;
}

void segregado(const QString &endereco, int motivo, qint64 produto, int quantidade)
{
    cnt().Executar(QStringLiteral("insert into EstoqueSegregado (Localizacao, CodMotivo, CodProduto, Lote, Quantidade) values (:e, :m, :p, 'S', :q)"),
                   {{"e", endereco}, {"m", motivo}, {"p", produto}, {"q", quantidade}});
}

int estoqueEm(qint64 produto, const QString &endereco)
{
    return contar(QStringLiteral("select coalesce(sum(QUANTIDADE), -1) from ESTOQUE where COD_PROD = :p and LOCALIZACAO = :e"),
                  {{"p", produto}, {"e", endereco}});
}

}

class TstInventarioRegistro : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteArmazem> amb;

private Q_SLOTS:
    void init() { amb = std::make_unique<AmbienteArmazem>(); }
    void cleanup() { amb.reset(); }

    // Statements name the stored codes; a name that is none is refused, not sent.
    void codigosNasInstrucoes_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("status") << QStringLiteral("Status in ({Aberto}, {EmContagem}) and x <> {Cancelado}")
                                << QStringLiteral("Status in (0, 1) and x <> 3");
        QTest::newRow("itens e tipos") << QStringLiteral("it.Status < {Fechado} and t = {Geografico}") << QStringLiteral("it.Status < 2 and t = 2");
        QTest::newRow("sem nomes") << QStringLiteral("select 1") << QStringLiteral("select 1");
        QTest::newRow("nome desconhecido") << QStringLiteral("Status = {Fechada}") << QStringLiteral("Código desconhecido na instrução: {Fechada}");
    }
    void codigosNasInstrucoes()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QString obtido;
        try {
            obtido = InventarioCodigos::Sql(texto);
        } catch (const Erro &e) {
            obtido = e.mensagem();
        }
        QCOMPARE(obtido, esperado);
    }

    void salvarNovoGeografico()
    {
        // Type 2 matches the {Geografico} code. The new record keeps Codigo 0, so SalvarEscopo
        // inserts it and returns the new code (1 in a fresh environment). The Salvar that follows
        // returns 1 and logs an inclusion tagged "(0)". salvarAlterado shows the other case: with
        // Codigo 1 the same call returns 0.
        TInventario inv = novo(2);
        QCOMPARE(inv.SalvarEscopo(enderecos({QStringLiteral("01010101"), QStringLiteral("01010102")})), 1);
        THistorico h = historico();
        QCOMPARE(inv.Salvar(h), 1);
        QCOMPARE(TInventario::MensagemNovoInventario(1), QStringLiteral("Novo Inventário Criado. Código: 1"));
        QCOMPARE(ultimoHistorico(), QStringLiteral("Inclusão de Novo Inventário(0)"));
        // contar returns the first value of the query, so this checks that the history row's
        // cdRegistro is 0, not that the table is empty.
        QCOMPARE(contar(QStringLiteral("select cdRegistro from tbHistorico")), 0);
        QCOMPARE(escopoEnderecos(1), (QStringList{QStringLiteral("01010101"), QStringLiteral("01010102")}));
        auto gravado = TInventario::PegarInventario(1);
        QCOMPARE(gravado->Status, 0);
        QCOMPARE(gravado->Tipo, 2);
        QCOMPARE(gravado->Usuario, QStringLiteral("ana"));
        // A geographic save stamps Inicio and takes start totals at once. This test inserts no
        // stock, so the four totals come from the stock the environment already holds for the two
        // scoped addresses.
        QVERIFY(gravado->Inicio.isValid());
        QCOMPARE(gravado->QtdPrdIniInv, 3);
        QCOMPARE(gravado->QtdUnIniInv, 15);
        QCOMPARE(gravado->QtdPrdIniEst, 1);
        QCOMPARE(gravado->QtdUnIniEst, 25);
        // Statement files are a development aid only.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("AtualizaInventario.Sql"))));
    }

    // Type 1 is by product. The list repeats 100, but only two InventarioProduto rows are written,
    // so duplicates collapse. This type leaves Inicio unset and the start totals null.
    void salvarNovoPorProdutoSemTotais()
    {
        TInventario inv = novo(1);
        inv.SalvarEscopo(produtos({100, 200, 100}));
        THistorico h = historico();
        inv.Salvar(h);
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioProduto where CodInventario = 1")), 2);
        auto gravado = TInventario::PegarInventario(1);
        QVERIFY(!gravado->Inicio.isValid());
        QCOMPARE(contar(QStringLiteral("select count(*) from Inventario where QtdProdIniInv is null")), 1);
    }

    // Type 0 with an empty scope takes every active address, which is four in this environment,
    // sorted by escopoEnderecos.
    void geralTomaEnderecosAtivos()
    {
        TInventario inv = novo(0);
        inv.SalvarEscopo(EscopoInventario());
        const QStringList ativos{QStringLiteral("01010101"), QStringLiteral("01010102"), QStringLiteral("02010101"),
                                 QStringLiteral("02010102")};
        QCOMPARE(escopoEnderecos(1), ativos);
        // Every save rewrites the scope from the addresses active at that moment.
        cnt().Executar(QStringLiteral("update tbEndereco set Status = 1 where nmEndereco = '02010102'"));
        TInventario alterado = novo(0);
        alterado.Codigo = 1;
        alterado.SalvarEscopo(EscopoInventario());
        QCOMPARE(escopoEnderecos(1), ativos.mid(0, 3));
    }

    // Codigo 1 makes both saves update the existing row rather than add one. The new date, three
    // days ahead, passes the not-in-the-past check. The scope list replaces the stored one, it is
    // not merged into it.
    void salvarAlterado()
    {
        TInventario inv = novo(2);
        inv.SalvarEscopo(enderecos({QStringLiteral("01010101")}));
        TInventario alterado = novo(2, QDate::currentDate().addDays(3));
        alterado.Codigo = 1;
        QCOMPARE(alterado.SalvarEscopo(enderecos({QStringLiteral("02010101"), QStringLiteral("02010102")})), 1);
        THistorico h = historico();
        QCOMPARE(alterado.Salvar(h), 0);
        QCOMPARE(ultimoHistorico(), QStringLiteral("Alteração do Inventário(1)"));
        QCOMPARE(contar(QStringLiteral("select count(*) from Inventario")), 1);
        auto gravado = TInventario::PegarInventario(1);
        QCOMPARE(gravado->Data, QDate::currentDate().addDays(3));
        QCOMPARE(gravado->Status, 0);
        QCOMPARE(escopoEnderecos(1), (QStringList{QStringLiteral("02010101"), QStringLiteral("02010102")}));
        // Removing addresses is the same save with the shorter list.
        alterado.SalvarEscopo(enderecos({QStringLiteral("02010102")}));
        QCOMPARE(escopoEnderecos(1), QStringList{QStringLiteral("02010102")});
    }

    // Cancelling has one path, FinalizacaoInventario::Cancelar: the scope save refuses
    // status 3 and changes nothing.
    void cancelarSoPeloCancelamento()
    {
        // Sets up inventory 1, geographic, in status 1 with a single address. The check at the
        // Status query reads that 1 back.
        inventario(1, 2, 1, {QStringLiteral("01010101")});
        TInventario inv = novo(2);
        inv.Codigo = 1;
        inv.Status = 3;
        inv.MotivoCancelamento = QStringLiteral("contagem refeita");
        QCOMPARE(inv.ValidarEscopo(EscopoInventario()), QStringLiteral("O cancelamento do Inventário não é feito pela gravação do escopo."));
        // ValidarEscopo returns the refusal text and SalvarEscopo throws it. The status then stays
        // 1 and the scope keeps its one address.
        QVERIFY_THROWS_EXCEPTION(Erro, inv.SalvarEscopo(EscopoInventario()));
        QCOMPARE(contar(QStringLiteral("select Status from Inventario")), 1);
        QCOMPARE(escopoEnderecos(1), QStringList{QStringLiteral("01010101")});
        THistorico h = historico();
        // The reason is passed with spaces around it and is stored trimmed. Cancelling also stamps
        // Termino and leaves the scope as it was.
        FinalizacaoInventario::Cancelar(1, QStringLiteral("  contagem refeita  "), h);
        QCOMPARE(ultimoHistorico(), QStringLiteral("Cancelamento do Inventário(1)"));
        auto gravado = TInventario::PegarInventario(1);
        QCOMPARE(gravado->Status, 3);
        QVERIFY(gravado->Termino.isValid());
        QCOMPARE(gravado->MotivoCancelamento, QStringLiteral("contagem refeita"));
        QCOMPARE(escopoEnderecos(1), QStringList{QStringLiteral("01010101")});
        // A reason of only spaces trims to empty and is refused with the two-line message.
        QCOMPARE(FinalizacaoInventario::ValidarCancelamento(QStringLiteral("  ")),
                 QStringLiteral("Motivo de Cancelamento inválido!\nInforme o motivo de cancelamento do Inventário."));
    }

    // Salvar, unlike SalvarEscopo, does not refuse status 3 on a new record. The history still
    // reads as an inclusion because Codigo is 0.
    void salvarNovoComStatusCanceladoRegistraInclusao()
    {
        TInventario inv = novo(2);
        inv.Status = 3;
        THistorico h = historico();
        inv.Salvar(h);
        QCOMPARE(ultimoHistorico(), QStringLiteral("Inclusão de Novo Inventário(0)"));
    }

    // Bad input gets its message and writes nothing; with several failing checks the last wins.
    void salvarRecusado_data()
    {
        // Each row gives type, a day offset from today, status, an address list and the expected
        // message. An empty message only requires that the save throws.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("data passada") << 2 << -1 << 0 << QStringList{QStringLiteral("01010101")}
                                      << QStringLiteral("Data Inválida!\nA data não pode ser inferior a data atual.");
        // Both the past date and the empty product list fail here. The product message is the one
        // expected, which shows that the later check overrides the earlier one. The address list
        // is empty, so Produtos is empty too.
        QTest::newRow("data passada e sem produtos") << 1 << -1 << 0 << QStringList()
                                                     << QStringLiteral("Produtos inválidos!\nInforme os produtos que deverão ser inventariados.");
        QTest::newRow("sem endereços") << 2 << 0 << 0 << QStringList()
                                       << QStringLiteral("Endereços inválidos!\nInforme os endereços que deverão ser inventariados.");
        // Only this row uses Codigo 1, the preexisting inventory, since the status 3 refusal
        // applies to an existing record.
        QTest::newRow("status cancelado") << 2 << 0 << 3 << QStringList()
                                          << QStringLiteral("O cancelamento do Inventário não é feito pela gravação do escopo.");
        // The quote is not stripped or escaped away: the whole text is looked up as an address,
        // and the lookup fails with the not-registered message.
        QTest::newRow("endereço com aspa") << 2 << 0 << 0 << QStringList{QStringLiteral("01010101"), QStringLiteral("0' or '1'='1")}
                                           << QStringLiteral("[TInventario] Endereço não cadastrado: 0' or '1'='1");
        // A 5000-character address must also be refused, but its message is not fixed.
        QTest::newRow("endereço enorme") << 2 << 0 << 0 << QStringList{QString(5000, u'9')} << QString();
    }
    void salvarRecusado()
    {
        QFETCH(int, tipo);
        QFETCH(int, dias);
        QFETCH(int, status);
        QFETCH(QStringList, lista);
        QFETCH(QString, mensagem);
        // Baseline: inventory 1, geographic, status 0, with one address. The four checks after the
        // catch compare against it to prove that a refused save wrote nothing.
        inventario(1, 2, 0, {QStringLiteral("02010101")});
        TInventario inv = novo(tipo, QDate::currentDate().addDays(dias));
        inv.Codigo = status == 3 ? 1 : 0;
        inv.Status = status;
        // A reason of only spaces, so no row gets past the checks because a reason happens to be
        // present.
        inv.MotivoCancelamento = QStringLiteral("   ");
        try {
            inv.SalvarEscopo(enderecos(lista));
            // Reached only if SalvarEscopo returned normally, which fails the row.
            QFAIL("the save should have been refused");
        } catch (const Erro &e) {
            if (!mensagem.isEmpty())
                QCOMPARE(e.mensagem(), mensagem);
        }
        QCOMPARE(contar(QStringLiteral("select count(*) from Inventario")), 1);
        QCOMPARE(contar(QStringLiteral("select Status from Inventario")), 0);
        QCOMPARE(escopoEnderecos(1), QStringList{QStringLiteral("02010101")});
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioEndereco")), 1);
    }

    void escopoSoMudaComInventarioAberto()
    {
        // Inventory 1 is already in status 1 (counting), so a scope change is refused even with a
        // valid address.
        inventario(1, 2, 1, {QStringLiteral("01010101")});
        TInventario inv = novo(2);
        inv.Codigo = 1;
        QVERIFY_THROWS_EXCEPTION(Erro, inv.SalvarEscopo(enderecos({QStringLiteral("02010101")})));
        QCOMPARE(escopoEnderecos(1), QStringList{QStringLiteral("01010101")});
    }

    // Saving a product inventory returns segregated stock of reasons 1 and 4 to the product's
    // picking address + "001": into the stock row there, or a new row with lot "ND". Rows
    // that cannot be returned stay segregated.
    void devolveEstoqueSegregado()
    {
        // Registers the picking address + "001" for products 100 and 200. Product 300's picking
        // address is "09999999", whose "001" address is never created.
        endereco(QStringLiteral("02010101001"), 2);
        endereco(QStringLiteral("02010102001"), 2);
        produto(300, QStringLiteral("Produto Trezentos"), QStringLiteral("09999999"));
        // Product 100 already holds 4 units at its "001" address, so the returned 2 and 3 are
        // added there: 4 + 2 + 3 = 9.
        estoque(100, QStringLiteral("LX"), QStringLiteral("02010101001"), 2, 4);
        segregado(QStringLiteral("88888888"), 1, 100, 2);
        segregado(QStringLiteral("77777777"), 4, 100, 3);
        segregado(QStringLiteral("88888888"), 2, 100, 50); // reason 2 belongs to finishing
        segregado(QStringLiteral("88888888"), 1, 200, 6);
        segregado(QStringLiteral("88888888"), 1, 300, 9); // its address + "001" does not exist
        // Saves twice, first as new and then as inventory 1. The totals still match a single
        // return, so rows already returned are not returned again.
        for (int vez = 0; vez < 2; ++vez) {
            TInventario inv = novo(1);
            inv.Codigo = vez == 0 ? 0 : 1;
            inv.SalvarEscopo(produtos({100, 200, 300}));
        }
        QCOMPARE(estoqueEm(100, QStringLiteral("02010101001")), 9);
        QCOMPARE(estoqueEm(200, QStringLiteral("02010102001")), 6);
        // Product 200 had no stock row at its "001" address, so a new row is created with lot ND
        // holding the 6 units.
        QCOMPARE(cnt().Escalar(QStringLiteral("select LOTE from ESTOQUE where COD_PROD = 200")).toString(), QStringLiteral("ND"));
        QCOMPARE(contar(QStringLiteral("select count(*) from EstoqueSegregado where CodProduto in (100, 200) and CodMotivo in (1, 4)")), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from EstoqueSegregado where CodMotivo = 2")), 1);
        QCOMPARE(contar(QStringLiteral("select Quantidade from EstoqueSegregado where CodProduto = 300")), 9);
    }

    void alterarStatusMantemPrimeiroInicio()
    {
        inventario(1, 2, 0);
        auto inv = TInventario::PegarInventario(1);
        // The first change to status 1 stamps Inicio.
        inv->AlterarStatus(1);
        const QDateTime inicio = TInventario::PegarInventario(1)->Inicio;
        QVERIFY(inicio.isValid());
        // The 20 ms wait makes sure a restamp would give a different time, so the equality below
        // proves the first Inicio is kept.
        QTest::qWait(20);
        inv->AlterarStatus(1);
        auto gravado = TInventario::PegarInventario(1);
        QCOMPARE(gravado->Status, 1);
        QCOMPARE(gravado->Inicio, inicio);
        QVERIFY(amb->lerLog().contains(QStringLiteral("[TInventario] Alterando status do Inventário 1 para 1.")));
    }

    void pegarInventarioInexistente()
    {
        // An unknown code still yields an object with default fields (code 0, invalid date, empty
        // user). Callers check Codigo rather than testing for null.
        auto inv = TInventario::PegarInventario(42);
        QCOMPARE(inv->Codigo, 0);
        QVERIFY(!inv->Data.isValid());
        QVERIFY(inv->Usuario.isEmpty());
    }

    void excluirApagaTudoDoInventario()
    {
        inventario(1, 2, 0, {QStringLiteral("02010101")});
        inventario(2, 2, 1, {QStringLiteral("01010101")});
        // One pending count for inventory 2, with values 5 and 4, fills the item and count tables
        // that Excluir must clear.
        TInventario::SalvarContagens(2, {ContagemPendente{100, QStringLiteral("01010101"), QStringLiteral("L1"), {}, {}, 5, 4}},
                                     QStringLiteral("ana"));
        THistorico h = historico();
        TInventario::Excluir(2, h);
        // The whole tables must be empty, not just inventory 2's rows, since inventory 1 never had
        // any.
        for (const char *tabela : {"InventarioItem", "InventarioContagem", "InventarioContagemFinal"})
            QCOMPARE(contar(QStringLiteral("select count(*) from ") + QLatin1String(tabela)), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from Inventario")), 1);
        QCOMPARE(escopoEnderecos(2), QStringList());
        // Inventory 1 and its scope are untouched: the deletion is keyed on code 2 only.
        QCOMPARE(escopoEnderecos(1), QStringList{QStringLiteral("02010101")});
        QCOMPARE(ultimoHistorico(), QStringLiteral("Exclusão do Inventário(2)"));
        QVERIFY(amb->lerLog().contains(QStringLiteral("[TInventario] Inventário 2 excluído com sucesso.")));
        // The highest code is free again.
        TInventario inv = novo(2);
        // The next new inventory gets code 2 again, so new codes follow the current highest code
        // and not a sequence that keeps deleted numbers.
        QCOMPARE(inv.SalvarEscopo(enderecos({QStringLiteral("01010101")})), 2);
    }

    void excluirQueFalhaNaoApagaNada()
    {
        inventario(1, 1, 0, {}, {100});
        // The last delete of the batch is refused by the database.
        if (BancoTeste::motor() == Motor::SQLite) {
            cnt().ExecutarScript(QStringLiteral("create trigger tr_teste before delete on Inventario begin select raise(abort, 'recusado'); end;"));
        } else {
            cnt().ExecutarScript(QStringLiteral("create function fn_teste() returns trigger language plpgsql as $$ begin raise exception 'recusado'; end $$;\n"
                                                "create trigger tr_teste before delete on Inventario for each row execute function fn_teste();"));
        }
        THistorico h = historico();
        // Excluir throws the database refusal as an Erro.
        QVERIFY_THROWS_EXCEPTION(Erro, TInventario::Excluir(1, h));
        // The InventarioProduto row deleted before the refused step is still there, and no history
        // is written, so the deletion runs as a single unit that is undone on failure.
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioProduto")), 1);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbHistorico")), 0);
    }

    void listarInventario_data()
    {
        // Empty strings mean no filter. Without a status filter the list holds only open
        // inventories (statuses 0 and 1), leaving out 4 (status 2) and 5 (status 3).
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QList<int>>("codigos");
        QTest::newRow("abertos de todos os tipos") << QString() << QString() << QString() << QList<int>{1, 2, 3};
        // Status "-1" with type 2 selects the open geographic inventories, 1 and 2, and not
        // inventory 3, which is type 1.
        QTest::newRow("abertos geográficos") << QStringLiteral("2") << QStringLiteral("-1") << QString() << QList<int>{1, 2};
        QTest::newRow("finalizados") << QString() << QStringLiteral("2") << QString() << QList<int>{4};
        // The date filter takes dd/MM/yyyy text and still applies the default exclusion of
        // finished and cancelled inventories.
        QTest::newRow("por data") << QString() << QString() << QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
                                  << QList<int>{1, 2, 3};
        QTest::newRow("outra data") << QString() << QString() << QStringLiteral("01/01/2001") << QList<int>();
    }
    void listarInventario()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, status);
        QFETCH(QString, data);
        QFETCH(QList<int>, codigos);
        inventario(1, 2, 0, {QStringLiteral("01010101"), QStringLiteral("02010101")});
        inventario(2, 2, 1, {QStringLiteral("01010101")});
        inventario(3, 1, 0, {}, {100});
        inventario(4, 2, 2);
        inventario(5, 2, 3);
        ResultSet rs = TInventario::ListarInventario(tipo, status, data);
        QList<int> lidos;
        for (rs.First(); !rs.Eof(); rs.Next())
            lidos << rs.AsInteger(QStringLiteral("CodInventario"));
        // Sorted because the listing's row order is not what this test checks.
        std::sort(lidos.begin(), lidos.end());
        QCOMPARE(lidos, codigos);
    }

    void listarInventarioColunasEProgresso()
    {
        inventario(1, 2, 1, {QStringLiteral("01010101"), QStringLiteral("02010101"), QStringLiteral("02010102")});
        TInventario::SalvarContagens(1, {ContagemPendente{100, QStringLiteral("01010101"), QStringLiteral("L1"), {}, {}, 5, 4},
                                         ContagemPendente{100, QStringLiteral("02010101"), QString(), {}, {}, 10, 10}},
                                     QStringLiteral("ana"));
        ResultSet rs = TInventario::ListarInventario(QString(), QString(), QString());
        QStringList nomes;
        // Lowercased so the comparison does not depend on the case the database engine reports for
        // column names.
        for (const QString &n : rs.NomesCampos())
            nomes << n.toLower();
        QCOMPARE(nomes.join(u','), QStringLiteral("codinventario,data,codtipo,deftipo,status,defstatus,inicio,termino,motivocancelamento,"
                                                  "qtdprodiniinv,qtdunidiniinv,qtdprodiniest,qtdprodfininv,qtdunidfininv,qtdprodfinest,"
                                                  "qtdunidfinest,usuario,treg,tparcial,tcompl"));
        QCOMPARE(rs.AsString(QStringLiteral("DefTipo")), QStringLiteral("Geográfico"));
        QCOMPARE(rs.AsString(QStringLiteral("DefStatus")), QStringLiteral("Inicializado"));
        QCOMPARE(rs.AsDate(QStringLiteral("Data")), QDate::currentDate());
        // TReg counts the three scoped addresses.
        QCOMPARE(rs.AsInteger(QStringLiteral("TReg")), 3);
        QCOMPARE(rs.AsInteger(QStringLiteral("TParcial")), 1); // 01010101 has a divergent item
        QCOMPARE(rs.AsInteger(QStringLiteral("TCompl")), 1);   // 02010101 is closed
        // No finishing has run, so the final totals read 0.
        QCOMPARE(rs.AsInteger(QStringLiteral("QtdProdFinInv")), 0);
    }

    void listarInventarioFiltroInvalido()
    {
        // A type filter that is not a plain number, and a date that does not exist, are both
        // refused with Erro rather than being queried.
        QVERIFY_THROWS_EXCEPTION(Erro, TInventario::ListarInventario(QStringLiteral("1 or 1=1"), QString(), QString()));
        QVERIFY_THROWS_EXCEPTION(Erro, TInventario::ListarInventario(QString(), QString(), QStringLiteral("31/02/2024")));
    }
};

QTEST_GUILESS_MAIN(TstInventarioRegistro)
#include "tst_inventario_registro.moc"
