#include "TInventario.h"

#include "Conexao.h"
#include "Erro.h"
#include "Funcoes.h"
#include "InventarioCodigos.h"
#include "Log.h"
#include "THistorico.h"
#include "Sistema.h"
#include "TInventario_Interno.h"
#include "TdmPrincipal.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace InventarioCodigos;

namespace InventarioInterno {

const TPadrao &padrao()
{
    static const TPadrao p(QStringLiteral("TInventario"));
    return p;
}

QString SqlTotaisIniciais(const SqlDialect &dialeto, bool escopoProduto, int statusAtual)
{
    // Stock rows lying in the scope, and their units; the whole-stock figures beside them.
    const QString escopo = escopoProduto
                               ? QStringLiteral("from InventarioProduto prd\n"
                                                "    left join ESTOQUE est on prd.CodProduto = est.COD_PROD\n"
                                                "    where prd.CodInventario = :pCodInventario")
                               : QStringLiteral("from InventarioEndereco edc\n"
                                                "    left join ESTOQUE est on edc.Localizacao = est.LOCALIZACAO\n"
                                                "    where edc.CodInventario = :pCodInventario");
    const QString tabelaEscopo = escopoProduto ? QStringLiteral("InventarioProduto") : QStringLiteral("InventarioEndereco");
    return QStringLiteral("update Inventario set\n  Inicio = ") + dialeto.agora()
           + QStringLiteral("\n  , QtdProdIniInv = (select count(est.COD_PROD) ") + escopo
           + QStringLiteral(")\n  , QtdUnidIniInv = (select sum(coalesce(est.QUANTIDADE, 0)) ") + escopo
           + QStringLiteral(")\n  , QtdProdIniEst = (select count(distinct COD_PROD) from ESTOQUE)"
                            "\n  , QtdUnidIniEst = (select sum(QUANTIDADE) from ESTOQUE)"
                            "\nwhere CodInventario = :pCodInventario and Status = ")
           + QString::number(statusAtual)
           + QStringLiteral("\n  and exists (select 1 from ")
           + tabelaEscopo + QStringLiteral(" esc where esc.CodInventario = :pCodInventario)");
}

void GravarStatus(Conexao &conexao, int codInventario, int status)
{
    if (status == StatusEmContagem)
        conexao.Executar(QStringLiteral("update Inventario set Inicio = ") + conexao.dialeto().agora()
                             + Sql(QStringLiteral(" where CodInventario = :pCodInventario and Status = {Aberto}")),
                         {{"pCodInventario", codInventario}});
    conexao.Executar(QStringLiteral("update Inventario set Status = :pStatus where CodInventario = :pCodInventario"),
                     {{"pCodInventario", codInventario}, {"pStatus", status}});
}

void RelancarComPrefixo(const Erro &erro)
{
    if (erro.mensagem().startsWith(padrao().Prefixo()))
        erro.LancarComMensagem(erro.mensagem());
    padrao().LogERelancar(erro);
}

namespace {
// Fewer rows than this are planned well enough on any statistics.
constexpr int LinhasParaEstatisticas = 1000;
const QStringList TabelasDaContagem{QStringLiteral("InventarioItem"), QStringLiteral("InventarioContagem"),
                                    QStringLiteral("InventarioContagemFinal"), QStringLiteral("InventarioContagemEstoque")};
}

void AtualizarEstatisticas(Conexao &conexao, const QString &tabela, int linhasGravadas)
{
    if (linhasGravadas < LinhasParaEstatisticas)
        return;
    const QString sql = conexao.dialeto().atualizarEstatisticas({tabela});
    if (!sql.isEmpty())
        conexao.Executar(sql);
}

void AtualizarEstatisticasDefasadasDaContagem(Conexao &conexao)
{
    const QString consulta = conexao.dialeto().estatisticasDefasadas(TabelasDaContagem);
    if (consulta.isEmpty())
        return;
    ResultSet defasadas = conexao.Abrir(consulta, {{"pMinimo", LinhasParaEstatisticas}});
    QStringList tabelas;
    for (defasadas.First(); !defasadas.Eof(); defasadas.Next())
        for (const QString &tabela : TabelasDaContagem)
            if (tabela.toLower() == defasadas.Valor(0).toString())
                tabelas << tabela;
    if (!tabelas.isEmpty())
        conexao.Executar(conexao.dialeto().atualizarEstatisticas(tabelas));
}

void AtualizarEstatisticasDaContagem(Conexao &conexao)
{
    const QString sql = conexao.dialeto().atualizarEstatisticas(TabelasDaContagem);
    if (!sql.isEmpty())
        conexao.Executar(sql);
}

QString NaoNulo(const QString &texto)
{
    return texto.isNull() ? QString(QLatin1String("")) : texto;
}

QString TextoNaoEncontrado(int codInventario)
{
    return QStringLiteral("Inventário ") + QString::number(codInventario) + QStringLiteral(" não encontrado.");
}

std::optional<SituacaoInventario> ProcurarSituacao(Conexao &conexao, int codInventario)
{
    const ResultSet inv = conexao.Abrir(
        QStringLiteral("select TipoInventario, Status from Inventario where CodInventario = :pCodInventario"),
        {{"pCodInventario", codInventario}});
    if (inv.IsEmpty())
        return std::nullopt;
    return SituacaoInventario{inv.AsInteger(QStringLiteral("TipoInventario")), inv.AsInteger(QStringLiteral("Status"))};
}

SituacaoInventario LerSituacao(Conexao &conexao, int codInventario)
{
    const std::optional<SituacaoInventario> inv = ProcurarSituacao(conexao, codInventario);
    if (!inv)
        throw Erro(TextoNaoEncontrado(codInventario));
    return *inv;
}

SituacaoInventario SituacaoParaContagem(Conexao &conexao, int codInventario)
{
    SituacaoInventario inv;
    try {
        inv = LerSituacao(conexao, codInventario);
    } catch (const Erro &e) {
        RelancarComPrefixo(e);
    }
    if (inv.Status != StatusAberto && inv.Status != StatusEmContagem)
        padrao().LogErroFmt(QStringLiteral("Inventário %d não está em contagem (%s)."),
                            {codInventario, DescricaoStatusBancada(inv.Status)});
    return inv;
}

}

