/*
 * Builds and runs the read-only SQL behind the inventory screens: an inventory's scope (its
 * addresses or products), its item lists, a management view of counted differences, and the
 * lookups used while entering counts. Each method puts a statement together and passes it, with
 * named parameters, to Abrir on either the principal or the second connection, then returns the
 * ResultSet. The two item lists share one union shape. The first part lists scope entries that
 * have no InventarioItem yet, with zeroed count columns named by ColunasItens. The second part,
 * from sqlItensContados, lists existing items with their final count and divergence history. Text
 * that depends on the dialect, such as casting a code to text, comes from the connection's
 * SqlDialect.
 */
#include "TInventario.h"

#include "CodigoBarras.h"
#include "Conexao.h"
#include "Erro.h"
#include "InventarioCodigos.h"
#include "TdmPrincipal.h"
#include "TEnderecoTipo.h"

using namespace InventarioCodigos;

namespace {

using Banco::principal;
using Banco::segunda;

// A typed product code: the number, or nothing when the text is not one.
std::optional<qint64> codigoProduto(const QString &texto)
{
    bool ok = false;
    const qint64 codigo = texto.trimmed().toLongLong(&ok);
    // Negative numbers are rejected along with text that does not parse: " 42 " gives 42, while
    // "-5" and "4x" give nothing.
    return ok && codigo >= 0 ? std::optional<qint64>(codigo) : std::nullopt;
}

// The second half of the union behind both item lists: the inventory's items with their standing count and reason.
QString sqlItensContados(const SqlDialect &d, const QString &juncaoProduto, const QString &juncaoTipo, const QString &tipo,
                         const QString &parametro)
{
    // The seventeen columns must stay position for position in step with ColunasItens, because the
    // first part of the union names them. The caller's joins must define the tpo, prd and grp
    // aliases; juncaoTipo goes first. Because the final count, count and history are left joins,
    // an item with no final count still appears, with QtdContagem 0 and a null number, date and
    // user.
    return QStringLiteral("select itm.CodInventarioItem, ") + d.comoTexto(QStringLiteral("prd.COD_PROD"))
           + QStringLiteral(", prd.DESCRICAO, grp.DESCRICAO, prd.LOCALIZACAO, itm.Localizacao, ") + tipo
           + QStringLiteral(", itm.Lote, itm.DtFabricacao, itm.DtVencimento, itm.QtdEstoque, itm.Status,"
                            " coalesce(cnt.QtdContagem, 0), cnt.NumeroContagem, cnt.DataHora, cnt.Usuario, hd.Historico\n"
                            "from InventarioItem itm\n")
           + juncaoTipo + juncaoProduto
           + QStringLiteral("  left join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem\n"
                            "  left join InventarioContagem cnt on cnt.CodContagem = fnl.CodContagem\n"
                            "  left join TbHistoricoDivergencia hd on hd.CdHistorico = fnl.CdHistorico\n"
                            "where itm.CodInventario = :")
           + parametro;
}

// Column names of the item lists, set on the first part of the union.
const char *const ColunasItens = " as CodInventarioItem, %1 as CodProduto, %2 as Produto, %3 as Fabricante, %4 as EndProduto,"
                                 " %5 as Localizacao, %6 as Tipo, %7 as Lote, %8 as DtFabricacao, %9 as DtVencimento,"
                                 " %10 as QtdEstoque, 0 as Status, 0 as QtdContagem, NULL as NumeroContagem,"
                                 " NULL as DataHora, NULL as Usuario, '' as Historico\n";

}

// ---------------------------------------------------------------- scope views

ResultSet TInventario::PegarEnderecoInventario(int pCodigo)
{
    // Inner joins drop any scope address missing from ENDERECO or TIPO. The replenishment type
    // text comes from TEnderecoTipo::SqlTipoEndereco.
    return segunda().Abrir(QStringLiteral("select inv.Localizacao, tpo.DESCRICAO as Tipo, ") + TEnderecoTipo::SqlTipoEndereco(QStringLiteral("tpo.TIPO_REP"))
                               + QStringLiteral(" as TipoRep\n"
                                                "from InventarioEndereco inv\n"
                                                "  inner join ENDERECO edc on inv.Localizacao = edc.LOCALIZACAO\n"
                                                "  inner join TIPO tpo on edc.COD_TIPO = tpo.COD_TIPO\n"
                                                "where inv.CodInventario = :CodInventario\n"
                                                "order by inv.Localizacao"),
                           {{"CodInventario", pCodigo}});
}

