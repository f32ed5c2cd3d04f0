// Transactions of a Conexao: nesting, the pending rollback of a failed level, and the
// repetition of a transaction that collided on a key.
#include "Conexao.h"

#include "Erro.h"
#include "Log.h"
#include "SessaoBanco.h"

#include <QRandomGenerator>
#include <QThread>

#include <atomic>

namespace {
std::atomic<qint64> repeticoes{0};
}

qint64 Conexao::RepeticoesPorColisao() { return repeticoes.load(); }

void Conexao::ExecutarRepetindo(const std::function<void()> &transacao)
{
    if (EmTransacao()) {
        transacao(); // the outer transaction is the one to repeat
        return;
    }
    constexpr int Tentativas = 8;
    for (int tentativa = 1;; ++tentativa) {
        try {
            m_repetindo = tentativa > 1;
            const struct Fim {
                bool &repetindo;
                ~Fim() { repetindo = false; }
            } fim{m_repetindo};
            transacao();
            return;
        } catch (const ErroBanco &e) {
            if (!e.colisaoDeChave() || tentativa >= Tentativas)
                throw;
            ++repeticoes;
            LogWarn(QStringLiteral("Chave ") + e.restricao() + QStringLiteral(" tomada por outro processo; repetindo a transação (")
                    + QString::number(tentativa) + QStringLiteral(")."));
            // A short, growing, random pause lets the other writer commit first.
            QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(5, 20) * tentativa));
        }
    }
}

void Conexao::ExecutarNoPonto(const std::function<void()> &passo)
{
    const QString ponto = QStringLiteral("passo_arvio");
    const bool pendente = m_rollbackPendente;
    m_sessao->executarDireto(QStringLiteral("SAVEPOINT ") + ponto);
    try {
        passo();
    } catch (...) {
        m_sessao->executarDireto(QStringLiteral("ROLLBACK TO SAVEPOINT ") + ponto);
        m_sessao->executarDireto(QStringLiteral("RELEASE SAVEPOINT ") + ponto);
        m_rollbackPendente = pendente; // what failed was undone with the step
        throw;
    }
    m_sessao->executarDireto(QStringLiteral("RELEASE SAVEPOINT ") + ponto);
}

void Conexao::Begin()
{
    if (m_nivelTransacao > 0) {
        ++m_nivelTransacao;
        return;
    }
    m_rollbackPendente = false;
    m_chavesReservadas = false;
    const auto iniciar = [this] {
        SessaoBanco &s = sessao();
        s.executarDireto(s.inicioTransacao());
    };
    try {
        iniciar();
    } catch (const ErroBanco &e) {
        // Dropped while idle: nothing had begun, so the transaction starts on a new session.
        if (!e.conexaoPerdida() || !m_sessao || !m_sessao->perdida())
            throw;
        iniciar();
    }
    m_nivelTransacao = 1;
}

void Conexao::Commit()
{
    if (m_nivelTransacao <= 0)
        throw Erro(QStringLiteral("Não há transação aberta."));
    if (--m_nivelTransacao > 0)
        return;
    if (m_rollbackPendente) {
        desfazer();
        throw Erro(QStringLiteral("A transação foi desfeita por um erro anterior."));
    }
    try {
        m_sessao->executarDireto(QStringLiteral("COMMIT"));
    } catch (...) {
        desfazer();
        throw;
    }
}

void Conexao::desfazer()
{
    try {
        m_sessao->executarDireto(QStringLiteral("ROLLBACK"));
    } catch (const Erro &) {
        // nothing left to undo (the server ended the transaction or the session)
    }
}

void Conexao::Rollback()
{
    if (m_nivelTransacao <= 0)
        return;
    if (--m_nivelTransacao > 0) {
        m_rollbackPendente = true; // an inner level failed: the outer one must not commit
        return;
    }
    m_rollbackPendente = false;
    desfazer();
}

void Conexao::falhou()
{
    if (EmTransacao())
        m_rollbackPendente = true;
}
