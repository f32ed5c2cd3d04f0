// Gateway, parameters and change history on the engine of ARVIO_TEST_MOTOR.
#include "BancoTeste.h"
#include "Conexao.h"
#include "DataLink.h"
#include "Erro.h"
#include "Funcoes.h"
#include "Log.h"
#include "PastaPrograma.h"
#include "THistorico.h"
#include "TParametro.h"
#include "TdmPrincipal.h"

#include <QFile>
#include <QTest>

using BancoTeste::Ambiente;

// Qt Test suite that runs the database gateway against whichever engine BancoTeste::motor()
// reports, SQLite or PostgreSQL, and branches or skips where the two engines differ. Qt calls
// init() before each test function and each data row, and cleanup() after it, so every test gets
// its own Ambiente: the folder, log, clock and connection data it reads through amb. The helpers
// all go through Banco::principal(), and a second session from Banco::segunda() is used to check
// what another connection sees. The later tests go through TdmPrincipal and TParametro. Some of
// them call TdmPrincipal::Destruir() and then rebuild it from a data link file they wrote
// themselves, to drive the connection's failure paths.
class TstGateway : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> amb;

    // Main session. Every helper and most statements in these tests run on it, so its transaction
    // state is the one the EmTransacao() checks look at.
    Conexao &cnt() { return Banco::principal(); }
    // The argument is a table name, not a value: it is pasted into the statement text instead of
    // being bound, so callers pass only fixed names.
    int contar(const QString &tabela)
    {
        return cnt().Escalar(QStringLiteral("select count(*) from ") + tabela).toInt();
    }
    // All three values are bound by name as :c, :n and :v, so an invalid QVariant writes NULL. A
    // bad name is reported as parameter "n", as textoComNulRecusado expects.
    void inserirParametro(int codigo, const QString &nome, const QVariant &valor)
    {
        cnt().Executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (:c, :n, :v)"),
                       {{"c", codigo}, {"n", nome}, {"v", valor}});
    }
    // Every test that saves history or calls TParametro::SalvarParametros gets its THistorico from
    // BancoTeste::historicoDeTeste with the same argument.
    THistorico historico()
    {
        return BancoTeste::historicoDeTeste(11);
    }

