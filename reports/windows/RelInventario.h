#pragma once

#include "DefinicaoRelatorio.h"

#include <QMap>
#include <QString>

class MascarasEndereco;
class TInventario;

// The four printed forms of one inventory: counting sheet, management report, consolidated
// report and adjustments report, each a definition on the common frame with its data.
namespace RelInventario {

// The variables the workbench hands over: vInventario, vDataInv, vTipoInv (not for kind 0),
// vDataInvIni and vDataInvFin; the counting sheet names the first three CodInventario,
// DataInv and TipoInv and has no start or end.
QMap<QString, QString> Variaveis(const TInventario &pInventario, bool pPlanilha);

// Adds the computed Endereco, EnderecoPicking and QtdDivergencia to a copy of the item list
// and sorts it for the inventory kind.
ResultSet ItensPlanilha(ResultSet pItens, int pTipoInventario, const MascarasEndereco &pMascaras);

DefinicaoRelatorio PlanilhaContagem(ResultSet pItens);                       // "Planilha de Contagem"
DefinicaoRelatorio Gerencial(int pCodInventario, const MascarasEndereco &pMascaras); // "Relatório Gerencial"
DefinicaoRelatorio Consolidado(int pCodInventario);                          // "Inventário Consolidado"
DefinicaoRelatorio Ajustes(int pCodInventario);                              // "Inventário - Ajustes"
// The positions whose stock moved after their count, with both quantities and the lines for
// the supervisor's signature; raises "Não há dados para gerar o relatório..." when none moved.
DefinicaoRelatorio EstoqueMovimentado(int pCodInventario, const MascarasEndereco &pMascaras); // "Estoque Movimentado após a Contagem"

// Window captions (report titles and PDF names).
QString TituloPlanilha();
QString TituloGerencial();
QString TituloConsolidado();
QString TituloAjustes();
QString TituloEstoqueMovimentado();

}
