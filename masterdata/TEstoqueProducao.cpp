/*
 * Queries stock held in storage positions (tbEstoqueProducao), in the waiting area
 * (tbEstoqueEspera) and in reservations, and changes one storage position at a time. Every method
 * uses the principal connection. Each builds its SQL from fixed text plus pieces from the
 * connection's dialect, such as the current date, day arithmetic and case-insensitive matching.
 * Salvar is the only method that changes a stock quantity, and SalvarRetorno appends an event row.
 * Several reads set reservations of type 4 beside or against storage quantities, and waiting stock
 * is reported under the address name '99999999'.
 */
#include "TEstoqueProducao.h"

#include "ApoioCadastro.h"

using namespace ApoioCadastro;
using Banco::principal;

TEstoqueProducao::TEstoqueProducao()
    : TPadrao(QStringLiteral("TEstoqueProducao"))
{
}

ResultSet TEstoqueProducao::ListarEstoque(QString pCodigoProduto, QString pLote, QString pEnderecoInicial,
                                          QString pEnderecoFinal, QString pCodigoSetor)
{
    QString inicio = curinga(pEnderecoInicial);
    QString fim = curinga(pEnderecoFinal);
    // A bound that curinga returns as "%" counts as blank. When both are blank, the range becomes
    // the text range "0" to "999999999999". When only one is given, the other copies it, so an
    // initial value alone makes between select that single address name.
    if (inicio == u"%" && fim == u"%") {
        inicio = QStringLiteral("0");
        fim = QStringLiteral("999999999999");
    } else if (inicio == u"%") {
        inicio = fim;
    } else if (fim == u"%") {
        fim = inicio;
    }
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    // The reservation left join adds one row per matching type-4 reservation. The group by over
    // every position column folds these back into one row whose qtReservada is their sum, and
    // positions with no reservation get 0 through coalesce.
    return c.Abrir(
        QStringLiteral("select edr.nmEndereco, tpo.NmEnderecoTipo, str.nmEnderecoSetor, lte.cdProduto, prd.nmProduto, lte.cdLote,\n"
                       "       lte.nmLote, lte.dtFabricacao, lte.dtVencimento, est.qtLote,\n"
                       "       SUM(coalesce(rsv.qtReservada, 0)) as qtReservada, est.dtEntrada\n"
                       "from tbEstoqueProducao as est\n"
                       "inner join tbEndereco as edr on edr.cdEndereco = est.cdEndereco\n"
                       "inner join tbEnderecoSetor as str on str.cdEnderecoSetor = edr.cdEnderecoSetor\n"
                       "inner join tbEnderecoTipo as tpo on tpo.cdEnderecoTipo = edr.cdEnderecoTipo\n"
                       "inner join tbLote as lte on lte.cdLote = est.cdLote\n"
                       "inner join tbProduto as prd on prd.cdProduto = lte.cdProduto\n"
                       "left join tbEstoqueReserva as rsv on rsv.cdEndereco = est.cdEndereco and rsv.cdLote = est.cdLote\n"
                       "     and rsv.cdEstoqueTipo = 4\n"
                       "where ")
            + d.likeNumero(QStringLiteral("lte.cdProduto"), QStringLiteral(":pCdProduto"))
            + QStringLiteral("\n  and ") + d.likeSemCaixa(QStringLiteral("lte.nmLote"), QStringLiteral(":pNmLote"))
            + QStringLiteral("\n  and edr.nmEndereco between :pNmEnderecoInicial and :pNmEnderecoFinal\n  and ")
            + d.likeNumero(QStringLiteral("str.cdEnderecoSetor"), QStringLiteral(":pCdEnderecoSetor"))
            + QStringLiteral("\ngroup by edr.nmEndereco, tpo.NmEnderecoTipo, str.nmEnderecoSetor, lte.cdProduto, prd.nmProduto,\n"
                             "         lte.cdLote, lte.nmLote, lte.dtFabricacao, lte.dtVencimento, est.qtLote, est.dtEntrada\n"
                             "order by edr.nmEndereco, lte.cdProduto, lte.nmLote"),
        {{"pCdProduto", curinga(pCodigoProduto).left(255)},
         {"pNmLote", QString(u'%' + curinga(pLote) + u'%').left(255)},
         {"pNmEnderecoInicial", inicio.left(255)},
         {"pNmEnderecoFinal", fim.left(255)},
         {"pCdEnderecoSetor", curinga(pCodigoSetor).left(255)}});
}

