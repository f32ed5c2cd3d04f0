#pragma once

#include "ContagemCiclica.h"
#include "PaginaCiclica.h"

class QLabel;
class QPushButton;

// "Plano do Dia": the addresses to count today in walking order, those an open inventory
// holds, and "Gerar Inventário", which turns the plan into a geographic inventory.
//
// Object names: BtnMontarPlano, BtnGerarInventario, LblPlano, DbgPlano, DbgIgnorados.
class PaginaCiclicaPlano final : public PaginaCiclica
{
    Q_OBJECT

public:
    PaginaCiclicaPlano(const ContextoCiclica &contexto, QWidget *pai);

    void Atualizar() override;
    // Asks, then creates the inventory and announces its code; returns it (0 when the user
    // said no).
    int GerarInventario();

private:
    QPushButton *BtnMontarPlano;
    QPushButton *BtnGerarInventario;
    QLabel *LblPlano;
    GradeResultSet *DbgPlano;
    GradeResultSet *DbgIgnorados;
};
