#include "Erro.h"

#include <QStringList>

Erro::Erro(QString mensagem)
    : m_mensagem(std::move(mensagem))
    , m_utf8(m_mensagem.toUtf8())
{
}

ErroBanco::ErroBanco(const QString &mensagem, QString sql, QString estadoSql, QString restricao)
    : Erro(mensagem)
    , m_sql(std::move(sql))
    , m_estadoSql(std::move(estadoSql))
    , m_restricao(std::move(restricao))
{
}

void Erro::LancarComMensagem(const QString &mensagem) const { throw Erro(mensagem); }

void ErroBanco::LancarComMensagem(const QString &mensagem) const
{
    throw ErroBanco(mensagem, m_sql, m_estadoSql, m_restricao);
}

bool ErroBanco::conexaoPerdida() const
{
    // Class 08: connection exception; 57P01..57P03: the server is shutting down or starting.
    return m_estadoSql.startsWith(QStringLiteral("08")) || m_estadoSql.startsWith(QStringLiteral("57P"));
}

bool ErroBanco::colisaoDeChave() const
{
    // The primary keys this module allocates as highest + 1 (other modules do the same
    // without taking our lock), and the keys a count batch read before the lock claims.
    static const QStringList chaves{
        QStringLiteral("uq_inventarioitem"),   QStringLiteral("uq_inventariocontagem_numero"),
        QStringLiteral("inventariocontagemfinal_pkey"),
        QStringLiteral("inventario_pkey"),     QStringLiteral("inventarioitem_pkey"),
        QStringLiteral("inventariocontagem_pkey"), QStringLiteral("ajuste_pkey"),
        QStringLiteral("tbusuario_pkey"),      QStringLiteral("tbusuarioperfil_pkey"),
        QStringLiteral("tipo_pkey"),           QStringLiteral("tbenderecotipo_pkey"),
        QStringLiteral("tbhistoricodivergencia_pkey")};
    return m_estadoSql == QStringLiteral("23505") && chaves.contains(m_restricao.toLower());
}
