#pragma once

#include <QString>
#include <QStringList>

#include <memory>

enum class Motor { SQLite, PostgreSQL };

struct DadosConexao;

// The few places where SQLite and PostgreSQL differ. Statements are written once in the
// SQL both share and call these only where they must.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    virtual Motor motor() const = 0;
    virtual QString nome() const = 0;

    // Current date and time of the server, with milliseconds.
    virtual QString agora() const = 0;
    // Current date of the server.
    virtual QString hoje() const = 0;
    // The date part of a timestamp expression.
    virtual QString dataDe(const QString &expressao) const = 0;
    // A date expression plus a number of days (an integer expression).
    virtual QString somarDias(const QString &data, const QString &dias) const = 0;
    // Whole days from one date expression to another (b - a).
    virtual QString diasEntre(const QString &a, const QString &b) const = 0;
    // Case-insensitive LIKE.
    virtual QString likeSemCaixa(const QString &expressao, const QString &padrao) const = 0;
    // LIKE applied to a number (the number as text).
    virtual QString likeNumero(const QString &expressao, const QString &padrao) const = 0;
    // An expression as text.
    virtual QString comoTexto(const QString &expressao) const = 0;
    // A statement that returns one row with one text column describing the server.
    virtual QString descricaoServidor() const = 0;
    // Statement listing the stuck sessions of this database other than this one and the
    // session :pSegunda (columns spid, BancoDados, HoraLogin, TransacoesAbertas, Usuario,
    // EstacaoTrabalho, Aplicacao, Status, Comando), or empty when the engine has no server
    // processes.
    virtual QString listaProcessos() const = 0;
    // Statement ending one session (parameter :pSpid), or empty.
    virtual QString encerrarProcesso() const = 0;
    // Statement taking this module's key-allocation lock until the end of the transaction,
    // or empty where the write transaction already serialises writers.
    virtual QString bloqueioChaves() const = 0;
    // Statement refreshing the planner's statistics of the tables, own uncommitted rows
    // included, or empty where the engine plans without them.
    virtual QString atualizarEstatisticas(const QStringList &tabelas) const = 0;
    // Query naming, lower-cased, those of the tables (of at least :pMinimo rows) whose
    // statistics lag behind: a tenth of their rows or more written since the last refresh, or
    // none taken. Empty where the engine plans without them.
    virtual QString estatisticasDefasadas(const QStringList &tabelas) const = 0;
    // Statements that make the rest of the transaction look up, row by row through an index,
    // the keys its statements name instead of reading whole tables (pLigar), and that end
    // that again; empty where the engine plans that way on its own.
    virtual QString soPorChaves(bool pLigar) const = 0;
    // Statement giving the rest of the transaction the sort and hash memory of a bulk job
    // over whole inventories, or empty where the engine has no such limit.
    virtual QString memoriaDeLote() const = 0;

    // Values to bind in one multi-row statement: many against a server, where each
    // statement is a round trip; few on SQLite, whose parser looks each named value up in a
    // list (the cost of a statement grows with the square of its values) and whose
    // statements cost no round trip.
    virtual int valoresPorComando() const = 0;
    // A query giving many rows bound as one array per column (one ":linha" marker per column,
    // of the SQL types given), where the server plans thousands of bound values slowly and
    // reads arrays at no cost; empty where rows go as a VALUES list.
    virtual QString linhasEmVetores(const QStringList &tiposSql) const = 0;
    // Whether a sub-select per row through a key costs little against a join of whole sets:
    // true in an embedded engine (no round trip, no hash joins), false on a server that
    // hashes a large join instead of probing the key once per row.
    virtual bool subconsultaPorChaveBarata() const = 0;
    // Midnight of a timestamp expression, as a timestamp in the form the engine stores.
    virtual QString inicioDoDia(const QString &momento) const = 0;
    // Whether the database keeps functions a statement can call (the server's rules);
    // an embedded database has triggers only.
    virtual bool funcoesNoBanco() const = 0;
    // Where the data of a connection lives, for people: "SQLite / file.db", "host,port / db".
    virtual QString descricaoLocal(const DadosConexao &dados) const = 0;

    static std::unique_ptr<SqlDialect> criar(Motor motor);
};
