#pragma once

#include <QString>

class ResultSet;

// Writes the rows of a result set as an XML spreadsheet (the Excel 2003 format), UTF-8 with
// an UTF-8 declaration, in one worksheet named after the application title.
//
// Columns: the visible fields, in field order, except those named Ativo, Excluir or Remover
// (in any case). Rows: the rows in the set's current filter and order; the current row does
// not move. Cells by field type: numbers with style Numero, currency with style Moeda and
// the amount in the Brazilian format ("1234,5"), dates and date-times with style Data,
// booleans as 1/0, times and everything else as text. A NULL gives an empty text cell (with
// the column's style), since Excel refuses an empty number or date.
//
// Throws Erro when the file cannot be written; an existing file is only replaced once the
// new one is complete.
void EscreverPlanilhaXml(const ResultSet &cds, const QString &caminho, const QString &tituloAplicacao);
