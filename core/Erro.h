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

    // Throws an error of this one's own kind with another message: a caller that adds its
    // class's prefix keeps "database down" apart from "refused by a rule".
    [[noreturn]] virtual void LancarComMensagem(const QString &mensagem) const;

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
    // The session could not reach the server (connection lost or refused, the server
    // shutting down): nothing the statement asked was done, and it may be tried again later.
    bool conexaoPerdida() const;
    // SQLSTATEs of a session lost, and of a session that could not be opened again.
    static constexpr const char *EstadoConexaoPerdida = "08006";
    static constexpr const char *EstadoSemConexao = "08001";

    [[noreturn]] void LancarComMensagem(const QString &mensagem) const override;

private:
    QString m_sql;
    QString m_estadoSql;
    QString m_restricao;
};
