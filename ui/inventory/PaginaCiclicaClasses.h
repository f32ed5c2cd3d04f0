#pragma once

#include "ContagemCiclica.h"
#include "PaginaCiclica.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

// "Classes": the settings of cycle counting, the ABC class of every product (computed or
// pinned), and the actions that compute them, pin one and let it go.
//
// Object names: EdtDiasSeparacao, EdtLimiteA, EdtLimiteB, EdtContagensA, EdtContagensB,
// EdtContagensC, EdtCapacidade, EdtDiasFaltas, ChkRecontarDiferenca, BtnGravarParametros,
// CbFiltroClasse, BtnCalcularClasses, CbNovaClasse, BtnFixarClasse, BtnLiberarClasse, DbgClasses.
class PaginaCiclicaClasses final : public PaginaCiclica
{
    Q_OBJECT

public:
    PaginaCiclicaClasses(const ContextoCiclica &contexto, QWidget *pai);

    void Atualizar() override;
    // With the stored settings (the boxes count once saved).
    void CalcularClasses();
    void FixarClasse();
    void LiberarClasse();
    void GravarParametros();
    // The settings as the boxes show them.
    ParametrosCiclica Parametros() const;
    void MostrarParametros(const ParametrosCiclica &p);

private:
    QSpinBox *novoNumero(const char *nome, int minimo, int maximo);
    // The product of the selected row, 0 when none.
    qint64 produtoSelecionado();

    QSpinBox *EdtDiasSeparacao;
    QSpinBox *EdtLimiteA;
    QSpinBox *EdtLimiteB;
    QSpinBox *EdtContagensA;
    QSpinBox *EdtContagensB;
    QSpinBox *EdtContagensC;
    QSpinBox *EdtCapacidade;
    QSpinBox *EdtDiasFaltas;
    QCheckBox *ChkRecontarDiferenca;
    QPushButton *BtnGravarParametros;
    QComboBox *CbFiltroClasse;
    QPushButton *BtnCalcularClasses;
    QComboBox *CbNovaClasse;
    QPushButton *BtnFixarClasse;
    QPushButton *BtnLiberarClasse;
    GradeResultSet *DbgClasses;
    bool m_parametrosMostrados = false;
};
