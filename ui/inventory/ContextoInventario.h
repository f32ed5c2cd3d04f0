#pragma once

#include "TTipoInventario.h"

#include <QDate>
#include <QString>

class ResultSet;

// What a page of the inventory workbench reads from the window that holds it, and asks of
// it. TFrmInventario implements it; page tests implement a small fake. Pages never reach
// into the window's controls: everything they share goes through here.
class ContextoInventario
{
public:
    virtual ~ContextoInventario() = default;

    // The mode the window was opened in.
    virtual TTipoInventario Modo() const = 0;

    // The inventory shown (ObjInventario): code (0 = none, or new and not saved yet), stored
    // kind (0 general, 1 products, 2 addresses, 3 daily) and stored status (0 open,
    // 1 counting, 2 finished, 3 cancelled).
    virtual int CodigoInventario() const = 0;
    virtual int TipoInventario() const = 0;
    virtual int StatusInventario() const = 0;

    // The items data set as the "Itens" page shows it (the "Exibir" filter applied).
    virtual ResultSet &Itens() = 0;
    // Switches the "Exibir" filter off (false) for a search over every item, and on again.
    virtual void FiltroItensAtivo(bool ativo) = 0;
    // Reloads the items from the database (AtualizarItens).
    virtual void AtualizarItens() = 0;
    // Reads the inventory shown again after its counts were stored: the first counts move it
    // to "Em Contagem", so the header, pages and actions follow, and the items are reloaded.
    virtual void RelerInventario() = 0;

    // Whether an address name (raw, as stored) is in the address scope of the inventory.
    virtual bool EnderecoNoEscopo(const QString &localizacao) const = 0;

    // The logged-in user.
    virtual QString NomeUsuario() const = 0;
    virtual int CodigoUsuario() const = 0;

    // The display text of a raw address: the pallet mask when pallet, else the picking mask.
    virtual QString FormatarEndereco(const QString &localizacao, bool pallet) const = 0;

    // The header's "Data"/"Data Inicial" and "Data Final" dates.
    virtual QDate DataInicial() const = 0;
    virtual QDate DataFinal() const = 0;

    // The status text under the tab area (LblTotDisponivel).
    virtual void DefinirTextoStatus(const QString &texto) = 0;

    // "[TFrmInventario] " + texto logged at level Error, then thrown as the error the
    // application shows.
    [[noreturn]] virtual void LancarErro(const QString &texto) const = 0;
};