using namespace InventarioInterno;

namespace {

using Banco::principal;

// The statement of the start totals, kept as a file in development runs only.
void registrarScriptDesenvolvimento(const QString &nomeArquivo, const QString &sql)
{
    if (!Sistema::ExecucaoDesenvolvimento())
        return;
    QSaveFile arquivo(QDir::current().filePath(nomeArquivo));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text)) {
        LogWarn(padrao().Prefixo() + QStringLiteral("Não foi possível gravar ") + nomeArquivo + QStringLiteral(": ")
                + arquivo.errorString());
        return;
    }
    arquivo.write(sql.toUtf8());
    if (!arquivo.commit())
        LogWarn(padrao().Prefixo() + QStringLiteral("Não foi possível gravar ") + nomeArquivo + QStringLiteral(": ")
                + arquivo.errorString());
}

// An integer filter typed as text: empty = -1 (none), else a number or a clear error.
int filtroInteiro(const QString &texto, const QString &campo)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return -1;
    bool ok = false;
    const int valor = t.toInt(&ok);
    if (!ok)
        padrao().LogErro(campo + QStringLiteral(" inválido: ") + t.left(50));
    return valor;
}

}

TInventario::TInventario()
    : TPadrao(QStringLiteral("TInventario"))
{
}

QString TInventario::MensagemNovoInventario(int pCodigo)
{
    return QStringLiteral("Novo Inventário Criado. Código: ") + QString::number(pCodigo);
}

QString TInventario::MensagemInventarioGerado(int pCodigo)
{
    return QStringLiteral("Inventário ") + QString::number(pCodigo) + QStringLiteral(", gerado com sucesso!!!");
}

int TInventario::Salvar(THistorico &pHistorico)
{
    LogInfoFmt(QStringLiteral("Salvando Inventário %d (Status=%d)."), {Codigo, Status});
    if (Codigo == 0)
        pHistorico.Observacao = QStringLiteral("Inclusão de Novo Inventário(0)");
    else if (Status == StatusCancelado)
        pHistorico.Observacao = QStringLiteral("Cancelamento do Inventário(") + QString::number(Codigo) + u')';
    else
        pHistorico.Observacao = QStringLiteral("Alteração do Inventário(") + QString::number(Codigo) + u')';
    pHistorico.CodigoRegistro = Codigo;
    pHistorico.Salvar();
    if (Codigo != 0)
        return 0;

    Conexao &c = principal();
    // The code SalvarEscopo gave this record; read back as the user's highest code only when
    // the header was written some other way.
    int novo = FCodigoGravado;
    if (novo == 0)
        novo = c.Escalar(QStringLiteral("select max(CodInventario) as CodInventario from Inventario where Usuario = :pUsuario"),
                         {{"pUsuario", Usuario}}, 0)
                   .toInt();
    const QString sql = SqlTotaisIniciais(c.dialeto(), false, StatusAberto);
    registrarScriptDesenvolvimento(QStringLiteral("AtualizaInventario.Sql"), sql);
    try {
        Transacao t(c);
        c.Executar(sql, {{"pCodInventario", novo}});
        t.Commit();
    } catch (const Erro &e) {
        LogERelancar(e, FormatarTexto(QStringLiteral("Erro ao salvar Inventário %s: %s"), {QString::number(novo), e.mensagem()}));
    }
    return novo;
}

