#pragma once

#include <QtGlobal>

#include <chrono>
#include <deque>

// Keeps a process that keeps dying (a bad configuration, a database it cannot reach) from
// being restarted in a tight loop: up to `maximo` restarts within the window go at once; past
// that, a restart waits until the oldest of them leaves the window.
class FreioReinicio
{
public:
    explicit FreioReinicio(int maximo = 5, std::chrono::milliseconds janela = std::chrono::minutes(1));

    // The process died at `agora` (milliseconds of a steady clock): how long to wait before
    // restarting it (0: at once). The restart is counted at the moment it will happen.
    qint64 Reiniciar(qint64 agora);
    // Restarts counted within the window that ends at `agora`.
    int Recentes(qint64 agora);

private:
    void esquecer(qint64 agora);

    int m_maximo;
    qint64 m_janela;
    std::deque<qint64> m_reinicios;
};
