#pragma once

#include <QString>

#include <functional>

// Observer of a long inventory operation (finishing, cancelling): called on the caller's
// thread before each named step runs, with the step's caption, its number (from 1) and the
// number of steps of the operation. A window shows the caption in the wait window and may
// process events there to stay responsive; an empty function observes nothing. An exception
// thrown by the observer stops the operation and rolls it back.
using ProgressoInventario = std::function<void(const QString &pPasso, int pNumero, int pTotal)>;

// The steps of one operation, in order: tells the observer as each one starts and keeps
// the caption of the step being run, so that a failure can name it.
class PassosInventario
{
public:
    PassosInventario(ProgressoInventario progresso, int total)
        : m_progresso(std::move(progresso))
        , m_total(total)
    {
    }

    void Iniciar(const QString &passo)
    {
        m_atual = passo;
        ++m_numero;
        if (m_progresso)
            m_progresso(passo, m_numero, m_total);
    }

    // Caption of the step being run ("" before the first).
    const QString &Atual() const { return m_atual; }

private:
    ProgressoInventario m_progresso;
    int m_total;
    int m_numero = 0;
    QString m_atual;
};
