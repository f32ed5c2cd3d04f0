#pragma once

#include <QString>
#include <exception>

// The one exception type of the system: carries the exact message the user sees.
class Erro : public std::exception
{
public:
    explicit Erro(QString mensagem);

    const QString &mensagem() const noexcept { return m_mensagem; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_mensagem;
    QByteArray m_utf8;
};

// A statement the database refused; the message is the driver's text.
class ErroBanco : public Erro
{
public:
    ErroBanco(const QString &mensagem, QString sql, QString estadoSql = QString(), QString restricao = QString());
    const QString &sql() const noexcept { return m_sql; }
    // SQLSTATE and the constraint named by the server (PostgreSQL; SQLite gives only 23505,
    // for a repeated unique key).
    const QString &estadoSql() const noexcept { return m_estadoSql; }
    const QString &restricao() const noexcept { return m_restricao; }
    // A unique key taken as highest + 1 by this module was taken meanwhile by another writer.
    bool colisaoDeChave() const;

private:
    QString m_sql;
    QString m_estadoSql;
    QString m_restricao;
};
