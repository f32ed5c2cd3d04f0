/*
 * Runs read-only report queries for the inventory module, each returning a ResultSet from the
 * second connection. The fixed reports bind only the inventory code. The finished-inventory
 * summary adds optional filters through Filtros, which keeps each condition fragment paired with
 * its bound value. The address list builds its conditions from flags and integer sector codes. The
 * status and type texts come from the CASE builders of InventarioCodigos.
 */
#include "RelatoriosInventario.h"

#include "Conexao.h"
#include "InventarioCodigos.h"
#include "TdmPrincipal.h"

#include <QStringList>

using namespace InventarioCodigos;

namespace {

// Report statements run on the second connection, as the report windows' own statements do.
using Banco::segunda;

// Each optional filter is a fixed fragment with a bound value, added only when given.
struct Filtros
{
    // Grows in step with parametros, because each call to adicionar appends one entry to each.
    QStringList condicoes;
    Parametros parametros;

    void adicionar(const QString &condicao, const char *nome, const QVariant &valor)
    {
        condicoes << condicao;
        parametros.emplace_back(nome, valor);
    }
    // Prefixes each condition with a newline and "and", so the text can follow an existing where
    // clause. It is empty when no filter was given; two date filters give "\n  and inv.Data >=
    // :pDtInicial\n  and inv.Data <= :pDtFinal".
    QString comoE() const
    {
        QString texto;
        for (const QString &c : condicoes)
            texto += QStringLiteral("\n  and ") + c;
        return texto;
    }
};

}

