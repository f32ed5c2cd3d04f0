// Cycle counting: classes from picking, due dates, the day's plan, the inventory it becomes
// and the accuracy of finished inventories, on the engine of ARVIO_TEST_MOTOR.
#include "BancoTeste.h"
#include "ContagemCiclica.h"
#include "Erro.h"
#include "FinalizacaoInventario.h"
#include "TInventario.h"
#include "TdmPrincipal.h"
#include "tst_fechamento_armazem.h"

#include <QTest>

namespace {
// Dates as the result sets show them.
QString texto(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QDate hoje() { return QDate::currentDate(); }
QString dia(int dias) { return texto(hoje().addDays(dias)); }
const QString Hoje = dia(0);
// Turns UTF-8 literals into QString so accented expected texts such as "Confirmação de zero"
// compare correctly.
QString S(const char *texto) { return QString::fromUtf8(texto); }
}

class TstContagemCiclica : public QObject, private BancoComArmazem
{
    Q_OBJECT

    int m_saida = 0;
    // m_saida and m_volume number the orders and volumes that separar inserts. init resets them
    // because each test starts with an empty database.
    int m_volume = 0;
    // History context with function code 75. The inventory made from a plan logs under cdFuncao
    // 75, as planoViraInventarioEFinaliza checks.
    THistorico hist = BancoTeste::historicoDeTeste(75);

    // Two streets: 0101 and 0102 on street 2 (sector 1), 0201 on street 1 (sector 2),
    // 0301 on street 1 (sector 1). Products 1001..1004, all picked at 0101.
    void montarArmazem()
    {
        arm->setor(1, QStringLiteral("PICKING A"));
        arm->setor(2, QStringLiteral("PICKING B"));
        // Each tuple is name, sector and street. The street is set by a separate update because
        // arm->endereco takes only a sector.
        for (const auto &[nome, setor, rua] : {std::tuple{"0101", 1, 2}, {"0102", 1, 2}, {"0201", 2, 1}, {"0301", 1, 1}}) {
            const int cd = arm->endereco(QString::fromLatin1(nome), setor);
            cnt().Executar(QStringLiteral("update tbEndereco set cdEnderecoRua = :r where cdEndereco = :e"), {{"r", rua}, {"e", cd}});
        }
        // The street names appear in the plan as NmEnderecoRua and set the walking order.
        cnt().Executar(QStringLiteral("insert into tbEnderecoRua (cdEnderecoRua, nmEnderecoRua) values (1, 'RUA 1'), (2, 'RUA 2')"));
        for (qint64 p : {1001, 1002, 1003, 1004})
            arm->produto(p, QStringLiteral("Produto ") + QString::number(p), QStringLiteral("0101"));
    }

    int cdEndereco(const QString &nome)
    {
        return arm->inteiro(QStringLiteral("select cdEndereco from tbEndereco where nmEndereco = :n"), {{"n", nome}});
    }

    // `linhas` picked lines of the product's lot at the address, on an order `dias` from today.
    void separar(qint64 produto, const QString &local, int linhas, int dias = 0, int statusVolume = 6, int solicitado = 1,
                 int atendido = 1)
    {
        // Makes sure the product has an unnamed lot by creating a zero-quantity stock row at the
        // address when none exists. The picked lines refer to that lot.
        if (arm->lote(produto, QString()) == 0)
            arm->estoque(produto, QString(), local, 0);
        const int lote = arm->lote(produto, QString());
        // Each call makes its own order and volume. The order date is today plus dias, which is
        // how lines are placed inside or outside the window.
        cnt().Executar(QStringLiteral("insert into tbSaida (cdSaida, dtSaida, cdSaidaTipo, cdCliente) values (:s, :d, 1, 1)"),
                       {{"s", ++m_saida}, {"d", QDate::currentDate().addDays(dias)}});
        cnt().Executar(QStringLiteral("insert into tbSaidaVolume (cdVolume, cdSaida, nrVolume, cdVolumeStatus) values (:v, :s, 1, :st)"),
                       {{"v", ++m_volume}, {"s", m_saida}, {"st", statusVolume}});
        // Inserts one picked line per count, all at stock type 4. A served quantity below the
        // requested one, such as 1 of 4, is the shortage that excecoesEntramAlemDaCapacidade
        // relies on.
        for (int i = 0; i < linhas; ++i)
            cnt().Executar(QStringLiteral("insert into tbSaidaVolumeLote (cdVolume, cdLote, CdEndereco, cdEstoqueTipo, qtSolicitada, qtAtendida)"
                                          " values (:v, :l, :e, 4, :s, :a)"),
                           {{"v", m_volume}, {"l", lote}, {"e", cdEndereco(local)}, {"s", solicitado}, {"a", atendido}});
    }

