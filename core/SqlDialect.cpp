/*
 * Provides one SqlDialect implementation per engine, each returning SQL fragments or whole
 * statements. criar picks PostgreSQL only for that engine and SQLite for any other value.
 * Fragments are built by joining text around the caller's expressions, so those arguments go in
 * unquoted and must already be valid SQL. The SQLite side returns empty statements where the
 * engine has no server sessions, planner settings or advisory locks, which tells callers to skip
 * that step.
 */
#include "SqlDialect.h"

#include "DataLink.h"

#include <QFileInfo>

namespace {

class SqliteDialect final : public SqlDialect
{
public:
    Motor motor() const override { return Motor::SQLite; }
    QString nome() const override { return QStringLiteral("SQLite"); }
    // %f gives seconds with three decimals, matching the milliseconds of LOCALTIMESTAMP(3) on the
    // server. 'localtime' shifts 'now' from UTC to local time.
    QString agora() const override { return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f','now','localtime')"); }
    QString hoje() const override { return QStringLiteral("date('now','localtime')"); }
    QString dataDe(const QString &e) const override { return QStringLiteral("date(") + e + u')'; }
    QString somarDias(const QString &data, const QString &dias) const override
    {
        // printf with %+d always writes a sign, so a dias of 3 gives the modifier '+3 days' and -2
        // gives '-2 days'. date() then applies the modifier.
        return QStringLiteral("date(") + data + QStringLiteral(", printf('%+d days', ") + dias + QStringLiteral("))");
    }
    QString diasEntre(const QString &a, const QString &b) const override
    {
        // Both sides pass through date() first, so the time of day drops out and the Julian-day
        // difference is whole before the CAST to integer. If b is one day after a, the result is
        // 1; if b is earlier, the count is negative.
        return QStringLiteral("CAST(julianday(date(") + b + QStringLiteral(")) - julianday(date(") + a
               + QStringLiteral(")) AS INTEGER)");
    }
    // SQLite's LIKE folds ASCII letters already.
    QString likeSemCaixa(const QString &e, const QString &p) const override { return e + QStringLiteral(" LIKE ") + p; }
    QString likeNumero(const QString &e, const QString &p) const override
    {
        // The cast lets a numeric column match a text pattern such as '12%'.
        return QStringLiteral("CAST(") + e + QStringLiteral(" AS TEXT) LIKE ") + p;
    }
    QString comoTexto(const QString &e) const override { return QStringLiteral("CAST(") + e + QStringLiteral(" AS TEXT)"); }
    QString descricaoServidor() const override { return QStringLiteral("select 'SQLite ' || sqlite_version()"); }
    QString listaProcessos() const override { return QString(); }
    QString encerrarProcesso() const override { return QString(); }
    QString bloqueioChaves() const override { return QString(); }
    QString atualizarEstatisticas(const QStringList &) const override { return QString(); }
    QString estatisticasDefasadas(const QStringList &) const override { return QString(); }
    QString soPorChaves(bool) const override { return QString(); }
    QString memoriaDeLote() const override { return QString(); }
    int valoresPorComando() const override { return 100; }
    QString linhasEmVetores(const QStringList &) const override { return QString(); }
    bool subconsultaPorChaveBarata() const override { return true; }
    QString inicioDoDia(const QString &momento) const override
    {
        // Zeroes the time while keeping the stored layout with milliseconds, so a moment at
        // 14:30:05.250 gives the same day at 00:00:00.000.
        return QStringLiteral("strftime('%Y-%m-%d 00:00:00.000', ") + momento + u')';
    }
    bool funcoesNoBanco() const override { return false; }
    QString descricaoLocal(const DadosConexao &dados) const override
    {
        // Shows only the file name, not the full path.
        return QStringLiteral("SQLite / ") + QFileInfo(dados.servidor).fileName();
    }
};

class PostgresDialect final : public SqlDialect
{
public:
    Motor motor() const override { return Motor::PostgreSQL; }
    QString nome() const override { return QStringLiteral("PostgreSQL"); }
    // Gives the session time zone's wall-clock time to milliseconds, without a zone.
    QString agora() const override { return QStringLiteral("LOCALTIMESTAMP(3)"); }
    QString hoje() const override { return QStringLiteral("CURRENT_DATE"); }
    QString dataDe(const QString &e) const override { return QStringLiteral("CAST(") + e + QStringLiteral(" AS DATE)"); }
    QString somarDias(const QString &data, const QString &dias) const override
    {
        // In PostgreSQL a date plus an integer adds that many days and yields a date.
        return QStringLiteral("(CAST(") + data + QStringLiteral(" AS DATE) + CAST(") + dias + QStringLiteral(" AS INTEGER))");
    }
    QString diasEntre(const QString &a, const QString &b) const override
    {
        // Subtracting two dates in PostgreSQL yields an integer count of days, so no further cast
        // is needed.
        return QStringLiteral("(CAST(") + b + QStringLiteral(" AS DATE) - CAST(") + a + QStringLiteral(" AS DATE))");
    }
    QString likeSemCaixa(const QString &e, const QString &p) const override
    {
        // ILIKE needs text on the left, hence the cast. Its case folding follows the database
        // locale rather than ASCII only.
        return QStringLiteral("CAST(") + e + QStringLiteral(" AS VARCHAR) ILIKE ") + p;
    }
    QString likeNumero(const QString &e, const QString &p) const override
    {
        return QStringLiteral("CAST(") + e + QStringLiteral(" AS VARCHAR) LIKE ") + p;
    }
    QString comoTexto(const QString &e) const override { return QStringLiteral("CAST(") + e + QStringLiteral(" AS VARCHAR)"); }
    QString descricaoServidor() const override { return QStringLiteral("select version()"); }
    // The filters leave out this session and :pSegunda, so the caller never lists itself.
    // TransacoesAbertas is 1 whenever xact_start is set, and Comando keeps only the first 16
    // characters of the last query.
    QString listaProcessos() const override
    {
        // Stuck: idle inside an open transaction (holding its locks) or waiting for a lock.
        return QStringLiteral(
            "select pid as spid, CAST(datname AS VARCHAR(128)) as BancoDados,\n"
            "       CAST(backend_start AS TIMESTAMP(3)) as HoraLogin,\n"
            "       case when xact_start is null then 0 else 1 end as TransacoesAbertas,\n"
            "       CAST(usename AS VARCHAR(128)) as Usuario,\n"
            "       CAST(coalesce(client_hostname, host(client_addr), '') AS VARCHAR(128)) as EstacaoTrabalho,\n"
            "       CAST(application_name AS VARCHAR(128)) as Aplicacao,\n"
            "       CAST(coalesce(state, '') AS VARCHAR(30)) as Status,\n"
            "       CAST(left(coalesce(query, ''), 16) AS VARCHAR(16)) as Comando\n"
            "from pg_stat_activity\n"
            "where datname = current_database() and backend_type = 'client backend'\n"
            "  and pid <> pg_backend_pid() and pid <> :pSegunda\n"
            "  and (state like 'idle in transaction%' or wait_event_type = 'Lock')\n"
            "order by Status, pid");
    }
    QString encerrarProcesso() const override
    {
        // pg_terminate_backend ends the session and rolls back its open transaction. An id from
        // another database, or this session's own id, matches no row, so nothing is ended.
        return QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                              "where pid = :pSpid and datname = current_database() and pid <> pg_backend_pid()");
    }
    QString atualizarEstatisticas(const QStringList &tabelas) const override
    {
        // Table names are joined into the text unquoted, so they must be plain identifiers.
        return QStringLiteral("ANALYZE ") + tabelas.join(QStringLiteral(", "));
    }
    QString estatisticasDefasadas(const QStringList &tabelas) const override
    {
        // to_regclass gives null for an unknown table name, which then matches no row instead of
        // raising an error. For example, with :pMinimo = 1000, a table of 50 000 live rows is
        // listed once 5 000 rows have changed since its last ANALYZE, because greatest(1000, 5000)
        // is 5000. It is also listed whenever pg_stats holds no row for it.
        QStringList oids;
        for (const QString &tabela : tabelas)
            oids << QStringLiteral("to_regclass('") + tabela + QStringLiteral("')");
        return QStringLiteral("select lower(s.relname) from pg_stat_user_tables s\n"
                              "where s.relid in (")
               + oids.join(QStringLiteral(", "))
               + QStringLiteral(") and s.n_live_tup >= :pMinimo\n"
                                "  and (s.n_mod_since_analyze >= greatest(:pMinimo, s.n_live_tup / 10)\n"
                                "       or not exists (select 1 from pg_stats p where p.schemaname = s.schemaname and p.tablename = s.relname))");
    }
    int valoresPorComando() const override { return 20000; }
    QString linhasEmVetores(const QStringList &tiposSql) const override
    {
        QStringList vetores;
        for (const QString &tipo : tiposSql)
            vetores << QStringLiteral("CAST(:linha AS ") + tipo + QStringLiteral("[])");
        // Each column arrives as one array parameter, and unnest zips the arrays into rows in
        // order: [1,2] and ['a','b'] give (1,'a') and (2,'b'). Shorter arrays are padded with
        // nulls. The repeated :linha marker takes one position per column.
        return QStringLiteral("select * from unnest(") + vetores.join(QStringLiteral(", ")) + u')';
    }
    QString soPorChaves(bool pLigar) const override
    {
        // SET LOCAL lasts only until the transaction ends. Turning enable_seqscan off makes the
        // planner avoid sequential scans wherever another path exists; it does not forbid them.
        return pLigar ? QStringLiteral("SET LOCAL enable_seqscan TO off") : QStringLiteral("SET LOCAL enable_seqscan TO on");
    }
    // The limit lasts only for this transaction, and each sort or hash step may use up to that
    // much memory.
    QString memoriaDeLote() const override { return QStringLiteral("SET LOCAL work_mem TO '64MB'"); }
    bool subconsultaPorChaveBarata() const override { return false; }
    QString inicioDoDia(const QString &momento) const override
    {
        // Casting to date drops the time, and casting back to timestamp gives midnight.
        return QStringLiteral("CAST(CAST(") + momento + QStringLiteral(" AS DATE) AS TIMESTAMP)");
    }
    bool funcoesNoBanco() const override { return true; }
    QString descricaoLocal(const DadosConexao &dados) const override
    {
        // The port appears after a comma only when it is above zero: "host,5433 / base", otherwise
        // "host / base".
        return dados.servidor + (dados.porta > 0 ? u',' + QString::number(dados.porta) : QString()) + QStringLiteral(" / ") + dados.banco;
    }
    // pg_advisory_xact_lock waits until no other transaction holds the key and releases it at
    // commit or rollback, so key allocation in the module runs one transaction at a time.
    QString bloqueioChaves() const override
    {
        // One fixed key for every table of the module: a single lock cannot deadlock.
        return QStringLiteral("select pg_advisory_xact_lock(") + QString::number(ChaveBloqueioInventario) + u')';
    }

private:
    // A fixed 64-bit key; an advisory lock taken elsewhere on the same value would wait on this
    // one.
    static constexpr qint64 ChaveBloqueioInventario = 0x41727669'6f494e56LL; // "ArvioINV"
};

}

std::unique_ptr<SqlDialect> SqlDialect::criar(Motor motor)
{
    if (motor == Motor::PostgreSQL)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}
