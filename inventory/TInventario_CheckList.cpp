/*
 * Manages stock check-lists and the inventory generated from them. Their status goes 0, then 1
 * after line writes, then 2 once finalized or turned into an inventory, and 3 is also captioned.
 * SaveCheckListProd, ZerarCheckListProd, FinalizarCheckList and GerarInventarioCheckList each run
 * in a transaction on Banco::principal() that first calls conferirAberto. That check makes every
 * write fail once a list has left statuses 0 and 1. The remaining methods only read: listings with
 * dates turned into text, line lookups, product searches at an address, and a filtered analysis.
 */
#include "TInventario.h"

#include "CodigoBarras.h"
#include "Conexao.h"
#include "Erro.h"
#include "InventarioCodigos.h"
#include "Log.h"
#include "TInventario_Interno.h"
#include "TPadrao.h"
#include "TdmPrincipal.h"

using namespace InventarioCodigos;
using InventarioInterno::padrao;

namespace {

using Banco::principal;

// "(case when <expr> = 0 then 'Aberto' ... end)" from the fixed captions of the lists.
QString caseStatusCheckList(const QString &expressao)
{
    // Builds one branch for each code from 0 to 3. There is no else, so any other status yields
    // NULL as its caption.
    QString sql = QStringLiteral("(case");
    for (int codigo = 0; codigo <= 3; ++codigo)
        sql += QStringLiteral(" when ") + expressao + QStringLiteral(" = ") + QString::number(codigo) + QStringLiteral(" then '")
               + DescricaoStatusCheckList(codigo) + u'\'';
    return sql + QStringLiteral(" end)");
}

// The same rows with one date column turned into the text "dd/MM/yyyy".
ResultSet comDataEmTexto(const ResultSet &origem, const QString &campo)
{
    // Copies the column list and retypes only the named column to Texto. Every row is then copied
    // cell by cell into the new set, because the column's type changes.
    std::vector<Campo> campos = origem.Campos();
    const int indice = origem.IndiceCampo(campo);
    campos.at(static_cast<size_t>(indice)).tipo = TipoCampo::Texto;
    ResultSet formatado(campos);
    for (int linha = 0; linha < origem.RecordCount(); ++linha) {
        QVariantList valores;
        for (int c = 0; c < origem.CampoCount(); ++c)
            valores << origem.ValorEm(linha, c);
        const QDate data = valores.at(indice).toDate();
        // A null or invalid date becomes NULL rather than an empty string.
        valores[indice] = data.isValid() ? QVariant(data.toString(QStringLiteral("dd/MM/yyyy"))) : QVariant();
        formatado.AppendRow(valores);
    }
    formatado.First();
    return formatado;
}

// A product code typed as text: NULL (matching nothing) when it is not a number.
QVariant codigoProduto(const QString &texto)
{
    bool ok = false;
    // Surrounding spaces are dropped, so " 123 " gives 123 while "12a" gives the null. The null is
    // still typed LongLong, so the parameter stays a 64-bit integer.
    const qint64 codigo = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(codigo) : QVariant(QMetaType(QMetaType::LongLong));
}

// Counting and zeroing lines is allowed while the check-list is open (status 0 or 1).
void conferirAberto(Conexao &c, int idCheckList)
{
    // A list that does not exist and a list whose Status is NULL both end in the "não encontrado"
    // error.
    const QVariant status = c.Escalar(QStringLiteral("select Status from TbEstoqueCheckList where IdCheckList = :pIdCheckList"),
                                      {{"pIdCheckList", idCheckList}});
    const QString texto = QString::number(idCheckList);
    if (status.isNull())
        throw Erro(QStringLiteral("CheckList ") + texto + QStringLiteral(" não encontrado."));
    // Statuses 2 and 3, and any other value, are rejected with their caption in the message.
    if (status.toInt() != 0 && status.toInt() != 1)
        throw Erro(QStringLiteral("CheckList ") + texto + QStringLiteral(" está ")
                     + DescricaoStatusCheckList(status.toInt()) + QStringLiteral(": suas linhas não podem mais ser alteradas."));
}

// The line write of SaveCheckListProd and ZerarCheckListProd, then status 1; one transaction.
// Failures are logged with the class prefix and raised with the message alone.
template<typename Trabalho>
bool gravarLinhas(int idCheckList, Trabalho trabalho)
{
    // The order is: check the list is open, write the lines, then mark it 1. The check runs inside
    // the same transaction as the writes. Only Erro is caught and logged before being rethrown;
    // other exceptions pass through without logging. The function returns true whenever nothing is
    // thrown.
    Conexao &c = principal();
    try {
        Transacao t(c);
        conferirAberto(c, idCheckList);
        trabalho(c);
        c.Executar(QStringLiteral("update TbEstoqueCheckList set Status = 1 where IdCheckList = :pIdCheckList"),
                   {{"pIdCheckList", idCheckList}});
        t.Commit();
    } catch (const Erro &e) {
        LogError(padrao().Prefixo() + e.mensagem());
        throw;
    }
    return true;
}

}

