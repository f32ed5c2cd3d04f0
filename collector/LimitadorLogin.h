#pragma once

#include <QDateTime>
#include <QString>

class Conexao;

// Slows down password guessing: after a few failed logins of one user, or from one client
// address, further attempts are refused until a waiting time has passed, the time doubling
// with every further failure (up to a ceiling). A success clears the user's count.
//
// The counts live in tbColetorFalhaLogin, so every process and every instance of the service
// serving one database shares them. A user is counted by the code the login looks up (the
// number typed, however it was spelt: "4", "04", "+4" are one user), an address as given.
// A database failure is an ErroBanco: the caller answers "unavailable", never "wrong password".
class LimitadorLogin
{
public:
    static constexpr int FalhasLivres = 3;          // failures of one user before any waiting
    static constexpr int FalhasLivresEndereco = 10; // failures from one address before any waiting
    static constexpr int EsperaMaxima = 300;        // seconds
    static constexpr int DiasLembrados = 1;         // a count untouched for longer is forgotten

    // On the running gateway's main connection (the service).
    LimitadorLogin() = default;
    // On the given connection (one per process: tests open several).
    explicit LimitadorLogin(Conexao &conexao) : m_conexao(&conexao) {}

    // Seconds the attempt must still wait (0: it may go on).
    int EsperaPara(const QString &usuario, const QString &endereco, const QDateTime &agora);
    void RegistrarFalha(const QString &usuario, const QString &endereco, const QDateTime &agora);
    void RegistrarSucesso(const QString &usuario);

    // The key a typed user code is counted under: the code as a number when it is one, else
    // the text itself, trimmed.
    static QString ChaveUsuario(const QString &usuario);
    // Seconds still to wait after `falhas` failures, the last at `ultima`, when `livres`
    // of them are free.
    static int Espera(int falhas, int livres, const QDateTime &ultima, const QDateTime &agora);

private:
    Conexao &conexao() const;
    void esquecerAntigas(const QDateTime &agora);

    Conexao *m_conexao = nullptr;
    QDateTime m_esquecidasEm;
};
