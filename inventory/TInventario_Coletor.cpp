/*
 * Queries for the handheld collector screens, all read through Banco::segunda(). They list the
 * addresses holding a product's lots, the counted items at an address, and a product's lots at one
 * address. PesqProdColetor searches a typed product or bar code at an address. Two of its queries
 * share the ProdutosPesquisados fragment, and the typed codes go through codigoProduto, so a
 * non-numeric code matches nothing. When the typed address equals EnderecoEspera, stock is read
 * from TbEstoqueEspera instead of the address.
 */
#include "TInventario.h"

#include "CodigoBarras.h"
#include "Conexao.h"
#include "TdmPrincipal.h"

namespace {

using Banco::segunda;

// PesqProdColetor compares the trimmed address against this text to choose the waiting-stock
// query.
const QString EnderecoEspera = QStringLiteral("99999999");

// A product code typed as text: NULL (matching nothing) when it is not a number.
QVariant codigoProduto(const QString &texto)
{
    bool ok = false;
    const qint64 codigo = texto.trimmed().toLongLong(&ok);
    // " 123 " gives 123 and "12a" gives a typed null, so the comparison finds no product.
    return ok ? QVariant(codigo) : QVariant(QMetaType(QMetaType::LongLong));
}

// Products with the typed code or bar code (leading zeros ignored on both sides), with
// their own picking address.
const QString ProdutosPesquisados = QStringLiteral(
    "Prod as (\n"
    "    select distinct prd.CdProduto as CodProduto, prd.NmProduto as Produto, edr.NmEndereco as Localizacao, prd.CdEndereco\n"
    "    from TbProduto prd\n"
    "    left join TbEndereco edr on edr.CdEndereco = prd.CdEndereco\n"
    "    where prd.CdProduto = :pCdProduto\n"
    "       or prd.CdProduto in (") + CodigoBarras::ProdutosComEan(QStringLiteral("pEan")) + QStringLiteral("))");

}

ResultSet TInventario::ListaEndColetor(int pCodInventario, qint64 pCdProduto)
{
    // One row for each production lot of the product. Addresses where this inventory already has
    // an item of the product in status 2 are skipped. QtdContagem is a NULL integer column for the
    // screen to fill in.
    return segunda().Abrir(
        QStringLiteral("select tend.NmEndereco, tp.NmEnderecoTipo, lt.NmLote as Lote, CAST(NULL AS INTEGER) as QtdContagem\n"
                       "from TbEstoqueProducao est\n"
                       "inner join TbLote lt on lt.CdLote = est.CdLote and lt.CdProduto = :pCdProduto\n"
                       "left join TbEndereco tend on tend.CdEndereco = est.CdEndereco\n"
                       "left join TbEnderecoTipo tp on tp.CdEnderecoTipo = tend.CdEnderecoTipo\n"
                       "where not exists (select 1 from InventarioItem itm\n"
                       "    where itm.CodInventario = :pCodInventario and itm.CodProduto = :pCdProduto\n"
                       "      and itm.Localizacao = tend.NmEndereco and itm.Status = 2)\n"
                       "order by tend.NmEndereco, QtdContagem, Lote"),
        {{"pCodInventario", pCodInventario}, {"pCdProduto", pCdProduto}});
}

ResultSet TInventario::ListaProdColetor(int pCodInventario, const QString &pLocalizacao)
{
    // The inner joins to the final count leave out items that have no final count. Only items in
    // status 1 or 2 are returned.
    return segunda().Abrir(
        QStringLiteral("select itm.CodProduto, prd.NmProduto as Produto, itm.Lote, itm.DtFabricacao, itm.DtVencimento,\n"
                       "    itm.QtdEstoque, cnt.QtdContagem, itm.Status\n"
                       "from InventarioItem itm\n"
                       "inner join TbProduto prd on prd.CdProduto = itm.CodProduto\n"
                       "inner join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem\n"
                       "inner join InventarioContagem cnt on cnt.CodContagem = fnl.CodContagem\n"
                       "where itm.CodInventario = :pCodInventario and itm.Localizacao = :pLocalizacao and itm.Status in (1, 2)"),
        {{"pCodInventario", pCodInventario}, {"pLocalizacao", pLocalizacao.trimmed().left(255)}});
}

