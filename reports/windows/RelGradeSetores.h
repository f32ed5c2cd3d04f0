#pragma once

#include "GradeResultSet.h"

#include <QList>

// The sector grid of the stock and address reports (DbgListaSetor over CdsEnderecoSetor):
// every sector with a tick column "." (Ativo, 1 = ticked) toggled by click or space.
class RelGradeSetores : public GradeResultSet
{
    Q_OBJECT

public:
    explicit RelGradeSetores(QWidget *pai = nullptr);

    // Fills the list with every sector (TEnderecoSetor::Pesquisar of three empty values).
    void CarregarSetores();
    // Ticks or unticks the sector of that code (as a click in its "." cell does).
    void Marcar(int pCdEnderecoSetor, bool pMarcado);
    // The ticked codes, in the list's order.
    QList<int> SetoresMarcados() const;
};