ResultSet TInventario::PegarProdutoInventario(int pCodigo)
{
    // The left join with coalesce keeps products that have no item yet (null status counts as 0)
    // and those whose items are at status 0 or 1. There is no distinct, so a product with several
    // such items returns one row per item.
    return segunda().Abrir(QStringLiteral("select inv.CodProduto, prd.nmProduto as Produto, prd.nmFabricante as Fabricante,"
                                          " prd.nmEndereco as Localizacao\n"
                                          "from InventarioProduto inv\n"
                                          "  inner join vwProduto prd on prd.cdProduto = inv.CodProduto\n"
                                          "  left join InventarioItem itm on itm.CodInventario = inv.CodInventario and itm.CodProduto = inv.CodProduto\n"
                                          "where inv.CodInventario = :CodInventario and coalesce(itm.Status, 0) in (0, 1)\n"
                                          "order by inv.CodProduto"),
                           {{"CodInventario", pCodigo}});
}

// Distinct leaves one row per address and item status. An address with items at both 0 and 1
// therefore appears twice, while an address with no item appears once, with status 0.
ResultSet TInventario::PegarEnderecoInventarioContagem(int pCodigo)
{
    // "+" keeps SQLite on the address index: the inventory's own index would be scanned
    // once per scope address.
    return segunda().Abrir(QStringLiteral("select distinct inv.Localizacao, tpo.DESCRICAO as Tipo, ")
                               + TEnderecoTipo::SqlTipoEndereco(QStringLiteral("tpo.TIPO_REP"), true)
                               + QStringLiteral(" as TipoRep, coalesce(itm.Status, 0) as Status\n"
                                                "from InventarioEndereco inv\n"
                                                "  inner join ENDERECO edc on inv.Localizacao = edc.LOCALIZACAO\n"
                                                "  inner join TIPO tpo on edc.COD_TIPO = tpo.COD_TIPO\n"
                                                "  left join InventarioItem itm on itm.Localizacao = inv.Localizacao"
                                                " and itm.CodInventario = inv.CodInventario\n"
                                                "where inv.CodInventario = :pCodInventario and coalesce(itm.Status, 0) in (0, 1)\n"
                                                "order by inv.Localizacao"),
                           {{"pCodInventario", pCodigo}});
}

// ---------------------------------------------------------------- item views