ResultSet TEstoqueProducao::ListarLotes(qint64 pCodigoProduto, int pCodigoEndereco)
{
    // The reserved quantity comes from output-volume lot lines of type 4 at this address whose
    // volume status is below 7. These are summed per lot in the derived table, so the outer join
    // yields one row per lot. Example: qtLote 100 with 30 reserved gives qtDisponivel 70. Lots are
    // ordered by expiry date first.
    return principal().Abrir(
        QStringLiteral("select lte.cdLote, lte.nmLote, lte.dtFabricacao, lte.dtVencimento, est.qtLote,\n"
                       "       coalesce(rsv.qtReservada, 0) as qtReservada,\n"
                       "       (est.qtLote - coalesce(rsv.qtReservada, 0)) as qtDisponivel\n"
                       "from tbEstoqueProducao as est\n"
                       "inner join tbLote as lte on lte.cdLote = est.cdLote\n"
                       "left join (select itm.cdLote, SUM(itm.qtSolicitada) as qtReservada\n"
                       "           from tbSaidaVolumeLote as itm\n"
                       "           inner join tbSaidaVolume as vlm on vlm.cdVolume = itm.cdVolume\n"
                       "           where vlm.cdVolumeStatus < 7 and itm.cdEstoqueTipo = 4 and itm.CdEndereco = :pCdEndereco\n"
                       "           group by itm.cdLote) as rsv on rsv.cdLote = lte.cdLote\n"
                       "where lte.cdProduto = :pCdProduto and est.cdEndereco = :pCdEndereco\n"
                       "order by lte.dtVencimento, lte.nmLote"),
        {{"pCdProduto", pCodigoProduto}, {"pCdEndereco", pCodigoEndereco}});
}

int TEstoqueProducao::PegarEstoqueProduto(qint64 pCodigoProduto, const QString &pEndereco)
{
    // SUM over no rows is NULL, and Escalar is given 0 as its third argument for the result the
    // header calls no stock. The address is matched by name, not by code.
    return principal()
        .Escalar(QStringLiteral("select SUM(est.qtLote) as qtLote from tbEstoqueProducao as est\n"
                                "inner join tbLote as lte on lte.cdLote = est.cdLote\n"
                                "inner join tbEndereco as edr on edr.cdEndereco = est.cdEndereco\n"
                                "where lte.cdProduto = :pCdProduto and edr.nmEndereco = :pNmEndereco"),
                 {{"pCdProduto", pCodigoProduto}, {"pNmEndereco", pEndereco.left(255)}}, 0)
        .toInt();
}

void TEstoqueProducao::Salvar(int pCodigoEndereco, int pCodigoLote, int pQuantidade)
{
    Conexao &c = principal();
    const Parametros chave{{"pCdEndereco", pCodigoEndereco}, {"pCdLote", pCodigoLote}, {"pQtLote", pQuantidade}};
    // The read and the write belong together (nests inside the caller's transaction).
    Transacao t(c);
    const QVariant atual = c.Escalar(
        QStringLiteral("select QtLote from tbEstoqueProducao where cdEndereco = :pCdEndereco and cdLote = :pCdLote"), chave);
    // With no row, the position is inserted with pQuantidade and the dialect's current time as the
    // entry date. With a row whose quantity plus pQuantidade is zero (10 and -10), the row is
    // deleted rather than kept at 0. Otherwise the quantity is added in SQL, and the first entry
    // date stays.
    if (atual.isNull())
        c.Executar(QStringLiteral("insert into tbEstoqueProducao (cdEndereco, cdLote, QtLote, dtEntrada)\n"
                                  "values (:pCdEndereco, :pCdLote, :pQtLote, ")
                       + c.dialeto().agora() + u')',
                   chave);
    else if (atual.toLongLong() + pQuantidade == 0)
        c.Executar(QStringLiteral("delete from tbEstoqueProducao where cdEndereco = :pCdEndereco and cdLote = :pCdLote"), chave);
    else
        c.Executar(QStringLiteral("update tbEstoqueProducao set QtLote = QtLote + :pQtLote\n"
                                  "where cdEndereco = :pCdEndereco and cdLote = :pCdLote"),
                   chave);
    t.Commit();
}

