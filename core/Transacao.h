#pragma once

class Conexao;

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