void TInventario::AlterarStatus(int pStatus)
{
    LogInfoFmt(QStringLiteral("Alterando status do Inventário %d para %d."), {Codigo, pStatus});
    Conexao &c = principal();
    Transacao t(c);
    GravarStatus(c, Codigo, pStatus);
    t.Commit();
}

void TInventario::Excluir(int pCodigo, THistorico &pHistorico)
{
    LogWarn(padrao().Prefixo() + FormatarTexto(QStringLiteral("Excluindo Inventário %d."), {pCodigo}));
    // Every row of the inventory goes, with its history, or nothing does. The stock
    // adjustments a finished inventory booked stay: they are the stock's own history.
    static const char *const apagar[] = {
        "delete from InventarioContagemFinal where CodInventarioItem in "
        "(select CodInventarioItem from InventarioItem where CodInventario = :pCodInventario)",
        "delete from InventarioContagem where CodInventarioItem in "
        "(select CodInventarioItem from InventarioItem where CodInventario = :pCodInventario)",
        "delete from InventarioAjuste where CodInventarioItem in "
        "(select CodInventarioItem from InventarioItem where CodInventario = :pCodInventario)",
        "delete from InventarioItem where CodInventario = :pCodInventario",
        "delete from InventarioEndereco where CodInventario = :pCodInventario",
        "delete from InventarioProduto where CodInventario = :pCodInventario",
        "delete from Inventario where CodInventario = :pCodInventario",
    };
    Conexao &c = principal();
    try {
        Transacao t(c);
        for (const char *sql : apagar)
            c.Executar(QString::fromLatin1(sql), {{"pCodInventario", pCodigo}});
        pHistorico.CodigoRegistro = pCodigo;
        pHistorico.Observacao = QStringLiteral("Exclusão do Inventário(") + QString::number(pCodigo) + u')';
        pHistorico.Salvar();
        t.Commit();
    } catch (const Erro &e) {
        RelancarComPrefixo(e);
    }
    padrao().LogInfoFmt(QStringLiteral("Inventário %d excluído com sucesso."), {pCodigo});
}

std::unique_ptr<TInventario> TInventario::PegarInventario(int pCodigo)
{
    const ResultSet rs = principal().Abrir(QStringLiteral("select * from Inventario where CodInventario = :pCodigo"),
                                           {{"pCodigo", pCodigo}});
    auto inv = std::make_unique<TInventario>();
    if (rs.IsEmpty())
        return inv;
    inv->Codigo = rs.AsInteger(QStringLiteral("CodInventario"));
    inv->Data = rs.AsDate(QStringLiteral("Data"));
    inv->Tipo = rs.AsInteger(QStringLiteral("TipoInventario"));
    inv->Status = rs.AsInteger(QStringLiteral("Status"));
    inv->Inicio = rs.AsDateTime(QStringLiteral("Inicio"));
    inv->Termino = rs.AsDateTime(QStringLiteral("Termino"));
    inv->Usuario = rs.AsString(QStringLiteral("Usuario"));
    inv->MotivoCancelamento = rs.AsString(QStringLiteral("MotivoCancelamento"));
    inv->QtdPrdIniInv = rs.AsInteger(QStringLiteral("QtdProdIniInv"));
    inv->QtdUnIniInv = rs.AsInteger(QStringLiteral("QtdUnidIniInv"));
    inv->QtdPrdIniEst = rs.AsInteger(QStringLiteral("QtdProdIniEst"));
    inv->QtdUnIniEst = rs.AsInteger(QStringLiteral("QtdUnidIniEst"));
    inv->QtdPrdFinInv = rs.AsInteger(QStringLiteral("QtdProdFinInv"));
    inv->QtdUnFinInv = rs.AsInteger(QStringLiteral("QtdUnidFinInv"));
    inv->QtdPrdFinEst = rs.AsInteger(QStringLiteral("QtdProdFinEst"));
    inv->QtdUnFinEst = rs.AsInteger(QStringLiteral("QtdUnidFinEst"));
    return inv;
}