    // A finished geographic inventory of one address with one item counted `contagens`
    // against `estoque`, its counts taken on the given day.
    int contado(const QString &local, qint64 produto, int estoque, const QList<int> &contagens, const QDate &quando,
                int status = 2)
    {
        const int inv = arm->inventario(2, status, {local});
        const int item = arm->item(inv, produto, local, QString(), estoque, contagens);
        // The counts are backdated to 10:00 and the inventory end to 18:00 of quando. The
        // last-count date in the due list then reads as quando.
        cnt().Executar(QStringLiteral("update InventarioContagem set DataHora = :d where CodInventarioItem = :i"),
                       {{"d", QDateTime(quando, QTime(10, 0))}, {"i", item}});
        cnt().Executar(QStringLiteral("update Inventario set Termino = :d where CodInventario = :c"),
                       {{"d", QDateTime(quando, QTime(18, 0))}, {"c", inv}});
        return inv;
    }

    void fixar(qint64 produto, const QString &classe)
    {
        // Pinning is done as "supervisor" under the test's history context.
        ContagemCiclica::FixarClasse(produto, classe, QStringLiteral("supervisor"), hist);
    }

    static QString listaVencimentos(const ParametrosCiclica &p = {})
    {
        return linhasDe(ContagemCiclica::ListarVencimentos(p, {}),
                        {QStringLiteral("NmEndereco"), QStringLiteral("Classe"), QStringLiteral("UltimaContagem"),
                         QStringLiteral("ProximaContagem")});
    }

    static QString plano(const PlanoDoDia &p)
    {
        return linhasDe(p.Enderecos, {QStringLiteral("NmEndereco"), QStringLiteral("Motivo")});
    }

private Q_SLOTS:
    void init()
    {
        abrirBanco();
        montarArmazem();
        // A route, a client and an order type must exist for the orders that separar inserts.
        cnt().Executar(QStringLiteral("insert into tbRota (cdRota, nmRota) values (1, 'Rota')"));
        cnt().Executar(QStringLiteral("insert into tbCliente (cdCliente, nmCliente, cdRota) values (1, 'Cliente', 1)"));
        cnt().Executar(QStringLiteral("insert into tbSaidaTipo (cdSaidaTipo, nmSaidaTipo) values (1, 'Venda')"));
        m_saida = m_volume = 0;
    }
    void cleanup() { fecharBanco(); }

    // ---------------------------------------------------------------- classes

    void classes_data()
    {
        QTest::addColumn<QList<int>>("linhas"); // lines picked today of 1001..1004
        QTest::addColumn<QString>("fixa");      // class pinned for 1003 before computing
        QTest::addColumn<QString>("esperado");  // classes of 1001..1004
        QTest::addColumn<QString>("calculado"); // computed classes of 1001..1004
        QTest::newRow("empate no limite") << QList<int>{8, 1, 1, 0} << QString() << S("A|B|B|C") << S("A|B|B|C");
        // 5, 4, 1 and 0: 1002's lines carry the total across the A limit, and it is still classed
        // A.
        QTest::newRow("o produto que cruza o limite é A") << QList<int>{5, 4, 1, 0} << QString() << S("A|A|B|C") << S("A|A|B|C");
        QTest::newRow("nada separado") << QList<int>{0, 0, 0, 0} << QString() << S("C|C|C|C") << S("C|C|C|C");
        // The pinned A shows in Classe for 1003, while ClasseCalculada keeps the computed B.
        QTest::newRow("classe fixada fica") << QList<int>{8, 1, 1, 0} << S("A") << S("A|B|A|C") << S("A|B|B|C");
    }
    void classes()
    {
        QFETCH(QList<int>, linhas);
        QFETCH(QString, fixa);
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas.at(i) > 0)
                separar(1001 + i, QStringLiteral("0101"), linhas.at(i));
        if (!fixa.isEmpty())
            fixar(1003, fixa);
        QFETCH(QString, esperado);
        QFETCH(QString, calculado);
        // 4 here, one for each product, including those with no picked lines.
        QCOMPARE(ContagemCiclica::CalcularClasses({}, hist), 4);
        ResultSet rs = ContagemCiclica::ListarClasses(QString());
        // Sorting by product makes the joined string follow 1001..1004.
        rs.SetIndexFieldNames(QStringLiteral("CdProduto"));
        QCOMPARE(linhasDe(rs, {QStringLiteral("Classe")}).replace(u'\n', u'|'), esperado);
        QCOMPARE(linhasDe(rs, {QStringLiteral("ClasseCalculada")}).replace(u'\n', u'|'), calculado);
    }