ResultSet TInventario::PegarItensEndereco(int pCodigo)
{
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    // TIPO_REP 'N' marks a pallet address; every other value is treated as picking.
    const QString pallet = QStringLiteral("tpo.TIPO_REP = 'N'");
    // A picking address shows the product assigned to it, a pallet address the stock's product.
    const QString doPicking = QStringLiteral("(select %1 from tbProduto tp inner join tbEndereco te on te.cdEndereco = tp.cdEndereco"
                                             " where te.nmEndereco = inv.Localizacao)");
    // CodProduto as text. On a pallet it is the stock row's product. Otherwise it is the product
    // whose tbProduto address has the same name as the scope address; this yields null when no
    // product is assigned there.
    const QString codigo = QStringLiteral("case when ") + pallet + QStringLiteral(" then ") + d.comoTexto(QStringLiteral("est.COD_PROD"))
                           + QStringLiteral(" else ") + doPicking.arg(d.comoTexto(QStringLiteral("tp.cdProduto"))) + QStringLiteral(" end");
    const QString produto = QStringLiteral("case when ") + pallet + QStringLiteral(" then prd.DESCRICAO else ")
                            + doPicking.arg(QStringLiteral("tp.nmProduto")) + QStringLiteral(" end");
    // The first call to arg fills %1 to %9, leaving %10 as the lowest remaining placeholder for
    // the second call. The first part lists scope addresses with no item yet, one row per ESTOQUE
    // row, or a single row with null stock for an empty address. The named parameter is used three
    // times but is bound once.
    const QString sql =
        QStringLiteral("select 0")
        + QString::fromLatin1(ColunasItens)
              .arg(codigo, produto, QStringLiteral("grp.DESCRICAO"), QStringLiteral("prd.LOCALIZACAO"), QStringLiteral("inv.Localizacao"),
                   TEnderecoTipo::SqlTipoEndereco(QStringLiteral("tpo.TIPO_REP")), QStringLiteral("est.LOTE"), QStringLiteral("est.DTFAB"),
                   QStringLiteral("est.DTVENCTO"))
              .arg(QStringLiteral("CAST(est.QUANTIDADE AS int)"))
        + QStringLiteral("from InventarioEndereco inv\n"
                         "  inner join ENDERECO edc on inv.Localizacao = edc.LOCALIZACAO\n"
                         "  inner join TIPO tpo on edc.COD_TIPO = tpo.COD_TIPO\n"
                         "  left join ESTOQUE est on inv.Localizacao = est.LOCALIZACAO\n"
                         "  left join PRODUTO prd on est.COD_PROD = prd.COD_PROD\n"
                         "  left join GRUPO grp on grp.COD_GRUPO = prd.COD_GRUPO\n"
                         "where inv.CodInventario = :pCodInventario\n"
                         "  and inv.Localizacao not in (select itm.Localizacao from InventarioItem itm"
                         " where itm.CodInventario = :pCodInventario)\n"
                         "union\n")
        + sqlItensContados(d,
                           QStringLiteral("  left join PRODUTO prd on itm.CodProduto = prd.COD_PROD\n"
                                          "  left join GRUPO grp on grp.COD_GRUPO = prd.COD_GRUPO\n"),
                           QStringLiteral("  inner join ENDERECO edc on itm.Localizacao = edc.LOCALIZACAO\n"
                                          "  inner join TIPO tpo on edc.COD_TIPO = tpo.COD_TIPO\n"),
                           TEnderecoTipo::SqlTipoEndereco(QStringLiteral("tpo.TIPO_REP")), QStringLiteral("pCodInventario"))
        + QStringLiteral("\norder by 6, 2, 8");
    // "union" without "all" also removes identical rows. Rows are ordered by columns 6, 2 and 8:
    // address, then product code, then lot.
    return c.Abrir(sql, {{"pCodInventario", pCodigo}});
}

