/*
 * Builds horizontal bar charts. EscalaInteira picks a whole-number value axis that includes zero.
 * RotuloCategoria shortens long names. DesenharBarras assembles the series, the category axis and
 * the value axis into a new chart that replaces the view's old one.
 */
#include "RelGraficos.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

EscalaEixo EscalaInteira(double pMenor, double pMaior, int pMaxMarcas)
{
    // Zero is always inside the range, and both ends are widened outward to whole numbers.
    const double menor = std::floor(std::min(0.0, pMenor));
    const double maior = std::ceil(std::max(0.0, pMaior));
    const int intervalos = std::max(1, pMaxMarcas - 1);
    double passo = 1;
    // Tries the steps 1, 2, 5, 10, 20, 50 and so on, keeping the first whose rounded-out range
    // spans at most pMaxMarcas - 1 intervals. For 0 to 37 with 6 ticks: step 1 needs 37 intervals,
    // 2 needs 19, 5 needs 8 and 10 needs 4, so the step is 10.
    for (double potencia = 1;; potencia *= 10) {
        const double candidatos[] = {potencia, 2 * potencia, 5 * potencia};
        const auto cabe = std::find_if(std::begin(candidatos), std::end(candidatos),
                                       [&](double p) { return std::ceil(maior / p) - std::floor(menor / p) <= intervalos; });
        if (cabe != std::end(candidatos)) {
            passo = *cabe;
            break;
        }
    }
    EscalaEixo e;
    e.passo = passo;
    e.minimo = std::floor(menor / passo) * passo;
    // Keeps at least one step, so 0 to 0 becomes 0 to 1 with 2 ticks; the 0 to 37 example becomes
    // 0 to 40 with 5 ticks.
    e.maximo = std::max(e.minimo + passo, std::ceil(maior / passo) * passo);
    e.marcas = static_cast<int>(std::lround((e.maximo - e.minimo) / passo)) + 1;
    return e;
}

QString RotuloCategoria(const QString &pNome, int pMaximo)
{
    const QString nome = pNome.simplified();
    if (nome.size() <= pMaximo)
        return nome;
    // Keeps pMaximo - 1 characters and adds the ellipsis, so the result never exceeds pMaximo; any
    // spaces left at the cut are dropped.
    return nome.left(pMaximo - 1).trimmed() + QChar(0x2026);
}

void DesenharBarras(QChartView *pVista, const QString &pTitulo, const QStringList &pCategorias, const QList<double> &pValores,
                    int pMaximoRotulo)
{
    // Categories read from the top down, as in the grid beside the chart: the horizontal
    // series draws its first bar at the bottom, so both lists go in reversed.
    auto *conjunto = new QBarSet(pTitulo);
    QStringList nomes;
    double minimo = 0;
    double maximo = 0;
    for (qsizetype i = pValores.size() - 1; i >= 0; --i) {
        const double v = pValores.at(i);
        *conjunto << v;
        // value(i) gives an empty name when there are fewer categories than values.
        nomes << RotuloCategoria(pCategorias.value(i), pMaximoRotulo);
        minimo = std::min(minimo, v);
        maximo = std::max(maximo, v);
    }
    auto *serie = new QHorizontalBarSeries();
    serie->append(conjunto);
    serie->setLabelsVisible(true);
    serie->setLabelsFormat(QStringLiteral("@value"));
    auto *grafico = new QChart();
    grafico->addSeries(serie);
    grafico->setTitle(pTitulo);
    grafico->legend()->hide();
    auto *eixoCategorias = new QBarCategoryAxis();
    eixoCategorias->append(nomes);
    eixoCategorias->setTruncateLabels(false);
    grafico->addAxis(eixoCategorias, Qt::AlignLeft);
    serie->attachAxis(eixoCategorias);
    // Minimum and maximum start at 0, so the axis covers zero even when every value is positive.
    const EscalaEixo escala = EscalaInteira(minimo, maximo);
    auto *eixoValores = new QValueAxis();
    eixoValores->setRange(escala.minimo, escala.maximo);
    eixoValores->setTickCount(escala.marcas);
    eixoValores->setLabelFormat(QStringLiteral("%.0f"));
    grafico->addAxis(eixoValores, Qt::AlignBottom);
    serie->attachAxis(eixoValores);
    // The old chart is deleted only after the view has taken the new one, so the view never holds
    // a deleted chart.
    QChart *anterior = pVista->chart();
    pVista->setChart(grafico);
    delete anterior;
}
