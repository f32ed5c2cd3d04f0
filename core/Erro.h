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
    ErroBanco(const QString &mensagem, QString sql);
    const QString &sql() const noexcept { return m_sql; }

private:
    QString m_sql;
};
