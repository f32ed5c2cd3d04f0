// The database-side rules of the shared schema, on the engine of ARVIO_TEST_MOTOR.
#include "BancoTeste.h"
#include "Conexao.h"
#include "Erro.h"
#include "Esquema.h"
#include "TdmPrincipal.h"
#include "VersaoEsquema.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The family of a declared column type: what both engines must agree on.
QString familia(const QString &declarado)
{
    // The order of the checks matters: "DATETIME" starts with "DATE" and "TIMESTAMP" starts with
    // "TIME", so both are tested before DATE and TIME. For example, "timestamp without time zone"
    // gives datahora, "time without time zone" gives hora, "character varying" gives texto and
    // "double precision" gives decimal.
    const QString t = declarado.toUpper();
    if (t.contains(QStringLiteral("INT")))
        return QStringLiteral("inteiro");
    if (t.contains(QStringLiteral("CHAR")) || t.contains(QStringLiteral("TEXT")) || t.contains(QStringLiteral("CLOB")))
        return QStringLiteral("texto");
    if (t.startsWith(QStringLiteral("TIMESTAMP")) || t.startsWith(QStringLiteral("DATETIME")))
        return QStringLiteral("datahora");
    if (t.startsWith(QStringLiteral("DATE")))
        return QStringLiteral("data");
    if (t.startsWith(QStringLiteral("TIME")))
        return QStringLiteral("hora");
    if (t.contains(QStringLiteral("NUMERIC")) || t.contains(QStringLiteral("DECIMAL")) || t.contains(QStringLiteral("REAL"))
        || t.contains(QStringLiteral("DOUBLE")) || t.contains(QStringLiteral("FLOAT")) || t.contains(QStringLiteral("MONEY")))
        return QStringLiteral("decimal");
    if (t.contains(QStringLiteral("BOOL")))
        return QStringLiteral("booleano");
    if (t.contains(QStringLiteral("BLOB")) || t.contains(QStringLiteral("BYTEA")))
        return QStringLiteral("binario");
    // A type that fits no family keeps its uppercased name, so a mismatch between the engines
    // shows the raw type.
    return QStringLiteral("outro:") + t;
}

// Runs a query and turns each row into its values, lowercased and joined by spaces. For example,
// the row 3, 5, 12 becomes "3 5 12". Because the result is a set, row order is ignored and equal
// rows count once, so two queries can be compared as sets.
QSet<QString> linhas(Conexao &c, const QString &sql)
{
    QSet<QString> saida;
    ResultSet rs = c.Abrir(sql);
    for (rs.First(); !rs.Eof(); rs.Next()) {
        QStringList valores;
        for (int i = 0; i < rs.CampoCount(); ++i)
            valores << rs.Valor(i).toString().toLower();
        saida.insert(valores.join(u' '));
    }
    return saida;
}

