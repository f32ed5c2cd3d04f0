#pragma once

#include "TPadrao.h"

#include <QByteArray>
#include <QString>

#include <optional>

class Conexao;

// The count batches the counting web service stored, by the id the phone gave each batch,
// with the answer sent back (tbColetorEnvio). A batch sent again is answered from here.
class TColetorEnvio : public TPadrao
{
public:
    TColetorEnvio();

    struct Envio
    {
        int CodInventario = 0;
        int CdUsuario = 0;
        QByteArray Resposta;
    };

    // The stored batch of that id, read on the given connection (inside the caller's
    // transaction when one is open), or nothing.
    static std::optional<Envio> Pegar(Conexao &pConexao, const QString &pIdEnvio);
    // Records a stored batch inside the caller's transaction (the one that stored its
    // counts); a second batch of the same id fails on the key.
    static void Gravar(Conexao &pConexao, const QString &pIdEnvio, const Envio &pEnvio, int pQtdLinhas);
};