ResultSet TInventario::GetCheckList(int pIdCheckList)
{
    // Data comes back as "dd/MM/yyyy" text.
    return comDataEmTexto(principal().Abrir(QStringLiteral("select Data, Tipo, CdUsuario, Status from TbEstoqueCheckList"
                                                           " where IdCheckList = :pIdCheckList"),
                                            {{"pIdCheckList", pIdCheckList}}),
                          QStringLiteral("Data"));
}

ResultSet TInventario::ConfChecklistProd(int pIdCheckList, const QString &pTipo)
{
    // "P" orders by product, then address, then lot. Any other type, "G" included, orders by
    // address first.
    const QString ordem = pTipo == QLatin1String("P") ? QStringLiteral("CP.CdProduto, vEnd.NmEndereco, Lt.NmLote")
                                                      : QStringLiteral("vEnd.NmEndereco, CP.CdProduto, Lt.NmLote");
    return principal().Abrir(
        // The line's own columns follow the descriptions (its product code only once).
        QStringLiteral("select CP.CdProduto, Prd.NmProduto, Lt.NmLote, Lt.DtFabricacao, Lt.DtVencimento, vEnd.NmEndereco,\n"
                       "    vEnd.NmEnderecoTipo, CP.IdCheckListItem, CP.IdCheckList, CP.CdLote, CP.CdEndereco, CP.QtdEstoque,\n"
                       "    CP.QtdContagem, CP.CdUsuario, CP.DataHora, Usu.NmUsuario\n"
                       "from TbEstoqueCheckListProduto CP\n"
                       "left join TbProduto Prd on Prd.CdProduto = CP.CdProduto\n"
                       "left join TbLote Lt on Lt.CdLote = CP.CdLote\n"
                       "left join vEndereco vEnd on vEnd.CdEndereco = CP.CdEndereco\n"
                       "left join TbUsuario Usu on Usu.CdUsuario = CP.CdUsuario\n"
                       "where CP.IdCheckList = :pIdCheckList\n"
                       "order by ")
            + ordem,
        {{"pIdCheckList", pIdCheckList}});
}

// For example, 1 selects only status 1, since 1 + 10 > 1. 12 selects statuses 0, 1 and 2, since 2
// + 10 <= 12. TParcial counts the lines with a non-null QtdContagem. TReg counts the joined rows,
// so a list with no lines still gets TReg 1. TCompl is always 0.
ResultSet TInventario::ConfChecklist(int pStatus)
{
    // A status code selects that status; 10 + n selects every status up to n.
    return comDataEmTexto(
        principal().Abrir(QStringLiteral("select ec.IdCheckList, ec.Data, ec.Tipo, ")
                              + QStringLiteral("(case when ec.Tipo = 'P' then '") + DescricaoTipoCheckList(QStringLiteral("P"))
                              + QStringLiteral("' else '") + DescricaoTipoCheckList(QStringLiteral("G"))
                              + QStringLiteral("' end) as DefTipo,\n    ec.Status, ")
                              + caseStatusCheckList(QStringLiteral("ec.Status"))
                              + QStringLiteral(" as DefStatus, usu.NmUsuario,\n"
                                               "    tot.TReg, coalesce(tot.TParcial, 0) as TParcial, 0 as TCompl\n"
                                               "from TbEstoqueCheckList ec\n"
                                               "inner join TbUsuario usu on usu.CdUsuario = ec.CdUsuario\n"
                                               "inner join (select lst.IdCheckList, count(*) as TReg, count(cp.QtdContagem) as TParcial\n"
                                               "    from TbEstoqueCheckList lst\n"
                                               "    left join TbEstoqueCheckListProduto cp on cp.IdCheckList = lst.IdCheckList\n"
                                               "    group by lst.IdCheckList) tot on tot.IdCheckList = ec.IdCheckList\n"
                                               "where ec.Status = :pStatus or ec.Status + 10 <= :pStatus\n"
                                               "order by ec.Status, ec.Data"),
                          {{"pStatus", pStatus}}),
        QStringLiteral("Data"));
}

