// Counting: the count rule, reasons, reopening, recount and removal, failed batches, items of
// closed inventories, and many stations storing counts at the same time.
#include "BancoTeste.h"
#include "Erro.h"
#include "TInventario.h"
#include "tst_inventario_armazem.h"

#include <QTest>

#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

using namespace Armazem;


namespace {

// Every line carries the same manufacture and expiry dates. Only product, address, lot, stock and
// count vary.
ContagemPendente linha(qint64 produto, const QString &endereco, const QString &lote, int estoque, int contagem)
{
    ContagemPendente l;
    l.CodProduto = produto;
    l.Localizacao = endereco;
    l.Lote = lote;
    l.DtFabricacao = QDate(2024, 1, 10);
    l.DtVencimento = QDate(2026, 1, 10);
    l.QtdEstoque = estoque;
    l.QtdContagem = contagem;
    return l;
}

// Snapshot of one inventory item and its standing count. The defaults (code 0, permanente −1) mean
// the item was not found.
struct Item
{
    int codigo = 0;
    int status = 0;
    int contagens = 0;
    int permanente = -1;   // quantity of the standing count
    // Number of the standing count. It is 0 when there is none.
    int numeroPermanente = 0;
    // Reason code on the standing-count row. It is null when the item has no reason or no standing
    // count.
    QVariant motivo;
};

Item item(int inventario, qint64 produto, const QString &endereco, const QString &lote)
{
    // The standing count is reached through InventarioContagemFinal, and Contagens counts every
    // count of the item. A null QString is bound as an empty, non-null string so that lot-less
    // items, stored as '', still match with =.
    const ResultSet rs = cnt().Abrir(
        QStringLiteral("select itm.CodInventarioItem, itm.Status, cnt.QtdContagem, cnt.NumeroContagem, fnl.CdHistorico,"
                       " (select count(*) from InventarioContagem c2 where c2.CodInventarioItem = itm.CodInventarioItem) as Contagens\n"
                       "from InventarioItem itm\n"
                       "  left join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem\n"
                       "  left join InventarioContagem cnt on cnt.CodContagem = fnl.CodContagem\n"
                       "where itm.CodInventario = :i and itm.CodProduto = :p and itm.Localizacao = :e and itm.Lote = :l"),
        {{"i", inventario}, {"p", produto}, {"e", endereco}, {"l", lote.isEmpty() ? QStringLiteral("") : lote}});
    Item r;
    // Zero or several matching rows give the default Item, so a status check then compares against
    // 0.
    if (rs.RecordCount() != 1)
        return r;
    r.codigo = rs.AsInteger(QStringLiteral("CodInventarioItem"));
    r.status = rs.AsInteger(QStringLiteral("Status"));
    r.contagens = rs.AsInteger(QStringLiteral("Contagens"));
    // No standing count gives −1, which no real quantity in these tests equals.
    r.permanente = rs.IsNull(QStringLiteral("QtdContagem")) ? -1 : rs.AsInteger(QStringLiteral("QtdContagem"));
    r.numeroPermanente = rs.AsInteger(QStringLiteral("NumeroContagem"));
    r.motivo = rs.Valor(QStringLiteral("CdHistorico"));
    return r;
}

// Returns once a session of this database waits as `espera` says (a condition on
// pg_stat_activity), seen from `observadora`; SQLite shows no waits: a pause stands in.
void esperarSessaoQueEspera(Conexao &observadora, const QString &espera)
{
    // Only PostgreSQL is polled. Other engines get a fixed 300 ms pause.
    if (BancoTeste::motor() != Motor::PostgreSQL) {
        QThread::msleep(300);
        return;
    }
    const QString sql = QStringLiteral("select count(*) from pg_stat_activity where ") + espera
                        + QStringLiteral(" and datname = current_database()");
    // Polls up to 100 × 50 ms = 5 s and then returns even if no waiting session was seen.
    for (int i = 0; i < 100 && observadora.Escalar(sql).toInt() == 0; ++i)
        QThread::msleep(50);
}

const QString L1 = QStringLiteral("L1");
const QString Pallet = QStringLiteral("01010101");

// The rows a count batch writes, keys included, one line per row in key order (count times
// left out: lines stored one at a time take one each).
QString linhasGravadas()
{
    // Times are reduced to 0/1 flags because they differ between runs. The last query also checks
    // that each stock-under-count row carries its count's own time.
    const QStringList consultas{
        QStringLiteral("select Status, QtdProdIniInv, QtdUnidIniInv, case when Inicio is null then 0 else 1 end from Inventario"),
        QStringLiteral("select CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote, DtFabricacao, DtVencimento, QtdEstoque,"
                       " Status from InventarioItem order by CodInventarioItem"),
        QStringLiteral("select CodContagem, CodInventarioItem, NumeroContagem, QtdContagem, Usuario,"
                       " case when DataHora is null then 0 else 1 end from InventarioContagem order by CodContagem"),
        QStringLiteral("select CodInventarioItem, CodContagem, CdHistorico from InventarioContagemFinal order by CodInventarioItem"),
        QStringLiteral("select ice.CodContagem, ice.CodInventarioItem, ice.QtdEstoque,"
                       " case when ice.DataHora = cnt.DataHora then 1 else 0 end from InventarioContagemEstoque ice"
                       " left join InventarioContagem cnt on cnt.CodContagem = ice.CodContagem order by ice.CodContagem")};
    QStringList linhas;
    for (const QString &sql : consultas) {
        ResultSet rs = cnt().Abrir(sql);
        for (rs.First(); !rs.Eof(); rs.Next()) {
            QStringList valores;
            for (int i = 0; i < rs.CampoCount(); ++i)
                valores << (rs.Valor(i).isNull() ? QStringLiteral("NULL") : rs.Valor(i).toString());
            linhas << valores.join(u'|');
        }
        // A separator after each table keeps a row from moving between tables without changing the
        // text.
        linhas << QStringLiteral("--");
    }
    return linhas.join(u'\n');
}

// SalvaContagemProd's table of count lines for one product.
ResultSet tabelaDeContagem(const QList<ContagemPendente> &linhas)
{
    // Columns as SalvaContagemProd reads them. The product code is passed to the call, not stored
    // in the table.
    ResultSet tabela({Campo{QStringLiteral("NmEndereco")}, Campo{QStringLiteral("Lote")},
                      Campo{QStringLiteral("DtFabricacao"), TipoCampo::Data}, Campo{QStringLiteral("DtVencimento"), TipoCampo::Data},
                      Campo{QStringLiteral("QtdEstoque"), TipoCampo::Inteiro}, Campo{QStringLiteral("QtdContagem"), TipoCampo::Inteiro}});
    for (const ContagemPendente &l : linhas)
        tabela.AppendRow({l.Localizacao, l.Lote, l.DtFabricacao, l.DtVencimento, l.QtdEstoque, l.QtdContagem});
    // The table is positioned on its first row. A table already past its end stores no count, as
    // salvaContagemProdNoFimDaTabelaSoIniciaContagem shows.
    tabela.First();
    return tabela;
}

}

