#pragma once

#include "ServicoRelatorios.h"

#include <QString>

// The workbench's reports and the adjustments export, installed at start-up.
class ServicoRelatoriosInventario final : public ServicoRelatorios
{
public:
    void EmitirInventario(RelatorioInventario pRelatorio, int pCodInventario, QWidget *pJanela) override;
    void EmitirPlanilhaContagem(int pCodInventario, ResultSet pItens, QWidget *pJanela) override;
    void EmitirHistoricoDivergencia(QWidget *pJanela) override;

    // The adjustments export of an inventory: the .xlsx file in the "Relatorio" folder
    // ("Ajustes do Inventário <code>.xlsx"), opened with the desktop's default program.
    // Returns the file written.
    static QString ExportarAjustes(int pCodInventario);
};