ResultSet TInventario::CheckListItem(int pIdCheckList, int pCdLote, int pCdEndereco)
{
    // When no line matches, the result has no rows at all. The coalesce only applies to a row that
    // exists.
    return principal().Abrir(QStringLiteral("select coalesce(IdCheckListItem, 0) as IdCheckListItem\n"
                                            "from TbEstoqueCheckListProduto\n"
                                            "where IdCheckList = :pIdCheckList and CdLote = :pCdLote and CdEndereco = :pCdEndereco"),
                             {{"pIdCheckList", pIdCheckList}, {"pCdLote", pCdLote}, {"pCdEndereco", pCdEndereco}});
}

bool TInventario::SaveCheckListProd(int pIdCheckList, qint64 pCdProduto, int pCdLote, int pCdEndereco, int pQtdContagem,
                                    int pCdUsuario, const QDateTime &pDataHora)
{
    // A negative count is only logged; the write below still goes ahead.
    if (pQtdContagem < 0)
        padrao().LogErro(QStringLiteral("Quantidade inválida: ") + QString::number(pQtdContagem));
    // Updates the line identified by list, lot and address. If no row changes, it inserts that
    // line with QtdEstoque 0. Either way, the list is then set to status 1 by gravarLinhas.
    return gravarLinhas(pIdCheckList, [&](Conexao &c) {
        // Without a time given, the line is counted now by the server's clock.
        const QString momento = pDataHora.isValid() ? QStringLiteral(":pDataHora") : c.dialeto().agora();
        const Parametros p{{"pIdCheckList", pIdCheckList}, {"pCdProduto", pCdProduto}, {"pCdLote", pCdLote},
                           {"pCdEndereco", pCdEndereco},   {"pQtdContagem", pQtdContagem}, {"pCdUsuario", pCdUsuario},
                           {"pDataHora", pDataHora}};
        const int alteradas = c.ExecutarContando(
            QStringLiteral("update TbEstoqueCheckListProduto set QtdContagem = :pQtdContagem, CdUsuario = :pCdUsuario, DataHora = ")
                + momento + QStringLiteral("\nwhere IdCheckList = :pIdCheckList and CdLote = :pCdLote and CdEndereco = :pCdEndereco"),
            p);
        if (alteradas == 0) // found where nothing was expected
            c.Executar(QStringLiteral("insert into TbEstoqueCheckListProduto (IdCheckList, CdProduto, CdLote, CdEndereco, QtdEstoque,\n"
                                      "    QtdContagem, CdUsuario, DataHora)\n"
                                      "values (:pIdCheckList, :pCdProduto, :pCdLote, :pCdEndereco, 0, :pQtdContagem, :pCdUsuario, ")
                           + momento + u')',
                       p);
    });
}

