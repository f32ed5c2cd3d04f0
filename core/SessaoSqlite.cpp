/*
 * Runs statements against an SQLite file. The session opens only an existing file through the Qt
 * driver, switches on write-ahead logging and foreign keys, and gives out one ExecucaoSqlite per
 * prepared statement. An ExecucaoSqlite prepares its text on its first run with markers, binds
 * values by position, and turns driver errors into ErroBanco. A unique-key violation is reported
 * with SQLSTATE 23505. Scripts go straight to sqlite3_exec on the raw handle. The declared column
 * types of a SELECT are read once per text and cached in the session for ResultSet.
 */
#include "SessaoSqlite.h"

#include "DataLink.h"
#include "Erro.h"
#include "SqlPreparado.h"
#include "ValorBanco.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

// Maps a declared column type to a field type by substring, and the order of the tests matters.
// BIGINT is tested before INT, so "BIGINT" gives Inteiro64 while "INTEGER" or "SMALLINT" gives
// Inteiro. DATETIME and TIMESTAMP are tested before DATE, and DATE before TIME. A null
// declaration, as for an expression column, gives no type. Anything unmatched, such as
// "VARCHAR(40)", is text.
std::optional<TipoCampo> tipoDeclarado(const char *declarado)
{
    if (!declarado)
        return std::nullopt;
    const QString t = QString::fromLatin1(declarado).toUpper();
    if (t.contains(QStringLiteral("BIGINT")))
        return TipoCampo::Inteiro64;
    if (t.contains(QStringLiteral("INT")))
        return TipoCampo::Inteiro;
    if (t.startsWith(QStringLiteral("TIMESTAMP")) || t.startsWith(QStringLiteral("DATETIME")))
        return TipoCampo::DataHora;
    if (t.startsWith(QStringLiteral("DATE")))
        return TipoCampo::Data;
    if (t.startsWith(QStringLiteral("TIME")))
        return TipoCampo::Hora;
    if (t.contains(QStringLiteral("MONEY")))
        return TipoCampo::Moeda;
    if (t.contains(QStringLiteral("NUMERIC")) || t.contains(QStringLiteral("DECIMAL")) || t.contains(QStringLiteral("REAL"))
        || t.contains(QStringLiteral("DOUBLE")) || t.contains(QStringLiteral("FLOAT")))
        return TipoCampo::Decimal;
    if (t.contains(QStringLiteral("BOOL")))
        return TipoCampo::Booleano;
    return TipoCampo::Texto;
}

QString textoDoErro(const QSqlError &e)
{
    // Falls back to the driver's text when the engine gave no message of its own.
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// The error of a statement, with the SQLSTATE of a repeated unique key (23505) when it is one.
ErroBanco erroDoComando(const QSqlError &e, const QString &sql)
{
    const QString texto = textoDoErro(e).trimmed();
    // SQLite gives no SQLSTATE, so a repeated unique key is recognised only by how its message
    // begins.
    const bool chaveRepetida = texto.startsWith(QStringLiteral("UNIQUE constraint failed"));
    return ErroBanco(texto, sql, chaveRepetida ? QStringLiteral("23505") : QString());
}

// One statement of a session, run any number of times. The QSqlQuery is kept between runs, so the
// text is prepared once and later runs only bind values again. It holds a reference to the
// session, which must outlive it.
class ExecucaoSqlite final : public ExecucaoBanco
{
public:
    ExecucaoSqlite(SessaoSqlite &sessao, const QSqlDatabase &db, const SqlPreparado &preparado, const QString &sql)
        : m_sessao(sessao), m_q(db), m_preparado(preparado), m_sql(sql)
    {
    }

    void executar(const QVariantList &valores) override
    {
        // Forward-only lets the driver step through rows without keeping them for scrolling; it
        // takes effect only when set before the query runs.
        m_q.setForwardOnly(true);
        bool ok;
        if (m_preparado.marcadores.isEmpty()) {
            // A text with no markers runs straight away, with no separate prepare step.
            ok = m_q.exec(m_preparado.texto);
        } else {
            // Prepares on the first run with markers. A failed prepare throws before m_preparada
            // is set, so the next run tries again.
            if (!m_preparada) {
                if (!m_q.prepare(m_preparado.texto))
                    throw ErroBanco(textoDoErro(m_q.lastError()), m_sql);
                m_preparada = true;
            }
            // Values bind by position in marker order, because the parser turned every :name into
            // ?. A name that appears twice in the text takes two positions.
            for (qsizetype i = 0; i < valores.size(); ++i)
                m_q.bindValue(static_cast<int>(i), ValorBanco::paraBanco(valores.at(i)));
            ok = m_q.exec();
        }
        if (!ok)
            throw erroDoComando(m_q.lastError(), m_sql);
    }

    ResultSet linhas() override
    {
        // Reads the rows into a ResultSet typed by the declared column types, then finishes the
        // query so the driver can free its statement's resources before the next statement.
        ResultSet rs = ResultSet::DeConsulta(m_q, m_sessao.tiposDeclarados(m_preparado.texto));
        m_q.finish();
        return rs;
    }

    void concluir() override
    {
        // The count is read before finish(), which makes the query inactive.
        m_afetadas = m_q.numRowsAffected();
        m_q.finish();
    }

    int linhasAfetadas() const override { return m_afetadas; }

private:
    SessaoSqlite &m_sessao;
    QSqlQuery m_q;
    SqlPreparado m_preparado;
    QString m_sql;
    bool m_preparada = false;
    // Stays -1 until concluir runs.
    int m_afetadas = -1;
};

}