void TEstoqueProducao::SalvarRetorno(const QString &pXML)
{
    Conexao &c = principal();
    // Appends one tbEvento row typed 'ESTOQUE' with a fixed origin and the XML as Dados,
    // timestamped by the dialect's current time.
    c.Executar(QStringLiteral("insert into tbEvento (dtEvento, tpEvento, Origem, Dados)\n"
                              "values (")
                   + c.dialeto().agora() + QStringLiteral(", 'ESTOQUE', 'WMSArvio', :pDados)"),
               {{"pDados", pXML}});
}

ResultSet TEstoqueProducao::PegarEstoqueConsultaColetor(const QString &vEndereco, const QString &vProduto)
{
    Conexao &c = principal();
    // The product code is cast to text so the typed value can match either the code or an EAN.
    // produtoOuEan leaves its opening parenthesis unclosed, and the text that follows each use
    // adds the address or fallback condition and closes it.
    const QString codigoComoTexto = c.dialeto().comoTexto(QStringLiteral("lte.cdProduto"));
    const QString produtoOuEan = u'(' + codigoComoTexto
                                 + QStringLiteral(" = :pCdProduto\n"
                                                  "      or exists (select 1 from tbProdutoEAN as Ean where Ean.cdProduto = lte.cdProduto\n"
                                                  "                 and Ean.nmEAN = :pCdProduto)");
    // EstGeral unions three sources in one column shape. Storage rows carry a quantity with zero
    // reserved. Type-4 reservations carry a reserved sum with zero quantity and no date. Waiting
    // stock is matched by product alone, or when the product text is '0' and the address is blank,
    // and is listed under '99999999'. The outer left joins keep rows whose name matches no
    // TbEndereco row. Grouping by address and lot merges storage and reservation rows, and Max
    // skips the NULL dates.
    return c.Abrir(
        QStringLiteral("with EstGeral as (\n"
                       "  select edr.nmEndereco as NmEndereco, est.cdLote as CdLote, est.qtLote as QtLote, 0 as QtReservada,\n"
                       "         est.dtEntrada as DtEntrada\n"
                       "  from tbEstoqueProducao as est\n"
                       "  inner join tbEndereco as edr on edr.cdEndereco = est.cdEndereco\n"
                       "  inner join tbLote as lte on lte.cdLote = est.cdLote\n"
                       "  where ")
            + produtoOuEan
            + QStringLiteral(" or edr.nmEndereco = :pNmEndereco)\n"
                             "  union\n"
                             "  select edr.nmEndereco, er.cdLote, 0, Sum(er.QtReservada), NULL\n"
                             "  from tbEstoqueReserva as er\n"
                             "  inner join tbEndereco as edr on edr.cdEndereco = er.cdEndereco\n"
                             "  inner join tbLote as lte on lte.cdLote = er.cdLote\n"
                             "  where er.cdEstoqueTipo = 4 and (")
            + produtoOuEan
            + QStringLiteral(" or edr.nmEndereco = :pNmEndereco))\n"
                             "  group by edr.nmEndereco, er.cdLote\n"
                             "  union\n"
                             "  select '99999999', esp.cdLote, esp.QtLote, 0, esp.DtEntrada\n"
                             "  from tbEstoqueEspera as esp\n"
                             "  inner join tbLote as lte on lte.cdLote = esp.cdLote\n"
                             "  where ")
            + produtoOuEan
            + QStringLiteral(" or (:pCdProduto = '0' and :pNmEndereco = ''))\n"
                             ")\n"
                             "select Eg.NmEndereco, TE.NmEnderecoTipo, Prd.NmEnderecoSetor, Prd.CdProduto, Prd.NmProduto,\n"
                             "       Prd.NmEndereco as NmPicking, Eg.CdLote, Lt.NmLote, Lt.dtFabricacao, Lt.dtVencimento,\n"
                             "       Sum(Eg.QtLote) as QtLote, Sum(Eg.QtReservada) as QtReservada, Max(Eg.DtEntrada) as DtEntrada\n"
                             "from EstGeral as Eg\n"
                             "left join TbEndereco as TEnd on TEnd.NmEndereco = Eg.NmEndereco\n"
                             "left join TbEnderecoTipo as TE on TE.CdEnderecoTipo = TEnd.CdEnderecoTipo\n"
                             "inner join TbLote as Lt on Lt.CdLote = Eg.CdLote\n"
                             "inner join VwProduto as Prd on Prd.CdProduto = Lt.CdProduto\n"
                             "group by Eg.NmEndereco, TE.NmEnderecoTipo, Prd.NmEnderecoSetor, Prd.CdProduto, Prd.NmProduto,\n"
                             "         Prd.NmEndereco, Eg.CdLote, Lt.NmLote, Lt.dtFabricacao, Lt.dtVencimento\n"
                             "order by Eg.NmEndereco, Prd.CdProduto, Lt.dtVencimento, Lt.NmLote"),
        {{"pCdProduto", vProduto.trimmed().left(255)}, {"pNmEndereco", vEndereco.trimmed().left(255)}});
}

