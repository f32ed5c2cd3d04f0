#pragma once

#include "PaginaRelatorio.h"

#include <QString>

#include <functional>
#include <vector>

class DocumentoRelatorio;
class QPainter;
class QPrinter;

// Progress of a long output: called after each page (or row) with how many are done out of
// the total; returning false cancels (the file is not written).
using ProgressoRelatorio = std::function<bool(int feitos, int total)>;

// Draws one laid-out page on a painter whose device has the page's size; the painter's
// device resolution (logical DPI) turns millimetres into device units.
void DesenharPagina(QPainter &painter, const PaginaRelatorio &pagina, const std::vector<FonteRelatorio> &fontes,
                    double escala = 1.0);

// PDF of every page (QPdfWriter, PDF 1.7 where the toolkit allows; title and creator set),
// written atomically. Throws Erro with the reason; a cancelled export writes nothing and
// returns false.
bool GerarPdf(DocumentoRelatorio &documento, const QString &caminho, const ProgressoRelatorio &progresso = {});

// One JPEG picture per page at the given resolution: caminho is the first page's file,
// the others get "_2", "_3"... before the suffix. Returns the files written; a cancelled
// export removes the pages already written and returns none.
QStringList GerarJpeg(DocumentoRelatorio &documento, const QString &caminho, int dpi = 150,
                      const ProgressoRelatorio &progresso = {});

// Prints every page (or the printer's page range) on an already configured printer.
bool Imprimir(DocumentoRelatorio &documento, QPrinter &impressora, const ProgressoRelatorio &progresso = {});
