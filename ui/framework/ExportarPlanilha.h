#pragma once

class QWidget;
class ResultSet;

// Asks for a file ("Exportar Consulta", "Planilha Excel|*.xls") and writes the rows of the
// result set to it as an XML spreadsheet, then shows "Exportação realizada com sucesso!".
// Nothing happens when the dialog is cancelled. Write errors are thrown (Erro).
void ExportarPlanilha(const ResultSet &cds, QWidget *pai = nullptr);