ResultSet TInventario::PegarItensProduto(int pCodigo)
{
    Conexao &c = principal();
    // This runs on the principal connection, which also provides the dialect used to cast the
    // product code to text.
    const SqlDialect &d = c.dialeto();
    // The type of an item comes from the stock row of its product at its address.
    const QString tipoDoEstoque = QStringLiteral(
        "case when exists (select 1 from ESTOQUE est inner join TIPO tpo on est.COD_TIPO = tpo.COD_TIPO"
        " where est.COD_PROD = itm.CodProduto and est.LOCALIZACAO = itm.Localizacao and tpo.TIPO_REP = 'N')"
        " then 'Pallet' else 'Flowrack' end");
    // The first part lists scope products with no item yet, one row per stock row of the product
    // at any address. A product with no stock still gives a single row with null address and lot.
    // Its inner joins drop products missing from PRODUTO or GRUPO.
    const QString sql =
        QStringLiteral("select 0")
        + QString::fromLatin1(ColunasItens)
              .arg(d.comoTexto(QStringLiteral("prd.COD_PROD")), QStringLiteral("prd.DESCRICAO"), QStringLiteral("grp.DESCRICAO"),
                   QStringLiteral("prd.LOCALIZACAO"), QStringLiteral("est.LOCALIZACAO"), TEnderecoTipo::SqlTipoEndereco(QStringLiteral("tpo.TIPO_REP")),
                   QStringLiteral("est.LOTE"), QStringLiteral("est.DTFAB"), QStringLiteral("est.DTVENCTO"))
              .arg(QStringLiteral("CAST(est.QUANTIDADE AS int)"))
        + QStringLiteral("from InventarioProduto inv\n"
                         "  inner join PRODUTO prd on inv.CodProduto = prd.COD_PROD\n"
                         "  inner join GRUPO grp on grp.COD_GRUPO = prd.COD_GRUPO\n"
                         "  left join ESTOQUE est on inv.CodProduto = est.COD_PROD\n"
                         "  left join TIPO tpo on est.COD_TIPO = tpo.COD_TIPO\n"
                         "where inv.CodInventario = :CodInventario1\n"
                         "  and not exists (select 1 from InventarioItem itm1 where itm1.CodInventario = inv.CodInventario"
                         " and itm1.CodProduto = inv.CodProduto)\n"
                         "union\n")
        + sqlItensContados(d,
                           QStringLiteral("  inner join PRODUTO prd on itm.CodProduto = prd.COD_PROD\n"
                                          "  inner join GRUPO grp on grp.COD_GRUPO = prd.COD_GRUPO\n"),
                           QString(), tipoDoEstoque, QStringLiteral("CodInventario2"))
        + QStringLiteral("\norder by 2, 6, 8");
    // The two placeholder names each get the same inventory code. The empty juncaoTipo leaves the
    // counted half without a TIPO join, since its type comes from tipoDoEstoque. That expression
    // gives 'Flowrack' also when no stock row exists. Rows are ordered by product, address and
    // lot.
    return c.Abrir(sql, {{"CodInventario1", pCodigo}, {"CodInventario2", pCodigo}});
}

ResultSet TInventario::PegarItensGerencial(int pCodigo)
{
    Conexao &c = segunda();
    const SqlDialect &d = c.dialeto();
    // Items whose product the legacy table lacks are named by the product of their address.
    const QString doEndereco = QStringLiteral("(select %1 from vwProduto vp where vp.nmEndereco = itm.Localizacao)");
    // The inner joins keep only items that have a final count. QtdDiferenca is the counted
    // quantity minus the stock: stock 10 and count 7 give -3. When PRODUTO lacks the item's
    // product, its code and name come from the vwProduto row whose address matches the item's
    // address.
    return c.Abrir(QStringLiteral("select itm.CodInventarioItem, itm.Localizacao,"
                                  " case when prd.COD_PROD is null then ")
                       + doEndereco.arg(d.comoTexto(QStringLiteral("vp.cdProduto"))) + QStringLiteral(" else ")
                       + d.comoTexto(QStringLiteral("prd.COD_PROD"))
                       + QStringLiteral(" end as CodProduto, case when prd.COD_PROD is null then ") + doEndereco.arg(QStringLiteral("vp.nmProduto"))
                       + QStringLiteral(" else prd.DESCRICAO end as Produto, itm.Lote, itm.DtVencimento, itm.QtdEstoque,"
                                        " (cnt.QtdContagem - itm.QtdEstoque) as QtdDiferenca\n"
                                        "from InventarioItem itm\n"
                                        "  inner join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem\n"
                                        "  inner join InventarioContagem cnt on cnt.CodContagem = fnl.CodContagem\n"
                                        "  left join PRODUTO prd on itm.CodProduto = prd.COD_PROD\n"
                                        "where itm.CodInventario = :pCodInventario\n"
                                        "order by itm.Localizacao"),
                   {{"pCodInventario", pCodigo}});
}

// ---------------------------------------------------------------- search and count-entry lookups

ResultSet TInventario::PesquisarInventario(CriterioPesquisaInventario pCriterio, const QString &pTexto, const QDate &pData,
                                           int pStatus, int pTipoInventario)
{
    // Delegates every argument unchanged to TDmCadastroGeral::PesquisarInventarios.
    return TDmCadastroGeral::PesquisarInventarios(pCriterio, pTexto, pData, pStatus, pTipoInventario);
}

