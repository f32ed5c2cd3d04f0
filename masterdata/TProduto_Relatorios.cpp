// TProduto: the product lists behind the reports (expiring lots, products without movement,
// general stock, bar codes).
#include "TProduto.h"

#include "ApoioCadastro.h"
#include "Funcoes.h"

using namespace ApoioCadastro;
using Banco::principal;

namespace {
QDate dataValida(const QString &texto, const QString &campo)
{
    // ValidarData raises "<campo> inválida!".
    return ValidarData(texto, campo);
}
}

// Lists lots whose expiry falls within the inclusive date range, from two stock areas stacked with
// union all. Waiting stock is reported as type 1 under the name of stock type 1, and production
// stock as type 4 under its address name. Both dates are checked before the connection is used.
ResultSet TProduto::ListarVincendos(QString pCodigoSetor, const QString &pDataInicial, const QString &pDataFinal)
{
    const QDate inicio = dataValida(pDataInicial, QStringLiteral("Data Inicial"));
    const QDate fim = dataValida(pDataFinal, QStringLiteral("Data Final"));
    Conexao &c = principal();
    // The same sector predicate text goes into both branches, so one :pCdEnderecoSetor value
    // filters both. coalesce turns a missing sector into 0, so that row is still compared instead
    // of meeting a null.
    const QString setor = c.dialeto().likeNumero(QStringLiteral("coalesce(prd.cdEnderecoSetor, 0)"), QStringLiteral(":pCdEnderecoSetor"));
    // The union takes its column names from the first branch, which lets the order by name
    // dtVencimento and nmEndereco for rows of either branch. A start date after the end date makes
    // between match nothing. The sector text is cut to 255 characters after curinga.
    return c.Abrir(
        QStringLiteral("select 1 as cdEstoqueTipo, (select nmEstoqueTipo from tbEstoqueTipo where cdEstoqueTipo = 1) as nmEndereco,\n"
                       "       prd.cdProduto, prd.nmProduto, lte.nmLote, lte.dtVencimento, esp.qtLote\n"
                       "from tbLote as lte\n"
                       "inner join vwProduto as prd on prd.cdProduto = lte.cdProduto\n"
                       "inner join tbEstoqueEspera as esp on esp.cdLote = lte.cdLote\n"
                       "where lte.dtVencimento between :pDataInicial and :pDataFinal and ")
            + setor
            + QStringLiteral("\nunion all\n"
                             "select 4, edr.nmEndereco, prd.cdProduto, prd.nmProduto, lte.nmLote, lte.dtVencimento, est.qtLote\n"
                             "from tbLote as lte\n"
                             "inner join vwProduto as prd on prd.cdProduto = lte.cdProduto\n"
                             "inner join tbEstoqueProducao as est on est.cdLote = lte.cdLote\n"
                             "inner join tbEndereco as edr on edr.cdEndereco = est.cdEndereco\n"
                             "where lte.dtVencimento between :pDataInicial and :pDataFinal and ")
            + setor + QStringLiteral("\norder by dtVencimento, nmProduto, nmLote, nmEndereco"),
        {{"pDataInicial", inicio}, {"pDataFinal", fim}, {"pCdEnderecoSetor", curinga(pCodigoSetor).left(255)}});
}