// Tables, columns with their type families, primary and unique keys, views and the
// rules (table and event) of a database, one line each.
QSet<QString> catalogo(Conexao &c)
{
    QSet<QString> saida;
    // On the server, everything is read from information_schema and pg_catalog, limited to
    // current_schema(), so objects in other schemas do not count.
    if (c.motor() == Motor::PostgreSQL) {
        for (const QString &t : linhas(c, QStringLiteral("select table_name from information_schema.tables"
                                                            " where table_schema = current_schema() and table_type = 'BASE TABLE'")))
            saida.insert(QStringLiteral("tabela ") + t);
        for (const QString &v : linhas(c, QStringLiteral("select table_name from information_schema.views"
                                                            " where table_schema = current_schema()")))
            saida.insert(QStringLiteral("visao ") + v);
        // The join with the base tables leaves out the columns of views, which
        // information_schema.columns also lists; the SQLite branch reads columns only for tables,
        // so both sides agree.
        ResultSet col = c.Abrir(QStringLiteral("select col.table_name, col.column_name, col.data_type from information_schema.columns col"
                                               " inner join information_schema.tables tab on tab.table_name = col.table_name"
                                               " and tab.table_schema = col.table_schema and tab.table_type = 'BASE TABLE'"
                                               " where col.table_schema = current_schema()"));
        for (col.First(); !col.Eof(); col.Next())
            saida.insert(QStringLiteral("coluna ") + col.AsString(QStringLiteral("table_name")).toLower() + u'.'
                         + col.AsString(QStringLiteral("column_name")).toLower() + u' ' + familia(col.AsString(QStringLiteral("data_type"))));
        // Unique indexes without a predicate, each written as "primaria" or "unica", then the
        // table, then its columns in key order (unnest WITH ORDINALITY keeps the position). For
        // example: "chave primaria tblote cdlote". The comma in string_agg matches the join(',')
        // used in the SQLite branch.
        for (const QString &k : linhas(c, QStringLiteral(
                 "select case when i.indisprimary then 'primaria' else 'unica' end, t.relname,\n"
                 "       string_agg(a.attname, ',' order by k.ordem)\n"
                 "from pg_index i\n"
                 "  inner join pg_class t on t.oid = i.indrelid\n"
                 "  inner join pg_namespace n on n.oid = t.relnamespace\n"
                 "  cross join lateral unnest(i.indkey) with ordinality as k (attnum, ordem)\n"
                 "  inner join pg_attribute a on a.attrelid = t.oid and a.attnum = k.attnum\n"
                 "where n.nspname = current_schema() and i.indisunique and i.indpred is null\n"
                 "group by i.indexrelid, i.indisprimary, t.relname")))
            saida.insert(QStringLiteral("chave ") + k);
        // DISTINCT makes several triggers on the same table and event count as one rule, for
        // example "regra estoque insert".
        for (const QString &r : linhas(c, QStringLiteral("select distinct event_object_table, event_manipulation"
                                                            " from information_schema.triggers where trigger_schema = current_schema()")))
            saida.insert(QStringLiteral("regra ") + r);
        return saida;
    }
    // Tables whose names start with sqlite_ are SQLite's own and are left out.
    const QSet<QString> tabelas = linhas(c, QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'"));
    for (const QString &t : tabelas) {
        saida.insert(QStringLiteral("tabela ") + t);
        // The pk column gives a column's place in the primary key, with 0 for columns outside it.
        // Ordering by pk lists the key columns in key order, and columns with 0 are never added to
        // primaria.
        ResultSet col = c.Abrir(QStringLiteral("select name, type, pk from pragma_table_info(:t) order by pk"), {{"t", t}});
        QStringList primaria;
        for (col.First(); !col.Eof(); col.Next()) {
            saida.insert(QStringLiteral("coluna ") + t + u'.' + col.AsString(QStringLiteral("name")).toLower() + u' '
                         + familia(col.AsString(QStringLiteral("type"))));
            if (col.AsInteger(QStringLiteral("pk")) > 0)
                primaria << col.AsString(QStringLiteral("name")).toLower();
        }
        if (!primaria.isEmpty())
            saida.insert(QStringLiteral("chave primaria ") + t + u' ' + primaria.join(u','));
        // An index whose origin is 'pk' is the primary key, which is already recorded above.
        // partial = 0 matches the server's "indpred is null".
        ResultSet idx = c.Abrir(QStringLiteral("select name from pragma_index_list(:t) where \"unique\" = 1 and origin <> 'pk' and partial = 0"),
                                {{"t", t}});
        for (idx.First(); !idx.Eof(); idx.Next()) {
            // seqno keeps the index's column order, so a composite key reads the same as the
            // server's ordered string_agg.
            ResultSet k = c.Abrir(QStringLiteral("select name from pragma_index_info(:i) order by seqno"),
                                  {{"i", idx.AsString(QStringLiteral("name"))}});
            QStringList colunas;
            for (k.First(); !k.Eof(); k.Next())
                colunas << k.AsString(QStringLiteral("name")).toLower();
            saida.insert(QStringLiteral("chave unica ") + t + u' ' + colunas.join(u','));
        }
    }
    for (const QString &v : linhas(c, QStringLiteral("select name from sqlite_master where type = 'view'")))
        saida.insert(QStringLiteral("visao ") + v);
    // Reads the event and the table from the text of the trigger; an optional "OF col, col" covers
    // column lists. For example, "AFTER UPDATE OF QUANTIDADE ON ESTOQUE" gives group 1 = UPDATE
    // and group 3 = ESTOQUE, which becomes "regra estoque update".
    static const QRegularExpression evento(QStringLiteral("\\b(INSERT|UPDATE|DELETE)\\b(\\s+OF\\s+[\\w\\s,]+?)?\\s+ON\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    ResultSet gat = c.Abrir(QStringLiteral("select sql from sqlite_master where type = 'trigger'"));
    for (gat.First(); !gat.Eof(); gat.Next()) {
        const QRegularExpressionMatch m = evento.match(gat.AsString(QStringLiteral("sql")));
        // Only the first match in each trigger's text is used, and a trigger whose text does not
        // match adds no line.
        if (m.hasMatch())
            saida.insert(QStringLiteral("regra ") + m.captured(3).toLower() + u' ' + m.captured(1).toLower());
    }
    return saida;
}

}

class TstEsquema : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste::Ambiente> amb;
    // All checks run on Banco::principal(); numero reads one value as an int.
    Conexao &cnt() { return Banco::principal(); }
    int numero(const QString &sql, const Parametros &p = {}) { return cnt().Escalar(sql, p, 0).toInt(); }

private Q_SLOTS:
    // Each test gets a new Ambiente, released in cleanup before the next test builds its own.
    void init() { amb = std::make_unique<BancoTeste::Ambiente>(); }
    void cleanup() { amb.reset(); }

    void enderecoAntigoCriaONovo()
    {
        // Inserting a type in the older table is expected to create a sector in the newer one with
        // the same code, 7.
        cnt().Executar(QStringLiteral("insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (7, 'SECOS', 'N')"));
        QCOMPARE(numero(QStringLiteral("select count(*) from tbEnderecoSetor where cdEnderecoSetor = 7")), 1);
        // The new address must point to sector 7. Deleting the older rows below must empty the
        // newer tables as well.
        cnt().Executar(QStringLiteral("insert into Endereco (Localizacao, Cod_Tipo, Rua) values ('01020304', 7, 1)"));
        ResultSet novo = cnt().Abrir(QStringLiteral("select cdEndereco, cdEnderecoSetor from tbEndereco where nmEndereco = '01020304'"));
        QCOMPARE(novo.RecordCount(), 1);
        QCOMPARE(novo.AsInteger(QStringLiteral("cdEnderecoSetor")), 7);
        cnt().Executar(QStringLiteral("delete from Endereco where Localizacao = '01020304'"));
        QCOMPARE(numero(QStringLiteral("select count(*) from tbEndereco")), 0);
        cnt().Executar(QStringLiteral("delete from Tipo where Cod_Tipo = 7"));
        QCOMPARE(numero(QStringLiteral("select count(*) from tbEnderecoSetor")), 0);
    }

    void estoqueNovoAcompanhaOAntigo()
    {
        cnt().Executar(QStringLiteral("insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (1, 'SECOS', 'N')"));
        cnt().Executar(QStringLiteral("insert into Endereco (Localizacao, Cod_Tipo, Rua) values ('01010101', 1, 1)"));
        cnt().Executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE, DTFAB, DTVENCTO) "
                                      "values (10, 'L1', '01010101', 12, '2024-01-01', '2025-01-01')"));
        // Reads product 10's quantity in the newer table through its lots. coalesce makes it 0
        // once no row is left, which the last check relies on.
        const QString novo = QStringLiteral("select coalesce(sum(e.qtLote), 0) from tbEstoqueProducao e "
                                            "join tbLote l on l.cdLote = e.cdLote where l.cdProduto = 10");
        QCOMPARE(numero(novo), 12);
        cnt().Executar(QStringLiteral("update ESTOQUE set QUANTIDADE = 5 where COD_PROD = 10"));
        QCOMPARE(numero(novo), 5);
        cnt().Executar(QStringLiteral("delete from ESTOQUE where COD_PROD = 10"));
        QCOMPARE(numero(novo), 0);
    }

    // Multi-row statements touching several lots, addresses and the waiting area
    // "99999999" at once leave the newer tables equal to the older one, key by key: with the
    // server's rule taking the keys straight or through its table of keys (from 0 keys on),
    // or with mirroring deferred for an inventory whose items hold some of the positions
    // (one of them twice, with a NULL and an empty lot) and mirrored at the end of each
    // statement's transaction: updates and deletes then also reach positions of no item.
    void estoqueNovoAcompanhaComandosDeVariasLinhas_data()
    {
        // chavesEmTabela is passed to the server setting arvio.chaves_em_tabela; adiado wraps the
        // statements in the deferral of inventory 1.
        QTest::addColumn<int>("chavesEmTabela");
        QTest::addColumn<bool>("adiado");
        QTest::newRow("chaves direto") << 1000 << false;
        QTest::newRow("chaves em tabela") << 0 << false;
        QTest::newRow("espelho adiado pelo inventário") << 1000 << true;
    }
    void estoqueNovoAcompanhaComandosDeVariasLinhas()
    {
        QFETCH(int, chavesEmTabela);
        QFETCH(bool, adiado);
        // set_config with false keeps the setting for the whole session, not only the current
        // transaction. SQLite has no such setting, so it runs only the case with keys passed
        // directly.
        if (cnt().motor() == Motor::PostgreSQL)
            cnt().Executar(QStringLiteral("select set_config('arvio.chaves_em_tabela', :n, false)"),
                           {{"n", QString::number(chavesEmTabela)}});
        else if (chavesEmTabela == 0 || adiado)
            QSKIP("a rule of the server");
        if (adiado) {
            // Inventory 1 has items at (10, 01010101, L1), (10, 01010102, NULL), (10, 01010102,
            // ''), (20, 09090909, L9) and (10, 99999999, L1). Item 2 and item 3 are one position,
            // because NULL and '' are one lot key.
            cnt().Executar(QStringLiteral("insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario)"
                                          " values (1, '2024-03-05', 2, 1, 'ANA')"));
            cnt().Executar(QStringLiteral("insert into InventarioItem (CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote) values\n"
                                          "  (1, 1, 10, '01010101', 'L1'), (2, 1, 10, '01010102', NULL), (3, 1, 10, '01010102', ''),\n"
                                          "  (4, 1, 20, '09090909', 'L9'), (5, 1, 10, '99999999', 'L1')"));
        }
        // In deferred mode the order inside one transaction is: defer, then the statement, then
        // mirror. Mirroring runs after the statement so that it sees the rows the statement
        // changed.
        const auto executar = [&](const QString &sql) {
            if (!adiado) {
                cnt().Executar(sql);
                return;
            }
            Transacao t(cnt());
            cnt().Executar(QStringLiteral("select fn_ESTOQUE_adiar_espelho(1)"));
            cnt().Executar(sql);
            cnt().Executar(QStringLiteral("select fn_ESTOQUE_espelhar_inventario(1)"));
            t.Commit();
        };
        cnt().Executar(QStringLiteral("insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (1, 'SECOS', 'N')"));
        // 09090909 is never created as an address, so its stock has no row in tbEndereco.
        for (const char *e : {"01010101", "01010102", "01010103"})
            cnt().Executar(QStringLiteral("insert into Endereco (Localizacao, Cod_Tipo, Rua) values (:e, 1, 1)"), {{"e", QString::fromLatin1(e)}});
        // Stock at the addresses, in the waiting area, at an address the newer table lacks,
        // with and without lot (NULL and '' are one key).
        const auto conferir = [&](const char *passo) {
            // The inner join with tbEndereco drops stock at addresses the newer table lacks, so
            // those rows must be missing from tbEstoqueProducao as well. coalesce(LOTE, '') makes
            // NULL and '' one lot. The sum turns two ESTOQUE rows with one key into one expected
            // row.
            const QString producao = QStringLiteral(
                "select edr.cdEndereco, lte.cdLote, sum(est.QUANTIDADE) from ESTOQUE est\n"
                "  inner join tbEndereco edr on edr.nmEndereco = est.LOCALIZACAO\n"
                "  inner join tbLote lte on lte.cdProduto = est.COD_PROD and lte.nmLote = coalesce(est.LOTE, '')\n"
                "where est.LOCALIZACAO <> '99999999' group by edr.cdEndereco, lte.cdLote");
            const QString espera = QStringLiteral(
                "select lte.cdLote, sum(est.QUANTIDADE) from ESTOQUE est\n"
                "  inner join tbLote lte on lte.cdProduto = est.COD_PROD and lte.nmLote = coalesce(est.LOTE, '')\n"
                "where est.LOCALIZACAO = '99999999' group by lte.cdLote");
            // The two tables are compared as sets of lowercased rows. Quantities are summed per
            // key, so the expected side needs no ordering.
            QCOMPARE(linhas(cnt(), QStringLiteral("select cdEndereco, cdLote, qtLote from tbEstoqueProducao")), linhas(cnt(), producao));
            QCOMPARE(linhas(cnt(), QStringLiteral("select cdLote, qtLote from tbEstoqueEspera")), linhas(cnt(), espera));
            // Every ESTOQUE row must have its lot in tbLote; the step name is reported when this
            // fails.
            QVERIFY2(numero(QStringLiteral("select count(*) from ESTOQUE est where not exists (select 1 from tbLote lte"
                                           " where lte.cdProduto = est.COD_PROD and lte.nmLote = coalesce(est.LOTE, ''))"))
                         == 0,
                     passo);
        };
        // While mirroring is deferred, rows are inserted at item positions only.
        executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE) values\n"
                                "  (10, 'L1', '01010101', 5), (10, NULL, '01010102', 3), (10, 'L1', '99999999', 6), (20, 'L9', '09090909', 8)"));
        conferir("insert nas posições dos itens");
        // Run without executar, so no deferral applies even in deferred mode. That lets rows land
        // at positions that no item holds.
        cnt().Executar(QStringLiteral(
            "insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE) values\n"
            "  (10, 'L2', '01010101', 7), (10, '', '01010103', 4), (10, 'L2', '99999999', 1), (20, NULL, '99999999', 2),\n"
            "  (20, 'L1', '01010101', 9), (30, NULL, '01010103', 1)"));
        conferir("insert");
        // A NULL lot at 01010103 shares its key with the '' row inserted just before: 4 + 2 = 6 on
        // one key.
        cnt().Executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE) values (10, NULL, '01010103', 2)"));
        conferir("insert do lote vazio");
        // Each quantity grows by its product code (5 becomes 15 for product 10), and L2 becomes
        // L3, which moves quantity to a new lot key.
        executar(QStringLiteral("update ESTOQUE set QUANTIDADE = QUANTIDADE + COD_PROD, LOTE = case when LOTE = 'L2' then 'L3' else LOTE end"
                                " where COD_PROD in (10, 20)"));
        conferir("update de quantidades e lotes");
        // For product 10, the waiting area and 01010102 swap places and 01010101 moves to
        // 01010103, so rows cross between the production and waiting tables in one statement.
        executar(QStringLiteral("update ESTOQUE set LOCALIZACAO = case LOCALIZACAO when '99999999' then '01010102'"
                                " when '01010102' then '99999999' when '01010101' then '01010103' else LOCALIZACAO end where COD_PROD = 10 and LOCALIZACAO <> '01010103'"));
        conferir("update de endereços");
        // The NULL-lot rows go, but the '' row with the same key stays, so the shared key must
        // keep the remaining quantity instead of being removed.
        executar(QStringLiteral("delete from ESTOQUE where LOTE is null and COD_PROD = 10"));
        conferir("delete de linhas sem lote, com a de lote vazio restando");
        executar(QStringLiteral("delete from ESTOQUE where LOCALIZACAO in ('99999999', '01010103') or LOTE = 'L1'"));
        conferir("delete");
        executar(QStringLiteral("delete from ESTOQUE"));
        conferir("delete de tudo");
        // After everything is deleted, neither newer table may keep a leftover row.
        QCOMPARE(numero(QStringLiteral("select count(*) from tbEstoqueProducao")) + numero(QStringLiteral("select count(*) from tbEstoqueEspera")), 0);
    }

    // A database of an earlier version is told by its objects until it records one, and is
    // brought up to the current version in place; one that records it is left alone.
    void versaoDeBancoAntigo_data()
    {
        // retirar is a script of DROPs that makes the database look older; versao is the version
        // expected to be detected from what remains.
        QTest::addColumn<QString>("retirar");
        QTest::addColumn<int>("versao");
        QTest::newRow("atual") << QString() << int(VersaoEsquema::Atual);
        QTest::newRow("sem o registro da versão") << QStringLiteral("DROP TABLE tbVersaoEsquema") << int(VersaoEsquema::Atual);
        QTest::newRow("antes do coletor") << QStringLiteral("DROP TABLE tbVersaoEsquema; DROP TABLE tbColetorSessao; DROP TABLE tbColetorEnvio")
                                          << int(VersaoEsquema::Inicial);
        QTest::newRow("antes das falhas de login compartilhadas") << QStringLiteral("DROP TABLE tbVersaoEsquema; DROP TABLE tbColetorFalhaLogin")
                                                                 << int(VersaoEsquema::EspelhoAdiado);
        QTest::newRow("antes do espelho adiado")
            << QStringLiteral("DROP TABLE tbVersaoEsquema; DROP FUNCTION fn_ESTOQUE_espelhar_inventario(INTEGER); "
                              "DROP FUNCTION fn_ESTOQUE_adiar_espelho(INTEGER)")
            << int(VersaoEsquema::Coletor);
    }
    void versaoDeBancoAntigo()
    {
        QFETCH(QString, retirar);
        QFETCH(int, versao);
        const bool servidor = cnt().motor() == Motor::PostgreSQL;
        // The cases that drop server functions have nothing to drop on SQLite.
        if (retirar.contains(u"FUNCTION") && !servidor)
            QSKIP("a rule of the server");
        if (!retirar.isEmpty())
            cnt().ExecutarScript(retirar);
        QCOMPARE(Esquema::Versao(cnt()), versao);
        // An update is expected only when there is work to do: an older version, or a missing
        // version record. The "sem o registro da versão" case detects Atual but still returns true
        // because the record must be written.
        QCOMPARE(Esquema::Atualizar(cnt()), versao < VersaoEsquema::Atual || !retirar.isEmpty());
        QCOMPARE(VersaoEsquema::Ler(cnt()), int(VersaoEsquema::Atual));
        // A second run right after must find nothing left to do.
        QVERIFY(!Esquema::Atualizar(cnt()));
        QCOMPARE(numero(QStringLiteral("select count(*) from tbColetorEnvio")), 0);
        QCOMPARE(numero(QStringLiteral("select count(*) from tbColetorFalhaLogin")), 0);
        if (servidor) {
            // to_regprocedure gives NULL when the function does not exist, so this checks that the
            // function was recreated.
            QVERIFY(cnt().Escalar(QStringLiteral("select to_regprocedure('fn_estoque_espelhar_inventario(integer)') is not null")).toBool());
            // Three triggers whose names start with tr_estoque_ are expected after the update.
            QCOMPARE(numero(QStringLiteral("select count(*) from pg_trigger where tgname like 'tr_estoque_%'")), 3);
        }
        // The stock rule still keeps the newer table in step.
        cnt().Executar(QStringLiteral("insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (1, 'SECOS', 'N')"));
        cnt().Executar(QStringLiteral("insert into Endereco (Localizacao, Cod_Tipo, Rua) values ('01010101', 1, 1)"));
        cnt().Executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE, DTFAB, DTVENCTO) "
                                      "values (10, 'L1', '01010101', 7, '2024-01-01', '2025-01-01')"));
        // The stock trigger must still fill tbEstoqueProducao: the 7 units inserted in ESTOQUE.
        QCOMPARE(numero(QStringLiteral("select sum(qtLote) from tbEstoqueProducao")), 7);
    }

    // Two stations allocate the same next inventory code: the second fails as a whole.
    void chaveRepetidaFalhaInteira()
    {
        auto estacaoB = BancoTeste::novaConexao(*amb, QStringLiteral("estacaoB"));
        // Station A has not committed yet, so both stations compute the same next code.
        const int codigoA = numero(QStringLiteral("select coalesce(max(CodInventario), 0) + 1 from Inventario"));
        const int codigoB = estacaoB->Escalar(QStringLiteral("select coalesce(max(CodInventario), 0) + 1 from Inventario")).toInt();
        QCOMPARE(codigoA, codigoB);
        const QString cabecalho = QStringLiteral("insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) "
                                                 "values (:c, :d, 2, 0, :u)");
        const QString escopo = QStringLiteral("insert into InventarioEndereco (CodInventario, Localizacao) values (:c, :l)");
        {
            Transacao t(cnt());
            cnt().Executar(cabecalho, {{"c", codigoA}, {"d", QDate(2024, 3, 5)}, {"u", QStringLiteral("ANA")}});
            cnt().Executar(escopo, {{"c", codigoA}, {"l", QStringLiteral("01010101")}});
            t.Commit();
        }
        try {
            // B inserts the scope first, so the failure on the repeated header comes after a row
            // has already been written inside the transaction.
            Transacao t(*estacaoB);
            estacaoB->Executar(escopo, {{"c", codigoB}, {"l", QStringLiteral("09090909")}});
            estacaoB->Executar(cabecalho, {{"c", codigoB}, {"d", QDate(2024, 3, 5)}, {"u", QStringLiteral("BIA")}});
            t.Commit();
            // Reached only if the commit succeeds; the expected ErroBanco skips it.
            QFAIL("a chave repetida devia falhar");
        } catch (const ErroBanco &) {
        }
        // After the failure, B must hold no open transaction.
        QVERIFY(!estacaoB->EmTransacao());
        // B's scope row for 09090909 is gone along with the failed header, so the transaction
        // failed as a whole.
        QCOMPARE(numero(QStringLiteral("select count(*) from InventarioEndereco")), 1);
        QCOMPARE(numero(QStringLiteral("select count(*) from InventarioEndereco where Localizacao = '09090909'")), 0);
        QCOMPARE(cnt().Escalar(QStringLiteral("select Usuario from Inventario")).toString(), QStringLiteral("ANA"));
    }

    // The two schema files stay in step: after creation both engines hold the same tables,
    // columns (by type family), keys, views and rules, but for the differences listed here.
    void catalogosIguaisNosDoisMotores()
    {
        // This runs only in the PostgreSQL run, where the SQLite database is built beside the
        // server's database.
        if (BancoTeste::motor() != Motor::PostgreSQL)
            QSKIP("compared once, in the PostgreSQL run (it creates an SQLite database beside it)");
        // The SQLite file is created empty at this path before connecting.
        const QString arquivo = amb->pasta() + QStringLiteral("catalogo.db");
        QFile vazio(arquivo);
        QVERIFY(vazio.open(QIODevice::WriteOnly));
        vazio.close();
        DadosConexao dados;
        dados.motor = Motor::SQLite;
        dados.servidor = arquivo;
        QSet<QString> sqlite;
        {
            // The braces close the SQLite connection once its catalog has been read.
            auto c = Conexao::conectar(dados, QStringLiteral("catalogo"));
            Esquema::Criar(*c);
            sqlite = catalogo(*c);
        }
        const QSet<QString> postgres = catalogo(cnt());
        // Intended differences: none so far.
        const QSet<QString> soSqlite{};
        const QSet<QString> soPostgres{};
        QStringList diferencas;
        // The set difference is taken in both directions, so a line missing from either engine is
        // reported.
        for (const QString &l : sqlite - postgres)
            if (!soSqlite.contains(l))
                diferencas << QStringLiteral("só no SQLite: ") + l;
        for (const QString &l : postgres - sqlite)
            if (!soPostgres.contains(l))
                diferencas << QStringLiteral("só no PostgreSQL: ") + l;
        // Sorting gives the failure message a stable order.
        diferencas.sort();
        QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join(u'\n')));
        // More than 100 lines are required, so two empty or unread catalogs cannot pass as equal.
        QVERIFY(sqlite.size() > 100);
    }
};

QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
