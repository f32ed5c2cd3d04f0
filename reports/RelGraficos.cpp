/*
 * Builds a single-series bar chart from parallel lists of categories and values, swaps it into the
 * given view and deletes the chart the view held before. The value axis runs from the smallest
 * value or 0, whichever is lower, up to the largest value or 1, whichever is higher. For example,
 * values {-2, 5} give -2..5 and {0.3} gives 0..1. Axis labels print with no decimals.
 */
#include "RelGraficos.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

#include <algorithm>

void DesenharBarras(QChartView *pVista, const QString &pTitulo, const QStringList &pCategorias, const QList<double> &pValores)
{
    auto *conjunto = new QBarSet(pTitulo);
    double minimo = 0;
    double maximo = 1;
    for (double v : pValores) {
        *conjunto << v;
        minimo = std::min(minimo, v);
        maximo = std::max(maximo, v);
    }
    auto *serie = new QBarSeries();
    serie->append(conjunto);
    serie->setLabelsVisible(true);
    auto *grafico = new QChart();
    grafico->addSeries(serie);
    grafico->setTitle(pTitulo);
    grafico->legend()->hide();
    auto *eixoX = new QBarCategoryAxis();
    eixoX->append(pCategorias);
    grafico->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoX);
    auto *eixoY = new QValueAxis();
    eixoY->setRange(minimo, maximo);
    eixoY->setLabelFormat(QStringLiteral("%.0f"));
    grafico->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoY);
    QChart *anterior = pVista->chart();
    pVista->setChart(grafico);
    delete anterior;
}