// Lets lists of ContagemPendente be used as QTest data columns.
Q_DECLARE_METATYPE(ContagemPendente)

class TstInventarioContagem : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteArmazem> amb;

private Q_SLOTS:
    void init() { amb = std::make_unique<AmbienteArmazem>(); }
    void cleanup() { amb.reset(); }

    void regraDeContagem_data()
    {
        QTest::addColumn<int>("estoque");
        QTest::addColumn<QList<int>>("contagens");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("permanente");

        // Status 2 is closed and 1 is divergent. A first count equal to the stock closes the item
        // at once.
        QTest::newRow("primeira igual ao estoque fecha") << 12 << QList<int>{12} << 2 << 12;
        QTest::newRow("primeira diferente fica divergente") << 12 << QList<int>{10} << 1 << 10;
        // 10, 11, 10: the third count repeats the first, so the item closes with 10.
        QTest::newRow("10-11-10 fecha na terceira") << 12 << QList<int>{10, 11, 10} << 2 << 10;
        // 0, 0 against 5: the second count repeats the first, which closes the item with 0
        // although it differs from the stock.
        QTest::newRow("0-0 contra 5 fecha com zero") << 5 << QList<int>{0, 0} << 2 << 0;
        // After the first count the stock no longer matters. 12 repeats no earlier count, so the
        // item stays divergent.
        QTest::newRow("segunda igual ao estoque nao basta") << 12 << QList<int>{10, 12} << 1 << 12;
        // A count after closing does not reopen the item, but the standing quantity moves to the
        // new count (11).
        QTest::newRow("contagem nao reabre item fechado") << 12 << QList<int>{12, 11} << 2 << 11;
    }
    void regraDeContagem()
    {
        QFETCH(int, estoque);
        QFETCH(QList<int>, contagens);
        QFETCH(int, status);
        QFETCH(int, permanente);
        inventario(1, 2, 0, {Pallet});
        // Each count is a separate batch of one line.
        for (int q : contagens)
            TInventario::SalvarContagens(1, {linha(100, Pallet, L1, estoque, q)}, QStringLiteral("ana"));
        const Item i = item(1, 100, Pallet, L1);
        QCOMPARE(i.status, status);
        QCOMPARE(i.permanente, permanente);
        // Each call stores exactly one count row for the item.
        QCOMPARE(i.contagens, int(contagens.size()));
        QCOMPARE(i.numeroPermanente, int(contagens.size())); // the standing count is always the latest
    }

    // A batch writes exactly the rows that storing its lines one at a time writes: new items,
    // items counted before (divergent, closed, with a reason), the same item several times in
    // one batch, empty addresses (product 0), lot-less stock, padded texts and empty dates.
    void loteIgualALinhaALinha_data()
    {
        QTest::addColumn<QList<ContagemPendente>>("antes");
        QTest::addColumn<QList<ContagemPendente>>("lote");
        QTest::addColumn<bool>("porProduto"); // SalvaContagemProd (clears reasons) instead of the count entry's batch

        const QString vazio = QStringLiteral("01010102");
        const QString picking = QStringLiteral("02010101");
        const QString picking200 = QStringLiteral("02010102");
        ContagemPendente semData = linha(100, Pallet, QStringLiteral("L3"), 3, 2);
        // A manufacture date the save stores as NULL, as dataZeradaDoLoteViraNula checks.
        semData.DtFabricacao = QDate(1899, 12, 30);
        // The same item as L2 at the pallet, but with spaces around the address and the lot.
        ContagemPendente acolchoada = linha(100, QStringLiteral(" 01010101 "), QStringLiteral(" L2 "), 7, 7);
        // Prior state: L1 closed (5 = 5), L2 divergent (4 ≠ 7) and the lot-less picking divergent
        // (9 ≠ 10).
        const QList<ContagemPendente> antes{linha(100, Pallet, L1, 5, 5), linha(100, Pallet, QStringLiteral("L2"), 7, 4),
                                            linha(100, picking, QString(), 10, 9)};

        QTest::newRow("só itens novos") << QList<ContagemPendente>{}
                                        << QList<ContagemPendente>{linha(100, Pallet, L1, 5, 5), linha(100, Pallet, QStringLiteral("L2"), 7, 6),
                                                                   linha(0, vazio, QString(), 0, 0), linha(200, picking200, QString(), 0, 3)}
                                        << false;
        QTest::newRow("misturado") << antes
                                   << QList<ContagemPendente>{linha(100, Pallet, L1, 5, 4),                   // closed stays closed
                                                              linha(100, Pallet, QStringLiteral("L2"), 7, 6), // divergent again
                                                              linha(0, vazio, QString(), 0, 0),               // empty address
                                                              linha(100, picking, QString(), 10, 9),          // lot-less, repeats: closes
                                                              semData,                                        // new, no manufacture date
                                                              linha(100, Pallet, QStringLiteral("L2"), 7, 5),
                                                              acolchoada,                                     // same item, padded
                                                              linha(100, Pallet, QStringLiteral("L2"), 7, 5), // repeats in the batch
                                                              linha(200, picking200, QString(), 0, 3),
                                                              linha(200, picking200, QString(), 0, 4)}
                                   << false;
        QTest::newRow("um item três vezes") << QList<ContagemPendente>{}
                                            << QList<ContagemPendente>{linha(100, Pallet, L1, 5, 1), linha(100, Pallet, L1, 5, 2),
                                                                       linha(100, Pallet, L1, 5, 1)}
                                            << false;
        // Only product 100 lines, because SalvaContagemProd is called for product 100.
        QTest::newRow("SalvaContagemProd misturado") << antes
                                                     << QList<ContagemPendente>{linha(100, Pallet, L1, 5, 4),
                                                                                linha(100, Pallet, QStringLiteral("L2"), 7, 4),
                                                                                linha(100, picking, QString(), 10, 8), semData,
                                                                                linha(100, Pallet, QStringLiteral("L3"), 3, 2)}
                                                     << true;
    }
    void loteIgualALinhaALinha()
    {
        QFETCH(QList<ContagemPendente>, antes);
        QFETCH(QList<ContagemPendente>, lote);
        QFETCH(bool, porProduto);
        // The scope covers every address any data row counts.
        inventario(1, 2, 0, {Pallet, QStringLiteral("01010102"), QStringLiteral("02010101"), QStringLiteral("02010102")});
        for (const ContagemPendente &l : antes)
            TInventario::SalvarContagens(1, {l}, QStringLiteral("ana"));
        // Reason 7 on every standing count, so a path that keeps or clears reasons shows in the
        // written rows.
        cnt().Executar(QStringLiteral("update InventarioContagemFinal set CdHistorico = 7"));
        // A flag chooses between the product table route, which takes the whole table in one call,
        // and the count entry's batch.
        const auto gravar = [&](const QList<ContagemPendente> &linhas) {
            if (porProduto) {
                ResultSet tabela = tabelaDeContagem(linhas);
                TInventario::PegarInventario(1)->SalvaContagemProd(100, QStringLiteral("bia"), tabela);
            } else {
                TInventario::SalvarContagens(1, std::vector<ContagemPendente>(linhas.cbegin(), linhas.cend()), QStringLiteral("bia"));
            }
        };
        // Both ways from the same state, each undone afterwards.
        const auto gravado = [&](const std::function<void()> &gravacao) {
            // Each run is undone so the other starts from the same state. The rows are read inside
            // the transaction, on the same connection.
            cnt().Begin();
            gravacao();
            const QString linhas = linhasGravadas();
            cnt().Rollback();
            return linhas;
        };
        const QString umAUm = gravado([&] {
            for (const ContagemPendente &l : lote)
                gravar({l});
        });
        const QString emLote = gravado([&] { gravar(lote); });
        QCOMPARE(emLote, umAUm);
        // Guards against two empty results comparing equal: the text must hold more lines than the
        // batch has rows.
        QVERIFY(umAUm.count(u'\n') > lote.size());
    }

    void loteVazioReencontraOMesmoItem()
    {
        // A lot-less item counted twice (8, then 9) must be found again on the second batch, not
        // created twice.
        inventario(1, 2, 0, {QStringLiteral("02010101")});
        for (int q : {8, 9})
            TInventario::SalvarContagens(1, {linha(100, QStringLiteral("02010101"), QString(), 10, q)}, QStringLiteral("ana"));
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioItem")), 1);
        const ResultSet rs = cnt().Abrir(QStringLiteral("select Lote, DtFabricacao, DtVencimento from InventarioItem"));
        // The lot is stored as an empty string rather than NULL, which is what lets the second
        // batch find the item again.
        QCOMPARE(rs.AsString(QStringLiteral("Lote")), QString());
        QVERIFY(!rs.IsNull(QStringLiteral("Lote")));
        // The item of a lot-less line keeps no dates, although the lines carry them.
        QVERIFY(rs.IsNull(QStringLiteral("DtFabricacao")));
        QVERIFY(rs.IsNull(QStringLiteral("DtVencimento")));
        QCOMPARE(item(1, 100, QStringLiteral("02010101"), QString()).contagens, 2);
    }

    // Lots and users as typed, whatever their characters, and the stock of each lot under
    // its count (rows travel to the server as one array per column).
    void textosChegamComoDigitados()
    {
        inventario(1, 2, 0, {Pallet});
        // Quotes, a backslash, commas and braces, the text NULL, a lone space and accented letters
        // all have to arrive unchanged.
        const QStringList lotes{QStringLiteral("A\"B"), QStringLiteral("C\\D,{E}"), QStringLiteral("NULL"), QStringLiteral(" "),
                                QStringLiteral("ç'ã")};
        std::vector<ContagemPendente> linhas;
        for (const QString &l : lotes) {
            linhas.push_back(linha(100, Pallet, l, 0, 2));
            // Stock rows use the trimmed lot, so each typed lot finds its stock after trimming.
            cnt().Executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE) values (100, :l, :e, 2)"),
                           {{"l", l.trimmed()}, {"e", Pallet}});
        }
        // The user name also mixes a quote, a double quote and a backslash.
        const std::vector<bool> fechadas = TInventario::SalvarContagens(1, linhas, QStringLiteral("o'\"ana\\"));
        QCOMPARE(fechadas, std::vector<bool>(lotes.size(), false)); // typed stock 0, counted 2
        QStringList gravados;
        ResultSet rs = cnt().Abrir(QStringLiteral("select itm.Lote, cnt.Usuario, ice.QtdEstoque from InventarioItem itm"
                                                  " inner join InventarioContagem cnt on cnt.CodInventarioItem = itm.CodInventarioItem"
                                                  " inner join InventarioContagemEstoque ice on ice.CodContagem = cnt.CodContagem"
                                                  " order by itm.CodInventarioItem"));
        for (rs.First(); !rs.Eof(); rs.Next()) {
            QVERIFY(!rs.IsNull(QStringLiteral("Lote")));
            QCOMPARE(rs.AsString(QStringLiteral("Usuario")), QStringLiteral("o'\"ana\\"));
            // The stock stored under each count is the 2 from ESTOQUE, not the 0 typed on the
            // line.
            QCOMPARE(rs.AsInteger(QStringLiteral("QtdEstoque")), 2);
            gravados << rs.AsString(QStringLiteral("Lote"));
        }
        QStringList esperados;
        for (const QString &l : lotes)
            esperados << l.trimmed();
        QCOMPARE(gravados, esperados);
    }

    void dataZeradaDoLoteViraNula()
    {
        inventario(1, 2, 0, {Pallet});
        ContagemPendente l = linha(100, Pallet, L1, 5, 5);
        // This date comes back as NULL, while the expiry date is kept.
        l.DtFabricacao = QDate(1899, 12, 30);
        TInventario::SalvarContagens(1, {l}, QStringLiteral("ana"));
        const ResultSet rs = cnt().Abrir(QStringLiteral("select DtFabricacao, DtVencimento from InventarioItem"));
        QVERIFY(rs.IsNull(QStringLiteral("DtFabricacao")));
        QCOMPARE(rs.AsDate(QStringLiteral("DtVencimento")), QDate(2026, 1, 10));
    }

    // The count entry's batch keeps a divergence reason; SalvaContagemProd clears it.
    void novaContagemEMotivo_data()
    {
        QTest::addColumn<bool>("porProduto");
        QTest::newRow("lote da entrada de contagem mantém") << false;
        QTest::newRow("SalvaContagemProd limpa") << true;
    }
    void novaContagemEMotivo()
    {
        QFETCH(bool, porProduto);
        inventario(1, 2, 0, {Pallet});
        TInventario::SalvarContagens(1, {linha(100, Pallet, L1, 5, 3)}, QStringLiteral("ana"));
        // Gives the standing count a reason before the second count.
        cnt().Executar(QStringLiteral("update InventarioContagemFinal set CdHistorico = 7"));
        if (porProduto) {
            auto inv = TInventario::PegarInventario(1);
            ResultSet tabela({Campo{QStringLiteral("NmEndereco")}, Campo{QStringLiteral("Lote")},
                              Campo{QStringLiteral("DtFabricacao"), TipoCampo::Data}, Campo{QStringLiteral("DtVencimento"), TipoCampo::Data},
                              Campo{QStringLiteral("QtdEstoque"), TipoCampo::Inteiro}, Campo{QStringLiteral("QtdContagem"), TipoCampo::Inteiro}});
            tabela.AppendRow({Pallet, L1, QDate(2024, 1, 10), QDate(2026, 1, 10), 5, 4});
            tabela.First();
            // SalvaContagemProd reads lines from the table's current row, which First set just
            // above.
            inv->SalvaContagemProd(100, QStringLiteral("bia"), tabela);
        } else {
            TInventario::SalvarContagens(1, {linha(100, Pallet, L1, 5, 4)}, QStringLiteral("bia"));
        }
        const Item i = item(1, 100, Pallet, L1);
        QCOMPARE(i.permanente, 4);
        // The reason stays null only on the SalvaContagemProd route. The count entry's batch
        // carries reason 7 over to the new standing count.
        QCOMPARE(i.motivo.isNull(), porProduto);
    }

    void salvaContagemProdNoFimDaTabelaSoIniciaContagem()
    {
        inventario(1, 2, 0, {Pallet});
        ResultSet tabela({Campo{QStringLiteral("NmEndereco")}, Campo{QStringLiteral("Lote")},
                          Campo{QStringLiteral("QtdEstoque"), TipoCampo::Inteiro}, Campo{QStringLiteral("QtdContagem"), TipoCampo::Inteiro}});
        tabela.AppendRow({Pallet, L1, 5, 5});
        // With the cursor past its last row, no line is read.
        tabela.Last();
        tabela.Next(); // past the end
        auto inv = TInventario::PegarInventario(1);
        inv->SalvaContagemProd(100, QStringLiteral("ana"), tabela);
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioContagem")), 0);
        // Even with nothing counted, the call starts the inventory: status 1 and Inicio set.
        QCOMPARE(contar(QStringLiteral("select Status from Inventario")), 1);
        QCOMPARE(contar(QStringLiteral("select count(*) from Inventario where Inicio is not null")), 1);
    }

    void loteDeContagemIniciaInventarioComTotais()
    {
        // Scope totals: the pallet holds three stock rows of 5 + 7 + 3 = 15 units, and 01010102
        // has none. The whole stock is 15 + 10 = 25 units of one product.
        inventario(1, 2, 0, {Pallet, QStringLiteral("01010102")});
        TInventario::SalvarContagens(1, {linha(100, Pallet, L1, 5, 5)}, QStringLiteral("ana"));
        auto inv = TInventario::PegarInventario(1);
        QCOMPARE(inv->Status, 1);
        QVERIFY(inv->Inicio.isValid());
        QCOMPARE(inv->QtdPrdIniInv, 3);  // three stock rows at the scope addresses
        QCOMPARE(inv->QtdUnIniInv, 15);
        QCOMPARE(inv->QtdPrdIniEst, 1);  // distinct products in the whole stock
        QCOMPARE(inv->QtdUnIniEst, 25);
        const QDateTime inicio = inv->Inicio;
        // Later batches change neither the start nor the totals.
        cnt().Executar(QStringLiteral("update ESTOQUE set QUANTIDADE = 1"));
        TInventario::SalvarContagens(1, {linha(100, Pallet, QStringLiteral("L2"), 7, 7)}, QStringLiteral("ana"));
        inv = TInventario::PegarInventario(1);
        QCOMPARE(inv->Inicio, inicio);
        QCOMPARE(inv->QtdUnIniInv, 15);
    }

    // A batch that fails part-way keeps nothing: not its first lines, not the status change.
    void loteQueFalhaNaoDeixaNada()
    {
        inventario(1, 2, 0, {Pallet});
        // The second new item will get code 2, whose standing-count row already exists.
        cnt().Executar(QStringLiteral("insert into InventarioContagemFinal (CodInventarioItem, CodContagem) values (2, 99)"));
        try {
            // The first line would create item 1 normally. The second collides on item 2, and the
            // whole batch must roll back.
            TInventario::SalvarContagens(1, {linha(100, Pallet, L1, 5, 5), linha(100, Pallet, QStringLiteral("L2"), 7, 7)},
                                         QStringLiteral("ana"));
            QFAIL("the batch should have failed");
        } catch (const Erro &e) {
            // Errors raised by the class carry its name as a prefix.
            QVERIFY(e.mensagem().startsWith(QStringLiteral("[TInventario] ")));
        }
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioItem")), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioContagem")), 0);
        // Status is still 0, so the move to started was rolled back too.
        QCOMPARE(contar(QStringLiteral("select Status from Inventario")), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from Inventario where Inicio is not null")), 0);
    }

    void loteRecusado_data()
    {
        QTest::addColumn<int>("statusInventario");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<QString>("lote");
        // Finished (2) and cancelled (3) inventories refuse counts, as do a negative quantity and
        // a 300-character lot.
        QTest::newRow("inventário finalizado") << 2 << 5 << L1;
        QTest::newRow("inventário cancelado") << 3 << 5 << L1;
        QTest::newRow("quantidade negativa") << 0 << -1 << L1;
        QTest::newRow("lote enorme") << 0 << 5 << QString(300, u'X');
    }
    void loteRecusado()
    {
        QFETCH(int, statusInventario);
        QFETCH(int, quantidade);
        QFETCH(QString, lote);
        inventario(1, 2, statusInventario, {Pallet});
        QVERIFY_THROWS_EXCEPTION(Erro, TInventario::SalvarContagens(1, {linha(100, Pallet, lote, 5, quantidade)}, QStringLiteral("ana")));
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioItem")), 0);
        // The inventory keeps the status it had, including 0 for one not yet started.
        QCOMPARE(contar(QStringLiteral("select Status from Inventario")), statusInventario);
    }

    void reabrirTodosOsLotesDoProdutoNoEndereco()
    {
        // The started inventory counts L1 (closes), L2 (divergent), L3 (closes) and a lot-less
        // product 200 (0 = 0, closes).
        inventario(1, 2, 1, {Pallet});
        TInventario::SalvarContagens(1, {linha(100, Pallet, L1, 5, 5), linha(100, Pallet, QStringLiteral("L2"), 7, 6),
                                         linha(100, Pallet, QStringLiteral("L3"), 3, 3), linha(200, Pallet, QString(), 0, 0)},
                                     QStringLiteral("ana"));
        THistorico h = historico();
        TInventario::ReAbrircontagemitem(1, Pallet, 100, h);
        // All three lots of product 100 end divergent, the already divergent L2 included.
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioItem where CodProduto = 100 and Status = 1")), 3);
        QCOMPARE(item(1, 200, Pallet, QString()).status, 2); // another product at the address stays closed
        // The history row records the inventory and the address.
        QCOMPARE(cnt().Escalar(QStringLiteral("select Observacao from tbHistorico where cdRegistro = 1")).toString(),
                 QStringLiteral("Recontar Item do Inventário(1   Localizacao: 01010101)"));
    }

    // Recount deletes the items and counts of the scope entry and keeps the scope row;
    // removal also deletes the scope row. The entry is the product in a product inventory,
    // the address in any other.
    void recontarERemover_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("remover");
        QTest::newRow("endereço: recontar") << 2 << false;
        QTest::newRow("endereço: remover") << 2 << true;
        QTest::newRow("produto: recontar") << 1 << false;
        QTest::newRow("produto: remover") << 1 << true;
    }
    void recontarERemover()
    {
        QFETCH(int, tipo);
        QFETCH(bool, remover);
        const QString picking = QStringLiteral("02010101");
        // The product inventory scopes products 100 and 200. The address inventory scopes the
        // pallet and the picking.
        if (tipo == 1)
            inventario(1, 1, 1, {}, {100, 200});
        else
            inventario(1, 2, 1, {Pallet, picking});
        // Four items: two lots of 100 at the pallet, 100 at the picking and 200 at the picking.
        // Each gets one count.
        TInventario::SalvarContagens(1, {linha(100, Pallet, L1, 5, 4), linha(100, Pallet, QStringLiteral("L2"), 7, 7),
                                         linha(100, picking, QString(), 10, 10), linha(200, picking, QString(), 0, 1)},
                                     QStringLiteral("ana"));
        // Gives every standing count a reason, so deleted rows include reasoned ones.
        cnt().Executar(QStringLiteral("update InventarioContagemFinal set CdHistorico = 3"));
        THistorico h = historico();
        if (remover)
            TInventario::RemoverItemInventario(1, tipo == 1 ? 100 : 0, tipo == 1 ? QString() : Pallet, h);
        else
            TInventario::RecontarItemInventario(1, Pallet, tipo == 1 ? 100 : 0, h);

        // product scope: every item of product 100 (both addresses) goes; address scope:
        // every item at 01010101 goes
        const int restantes = tipo == 1 ? 1 : 2;
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioItem")), restantes);
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioContagem")), restantes);
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioContagemFinal")), restantes);
        const int escopo = tipo == 1 ? contar(QStringLiteral("select count(*) from InventarioProduto where CodProduto = 100"))
                                     : contar(QStringLiteral("select count(*) from InventarioEndereco where Localizacao = '01010101'"));
        QCOMPARE(escopo, remover ? 0 : 1);
        const QString texto = cnt().Escalar(QStringLiteral("select Observacao from tbHistorico")).toString();
        QVERIFY2(texto.startsWith(remover ? QStringLiteral("Remover Item do Inventário(1") : QStringLiteral("Recontar Item do Inventário(1")),
                 qPrintable(texto));
        // The entry counts again from the first count.
        TInventario::SalvarContagens(1, {linha(100, Pallet, L1, 5, 5)}, QStringLiteral("ana"));
        QCOMPARE(item(1, 100, Pallet, L1).status, 2);
    }

    // Items of a finished or cancelled inventory are its record of what was booked: zero,
    // remove and reopen refuse them and change nothing.
    void itensDeInventarioEncerradoNaoMudam_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("operacao"); // 0 reopen, 1 recount, 2 remove
        // Six rows: two final statuses times three operations.
        for (int status : {2, 3})
            for (int operacao : {0, 1, 2})
                QTest::addRow("status %d, operação %d", status, operacao) << status << operacao;
    }
    void itensDeInventarioEncerradoNaoMudam()
    {
        QFETCH(int, status);
        QFETCH(int, operacao);
        // The inventory is counted while open and only afterwards forced to the final status.
        inventario(1, 2, 1, {Pallet});
        TInventario::SalvarContagens(1, {linha(100, Pallet, L1, 5, 4), linha(100, Pallet, QStringLiteral("L2"), 7, 7)},
                                     QStringLiteral("ana"));
        cnt().Executar(QStringLiteral("update Inventario set Status = :s"), {{"s", status}});
        // Counts of every table the three operations touch, compared before and after the refused
        // call.
        const auto retrato = [] {
            return QList<int>{contar(QStringLiteral("select count(*) from InventarioItem")),
                              contar(QStringLiteral("select count(*) from InventarioItem where Status = 1")),
                              contar(QStringLiteral("select count(*) from InventarioContagem")),
                              contar(QStringLiteral("select count(*) from InventarioContagemFinal")),
                              contar(QStringLiteral("select count(*) from InventarioEndereco")),
                              contar(QStringLiteral("select count(*) from tbHistorico"))};
        };
        const QList<int> antes = retrato();
        THistorico h = historico();
        const QString mensagem = BancoTeste::mensagemDe([&] {
            if (operacao == 0)
                TInventario::ReAbrircontagemitem(1, Pallet, 100, h);
            else if (operacao == 1)
                TInventario::RecontarItemInventario(1, Pallet, 0, h);
            else
                TInventario::RemoverItemInventario(1, 0, Pallet, h);
        });
        // One message for all three operations and both final statuses.
        QCOMPARE(mensagem, QStringLiteral("[TInventario] Inventário 1 finalizado ou cancelado: itens não podem ser alterados."));
        QCOMPARE(retrato(), antes);
    }

    // N stations store overlapping and disjoint batches into one inventory and create
    // inventories at the same time: every batch commits (stations queue on the key lock
    // instead of colliding), stored = sent, and the count rule replayed over the stored
    // counts gives the stored item statuses.
    void variasEstacoesAoMesmoTempo_data()
    {
        QTest::addColumn<int>("estacoes");
        QTest::addColumn<int>("rodadas");
        QTest::newRow("2 estações") << 2 << 10;
        QTest::newRow("8 estações") << 8 << 4;
        QTest::newRow("20 estações") << 20 << 2;
    }
    void variasEstacoesAoMesmoTempo()
    {
        QFETCH(int, estacoes);
        QFETCH(int, rodadas);
        inventario(1, 2, 0, {Pallet});
        // Counters are atomic because every station thread updates them.
        std::atomic<int> lotesOk{0}, criados{0}, linhasEnviadas{0};
        std::atomic<int> falhas{0};
        // The message list is shared and is only touched under the mutex.
        QStringList mensagens;
        std::mutex trava;
        auto estacao = [&](int numero) {
            try {
                // Each station has its own connection, so batches really run in parallel sessions.
                auto conexao = BancoTeste::novaConexao(*amb, QStringLiteral("estacao") + QString::number(numero));
                for (int r = 0; r < rodadas; ++r) {
                    // Lot names unique per station and round make new items every batch.
                    const QString proprio = QStringLiteral("E%1R%2").arg(numero).arg(r);
                    // Two lots of its own, and two lots every station counts (quantities
                    // that repeat, so that shared items close and reopen).
                    const std::vector<ContagemPendente> lote{
                        linha(100, Pallet, proprio + u'a', 5, r), linha(100, Pallet, proprio + u'b', 5, 5),
                        linha(100, Pallet, QStringLiteral("C1"), 5, (numero + r) % 3),
                        linha(200, Pallet, QStringLiteral("C2"), 2, (numero * r) % 2)};
                    // Four lines each batch: two own lots, plus C1 of product 100 and C2 of
                    // product 200, shared by all stations.
                    TInventario::SalvarContagens(*conexao, 1, lote, QStringLiteral("estacao%1").arg(numero));
                    ++lotesOk;
                    linhasEnviadas += static_cast<int>(lote.size());
                    TInventario inv;
                    inv.Data = QDate::currentDate();
                    inv.Tipo = 2;
                    inv.Usuario = QStringLiteral("estacao%1").arg(numero);
                    EscopoInventario escopo;
                    escopo.Enderecos = {QStringLiteral("01010102")};
                    // Creating an inventory in the same loop mixes code allocation with count
                    // batches on every connection.
                    inv.SalvarEscopo(*conexao, escopo);
                    ++criados;
                }
            } catch (const Erro &e) {
                ++falhas;
                const std::lock_guard<std::mutex> g(trava);
                mensagens << e.mensagem();
            }
        };
        std::vector<std::thread> threads;
        for (int n = 1; n <= estacoes; ++n)
            threads.emplace_back(estacao, n);
        for (std::thread &t : threads)
            t.join();
        QVERIFY2(falhas == 0, qPrintable(mensagens.join(u'\n')));
        QCOMPARE(lotesOk.load(), estacoes * rodadas);
        QCOMPARE(criados.load(), estacoes * rodadas);
        // One count row per line sent, i.e. 4 × stations × rounds.
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioContagem")), linhasEnviadas.load());
        // Two own items per batch plus the two shared items. For example 2 stations × 10 rounds
        // gives 40 + 2 = 42.
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioItem")), 2 * estacoes * rodadas + 2);
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioContagemFinal")), 2 * estacoes * rodadas + 2);
        // The seeded inventory plus one per SalvarEscopo call.
        QCOMPARE(contar(QStringLiteral("select count(*) from Inventario")), 1 + estacoes * rodadas);
        QCOMPARE(contar(QStringLiteral("select count(distinct CodInventario) from InventarioEndereco where Localizacao = '01010102'")),
                 estacoes * rodadas);

        // The rule replayed: the standing count is the last one; the item closed once its
        // first count equalled the stock or a count repeated an earlier one.
        ResultSet rs = cnt().Abrir(QStringLiteral(
            "select itm.CodInventarioItem, itm.Status, itm.QtdEstoque, cnt.CodContagem, cnt.NumeroContagem, cnt.QtdContagem,"
            " fnl.CodContagem as Permanente\n"
            "from InventarioItem itm\n"
            "  inner join InventarioContagem cnt on cnt.CodInventarioItem = itm.CodInventarioItem\n"
            "  inner join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem\n"
            "where itm.CodInventario = 1\n"
            "order by itm.CodInventarioItem, cnt.NumeroContagem"));
        int verificados = 0;
        // The outer loop takes one item per pass. The inner loop reads all of its counts and
        // leaves the cursor on the next item.
        for (rs.First(); !rs.Eof();) {
            const int item = rs.AsInteger(QStringLiteral("CodInventarioItem"));
            const int status = rs.AsInteger(QStringLiteral("Status"));
            const int estoque = rs.AsInteger(QStringLiteral("QtdEstoque"));
            const int permanente = rs.AsInteger(QStringLiteral("Permanente"));
            QList<int> quantidades;
            int ultimaContagem = 0;
            bool fechado = false;
            for (; !rs.Eof() && rs.AsInteger(QStringLiteral("CodInventarioItem")) == item; rs.Next()) {
                // Count numbers run 1, 2, 3… with no gap or repeat, despite concurrent writers.
                QCOMPARE(rs.AsInteger(QStringLiteral("NumeroContagem")), quantidades.size() + 1);
                const int quantidade = rs.AsInteger(QStringLiteral("QtdContagem"));
                // Closed once the first count equalled the stock, or once any later count repeated
                // an earlier one. It never reopens.
                fechado = fechado || (quantidades.isEmpty() ? quantidade == estoque : quantidades.contains(quantidade));
                quantidades << quantidade;
                ultimaContagem = rs.AsInteger(QStringLiteral("CodContagem"));
            }
            // The standing count is the item's latest count.
            QCOMPARE(permanente, ultimaContagem);
            QCOMPARE(status, fechado ? 2 : 1);
            ++verificados;
        }
        QCOMPARE(verificados, 2 * estacoes * rodadas + 2);
    }

    // A batch reads its items before it waits for the key lock. What another station did
    // meanwhile must still count: a count stored on the same item (the batch runs again
    // and its count comes after it), or the item removed with its counts (the batch makes
    // the item again, and leaves no count behind on the removed one).
    void loteLidoAntesDaTravaVeOQueMudou_data()
    {
        QTest::addColumn<bool>("removido");
        QTest::addColumn<int>("contagens");
        QTest::addColumn<int>("status");
        QTest::newRow("contada por outra estação") << false << 3 << 2;
        QTest::newRow("removida por outra estação") << true << 1 << 1;
    }
    void loteLidoAntesDaTravaVeOQueMudou()
    {
        QFETCH(bool, removido);
        QFETCH(int, contagens);
        QFETCH(int, status);
        inventario(1, 2, 0, {Pallet});
        // The first count, 3 against 5, leaves the item divergent.
        TInventario::SalvarContagens(1, {linha(100, Pallet, L1, 5, 3)}, QStringLiteral("ana"));

        auto outra = BancoTeste::novaConexao(*amb, QStringLiteral("outra"));
        // This connection holds the key lock in an open transaction, so the station blocks after
        // reading its item.
        outra->Begin();
        outra->ReservarChaves();
        std::vector<bool> fechadas;
        QString erro;
        std::thread estacao([&] {
            try {
                auto conexao = BancoTeste::novaConexao(*amb, QStringLiteral("estacao"));
                fechadas = TInventario::SalvarContagens(*conexao, 1, {linha(100, Pallet, L1, 5, 4)}, QStringLiteral("bia"));
            } catch (const Erro &e) {
                erro = e.mensagem();
            }
        });
        // The station has read its item and waits for the lock.
        esperarSessaoQueEspera(*outra, QStringLiteral("wait_event = 'advisory'"));
        if (removido) {
            const QString itens = QStringLiteral(" where CodInventarioItem in (select CodInventarioItem from InventarioItem where CodInventario = 1)");
            outra->Executar(QStringLiteral("delete from InventarioContagemFinal") + itens);
            outra->Executar(QStringLiteral("delete from InventarioContagem") + itens);
            outra->Executar(QStringLiteral("delete from InventarioItem where CodInventario = 1"));
        } else {
            // Counted: 3 (ana), then 4 here, then the station's 4 repeats it, closing the item at
            // count 3.
            TInventario::SalvarContagens(*outra, 1, {linha(100, Pallet, L1, 5, 4)}, QStringLiteral("caio"));
        }
        // Committing releases the lock and lets the station go on.
        outra->Commit();
        estacao.join();

        QCOMPARE(erro, QString());
        const Item depois = item(1, 100, Pallet, L1);
        QCOMPARE(depois.contagens, contagens);
        // Removed: the station makes the item again, and its 4 against 5 is a first count that
        // leaves it divergent.
        QCOMPARE(depois.status, status);
        QCOMPARE(fechadas, std::vector<bool>{status == 2});
        // No count row is left pointing at a deleted item.
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioContagem cnt where not exists"
                                       " (select 1 from InventarioItem itm where itm.CodInventarioItem = cnt.CodInventarioItem)")),
                 0);
        // Count numbers are distinct and as many as the counts.
        QCOMPARE(contar(QStringLiteral("select count(distinct NumeroContagem) from InventarioContagem")), contagens);
    }

    // Another module allocating the next inventory code without our lock: the collision
    // is retried as a whole and the save succeeds with the code after it.
    void colisaoComOutroModuloERepetida()
    {
        // The code the next inventory would take.
        const int proximo = contar(QStringLiteral("select coalesce(max(CodInventario), 0) + 1 from Inventario"));
        auto outroModulo = BancoTeste::novaConexao(*amb, QStringLiteral("outroModulo"));
        outroModulo->Begin();
        // The row stays uncommitted on a connection that never took the key lock.
        outroModulo->Executar(QStringLiteral("insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario)"
                                             " values (:c, :d, 2, 0, 'outro')"),
                              {{"c", proximo}, {"d", QDate::currentDate()}});
        std::atomic<int> gravado{0};
        QString erro;
        std::thread estacao([&] {
            try {
                auto conexao = BancoTeste::novaConexao(*amb, QStringLiteral("estacao"));
                TInventario inv;
                inv.Data = QDate::currentDate();
                inv.Tipo = 2;
                inv.Usuario = QStringLiteral("ana");
                EscopoInventario escopo;
                escopo.Enderecos = {Pallet};
                // SalvarEscopo returns the code it stored.
                gravado = inv.SalvarEscopo(*conexao, escopo);
            } catch (const Erro &e) {
                erro = e.mensagem();
            }
        });
        // The station's insert waits for the other module's row.
        esperarSessaoQueEspera(*outroModulo, QStringLiteral("wait_event_type = 'Lock'"));
        outroModulo->Commit();
        estacao.join();
        QCOMPARE(erro, QString());
        // After the retry the station takes the code after the one the other module used.
        QCOMPARE(gravado.load(), proximo + 1);
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioEndereco where CodInventario = :c"), {{"c", proximo + 1}}), 1);
        // No scope row is left under the colliding code.
        QCOMPARE(contar(QStringLiteral("select count(*) from InventarioEndereco where CodInventario = :c"), {{"c", proximo}}), 0);
    }
};

QTEST_GUILESS_MAIN(TstInventarioContagem)
#include "tst_inventario_contagem.moc"