// Lists stock rows of products with neither an entry nor an exit dated in the range. Each not
// exists probes one movement table through its header and compares the header date, passed through
// the dialect's dataDe, with the two QDate parameters.
ResultSet TProduto::ListarProdutoSemMovimentacao(QString pCodigoSetor, const QString &pDataInicial, const QString &pDataFinal)
{
    const QDate inicio = dataValida(pDataInicial, QStringLiteral("Data Inicial"));
    const QDate fim = dataValida(pDataFinal, QStringLiteral("Data Final"));
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    // The inner joins keep only stock whose LOCALIZACAO matches an address name of an existing
    // address type. The left joins keep rows lacking a sector or a product, with those names null.
    // distinct folds identical rows.
    return c.Abrir(
        QStringLiteral("select distinct Est.COD_PROD as CdProduto, Prd.nmProduto as NmProduto, Prd.nmFabricante as NmFabricante,\n"
                       "       Edr.nmEndereco as NmEndereco, Str.nmEnderecoSetor as NmEnderecoSetor,\n"
                       "       Edr.cdEnderecoTipo as CdEnderecoTipo, Tpo.nmEnderecoTipo as NmEnderecoTipo,\n"
                       "       Est.QUANTIDADE as Quantidade, Est.DTVENCTO as DtVencto\n"
                       "from ESTOQUE as Est\n"
                       "inner join TbEndereco as Edr on Edr.nmEndereco = Est.LOCALIZACAO\n"
                       "inner join TbEnderecoTipo as Tpo on Tpo.cdEnderecoTipo = Edr.cdEnderecoTipo\n"
                       "left join TbEnderecoSetor as Str on Str.cdEnderecoSetor = Edr.cdEnderecoSetor\n"
                       "left join vwProduto as Prd on Prd.cdProduto = Est.COD_PROD\n"
                       "where not exists (select 1 from TbEntradaProduto as Ep\n"
                       "                  inner join TbEntrada as Ent on Ent.CdEntrada = Ep.CdEntrada\n"
                       "                  where Ep.CdProduto = Est.COD_PROD and ")
            + d.dataDe(QStringLiteral("Ent.DtEntrada"))
            + QStringLiteral(" between :pDataInicial and :pDataFinal)\n"
                             "  and not exists (select 1 from TbSaidaProduto as Sp\n"
                             "                  inner join TbSaida as Sai on Sai.cdSaida = Sp.cdSaida\n"
                             "                  where Sp.cdProduto = Est.COD_PROD and ")
            + d.dataDe(QStringLiteral("Sai.DtSaida"))
            + QStringLiteral(" between :pDataInicial and :pDataFinal)\n  and ")
            + d.likeNumero(QStringLiteral("coalesce(Edr.cdEnderecoSetor, 0)"), QStringLiteral(":pCdEnderecoSetor"))
            + QStringLiteral("\norder by NmProduto, CdProduto, NmEndereco"),
        {{"pDataInicial", inicio}, {"pDataFinal", fim}, {"pCdEnderecoSetor", curinga(pCodigoSetor).left(255)}});
}

// Totals stock per product across five areas: each branch of K puts its quantity in its own column
// and zeros in the rest, so summing by product gives one column per area. For example, waiting
// lots of 5 and 3 plus a production lot of 10 give qtEspera 8, qtProducao 10 and zeros elsewhere.
ResultSet TProduto::RelatorioEstoqueGeral(QString pCodigo)
{
    Conexao &c = principal();
    // The cdEstoqueTipo = 4 condition belongs to the reservation branch alone. Products with no
    // row in any area never appear, because the rows start from K.
    return c.Abrir(
        QStringLiteral("select Prd.cdProduto, Prd.nmProduto, Prd.nmEndereco, sum(K.qtEspera) as qtEspera,\n"
                       "       sum(K.qtCrossDocking) as qtCrossDocking, sum(K.qtProducao) as qtProducao,\n"
                       "       sum(K.qtExpedicao) as qtExpedicao, sum(K.qtReservada) as qtReservada\n"
                       "from (select Lt.cdProduto, S.qtLote as qtEspera, 0 as qtCrossDocking, 0 as qtProducao, 0 as qtExpedicao,\n"
                       "             0 as qtReservada\n"
                       "      from tbEstoqueEspera as S inner join tbLote as Lt on Lt.cdLote = S.cdLote\n"
                       "      union all\n"
                       "      select Lt.cdProduto, 0, S.qtLote, 0, 0, 0\n"
                       "      from tbEstoqueCrossDocking as S inner join tbLote as Lt on Lt.cdLote = S.cdLote\n"
                       "      union all\n"
                       "      select Lt.cdProduto, 0, 0, S.qtLote, 0, 0\n"
                       "      from tbEstoqueProducao as S inner join tbLote as Lt on Lt.cdLote = S.cdLote\n"
                       "      union all\n"
                       "      select Lt.cdProduto, 0, 0, 0, S.qtLote, 0\n"
                       "      from tbEstoqueExpedicao as S inner join tbLote as Lt on Lt.cdLote = S.cdLote\n"
                       "      union all\n"
                       "      select Lt.cdProduto, 0, 0, 0, 0, S.qtReservada\n"
                       "      from tbEstoqueReserva as S inner join tbLote as Lt on Lt.cdLote = S.cdLote\n"
                       "      where S.cdEstoqueTipo = 4) as K\n"
                       "inner join vwProduto as Prd on Prd.cdProduto = K.cdProduto\n"
                       "where ")
            + c.dialeto().likeNumero(QStringLiteral("Prd.cdProduto"), QStringLiteral(":pCdProduto"))
            + QStringLiteral("\ngroup by Prd.cdProduto, Prd.nmProduto, Prd.nmEndereco\n"
                             "order by Prd.cdProduto"),
        {{"pCdProduto", curinga(pCodigo).left(255)}});
}