bool TInventario::ZerarCheckListProd(int pIdCheckList, qint64 pCdProduto, int pCdEndereco, int pCdUsuario)
{
    // The time written is always the server's current time.
    return gravarLinhas(pIdCheckList, [&](Conexao &c) {
        // A zero code switches that condition off through its pTem flag. Product 0 with address 7
        // zeroes only the lines at address 7. Both nonzero zero the lines that match either one.
        // Both zero match no line, but the list still moves to status 1.
        c.Executar(QStringLiteral("update TbEstoqueCheckListProduto set QtdContagem = 0, CdUsuario = :pCdUsuario, DataHora = ")
                       + c.dialeto().agora()
                       + QStringLiteral("\nwhere IdCheckList = :pIdCheckList\n"
                                        "  and ((:pTemProduto <> 0 and CdProduto = :pCdProduto)"
                                        " or (:pTemEndereco <> 0 and CdEndereco = :pCdEndereco))"),
                   {{"pIdCheckList", pIdCheckList},
                    {"pCdUsuario", pCdUsuario},
                    {"pTemProduto", pCdProduto != 0 ? 1 : 0},
                    {"pCdProduto", pCdProduto},
                    {"pTemEndereco", pCdEndereco != 0 ? 1 : 0},
                    {"pCdEndereco", pCdEndereco}});
    });
}

bool TInventario::FinalizarCheckList(int pIdCheckList)
{
    // Only a list in status 0 or 1 can reach status 2 here. The function returns true when no
    // exception escapes.
    Conexao &c = principal();
    try {
        Transacao t(c);
        conferirAberto(c, pIdCheckList);
        c.Executar(QStringLiteral("update TbEstoqueCheckList set Status = 2 where IdCheckList = :pIdCheckList"),
                   {{"pIdCheckList", pIdCheckList}});
        t.Commit();
    } catch (const Erro &e) {
        padrao().LogERelancar(e);
    }
    return true;
}

int TInventario::GerarInventarioCheckList(int pIdCheckList, const QString &pTipo, const QString &pTpConferencia,
                                          const QString &pUsuario)
{
    // "P" creates a priority inventory listing the products. Anything else creates a geographic
    // one listing the address names.
    const bool porProduto = pTipo == QLatin1String("P");
    // 'C': only the lines somebody checked.
    const QString conferidas = pTpConferencia == QLatin1String("C")
                                   ? QStringLiteral("\n  and cp.CdUsuario is not null and cp.CdUsuario <> 0")
                                   : QString();
    Conexao &c = principal();
    int codigo = 0;
    try {
        // The whole transaction is in one lambda passed to ExecutarRepetindo. Closing the list,
        // choosing the code and inserting the inventory all happen inside it, and codigo keeps the
        // value from the last run.
        c.ExecutarRepetindo([&] {
            Transacao t(c);
            conferirAberto(c, pIdCheckList);
            c.Executar(QStringLiteral("update TbEstoqueCheckList set Status = 2 where IdCheckList = :pIdCheckList"),
                       {{"pIdCheckList", pIdCheckList}});
            c.ReservarChaves();
            // The new code is one past the largest: with 41 as the maximum it is 42, and an empty
            // table gives 1.
            codigo = c.Escalar(QStringLiteral("select coalesce(MAX(CodInventario), 0) + 1 from Inventario"), {}, 1).toInt();
            // The user name is cut to its first 255 characters.
            const Parametros p{{"pCodInventario", codigo},
                               {"pIdCheckList", pIdCheckList},
                               {"pTipoInventario", porProduto ? TipoPrioritario : TipoGeografico},
                               {"pUsuario", pUsuario.left(255)}};
            c.Executar(QStringLiteral("insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario)\n"
                                      "values (:pCodInventario, ")
                           + c.dialeto().hoje() + QStringLiteral(", :pTipoInventario, 0, :pUsuario)"),
                       p);
            // The group by inserts each product or address name once, even when several lines
            // share it.
            if (porProduto)
                c.Executar(QStringLiteral("insert into InventarioProduto (CodInventario, CodProduto)\n"
                                          "select CAST(:pCodInventario AS INTEGER), cp.CdProduto\n"
                                          "from TbEstoqueCheckListProduto cp\n"
                                          "where cp.IdCheckList = :pIdCheckList and cp.CdProduto is not null")
                               + conferidas + QStringLiteral("\ngroup by cp.CdProduto"),
                           p);
            else
                c.Executar(QStringLiteral("insert into InventarioEndereco (CodInventario, Localizacao)\n"
                                          "select CAST(:pCodInventario AS INTEGER), tend.NmEndereco\n"
                                          "from TbEstoqueCheckListProduto cp\n"
                                          "inner join TbEndereco tend on tend.CdEndereco = cp.CdEndereco\n"
                                          "where cp.IdCheckList = :pIdCheckList")
                               + conferidas + QStringLiteral("\ngroup by tend.NmEndereco"),
                           p);
            t.Commit();
        });
    } catch (const Erro &e) {
        // The log gets the class prefix and the message. The rethrown Erro carries the message, a
        // newline and the original message.
        const QString mensagem = QStringLiteral("Erro: Não foi possível gerar o inventário. ");
        LogError(padrao().Prefixo() + mensagem + e.mensagem());
        throw Erro(mensagem + u'\n' + e.mensagem());
    }
    return codigo;
}

