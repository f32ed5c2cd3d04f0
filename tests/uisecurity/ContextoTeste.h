#pragma once

#include "ContextoPrincipal.h"
#include "TImpressora.h"
#include "TUsuario.h"

// The main window as the standard windows see it: a user, a printer and a program folder.
class ContextoTeste final : public ContextoPrincipal
{
public:
    std::shared_ptr<TUsuario> usuario;
    std::shared_ptr<TImpressora> impressora;
    QString pasta;

    std::shared_ptr<TUsuario> Usuario() const override { return usuario; }
    std::shared_ptr<TImpressora> Impressora() const override { return impressora; }
    QString NomeComputador() const override { return QStringLiteral("ESTACAO-TESTE"); }
    QString Path() const override { return pasta; }
    void HabilitarAtalhos() override {}
};