// Lists products with up to ten bar codes spread over columns EAN01 to EAN10, numbered per product
// in CdEan order. A zero pCdProduto or pCdProdutoControle turns that filter off, and a nonzero
// pOrdem sorts by name, then code.
ResultSet TProduto::ListarEan(qint64 pCdProduto, int pCdProdutoControle, const QList<int> &pSetores, int pOrdem)
{
    QString colunas;
    // For i = 3 this appends max(case when Ean.Ordem = 3 then Ean.nmEAN end) as EAN03; for i = 10
    // the padding adds nothing, giving EAN10.
    for (int i = 1; i <= 10; ++i) {
        const QString n = QString::number(i);
        colunas += QStringLiteral(",\n       max(case when Ean.Ordem = ") + n + QStringLiteral(" then Ean.nmEAN end) as EAN")
                   + n.rightJustified(2, u'0');
    }
    // An empty list adds no clause, so every sector passes. Otherwise listaInteiros writes the
    // integers into the SQL text rather than binding them.
    const QString setores =
        pSetores.isEmpty() ? QString() : QStringLiteral("  and Prd.cdEnderecoSetor in (") + listaInteiros(pSetores) + QStringLiteral(")\n");
    // The left join keeps products without bar codes, with all ten columns null, and drops codes
    // past the tenth. Grouping by every product column lets max collapse the joined rows to one
    // per product.
    return principal().Abrir(
        QStringLiteral("with Ean as (\n"
                       "  select cdProduto, nmEAN, row_number() over (partition by cdProduto order by CdEan) as Ordem\n"
                       "  from tbProdutoEAN\n"
                       ")\n"
                       "select Prd.CdProduto, Prd.NmProduto, Prd.Embalagem, Prd.Altura, Prd.Largura, Prd.Comprimento, Prd.Volume,\n"
                       "       Prd.Peso, Prd.NmFabricante, Prd.NmEnderecoSetor, Prd.NmProdutoControle")
            + colunas
            + QStringLiteral("\nfrom vwProduto as Prd\n"
                             "left join Ean on Ean.cdProduto = Prd.cdProduto and Ean.Ordem <= 10\n"
                             "where (:pCdProduto = 0 or Prd.cdProduto = :pCdProduto)\n"
                             "  and (:pCdProdutoControle = 0 or Prd.cdProdutoControle = :pCdProdutoControle)\n")
            + setores
            + QStringLiteral("group by Prd.CdProduto, Prd.NmProduto, Prd.Embalagem, Prd.Altura, Prd.Largura, Prd.Comprimento,\n"
                             "         Prd.Volume, Prd.Peso, Prd.NmFabricante, Prd.NmEnderecoSetor, Prd.NmProdutoControle\n")
            + (pOrdem != 0 ? QStringLiteral("order by Prd.NmProduto, Prd.CdProduto") : QStringLiteral("order by Prd.CdProduto")),
        {{"pCdProduto", pCdProduto}, {"pCdProdutoControle", pCdProdutoControle}});
}