ResultSet TInventario::PesqProdCheckList(const QString &pCdProduto, const QString &pEan, const QString &pLocalizacao,
                                         int pIdCheckList)
{
    // The first part gives each product found by code or bar code, with its production lots at the
    // typed address. A product with no lot there shows NULL lot columns. The union adds this
    // list's lines for the typed product code only, and only where ESTOQUE has no row for the same
    // address and lot; a missing lot compares as ''. The union also drops rows repeated across
    // both parts.
    return Banco::segunda().Abrir(
        QStringLiteral(
            "with Prod as (\n"
            "    select distinct prd.CdProduto, prd.NmProduto, edr.NmEndereco, edr.CdEndereco\n"
            "    from TbProduto prd\n"
            "    left join TbEndereco edr on edr.CdEndereco = prd.CdEndereco\n"
            "    where prd.CdProduto = :pCdProduto\n"
            "       or prd.CdProduto in (")
            + CodigoBarras::ProdutosComEan(QStringLiteral("pEan"))
            + QStringLiteral(")),\n"
            "Estoq as (\n"
            "    select lt.CdProduto, lt.NmLote, lt.DtFabricacao, lt.DtVencimento, ep.QtLote\n"
            "    from TbEstoqueProducao ep\n"
            "    inner join TbLote lt on lt.CdLote = ep.CdLote\n"
            "    inner join TbEndereco edr on edr.CdEndereco = ep.CdEndereco\n"
            "    where edr.NmEndereco = :pLocalizacao and lt.CdProduto in (select CdProduto from Prod))\n"
            "select p.CdProduto as CodProduto, p.NmProduto as Produto, p.NmEndereco as Localizacao, p.CdEndereco,\n"
            "    e.NmLote, e.DtFabricacao, e.DtVencimento, e.QtLote as QtdEstoque, 0 as QtdContagem\n"
            "from Prod p\n"
            "left join Estoq e on e.CdProduto = p.CdProduto\n"
            "union\n"
            "select cp.CdProduto, prd.NmProduto, edr.NmEndereco, edr.CdEndereco, lt.NmLote, lt.DtFabricacao, lt.DtVencimento,\n"
            "    cp.QtdEstoque, cp.QtdContagem\n"
            "from TbEstoqueCheckListProduto cp\n"
            "inner join TbProduto prd on prd.CdProduto = cp.CdProduto\n"
            "left join TbEndereco edr on edr.CdEndereco = cp.CdEndereco\n"
            "left join TbLote lt on lt.CdLote = cp.CdLote\n"
            "where cp.IdCheckList = :pIdCheckList and cp.CdProduto = :pCdProduto\n"
            "  and not exists (select 1 from ESTOQUE est where est.COD_PROD = cp.CdProduto\n"
            "      and est.LOCALIZACAO = edr.NmEndereco and coalesce(est.LOTE, '') = coalesce(lt.NmLote, ''))\n"
            "order by Localizacao, DtVencimento"),
        {{"pCdProduto", codigoProduto(pCdProduto)},
         {"pEan", CodigoBarras::SemZeros(pEan)},
         {"pLocalizacao", pLocalizacao.trimmed().left(255)},
         {"pIdCheckList", pIdCheckList}});
}

