#include "TFrmQrpRelatorioInvAnaliseAjuste.h"

#include "RelComum.h"

TFrmQrpRelatorioInvAnaliseAjuste::TFrmQrpRelatorioInvAnaliseAjuste(QWidget *pai)
    : TFrmRelBase(QStringLiteral("Inventário - Análise de Ajustes"), pai)
{
}

DefinicaoRelatorio TFrmQrpRelatorioInvAnaliseAjuste::MontarRelatorio()
{
    using RelComum::Coluna;
    DefinicaoRelatorio d = RelComum::Tabela(windowTitle(), QStringLiteral("Relatório Análise de Ajustes por Inventário"),
                                            QStringLiteral("TORVAN WMS"),
                                            {Coluna(QStringLiteral("Produto"), QStringLiteral("CodProduto"), 20),
                                             Coluna(QString(), QStringLiteral("Produto"), 70),
                                             Coluna(QStringLiteral("Fabricante"), QStringLiteral("Fabricante"), 40),
                                             Coluna(QStringLiteral("Est.Inicial"), QStringLiteral("QtdInicial"), 20, Alinhamento::Direita),
                                             Coluna(QStringLiteral("Ajuste"), QStringLiteral("QtdAjuste"), 20, Alinhamento::Direita),
                                             Coluna(QStringLiteral("Estoque"), QStringLiteral("QtdFinal"), 20, Alinhamento::Direita)});
    d.listrado = true;
    return d;
}
