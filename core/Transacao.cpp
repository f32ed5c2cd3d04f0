#include "Transacao.h"

#include "Conexao.h"

Transacao::Transacao(Conexao &conexao)
    : m_conexao(conexao)
{
    m_conexao.Begin();
}

Transacao::~Transacao()
{
    if (!m_concluida)
        m_conexao.Rollback();
}

void Transacao::Commit()
{
    m_concluida = true;
    m_conexao.Commit();
}