ResultSet TInventario::CheckListAnalise(int pIdCheckList, const QDate &pDataInicial, const QDate &pDataFinal,
                                        qint64 pCdProduto, int pTipo, int pStatus)
{
    // Every condition is a fixed fragment with a bound value, present only when it filters.
    QString filtro;
    Parametros p;
    // A null name adds a condition that has no parameter to bind.
    auto filtrar = [&](const QString &condicao, const char *nome, const QVariant &valor) {
        filtro += QStringLiteral("\n  and ") + condicao;
        if (nome)
            p.emplace_back(nome, valor);
    };
    if (pIdCheckList != 0)
        filtrar(QStringLiteral("cl.IdCheckList = :pIdCheckList"), "pIdCheckList", pIdCheckList);
    if (pDataInicial.isValid())
        filtrar(QStringLiteral("cl.Data >= :pDataInicial"), "pDataInicial", pDataInicial);
    if (pDataFinal.isValid())
        filtrar(QStringLiteral("cl.Data <= :pDataFinal"), "pDataFinal", pDataFinal);
    if (pCdProduto != 0)
        filtrar(QStringLiteral("lt.CdProduto = :pCdProduto"), "pCdProduto", pCdProduto);
    // 0 selects lines never counted. 1 selects counted lines whose quantity differs from stock,
    // and 2 counted lines where it matches. Any other type adds no filter. A missing quantity
    // counts as 0.
    if (pTipo == 0)
        filtrar(QStringLiteral("clp.DataHora is null"), nullptr, {});
    else if (pTipo == 1)
        filtrar(QStringLiteral("clp.DataHora is not null and coalesce(clp.QtdEstoque, 0) <> coalesce(clp.QtdContagem, 0)"),
                nullptr, {});
    else if (pTipo == 2)
        filtrar(QStringLiteral("clp.DataHora is not null and coalesce(clp.QtdEstoque, 0) = coalesce(clp.QtdContagem, 0)"),
                nullptr, {});
    // 4 shows every status.
    if (pStatus != 4)
        filtrar(QStringLiteral("cl.Status = :pStatus"), "pStatus", pStatus);

    // Statuses 0 and 1 share the caption of 0, 3 has its own caption, and every other status gets
    // the caption of 2. "where 1 = 1" lets every filter fragment begin with "and".
    return principal().Abrir(
        QStringLiteral("select cl.IdCheckList, cl.Data,\n"
                       "    (case when cl.Tipo = 'P' then '")
            + DescricaoTipoCheckList(QStringLiteral("P")) + QStringLiteral("' else '")
            + DescricaoTipoCheckList(QStringLiteral("G"))
            + QStringLiteral("' end) as Tipo,\n"
                             "    (case when cl.Status in (0, 1) then '")
            + DescricaoStatusCheckList(0) + QStringLiteral("' when cl.Status = 3 then '") + DescricaoStatusCheckList(3)
            + QStringLiteral("' else '") + DescricaoStatusCheckList(2)
            + QStringLiteral("' end) as Status,\n"
                             "    lt.CdProduto, prd.NmProduto, lt.NmLote, tend.NmEndereco, tp.NmEnderecoTipo, clp.QtdEstoque,\n"
                             "    clp.QtdContagem, clp.DataHora, clp.CdUsuario, usu.NmUsuario\n"
                             "from TbEstoqueCheckListProduto clp\n"
                             "inner join TbEstoqueCheckList cl on cl.IdCheckList = clp.IdCheckList\n"
                             "left join TbLote lt on lt.CdLote = clp.CdLote\n"
                             "left join TbProduto prd on prd.CdProduto = lt.CdProduto\n"
                             "left join TbEndereco tend on tend.CdEndereco = clp.CdEndereco\n"
                             "left join TbEnderecoTipo tp on tp.CdEnderecoTipo = tend.CdEnderecoTipo\n"
                             "left join TbUsuario usu on usu.CdUsuario = clp.CdUsuario\n"
                             "where 1 = 1")
            + filtro + QStringLiteral("\norder by cl.Status, cl.Data, cl.IdCheckList, lt.CdProduto, clp.DataHora"),
        p);
}
