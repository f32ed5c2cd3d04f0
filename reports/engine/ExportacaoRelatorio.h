#pragma once

#include "RenderizadorRelatorio.h"

#include <QString>

class DocumentoRelatorio;
struct DefinicaoRelatorio;

// The "Relatorio" folder of the program folder, with a trailing separator; created when absent.
QString PastaRelatorio();
// The proposed file of an export, in PastaRelatorio(): the definition's own name for the
// format when it sets one, else the report title + ".Pdf", ".xlsx", ".csv", ".html", ".jpg".
QString ArquivoPadrao(const DefinicaoRelatorio &definicao, FormatoExportacao formato);
// The save-dialog filter and default suffix of each format.
QString FiltroExportacao(FormatoExportacao formato);
QString ExtensaoExportacao(FormatoExportacao formato);

// Data exports of the master set through ColunasExportacao(): a header row of the column
// titles and one row per master row in the set's order. All write atomically (QSaveFile),
// replace an existing file, throw Erro with the reason and return false when cancelled.
//
// XLSX (libxlsxwriter): numbers as numeric cells, dates and date-times as date cells,
// column widths from the column widths.
bool ExportarXlsx(const DefinicaoRelatorio &definicao, const QString &caminho, const ProgressoRelatorio &progresso = {});
// CSV: separator ";", Windows-1252 (a character outside it becomes "?"), a field quoted only
// when it holds the separator, a quote or a line break (quotes doubled), lines ended by CRLF.
// Values formatted as printed.
bool ExportarCsv(const DefinicaoRelatorio &definicao, const QString &caminho, const ProgressoRelatorio &progresso = {});
// HTML of the laid-out pages: one fixed-width block per page, each text at its position.
bool ExportarHtml(DocumentoRelatorio &documento, const QString &caminho, const ProgressoRelatorio &progresso = {});

// Any of the above by format (JPEG: one file per page, caminho names the first).
bool Exportar(DocumentoRelatorio &documento, FormatoExportacao formato, const QString &caminho,
              const ProgressoRelatorio &progresso = {});
