// Divergence reasons and the general search data module.
#include "ArmazemCadastro.h"
#include "BancoTeste.h"
#include "TDmCadastroGeral.h"
#include "THistoricoDivergencia.h"

#include <QTest>

using namespace ArmazemCadastro;

// init creates a new BancoTeste::Ambiente for each test function and cleanup releases it, so
// reason codes start at 1 in every test; amb also reads the log for the refusal checks.
class TstDivergencia : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste::Ambiente> amb;

    // Every call builds a new object, so it always inserts and returns the code that Salvar
    // assigned; history rows are written with function 74.
    static qint64 salvar(const QString &texto, bool ativo = true)
    {
        THistoricoDivergencia h;
        h.Historico = texto;
        h.Status = ativo;
        THistorico hist = historico(74);
        h.Salvar(hist);
        return h.Codigo;
    }

private Q_SLOTS:
    void init() { amb = std::make_unique<BancoTeste::Ambiente>(); }
    void cleanup() { amb.reset(); }

    void salvarNovosEAlterar()
    {
        // Codes are handed out in order whatever the status: the first reason gets 1, the second
        // 2.
        QCOMPARE(salvar(QStringLiteral("Avaria")), qint64(1));
        QCOMPARE(salvar(QStringLiteral("Endereço trocado"), false), qint64(2));

        auto motivo = THistoricoDivergencia::PegarHistoricoDivergencia(1);
        QCOMPARE(motivo->Historico, QStringLiteral("Avaria"));
        QVERIFY(motivo->Status);
        THistorico hist = historico(74);
        motivo->Salvar(hist); // its own unchanged text is no duplicate
        // The edit changes text and status under the same code, which is checked to stay 1.
        motivo->Historico = QStringLiteral("Avaria na embalagem");
        motivo->Status = false;
        motivo->Salvar(hist);
        QCOMPARE(motivo->Codigo, qint64(1));

        // Criterion 0 with "%" lists every reason. Both show Status 0: the first was just turned
        // off and the second was saved inactive.
        ResultSet todos = THistoricoDivergencia::Pesquisar(0, QStringLiteral("%"));
        QCOMPARE(nomesMinusculos(todos), L({"cdhistorico", "historico", "status"}));
        QCOMPARE(coluna(todos, QStringLiteral("Historico")), L({"Avaria na embalagem", "Endereço trocado"}));
        QCOMPARE(coluna(todos, QStringLiteral("Status")), L({"0", "0"}));
        QCOMPARE(coluna(THistoricoDivergencia::Pesquisar(2, QStringLiteral("%emb%")), QStringLiteral("CdHistorico")), L({"1", "2"}));
        QCOMPARE(THistoricoDivergencia::Situacao(true), QStringLiteral("Ativo"));
        QCOMPARE(THistoricoDivergencia::Situacao(false), QStringLiteral("Inativo"));
        // Each save writes one history row, the unchanged save as an edit: two inclusions and two
        // edits of code 1, four rows for function 74.
        QCOMPARE(observacoes(), L({"Inclusão de Novo Historico de Divergência#1", "Inclusão de Novo Historico de Divergência#2",
                                   "Alteração de Historico de Divergência#1", "Alteração de Historico de Divergência#1"}));
        QCOMPARE(contar(QStringLiteral("tbHistorico"), QStringLiteral("cdFuncao = 74")), 4);

        // wildcard characters are plain text in the duplicate check
        QCOMPARE(salvar(QStringLiteral("Avaria_na embalagem")), qint64(3));
        // Text made only of a wildcard is saved as a new reason with code 4.
        QCOMPARE(salvar(QStringLiteral("%")), qint64(4));
    }

    void motivoDesconhecido()
    {
        salvar(QStringLiteral("Avaria"));
        // Code 0 and an unknown code both give an empty object (code 0, empty text, inactive)
        // rather than a null pointer.
        for (qint64 codigo : {qint64(0), qint64(99)}) {
            auto motivo = THistoricoDivergencia::PegarHistoricoDivergencia(codigo);
            QCOMPARE(motivo->Codigo, qint64(0));
            QVERIFY(motivo->Historico.isEmpty());
            QVERIFY(!motivo->Status);
        }
    }

    void salvarRecusado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        // Blank text, with or without spaces, a case-only variant of an existing text and text
        // over 80 characters are all refused.
        QTest::newRow("vazio") << "" << "Histórico!";
        QTest::newRow("so espacos") << "   " << "Histórico!";
        QTest::newRow("texto de outro motivo") << "Avaria" << "Histórico de Divergência já cadastrado...";
        QTest::newRow("outra caixa") << "AVARIA" << "Histórico de Divergência já cadastrado...";
        QTest::newRow("longo demais") << QString(81, u'x') << "O Histórico pode ter no máximo 80 caracteres.";
    }
    void salvarRecusado()
    {
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        salvar(QStringLiteral("Avaria"));
        // The thrown message is prefixed with the class name in brackets and logged at ERROR
        // level; neither table gains a row.
        QCOMPARE(mensagemDe([&] { salvar(texto); }), QStringLiteral("[THistoricoDivergencia] ") + mensagem);
        QVERIFY(amb->lerLog().contains(QStringLiteral("[ERROR] [THistoricoDivergencia] ") + mensagem));
        QCOMPARE(contar(QStringLiteral("TbHistoricoDivergencia")), 1);
        QCOMPARE(contar(QStringLiteral("tbHistorico")), 1);
    }

    void excluir()
    {
        salvar(QStringLiteral("Avaria"));
        salvar(QStringLiteral("Sobra"));
        // SaveMotivo sets CdHistorico 2 on the final count row of item 7, and that link is what
        // blocks deleting reason 2.
        cnt().Executar(QStringLiteral("insert into InventarioContagemFinal (CodInventarioItem, CodContagem) values (7, 1)"));
        THistoricoDivergencia::SaveMotivo(7, 2);
        QCOMPARE(contar(QStringLiteral("InventarioContagemFinal"), QStringLiteral("CodInventarioItem = 7 and CdHistorico = 2")), 1);

        THistorico hist = historico(74);
        QCOMPARE(mensagemDe([&] { THistoricoDivergencia::Excluir(2, hist); }),
                 QStringLiteral("Operação inválida!\nExclusão não permitida deste Histórico."));
        // In the log, the message's line break appears as a space.
        QVERIFY(amb->lerLog().contains(QStringLiteral("[ERROR] [THistoricoDivergencia] Operação inválida! Exclusão não permitida deste Histórico.")));
        QCOMPARE(contar(QStringLiteral("TbHistoricoDivergencia")), 2);

        // Reason 1 has no link and is deleted. The refused attempt wrote no history, so there are
        // three rows: two inclusions and this deletion.
        THistoricoDivergencia::Excluir(1, hist);
        QCOMPARE(coluna(THistoricoDivergencia::Pesquisar(0, QStringLiteral("%")), QStringLiteral("CdHistorico")), L({"2"}));
        QCOMPARE(observacoes().last(), QStringLiteral("Exclusão de Histórico de Divergência#1"));
        QCOMPARE(contar(QStringLiteral("tbHistorico")), 3);
        // the next code follows the highest one
        QCOMPARE(salvar(QStringLiteral("Falta")), qint64(3));
    }

    // --- the inventory search of the search window

    void pesquisarInventarios_data()
    {
        using C = TDmCadastroGeral::CriterioInventario;
        QTest::addColumn<int>("criterio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("esperado");
        // Inventories 1, 2, 3, 12 and 20 are inserted for every row; tipo filters TipoInventario,
        // so 3 (type 1) and 20 (type 0) drop out of the type-2 rows.
        QTest::newRow("todos os codigos") << int(C::Codigo) << "%" << QDate() << 0 << 2 << L({"1", "2", "12"});
        QTest::newRow("um codigo") << int(C::Codigo) << "12" << QDate() << 0 << 2 << L({"12"});
        // Inventory 12 is of type 2, so searching under type 1 finds nothing.
        QTest::newRow("codigo de outro tipo") << int(C::Codigo) << "12" << QDate() << 0 << 1 << QStringList();
        // Code text shaped like an SQL condition finds nothing.
        QTest::newRow("codigo com condicao") << int(C::Codigo) << "1 or 1=1" << QDate() << 0 << 1 << QStringList();
        // Only inventory 1 of type 2 falls on that date; inventory 3 shares the date but is type
        // 1.
        QTest::newRow("data") << int(C::Data) << "" << QDate(2024, 5, 6) << 0 << 2 << L({"1"});
        QTest::newRow("finalizados") << int(C::Status) << "" << QDate() << 2 << 2 << L({"2"});
        // The user search matches the start of the name, ignoring case: "ana" finds both "ana" and
        // "Anabela".
        QTest::newRow("usuario pelo inicio") << int(C::Usuario) << "ana" << QDate() << 0 << 2 << L({"1", "2"});
        QTest::newRow("usuario com aspas") << int(C::Usuario) << "' or '1'='1" << QDate() << 0 << 2 << QStringList();
        // Tipo 0 returns only general inventory 20, not every type.
        QTest::newRow("modo de contagem: so gerais") << int(C::Codigo) << "%" << QDate() << 0 << 0 << L({"20"});
    }
    void pesquisarInventarios()
    {
        QFETCH(int, criterio);
        QFETCH(QString, texto);
        QFETCH(QDate, data);
        QFETCH(int, status);
        QFETCH(int, tipo);
        QFETCH(QStringList, esperado);
        // Inserted again for each data row; init gives a new environment each time, so the codes
        // never clash.
        cnt().ExecutarScript(QStringLiteral(
            "insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) values (1, '2024-05-06', 2, 0, 'ana');\n"
            "insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) values (2, '2024-05-07', 2, 2, 'Anabela');\n"
            "insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) values (3, '2024-05-06', 1, 2, 'bruno');\n"
            "insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) values (12, '2024-05-08', 2, 1, 'carlos');\n"
            "insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) values (20, '2024-05-08', 0, 3, 'dora');\n"));
        const ResultSet rs =
            TDmCadastroGeral::PesquisarInventarios(TDmCadastroGeral::CriterioInventario(criterio), texto, data, status, tipo);
        QCOMPARE(coluna(rs, QStringLiteral("CodInventario")), esperado);
        // The same ten columns come back in this order, even when no row matches.
        QCOMPARE(nomesMinusculos(rs), L({"codinventario", "data", "inicio", "termino", "codtipoinventario", "tipoinventario",
                                         "codstatus", "status", "motivocancelamento", "usuario"}));
    }

    void legendasDaPesquisa()
    {
        cnt().Executar(QStringLiteral("insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) "
                                      "values (2, '2024-05-07', 2, 2, 'Anabela')"));
        // Status 2 under type 2 finds only inventory 2. Its codes come back as labels, the columns
        // carry display titles and MotivoCancelamento is hidden.
        ResultSet rs = TDmCadastroGeral::PesquisarInventarios(TDmCadastroGeral::CriterioInventario::Status, QString(), QDate(), 2, 2);
        QCOMPARE(rs.AsString(QStringLiteral("TipoInventario")), QStringLiteral("Geográfico"));
        QCOMPARE(rs.AsString(QStringLiteral("Status")), QStringLiteral("Finalizado"));
        QCOMPARE(rs.AsDate(QStringLiteral("Data")), QDate(2024, 5, 7));
        QCOMPARE(rs.CampoPorNome(QStringLiteral("CodInventario")).tituloExibido(), QStringLiteral("Código"));
        QCOMPARE(rs.CampoPorNome(QStringLiteral("Usuario")).tituloExibido(), QStringLiteral("Usuário"));
        QVERIFY(!rs.CampoPorNome(QStringLiteral("MotivoCancelamento")).visivel);
        // The date criterion with a null date is refused as an invalid date.
        QCOMPARE(mensagemDe([] {
                     TDmCadastroGeral::PesquisarInventarios(TDmCadastroGeral::CriterioInventario::Data, QString(), QDate(), 0, 2);
                 }),
                 QStringLiteral("Data inválida!"));
        // the general runner binds its values
        const ResultSet livre = TDmCadastroGeral::OpenSearch(
            QStringList{QStringLiteral("select Usuario from Inventario"), QStringLiteral("where Usuario = :pUsuario")},
            {{"pUsuario", QStringLiteral("Anabela")}});
        // The two strings form one query, and only the row equal to the bound value comes back.
        QCOMPARE(coluna(livre, QStringLiteral("Usuario")), L({"Anabela"}));
    }
};

QTEST_GUILESS_MAIN(TstDivergencia)
#include "tst_divergencia.moc"