ResultSet TEstoqueProducao::GetEstoqueByProdEnd(qint64 pCdProduto, const QString &pNmEndereco, int pAddEspera)
{
    // The product is matched by code or by an EAN equal to the code's decimal text, bound as
    // pNmEan. For example, 789 matches code 789 or EAN "789".
    const QString produtoOuEan = QStringLiteral(
        "(Lt.CdProduto = :pCdProduto\n"
        "       or exists (select 1 from TbProdutoEan as Ean where Ean.CdProduto = Lt.CdProduto and Ean.NmEan = :pNmEan))");
    // Storage at the named address is net of its type-4 reservations. Waiting stock, net of type-1
    // reservations for the lot at any address, is added by union all only when pAddEspera is 1 or
    // the address is '99999999'. Example: 50 stored with 20 reserved gives QtLote 30.
    return principal().Abrir(
        QStringLiteral("select Lt.NmLote, Lt.CdLote as Cdlote, Lt.dtFabricacao, Lt.DtVencimento,\n"
                       "       (Est.qtLote - Coalesce((select Sum(QtReservada) from TbEstoqueReserva\n"
                       "                               where CdEndereco = TEnd.CdEndereco and CdLote = Lt.CdLote\n"
                       "                                 and CdEstoqueTipo = 4), 0)) as QtLote\n"
                       "from TbEstoqueProducao as Est\n"
                       "inner join TbEndereco as TEnd on TEnd.CdEndereco = Est.CdEndereco\n"
                       "inner join TbLote as Lt on Lt.CdLote = Est.CdLote\n"
                       "where TEnd.NmEndereco = :pNmEndereco and ")
            + produtoOuEan
            + QStringLiteral("\nunion all\n"
                             "select Lt.NmLote, Lt.CdLote, Lt.dtFabricacao, Lt.DtVencimento,\n"
                             "       (Esp.QtLote - Coalesce((select Sum(QtReservada) from TbEstoqueReserva\n"
                             "                               where CdLote = Lt.CdLote and CdEstoqueTipo = 1), 0))\n"
                             "from TbEstoqueEspera as Esp\n"
                             "inner join TbLote as Lt on Lt.CdLote = Esp.CdLote\n"
                             "where (:pAddEspera = 1 or :pNmEndereco = '99999999') and ")
            + produtoOuEan + QStringLiteral("\norder by DtVencimento, NmLote"),
        {{"pCdProduto", pCdProduto},
         {"pNmEan", QString::number(pCdProduto)},
         {"pNmEndereco", pNmEndereco.trimmed().left(255)},
         {"pAddEspera", pAddEspera}});
}

ResultSet TEstoqueProducao::GetEstoqueExportaERP(qint64 pCdProduto, int)
{
    // The sector is accepted for the callers and not used as a filter.
    return principal().Abrir(QStringLiteral("select * from vEstoqueExporta\n"
                                            "where (:pCdProduto = 0) or (:pCdProduto <> 0 and CdProduto = :pCdProduto)\n"
                                            "order by NmProduto, NmLote"),
                             {{"pCdProduto", pCdProduto}});
}

