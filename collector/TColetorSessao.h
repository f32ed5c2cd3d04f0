#pragma once

#include "TPadrao.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Conexao;

// Sessions of the counting web service, kept in tbColetorSessao so that every instance of
// the service serving one database knows them. A session is stored under the SHA-256 of its
// token: the token itself is never written anywhere.
class TColetorSessao : public TPadrao
{
public:
    TColetorSessao();

    struct Sessao
    {
        int CdUsuario = 0;
        QDateTime UltimoUso;
    };

    static void Criar(const QString &pHashToken, int pCdUsuario, const QString &pEnderecoCliente, const QDateTime &pAgora);
    // The session, or nothing when there is none.
    static std::optional<Sessao> Pegar(const QString &pHashToken);
    static void RegistrarUso(const QString &pHashToken, const QDateTime &pAgora);
    static void Encerrar(const QString &pHashToken);
    // Removes the sessions idle since before pLimite; returns how many.
    static int EncerrarInativas(const QDateTime &pLimite);
};
