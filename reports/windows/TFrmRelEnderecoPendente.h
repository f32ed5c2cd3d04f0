#pragma once

#include "TFrmRelBase.h"

// "Relatório de Endereços Pendentes": scope addresses of open inventories that no inventory
// has counted, striped, with their number in the summary. Never shown itself: Emitir creates
// it, fills it, previews it and releases it.
class TFrmRelEnderecoPendente final : public TFrmRelBase
{
    Q_OBJECT

public:
    explicit TFrmRelEnderecoPendente(QWidget *pai = nullptr);

    // The main menu entry.
    static void Emitir(QWidget *pai);
    // Loads TInventario::EnderecoPendente with the computed Endereco (each row's own mask).
    void Carregar();

protected:
    DefinicaoRelatorio MontarRelatorio() override;
};
