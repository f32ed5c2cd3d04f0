#pragma once

#include "TTipoInventario.h"

#include <QString>

#include <memory>

class TImpressora;
class TUsuario;

// What standard windows read from the main window: the logged-in user, the station's label
// printer, the computer name, the program folder and the chosen inventory kind. The main
// window implements it; tests implement a small fake. One instance at a time is current
// (the most recently created one that still exists).
class ContextoPrincipal
{
public:
    virtual ~ContextoPrincipal();

    static ContextoPrincipal *Atual();

    virtual std::shared_ptr<TUsuario> Usuario() const = 0;
    virtual std::shared_ptr<TImpressora> Impressora() const = 0;
    virtual QString NomeComputador() const = 0;
    virtual QString Path() const = 0; // with a trailing separator
    virtual TTipoInventario TipoInventario() const { return Geral; }
    // Recomputes the shortcut bar from the active child window.
    virtual void HabilitarAtalhos() = 0;

protected:
    ContextoPrincipal();
    ContextoPrincipal(const ContextoPrincipal &) = delete;
    ContextoPrincipal &operator=(const ContextoPrincipal &) = delete;
};
