#pragma once

#include "DefinicaoRelatorio.h"

#include <QRectF>
#include <QString>

#include <vector>

// One drawing primitive of a laid-out page, in millimetres from the sheet's top-left corner.
struct PrimitivaPagina
{
    enum class Tipo : quint8 { Texto, Linha, Caixa, Fundo };

    Tipo tipo = Tipo::Texto;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    quint16 fonte = 0;           // index into DocumentoRelatorio::Fontes()
    float espessura = 0.2f;      // mm (lines, boxes)
    QRectF area;                 // a line goes from topLeft to bottomRight; Fundo is a grey fill
    QString texto;
};

// A laid-out page: what every renderer draws, in order.
struct PaginaRelatorio
{
    int numero = 0;              // 1-based
    double largura = 210.0;      // mm
    double altura = 297.0;
    std::vector<PrimitivaPagina> primitivas;
};
