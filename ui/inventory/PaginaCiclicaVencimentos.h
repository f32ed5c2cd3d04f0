#pragma once

#include "PaginaCiclica.h"

class QComboBox;
class QLabel;
class QPushButton;

// "Vencimentos": every address holding stock with its class, its last count ("nunca" when
// never) and its next due date, overdue first; filtered by class, sector and due state.
//
// Object names: CbClasse, CbSetor, CbSituacao, BtnAplicarFiltro, LblVencimentos, DbgVencimentos.
class PaginaCiclicaVencimentos final : public PaginaCiclica
{
    Q_OBJECT

public:
    PaginaCiclicaVencimentos(const ContextoCiclica &contexto, QWidget *pai);

    // At most this many rows are read; the label tells how many there are.
    static constexpr int LimiteLinhas = 10000;

    void Atualizar() override;

private:
    void carregarSetores();

    QComboBox *CbClasse;
    QComboBox *CbSetor;
    QComboBox *CbSituacao;
    QPushButton *BtnAplicarFiltro;
    QLabel *LblVencimentos;
    GradeResultSet *DbgVencimentos;
};
