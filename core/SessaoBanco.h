#pragma once

#include "ResultSet.h"

#include <QString>
#include <QVariantList>

#include <memory>

struct DadosConexao;
struct SqlPreparado;
class QSqlDatabase;
class SqlDialect;

// One prepared statement on one engine. The values come one per marker, already checked.
class ExecucaoBanco
{
public:
    virtual ~ExecucaoBanco() = default;
    // Runs the statement; a refusal of the engine is an ErroBanco.
    virtual void executar(const QVariantList &valores) = 0;
    // The rows of the last execution (read once).
    virtual ResultSet linhas() = 0;
    // Ends the last execution without reading its rows.
    virtual void concluir() = 0;
    virtual int linhasAfetadas() const = 0;
};

// One engine's session under a Conexao: how statements reach that engine. The engine is
// chosen in one place, abrir().
class SessaoBanco
{
public:
    // Opens and prepares a session on the engine the values name. Throws Erro with the
    // reason (never with the password).
    static std::unique_ptr<SessaoBanco> abrir(const DadosConexao &dados, const QString &nome, const SqlDialect &dialeto);
    virtual ~SessaoBanco();
    SessaoBanco(const SessaoBanco &) = delete;
    SessaoBanco &operator=(const SessaoBanco &) = delete;

    // A statement without values (transaction control, locks, session settings).
    virtual void executarDireto(const QString &sql) = 0;
    // Several statements without parameters (schema scripts).
    virtual void executarScript(const QString &script) = 0;
    // The statement opening a transaction.
    virtual QString inicioTransacao() const = 0;
    // `sql` is the text as written, for the messages.
    virtual std::unique_ptr<ExecucaoBanco> preparar(const SqlPreparado &preparado, const QString &sql) = 0;
    // The server dropped this session (it went down or restarted): it must be opened again.
    // Asks the socket without waiting; call it between transactions.
    virtual bool perdida() const { return false; }

protected:
    explicit SessaoBanco(QString nome);
    // The Qt connection of this session, not yet open.
    QSqlDatabase adicionar(const QString &driver, const SqlDialect &dialeto) const;
    // Opens it; `descricao` names the database in the message of a failure.
    void abrirBanco(QSqlDatabase &db, const SqlDialect &dialeto, const QString &descricao) const;
    QSqlDatabase banco() const;
    // The native handle of the driver registered under one of these type names, or null.
    void *handle(std::initializer_list<const char *> tipos) const;

private:
    QString m_nome;
};