private Q_SLOTS:
    // Building a new Ambiente before each test is what lets the tests count rows from zero and
    // read a log that holds only their own lines.
    void init() { amb = std::make_unique<Ambiente>(); }
    // Destroying the environment here means the next init() never sees the previous test's state.
    void cleanup() { amb.reset(); }

    // Rows written inside an open Transacao stay invisible to the second session until Commit
    // (count 0, then 1). A Transacao that leaves its scope without Commit discards its insert, so
    // the total stays at 1.
    void duasSessoesIndependentes()
    {
        Conexao &segunda = Banco::segunda();
        {
            Transacao t(cnt());
            inserirParametro(1, QStringLiteral("teste"), QStringLiteral("x"));
            // Read from the other session while the insert is still uncommitted.
            QCOMPARE(segunda.Escalar(QStringLiteral("select count(*) from tbParametro")).toInt(), 0);
            t.Commit();
        }
        QCOMPARE(segunda.Escalar(QStringLiteral("select count(*) from tbParametro")).toInt(), 1);
        {
            Transacao t(cnt());
            // No Commit before the block closes, so this row must not survive; the count of 1
            // below proves it.
            inserirParametro(2, QStringLiteral("desfeito"), QString());
        }
        QCOMPARE(contar(QStringLiteral("tbParametro")), 1);
    }

    // A step behind a savepoint that fails on a repeated key is undone alone: the error
    // says it is a repeated key (23505 on both engines), and the transaction goes on and
    // commits what was written before and after the step.
    void passoDesfeitoSozinho()
    {
        {
            Transacao t(cnt());
            inserirParametro(1, QStringLiteral("antes"), QString());
            try {
                // The lambda runs behind a savepoint. Its second insert repeats key 1, so the
                // savepoint rollback also undoes the key-2 insert that succeeded just before it.
                cnt().ExecutarNoPonto([&] {
                    inserirParametro(2, QStringLiteral("no passo"), QString());
                    inserirParametro(1, QStringLiteral("repetido"), QString());
                });
                // Reached only if no exception came out of the step.
                QFAIL("the repeated key was accepted");
            } catch (const ErroBanco &e) {
                QCOMPARE(e.estadoSql(), QStringLiteral("23505"));
            }
            // The outer transaction is still usable after the failed step; this insert and the
            // Commit must succeed.
            inserirParametro(3, QStringLiteral("depois"), QString());
            t.Commit();
        }
        QCOMPARE(cnt().Escalar(QStringLiteral("select count(*) from tbParametro where cdParametro in (1, 3)")).toInt(), 2);
        // Rows 1 and 3 are the only ones left, so the key-2 insert inside the failed step is gone
        // too.
        QCOMPARE(contar(QStringLiteral("tbParametro")), 2);
    }

    // Text full of quotes, a backslash, a semicolon, comment marks, a named marker, accents and a
    // tab goes in as a bound value and comes back unchanged. The row count proves the embedded
    // delete never ran.
    void valoresHostisVoltamIguais()
    {
        const QString hostil = QStringLiteral("a'b\\c\"; delete from tbParametro; -- :x ç É \t");
        // The value holds LIKE wildcards and a quote; the equality search below must treat them as
        // plain characters.
        inserirParametro(1, hostil, QStringLiteral("%_'"));
        inserirParametro(2, QStringLiteral("outro"), QString());
        QCOMPARE(cnt().Escalar(QStringLiteral("select nmParametro from tbParametro where vlParametro = :v"),
                               {{"v", QStringLiteral("%_'")}}).toString(),
                 hostil);
        QCOMPARE(contar(QStringLiteral("tbParametro")), 2);
        cnt().Executar(QStringLiteral("insert into tbHistorico (cdUsuario, cdFuncao, cdRegistro, DataHora) values (1, 1, 1, :d)"),
                       {{"d", QDateTime::currentDateTime()}});
        // Tomorrow's date makes the first condition false. The invalid QDate must bind as NULL for
        // ":vazia is null" to hold, so the count is 1 only if an empty date becomes NULL.
        QCOMPARE(cnt().Escalar(QStringLiteral("select count(*) from tbHistorico where DataHora > :d or :vazia is null"),
                               {{"d", QDateTime::currentDateTime().addDays(1)}, {"vazia", QDate()}}).toInt(), 1);
        // The largest signed 64-bit value binds without overflow and matches no row.
        QCOMPARE(cnt().Escalar(QStringLiteral("select count(*) from tbParametro where cdParametro = :c"), {{"c", 9223372036854775807LL}}).toInt(), 0);
    }

    // NULL is one value on both engines: a null text is stored and found as NULL, as an
    // empty QVariant is; an empty text is a text.
    void nuloIgualNosDoisMotores_data()
    {
        // Columns: the value stored as row 1, the expected number of NULL rows among the three,
        // and the codes the coalesce match should find, joined with commas.
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("nulos");
        QTest::addColumn<QString>("achados");
        QTest::newRow("texto nulo") << QVariant(QString()) << 2 << QStringLiteral("1,2");
        QTest::newRow("sem valor") << QVariant() << 2 << QStringLiteral("1,2");
        QTest::newRow("data vazia") << QVariant(QDate()) << 2 << QStringLiteral("1,2");
        QTest::newRow("bytes nulos") << QVariant(QByteArray()) << 2 << QStringLiteral("1,2");
        // An empty text is not NULL: only row 2 is null, and the match finds row 1 together with
        // row 3, which also holds an empty text.
        QTest::newRow("texto vazio") << QVariant(QStringLiteral("")) << 1 << QStringLiteral("1,3");
        QTest::newRow("texto") << QVariant(QStringLiteral("x")) << 1 << QStringLiteral("1");
    }
    // Row 2 is always NULL and row 3 is always an empty text, so each data row changes only what
    // row 1 holds. Worked example for "texto": rows 2 is NULL (count 1), and only row 1 equals
    // "x".
    void nuloIgualNosDoisMotores()
    {
        QFETCH(QVariant, valor);
        QFETCH(int, nulos);
        QFETCH(QString, achados);
        inserirParametro(1, QStringLiteral("gravado"), valor);
        inserirParametro(2, QStringLiteral("nulo"), QVariant());
        inserirParametro(3, QStringLiteral("vazio"), QStringLiteral(""));
        // Counts the NULLs. This is 2 exactly when the stored value became NULL, as it did in row
        // 2.
        QCOMPARE(cnt().Escalar(QStringLiteral("select count(*) from tbParametro where vlParametro is null")).toInt(), nulos);
        // The same statement with the same value finds the same rows.
        ResultSet rs = cnt().Abrir(QStringLiteral("select cdParametro from tbParametro"
                                                  " where coalesce(vlParametro, '(nulo)') = coalesce(:v, '(nulo)') order by cdParametro"),
                                   {{"v", valor}});
        QStringList codigos;
        for (rs.First(); !rs.Eof(); rs.Next())
            codigos << rs.AsString(QStringLiteral("cdParametro"));
        // Codes are read as text and joined, e.g. "1,2" when the value stored as NULL and coalesce
        // mapped rows 1 and 2 to the same marker text.
        QCOMPARE(codigos.join(u','), achados);
        // NULL equals nothing, not even NULL.
        QCOMPARE(cnt().Escalar(QStringLiteral("select count(*) from tbParametro where vlParametro = :v"), {{"v", valor}}).toInt(),
                 nulos == 2 ? 0 : int(codigos.size()));
    }

    // A name without its marker, or a marker without its value, would silently read as
    // "no rows" or write NULL: both are errors that name it.
    void parametrosSemMarcadorOuSemValor()
    {
        // Two markers. The checks below misspell pNome as pNomr, once through Comando::Bind and
        // once through a set of values.
        const QString sql = QStringLiteral("select count(*) from tbParametro where cdParametro = :pCodigo or nmParametro = :pNome");
        // mensagemDe runs the lambda and gives the text of what it throws. Bind refuses the
        // unknown name at once, before anything runs.
        QCOMPARE(BancoTeste::mensagemDe([&] {
                     Comando comando(cnt(), sql);
                     comando.Bind(QStringLiteral("pNomr"), 2);
                 }),
                 QStringLiteral("Parâmetro desconhecido: pNomr"));
        // In a set of values the mistyped name leaves its marker without a value.
        QCOMPARE(BancoTeste::mensagemDe([&] { cnt().Escalar(sql, {{"pCodigo", 1}, {"pNomr", QStringLiteral("x")}}); }),
                 QStringLiteral("Parâmetro sem valor: pNome"));
        // An explicit NULL is a value.
        QCOMPARE(cnt().Escalar(sql, {{"pCodigo", 1}, {"pNome", QVariant()}}).toInt(), 0);
        // None of the failed statements above may leave a transaction open on the main session.
        QVERIFY(!cnt().EmTransacao());
    }

    // PostgreSQL cannot store NUL in a text: refused before the statement leaves, on both
    // engines alike, and nothing is written.
    void textoComNulRecusado()
    {
        // The NUL sits inside the name, which inserirParametro binds as :n; that is why the
        // message names parameter n.
        const QString comNul = QStringLiteral("antes") + QChar(u'\0') + QStringLiteral("depois");
        QCOMPARE(BancoTeste::mensagemDe([&] { inserirParametro(1, comNul, QStringLiteral("x")); }),
                 QStringLiteral("O valor do parâmetro n contém o caractere NUL, que não pode ser gravado."));
        // The refusal happened before any write: the table is still empty.
        QCOMPARE(contar(QStringLiteral("tbParametro")), 0);
    }

    // Values travel apart from the text: the engine parses one statement, so a second
    // statement in the text is refused whatever the values.
    void umComandoPorTexto()
    {
        // This row must outlive the refused text, whose second statement is a delete.
        inserirParametro(1, QStringLiteral("fica"), QString());
        QVERIFY_THROWS_EXCEPTION(ErroBanco, cnt().Executar(QStringLiteral("select :a; delete from tbParametro"), {{"a", 1}}));
        QCOMPARE(contar(QStringLiteral("tbParametro")), 1);
        // The refused statement leaves no transaction behind.
        QVERIFY(!cnt().EmTransacao());
        // SQLite stops here. Only the server engine reports the cast types and has a clock of its
        // own.
        if (BancoTeste::motor() != Motor::PostgreSQL)
            return; // the rest reads server types and the server's clock
        // Untyped values take the type of their place, as a quoted literal would.
        ResultSet rs = cnt().Abrir(QStringLiteral("select CAST(:i AS INTEGER) as i, CAST(:g AS BIGINT) as g, CAST(:d AS NUMERIC(10,2)) as d,"
                                                  " CAST(:t AS VARCHAR(20)) as t, CAST(:dt AS DATE) as dt, CAST(:ts AS TIMESTAMP) as ts,"
                                                  " :i2 = 7 as b, count(*) as c from tbParametro"),
                                   {{"i", 7}, {"g", 9000000000LL}, {"d", 2.5}, {"t", QStringLiteral("x'; --")},
                                    {"dt", QDate(2024, 2, 29)}, {"ts", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59, 123))}, {"i2", 7}});
        // Each value comes back in the type its CAST names, not the type the client sent.
        QCOMPARE(rs.Valor(QStringLiteral("i")), QVariant(7));
        QCOMPARE(rs.Valor(QStringLiteral("g")), QVariant(9000000000LL));
        QCOMPARE(rs.Valor(QStringLiteral("d")), QVariant(2.5));
        QCOMPARE(rs.Valor(QStringLiteral("t")), QVariant(QStringLiteral("x'; --")));
        QCOMPARE(rs.Valor(QStringLiteral("dt")), QVariant(QDate(2024, 2, 29)));
        QCOMPARE(rs.Valor(QStringLiteral("ts")), QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59, 123))));
        // Comparing the untyped :i2 with 7 yields a real boolean.
        QCOMPARE(rs.Valor(QStringLiteral("b")), QVariant(true));
        // count(*) over the single row comes back as a 64-bit integer.
        QCOMPARE(rs.Valor(QStringLiteral("c")), QVariant(1LL));
        // The session runs on the station's clock whatever the server's default zone.
        const QDateTime servidor = cnt().Escalar(QStringLiteral("select LOCALTIMESTAMP(3)")).toDateTime();
        // Within a minute of this machine's clock, so the session's time zone matches the
        // station's.
        QVERIFY(qAbs(servidor.secsTo(QDateTime::currentDateTime())) < 60);
    }

    // A statement run again is kept prepared by the server; when another session changes
    // the type of a column it returns, the kept plan is dropped and the statement still runs.
    void comandoRepetidoSegueATabela()
    {
        // A plain table created through the main session. Only the second session alters it, and
        // only on PostgreSQL.
        cnt().Executar(QStringLiteral("create table tmpRepetido (Valor INTEGER)"));
        cnt().Executar(QStringLiteral("insert into tmpRepetido (Valor) values (7)"));
        const QString sql = QStringLiteral("select Valor from tmpRepetido");
        // Three runs of the same text, so the statement is reused rather than prepared once.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(cnt().Escalar(sql).toInt(), 7);
        // On SQLite the column stays INTEGER. The loop below still passes there, because 7 read as
        // text is "7" on both engines.
        if (BancoTeste::motor() == Motor::PostgreSQL)
            Banco::segunda().Executar(QStringLiteral("alter table tmpRepetido alter column Valor type VARCHAR(10)"));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(cnt().Escalar(sql).toString(), QStringLiteral("7"));
    }

    // Values of every kind are stored as sent, find their own row again by equality, and
    // come back typed by the columns' declared types, on both engines.
    void valoresVoltamTipados()
    {
        // Temporary table whose column types drive how values come back. b is INTEGER even though
        // a bool is stored in it.
        cnt().Executar(QStringLiteral("create temporary table tmpTipos (i INTEGER, g BIGINT, d NUMERIC(10,2), t VARCHAR(20),"
                                      " dt DATE, ts TIMESTAMP, b INTEGER)"));
        const Parametros valores = {{"i", 7}, {"g", 9000000000LL}, {"d", 2.5}, {"t", QStringLiteral("x'; --")},
                                    {"dt", QDate(2024, 2, 29)}, {"ts", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59, 123))},
                                    {"b", true}};
        cnt().Executar(QStringLiteral("insert into tmpTipos (i, g, d, t, dt, ts, b) values (:i, :g, :d, :t, :dt, :ts, :b)"), valores);
        // This row differs in every column, so the equality search below must single out the bound
        // row.
        cnt().Executar(QStringLiteral("insert into tmpTipos (i, g, d, t, dt, ts, b) values (8, 1, 1.25, 'y', NULL, NULL, 0)"));
        ResultSet rs = cnt().Abrir(QStringLiteral("select i, g, d, t, dt, ts, b from tmpTipos"
                                                  " where i = :i and g = :g and d = :d and t = :t and dt = :dt and ts = :ts and b = :b"),
                                   valores);
        // Exactly one row matches all seven bound values. This shows the values are stored exactly
        // as sent, milliseconds and decimals included.
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Valor(QStringLiteral("i")), QVariant(7));
        QCOMPARE(rs.Valor(QStringLiteral("g")), QVariant(9000000000LL));
        QCOMPARE(rs.Valor(QStringLiteral("d")), QVariant(2.5));
        QCOMPARE(rs.Valor(QStringLiteral("t")), QVariant(QStringLiteral("x'; --")));
        QCOMPARE(rs.Valor(QStringLiteral("dt")), QVariant(QDate(2024, 2, 29)));
        QCOMPARE(rs.Valor(QStringLiteral("ts")), QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59, 123))));
        // The bool stored in an INTEGER column returns as 1. In the range check that follows, the
        // limit is one millisecond past the stored time, and the second row's NULL date fails
        // "between".
        QCOMPARE(rs.Valor(QStringLiteral("b")), QVariant(1));
        // Ranges compare as dates and times, not as texts of another form.
        QCOMPARE(cnt().Escalar(QStringLiteral("select count(*) from tmpTipos where dt between :de and :ate and ts < :limite"),
                               {{"de", QDate(2024, 2, 28)}, {"ate", QDate(2024, 3, 1)},
                                {"limite", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59, 124))}}).toInt(),
                 1);
    }

    // The data link file holds the database password: private to its owner.
    void arquivosSecretosPrivados()
    {
        // Works in the environment's folder. The file is removed first so gravar creates it fresh.
        const QString arquivo = amb->pasta() + QStringLiteral("/outro.udl");
        QFile::remove(arquivo);
        DataLink::gravar(arquivo, QStringLiteral("PostgreSQL;Password=segredo;User ID=x;Initial Catalog=y;Data Source=h,1"));
        // Qt reports the current user's bits alongside the owner's, so both pairs are expected and
        // nothing else.
        QCOMPARE(QFile::permissions(arquivo), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(DataLink::lerProvider(arquivo), QStringLiteral("PostgreSQL;Password=segredo;User ID=x;Initial Catalog=y;Data Source=h,1"));
        // An existing file readable by others is closed as it is rewritten.
        QFile::setPermissions(arquivo, QFile::permissions(arquivo) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
        DataLink::gravar(arquivo, QStringLiteral("SQLite;Data Source=x.db"));
        QVERIFY(!(QFile::permissions(arquivo) & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));
        // The configuration file is made private before it is first written.
        const QString ini = amb->pasta() + QStringLiteral("/novo.ini");
        // ArquivoPrivado must create the file itself, since nothing was written to it before the
        // checks.
        PastaPrograma::ArquivoPrivado(ini);
        QVERIFY(QFile::exists(ini));
        QVERIFY(!(QFile::permissions(ini) & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::WriteOther)));
    }

    // On the server engine the environment's clock must have been set exactly once, to a time
    // within a minute of this machine's.
    void relogioSincronizado()
    {
        if (BancoTeste::motor() == Motor::SQLite) {
            QCOMPARE(amb->relogio.chamadas, 0); // the embedded engine runs on this clock
            return;
        }
        // One synchronisation at connect, no more.
        QCOMPARE(amb->relogio.chamadas, 1);
        QVERIFY(qAbs(amb->relogio.ultimo.secsTo(QDateTime::currentDateTime())) < 60);
    }

    // ExecuteScalar binds its list of values to the markers in order. It returns the given default
    // when there is no row (code 99) or when the value read is NULL (code 3).
    void escalarPadraoELog()
    {
        QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("select vlParametro from tbParametro where cdParametro = :p"),
                                             QStringLiteral("nada"), {99}),
                 QVariant(QStringLiteral("nada")));
        inserirParametro(3, QStringLiteral("nulo"), QVariant());
        QCOMPARE(TdmPrincipal::ExecuteScalar(QStringLiteral("select vlParametro from tbParametro where cdParametro = :p"), -1, {3}),
                 QVariant(-1));

        // The trailing spaces are deliberate: the log must show the trimmed text.
        const QString sql = QStringLiteral("select cdParametro from tbParametro where cdParametro = :pCdUsuario or nmParametro = :pNome  ");
        TdmPrincipal::ExecuteScalar(sql, 0, {5, QVariant()});
        const QString log = amb->lerLog();
        // The logged line names each marker with its value, and shows the invalid QVariant as
        // NULL.
        QVERIFY2(log.contains(QStringLiteral("[DEBUG] ") + sql.trimmed() + QStringLiteral(" | [pCdUsuario=5, pNome=NULL]\r\n")),
                 qPrintable(log));
        // The operation's own line and the connection's statement line.
        QCOMPARE(log.count(QStringLiteral("[DEBUG] ") + sql.trimmed() + QStringLiteral("\r\n")), 1);

        // Without values, the operation's line and the connection's line are identical, hence 2
        // below.
        TdmPrincipal::ExecuteSql(QStringLiteral("delete from tbParametro"));
        QCOMPARE(amb->lerLog().count(QStringLiteral("[DEBUG] delete from tbParametro\r\n")), 2);

        // Two values for one marker, then no value for a marker: both are refused as Erro before
        // reaching the engine.
        QVERIFY_THROWS_EXCEPTION(Erro, TdmPrincipal::ExecuteScalar(QStringLiteral("select :a"), 0, {1, 2}));
        QVERIFY_THROWS_EXCEPTION(Erro, TdmPrincipal::ExecuteSql(QStringLiteral("delete from tbParametro where cdParametro = :a"), {}));
        // A failure raised by the engine itself surfaces as ErroBanco.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, TdmPrincipal::ExecuteSql(QStringLiteral("delete from tabelaQueNaoExiste")));
    }

    // A marker named pSenha is logged with asterisks instead of its value.
    void senhaNuncaNoLog()
    {
        TdmPrincipal::ExecuteScalar(QStringLiteral("select count(*) from tbParametro where vlParametro = :pSenha"), 0,
                                    {QStringLiteral("segredo794")});
        const QString log = amb->lerLog();
        QVERIFY(log.contains(QStringLiteral("pSenha=******")));
        QVERIFY(!log.contains(QStringLiteral("segredo794")));
        // Neither the session's password (the server's) nor that of a data link that failed
        // to open, on either engine.
        TdmPrincipal::Destruir();
        // Port 1 makes the open fail. What is under test is the log text that failure leaves.
        DataLink::gravar(PastaPrograma::arquivoDataLink(),
                         DataLink::montarPostgres(QStringLiteral("127.0.0.1"), 1, QStringLiteral("wms"), QStringLiteral("ninguem"),
                                                  QStringLiteral("segredoDaConexao")));
        QVERIFY_THROWS_EXCEPTION(Erro, TdmPrincipal::Criar(&amb->relogio));
        const QString depois = amb->lerLog();
        QVERIFY2(depois.contains(QStringLiteral("Não foi possível abrir o banco de dados")), qPrintable(depois));
        // The empty-text guard is needed because an empty environment password would be
        // "contained" in any log.
        for (const QString &senha : {QStringLiteral("segredo794"), QStringLiteral("segredoDaConexao"), amb->dados().senha})
            QVERIFY2(senha.isEmpty() || !depois.contains(senha), qPrintable(senha));
    }

    // One history row saved by THistorico, then read through TdmPrincipal::GetDataSet to check the
    // types each column comes back as.
    void tiposIguaisNosDoisMotores()
    {
        THistorico h = historico();
        h.CodigoRegistro = 9000000000LL;
        // The time has 59 seconds, yet it reads back below as a whole minute, so seconds do not
        // survive the save and read.
        h.DataHora = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 59));
        h.Observacao = QStringLiteral("tipos");
        h.Salvar();
        ResultSet rs = TdmPrincipal::GetDataSet(
            QStringLiteral("select cdUsuario, cdRegistro, DataHora, Observacao, Versao, NULL as Nada from tbHistorico"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Valor(QStringLiteral("cdUsuario")).typeId(), int(QMetaType::Int));
        // The field name is given in lower case: lookup by name ignores case. The 64-bit code
        // survives.
        QCOMPARE(rs.AsInt64(QStringLiteral("cdregistro")), 9000000000LL);
        QCOMPARE(rs.Valor(QStringLiteral("DataHora")).typeId(), int(QMetaType::QDateTime));
        QCOMPARE(rs.AsDateTime(QStringLiteral("DataHora")), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
        // The NULL column reads as an empty text and as 0.
        QCOMPARE(rs.AsString(QStringLiteral("Nada")), QString());
        QCOMPARE(rs.AsInteger(QStringLiteral("Nada")), 0);
    }

    // Each Salvar inserts a new row: two saves give two rows. The 300-character text is stored cut
    // to 255, and DataHora is stamped at save time, within two seconds of the test's own clock.
    void historicoGravado()
    {
        THistorico h = historico();
        h.CodigoRegistro = 7;
        h.Observacao = QString(300, u'x');
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
        h.Salvar();
        h.Observacao = QStringLiteral("segunda");
        h.Salvar();
        ResultSet rs = cnt().Abrir(QStringLiteral("select DataHora, Observacao from tbHistorico order by cdHistorico"));
        QCOMPARE(rs.RecordCount(), 2);
        // 300 characters were sent, and 255 remain.
        QCOMPARE(rs.AsString(QStringLiteral("Observacao")).size(), 255);
        QVERIFY(rs.AsDateTime(QStringLiteral("DataHora")) >= antes);
        QVERIFY(rs.AsDateTime(QStringLiteral("DataHora")) <= QDateTime::currentDateTime().addSecs(2));
        rs.Next();
        QCOMPARE(rs.AsString(QStringLiteral("Observacao")), QStringLiteral("segunda"));
    }

    // A NULL value reads as an empty text. A missing name throws and writes an ERROR line prefixed
    // with [TParametro]. A quoted name is matched as a plain name and is not found.
    void parametroLido()
    {
        inserirParametro(1, QStringLiteral("endMascaraPallet"), QStringLiteral("L.99.99.99;0;_"));
        inserirParametro(2, QStringLiteral("vazio"), QVariant());
        QCOMPARE(TParametro::PegarParametro(QStringLiteral("endMascaraPallet")), QStringLiteral("L.99.99.99;0;_"));
        QCOMPARE(TParametro::PegarParametro(QStringLiteral("vazio")), QString());
        try {
            TParametro::PegarParametro(QStringLiteral("naoExiste"));
            QFAIL("devia lançar");
        } catch (const Erro &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("Parâmetro \"naoExiste\" não encontrado!"));
        }
        QVERIFY(amb->lerLog().contains(QStringLiteral("[ERROR] [TParametro] Parâmetro \"naoExiste\" não encontrado!")));
        // Typed text never changes the statement.
        QVERIFY_THROWS_EXCEPTION(Erro, TParametro::PegarParametro(QStringLiteral("x' or '1'='1")));
    }

    // Changing the minimum validity parameter rewrites supplier and product rows; the password
    // parameter is stored scrambled. Saving an unchanged list writes no history. Each changed
    // value adds one history row.
    void parametrosSalvosComCascata()
    {
        inserirParametro(1, QStringLiteral("entValidadeMinimaPadrao"), QStringLiteral("30"));
        // Stored scrambled, but AtualizarParametros hands back the plain text "antiga".
        inserirParametro(2, QStringLiteral("intSMTPSenha"), EmbaralharSenha(QStringLiteral("antiga")));
        inserirParametro(3, QStringLiteral("outro"), QStringLiteral("a"));
        cnt().Executar(QStringLiteral("insert into tbFornecedor (cdFornecedor, ValidadeMinima) values (1, 30), (2, NULL), (3, 10)"));
        cnt().Executar(QStringLiteral("insert into tbProduto (cdProduto, ValidadeMinimaEntrada) values (1, 30), (2, 20)"));

        THistorico h = historico();
        ResultSet lista = TParametro::AtualizarParametros();
        QVERIFY(lista.Locate({QStringLiteral("nmParametro")}, {QStringLiteral("intSMTPSenha")}));
        QCOMPARE(lista.AsString(QStringLiteral("vlParametro")), QStringLiteral("antiga"));
        TParametro::SalvarParametros(lista, h);
        // Nothing changed, so no history row was written.
        QCOMPARE(contar(QStringLiteral("tbHistorico")), 0);

        // The list is still on the intSMTPSenha row found by the earlier Locate.
        lista.SetValor(QStringLiteral("vlParametro"), QStringLiteral("nova"));
        lista.Post();
        QVERIFY(lista.Locate({QStringLiteral("nmParametro")}, {QStringLiteral("entValidadeMinimaPadrao")}));
        lista.SetValor(QStringLiteral("vlParametro"), QStringLiteral("45"));
        lista.Post();
        TParametro::SalvarParametros(lista, h);

        // Suppliers at the old 30 and at NULL both become 45 and the 10 stays, giving 100. For
        // products, only the 30 becomes 45, giving 65.
        QCOMPARE(cnt().Escalar(QStringLiteral("select sum(ValidadeMinima) from tbFornecedor")).toInt(), 45 + 45 + 10);
        QCOMPARE(cnt().Escalar(QStringLiteral("select sum(ValidadeMinimaEntrada) from tbProduto")).toInt(), 45 + 20);
        // The new password is stored scrambled again, and AtualizarParametros below unscrambles
        // it.
        QCOMPARE(cnt().Escalar(QStringLiteral("select vlParametro from tbParametro where cdParametro = 2")).toString(),
                 EmbaralharSenha(QStringLiteral("nova")));
        ResultSet relida = TParametro::AtualizarParametros();
        QVERIFY(relida.Locate({QStringLiteral("cdParametro")}, {2}));
        QCOMPARE(relida.AsString(QStringLiteral("vlParametro")), QStringLiteral("nova"));
        ResultSet hist = cnt().Abrir(QStringLiteral("select Observacao, cdRegistro from tbHistorico order by cdHistorico"));
        QCOMPARE(hist.RecordCount(), 2);
        QCOMPARE(hist.AsString(QStringLiteral("Observacao")), QStringLiteral("Alterado o valor do parâmetro \"entValidadeMinimaPadrao\""));
        // The first history row belongs to the validity parameter and is recorded with registry
        // code 0.
        QCOMPARE(hist.AsInteger(QStringLiteral("cdRegistro")), 0);
    }

    // The first row read gets a harmless new text; the text given to the second row's validity
    // parameter makes the save throw. The first row's change must then be undone too: no history
    // is written and no transaction is left open.
    void falhaDesfazTudo()
    {
        inserirParametro(1, QStringLiteral("outro"), QStringLiteral("a"));
        inserirParametro(2, QStringLiteral("saiValidadeMinimaPadrao"), QStringLiteral("10"));
        cnt().Executar(QStringLiteral("insert into tbProduto (cdProduto, ValidadeMinimaSaida) values (1, 10)"));
        ResultSet lista = TParametro::AtualizarParametros();
        lista.First();
        lista.SetValor(QStringLiteral("vlParametro"), QStringLiteral("b"));
        lista.Post();
        lista.Next();
        lista.SetValor(QStringLiteral("vlParametro"), QStringLiteral("dez"));
        lista.Post();
        THistorico h = historico();
        QVERIFY_THROWS_EXCEPTION(Erro, TParametro::SalvarParametros(lista, h));
        QCOMPARE(cnt().Escalar(QStringLiteral("select vlParametro from tbParametro where cdParametro = 1")).toString(), QStringLiteral("a"));
        QCOMPARE(contar(QStringLiteral("tbHistorico")), 0);
        QVERIFY(!cnt().EmTransacao());
    }

    // Saving a list replaces the stored recipients, which are read back in the order given. The
    // second save leaves two rows, not four, even with an address longer than the column.
    void destinatarios()
    {
        ResultSet novos({{QStringLiteral("nmEmail"), TipoCampo::Texto}});
        novos.AppendRow({QStringLiteral("a@x.com")});
        novos.AppendRow({QStringLiteral("b@x.com")});
        TParametro::SalvarDestinatarios(novos);
        ResultSet lidos = TParametro::ListarDestinatarios();
        QCOMPARE(lidos.RecordCount(), 2);
        QCOMPARE(lidos.AsString(QStringLiteral("nmEmail")), QStringLiteral("a@x.com"));
        ResultSet ruim({{QStringLiteral("nmEmail"), TipoCampo::Texto}});
        ruim.AppendRow({QStringLiteral("c@x.com")});
        ruim.AppendRow({QVariant(QString(300, u'y') + QStringLiteral("@x.com"))});
        TParametro::SalvarDestinatarios(ruim); // cut to the column's size
        QCOMPARE(TParametro::ListarDestinatarios().RecordCount(), 2);
    }

    // --- connection failures: a clear error, nothing written
    void falhasDeConexao_data()
    {
        // provider is written as the data link file's contents, and an empty one means no file.
        // motivo is text the log must contain.
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("sem arquivo") << QString() << QStringLiteral("Arquivo de conexão não encontrado");
        QTest::newRow("provedor") << QStringLiteral("SQLOLEDB.1;Data Source=x") << QStringLiteral("Provedor não suportado: SQLOLEDB.1");
        QTest::newRow("sqlite ausente") << QStringLiteral("SQLite;Data Source=naoExiste.db")
                                        << QStringLiteral("Banco de dados SQLite não encontrado");
        QTest::newRow("postgres ausente") << QStringLiteral("PostgreSQL;Password=x;Persist Security Info=True;User ID=ninguem;"
                                                            "Initial Catalog=naoexiste;Data Source=127.0.0.1,1")
                                          << QStringLiteral("Não foi possível abrir o banco de dados");
    }
    // Whatever the cause, Criar throws the same general message and the specific reason goes only
    // to the log. TdmPrincipal must not exist afterwards, and the missing SQLite file must not be
    // created.
    void falhasDeConexao()
    {
        QFETCH(QString, provider);
        QFETCH(QString, motivo);
        TdmPrincipal::Destruir();
        const QString udl = PastaPrograma::arquivoDataLink();
        QFile::remove(udl);
        // The empty row leaves the file absent, to exercise the not-found case.
        if (!provider.isEmpty())
            DataLink::gravar(udl, provider);
        try {
            TdmPrincipal::Criar(&amb->relogio);
            QFAIL("devia falhar");
        } catch (const Erro &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("Erro de conexão com Banco de Dados."));
        }
        QVERIFY(!TdmPrincipal::Existe());
        QVERIFY2(amb->lerLog().contains(motivo), qPrintable(amb->lerLog()));
        QVERIFY(!QFile::exists(PastaPrograma::arquivo(QStringLiteral("naoExiste.db"))));
    }

    // The data link file is written with its items in a different order from the editor's, which
    // the extraction does not follow. The open succeeds, but the second connection fails.
    void segundaConexaoComItensForaDeOrdem()
    {
        if (BancoTeste::motor() == Motor::SQLite)
            QSKIP("only the server's data link file has several items");
        TdmPrincipal::Destruir();
        const DadosConexao &d = amb->dados();
        DataLink::gravar(PastaPrograma::arquivoDataLink(),
                         QStringLiteral("PostgreSQL;Data Source=%1,%2;Initial Catalog=%3;User ID=%4;Password=%5;Persist Security Info=True")
                             .arg(d.servidor).arg(d.porta).arg(d.banco, d.usuario, d.senha));
        QVERIFY_THROWS_EXCEPTION(Erro, TdmPrincipal::Criar(&amb->relogio));
        QVERIFY(amb->lerLog().contains(QStringLiteral("Não foi possível conectar o Banco de Dados")));
    }
};

// Builds main with a QCoreApplication and no GUI. The .moc include below is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstGateway)
#include "tst_gateway.moc"
