/*
 * Builds read-only reports used to choose and follow inventories. They cover shortages over a
 * period (daily and geographic), negative stock, addresses still waiting to be counted, the
 * progress of open geographic inventories, and stock listed by location, lot or product. Each
 * method assembles one SQL text from fixed pieces plus optional filters. Sector codes are written
 * into the text as integers, while the address type is bound as a parameter only when one is
 * given. onde() drops empty conditions. The shortage and progress reports read the principal
 * connection, and the stock listings read the segunda one.
 */
#include "TInventario.h"

#include "Conexao.h"
#include "InventarioCodigos.h"
#include "TInventario_Interno.h"
#include "TPadrao.h"
#include "TdmPrincipal.h"

#include <QStringList>

namespace {

using Banco::principal;
using Banco::segunda;
using InventarioCodigos::Sql;

// "<column> in (1, 2, 3)" from the sector codes (integers written by this code, never
// typed text); empty when every sector counts.
QString setoresEm(const QString &coluna, const QList<int> &setores)
{
    // Example: {3, 7} gives "ve.CdEnderecoSetor in (3, 7)"; an empty list gives "", which onde()
    // then drops.
    if (setores.isEmpty())
        return QString();
    QStringList codigos;
    for (int setor : setores)
        codigos << QString::number(setor);
    return coluna + QStringLiteral(" in (") + codigos.join(QStringLiteral(", ")) + u')';
}

// Both ends of an analysed period must be dates.
void conferirPeriodo(const QDate &inicial, const QDate &final)
{
    // Only validity is checked. An initial date after the final one passes and simply matches no
    // rows in the between filters.
    if (!inicial.isValid() || !final.isValid())
        InventarioInterno::padrao().LogErro(QStringLiteral("Período inválido: informe a data inicial e a data final."));
}

// The WHERE clause of the given conditions (empty ones skipped).
QString onde(const QStringList &condicoes)
{
    QStringList presentes;
    for (const QString &c : condicoes)
        if (!c.isEmpty())
            presentes << c;
    // Example: {"", "x", "y"} gives "\nwhere x\n  and y"; when every condition is empty nothing is
    // appended, so the query is not filtered.
    return presentes.isEmpty() ? QString() : QStringLiteral("\nwhere ") + presentes.join(QStringLiteral("\n  and "));
}

// The address type filter: empty = both types.
QString tipoEndereco(const QString &pEnderecoTipo)
{
    return pEnderecoTipo.isEmpty() ? QString() : QStringLiteral("ve.NmEnderecoTipo = :pEnderecoTipo");
}

// The type parameter is bound only when tipoEndereco put it in the statement.
Parametros comTipo(Parametros pParametros, const QString &pEnderecoTipo)
{
    // This must test emptiness exactly as tipoEndereco does, so the placeholder and its value are
    // always present together. The text is cut to 255 characters.
    if (!pEnderecoTipo.isEmpty())
        pParametros.push_back({"pEnderecoTipo", pEnderecoTipo.left(255)});
    return pParametros;
}

// The candidate columns of the shortage analyses, for an address ve and a product prd.
const QString ColunasCandidato = QStringLiteral(
    "prd.CdProduto, prd.NmProduto, ve.CdEndereco, ve.NmEndereco, ve.CdEnderecoSetor, ve.NmEnderecoSetor, ve.NmEnderecoTipo");

}

