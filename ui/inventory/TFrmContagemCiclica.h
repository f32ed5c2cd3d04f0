#pragma once

#include "PaginaCiclica.h"
#include "TfrmPadrao.h"

#include <QSet>

class PaginaCiclicaAcuracia;
class PaginaCiclicaClasses;
class PaginaCiclicaPlano;
class PaginaCiclicaVencimentos;
class QTabWidget;

// "Contagem Cíclica" (function 75): which addresses to count every day, from the ABC
// classes of our own picking. Four pages: classes, due list, the day's plan with
// "Gerar Inventário", accuracy. F5 reloads the page shown; "Exportar" writes its grid.
// Each page loads when it is first shown.
//
// Object names: PgcCiclica and those of the pages.
class TFrmContagemCiclica final : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TFrmContagemCiclica(QWidget *pai = nullptr);

    void Desabilitar() override;
    void Pesquisar() override;
    void Exportar() override;

    QTabWidget *Paginas() const { return PgcCiclica; }
    PaginaCiclica *PaginaAtual() const;
    PaginaCiclicaClasses *Classes() const { return m_classes; }
    PaginaCiclicaVencimentos *Vencimentos() const { return m_vencimentos; }
    PaginaCiclicaPlano *Plano() const { return m_plano; }
    PaginaCiclicaAcuracia *Acuracia() const { return m_acuracia; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void mostrarPagina();

    ContextoCiclica m_contexto;
    QTabWidget *PgcCiclica;
    PaginaCiclicaClasses *m_classes;
    PaginaCiclicaVencimentos *m_vencimentos;
    PaginaCiclicaPlano *m_plano;
    PaginaCiclicaAcuracia *m_acuracia;
    QSet<PaginaCiclica *> m_carregadas;
};
