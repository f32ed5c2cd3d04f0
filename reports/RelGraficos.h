#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QChartView;

// Replaces the chart of the view with one series of bars, one per category (negative values
// go below the axis).
void DesenharBarras(QChartView *pVista, const QString &pTitulo, const QStringList &pCategorias, const QList<double> &pValores);