ResultSet TInventario::DiarioFaltas(const QDate &PdataInicial, const QDate &pDataFinal, const QString &pEnderecoTipo,
                                   const QList<int> &pSetor)
{
    // The rows are products at their own picking address: the address type is not a filter.
    Q_UNUSED(pEnderecoTipo)
    conferirPeriodo(PdataInicial, pDataFinal);
    // tmpSaidas holds the requested lines of the period with the product's own address from
    // vwProduto. The inner joins keep only shipments whose type, client and route exist.
    // tmpProdutos sums the attended quantity per shipment and product, treating volumes with
    // status 1 to 5 as nothing attended. Picking adds up requested minus attended, using only the
    // lines where that is positive. Example: 10 requested and 6 attended adds 4, while 5 requested
    // and 5 attended adds nothing. A sector filter discards rows whose address is not found in
    // vEndereco.
    return principal().Abrir(
        QStringLiteral("with tmpSaidas as (\n"
                       "    select sai.cdSaida, tmp.cdProduto, vwp.CdEndereco, tmp.qtSolicitada\n"
                       "    from tbSaida sai\n"
                       "    inner join tbSaidaTipo sti on sti.cdSaidaTipo = sai.cdSaidaTipo\n"
                       "    inner join tbCliente cli on cli.cdCliente = sai.cdCliente\n"
                       "    inner join tbRota rot on rot.cdRota = cli.cdRota\n"
                       "    inner join tbSaidaProduto tmp on tmp.cdSaida = sai.cdSaida\n"
                       "    inner join vwProduto vwp on vwp.cdProduto = tmp.cdProduto\n"
                       "    where sai.dtSaida between :pDataInicial and :pDataFinal),\n"
                       "tmpProdutos as (\n"
                       "    select vol.cdSaida, vpr.cdProduto, SUM(vpr.qtSolicitada) as qtSolicitada,\n"
                       "        SUM(case when vol.cdVolumeStatus in (1, 2, 3, 4, 5) then 0 else coalesce(vpr.qtAtendida, 0) end)"
                       " as qtAtendida\n"
                       "    from tbSaidaVolume vol\n"
                       "    inner join tbSaidaVolumeProduto vpr on vpr.cdVolume = vol.cdVolume\n"
                       "    where vol.cdSaida in (select cdSaida from tmpSaidas)\n"
                       "    group by vol.cdSaida, vpr.cdProduto),\n"
                       "Picking as (\n"
                       "    select s.cdProduto, s.CdEndereco, SUM(s.qtSolicitada - coalesce(p.qtAtendida, 0)) as qtFaltaTotal\n"
                       "    from tmpSaidas s\n"
                       "    left join tmpProdutos p on p.cdSaida = s.cdSaida and p.cdProduto = s.cdProduto\n"
                       "    where s.qtSolicitada > coalesce(p.qtAtendida, 0)\n"
                       "    group by s.cdProduto, s.CdEndereco)\n"
                       "select prd.CdProduto, prd.NmProduto, pk.CdEndereco, ve.NmEndereco, ve.CdEnderecoSetor, ve.NmEnderecoSetor,\n"
                       "    ve.NmEnderecoTipo, pk.qtFaltaTotal as QtFaltaTotal\n"
                       "from Picking pk\n"
                       "inner join TbProduto prd on prd.CdProduto = pk.cdProduto\n"
                       "left join vEndereco ve on ve.CdEndereco = pk.CdEndereco")
            + onde({setoresEm(QStringLiteral("ve.CdEnderecoSetor"), pSetor)}) + QStringLiteral("\norder by prd.CdProduto"),
        {{"pDataInicial", PdataInicial}, {"pDataFinal", pDataFinal}});
}

ResultSet TInventario::GeograficoFaltas(const QDate &pdataInicial, const QDate &pDataFinal, const QString &pEnderecoTipo,
                                       const QList<int> &pSetor)
{
    // Shortages are grouped first per address and lot, then per product and address, so the lots
    // of one product at one address are added together. Example: 10 requested and 7 picked gives
    // 3; the same line in a volume with status 11 gives 10. Lines where requested equals attended
    // are left out.
    conferirPeriodo(pdataInicial, pDataFinal);
    // A cancelled volume (11) misses its whole requested quantity; any other the part not picked.
    return principal().Abrir(
        QStringLiteral("with Cortes as (\n"
                       "    select vl.CdEndereco, vl.cdLote,\n"
                       "        SUM(vl.qtSolicitada - case when vol.cdVolumeStatus = 11 then vl.qtSolicitada"
                       " else coalesce(vl.qtAtendida, 0) end) as qtConferida,\n"
                       "        SUM(case when vol.cdVolumeStatus = 11 then vl.qtSolicitada else 0 end) as qtCancelada\n"
                       "    from tbSaida sai\n"
                       "    inner join tbSaidaVolume vol on vol.cdSaida = sai.cdSaida\n"
                       "    inner join tbSaidaVolumeLote vl on vl.cdVolume = vol.cdVolume\n"
                       "    where sai.dtSaida between :pDataInicial and :pDataFinal\n"
                       "      and vl.qtSolicitada <> coalesce(vl.qtAtendida, 0)\n"
                       "    group by vl.CdEndereco, vl.cdLote)\n"
                       "select ")
            + ColunasCandidato
            + QStringLiteral(", SUM(c.qtConferida + c.qtCancelada) as QtFaltaTotal\n"
                             "from Cortes c\n"
                             "inner join TbLote lt on lt.CdLote = c.cdLote\n"
                             "inner join TbProduto prd on prd.CdProduto = lt.CdProduto\n"
                             "left join vEndereco ve on ve.CdEndereco = c.CdEndereco")
            + onde({tipoEndereco(pEnderecoTipo), setoresEm(QStringLiteral("ve.CdEnderecoSetor"), pSetor)})
            + QStringLiteral("\ngroup by ") + ColunasCandidato + QStringLiteral("\norder by ve.NmEndereco, prd.NmProduto"),
        comTipo({{"pDataInicial", pdataInicial}, {"pDataFinal", pDataFinal}}, pEnderecoTipo));
}