ResultSet TInventario::PesqEndColetor(const QString &pCdProduto, const QString &pLocalizacao)
{
    // The address is compared whole: a longer typed text is no address at all.
    return segunda().Abrir(
        QStringLiteral("with TempEnd as (\n"
                       "    select edr.CdEndereco, edr.NmEndereco, tp.NmEnderecoTipo\n"
                       "    from TbEndereco edr\n"
                       "    inner join TbEnderecoTipo tp on tp.CdEnderecoTipo = edr.CdEnderecoTipo\n"
                       "    where edr.NmEndereco = :pLocalizacao),\n"
                       "Producao as (\n"
                       "    select ep.CdEndereco, lt.NmLote, lt.DtFabricacao, lt.DtVencimento, ep.QtLote\n"
                       "    from TbEstoqueProducao ep\n"
                       "    inner join TbLote lt on lt.CdLote = ep.CdLote\n"
                       "    where lt.CdProduto = :pCdProduto and ep.CdEndereco in (select CdEndereco from TempEnd))\n"
                       "select te.NmEndereco, te.NmEnderecoTipo, prod.NmLote, prod.DtFabricacao, prod.DtVencimento,\n"
                       "    prod.QtLote as QtdEstoque\n"
                       "from TempEnd te\n"
                       "left join Producao prod on prod.CdEndereco = te.CdEndereco\n"
                       "order by prod.NmLote"),
        {{"pCdProduto", codigoProduto(pCdProduto)}, {"pLocalizacao", pLocalizacao.trimmed().left(255)}});
}

ResultSet TInventario::PesqProdColetor(const QString &pCdProduto, const QString &pEan, const QString &pLocalizacao,
                                       int pCodInventario)
{
    // The cut address is both bound and compared with EnderecoEspera.
    const QString localizacao = pLocalizacao.trimmed().left(255);
    const Parametros parametros{{"pCdProduto", codigoProduto(pCdProduto)},
                                {"pEan", CodigoBarras::SemZeros(pEan)},
                                {"pLocalizacao", localizacao},
                                {"pCodInventario", pCodInventario}};
    // The waiting stock belongs to no address, so each product found is joined to all its waiting
    // lots. Their Localizacao is the product's own picking address.
    if (localizacao == EnderecoEspera)
        return segunda().Abrir(
            QStringLiteral("with ") + ProdutosPesquisados
                + QStringLiteral(",\nEspera as (\n"
                                 "    select lt.CdProduto, lt.NmLote, lt.DtFabricacao, lt.DtVencimento, esp.QtLote\n"
                                 "    from TbEstoqueEspera esp\n"
                                 "    inner join TbLote lt on lt.CdLote = esp.CdLote\n"
                                 "    where lt.CdProduto in (select CodProduto from Prod))\n"
                                 "select p.CodProduto, p.Produto, p.Localizacao, p.CdEndereco, e.NmLote, e.DtFabricacao,\n"
                                 "    e.DtVencimento, e.QtLote as QtdEstoque\n"
                                 "from Prod p\n"
                                 "left join Espera e on e.CdProduto = p.CodProduto\n"
                                 "order by p.Localizacao"),
            parametros);

    // Stock at the address, plus positions counted in the inventory that the legacy stock
    // does not know.
    return segunda().Abrir(
        QStringLiteral("with ") + ProdutosPesquisados
            + QStringLiteral(",\nEstoq as (\n"
                             "    select lt.CdProduto, lt.NmLote, lt.DtFabricacao, lt.DtVencimento, ep.QtLote\n"
                             "    from TbEstoqueProducao ep\n"
                             "    inner join TbLote lt on lt.CdLote = ep.CdLote\n"
                             "    inner join TbEndereco edr on edr.CdEndereco = ep.CdEndereco\n"
                             "    where edr.NmEndereco = :pLocalizacao and lt.CdProduto in (select CodProduto from Prod))\n"
                             "select p.CodProduto, p.Produto, p.Localizacao, p.CdEndereco, e.NmLote, e.DtFabricacao,\n"
                             "    e.DtVencimento, e.QtLote as QtdEstoque\n"
                             "from Prod p\n"
                             "left join Estoq e on e.CdProduto = p.CodProduto\n"
                             "union\n"
                             "select itm.CodProduto, prd.NmProduto, itm.Localizacao, edr.CdEndereco, itm.Lote, itm.DtFabricacao,\n"
                             "    itm.DtVencimento, itm.QtdEstoque\n"
                             "from InventarioItem itm\n"
                             "inner join TbProduto prd on prd.CdProduto = itm.CodProduto\n"
                             "left join TbEndereco edr on edr.NmEndereco = itm.Localizacao\n"
                             "where itm.CodInventario = :pCodInventario and itm.CodProduto = :pCdProduto\n"
                             "  and not exists (select 1 from ESTOQUE est where est.COD_PROD = itm.CodProduto\n"
                             "      and est.LOCALIZACAO = itm.Localizacao and coalesce(est.LOTE, '') = coalesce(itm.Lote, ''))\n"
                             "order by Localizacao, DtVencimento"),
        parametros);
}
