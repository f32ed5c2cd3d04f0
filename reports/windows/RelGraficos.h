#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QChartView;

// The value axis of a bar chart: whole numbers from minimo to maximo (0 always inside) in
// steps of 1, 2 or 5 times a power of ten, with no more than a handful of ticks, so that no
// label repeats.
struct EscalaEixo
{
    double minimo = 0;
    double maximo = 1;
    double passo = 1;
    int marcas = 2;              // ticks, both ends included
};
EscalaEixo EscalaInteira(double pMenor, double pMaior, int pMaxMarcas = 6);

// A category name shortened to pMaximo characters, ending in "…" when cut.
QString RotuloCategoria(const QString &pNome, int pMaximo = 30);

// Replaces the chart of the view with one series of horizontal bars, one per category,
// named on the left axis in full (never cut by the chart) and with its value beside it;
// negative values go left of zero. Names longer than pMaximoRotulo characters are shortened
// (RotuloCategoria): the chart keeps only so much of its width for them.
void DesenharBarras(QChartView *pVista, const QString &pTitulo, const QStringList &pCategorias, const QList<double> &pValores,
                    int pMaximoRotulo = 30);
