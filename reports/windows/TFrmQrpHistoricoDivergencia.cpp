#include "TFrmQrpHistoricoDivergencia.h"

#include "RelComum.h"
#include "THistoricoDivergencia.h"

TFrmQrpHistoricoDivergencia::TFrmQrpHistoricoDivergencia(QWidget *pai)
    : TFrmRelBase(QStringLiteral("Histórico de Divergências"), pai)
{
}

void TFrmQrpHistoricoDivergencia::Emitir(QWidget *pai)
{
    TFrmQrpHistoricoDivergencia janela(pai);
    janela.Carregar();
    janela.Button1Click();
}

void TFrmQrpHistoricoDivergencia::Carregar()
{
    CdsRelBase = THistoricoDivergencia::Pesquisar(0, QStringLiteral("%"));
    CdsRelBase.AdicionarCalculado(QStringLiteral("Situacao"), TipoCampo::Texto, [](const ResultSet &r) {
        return QVariant(THistoricoDivergencia::Situacao(r.AsBoolean(QStringLiteral("Status"))));
    });
}

DefinicaoRelatorio TFrmQrpHistoricoDivergencia::MontarRelatorio()
{
    using RelComum::Coluna;
    return RelComum::Tabela(windowTitle(), QStringLiteral("Histórico de Divergências"), QStringLiteral("WMS - Grupo Arvio"),
                            {Coluna(QStringLiteral("Código"), QStringLiteral("CdHistorico"), 25),
                             Coluna(QStringLiteral("Histórico"), QStringLiteral("Historico"), 120),
                             Coluna(QStringLiteral("Situação"), QStringLiteral("Situacao"), 30)});
}