namespace RelatoriosInventario {

ResultSet ContagensGerencial(int pCodInventario)
{
    // The ordering keeps each item's counts together, in count order.
    return segunda().Abrir(QStringLiteral("select inv.CodInventarioItem, inv.NumeroContagem, inv.DataHora, inv.Usuario, inv.QtdContagem\n"
                                          "from InventarioContagem inv\n"
                                          "inner join InventarioItem itm on itm.CodInventarioItem = inv.CodInventarioItem\n"
                                          "where itm.CodInventario = :pCodInventario\n"
                                          "order by inv.CodInventarioItem, inv.NumeroContagem"),
                           {{"pCodInventario", pCodInventario}});
}

ResultSet ConsolidadoInventario(int pCodInventario)
{
    // Each difference is the final value minus the initial one: QtdProdIniInv 10 and QtdProdFinInv
    // 12 give QtdProdDifInv 2. At most one row is returned, and none for an unknown code.
    return segunda().Abrir(
        QStringLiteral("select QtdProdIniInv, QtdProdFinInv, (QtdProdFinInv - QtdProdIniInv) as QtdProdDifInv,\n"
                       "    QtdUnidIniInv, QtdUnidFinInv, (QtdUnidFinInv - QtdUnidIniInv) as QtdUnidDifInv,\n"
                       "    QtdProdIniEst, QtdProdFinEst, (QtdProdFinEst - QtdProdIniEst) as QtdProdDifEst,\n"
                       "    QtdUnidIniEst, QtdUnidFinEst, (QtdUnidFinEst - QtdUnidIniEst) as QtdUnidDifEst\n"
                       "from Inventario where CodInventario = :pCodInventario"),
        {{"pCodInventario", pCodInventario}});
}

ResultSet AjustesInventario(int pCodInventario)
{
    // QtdAtual is the stock before the adjustment plus the adjustment: 8 + (-3) gives 5.
    // InventarioAjuste ties each adjustment to an item of this inventory.
    return segunda().Abrir(QStringLiteral("select prd.COD_PROD as CodProduto, prd.DESCRICAO as Produto, ajs.Lote, ajs.DtVencimento,\n"
                                          "    ajs.Localizacao, ajs.QtdEstoque as QtdAnterior, ajs.QtdAjuste,\n"
                                          "    (ajs.QtdEstoque + ajs.QtdAjuste) as QtdAtual\n"
                                          "from Ajuste ajs\n"
                                          "inner join PRODUTO prd on prd.COD_PROD = ajs.CodProduto\n"
                                          "inner join InventarioAjuste tmp on tmp.CodAjuste = ajs.CodAjuste\n"
                                          "inner join InventarioItem itm on itm.CodInventarioItem = tmp.CodInventarioItem\n"
                                          "where itm.CodInventario = :pCodInventario\n"
                                          "order by Produto, ajs.Lote, ajs.DtVencimento, ajs.Localizacao, ajs.QtdAjuste"),
                           {{"pCodInventario", pCodInventario}});
}

ResultSet InventarioResumoImpressao(const QDate &pDtInicial, const QDate &pDtFinal, std::optional<qint64> pProduto,
                                    std::optional<int> pTipo)
{
    Filtros f;
    // An invalid date, such as a default QDate, leaves that side of the range open. Both bounds
    // are inclusive.
    if (pDtInicial.isValid())
        f.adicionar(QStringLiteral("inv.Data >= :pDtInicial"), "pDtInicial", pDtInicial);
    if (pDtFinal.isValid())
        f.adicionar(QStringLiteral("inv.Data <= :pDtFinal"), "pDtFinal", pDtFinal);
    if (pProduto)
        f.adicionar(QStringLiteral("prd.CdProduto = :pCdProduto"), "pCdProduto", *pProduto);
    if (pTipo)
        f.adicionar(QStringLiteral("inv.TipoInventario = :pTipoInventario"), "pTipoInventario", *pTipo);
    // Only finished inventories are listed. Because every join is an inner join, items without a
    // final count or without a known address and address type are left out.
    return segunda().Abrir(
        QStringLiteral("select inv.CodInventario, inv.Data, inv.Inicio, inv.Termino,\n    ")
            + CaseStatusBancada(QStringLiteral("inv.Status"), DescricaoStatusBancada(-1)) + QStringLiteral(" as Status,\n    ")
            + CaseTipo(QStringLiteral("inv.TipoInventario"), DescricaoTipo(-1))
            + QStringLiteral(" as TipoInventario,\n"
                             "    prd.CdProduto, prd.NmProduto as Produto, itm.Localizacao, TpEnd.NmEnderecoTipo as TipoEndereco,\n"
                             "    itm.QtdEstoque, cnt.QtdContagem\n"
                             "from Inventario inv\n"
                             "inner join InventarioItem itm on itm.CodInventario = inv.CodInventario\n"
                             "inner join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem\n"
                             "inner join InventarioContagem cnt on fnl.CodContagem = cnt.CodContagem\n"
                             "inner join TbProduto prd on itm.CodProduto = prd.CdProduto\n"
                             "inner join TbEndereco edr on itm.Localizacao = edr.NmEndereco\n"
                             "inner join TbEnderecoTipo TpEnd on TpEnd.CdEnderecoTipo = edr.CdEnderecoTipo\n")
            + Sql(QStringLiteral("where inv.Status = {Finalizado}"))
            + f.comoE() + QStringLiteral("\norder by inv.CodInventario, prd.CdProduto, itm.Localizacao"),
        f.parametros);
}

ResultSet ListaEndereco(bool pPicking, bool pPallet, const QList<int> &pSetores)
{
    QStringList condicoes;
    // Asking for both types, or for neither, leaves the type unfiltered. Picking alone selects
    // type 1, and pallet alone selects type 2.
    if (pPicking != pPallet)
        condicoes << (pPicking ? QStringLiteral("TEnd.CdEnderecoTipo = 1") : QStringLiteral("TEnd.CdEnderecoTipo = 2"));
    if (!pSetores.isEmpty()) {
        // Sector codes are integers formatted here, never typed text.
        QStringList codigos;
        for (int setor : pSetores)
            codigos << QString::number(setor);
        // Sectors 3 and 7 give "TEnd.CdEnderecoSetor in (3, 7)", and an empty list adds no sector
        // filter.
        condicoes << QStringLiteral("TEnd.CdEnderecoSetor in (") + codigos.join(QStringLiteral(", ")) + u')';
    }
    // The where clause is added only when there are conditions, and the conditions are joined with
    // "and".
    return segunda().Abrir(QStringLiteral("select TEnd.NmEndereco, Tp.nmEnderecoTipo from TbEndereco TEnd\n"
                                          "inner join TbEnderecoTipo Tp on Tp.cdEnderecoTipo = TEnd.CdEnderecoTipo")
                           + (condicoes.isEmpty() ? QString() : QStringLiteral("\nwhere ") + condicoes.join(QStringLiteral(" and ")))
                           + QStringLiteral("\norder by Tp.NmEnderecoTipo, TEnd.NmEndereco"));
}

}