// Example: Estoque 100, Espera 20 and Reserva 30 give Disponivel 90. Storage and reservations of
// every type are limited to the address, while waiting stock counts the lot everywhere. An unknown
// lot returns no row, since TbLote is the only row source.
ResultSet TEstoqueProducao::GetConsEstDisponivel(int pCdEndereco, int pCdLote)
{
    // Each kind summed on its own: several rows of one kind never multiply another kind.
    return principal().Abrir(
        QStringLiteral("select K.Estoque, K.Espera, K.Reserva, K.Estoque + K.Espera - K.Reserva as Disponivel\n"
                       "from (select\n"
                       "        Coalesce((select Sum(Est.QtLote) from TbEstoqueProducao as Est\n"
                       "                  where Est.CdLote = Lt.CdLote and Est.CdEndereco = :pCdEndereco), 0) as Estoque,\n"
                       "        Coalesce((select Sum(Esp.QtLote) from TbEstoqueEspera as Esp where Esp.CdLote = Lt.CdLote), 0)\n"
                       "          as Espera,\n"
                       "        Coalesce((select Sum(Res.QtReservada) from TbEstoqueReserva as Res\n"
                       "                  where Res.CdLote = Lt.CdLote and Res.CdEndereco = :pCdEndereco), 0) as Reserva\n"
                       "      from TbLote as Lt where Lt.CdLote = :pCdLote) as K"),
        {{"pCdEndereco", pCdEndereco}, {"pCdLote", pCdLote}});
}

// Groups per address type and sector: all stock, stock expiring after today and up to 180 days
// ahead, and stock expiring today or before. Each case lacks an else, so Sum skips the other rows
// and Coalesce turns an empty sum into 0. Example: a lot expiring today counts as Vencido, and one
// expiring in 10 days counts as PreVencido.
ResultSet TEstoqueProducao::DhsEstoque()
{
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    const QString hoje = d.hoje();
    return c.Abrir(
        QStringLiteral("select TEnd.CdEnderecoTipo, St.CdEnderecoSetor, St.NmEnderecoSetor, Sum(Est.QtLote) as Estoque,\n"
                       "       Coalesce(Sum(case when Lt.DtVencimento > ")
            + hoje + QStringLiteral(" and Lt.DtVencimento <= ") + d.somarDias(hoje, QStringLiteral("180"))
            + QStringLiteral(" then Est.QtLote end), 0) as PreVencido,\n"
                             "       Coalesce(Sum(case when Lt.DtVencimento <= ")
            + hoje
            + QStringLiteral(" then Est.QtLote end), 0) as Vencido\n"
                             "from TbEstoqueProducao as Est\n"
                             "inner join TbEndereco as TEnd on TEnd.CdEndereco = Est.CdEndereco\n"
                             "inner join TbEnderecoSetor as St on St.CdEnderecoSetor = TEnd.CdEnderecoSetor\n"
                             "inner join TbLote as Lt on Lt.CdLote = Est.CdLote\n"
                             "group by TEnd.CdEnderecoTipo, St.CdEnderecoSetor, St.NmEnderecoSetor\n"
                             "order by TEnd.CdEnderecoTipo, St.NmEnderecoSetor"));
}

// Reads the ESTOQUE table with positive quantities only. Each half is an aggregate without group
// by, so the result always has two rows, '0' then '1', with 0 where nothing matches.
ResultSet TEstoqueProducao::AlertaProdVenc()
{
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    const QString hoje = d.hoje();
    // A lot expiring today is already expired; "1" covers the next 30 days.
    return c.Abrir(QStringLiteral("select '0' as Tipo, Coalesce(Sum(Quantidade), 0) as Quant from ESTOQUE\n"
                                  "where DTVENCTO <= ")
                   + hoje
                   + QStringLiteral(" and Quantidade > 0\n"
                                    "union all\n"
                                    "select '1', Coalesce(Sum(Quantidade), 0) from ESTOQUE\n"
                                    "where DTVENCTO > ")
                   + hoje + QStringLiteral(" and DTVENCTO <= ") + d.somarDias(hoje, QStringLiteral("30"))
                   + QStringLiteral(" and Quantidade > 0\n"
                                    "order by Tipo"));
}