// Only lot rows below zero are summed, so positive lots at the same address do not offset them and
// each total is negative. There is no period.
ResultSet TInventario::EstoqueNegativo(const QString &pEnderecoTipo, const QList<int> &pSetor)
{
    return principal().Abrir(QStringLiteral("select ") + ColunasCandidato
                                 + QStringLiteral(", SUM(ep.QtLote) as QtFaltaTotal\n"
                                                  "from TbEstoqueProducao ep\n"
                                                  "inner join TbLote lt on lt.CdLote = ep.CdLote\n"
                                                  "inner join vEndereco ve on ve.CdEndereco = ep.CdEndereco\n"
                                                  "inner join TbProduto prd on prd.CdProduto = lt.CdProduto")
                                 + onde({QStringLiteral("ep.QtLote < 0"), tipoEndereco(pEnderecoTipo),
                                         setoresEm(QStringLiteral("ve.CdEnderecoSetor"), pSetor)})
                                 + QStringLiteral("\ngroup by ") + ColunasCandidato,
                             comTipo({}, pEnderecoTipo));
}

// Lists addresses of open or counting inventories that have no counted item yet. The item is
// matched by location only, not by inventory code, so an item at that location from any inventory
// hides the address.
ResultSet TInventario::EnderecoPendente()
{
    return principal().Abrir(Sql(QStringLiteral(
        "select ie.CodInventario, ie.Localizacao, tpo.Mascara, tpo.NmEnderecoTipo\n"
        "from InventarioEndereco ie\n"
        "inner join Inventario inv on inv.CodInventario = ie.CodInventario\n"
        "inner join TbEndereco tend on tend.NmEndereco = ie.Localizacao\n"
        "inner join TbEnderecoTipo tpo on tpo.CdEnderecoTipo = tend.CdEnderecoTipo\n"
        "where not exists (select 1 from InventarioItem itm where itm.Localizacao = ie.Localizacao)\n"
        "  and inv.Status in ({Aberto}, {EmContagem})\n"
        "order by ie.Localizacao")));
}

// comItem is left open so that each use can add more conditions before its closing ")". Example:
// 10 geographic addresses, 4 of them with items and 3 of those with a closed item, give Pendente
// 6, Ok 3 and Recontagem 1. InvAberto, InvContag and TotCont count open inventories of every type,
// while Total through Recontagem cover geographic ones only. Ok counts an address when any of its
// items is closed.
ResultSet TInventario::AnaliseGeografico()
{
    const QString comItem = QStringLiteral("exists (select 1 from InventarioItem itm where itm.Localizacao = ie.Localizacao");
    return principal().Abrir(Sql(
        QStringLiteral("select\n"
                       "    CAST((select count(*) from Inventario where Status in ({Aberto}, {EmContagem})) AS DOUBLE PRECISION) as InvAberto,\n"
                       "    CAST((select count(*) from Inventario where Status = {EmContagem}) AS DOUBLE PRECISION) as InvContag,\n"
                       "    CAST(geo.Total AS DOUBLE PRECISION) as Total,\n"
                       "    CAST((select count(*) from InventarioEndereco ie\n"
                       "          inner join Inventario inv on inv.CodInventario = ie.CodInventario\n"
                       "          where inv.Status in ({Aberto}, {EmContagem}) and ")
            + comItem
            + QStringLiteral(")) AS DOUBLE PRECISION) as TotCont,\n"
                             "    CAST(coalesce(geo.Pendente, 0) AS DOUBLE PRECISION) as Pendente,\n"
                             "    CAST(coalesce(geo.Ok, 0) AS DOUBLE PRECISION) as Ok,\n"
                             "    CAST(coalesce(geo.Contado, 0) - coalesce(geo.Ok, 0) AS DOUBLE PRECISION) as Recontagem\n"
                             "from (select count(*) as Total,\n"
                             "        SUM(case when not ")
            + comItem + QStringLiteral(") then 1 else 0 end) as Pendente,\n        SUM(case when ") + comItem
            + QStringLiteral(") then 1 else 0 end) as Contado,\n        SUM(case when ") + comItem
            + QStringLiteral(" and itm.Status = {Fechado}) then 1 else 0 end) as Ok\n"
                             "    from InventarioEndereco ie\n"
                             "    inner join Inventario inv on inv.CodInventario = ie.CodInventario\n"
                             "    where inv.Status in ({Aberto}, {EmContagem}) and inv.TipoInventario = {Geografico}) geo")));
}

