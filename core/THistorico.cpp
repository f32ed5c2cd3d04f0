#include "THistorico.h"

#include "TdmPrincipal.h"

namespace {
constexpr int TamanhoTexto = 255;
}

THistorico::THistorico()
    : TPadrao(QStringLiteral("THistorico"))
{
}

void THistorico::Salvar() const
{
    Conexao &c = Banco::principal();
    // A time given by the caller is kept to the minute.
    const QString momento = DataHora.isValid() ? QStringLiteral(":pDataHora") : c.dialeto().agora();
    QDateTime minuto;
    if (DataHora.isValid())
        minuto = QDateTime(DataHora.date(), QTime(DataHora.time().hour(), DataHora.time().minute()));
    const QString sql = QStringLiteral("insert into tbHistorico (cdUsuario, cdFuncao, cdRegistro, DataHora, Observacao, Estacao, Modulo, Versao)\n"
                                       "values (:pCdUsuario, :pCdFuncao, :pCdRegistro, ")
                        + momento + QStringLiteral(", :pObservacao, :pEstacao, :pModulo, :pVersao)");
    c.Executar(sql, SqlPreparado::usados(sql, {{"pCdUsuario", CodigoUsuario},
                {"pCdFuncao", CodigoFuncao},
                {"pCdRegistro", CodigoRegistro},
                {"pDataHora", minuto},
                {"pObservacao", Observacao.left(TamanhoTexto)},
                {"pEstacao", Estacao.left(TamanhoTexto)},
                {"pModulo", Modulo.left(TamanhoTexto)},
                {"pVersao", Versao.left(TamanhoTexto)}}));
}

ResultSet THistorico::ListarFuncoes()
{
    return Banco::principal().Abrir(
        QStringLiteral("select cdFuncao, nmFuncao from tbFuncao where Historico = 1 order by nmFuncao"));
}

ResultSet THistorico::Pesquisar(qint64 pCodigoFuncao, qint64 pCodigoRegistro)
{
    return Banco::principal().Abrir(
        QStringLiteral("select hst.DataHora, usu.nmUsuario, hst.Observacao, hst.Estacao, hst.Modulo, hst.Versao\n"
                       "from tbHistorico hst\n"
                       "inner join tbUsuario usu on usu.cdUsuario = hst.cdUsuario\n"
                       "where hst.cdFuncao = :pCdFuncao and hst.cdRegistro = :pCdRegistro\n"
                       "order by hst.DataHora desc"),
        {{"pCdFuncao", pCodigoFuncao}, {"pCdRegistro", pCodigoRegistro}});
}
