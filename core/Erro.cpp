#include "Erro.h"

Erro::Erro(QString mensagem)
    : m_mensagem(std::move(mensagem))
    , m_utf8(m_mensagem.toUtf8())
{
}

ErroBanco::ErroBanco(const QString &mensagem, QString sql)
    : Erro(mensagem)
    , m_sql(std::move(sql))
{
}
