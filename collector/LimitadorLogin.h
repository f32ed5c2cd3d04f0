#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// Slows down password guessing: after a few failed logins of one user code, or from one
// client address, further attempts are refused until a waiting time has passed, the time
// doubling with every further failure (up to a ceiling). A success clears the user's count.
// Kept per instance of the service (a cache, lost at restart).
class LimitadorLogin
{
public:
    static constexpr int FalhasLivres = 3;          // failures of one user before any waiting
    static constexpr int FalhasLivresEndereco = 10; // failures from one address before any waiting
    static constexpr int EsperaMaxima = 300; // seconds

    // Seconds the attempt must still wait (0: it may go on).
    int EsperaPara(const QString &usuario, const QString &endereco, const QDateTime &agora) const;
    void RegistrarFalha(const QString &usuario, const QString &endereco, const QDateTime &agora);
    void RegistrarSucesso(const QString &usuario);

private:
    struct Falhas
    {
        int quantidade = 0;
        QDateTime liberaEm;
    };
    int espera(const QHash<QString, Falhas> &tabela, const QString &chave, const QDateTime &agora) const;
    static void falhar(QHash<QString, Falhas> &tabela, const QString &chave, int livres, const QDateTime &agora);
    void limpar(const QDateTime &agora);

    QHash<QString, Falhas> m_porUsuario;
    QHash<QString, Falhas> m_porEndereco;
};
