#include "TFrmHistoricoDivergenciaPesquisar.h"

#include "ApoioPesquisa.h"
#include "THistoricoDivergencia.h"

#include <QLineEdit>

namespace {
constexpr std::initializer_list<ApoioPesquisa::ColunaPesquisa> Colunas = {
    {"CdHistorico", "Código", 7}, {"Historico", "Histórico", 50}, {"Situacao", "Situação", 8}};
}

TFrmHistoricoDivergenciaPesquisar::TFrmHistoricoDivergenciaPesquisar(QWidget *pai)
    : TfrmPadraoPesquisar(pai)
{
    setObjectName(QStringLiteral("frmHistoricoDivergenciaPesquisar"));
    setWindowTitle(QStringLiteral("Histórico de Divergências - Pesquisar"));
    DefinirOpcoes({QStringLiteral("Código"), QStringLiteral("Histórico")});
    ApoioPesquisa::DefinirLarguras(*dbgPesquisar, Colunas);
}

ResultSet TFrmHistoricoDivergenciaPesquisar::Motivos(qint64 pCodigo, const QString &pHistorico)
{
    ResultSet motivos = THistoricoDivergencia::Pesquisar(pCodigo, pHistorico);
    motivos.AdicionarCalculado(QStringLiteral("Situacao"), TipoCampo::Texto, [](const ResultSet &r) -> QVariant {
        return THistoricoDivergencia::Situacao(r.AsBoolean(QStringLiteral("Status")));
    });
    ApoioPesquisa::Apresentar(motivos, Colunas);
    return motivos;
}

void TFrmHistoricoDivergenciaPesquisar::ExecutarPesquisa()
{
    // Either choice looks for the code and the text alike.
    const QString texto = edtPesquisar->text();
    dbgPesquisar->Carregar(Motivos(ApoioPesquisa::InteiroOuZero(texto), u'%' + texto + u'%'));
}