ResultSet TInventario::ListarInventario(const QString &pTipo, const QString &pStatus, const QString &pData)
{
    const int tipo = filtroInteiro(pTipo, QStringLiteral("Tipo de inventário"));
    const int status = filtroInteiro(pStatus, QStringLiteral("Status do inventário"));
    QDate data;
    if (!pData.trimmed().isEmpty())
        data = ValidarData(pData, QStringLiteral("Data"));

    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    QString sql = QStringLiteral(
                      "select inv.CodInventario, ")
                  + d.dataDe(QStringLiteral("inv.Data")) + QStringLiteral(" as Data, inv.TipoInventario as CodTipo, ")
                  + CaseTipo(QStringLiteral("inv.TipoInventario")) + QStringLiteral(" as DefTipo, inv.Status, ")
                  + CaseStatusLista(QStringLiteral("inv.Status")) + QStringLiteral(" as DefStatus, ")
                  + d.dataDe(QStringLiteral("inv.Inicio")) + QStringLiteral(" as Inicio, ")
                  + d.dataDe(QStringLiteral("inv.Termino")) + QStringLiteral(" as Termino, inv.MotivoCancelamento"
        ", coalesce(inv.QtdProdIniInv, 0) as QtdProdIniInv, coalesce(inv.QtdUnidIniInv, 0) as QtdUnidIniInv"
        ", coalesce(inv.QtdProdIniEst, 0) as QtdProdIniEst, coalesce(inv.QtdProdFinInv, 0) as QtdProdFinInv"
        ", coalesce(inv.QtdUnidFinInv, 0) as QtdUnidFinInv, coalesce(inv.QtdProdFinEst, 0) as QtdProdFinEst"
        ", coalesce(inv.QtdUnidFinEst, 0) as QtdUnidFinEst, inv.Usuario\n"
        // progress: scope rows, scope entries with a divergent item, scope entries all closed
        // ("+" keeps SQLite on the address index instead of scanning the inventory's items
        // once per address)
        ", case inv.TipoInventario"
        "   when {Prioritario} then (select count(*) from InventarioProduto ip where ip.CodInventario = inv.CodInventario)"
        "   when {Geografico} then (select count(*) from InventarioEndereco ie where ie.CodInventario = inv.CodInventario)"
        " end as TReg\n"
        ", case inv.TipoInventario"
        "   when {Prioritario} then (select count(*) from InventarioItem it where it.CodInventario = inv.CodInventario"
        "                            and it.Status = {Divergente})"
        "   when {Geografico} then (select count(*) from InventarioEndereco ie where ie.CodInventario = inv.CodInventario"
        "                and exists (select 1 from InventarioItem it where it.Localizacao = ie.Localizacao"
        "                            and +it.CodInventario = ie.CodInventario and it.Status = {Divergente}))"
        "   else 0 end as TParcial\n"
        ", case inv.TipoInventario"
        "   when {Prioritario} then (select count(distinct it.CodProduto) from InventarioItem it where it.CodInventario = inv.CodInventario)"
        "             - (select count(distinct it.CodProduto) from InventarioItem it where it.CodInventario = inv.CodInventario"
        "                and it.Status < {Fechado})"
        "   when {Geografico} then (select count(distinct it.Localizacao) from InventarioItem it where it.CodInventario = inv.CodInventario)"
        "             - (select count(distinct it.Localizacao) from InventarioItem it where it.CodInventario = inv.CodInventario"
        "                and it.Status < {Fechado})"
        "   else 0 end as TCompl\n"
        "from Inventario inv\nwhere 1 = 1");
    Parametros parametros;
    if (tipo != -1) {
        sql += QStringLiteral(" and inv.TipoInventario = :pTipo");
        parametros.emplace_back("pTipo", tipo);
    }
    if (status == -1) {
        sql += QStringLiteral(" and inv.Status in ({Aberto}, {EmContagem})");
    } else {
        sql += QStringLiteral(" and inv.Status = :pStatus");
        parametros.emplace_back("pStatus", status);
    }
    if (data.isValid()) {
        sql += QStringLiteral(" and inv.Data = :pDataIni");
        parametros.emplace_back("pDataIni", data);
    }
    sql += QStringLiteral("\norder by inv.Status, inv.Data");
    return c.Abrir(Sql(sql), parametros);
}
