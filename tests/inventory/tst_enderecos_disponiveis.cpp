// The addresses a geographic inventory may still take: exclusion by the inventories of the
// same date, and level parity.
#include "BancoTeste.h"
#include "EnderecosDisponiveis.h"
#include "tst_inventario_armazem.h"

#include <QTest>

using namespace Armazem;
using Paridade = FiltroEnderecoResumida::Paridade;

namespace {

// Every EnderecosDisponiveis call here asks for this date, and outroInventario's inventory only
// competes for addresses when it carries the same date.
const QDate Dia(2024, 5, 6);

// Walks the result set from First to Eof and keeps nmEndereco in the order the query returns, so
// comparing the whole list in paridade also checks the order.
QStringList nomes(ResultSet rs)
{
    QStringList saida;
    for (rs.First(); !rs.Eof(); rs.Next())
        saida << rs.AsString(QStringLiteral("nmEndereco"));
    return saida;
}

// Another inventory of the given status and date holding address 01010102.
void outroInventario(int status, const QDate &data)
{
    // The inventory always gets code 9 and only 01010102 in its scope. In the exclusion rows, that
    // is the only address whose presence can change.
    cnt().Executar(QStringLiteral("insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario)"
                                  " values (9, :d, 2, :s, 'ana')"),
                   {{"d", data}, {"s", status}});
    cnt().Executar(QStringLiteral("insert into InventarioEndereco (CodInventario, Localizacao) values (9, '01010102')"));
}

}

class TstEnderecosDisponiveis : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteArmazem> m_ambiente;

private Q_SLOTS:
    void init()
    {
        // A new environment is built before each row and released in cleanup, so the inventory
        // added by one exclusao row is not seen by the next.
        m_ambiente = std::make_unique<AmbienteArmazem>();
        // Levels 3-4 of 01020201 form "02" (even), of 01110102 "11" (odd).
        endereco(QStringLiteral("01020201"), 1);
        // With these two, the paridade rows expect six names in all. These two are the ones whose
        // levels 3-4 differ from "01".
        endereco(QStringLiteral("01110102"), 1);
    }
    void cleanup() { m_ambiente.reset(); }

    void colunas()
    {
        QStringList campos;
        // The names are lowercased before the comparison, so only their spelling and order count,
        // not the case the query reports them in.
        for (const QString &n : EnderecosDisponiveis(Dia).NomesCampos())
            campos << n.toLower();
        QCOMPARE(campos, QStringList({QStringLiteral("cdendereco"), QStringLiteral("nmendereco"), QStringLiteral("cdenderecosetor"),
                                      QStringLiteral("nmenderecosetor"), QStringLiteral("nmenderecotipo"), QStringLiteral("estoque")}));
    }

    void exclusao_data()
    {
        // Per row: the status and date of the competing inventory, the parity passed to the query,
        // and whether 01010102 must still be offered.
        QTest::addColumn<int>("status");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<int>("paridade");
        QTest::addColumn<bool>("oferecido");
        const QDate outroDia = Dia.addDays(1);
        QTest::newRow("aberto do dia") << 0 << Dia << int(Paridade::Todos) << false;
        QTest::newRow("em contagem do dia") << 1 << Dia << int(Paridade::Todos) << false;
        QTest::newRow("finalizado do dia") << 2 << Dia << int(Paridade::Todos) << false;
        QTest::newRow("cancelado do dia") << 3 << Dia << int(Paridade::Todos) << true;
        QTest::newRow("aberto de outro dia") << 0 << outroDia << int(Paridade::Todos) << true;
        // With a parity chosen, these rows expect only a same-date inventory in status 1 to
        // exclude. Statuses 0 and 2, and other dates, leave 01010102 offered.
        QTest::newRow("paridade: aberto do dia") << 0 << Dia << int(Paridade::Par) << true;
        QTest::newRow("paridade: em contagem do dia") << 1 << Dia << int(Paridade::Impar) << false;
        QTest::newRow("paridade: finalizado do dia") << 2 << Dia << int(Paridade::Par) << true;
        QTest::newRow("paridade: em contagem de outro dia") << 1 << outroDia << int(Paridade::Par) << true;
    }
    void exclusao()
    {
        QFETCH(int, status);
        QFETCH(QDate, data);
        QFETCH(int, paridade);
        QFETCH(bool, oferecido);
        outroInventario(status, data);
        // No level selected: the parity choice only changes which inventories exclude.
        const QStringList lista = nomes(EnderecosDisponiveis(Dia, Paridade(paridade)));
        QCOMPARE(lista.contains(QStringLiteral("01010102")), oferecido);
        // 01010101 has no competing inventory, so it stays in every row. A missing 01010102
        // therefore comes from the exclusion, not from an empty list.
        QVERIFY(lista.contains(QStringLiteral("01010101")));
        QVERIFY(!lista.contains(QStringLiteral("01010103"))); // blocked
    }

    void paridade_data()
    {
        QTest::addColumn<int>("paridade");
        QTest::addColumn<int>("inicial");
        QTest::addColumn<int>("final");
        QTest::addColumn<QStringList>("esperado");
        // Builds a QStringList from Latin-1 literals so each expected list fits on one row.
        const auto L = [](std::initializer_list<const char *> l) {
            QStringList s;
            for (const char *e : l)
                s << QString::fromLatin1(e);
            return s;
        };
        const QStringList todos = L({"01010101", "01010102", "01020201", "01110102", "02010101", "02010102"});
        // Levels 3-4 are the third and fourth characters. Only 01020201 gives "02" (even); the
        // others give "01" or "11".
        QTest::newRow("par, niveis 3 e 4") << int(Paridade::Par) << 3 << 4 << L({"01020201"});
        QTest::newRow("impar, niveis 3 e 4") << int(Paridade::Impar) << 3 << 4
                                             << L({"01010101", "01010102", "01110102", "02010101", "02010102"});
        // Level 8 alone is the last character: 01010102, 01110102 and 02010102 end in 2, the rest
        // in 1.
        QTest::newRow("par, nivel 8") << int(Paridade::Par) << 8 << 8 << L({"01010102", "01110102", "02010102"});
        // A final level below the initial one narrows the range to the initial level, so this row
        // must match "par, nivel 8".
        QTest::newRow("final abaixo do inicial: so o inicial") << int(Paridade::Par) << 8 << 0
                                                               << L({"01010102", "01110102", "02010102"});
        // Levels 1-2 read "01" (odd) for the four addresses starting with 01. The two starting
        // with 02 are dropped.
        QTest::newRow("impar, niveis 1 e 2") << int(Paridade::Impar) << 1 << 2
                                             << L({"01010101", "01010102", "01020201", "01110102"});
        // An initial level of 0 applies no level filter even with Par, so all six come back.
        QTest::newRow("nenhum nivel") << int(Paridade::Par) << 0 << 0 << todos;
        QTest::newRow("todos ignora niveis") << int(Paridade::Todos) << 3 << 4 << todos;
    }
    void paridade()
    {
        QFETCH(int, paridade);
        QFETCH(int, inicial);
        QFETCH(int, final);
        QFETCH(QStringList, esperado);
        // The level range is passed only here. The exclusao rows call the two-argument form, so
        // there no level is selected.
        QCOMPARE(nomes(EnderecosDisponiveis(Dia, Paridade(paridade), inicial, final)), esperado);
    }
};

QTEST_GUILESS_MAIN(TstEnderecosDisponiveis)
#include "tst_enderecos_disponiveis.moc"
