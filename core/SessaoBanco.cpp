/*
 * Chooses the engine session for a connection and owns one Qt database connection registered under
 * m_nome. Subclasses add that connection with a driver, open it, and read the driver's native
 * handle through the protected helpers. The destructor closes the connection and removes it from
 * Qt's registry.
 */
#include "SessaoBanco.h"

#include "DataLink.h"
#include "Erro.h"
#include "SessaoPostgres.h"
#include "SessaoSqlite.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

std::unique_ptr<SessaoBanco> SessaoBanco::abrir(const DadosConexao &dados, const QString &nome, const SqlDialect &dialeto)
{
    // Only PostgreSQL has its own case here; any other engine gets a SQLite session.
    switch (dados.motor) {
    case Motor::PostgreSQL:
        return SessaoPostgres::abrir(dados, nome, dialeto);
    case Motor::SQLite:
        break;
    }
    return SessaoSqlite::abrir(dados, nome, dialeto);
}

SessaoBanco::SessaoBanco(QString nome)
    : m_nome(std::move(nome))
{
}

SessaoBanco::~SessaoBanco()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_nome, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_nome);
}

// Passing false returns the registered connection without trying to open it.
QSqlDatabase SessaoBanco::banco() const { return QSqlDatabase::database(m_nome, false); }

QSqlDatabase SessaoBanco::adicionar(const QString &driver, const SqlDialect &dialeto) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_nome);
    // addDatabase returns an invalid connection when the driver is not available.
    if (!db.isValid())
        throw Erro(QStringLiteral("Driver de banco de dados indisponível para ") + dialeto.nome());
    return db;
}

void SessaoBanco::abrirBanco(QSqlDatabase &db, const SqlDialect &dialeto, const QString &descricao) const
{
    if (!db.open())
        throw Erro(QStringLiteral("Não foi possível abrir o banco de dados (") + dialeto.nome() + QStringLiteral(" ") + descricao
                   + QStringLiteral("): ") + db.lastError().text().trimmed());
}

void *SessaoBanco::handle(std::initializer_list<const char *> tipos) const
{
    const QVariant h = banco().driver()->handle();
    if (!h.isValid())
        return nullptr;
    // The drivers register the pointer under the structure's name ("sqlite3*", "pg_conn*").
    const QByteArray tipo(h.typeName());
    for (const char *aceito : tipos)
        if (tipo == aceito)
            return *static_cast<void *const *>(h.data());
    return nullptr;
}