    void classesContamSoLinhasDaJanela()
    {
        separar(1001, QStringLiteral("0101"), 2);
        separar(1002, QStringLiteral("0101"), 10, -91);                      // before the 90 days
        separar(1003, QStringLiteral("0101"), 10, 0, 11);                    // cancelled volume
        separar(1004, QStringLiteral("0101"), 10, 0, 6, 1, 0);              // nothing picked
        ContagemCiclica::CalcularClasses({}, hist);
        fixar(1002, QStringLiteral("B"));
        ResultSet rs = ContagemCiclica::ListarClasses(QString());
        rs.SetIndexFieldNames(QStringLiteral("CdProduto"));
        // Only 1001's two lines count, so it alone is A with QtLinhas 2. 1002, pinned to B, keeps
        // ClasseCalculada C and Fixa 1.
        QCOMPARE(linhasDe(rs, {QStringLiteral("CdProduto"), QStringLiteral("Classe"), QStringLiteral("ClasseCalculada"),
                               QStringLiteral("QtLinhas"), QStringLiteral("Fixa")}),
                 QStringLiteral("1001|A|A|2|0\n1002|B|C|0|1\n1003|C|C|0|0\n1004|C|C|0|0"));
        QCOMPARE(ContagemCiclica::ListarClasses(QStringLiteral("B")).RecordCount(), 1);
        // Releasing removes the pin, so no product remains in class B.
        ContagemCiclica::LiberarClasse(1002, hist);
        QCOMPARE(ContagemCiclica::ListarClasses(QStringLiteral("B")).RecordCount(), 0);
        QCOMPARE(falha([&] { fixar(1001, QStringLiteral("D")); }), QStringLiteral("Classe inválida: informe A, B ou C."));
        QCOMPARE(falha([&] { fixar(9999, QStringLiteral("A")); }), QStringLiteral("Produto não cadastrado: 9999"));
    }

    void parametrosGravadosELidos()
    {
        ParametrosCiclica p;
        // With nothing saved, the capacity reads as 200.
        QCOMPARE(ParametrosCiclica::Ler().Capacidade, 200);
        p.Capacidade = 50;
        p.ContagensA = 24;
        p.RecontarDiferenca = false;
        p.Gravar(hist);
        p.Capacidade = 60;
        p.Gravar(hist); // the second save updates the rows the first one created
        const ParametrosCiclica lido = ParametrosCiclica::Ler();
        QCOMPARE(lido.Capacidade, 60);
        // Saving 24 counts for class A reads back as an interval of 15 days.
        QCOMPARE(lido.Intervalo(QStringLiteral("A")), 15);
        QCOMPARE(lido.RecontarDiferenca, false);
        // LimiteA 96 breaks the A ≤ B ≤ 100 rule against the stored B limit, so the save is
        // refused.
        p.LimiteA = 96;
        QCOMPARE(falha([&] { p.Gravar(hist); }), QStringLiteral("Limites das classes inválidos: 0 < A ≤ B ≤ 100."));
        // There is still a single capacity row: the second save updated it and the refused save
        // wrote nothing.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbParametro where nmParametro = 'cicCapacidadeDiaria'")), 1);
    }

    // ---------------------------------------------------------------- due dates

