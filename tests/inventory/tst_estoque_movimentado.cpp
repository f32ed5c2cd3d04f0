// Stock that moves while an inventory is counted: moved positions, recount and keep, the
// finish readiness and the progress of finishing, on the engine of ARVIO_TEST_MOTOR.
#include "BancoTeste.h"
#include "ConferenciaFinalizacao.h"
#include "EstoqueMovimentado.h"
#include "FinalizacaoInventario.h"
#include "THistorico.h"
#include "THistoricoDivergencia.h"
#include "TInventario.h"
#include "TdmPrincipal.h"
#include "tst_fechamento_armazem.h"

#include <QTest>

namespace {

// L3 never gets an inventory item in montar; it appears only as stock received after the counts.
const QString L1 = QStringLiteral("L1");
const QString L2 = QStringLiteral("L2");
const QString L3 = QStringLiteral("L3");

THistorico historico()
{
    // Every resolving and finishing call takes a history built this way. Its CodigoUsuario is what
    // InventarioEstoqueAceito must record.
    return BancoTeste::historicoDeTeste(73);
}

ContagemPendente linha(qint64 produto, const QString &local, const QString &lote, int estoque, int contagem)
{
    // Both dates are left invalid. estoque is the stock the counter saw and contagem the quantity
    // counted; montar passes equal values so its counts close.
    return ContagemPendente{produto, local, lote, QDate(), QDate(), estoque, contagem};
}

// Each value selects one stock change in posicoesMovimentadas. The rows expecting an empty string
// are changes that must not be listed.
enum Movimento { Baixa, Alta, Zerada, Apagada, SemLote, SegundaLinhaSemLote, LoteNovo, IdaEVolta, LoteNovoNaoContado, ForaDoEscopo };

}

class TstEstoqueMovimentado : public QObject, private BancoComArmazem
{
    Q_OBJECT

    // Pallet addresses 0101, 0102, 0104 (the scope of a geographic inventory in counting) and
    // 0103 (outside it); stock 1001 L1 10 and L2 5 at 0101, 1002 8 at 0102, 1001 L1 7 at
    // 0103. The three scope positions are counted at their stock (closed); 0104 is not.
    int montar()
    {
        arm->setor(1, QStringLiteral("PULMAO"), true);
        for (const char *e : {"0101", "0102", "0103", "0104"})
            arm->endereco(QString::fromLatin1(e), 1);
        arm->produto(1001, QStringLiteral("Produto Mil e Um"));
        arm->produto(1002, QStringLiteral("Produto Mil e Dois"));
        arm->estoque(1001, L1, QStringLiteral("0101"), 10);
        arm->estoque(1001, L2, QStringLiteral("0101"), 5);
        arm->estoque(1002, QString(), QStringLiteral("0102"), 8);
        arm->estoque(1001, L1, QStringLiteral("0103"), 7);
        // Only 0101, 0102 and 0104 enter the scope, so the stock of 1001 L1 at 0103 is outside it.
        const int inv = arm->inventario(2, 1, {QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("0104")});
        // The counts equal the stock, so nothing is listed before a change (checked at the start
        // of posicoesMovimentadas). 0104 gets no count.
        TInventario::SalvarContagens(inv,
                                     {linha(1001, QStringLiteral("0101"), L1, 10, 10), linha(1001, QStringLiteral("0101"), L2, 5, 5),
                                      linha(1002, QStringLiteral("0102"), QString(), 8, 8)},
                                     QStringLiteral("contador"));
        return inv;
    }

    void mudarEstoque(qint64 produto, const QString &lote, const QString &local, int quantidade)
    {
        // A null lot is bound as '' and compared with coalesce(LOTE, ''), so a lotless row matches
        // whether LOTE is null or empty. Every matching row takes the new quantity.
        cnt().Executar(QStringLiteral("update ESTOQUE set QUANTIDADE = :q where COD_PROD = :p and LOCALIZACAO = :e"
                                      " and coalesce(LOTE, '') = :l"),
                       {{"q", quantidade}, {"p", produto}, {"e", local}, {"l", lote.isNull() ? QStringLiteral("") : lote}});
    }

