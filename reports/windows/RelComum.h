#pragma once

#include "DefinicaoRelatorio.h"

#include <QStringList>

// Small builders shared by the report definitions of the report windows.
namespace RelComum {

constexpr double AlturaLinha = 5.0; // mm, one printed line of text

ColunaRelatorio Coluna(const QString &pTitulo, const QString &pCampo, double pLargura,
                       Alinhamento pAlinhamento = Alinhamento::Esquerda, FormatoColuna pFormato = FormatoColuna::Automatico);

// The common frame with the report name and tabular columns.
DefinicaoRelatorio Tabela(const QString &pTituloJanela, const QString &pNomeRelatorio, const QString &pTituloSistema,
                          std::vector<ColunaRelatorio> pColunas);

// Lines printed on every page under the report name (each a template, "Inventário: [vInventario]"),
// laid side by side when a line holds several texts separated by "\t", followed by a rule.
void LinhasCabecalho(DefinicaoRelatorio &pDefinicao, const QStringList &pLinhas);

}
