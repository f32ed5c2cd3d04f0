/*
 * Keeps the times of restarts in a deque, oldest first. esquecer drops the times that have left
 * the window before they are counted.
 */
#include "FreioReinicio.h"

#include <algorithm>

FreioReinicio::FreioReinicio(int maximo, std::chrono::milliseconds janela) : m_maximo(std::max(1, maximo)), m_janela(janela.count()) {}

void FreioReinicio::esquecer(qint64 agora)
{
    while (!m_reinicios.empty() && m_reinicios.front() <= agora - m_janela)
        m_reinicios.pop_front();
}

int FreioReinicio::Recentes(qint64 agora)
{
    esquecer(agora);
    return static_cast<int>(m_reinicios.size());
}

qint64 FreioReinicio::Reiniciar(qint64 agora)
{
    esquecer(agora);
    qint64 espera = 0;
    if (static_cast<int>(m_reinicios.size()) >= m_maximo)
        espera = m_reinicios[m_reinicios.size() - m_maximo] + m_janela - agora;
    m_reinicios.push_back(agora + espera);
    return espera;
}