    // Stock received a minute after the counts (times are the server's).
    void entradaDepoisDaContagem(qint64 produto, const QString &lote, const QString &local, int quantidade)
    {
        // The expression is evaluated by the server with milliseconds, one minute ahead. The row's
        // Data_e therefore falls after the stored counts whatever the client clock says.
        const QString depois = cnt().motor() == Motor::PostgreSQL
                                   ? QStringLiteral("LOCALTIMESTAMP(3) + interval '1 minute'")
                                   : QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '+1 minute')");
        // A new ESTOQUE row is inserted instead of updating one. A lot without an item then shows
        // as "novo", and a second lotless row adds to the first (8 + 3 = 11).
        cnt().Executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, COD_TIPO, QUANTIDADE, LOTE_VEZ, Data_e, Usuario)"
                                      " values (:p, :l, :e, 1, :q, 'N', ")
                           + depois + QStringLiteral(", 'recebimento')"),
                       {{"p", produto}, {"l", lote}, {"e", local}, {"q", quantidade}});
    }

    // "item|produto|endereço|lote|estoque na contagem|estoque atual|contagem" per moved
    // position ("novo" for a position without item, "-" for no count).
    QString movimentadas(int inv)
    {
        // The list is read once per call and formatted row by row, so callers compare the full
        // state in one string.
        ResultSet rs = EstoqueMovimentado::PosicoesMovimentadas(inv);
        QStringList linhas;
        for (rs.First(); !rs.Eof(); rs.Next()) {
            QStringList v{rs.IsNull(QStringLiteral("CodInventarioItem")) ? QStringLiteral("novo") : QStringLiteral("item")};
            for (const char *campo : {"CodProduto", "Localizacao", "Lote", "QtdEstoqueContagem", "QtdEstoqueAtual", "QtdContagem"})
                v << (rs.IsNull(QString::fromLatin1(campo)) ? QStringLiteral("-") : rs.AsString(QString::fromLatin1(campo)));
            linhas << v.join(u'|');
            // An invalid DataHoraContagem adds an extra line. No expected value contains it, so
            // each listed position must carry its count time.
            if (!rs.AsDateTime(QStringLiteral("DataHoraContagem")).isValid())
                linhas << QStringLiteral("sem DataHoraContagem");
        }
        return linhas.join(u'\n');
    }

    // 0104, never counted, leaves the scope: finishing waits for every scope entry.
    void semEnderecoNaoContado(int inv)
    {
        // Removing 0104, which was never counted, is what lets Finalizar pass its check of the
        // scope addresses.
        cnt().Executar(QStringLiteral("delete from InventarioEndereco where CodInventario = :c and Localizacao = '0104'"), {{"c", inv}});
    }

    QString item(int inv, qint64 produto, const QString &lote)
    {
        // A null lot is bound as '', matching items stored with an empty Lote. Only the first
        // matching row is reported, and "nenhum" means no item.
        ResultSet rs = cnt().Abrir(QStringLiteral("select Status, QtdEstoque from InventarioItem where CodInventario = :c"
                                                  " and CodProduto = :p and Lote = :l"),
                                   {{"c", inv}, {"p", produto}, {"l", lote.isNull() ? QStringLiteral("") : lote}});
        return rs.IsEmpty() ? QStringLiteral("nenhum")
                            : QStringLiteral("status %1 estoque %2").arg(rs.AsInteger(QStringLiteral("Status"))).arg(rs.AsInteger(QStringLiteral("QtdEstoque")));
    }

    QString estoque(qint64 produto, const QString &lote, const QString &local)
    {
        // Absent rows sum to null, and coalesce turns that into -1. A removed stock line ("-1") is
        // thus told apart from a zero quantity ("0").
        return QString::number(arm->inteiro(QStringLiteral("select coalesce(sum(QUANTIDADE), -1) from ESTOQUE where COD_PROD = :p"
                                                           " and LOCALIZACAO = :e and coalesce(LOTE, '') = :l"),
                                            {{"p", produto}, {"e", local}, {"l", lote}}));
    }

    QStringList historicos(int inv)
    {
        // The texts come in cdHistorico order, so the comparisons also check the order in which
        // the resolutions were recorded.
        ResultSet rs = cnt().Abrir(QStringLiteral("select Observacao from tbHistorico where cdRegistro = :c order by cdHistorico"), {{"c", inv}});
        QStringList textos;
        for (rs.First(); !rs.Eof(); rs.Next())
            textos << rs.AsString(QStringLiteral("Observacao"));
        return textos;
    }

