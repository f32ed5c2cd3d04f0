#pragma once

#include "DataLink.h"
#include "ResultSet.h"
#include "SqlDialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

struct Parametro
{
    Parametro(const char *n, QVariant v) : nome(QString::fromLatin1(n)), valor(std::move(v)) {}
    Parametro(QString n, QVariant v) : nome(std::move(n)), valor(std::move(v)) {}
    QString nome;
    QVariant valor;
};
using Parametros = std::vector<Parametro>;

// A statement text with its ":name" markers found (outside quotes and comments) and
// replaced by positional "?" markers.
struct SqlPreparado
{
    QString texto;          // with "?" in place of each marker
    QStringList marcadores; // marker names in text order (repeats kept)
    QStringList partes;     // the text around the markers (one more than the markers)
    QList<QByteArray> partesUtf8;
    static SqlPreparado analisar(const QString &sql);
    // The values of a pool shared by several statements that this text's markers use
    // (binding a name the text lacks is an error).
    static Parametros usados(const QString &sql, const Parametros &conjunto);
};

class Comando;

// One database session. Values are always bound, never pasted into the text.
class Conexao
{
public:
    // Throws Erro with the reason (never with the password) when it cannot open.
    static std::unique_ptr<Conexao> abrir(const DadosConexao &dados, const QString &nomeConexao);
    ~Conexao();
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;

    Motor motor() const { return m_dialeto->motor(); }
    const SqlDialect &dialeto() const { return *m_dialeto; }
    QSqlDatabase banco() const;
    const QString &nome() const { return m_nome; }
    const DadosConexao &dados() const { return m_dados; }

    // Every statement sent is written to the log at DEBUG (the main connection does this).
    void SetRegistrarSql(bool registrar) { m_registrarSql = registrar; }
    bool RegistrarSql() const { return m_registrarSql; }

    // Named binding: each marker takes the value of the same name. A name that matches no
    // marker, a marker left without a value and a text holding NUL are errors naming them.
    void Executar(const QString &sql, const Parametros &parametros = {});
    int ExecutarContando(const QString &sql, const Parametros &parametros = {}); // rows affected
    ResultSet Abrir(const QString &sql, const Parametros &parametros = {});
    QVariant Escalar(const QString &sql, const Parametros &parametros = {}, const QVariant &seNulo = QVariant());

    // Several statements without parameters (schema scripts).
    void ExecutarScript(const QString &script);

    // Keys taken as highest + 1: call inside the writing transaction before the first read
    // of a highest key (or of what decides a new row). On PostgreSQL the first call of a
    // transaction waits for the module's lock, held until commit or rollback, so our own
    // stations queue instead of colliding; on SQLite the write transaction already does.
    void ReservarChaves();
    // Runs `transacao` (which opens and commits its own Transacao) and runs it again, a few
    // times, when it failed on a key another module allocated meanwhile
    // (ErroBanco::colisaoDeChave). Inside an outer transaction it runs once.
    void ExecutarRepetindo(const std::function<void()> &transacao);
    // Transactions repeated so far by ExecutarRepetindo, in this process (benchmarks).
    static qint64 RepeticoesPorColisao();

    // Transactions nest: only the outermost level commits or rolls back.
    void Begin();
    void Commit();
    void Rollback();
    bool EmTransacao() const { return m_nivelTransacao > 0; }

    // Declared column types of a SELECT on SQLite (empty entries where unknown).
    std::vector<std::optional<TipoCampo>> tiposDeclaradosSqlite(const QString &textoPreparado);

private:
    friend class Comando;
    Conexao(QString nome, DadosConexao dados);
    void registrar(const QString &sql) const;
    void executarDireto(const QString &sql);
    void definirFusoHorario();
    void desfazer();
    struct pg_conn *pg() const;

    QString m_nome;
    DadosConexao m_dados;
    std::unique_ptr<SqlDialect> m_dialeto;
    bool m_registrarSql = false;
    int m_nivelTransacao = 0;
    bool m_rollbackPendente = false;
    bool m_chavesReservadas = false;
    QHash<QString, SqlPreparado> m_preparados;
    QHash<QString, std::vector<std::optional<TipoCampo>>> m_tiposSqlite;
};

// A prepared statement that can run many times with new values (bulk work).
class Comando
{
public:
    Comando(Conexao &conexao, const QString &sql);
    ~Comando();

    void Bind(const QString &nome, const QVariant &valor);
    void Bind(const Parametros &parametros);
    // Positional: the i-th value to the i-th marker of the text.
    void BindPosicional(const QVariantList &valores);
    void LimparValores();

    void Executar();
    ResultSet Abrir();
    int LinhasAfetadas() const;
    const QStringList &Marcadores() const { return m_preparado.marcadores; }
    const QString &Texto() const { return m_sql; }
    // "name=value, ..." in marker order (passwords hidden), as the gateway logs it.
    QString ListaParametros() const;

private:
    void executarInterno();
    void conferirValores() const;
    void executarPostgres();

    Conexao &m_conexao;
    QString m_sql;
    SqlPreparado m_preparado;
    QVariantList m_valores;      // one per marker
    std::vector<bool> m_atribuido;
    struct Consulta;
    std::unique_ptr<Consulta> m_consulta;
};

// Commits at Commit(), rolls back when it goes out of scope first (an exception).
class Transacao
{
public:
    explicit Transacao(Conexao &conexao);
    ~Transacao();
    void Commit();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

private:
    Conexao &m_conexao;
    bool m_concluida = false;
};