    void vencimentos_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QList<int>>("contagens"); // of 1001 at 0101 against stock 5; empty = never counted
        QTest::addColumn<QDate>("quando");
        QTest::addColumn<bool>("recontar");
        QTest::addColumn<QString>("esperado");
        const QDate bissexto(2024, 2, 29);
        // A never-counted address shows "-" for both the last and the next count.
        QTest::newRow("nunca contado") << S("C") << QList<int>{} << hoje() << true << S("0101|C|-|-");
        // Default intervals seen here are C 365 days, A 30 and B 91. Two counts of 4 against a
        // stock of 5 is a difference: with recontar on, the next count is the next day; with it
        // off, the B interval applies.
        QTest::newRow("contado hoje") << S("C") << QList<int>{5} << hoje() << true << S("0101|C|") + Hoje + S("|") + dia(365);
        QTest::newRow("classe A") << S("A") << QList<int>{5} << hoje() << true << S("0101|A|") + Hoje + S("|") + dia(30);
        QTest::newRow("com diferença") << S("B") << QList<int>{4, 4} << hoje() << true << S("0101|B|") + Hoje + S("|") + dia(1);
        QTest::newRow("com diferença, sem recontar") << S("B") << QList<int>{4, 4} << hoje() << false << S("0101|B|") + Hoje + S("|") + dia(91);
        // From 29/02/2024, 365 days lands on 28/02/2025 and 30 days on 30/03/2024, so intervals
        // are added as days rather than years or months.
        QTest::newRow("29 de fevereiro, C") << S("C") << QList<int>{5} << bissexto << true << S("0101|C|29/02/2024|28/02/2025");
        QTest::newRow("29 de fevereiro, A") << S("A") << QList<int>{5} << bissexto << true << S("0101|A|29/02/2024|30/03/2024");
    }
    void vencimentos()
    {
        QFETCH(QString, classe);
        QFETCH(QList<int>, contagens);
        QFETCH(QDate, quando);
        QFETCH(bool, recontar);
        arm->estoque(1001, QString(), QStringLiteral("0101"), 5);
        // C is what an unpinned product with no picking reads as, so only A and B are pinned.
        if (classe != u"C")
            fixar(1001, classe);
        if (!contagens.isEmpty())
            contado(QStringLiteral("0101"), 1001, 5, contagens, quando);
        ParametrosCiclica p;
        p.RecontarDiferenca = recontar;
        QFETCH(QString, esperado);
        QCOMPARE(listaVencimentos(p), esperado);
    }

    void ultimaContagemVemDoInventarioCerto()
    {
        arm->estoque(1001, QString(), QStringLiteral("0101"), 5);
        arm->estoque(1002, QString(), QStringLiteral("0101"), 5);
        arm->estoque(1003, QString(), QStringLiteral("0201"), 5);
        fixar(1002, QStringLiteral("B")); // the highest class stored at 0101
        contado(QStringLiteral("0101"), 1001, 5, {3, 3}, hoje().addDays(-40));        // a difference, then
        contado(QStringLiteral("0101"), 1001, 5, {5}, hoje().addDays(-20));           // a later count without one
        contado(QStringLiteral("0101"), 1001, 5, {5}, hoje().addDays(-1), 1);         // still counting: not yet
        const int fora = arm->inventario(2, 2, {QStringLiteral("0102")});  // counted outside its scope
        arm->item(fora, 1003, QStringLiteral("0201"), QString(), 5, {5});
        // 0101 takes B, the highest class stored there. The clean count 20 days ago supersedes the
        // earlier one with a difference, and the still-open inventory is ignored, so 91 − 20 gives
        // a due date 71 days ahead. The item at 0201 lay outside its inventory's scope 0102, so
        // 0201 stays never counted and comes first.
        QCOMPARE(listaVencimentos(), QStringLiteral("0201|C|-|-\n0101|B|") + dia(-20) + u'|' + dia(71));
    }

    // ---------------------------------------------------------------- the day's plan

    void planoCortaNaCapacidadeEmOrdemDeCaminho()
    {
        // Due order: 0301 never counted, then 0201 (-50 + 30), 0102 (-40 + 30); 0101 is
        // due after the cut. Walking order: street 1 (0201 sector 2 after 0301 sector 1),
        // then street 2.
        for (const auto &local : {QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("0201"), QStringLiteral("0301")})
            arm->estoque(1001, QString(), local, 5);
        // Class A gives each address a 30-day interval.
        fixar(1001, QStringLiteral("A"));
        contado(QStringLiteral("0101"), 1001, 5, {5}, hoje().addDays(-31));
        contado(QStringLiteral("0102"), 1001, 5, {5}, hoje().addDays(-40));
        contado(QStringLiteral("0201"), 1001, 5, {5}, hoje().addDays(-50));
        ParametrosCiclica p;
        p.Capacidade = 3;
        const PlanoDoDia plano1 = ContagemCiclica::MontarPlano(p);
        // Capacity 3 keeps the three most overdue addresses. Motivo gives the reason each one was
        // included.
        QCOMPARE(plano(plano1), QStringLiteral("0301|Nunca contado\n0201|Atrasado\n0102|Atrasado"));
        // Ordem numbers the walk: street 1 before street 2, and within street 1 sector PICKING A
        // before PICKING B.
        QCOMPARE(linhasDe(plano1.Enderecos, {QStringLiteral("Ordem"), QStringLiteral("NmEnderecoRua"), QStringLiteral("NmEnderecoSetor")}),
                 QStringLiteral("1|RUA 1|PICKING A\n2|RUA 1|PICKING B\n3|RUA 2|PICKING A"));
        QVERIFY(plano1.Ignorados.IsEmpty());
        p.Capacidade = 10;
        // With room for all of them, 0101 (counted 31 days ago) joins as the fourth address.
        QCOMPARE(ContagemCiclica::MontarPlano(p).Enderecos.RecordCount(), 4);
    }

    void enderecoEmInventarioAbertoFicaDeFora()
    {
        for (const auto &local : {QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("0201")})
            arm->estoque(1001, QString(), local, 5);
        // An inventory in status 1 holds 0101.
        const int aberto = arm->inventario(2, 1, {QStringLiteral("0101")});
        arm->inventario(2, 3, {QStringLiteral("0102")}); // a cancelled one holds nothing
        ParametrosCiclica p;
        p.Capacidade = 2;
        const PlanoDoDia plano1 = ContagemCiclica::MontarPlano(p);
        // 0101 is left out even though it is due. It appears in Ignorados together with the
        // inventory that holds it.
        QCOMPARE(plano(plano1), QStringLiteral("0201|Nunca contado\n0102|Nunca contado"));
        QCOMPARE(linhasDe(plano1.Ignorados, {QStringLiteral("NmEndereco"), QStringLiteral("CodInventario")}),
                 QStringLiteral("0101|") + QString::number(aberto));
        const ResultSet due = ContagemCiclica::ListarVencimentos(p, {});
        // The due list still shows 0101 and names its open inventory; the other addresses show
        // "-".
        QCOMPARE(linhasDe(due, {QStringLiteral("NmEndereco"), QStringLiteral("CodInventarioAberto")}, true),
                 QStringLiteral("0101|") + QString::number(aberto) + QStringLiteral("\n0102|-\n0201|-"));
    }

    void excecoesEntramAlemDaCapacidade()
    {
        arm->estoque(1001, QString(), QStringLiteral("0101"), 5);
        arm->estoque(1002, QString(), QStringLiteral("0102"), -2);                  // negative stock
        arm->estoque(1003, QString(), QStringLiteral("0201"), 5);
        contado(QStringLiteral("0201"), 1003, 5, {5}, hoje());                       // not due
        separar(1003, QStringLiteral("0201"), 1, 0, 6, 4, 1);                      // a shortage today
        arm->estoque(1004, QString(), QStringLiteral("0301"), 5);
        contado(QStringLiteral("0301"), 1004, 5, {5}, hoje());
        ParametrosCiclica p;
        p.Capacidade = 1;
        // With capacity 1, the shortage at 0201 and the negative stock at 0102 come in beyond
        // capacity, while 0101 fills the single slot. 0301 was counted today and is not due.
        QCOMPARE(plano(ContagemCiclica::MontarPlano(p)),
                 QStringLiteral("0201|Falta na separação\n0101|Nunca contado\n0102|Estoque negativo"));
        // With DiasFaltas 0 and the order moved two days back, the shortage no longer counts, so
        // 0201 leaves the plan.
        p.DiasFaltas = 0;
        cnt().Executar(QStringLiteral("update tbSaida set dtSaida = :d"), {{"d", QDate::currentDate().addDays(-2)}});
        QCOMPARE(plano(ContagemCiclica::MontarPlano(p)), QStringLiteral("0101|Nunca contado\n0102|Estoque negativo"));
    }

    void confirmacoesDeZero_data()
    {
        QTest::addColumn<int>("estoqueAgora");
        QTest::addColumn<int>("diaSeparacao");
        QTest::addColumn<QString>("esperado");
        // Three units were picked the day after a count taken 10 days ago, and the stock now reads
        // 0, so the zero is to be confirmed. If the stock is back at 7, or the picking came 15
        // days ago (before the count), nothing is planned.
        QTest::newRow("esvaziado pela separação") << 0 << -1 << S("0102|Confirmação de zero");
        QTest::newRow("esvaziado e reabastecido") << 7 << -1 << S("");
        QTest::newRow("separado antes da contagem") << 0 << -15 << S("");
    }
    void confirmacoesDeZero()
    {
        QFETCH(int, estoqueAgora);
        QFETCH(int, diaSeparacao);
        arm->estoque(1002, QString(), QStringLiteral("0102"), 3);
        contado(QStringLiteral("0102"), 1002, 3, {3}, hoje().addDays(-10));
        separar(1002, QStringLiteral("0102"), 1, diaSeparacao, 6, 3, 3);
        cnt().Executar(QStringLiteral("update ESTOQUE set QUANTIDADE = :q where LOCALIZACAO = '0102'"), {{"q", estoqueAgora}});
        QFETCH(QString, esperado);
        QCOMPARE(plano(ContagemCiclica::MontarPlano({})), esperado);
    }

    // ---------------------------------------------------------------- from plan to inventory

    void planoViraInventarioEFinaliza()
    {
        arm->estoque(1001, QString(), QStringLiteral("0101"), 5);
        arm->estoque(1002, QString(), QStringLiteral("0201"), 4);
        // Two never-counted addresses; 0201 on street 1 is walked before 0101 on street 2.
        const PlanoDoDia plano1 = ContagemCiclica::MontarPlano({});
        QCOMPARE(plano1.NomesEnderecos(), (QStringList{QStringLiteral("0201"), QStringLiteral("0101")}));
        const int inv = ContagemCiclica::GerarInventario(plano1.NomesEnderecos(), QStringLiteral("supervisor"), hist);
        const auto registro = TInventario::PegarInventario(inv);
        // The inventory from a plan is of type 2 and starts at status 0.
        QCOMPARE(registro->Tipo, 2);
        QCOMPARE(registro->Status, 0);
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from InventarioEndereco where CodInventario = :c"), {{"c", inv}}), 2);
        // QtdUnidIniInv sums the stock at the addresses when the inventory is created: 5 + 4 = 9.
        QCOMPARE(arm->inteiro(QStringLiteral("select QtdUnidIniInv from Inventario where CodInventario = :c"), {{"c", inv}}), 9);
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbHistorico where cdFuncao = 75"
                                             " and Observacao = 'Inclusão de Novo Inventário(0)'")),
                 1);
        // The inventory is tied to today's plan date, not to yesterday's.
        QCOMPARE(ContagemCiclica::InventariosDoPlano(QDate::currentDate()), QSet<int>{inv});
        QVERIFY(ContagemCiclica::InventariosDoPlano(QDate::currentDate().addDays(-1)).isEmpty());
        // Held by the open inventory now: the next plan skips both.
        QCOMPARE(ContagemCiclica::MontarPlano({}).Ignorados.RecordCount(), 2);
        QCOMPARE(falha([&] { ContagemCiclica::GerarInventario({}, QStringLiteral("supervisor"), hist); }),
                 QStringLiteral("O plano de hoje não tem endereços para inventariar."));

        TInventario::SalvarContagens(inv,
                                     {{1001, QStringLiteral("0101"), QString(), {}, {}, 5, 5},
                                      {1002, QStringLiteral("0201"), QString(), {}, {}, 4, 3}},
                                     QStringLiteral("contador"));
        // 1002 at 0201 is saved again with the same values, giving it a repeat count before
        // finishing.
        TInventario::SalvarContagens(inv, {{1002, QStringLiteral("0201"), QString(), {}, {}, 4, 3}}, QStringLiteral("contador"));
        FinalizacaoInventario::Finalizar(cnt(), inv, QStringLiteral("supervisor"));
        // After finishing, 0201 with its difference is due tomorrow and 0101 in 365 days. Neither
        // is due today, so the plan is empty.
        QCOMPARE(listaVencimentos(), QStringLiteral("0201|C|") + Hoje + u'|' + dia(1) + QStringLiteral("\n0101|C|") + Hoje + u'|' + dia(365));
        QCOMPARE(plano(ContagemCiclica::MontarPlano({})), QString());
        const ResultSet acuracia = ContagemCiclica::AcuraciaInventarios(QDate::currentDate(), QDate::currentDate());
        QCOMPARE(linhasDe(acuracia, {QStringLiteral("CodInventario"), QStringLiteral("Plano"), QStringLiteral("Posicoes"),
                                     QStringLiteral("Certas"), QStringLiteral("Diferenca")}),
                 QString::number(inv) + QStringLiteral("|1|2|1|1"));
    }

    // ---------------------------------------------------------------- accuracy

    void acuraciaDeUmInventario()
    {
        fixar(1001, QStringLiteral("A"));
        // A finished inventory over 0101 and 0201; the items below give the class, sector and
        // counter of each position.
        const int inv = arm->inventario(2, 2, {QStringLiteral("0101"), QStringLiteral("0201")});
        arm->item(inv, 1001, QStringLiteral("0101"), QString(), 10, {10}, 2, QDate(), QStringLiteral("ANA"));      // right
        arm->item(inv, 1002, QStringLiteral("0101"), QString(), 5, {4, 4}, 2, QDate(), QStringLiteral("ANA"));     // 1 short
        arm->item(inv, 1003, QStringLiteral("0201"), QString(), 3, {2, 3}, 2, QDate(), QStringLiteral("JOAO"));    // right at last
        cnt().Executar(QStringLiteral("update Inventario set Termino = :d"), {{"d", QDateTime::currentDateTime()}});
        const QStringList figuras{QStringLiteral("Grupo"), QStringLiteral("Posicoes"), QStringLiteral("Certas"),
                                  QStringLiteral("Unidades"), QStringLiteral("Diferenca"), QStringLiteral("AcuraciaPosicoes"),
                                  QStringLiteral("AcuraciaUnidades")};
        using A = ContagemCiclica::Agrupamento;
        // Class A is 1001, right at its first count: 1 of 1. Class C holds 1002 and 1003, with 5 +
        // 3 = 8 units and a difference of 1, so units are (8 − 1) / 8 = 87.5%. 1003 ends up
        // matching but needed a second count, so it is not among Certas.
        QCOMPARE(linhasDe(ContagemCiclica::AcuraciaDetalhe(inv, A::Classe), figuras), QStringLiteral("A|1|1|10|0|100|100\nC|2|0|8|1|0|87.5"));
        QCOMPARE(linhasDe(ContagemCiclica::AcuraciaDetalhe(inv, A::Setor), figuras),
                 QStringLiteral("PICKING A|2|1|15|1|50|93.3\nPICKING B|1|0|3|0|0|100"));
        QCOMPARE(linhasDe(ContagemCiclica::AcuraciaDetalhe(inv, A::Contador), figuras),
                 QStringLiteral("ANA|2|1|15|1|50|93.3\nJOAO|1|0|3|0|0|100"));
        const QDate hoje = ::hoje();
        // Plano 0: this inventory did not come from a plan. 1 of 3 positions is right (33.3%), and
        // units are (18 − 1) / 18 = 94.4%.
        QCOMPARE(linhasDe(ContagemCiclica::AcuraciaInventarios(hoje, hoje),
                          {QStringLiteral("CodInventario"), QStringLiteral("Plano"), QStringLiteral("Posicoes"), QStringLiteral("AcuraciaPosicoes"),
                           QStringLiteral("AcuraciaUnidades")}),
                 QString::number(inv) + QStringLiteral("|0|3|33.3|94.4"));
        QVERIFY(ContagemCiclica::AcuraciaInventarios(hoje.addDays(1), hoje.addDays(2)).IsEmpty());
        const QString mes = hoje.toString(QStringLiteral("yyyy-MM"));
        // The trend groups by month and class, so this month has one A row and one C row.
        QCOMPARE(linhasDe(ContagemCiclica::AcuraciaTendencia(hoje.addMonths(-1), hoje),
                          {QStringLiteral("Mes"), QStringLiteral("Classe"), QStringLiteral("Posicoes"), QStringLiteral("AcuraciaPosicoes")}),
                 mes + QStringLiteral("|A|1|100\n") + mes + QStringLiteral("|C|2|0"));
    }
};

QTEST_GUILESS_MAIN(TstContagemCiclica)
#include "tst_contagem_ciclica.moc"