private Q_SLOTS:
    // Each test function and row gets a database of its own, opened here and closed in cleanup.
    void init() { abrirBanco(); }
    void cleanup() { fecharBanco(); }

    void posicoesMovimentadas_data()
    {
        QTest::addColumn<int>("movimento");
        QTest::addColumn<QString>("esperado");
        // Stock when counted 10, stock now 6, count 10: the count is kept as it was and only the
        // current stock differs.
        QTest::newRow("baixa depois da contagem") << int(Baixa) << QStringLiteral("item|1001|0101|L1|10|6|10");
        QTest::newRow("alta depois da contagem") << int(Alta) << QStringLiteral("item|1001|0101|L1|10|14|10");
        QTest::newRow("zerada") << int(Zerada) << QStringLiteral("item|1001|0101|L1|10|0|10");
        // A deleted stock line reads as current stock 0, the same as a zeroed one.
        QTest::newRow("linha de estoque apagada") << int(Apagada) << QStringLiteral("item|1001|0101|L1|10|0|10");
        QTest::newRow("produto sem lote") << int(SemLote) << QStringLiteral("item|1002|0102||8|9|8");
        // rows without lot at one position add up
        QTest::newRow("segunda linha sem lote") << int(SegundaLinhaSemLote) << QStringLiteral("item|1002|0102||8|11|8");
        QTest::newRow("lote novo em endereço contado") << int(LoteNovo) << QStringLiteral("novo|1001|0101|L3|0|4|-");
        // 10 to 6 and back to 10 lists nothing, so the comparison goes by quantity, not by whether
        // the row was written.
        QTest::newRow("movida e devolvida") << int(IdaEVolta) << QString();
        // New stock at 0104, never counted, is not listed; neither is a change at 0103, outside
        // the scope.
        QTest::newRow("lote novo em endereço ainda não contado") << int(LoteNovoNaoContado) << QString();
        QTest::newRow("fora do escopo") << int(ForaDoEscopo) << QString();
    }
    void posicoesMovimentadas()
    {
        QFETCH(int, movimento);
        QFETCH(QString, esperado);
        const int inv = montar();
        // This baseline check shows any listed row comes from the movement below and not from
        // montar.
        QCOMPARE(movimentadas(inv), QString());
        const QString e0101 = QStringLiteral("0101");
        switch (movimento) {
        case Baixa: mudarEstoque(1001, L1, e0101, 6); break;
        case Alta: mudarEstoque(1001, L1, e0101, 14); break;
        case Zerada: mudarEstoque(1001, L1, e0101, 0); break;
        case Apagada:
            cnt().Executar(QStringLiteral("delete from ESTOQUE where COD_PROD = 1001 and LOCALIZACAO = '0101' and LOTE = 'L1'"));
            break;
        case SemLote: mudarEstoque(1002, QString(), QStringLiteral("0102"), 9); break;
        case SegundaLinhaSemLote: entradaDepoisDaContagem(1002, QString(), QStringLiteral("0102"), 3); break;
        case LoteNovo: entradaDepoisDaContagem(1001, L3, e0101, 4); break;
        case IdaEVolta:
            mudarEstoque(1001, L1, e0101, 6);
            mudarEstoque(1001, L1, e0101, 10);
            break;
        case LoteNovoNaoContado: entradaDepoisDaContagem(1001, L3, QStringLiteral("0104"), 4); break;
        case ForaDoEscopo: mudarEstoque(1001, L1, QStringLiteral("0103"), 2); break;
        }
        QCOMPARE(movimentadas(inv), esperado);
        // The first row's Produto must be the product's name, taken from the products registered
        // in montar.
        if (!esperado.isEmpty())
            QCOMPARE(EstoqueMovimentado::PosicoesMovimentadas(inv).AsString(QStringLiteral("Produto")),
                     movimento == SemLote || movimento == SegundaLinhaSemLote ? QStringLiteral("Produto Mil e Dois") : QStringLiteral("Produto Mil e Um"));
    }

    // Items written in bulk since the server last sampled the tables are sampled before the
    // list reads the whole inventory: planned for nearly empty tables, it would probe the
    // stock once per item and take minutes.
    void listaAtualizaEstatisticasDefasadas()
    {
        if (cnt().motor() != Motor::PostgreSQL)
            QSKIP("statistics of the server");
        const int inv = montar();
        // 3000 items are inserted in one statement, which the server's sampled row count for
        // InventarioItem does not yet reflect.
        cnt().Executar(QStringLiteral("insert into InventarioItem (CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote, Status)"
                                      " select 1000 + n, :c, 5000 + n, 'X' || n, '', 1 from generate_series(1, 3000) n"),
                       {{"c", inv}});
        // Pending statistics are flushed first, so the first check sees the table still sampled
        // below 3000. The second check then passes only if PosicoesMovimentadas refreshed them.
        cnt().Executar(QStringLiteral("select pg_stat_force_next_flush()"));
        const QString linhasConhecidas = QStringLiteral("select reltuples from pg_class where oid = to_regclass('InventarioItem')");
        QVERIFY(arm->inteiro(linhasConhecidas) < 3000);
        EstoqueMovimentado::PosicoesMovimentadas(inv);
        QVERIFY(arm->inteiro(linhasConhecidas) >= 3000);
    }

    // The stock under a count is the stock when that count was stored, not when the item
    // was created; counts without it (handheld collectors) fall back to the item's stock.
    void estoqueDaContagemPermanente()
    {
        const int inv = montar();
        const QString e0102 = QStringLiteral("0102");
        mudarEstoque(1002, QString(), e0102, 9);
        // 8 counted against 9 now: the item's stock when counted was 8.
        QCOMPARE(movimentadas(inv), QStringLiteral("item|1002|0102||8|9|8"));
        // A later count (here through the product count path) stands on the stock of its
        // own moment, although the item still says 8.
        auto registro = TInventario::PegarInventario(inv);
        // A one-row table with the columns SalvaContagemProd reads: stock 8 as the item says,
        // counted 9.
        ResultSet tabela({Campo{QStringLiteral("NmEndereco")}, Campo{QStringLiteral("Lote")},
                          Campo{QStringLiteral("DtFabricacao"), TipoCampo::Data}, Campo{QStringLiteral("DtVencimento"), TipoCampo::Data},
                          Campo{QStringLiteral("QtdEstoque"), TipoCampo::Inteiro}, Campo{QStringLiteral("QtdContagem"), TipoCampo::Inteiro}});
        tabela.AppendRow({e0102, QString(), QDate(), QDate(), 8, 9});
        tabela.First();
        // After this count the position is no longer listed, because 9 counted against 9 now
        // matches. The item itself keeps QtdEstoque 8.
        registro->SalvaContagemProd(1002, QStringLiteral("contador"), tabela);
        QCOMPARE(movimentadas(inv), QString());
        QCOMPARE(item(inv, 1002, QString()), QStringLiteral("status 2 estoque 8"));
        // One InventarioContagemEstoque row per stored count: three from montar and this one.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from InventarioContagemEstoque")), 4);

        // A handheld count without the stock under it compares with the item's stock.
        arm->item(inv, 1002, QStringLiteral("0101"), QString(), 9, {9});
        arm->estoque(1002, QString(), QStringLiteral("0101"), 7);
        QCOMPARE(movimentadas(inv), QStringLiteral("item|1002|0101||9|7|9"));
    }

    // A product inventory: a counted product that shows up at another address afterwards.
    void loteNovoEmInventarioDeProduto()
    {
        arm->setor(1, QStringLiteral("PULMAO"), true);
        arm->endereco(QStringLiteral("0101"), 1);
        arm->endereco(QStringLiteral("0102"), 1);
        arm->produto(1001, QStringLiteral("Produto Mil e Um"));
        arm->produto(1002, QStringLiteral("Produto Mil e Dois"));
        arm->estoque(1001, L1, QStringLiteral("0101"), 10);
        // A product inventory over 1001 and 1002 with no addresses in scope.
        const int inv = arm->inventario(1, 1, {}, {1001, 1002});
        TInventario::SalvarContagens(inv, {linha(1001, QStringLiteral("0101"), L1, 10, 10)}, QStringLiteral("contador"));
        entradaDepoisDaContagem(1001, L1, QStringLiteral("0102"), 3);
        entradaDepoisDaContagem(1002, QString(), QStringLiteral("0102"), 6); // product not counted yet
        // 1001 L1 at 0102 has no item, so it shows as "novo" with stock when counted 0 and no
        // count.
        QCOMPARE(movimentadas(inv), QStringLiteral("novo|1001|0102|L1|0|3|-"));
    }

    void recontar()
    {
        const int inv = montar();
        const QString e0101 = QStringLiteral("0101");
        mudarEstoque(1001, L1, e0101, 6);
        entradaDepoisDaContagem(1001, L3, e0101, 4);
        THistorico h = historico();
        // A position that did not move is left alone.
        QCOMPARE(EstoqueMovimentado::Recontar(inv, {PosicaoInventario{1002, QStringLiteral("0102"), QString()}}, h), 0);
        // Recounting reopens the item (status 1) with the current stock, 6, as its stock. Only L3
        // remains listed.
        QCOMPARE(EstoqueMovimentado::Recontar(inv, {PosicaoInventario{1001, e0101, L1}}, h), 1);
        QCOMPARE(item(inv, 1001, L1), QStringLiteral("status 1 estoque 6"));
        QCOMPARE(movimentadas(inv), QStringLiteral("novo|1001|0101|L3|0|4|-"));
        // The rest at once: the new lot becomes an item waiting for its first count.
        QCOMPARE(EstoqueMovimentado::Recontar(inv, h), 1);
        QCOMPARE(item(inv, 1001, L3), QStringLiteral("status 1 estoque 4"));
        QCOMPARE(movimentadas(inv), QString());
        // Each call writes one history line naming the address, product and lot of what it
        // resolved.
        QCOMPARE(historicos(inv), (QStringList{QStringLiteral("Recontar Posições Movimentadas do Inventário(%1): 1 posição(ões) 0101 1001 L1").arg(inv),
                                               QStringLiteral("Recontar Posições Movimentadas do Inventário(%1): 1 posição(ões) 0101 1001 L3").arg(inv)}));

        // The recounts follow the count rule and finishing books no phantom difference.
        TInventario::SalvarContagens(inv, {linha(1001, e0101, L3, 4, 4), linha(1001, e0101, L1, 6, 6)}, QStringLiteral("contador"));
        TInventario::SalvarContagens(inv, {linha(1001, e0101, L1, 6, 6)}, QStringLiteral("contador"));
        QCOMPARE(item(inv, 1001, L1), QStringLiteral("status 2 estoque 6"));
        QCOMPARE(item(inv, 1001, L3), QStringLiteral("status 2 estoque 4"));
        semEnderecoNaoContado(inv);
        FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h);
        QCOMPARE(estoque(1001, L1, e0101), QStringLiteral("6"));
        QCOMPARE(estoque(1001, L3, e0101), QStringLiteral("4"));
        // The counts equal the current stock (6 and 4), so finishing books only zero adjustments.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from Ajuste where QtdAjuste <> 0")), 0);
    }

    void manterContagem()
    {
        const int inv = montar();
        const QString e0101 = QStringLiteral("0101");
        mudarEstoque(1001, L1, e0101, 6);
        entradaDepoisDaContagem(1001, L3, e0101, 4);
        THistorico h = historico();
        // Keeping leaves the item closed at its count stock 10. InventarioEstoqueAceito records
        // the 6 found now and the user of the history.
        QCOMPARE(EstoqueMovimentado::ManterContagem(inv, {PosicaoInventario{1001, e0101, L1}}, h), 1);
        QCOMPARE(movimentadas(inv), QStringLiteral("novo|1001|0101|L3|0|4|-"));
        QCOMPARE(item(inv, 1001, L1), QStringLiteral("status 2 estoque 10"));
        ResultSet aceito = cnt().Abrir(QStringLiteral("select QtdEstoque, CdUsuario, DataHora from InventarioEstoqueAceito"));
        QCOMPARE(aceito.RecordCount(), 1);
        QCOMPARE(aceito.AsInteger(QStringLiteral("QtdEstoque")), 6);
        QCOMPARE(aceito.AsInteger(QStringLiteral("CdUsuario")), h.CodigoUsuario);
        QCOMPARE(historicos(inv), QStringList{QStringLiteral("Manter Contagem do Inventário(%1): 1 posição(ões) 0101 1001 L1").arg(inv)});

        // Kept at 6: a further movement shows it again.
        mudarEstoque(1001, L1, e0101, 5);
        // L1 is listed again once the stock leaves the accepted 6, although the row still shows 10
        // as the stock when counted.
        QCOMPARE(movimentadas(inv), QStringLiteral("item|1001|0101|L1|10|5|10\nnovo|1001|0101|L3|0|4|-"));
        QCOMPARE(EstoqueMovimentado::ManterContagem(inv, h), 2);
        QCOMPARE(movimentadas(inv), QString());
        // Still two rows after three kept positions: L1's second keep does not add a row beside
        // its first.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from InventarioEstoqueAceito")), 2);
        QCOMPARE(historicos(inv).last(),
                 QStringLiteral("Manter Contagem do Inventário(%1): 2 posição(ões) 0101 1001 L1, 0101 1001 L3").arg(inv));

        // Finished as counted: L1 back to its count, the uncounted new lot to nothing.
        semEnderecoNaoContado(inv);
        FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h);
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}), 2);
        // Finishing writes the counts: L1 back to 10, and L3, never counted, left with no stock
        // row (-1).
        QCOMPARE(estoque(1001, L1, e0101), QStringLiteral("10"));
        QCOMPARE(estoque(1001, L3, e0101), QStringLiteral("-1"));
    }

    // "Recontar todas" and "Manter todas" act on the list the user saw: when a position moved
    // after the list was read (another one, or a listed one to another stock), nothing is
    // written; with the list read again all of them are resolved at once.
    void resolverTodasExigeAListaVista_data()
    {
        QTest::addColumn<bool>("manter");
        QTest::addColumn<bool>("outraPosicao");
        QTest::newRow("recontar, outra posição") << false << true;
        QTest::newRow("recontar, a mesma de novo") << false << false;
        QTest::newRow("manter, outra posição") << true << true;
        QTest::newRow("manter, a mesma de novo") << true << false;
    }
    void resolverTodasExigeAListaVista()
    {
        QFETCH(bool, manter);
        QFETCH(bool, outraPosicao);
        const int inv = montar();
        const QString e0101 = QStringLiteral("0101");
        mudarEstoque(1001, L1, e0101, 6);
        mudarEstoque(1001, L2, e0101, 4);
        // Lista turns the query into the PosicaoMovimentada values the user saw. Its two positions
        // are L1 and L2 at 0101.
        const QList<PosicaoMovimentada> vistas = EstoqueMovimentado::Lista(EstoqueMovimentado::PosicoesMovimentadas(inv));
        QCOMPARE(vistas.size(), 2);
        // The movement after the list was read: either a new position at 0102, or L1 again from 6
        // to 5.
        if (outraPosicao)
            mudarEstoque(1002, QString(), QStringLiteral("0102"), 7);
        else
            mudarEstoque(1001, L1, e0101, 5);
        const QStringList tabelas{QStringLiteral("InventarioItem"), QStringLiteral("InventarioEstoqueAceito"), QStringLiteral("tbHistorico")};
        // The contents of the three tables are snapshotted so the refused call can be shown to
        // write nothing.
        const QString antes = arm->conteudo(tabelas);
        THistorico h = historico();
        const auto resolver = [&](const QList<PosicaoMovimentada> &lista) {
            return manter ? EstoqueMovimentado::ManterContagemVistas(inv, lista, h) : EstoqueMovimentado::RecontarVistas(inv, lista, h);
        };
        // falha yields the message of the error thrown. The refusal reports TextoListaMudou with
        // the "[TInventario] " prefix.
        QCOMPARE(falha([&] { resolver(vistas); }), QStringLiteral("[TInventario] ") + EstoqueMovimentado::TextoListaMudou);
        QCOMPARE(arm->conteudo(tabelas), antes);

        const QList<PosicaoMovimentada> novas = EstoqueMovimentado::Lista(EstoqueMovimentado::PosicoesMovimentadas(inv));
        QCOMPARE(novas.size(), outraPosicao ? 3 : 2);
        QCOMPARE(resolver(novas), static_cast<int>(novas.size()));
        QCOMPARE(movimentadas(inv), QString());
        QCOMPARE(item(inv, 1001, L1), manter ? QStringLiteral("status 2 estoque 10")
                                             : QStringLiteral("status 1 estoque ") + (outraPosicao ? u'6' : u'5'));
        if (manter)
            QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from InventarioEstoqueAceito")), static_cast<int>(novas.size()));
    }

    void resolverExigeInventarioEmContagem()
    {
        const int inv = montar();
        mudarEstoque(1001, L1, QStringLiteral("0101"), 6);
        // Status 2 is written directly, so the inventory is no longer in counting when the
        // resolutions are tried.
        cnt().Executar(QStringLiteral("update Inventario set Status = 2 where CodInventario = :c"), {{"c", inv}});
        THistorico h = historico();
        const QString esperado = QStringLiteral("[TInventario] O Inventário %1 não está em contagem (Finalizado).").arg(inv);
        QCOMPARE(falha([&] { EstoqueMovimentado::Recontar(inv, h); }), esperado);
        QCOMPARE(falha([&] { EstoqueMovimentado::ManterContagem(inv, h); }), esperado);
        // After both refusals the item stays closed at 10 and no history is written.
        QCOMPARE(item(inv, 1001, L1), QStringLiteral("status 2 estoque 10"));
        QCOMPARE(historicos(inv), QStringList());
    }

    // Every blocker at once, and finishing refused until each is resolved.
    void prontidaoComTodosOsBloqueios()
    {
        const int inv = montar();
        const QString e0101 = QStringLiteral("0101");
        // Divergence reason 1, active, so SaveMotivo can later attach it to the diverging items.
        cnt().Executar(QStringLiteral("insert into TbHistoricoDivergencia (CdHistorico, Historico, Status) values (1, 'Avaria', 1)"));
        // 0104 not counted yet.
        const QList<BloqueioFinalizacao> inicio = ConferenciaFinalizacao::ProntidaoFinalizacao(inv, true, true);
        QCOMPARE(inicio.size(), 1);
        QCOMPARE(inicio.at(0).Tipo, BloqueioFinalizacao::TipoBloqueio::NaoContados);
        QCOMPARE(inicio.at(0).Descricao, QStringLiteral("Endereços não contados"));
        QCOMPARE(inicio.at(0).Quantidade, 1);
        // 1002 at 0102: recounted 7 against 8, a divergence that stays closed; 1001 L1 at
        // 0104: counted 2 where there is nothing, waiting for a recount; L2 at 0101 moved
        // after its count.
        TInventario::SalvarContagens(inv, {linha(1002, QStringLiteral("0102"), QString(), 8, 7),
                                           linha(1001, QStringLiteral("0104"), L1, 0, 2)},
                                     QStringLiteral("contador"));
        mudarEstoque(1001, L2, e0101, 3);
        // The item codes are read back so each blocker's Itens list can be checked exactly.
        const int divergente = arm->inteiro(QStringLiteral("select CodInventarioItem from InventarioItem where CodProduto = 1002"));
        const int aguardando = arm->inteiro(QStringLiteral("select CodInventarioItem from InventarioItem where Localizacao = '0104'"));
        const int movido = arm->inteiro(QStringLiteral("select CodInventarioItem from InventarioItem where Lote = 'L2'"));

        const QList<BloqueioFinalizacao> bloqueios = ConferenciaFinalizacao::ProntidaoFinalizacao(inv, true, false);
        // The blockers come in a fixed order: waiting recount, divergence without reason (both
        // 1002 and 0104, where 2 differs from 0), moved stock, and last the missing right.
        QCOMPARE(bloqueios.size(), 4);
        using Tipo = BloqueioFinalizacao::TipoBloqueio;
        QCOMPARE(bloqueios.at(0).Tipo, Tipo::AguardandoRecontagem);
        QCOMPARE(bloqueios.at(0).Quantidade, 1);
        QCOMPARE(bloqueios.at(0).Itens, QList<int>{aguardando});
        QCOMPARE(bloqueios.at(1).Tipo, Tipo::DivergenciaSemMotivo);
        QCOMPARE(bloqueios.at(1).Quantidade, 2);
        QCOMPARE(bloqueios.at(1).Itens, (QList<int>{divergente, aguardando}));
        QCOMPARE(bloqueios.at(2).Tipo, Tipo::EstoqueMovimentado);
        QCOMPARE(bloqueios.at(2).Quantidade, 1);
        QCOMPARE(bloqueios.at(2).Itens, QList<int>{movido});
        QCOMPARE(bloqueios.at(2).Posicoes, QList<PosicaoInventario>{(PosicaoInventario{1001, e0101, L2})});
        QCOMPARE(bloqueios.at(3).Tipo, Tipo::SemDireitoFinalizar);
        for (const BloqueioFinalizacao &b : bloqueios)
            QVERIFY(!b.Descricao.isEmpty());
        // Reasons only count when they are required.
        QCOMPARE(ConferenciaFinalizacao::ProntidaoFinalizacao(inv, false, true).size(), 2);

        THistorico h = historico();
        const auto finalizar = [&] { FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h); };
        // Finalizar stops at the first blocker, the item at 0104 waiting for its recount.
        QVERIFY(falha(finalizar).contains(QStringLiteral("tem 1 item(ns) aguardando recontagem")));

        // A second count of 2 at 0104 closes that item. The next refusal is the moved stock, and
        // the inventory stays in status 1.
        TInventario::SalvarContagens(inv, {linha(1001, QStringLiteral("0104"), L1, 0, 2)}, QStringLiteral("contador"));
        QCOMPARE(falha(finalizar),
                 QStringLiteral("[TInventario] O Inventário %1 tem 1 posição(ões) com estoque movimentado após a contagem"
                                " e não pode ser finalizado.")
                     .arg(inv));
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}), 1);

        // Keeping L2 and giving both divergences a reason clears every blocker, after which
        // Finalizar succeeds and sets status 2.
        QCOMPARE(EstoqueMovimentado::ManterContagem(inv, h), 1);
        THistoricoDivergencia::SaveMotivo(divergente, 1);
        THistoricoDivergencia::SaveMotivo(aguardando, 1);
        QCOMPARE(ConferenciaFinalizacao::ProntidaoFinalizacao(inv, true, true).size(), 0);
        QCOMPARE(falha(finalizar), QString());
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}), 2);

        // A finished inventory is not ready to be finished again.
        const QList<BloqueioFinalizacao> fim = ConferenciaFinalizacao::ProntidaoFinalizacao(inv, true, true);
        QCOMPARE(fim.size(), 1);
        QCOMPARE(fim.at(0).Tipo, Tipo::ForaDeContagem);
        QCOMPARE(fim.at(0).Descricao, QStringLiteral("Inventário não está em contagem (Finalizado)"));
    }

    // ---------------------------------------------------------------- progress

    void finalizacaoInformaPassosEmOrdem_data()
    {
        QTest::addColumn<bool>("comHistorico");
        QTest::newRow("com histórico") << true;
        QTest::newRow("outra estação, sem histórico") << false;
    }
    void finalizacaoInformaPassosEmOrdem()
    {
        QFETCH(bool, comHistorico);
        const int inv = montar();
        semEnderecoNaoContado(inv);
        QStringList passos;
        // Each step is recorded as "number/total name", so the check covers the order, numbering
        // and total.
        const ProgressoInventario progresso = [&](const QString &passo, int numero, int total) {
            passos << QStringLiteral("%1/%2 %3").arg(numero).arg(total).arg(passo);
        };
        THistorico h = historico();
        if (comHistorico)
            FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h, progresso);
        else
            FinalizacaoInventario::Finalizar(cnt(), inv, QStringLiteral("supervisor"), progresso);
        QStringList esperados{QStringLiteral("Conferindo o inventário"),
                              QStringLiteral("Fechando o inventário"),
                              QStringLiteral("Fechando o estoque não contado"),
                              QStringLiteral("Retirando o estoque do escopo"),
                              QStringLiteral("Gravando o estoque contado"),
                              QStringLiteral("Lançando os ajustes dos itens contados"),
                              QStringLiteral("Segregando as diferenças"),
                              QStringLiteral("Removendo as quantidades zeradas"),
                              QStringLiteral("Gravando os totais finais"),
                              QStringLiteral("Atualizando os lotes")};
        if (comHistorico)
            esperados << QStringLiteral("Gravando o histórico");
        esperados << QStringLiteral("Concluindo");
        // The numbering is applied after the optional step is added, because the total depends on
        // it.
        for (int i = 0; i < esperados.size(); ++i)
            esperados[i] = QStringLiteral("%1/%2 %3").arg(i + 1).arg(esperados.size()).arg(esperados.at(i));
        QCOMPARE(passos, esperados);
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}), 2);
    }

    void falhaNomeiaOPasso()
    {
        const int inv = montar();
        semEnderecoNaoContado(inv);
        // Inserting into ESTOQUE is made to fail. The error must name the step in progress, which
        // is also the last one reported.
        arm->provocarFalha(QStringLiteral("ESTOQUE"), QStringLiteral("INSERT"));
        QString ultimo;
        THistorico h = historico();
        const QString mensagem = falha([&] {
            FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h,
                                             [&](const QString &passo, int, int) { ultimo = passo; });
        });
        QVERIFY2(mensagem.startsWith(QStringLiteral("[TInventario] Erro ao finalizar Inventário %1 no passo"
                                                    " \"Gravando o estoque contado\": ").arg(inv)),
                 qPrintable(mensagem));
        QVERIFY2(mensagem.contains(QStringLiteral("falha provocada")), qPrintable(mensagem));
        QCOMPARE(ultimo, QStringLiteral("Gravando o estoque contado"));
        // After the failure the inventory is still in counting (status 1).
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}), 1);
    }

    void recusaParaNaConferencia()
    {
        const int inv = montar();
        // The moved stock makes the check refuse, so no step after "Conferindo o inventário" is
        // reported.
        mudarEstoque(1001, L1, QStringLiteral("0101"), 6);
        QStringList passos;
        THistorico h = historico();
        QVERIFY(!falha([&] {
                     FinalizacaoInventario::Finalizar(inv, QStringLiteral("supervisor"), h,
                                                      [&](const QString &passo, int, int) { passos << passo; });
                 }).isEmpty());
        QCOMPARE(passos, QStringList{QStringLiteral("Conferindo o inventário")});
    }

    void cancelamentoInformaPassos()
    {
        const int inv = montar();
        QStringList passos;
        THistorico h = historico();
        FinalizacaoInventario::Cancelar(inv, QStringLiteral("contagem refeita"), h,
                                        [&](const QString &passo, int numero, int total) {
                                            passos << QStringLiteral("%1/%2 %3").arg(numero).arg(total).arg(passo);
                                        });
        // Cancelling reports three steps and leaves the inventory in status 3.
        QCOMPARE(passos, (QStringList{QStringLiteral("1/3 Cancelando o inventário"), QStringLiteral("2/3 Gravando o histórico"),
                                      QStringLiteral("3/3 Concluindo")}));
        QCOMPARE(arm->inteiro(QStringLiteral("select Status from Inventario where CodInventario = :c"), {{"c", inv}}), 3);
    }
};

QTEST_GUILESS_MAIN(TstEstoqueMovimentado)
#include "tst_estoque_movimentado.moc"
