#include "LimitadorLogin.h"

#include <algorithm>

int LimitadorLogin::espera(const QHash<QString, Falhas> &tabela, const QString &chave, const QDateTime &agora) const
{
    const auto it = tabela.constFind(chave);
    if (it == tabela.constEnd() || !it->liberaEm.isValid() || it->liberaEm <= agora)
        return 0;
    return static_cast<int>(std::max<qint64>(1, (agora.msecsTo(it->liberaEm) + 999) / 1000));
}

int LimitadorLogin::EsperaPara(const QString &usuario, const QString &endereco, const QDateTime &agora) const
{
    return std::max(espera(m_porUsuario, usuario, agora), espera(m_porEndereco, endereco, agora));
}

void LimitadorLogin::falhar(QHash<QString, Falhas> &tabela, const QString &chave, int livres, const QDateTime &agora)
{
    Falhas &f = tabela[chave];
    ++f.quantidade;
    if (f.quantidade >= livres) {
        const int expoente = std::min(f.quantidade - livres, 8);
        f.liberaEm = agora.addSecs(std::min(EsperaMaxima, 1 << expoente));
    }
}

void LimitadorLogin::RegistrarFalha(const QString &usuario, const QString &endereco, const QDateTime &agora)
{
    limpar(agora);
    falhar(m_porUsuario, usuario, FalhasLivres, agora);
    // Several people may log in from one address (a shared handheld, a gateway).
    falhar(m_porEndereco, endereco, FalhasLivresEndereco, agora);
}

void LimitadorLogin::RegistrarSucesso(const QString &usuario) { m_porUsuario.remove(usuario); }

// Forgets failures long past, so the tables stay small.
void LimitadorLogin::limpar(const QDateTime &agora)
{
    const auto velhas = [&](QHash<QString, Falhas> &tabela) {
        if (tabela.size() < 10000)
            return;
        tabela.removeIf([&](const auto &par) {
            return !par.value().liberaEm.isValid() || par.value().liberaEm.addSecs(EsperaMaxima) < agora;
        });
    };
    velhas(m_porUsuario);
    velhas(m_porEndereco);
}
