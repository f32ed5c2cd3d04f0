#pragma once

#include "TfrmPadraoPrincipal.h"
#include "TTipoInventario.h"

// The main window of the inventory module (module 12): its menus and the inventory kind
// chosen in the "&Inventário" menu, read by the inventory workbench.
class TfrmPrincipal : public TfrmPadraoPrincipal
{
    Q_OBJECT

public:
    static constexpr int CodigoModulo = 12;

    explicit TfrmPrincipal(QWidget *pai = nullptr);

    TTipoInventario TipoInventario() const override { return FTipoInventario; }
    // Stores the kind and opens (or brings to front) the single workbench.
    void AbrirInventario(TTipoInventario tipo);

private:
    void criarMenus();
    void criarMenuInventario();

    TTipoInventario FTipoInventario = Geral;
};
