/*
 * Builds the inventory analysis and report queries and runs each one, returning its ResultSet.
 * ExportarExcel and RelAjusteInventario share one adjustment-sum query from somasDeAjuste and
 * differ only in the item source and the filter. CheckDivFinal and InventarioLoteUpd take their
 * SQL from ConferenciaFinalizacao and FinalizacaoInventario. InventarioResumo builds its filter
 * from the arguments it is given. CheckDivFinal, ExportarExcel and InventarioResumo read through
 * Banco::segunda(); the other two use Banco::principal().
 */
#include "TInventario.h"

#include "ConferenciaFinalizacao.h"
#include "Conexao.h"
#include "FinalizacaoInventario.h"
#include "InventarioCodigos.h"
#include "TdmPrincipal.h"

using namespace InventarioCodigos;

namespace {

// Adjustment sums per product of the items joined as itm: initial, adjustment and final
// quantity; products whose adjustments cancel out are left out.
QString somasDeAjuste(const QString &origemItens, const QString &condicao)
{
    // origemItens is pasted between the select list and the joins, so it must end in a newline and
    // expose InventarioItem as itm. condicao follows the bare "where". QtdFinal is stock plus
    // adjustment, summed: items with stock 10 and +3, and stock 4 and -1, give 16. Because of the
    // having clause, a product adjusted +5 on one item and -5 on another is left out of the
    // result.
    return QStringLiteral("select prd.COD_PROD as CodProduto, prd.DESCRICAO as Produto, grp.DESCRICAO as Fabricante,\n"
                          "    SUM(ajs.QtdEstoque) as QtdInicial, SUM(ajs.QtdAjuste) as QtdAjuste,\n"
                          "    SUM(ajs.QtdEstoque + ajs.QtdAjuste) as QtdFinal\n")
           + origemItens
           + QStringLiteral("inner join InventarioAjuste tmp on tmp.CodInventarioItem = itm.CodInventarioItem\n"
                            "inner join Ajuste ajs on tmp.CodAjuste = ajs.CodAjuste\n"
                            "inner join PRODUTO prd on ajs.CodProduto = prd.COD_PROD\n"
                            "inner join GRUPO grp on grp.COD_GRUPO = prd.COD_GRUPO\n"
                            "where ")
           + condicao
           + QStringLiteral("\ngroup by prd.COD_PROD, prd.DESCRICAO, grp.DESCRICAO\n"
                            "having SUM(ajs.QtdAjuste) <> 0\n"
                            "order by Produto");
}

}

ResultSet TInventario::CheckDivFinal(int pCodInventario)
{
    // Lists the divergences without a reason for one inventory, with SQL owned by
    // ConferenciaFinalizacao.
    return Banco::segunda().Abrir(ConferenciaFinalizacao::SqlDivergenciasSemMotivo(),
                                                           {{"pCodInventario", pCodInventario}});
}

ResultSet TInventario::ExportarExcel(int pCodigo)
{
    // Sums the adjustments of a single inventory's items, with no join to Inventario.
    return Banco::segunda().Abrir(
        somasDeAjuste(QStringLiteral("from InventarioItem itm\n"), QStringLiteral("itm.CodInventario = :CodInventario")),
        {{"CodInventario", pCodigo}});
}

ResultSet TInventario::InventarioLoteUpd(int pCodInventario)
{
    return Banco::principal().Abrir(FinalizacaoInventario::SqlLotesDivergentes(),
                                                          {{"pCodInventario", pCodInventario}});
}

ResultSet TInventario::RelAjusteInventario(int pCodInvIni, int pCodInvFin, int pTipoInv)
{
    // Both ends of the range are inclusive, so 10 to 12 covers inventories 10, 11 and 12. Only
    // those of the given TipoInventario count.
    return Banco::principal().Abrir(
        somasDeAjuste(QStringLiteral("from Inventario inv\ninner join InventarioItem itm on itm.CodInventario = inv.CodInventario\n"),
                      QStringLiteral("itm.CodInventario >= :pCodInvIni and itm.CodInventario <= :pCodInvFin"
                                     " and inv.TipoInventario = :pTipoInv")),
        {{"pCodInvIni", pCodInvIni}, {"pCodInvFin", pCodInvFin}, {"pTipoInv", pTipoInv}});
}

// Only finalized inventories are listed. The inner joins on address, address type and sector drop
// any item whose Localizacao has no row in TbEndereco. The left joins keep items with no final
// count, and those show QtdContagem as NULL.
ResultSet TInventario::InventarioResumo(const QDate &DtInicial, const QDate &DtFinal, std::optional<qint64> vProduto,
                                        std::optional<int> vTipo)
{
    // Each filter is a fixed fragment with a bound value, added only when given.
    QString filtro;
    Parametros parametros;
    // An invalid (null) date means no bound on that side. With only DtInicial valid, the filter is
    // just "and inv.Data >= :pDtInicial".
    if (DtInicial.isValid()) {
        filtro += QStringLiteral("\n  and inv.Data >= :pDtInicial");
        parametros.emplace_back("pDtInicial", DtInicial);
    }
    if (DtFinal.isValid()) {
        filtro += QStringLiteral("\n  and inv.Data <= :pDtFinal");
        parametros.emplace_back("pDtFinal", DtFinal);
    }
    if (vProduto) {
        filtro += QStringLiteral("\n  and prd.CdProduto = :pCdProduto");
        parametros.emplace_back("pCdProduto", *vProduto);
    }
    if (vTipo) {
        filtro += QStringLiteral("\n  and inv.TipoInventario = :pTipoInventario");
        parametros.emplace_back("pTipoInventario", *vTipo);
    }
    // The status and type captions come from CaseStatusBancada and CaseTipo. filtro is appended
    // last, after the where clause, so each fragment starts with "and".
    return Banco::segunda().Abrir(
        QStringLiteral("select inv.CodInventario, inv.Data, inv.Inicio, inv.Termino,\n    ")
            + CaseStatusBancada(QStringLiteral("inv.Status"), DescricaoStatusBancada(-1))
            + QStringLiteral(" as Status,\n    ") + CaseTipo(QStringLiteral("inv.TipoInventario"), DescricaoTipo(-1))
            + QStringLiteral(" as TipoInventario,\n"
                             "    prd.CdProduto, prd.NmProduto as Produto, itm.Localizacao, TpEnd.NmEnderecoTipo as TipoEndereco,\n"
                             "    itm.QtdEstoque, cnt.QtdContagem\n"
                             "from Inventario inv\n"
                             "inner join InventarioItem itm on itm.CodInventario = inv.CodInventario\n"
                             "left join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem\n"
                             "left join InventarioContagem cnt on fnl.CodContagem = cnt.CodContagem\n"
                             "inner join TbProduto prd on itm.CodProduto = prd.CdProduto\n"
                             "inner join TbEndereco edr on itm.Localizacao = edr.NmEndereco\n"
                             "inner join TbEnderecoTipo TpEnd on TpEnd.CdEnderecoTipo = edr.CdEnderecoTipo\n"
                             "inner join TbEnderecoSetor tpo on tpo.CdEnderecoSetor = edr.CdEnderecoSetor\n")
            + Sql(QStringLiteral("where inv.Status = {Finalizado}"))
            + filtro,
        parametros);
}
