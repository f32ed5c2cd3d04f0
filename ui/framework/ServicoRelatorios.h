#pragma once

#include "ResultSet.h"

class QWidget;

// The reports and exports that working windows ask for. The report module implements it and
// installs it once at start-up (ServicoRelatorios::Definir); tests install fakes. A window
// never paints a report itself: it names the report and the record it is about.
class ServicoRelatorios
{
public:
    // The reports and exports of the inventory workbench.
    enum class RelatorioInventario {
        PlanilhaContagem, // "Planilha de Contagem" (counting sheet)
        Gerencial,        // "Gerencial" link
        Ajustes,          // "Ajustes" link / "Relatório Ajustes"
        Consolidado,      // "Consolidado" link / "Relatório Consolidado"
        ExportarAjustes,  // "Exportar Ajustes" link and the Exportar action
        EstoqueMovimentado // positions whose stock moved after their count, for signature
    };

    virtual ~ServicoRelatorios() = default;

    // Shows, prints or exports one report of inventory pCodInventario on behalf of pJanela.
    // Errors are exceptions carrying the message the user sees.
    virtual void EmitirInventario(RelatorioInventario pRelatorio, int pCodInventario, QWidget *pJanela) = 0;
    // The counting sheet of the rows the workbench shows (its "Exibir" choice applied).
    virtual void EmitirPlanilhaContagem(int pCodInventario, ResultSet pItens, QWidget *pJanela) = 0;
    // The printed list of every divergence reason, previewed on behalf of pJanela.
    virtual void EmitirHistoricoDivergencia(QWidget *pJanela) = 0;

    // The installed service; throws Erro when none is installed.
    static ServicoRelatorios &Atual();
    static bool Existe();
    // Not owned; nullptr uninstalls.
    static void Definir(ServicoRelatorios *servico);
};
