#pragma once

#include "DataLink.h"
#include "ResultSet.h"
#include "SqlDialect.h"
#include "SqlPreparado.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class ErroBanco;
class SessaoBanco;

// One database session. Values are always bound, never pasted into the text. The engine's
// own work is done by a SessaoBanco; this class names the statements, nests the
// transactions and repeats those that collided.
class Conexao
{
public:
    // Opens a session on the engine the values name. Throws Erro with the reason (never
    // with the password) when it cannot open.
    static std::unique_ptr<Conexao> conectar(const DadosConexao &dados, const QString &nomeConexao);
    ~Conexao();
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;

    Motor motor() const { return m_dialeto->motor(); }
    const SqlDialect &dialeto() const { return *m_dialeto; }
    const QString &nome() const { return m_nome; }
    const DadosConexao &dados() const { return m_dados; }

    // Every statement sent is written to the log at DEBUG (the main connection does this).
    void SetRegistrarSql(bool registrar) { m_registrarSql = registrar; }
    bool RegistrarSql() const { return m_registrarSql; }

    // Named binding: each marker takes the value of the same name. A marker left without a
    // value and a text holding NUL are errors naming them (see Comando::Bind).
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
    // Whether what this transaction reads now is what it writes against: the keys are
    // reserved, or the engine lets only one writing transaction run at a time.
    bool LeiturasSobReserva() const;
    // Runs `transacao` (which opens and commits its own Transacao) and runs it again, a few
    // times, when it failed on a key another module allocated meanwhile
    // (ErroBanco::colisaoDeChave). Inside an outer transaction it runs once.
    void ExecutarRepetindo(const std::function<void()> &transacao);
    // Whether ExecutarRepetindo is running its transaction again after a collision: what
    // read before the key lock and collided then reads under it.
    bool RepetindoTransacao() const { return m_repetindo; }
    // Transactions repeated so far by ExecutarRepetindo, in this process (benchmarks).
    static qint64 RepeticoesPorColisao();

    // Runs `passo` inside the open transaction behind a savepoint: when it throws, only what
    // it wrote is undone, the transaction stays usable and the error passes on.
    void ExecutarNoPonto(const std::function<void()> &passo);

    // Transactions nest: only the outermost level commits or rolls back.
    // A session the server dropped (restarted, or gone for a while) is opened again by the
    // next statement or transaction outside a transaction; while it cannot be, statements
    // fail with an ErroBanco whose conexaoPerdida() is true. A transaction that lost its
    // session fails whole.
    void Begin();
    void Commit();
    void Rollback();
    bool EmTransacao() const { return m_nivelTransacao > 0; }

private:
    friend class Comando;
    Conexao(QString nome, DadosConexao dados);
    void registrar(const QString &sql) const;
    // A statement failed: inside a transaction, the outermost level must not commit (a
    // failed statement leaves a PostgreSQL transaction unusable).
    void falhou();
    const SqlPreparado &preparado(const QString &sql);
    void desfazer();
    // The session to run on: opened again first when the server dropped it and no
    // transaction is open.
    SessaoBanco &sessao();
    void reabrir();
    // Sessions opened so far: a statement prepared on an earlier one is prepared again.
    int geracao() const { return m_geracao; }
    // A statement outside a transaction that failed because the server was ending the
    // session (it never ran) runs once more on a new session.
    bool repetirAposQueda(const ErroBanco &erro) const;

    QString m_nome;
    DadosConexao m_dados;
    std::unique_ptr<SqlDialect> m_dialeto;
    std::unique_ptr<SessaoBanco> m_sessao;
    bool m_registrarSql = false;
    int m_nivelTransacao = 0;
    bool m_rollbackPendente = false;
    bool m_chavesReservadas = false;
    bool m_repetindo = false;
    int m_geracao = 0;
    qint64 m_reabrirApos = 0; // ms of the steady clock: no new attempt before
    QHash<QString, SqlPreparado> m_preparados;
};

#include "Comando.h"
#include "Transacao.h"