std::unique_ptr<SessaoSqlite> SessaoSqlite::abrir(const DadosConexao &dados, const QString &nome, const SqlDialect &dialeto)
{
    std::unique_ptr<SessaoSqlite> s(new SessaoSqlite(nome));
    {
        QSqlDatabase db = s->adicionar(QStringLiteral("QSQLITE"), dialeto);
        // An existing file only: a wrong path must not create an empty database.
        if (!QFileInfo(dados.servidor).isFile())
            throw Erro(QStringLiteral("Banco de dados SQLite não encontrado: ") + dados.servidor);
        db.setDatabaseName(dados.servidor);
        // Waits up to 30 000 ms on a locked database instead of failing at once as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        s->abrirBanco(db, dialeto, dados.servidor);
    }
    // WAL lets readers go on while one connection writes, and the mode is kept in the file.
    // Foreign-key enforcement is per connection and off by default in SQLite, so each opening
    // turns it on.
    s->executarDireto(QStringLiteral("PRAGMA journal_mode=WAL"));
    s->executarDireto(QStringLiteral("PRAGMA foreign_keys=ON"));
    return s;
}

sqlite3 *SessaoSqlite::bd() const { return static_cast<sqlite3 *>(handle({"sqlite3*"})); }

void SessaoSqlite::executarDireto(const QString &sql)
{
    // Uses a fresh query each call; no rows are read and nothing is kept for reuse.
    QSqlQuery q(banco());
    if (!q.exec(sql))
        throw ErroBanco(textoDoErro(q.lastError()), sql);
}

void SessaoSqlite::executarScript(const QString &script)
{
    sqlite3 *conexao = bd();
    if (!conexao)
        throw Erro(QStringLiteral("Conexão SQLite indisponível."));
    char *mensagem = nullptr;
    const QByteArray utf8 = script.toUtf8();
    // sqlite3_exec runs the statements of the text in turn and stops at the first that fails,
    // leaving the earlier ones applied.
    if (sqlite3_exec(conexao, utf8.constData(), nullptr, nullptr, &mensagem) != SQLITE_OK) {
        // SQLite allocates the message, which may be null, so a fixed text stands in; the message
        // is freed with sqlite3_free before throwing.
        const QString texto = QString::fromUtf8(mensagem ? mensagem : "erro desconhecido");
        sqlite3_free(mensagem);
        throw ErroBanco(texto, script);
    }
}

std::unique_ptr<ExecucaoBanco> SessaoSqlite::preparar(const SqlPreparado &preparado, const QString &sql)
{
    return std::make_unique<ExecucaoSqlite>(*this, banco(), preparado, sql);
}

std::vector<std::optional<TipoCampo>> SessaoSqlite::tiposDeclarados(const QString &textoPreparado)
{
    const auto achado = m_tipos.constFind(textoPreparado);
    if (achado != m_tipos.cend())
        return achado.value();
    std::vector<std::optional<TipoCampo>> tipos;
    sqlite3 *conexao = bd();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = textoPreparado.toUtf8();
    if (conexao && sqlite3_prepare_v2(conexao, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) == SQLITE_OK
        && stmt) {
        const int n = sqlite3_column_count(stmt);
        for (int i = 0; i < n; ++i)
            tipos.push_back(tipoDeclarado(sqlite3_column_decltype(stmt, i)));
    }
    // sqlite3_finalize accepts a null statement, so it runs on every path.
    sqlite3_finalize(stmt);
    // Bounds the cache by dropping every entry once it holds more than 2000 texts; entries are
    // rebuilt on demand.
    if (m_tipos.size() > 2000)
        m_tipos.clear();
    m_tipos.insert(textoPreparado, tipos);
    return tipos;
}