ResultSet TInventario::PesquisarProdutoContagem(const QString &pCodigo, const QString &pEan)
{
    // The code and the bar code are two indexed lookups joined by a union: an "or" across the
    // product and its bar codes would read every product.
    const std::optional<qint64> codigo = codigoProduto(pCodigo);
    // A null result means there is no bar code to search, so the bar-code part is left out.
    const QVariant ean = CodigoBarras::SemZeros(pEan);
    QStringList achados;
    Parametros parametros;
    if (codigo) {
        // The typed code becomes a one-row select, cast to BIGINT so it has the same type as the
        // bar-code part of the union.
        achados << QStringLiteral("select CAST(:pCodigo AS BIGINT)");
        parametros.emplace_back("pCodigo", *codigo);
    }
    if (!ean.isNull()) {
        achados << CodigoBarras::ProdutosComEan(QStringLiteral("pEan"));
        // Parameters are added only alongside their part, so each statement binds exactly the
        // names it uses.
        parametros.emplace_back("pEan", ean);
    }
    // With neither a code nor a bar code, the list holds a single NULL. "in (select NULL)" matches
    // no product, so the result is empty rather than a syntax error from "in ()". For example,
    // code "123" with no usable bar code gives "in (select CAST(:pCodigo AS BIGINT))".
    if (achados.isEmpty())
        achados << QStringLiteral("select CAST(NULL AS BIGINT)");
    return segunda().Abrir(QStringLiteral("select prd.cdProduto, prd.nmProduto, prd.nmFabricante, prd.nmEndereco\n"
                                          "from vwProduto prd\n"
                                          "where prd.cdProduto in (")
                               + achados.join(QStringLiteral(" union ")) + u')',
                           parametros);
}

ResultSet TInventario::PesquisarLocalizacaoContagem(const QString &pCodProduto, const QString &pLocalizacao)
{
    // Without a product (an address counted empty) the address comes back without lots.
    return segunda().Abrir(QStringLiteral("select te.nmEndereco, tp.nmEnderecoTipo as Tipo, lt.nmLote, lt.dtFabricacao, lt.dtVencimento,"
                                          " est.qtLote as QtdEstoque\n"
                                          "from tbEndereco te\n"
                                          "  inner join tbEnderecoTipo tp on tp.cdEnderecoTipo = te.cdEnderecoTipo\n"
                                          "  left join tbEstoqueProducao est on est.cdEndereco = te.cdEndereco"
                                          " and est.cdLote in (select l.cdLote from tbLote l where l.cdProduto = :pCdProduto)\n"
                                          "  left join tbLote lt on lt.cdLote = est.cdLote\n"
                                          "where te.nmEndereco = :pLocalizacao\n"
                                          "order by lt.nmLote"),
                           {{"pCdProduto", codigoProduto(pCodProduto).value_or(-1)}, {"pLocalizacao", pLocalizacao.trimmed()}});
}

ResultSet TInventario::PesquisarEstoqueContagem(const QString &pCodProduto, const QString &pLocalizacao)
{
    // Unlike PesquisarLocalizacaoContagem, the joins here are inner. An unknown address, or one
    // holding none of the product's lots, gives no rows at all, and only stocked lots of the
    // product are listed.
    return segunda().Abrir(QStringLiteral("select te.nmEndereco, tpe.nmEnderecoTipo as Tipo, tbl.nmLote, tbl.dtFabricacao, tbl.dtVencimento,"
                                          " coalesce(estq.qtLote, 0) as qtdEstoque\n"
                                          "from tbEndereco te\n"
                                          "  inner join tbEnderecoTipo tpe on tpe.cdEnderecoTipo = te.cdEnderecoTipo\n"
                                          "  inner join tbEstoqueProducao estq on estq.cdEndereco = te.cdEndereco\n"
                                          "  inner join tbLote tbl on tbl.cdLote = estq.cdLote and tbl.cdProduto = :pCdProduto\n"
                                          "where te.nmEndereco = :pLocalizacao\n"
                                          "order by tbl.nmLote"),
                           {{"pCdProduto", codigoProduto(pCodProduto).value_or(-1)}, {"pLocalizacao", pLocalizacao.trimmed()}});
}
