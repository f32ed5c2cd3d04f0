#pragma once

#include "ResultSet.h"
#include "TPadrao.h"

// A user's status: code and name. Code 2 is inactive.
class TUsuarioStatus : public TPadrao
{
public:
    static constexpr int CodigoInativo = 2;

    TUsuarioStatus();

    int Codigo = 0;
    QString Nome;

    bool Inativo() const { return Codigo == CodigoInativo; }

    // Every status (cdUsuarioStatus, nmUsuarioStatus).
    static ResultSet ListarStatus();
};