// Only counts whose DataHora falls on today are included, with both dates written through the
// connection's dialect. Contagem is the number of count rows and Sku their summed QtdContagem,
// listed from the user with the fewest counts upward.
ResultSet TInventario::AnaliseGeograficoUsuario()
{
    const SqlDialect &d = principal().dialeto();
    return principal().Abrir(Sql(QStringLiteral("select ic.Usuario, count(*) as Contagem, SUM(ic.QtdContagem) as Sku\n"
                                            "from InventarioItem ii\n"
                                            "inner join Inventario inv on inv.CodInventario = ii.CodInventario\n"
                                            "inner join InventarioContagem ic on ic.CodInventarioItem = ii.CodInventarioItem\n"
                                            "where inv.Status in ({Aberto}, {EmContagem}) and inv.TipoInventario = {Geografico}\n"
                                            "  and ")
                             + d.dataDe(QStringLiteral("ic.DataHora")) + QStringLiteral(" = ") + d.hoje()
                             + QStringLiteral("\ngroup by ic.Usuario\norder by count(*), ic.Usuario")));
}

// The sector filter applies to the product's picking sector, so stock a product holds at locations
// in other sectors is still listed when its own sector is chosen.
ResultSet TInventario::EstoquePorLocalizacao(const QList<int> &pSetores)
{
    // Sector and type are those of the product's own picking address.
    return segunda().Abrir(QStringLiteral("select prd.CdProduto, prd.NmProduto, est.LOCALIZACAO as Localizacao, et.NmEnderecoTipo,\n"
                                          "    SUM(est.QUANTIDADE) as Estoque, es.NmEnderecoSetor as Setor\n"
                                          "from ESTOQUE est\n"
                                          "inner join TbProduto prd on prd.CdProduto = est.COD_PROD\n"
                                          "inner join TbEndereco tend on tend.CdEndereco = prd.CdEndereco\n"
                                          "inner join TbEnderecoSetor es on es.CdEnderecoSetor = tend.CdEnderecoSetor\n"
                                          "inner join TbEnderecoTipo et on et.CdEnderecoTipo = tend.CdEnderecoTipo")
                           + onde({setoresEm(QStringLiteral("es.CdEnderecoSetor"), pSetores)})
                           + QStringLiteral("\ngroup by prd.CdProduto, prd.NmProduto, est.LOCALIZACAO, et.NmEnderecoTipo, es.NmEnderecoSetor\n"
                                            "order by prd.NmProduto, est.LOCALIZACAO"));
}

// Stock is summed per lot over every address. Both the sector filter and the Setor column come
// from vwProduto.
ResultSet TInventario::EstoquePorLote(const QList<int> &pSetores)
{
    return segunda().Abrir(QStringLiteral("select prd.CdProduto, prd.NmProduto, lt.NmLote, SUM(ep.QtLote) as Estoque,"
                                          " prd.NmEnderecoSetor as Setor\n"
                                          "from TbEstoqueProducao ep\n"
                                          "inner join TbLote lt on lt.CdLote = ep.CdLote\n"
                                          "inner join vwProduto prd on prd.CdProduto = lt.CdProduto")
                           + onde({setoresEm(QStringLiteral("prd.CdEnderecoSetor"), pSetores)})
                           + QStringLiteral("\ngroup by prd.CdProduto, prd.NmProduto, lt.NmLote, prd.NmEnderecoSetor\n"
                                            "order by prd.NmProduto, lt.NmLote"));
}

// The filter uses the sector of each stock row's address, while the Setor column is the product's.
// A product's total therefore covers only its stock inside the chosen sectors.
ResultSet TInventario::EstoquePorProduto(const QList<int> &pSetores)
{
    return segunda().Abrir(QStringLiteral("select prd.CdProduto, prd.NmProduto, SUM(ep.QtLote) as Estoque, prd.NmEnderecoSetor as Setor\n"
                                          "from TbEstoqueProducao ep\n"
                                          "inner join TbLote lt on lt.CdLote = ep.CdLote\n"
                                          "inner join vwProduto prd on prd.CdProduto = lt.CdProduto\n"
                                          "inner join TbEndereco tend on tend.CdEndereco = ep.CdEndereco")
                           + onde({setoresEm(QStringLiteral("tend.CdEnderecoSetor"), pSetores)})
                           + QStringLiteral("\ngroup by prd.CdProduto, prd.NmProduto, prd.NmEnderecoSetor\n"
                                            "order by prd.NmProduto"));
}
