/*
 * Reads, searches, lists and writes warehouse addresses on the main connection. Single reads go
 * through abrirEndereco, which joins the address with its street, sector, control type and type,
 * and deLinha builds a TEndereco from the current row. Searches and reports each compose their own
 * statement and bind values by name. Only integer lists from listaInteiros are placed in the text.
 * Writes use the older Endereco table (Localizacao, Cod_Tipo, Rua), the newer TbEndereco, or both,
 * inside a Transacao. Where a history record is kept, it is saved before the commit.
 */
#include "TEndereco.h"

#include "ApoioCadastro.h"
#include "Erro.h"
#include "Funcoes.h"
#include "Log.h"
#include "THistorico.h"
#include "TdmPrincipal.h"

#include <QRegularExpression>

using namespace ApoioCadastro;
using Banco::principal;

namespace {
// A function-local static built on first use. It gives falhar the "TEndereco" prefix without
// needing an instance.
const TPadrao &padrao()
{
    static const TPadrao p(QStringLiteral("TEndereco"));
    return p;
}

// The address with its street, sector, control type and type names. Left joins: an
// address whose sector has no control type yet is still an address.
const QString SelecaoEndereco = QStringLiteral(
    "select Edr.cdEndereco, Edr.nmEndereco, Edr.cdEnderecoRua, Rua.nmEnderecoRua, Edr.cdEnderecoSetor, Str.nmEnderecoSetor,\n"
    "       Str.cdProdutoControle, Ctl.nmProdutoControle, Edr.cdEnderecoTipo, Tpo.nmEnderecoTipo");
// SelecaoEndereco ends without a line break, so each caller appends more columns or "\n" before
// this FROM part.
const QString OrigemEndereco = QStringLiteral(
    "from tbEndereco as Edr\n"
    "left join tbEnderecoRua as Rua on Rua.cdEnderecoRua = Edr.cdEnderecoRua\n"
    "left join tbEnderecoSetor as Str on Str.cdEnderecoSetor = Edr.cdEnderecoSetor\n"
    "left join tbProdutoControle as Ctl on Ctl.cdProdutoControle = Str.cdProdutoControle\n"
    "left join tbEnderecoTipo as Tpo on Tpo.cdEnderecoTipo = Edr.cdEnderecoTipo\n");

// The vEndereco view with its Status. It ends with a line break, so a where clause can follow
// directly.
const QString ColunasVEndereco = QStringLiteral(
    "select cdEndereco, nmEndereco, cdEnderecoRua, nmEnderecoRua, cdEnderecoSetor, nmEnderecoSetor, cdProdutoControle,\n"
    "       nmProdutoControle, cdEnderecoTipo, nmEnderecoTipo, Status\n"
    "from vEndereco\n");

// Reads the current row, which must include Volume and Status; of the shown queries, only
// abrirEndereco adds them. Status becomes true only for 1, the value BlockAddress writes.
std::unique_ptr<TEndereco> deLinha(const ResultSet &rs)
{
    auto e = std::make_unique<TEndereco>(rs.AsInteger(QStringLiteral("cdEndereco")), rs.AsString(QStringLiteral("nmEndereco")),
                                         rs.AsInteger(QStringLiteral("Volume")), rs.AsInteger(QStringLiteral("Status")) == 1);
    e->Rua = TEnderecoRua{rs.AsInteger(QStringLiteral("cdEnderecoRua")), rs.AsString(QStringLiteral("nmEnderecoRua"))};
    e->Setor = TEnderecoSetor(rs.AsInteger(QStringLiteral("cdEnderecoSetor")), rs.AsString(QStringLiteral("nmEnderecoSetor")));
    e->Tipo = TEnderecoTipo(rs.AsInteger(QStringLiteral("cdEnderecoTipo")), rs.AsString(QStringLiteral("nmEnderecoTipo")));
    return e;
}

ResultSet abrirEndereco(const QString &condicao, const Parametros &parametros)
{
    // Ordered by name, so when several rows match, deLinha reads the first name in order.
    return principal().Abrir(SelecaoEndereco + QStringLiteral(", Edr.Status, Edr.Volume\n") + OrigemEndereco + QStringLiteral("where ")
                                 + condicao + QStringLiteral("\norder by Edr.nmEndereco"),
                             parametros);
}

ResultSet pegarPorCodigoOuNome(int pCodigo, const QString &pNome)
{
    QString nome = pNome;
    // Quotes are removed and the name is cut to 20 characters. A row matches by code or by name,
    // so PegarEndereco(0, "A01") finds "A01" by its name.
    nome.remove(u'\'').remove(u'"');
    return abrirEndereco(QStringLiteral("Edr.cdEndereco = :pCdEndereco or Edr.nmEndereco = :pNmEndereco"),
                         {{"pCdEndereco", pCodigo}, {"pNmEndereco", nome.left(20)}});
}

ResultSet pesquisarVEndereco(int pCdEndereco, int pCdSetor, const QString &pNome, const QString &pSetor)
{
    Conexao &c = principal();
    // The four alternatives are OR'd, so a row meeting any of them is listed. The name is cut to
    // 15 characters and the sector name to 50.
    return c.Abrir(ColunasVEndereco
                       + QStringLiteral("where cdEndereco = :pCdEndereco\n"
                                        "   or nmEndereco like :pNmEndereco\n"
                                        "   or ")
                       + c.dialeto().likeSemCaixa(QStringLiteral("nmEnderecoSetor"), QStringLiteral(":pNmEnderecoSetor"))
                       + QStringLiteral("\n   or (:pCdEnderecoSetor <> 0 and cdEnderecoSetor = :pCdEnderecoSetor)\n"
                                        "order by nmEndereco"),
                   {{"pCdEndereco", pCdEndereco},
                    {"pNmEndereco", pNome.left(15)},
                    {"pCdEnderecoSetor", pCdSetor},
                    {"pNmEnderecoSetor", pSetor.left(50)}});
}

// Writing operations of BlockAddress and Excluir report every failure the same way.
[[noreturn]] void falharOcorreu(const std::exception &e)
{
    // The log line and the raised message differ only in the separator: ": " in the log, a line
    // break for the user.
    const QString mensagem = mensagemDe(e);
    falhar(padrao(), QStringLiteral("Ocorreu um erro: ") + mensagem, QStringLiteral("Ocorreu um erro:\n") + mensagem);
}

void verificarProdutosVinculados(Conexao &c, int pCodigo)
{
    // Counts the products pointing at this address. Any count above zero blocks the operation.
    const int vinculos =
        c.Escalar(QStringLiteral("select Count(*) as TotReg from TbProduto where CdEndereco = :pCodigo"), {{"pCodigo", pCodigo}})
            .toInt();
    if (vinculos > 0)
        throw Erro(QStringLiteral("Procedimento não autorizado. Existem Produto(s) vinculado(s) a este Endereço."));
}

// A stored address code: digits only, at most 15 of them.
void validarCodigoEndereco(const QString &endereco)
{
    // Compiled once. The anchors require the whole text to be digits: "0012" passes, while "12A",
    // blank or 16 digits are refused. The message quotes at most 30 characters.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,15}$"));
    if (!digitos.match(endereco).hasMatch())
        throw Erro(QStringLiteral("Endereço inválido: \"") + endereco.left(30) + QStringLiteral("\"."));
}
}

TEndereco::TEndereco()
    : TPadrao(QStringLiteral("TEndereco"))
{
}

TEndereco::TEndereco(int pCodigo, QString pEndereco, int pVolume, bool pStatus)
    : TPadrao(QStringLiteral("TEndereco"))
    , Codigo(pCodigo)
    , Endereco(std::move(pEndereco))
    , Volume(pVolume)
    , Status(pStatus)
{
}

// --- reading one address

std::unique_ptr<TEndereco> TEndereco::PegarEndereco(int pCodigo, const QString &pNome)
{
    const ResultSet rs = pegarPorCodigoOuNome(pCodigo, pNome);
    // No row makes falhar log and throw "Endereço não encontrado!".
    if (rs.IsEmpty())
        falhar(padrao(), QStringLiteral("Endereço não encontrado!"));
    return deLinha(rs);
}

std::unique_ptr<TEndereco> TEndereco::PegarEnderecoNome(const QString &pNome)
{
    // The text goes to a like, so wildcards the caller includes take effect.
    const ResultSet rs = abrirEndereco(QStringLiteral("Edr.nmEndereco like :pNmEndereco"), {{"pNmEndereco", pNome.left(255)}});
    if (rs.IsEmpty())
        falhar(padrao(), QStringLiteral("Endereço(") + pNome + QStringLiteral(") não encontrado!"));
    return deLinha(rs);
}

bool TEndereco::SearchEndereco(int pCodigo, const QString &pNome)
{
    const ResultSet rs = pegarPorCodigoOuNome(pCodigo, pNome);
    // True means no address has this code or name; a row with code 0 counts as none.
    return rs.IsEmpty() || rs.AsInteger(QStringLiteral("cdEndereco")) == 0;
}

// --- searches

ResultSet TEndereco::Pesquisar(const QString &pNome)
{
    QString nome = OcultarEspacos(pNome);
    // A text that is blank after OcultarEspacos lists every address through "%". Otherwise the
    // NormalizarEndereco form is matched with like. The code and sector arguments are 0, so the
    // sector branch is off.
    nome = nome.isEmpty() ? QStringLiteral("%") : NormalizarEndereco(nome);
    return pesquisarVEndereco(0, 0, nome, QString());
}

ResultSet TEndereco::Pesquisar(int pCdEndereco, int pCdSetor, const QString &pNome, const QString &pSetor)
{
    return pesquisarVEndereco(pCdEndereco, pCdSetor, OcultarEspacos(pNome), pSetor);
}

ResultSet TEndereco::PesquisarSetor(int pCdEndereco, int pSetor, const QString &pEndereco)
{
    QString nome = OcultarEspacos(pEndereco);
    // A non-empty name becomes a prefix match. An empty one stays empty, so within the sector only
    // the code branch can select.
    if (!nome.isEmpty())
        nome = NormalizarEndereco(nome) + u'%';
    // Whatever the code or name matches, the address must also belong to the given sector.
    return principal().Abrir(SelecaoEndereco + u'\n' + OrigemEndereco
                                 + QStringLiteral("where (Edr.cdEndereco = :pCdEndereco or Edr.nmEndereco like :pNmEndereco)\n"
                                                  "  and Edr.CdEnderecoSetor = :pCdEnderecoSetor\n"
                                                  "order by Edr.nmEndereco"),
                             {{"pCdEndereco", pCdEndereco}, {"pNmEndereco", nome.left(255)}, {"pCdEnderecoSetor", pSetor}});
}

ResultSet TEndereco::ListarEnderecoResumida(const FiltroEnderecoResumida &Filtro, bool FiltarSemEstoque)
{
    using F = FiltroEnderecoResumida;
    QString condicao;
    Parametros parametros;
    // Parity applies only when a level is given.
    if (Filtro.paridade != F::Paridade::Todos && Filtro.nivelInicial > 0) {
        // A number is even when its last digit is: no cast of the address text is needed.
        const int ultimo = qMax(Filtro.nivelInicial, Filtro.nivelFinal);
        condicao += QStringLiteral(" and substr(NmEndereco, :pUltimoNivel, 1) ")
                    + (Filtro.paridade == F::Paridade::Par ? QStringLiteral("in") : QStringLiteral("not in"))
                    + QStringLiteral(" ('0', '2', '4', '6', '8')");
        // An address too short to have that position is left out of both parities. It is not
        // counted by the "not in" branch.
        condicao += QStringLiteral(" and length(NmEndereco) >= :pUltimoNivel");
        parametros.emplace_back("pUltimoNivel", ultimo);
    }
    // EmContagem leaves out addresses that are in an inventory of that date with Status 1
    // (Inicializado). The other mode leaves out those in any inventory of that date not Cancelado
    // (3).
    if (Filtro.exclusao != F::Exclusao::Nenhuma) {
        condicao += QStringLiteral(" and not exists (select Ie.Localizacao from InventarioEndereco as Ie\n"
                                   "    inner join Inventario as I on I.CodInventario = Ie.CodInventario\n"
                                   "    where I.Data = :pData and Ie.Localizacao = vEndereco.NmEndereco and ")
                    + (Filtro.exclusao == F::Exclusao::EmContagem ? QStringLiteral("I.Status = 1)") : QStringLiteral("I.Status <> 3)"));
        parametros.emplace_back("pData", Filtro.data);
    }
    // Both bounds are inclusive text comparisons on the trimmed values. A blank bound adds no
    // condition.
    if (!Filtro.enderecoInicial.trimmed().isEmpty()) {
        condicao += QStringLiteral(" and NmEndereco >= :pEnderecoInicial");
        parametros.emplace_back("pEnderecoInicial", Filtro.enderecoInicial.trimmed());
    }
    if (!Filtro.enderecoFinal.trimmed().isEmpty()) {
        condicao += QStringLiteral(" and NmEndereco <= :pEnderecoFinal");
        parametros.emplace_back("pEnderecoFinal", Filtro.enderecoFinal.trimmed());
    }
    // Only active addresses (Status 0 or null) are listed. Estoque is 1 when any production stock
    // row points at the address. It is computed inside the derived table so the outer query can
    // filter on it.
    const QString interna =
        QStringLiteral("(select CdEndereco, NmEndereco, CdEnderecoSetor, NmEnderecoSetor, NmEnderecoTipo,\n"
                       "   case when exists (select 1 from tbEstoqueProducao as Est where Est.cdEndereco = vEndereco.CdEndereco)\n"
                       "        then 1 else 0 end as Estoque\n"
                       " from vEndereco where (Status = 0 or Status is null)")
        + condicao + QStringLiteral(") as XX");
    // FiltarSemEstoque keeps only the addresses with Estoque 0.
    return principal().Abrir(QStringLiteral("select XX.* from ") + interna
                                 + (FiltarSemEstoque ? QStringLiteral(" where XX.Estoque = 0") : QString())
                                 + QStringLiteral(" order by XX.NmEndereco"),
                             parametros);
}

ResultSet TEndereco::ListarEnderecos(QString pEndInicial, QString pEndFinal, int pTipo, int pStatus,
                                     const QList<int> &pFilterSector, const QString &pPickUse)
{
    // Both bounds go through OcultarEspacos, LimparEndereco and NormalizarEndereco, so they
    // compare in the form of stored names. "between" includes both ends.
    pEndInicial = NormalizarEndereco(LimparEndereco(OcultarEspacos(pEndInicial)));
    pEndFinal = NormalizarEndereco(LimparEndereco(OcultarEspacos(pEndFinal)));
    // Only the first letter counts: "O" lists addresses holding a product, "D" addresses without
    // one, and anything else both.
    const QString uso = pPickUse.trimmed().toUpper().left(1);
    // pTipo 1 or 2 selects that type, while above 2 it selects every type below it (3 gives types
    // 1 and 2). pStatus 3 means any status, and a null status counts as 0.
    QString sql = QStringLiteral(
        "select Edr.CdEndereco, Edr.nmEndereco, Prd.cdProduto, Prd.nmProduto, Edr.Volume, Tpo.Mascara,\n"
        "       Coalesce(Edr.Status, 0) as Status, Tpo.nmEnderecoTipo, Str.nmEnderecoSetor,\n"
        "       case when exists (select 1 from tbEstoqueProducao as Est where Est.cdEndereco = Edr.cdEndereco)\n"
        "            then 1 else 0 end as Estoque\n"
        "from tbEndereco as Edr\n"
        "left join tbProduto as Prd on Prd.cdEndereco = Edr.cdEndereco\n"
        "left join tbEnderecoTipo as Tpo on Tpo.cdEnderecoTipo = Edr.cdEnderecoTipo\n"
        "left join tbEnderecoSetor as Str on Str.cdEnderecoSetor = Edr.cdEnderecoSetor\n"
        "where Edr.nmEndereco between :pEndInicial and :pEndFinal\n"
        "  and ((:pTipo in (1, 2) and Edr.cdEnderecoTipo = :pTipo) or (:pTipo > 2 and Edr.cdEnderecoTipo < :pTipo))\n"
        "  and ((:pStatus = 3) or (:pStatus <> 3 and Coalesce(Edr.Status, 0) = :pStatus))\n");
    if (uso == u"O")
        sql += QStringLiteral("  and exists (select 1 from tbProduto as Pk where Pk.cdEndereco = Edr.cdEndereco)\n");
    else if (uso == u"D")
        sql += QStringLiteral("  and not exists (select 1 from tbProduto as Pk where Pk.cdEndereco = Edr.cdEndereco)\n");
    if (!pFilterSector.isEmpty())
        sql += QStringLiteral("  and Edr.CdEnderecoSetor in (") + listaInteiros(pFilterSector) + QStringLiteral(")\n");
    // The left join on tbProduto gives one row per address and product. An address without a
    // product appears once, with null product columns.
    sql += QStringLiteral("order by Edr.nmEndereco, Prd.cdProduto");
    return principal().Abrir(sql, {{"pEndInicial", pEndInicial.left(255)},
                                   {"pEndFinal", pEndFinal.left(255)},
                                   {"pTipo", pTipo},
                                   {"pStatus", pStatus}});
}

ResultSet TEndereco::ListarEnderecamento(QString pCodigoSetor, int pStatus)
{
    Conexao &c = principal();
    QString situacao;
    // pStatus 1 lists only addresses without a product, 2 only those with one, and any other value
    // both.
    if (pStatus == 1)
        situacao = QStringLiteral("  and Prd.cdProduto is null\n");
    else if (pStatus == 2)
        situacao = QStringLiteral("  and Prd.cdProduto is not null\n");
    // Only type 1 addresses are listed. curinga turns a blank sector into "%" for likeNumero, so
    // every sector is included. Cubagem totals stock quantity and volume per address name over all
    // production stock and is joined back on the name. The volume is reported as "Volume m3",
    // rounded to 6 decimals.
    return c.Abrir(
        QStringLiteral("with EndOcupacao as (\n"
                       "  select Edr.nmEndereco, Str.nmEnderecoSetor, Prd.cdProduto, Prd.nmProduto, Coalesce(Edr.Status, 0) as Status\n"
                       "  from tbEndereco as Edr\n"
                       "  inner join tbEnderecoSetor as Str on Str.cdEnderecoSetor = Edr.cdEnderecoSetor\n"
                       "  left join tbProduto as Prd on Prd.cdEndereco = Edr.cdEndereco\n"
                       "  where Edr.cdEnderecoTipo = 1\n"
                       "    and ")
            + c.dialeto().likeNumero(QStringLiteral("Edr.cdEnderecoSetor"), QStringLiteral(":pCdEnderecoSetor"))
            + u'\n' + situacao
            + QStringLiteral("), Cubagem as (\n"
                             "  select Edr.nmEndereco, Coalesce(Sum(Ep.QtLote), 0) as Estoque, Sum(Prd.Volume * Ep.QtLote) as Volume\n"
                             "  from tbEstoqueProducao as Ep\n"
                             "  inner join tbLote as Lt on Lt.cdLote = Ep.cdLote\n"
                             "  inner join tbProduto as Prd on Prd.cdProduto = Lt.cdProduto\n"
                             "  inner join tbEndereco as Edr on Edr.cdEndereco = Ep.cdEndereco\n"
                             "  group by Edr.nmEndereco\n"
                             ")\n"
                             "select Eo.nmEndereco, Eo.nmEnderecoSetor, Eo.cdProduto, Eo.nmProduto, Eo.Status,\n"
                             "       Coalesce(Cb.Estoque, 0) as estoque,\n"
                             "       Round(Coalesce(Cb.Volume, 0) / 1000000.0, 6) as \"Volume m3\"\n"
                             "from EndOcupacao as Eo\n"
                             "left join Cubagem as Cb on Cb.nmEndereco = Eo.nmEndereco\n"
                             "order by Eo.nmEndereco, Eo.cdProduto"),
        {{"pCdEnderecoSetor", curinga(pCodigoSetor).left(255)}});
}

ResultSet TEndereco::AnaliseUsoPicking(QString pCodigoSetor, int pPeriodoInativo)
{
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    // The limit is today plus pDias. pPeriodoInativo 2 binds -60, so only movements after 60 days
    // before today count. A negative period is clamped to 0, which makes the limit today.
    const QString limite = d.somarDias(d.hoje(), QStringLiteral(":pDias"));
    // Lists type 1 addresses holding a product that has no movement after the limit. A movement is
    // an entry with CdEntradaStatus 2 or an outgoing volume in the listed statuses. The product's
    // ESTOQUE quantities are summed, or 0 without any.
    return c.Abrir(
        QStringLiteral("with EndOcupacao as (\n"
                       "  select Edr.cdEndereco, Edr.nmEndereco, Str.nmEnderecoSetor, Prd.cdProduto, Prd.nmProduto,\n"
                       "         Coalesce(Edr.Status, 0) as Status\n"
                       "  from tbEndereco as Edr\n"
                       "  inner join tbEnderecoSetor as Str on Str.cdEnderecoSetor = Edr.cdEnderecoSetor\n"
                       "  inner join tbProduto as Prd on Prd.cdEndereco = Edr.cdEndereco\n"
                       "  where Edr.cdEnderecoTipo = 1\n"
                       "    and ")
            + d.likeNumero(QStringLiteral("Edr.cdEnderecoSetor"), QStringLiteral(":pCdEnderecoSetor"))
            + QStringLiteral("\n), Mov as (\n"
                             "  select Ep.CdProduto from TbEntradaProduto as Ep\n"
                             "  inner join TbEntrada as Ent on Ent.CdEntrada = Ep.CdEntrada\n"
                             "  where Ent.CdEntradaStatus = 2 and ")
            + d.dataDe(QStringLiteral("Ent.dtEntrada")) + QStringLiteral(" > ") + limite
            + QStringLiteral("\n    and Ep.CdProduto in (select cdProduto from EndOcupacao)\n"
                             "  union\n"
                             "  select Svp.cdProduto from tbSaidaVolumeProduto as Svp\n"
                             "  inner join tbSaidaVolume as Vlm on Vlm.cdVolume = Svp.cdVolume\n"
                             "  inner join tbSaida as Sai on Sai.cdSaida = Vlm.cdSaida\n"
                             "  where Vlm.CdVolumeStatus in (7, 8, 9, 10) and Sai.CdSaidaStatus in (4, 5)\n"
                             "    and ")
            + d.dataDe(QStringLiteral("Sai.dtSaida")) + QStringLiteral(" > ") + limite
            + QStringLiteral("\n    and Svp.cdProduto in (select cdProduto from EndOcupacao)\n"
                             ")\n"
                             "select Eo.CdEndereco, Eo.NmEndereco, Eo.NmEnderecoSetor, Eo.CdProduto, Eo.NmProduto, Eo.Status,\n"
                             "       Coalesce(sum(Est.Quantidade), 0) as Estoque\n"
                             "from EndOcupacao as Eo\n"
                             "left join ESTOQUE as Est on Est.COD_PROD = Eo.cdProduto\n"
                             "where Eo.cdProduto not in (select CdProduto from Mov)\n"
                             "group by Eo.CdEndereco, Eo.NmEndereco, Eo.NmEnderecoSetor, Eo.CdProduto, Eo.NmProduto, Eo.Status\n"
                             "order by Eo.NmProduto, Eo.NmEndereco"),
        {{"pCdEnderecoSetor", curinga(pCodigoSetor).left(255)}, {"pDias", -30 * qMax(0, pPeriodoInativo)}});
}

ResultSet TEndereco::GetEnderecoOcupacao(const QList<int> &pCodigoSetor, const QString &pSituacao,
                                         const QString &pEnderecoInicial, const QString &PEnderecoFinal)
{
    QStringList condicoes;
    Parametros parametros;
    // Sector codes are placed in the text as integers. With no conditions at all, the statement
    // has no where clause.
    if (!pCodigoSetor.isEmpty())
        condicoes << QStringLiteral("TEnd.CdEnderecoSetor in (") + listaInteiros(pCodigoSetor) + u')';
    if (!pEnderecoInicial.trimmed().isEmpty()) {
        condicoes << QStringLiteral("TEnd.NmEndereco >= :pEnderecoInicial");
        parametros.emplace_back("pEnderecoInicial", pEnderecoInicial.trimmed().left(255));
    }
    if (!PEnderecoFinal.trimmed().isEmpty()) {
        condicoes << QStringLiteral("TEnd.NmEndereco <= :pEnderecoFinal");
        parametros.emplace_back("pEnderecoFinal", PEnderecoFinal.trimmed().left(255));
    }
    const QString situacao = pSituacao.trimmed().toUpper();
    // Products are reached through ESTOQUE by location, so "O" and "D" test whether the address
    // has stock of a known product, not tbProduto.cdEndereco.
    if (situacao == u"O")
        condicoes << QStringLiteral("Prd.NmProduto is not null");
    else if (situacao == u"D")
        condicoes << QStringLiteral("Prd.NmProduto is null");
    const QString onde = condicoes.isEmpty() ? QString() : QStringLiteral("where ") + condicoes.join(QStringLiteral(" and ")) + u'\n';
    return principal().Abrir(
        QStringLiteral("select TEnd.NmEndereco, St.nmEnderecoSetor, Tp.NmEnderecoTIpo, Prd.CdProduto, Prd.NmProduto,\n"
                       "       Coalesce(TEnd.Status, 0) as Status, sum(Est.Quantidade) as Estoque\n"
                       "from TbEndereco as TEnd\n"
                       "inner join TbEnderecoTipo as Tp on Tp.CdEnderecoTipo = TEnd.CdEnderecoTipo\n"
                       "inner join TbEnderecoSetor as St on St.CdEnderecoSetor = TEnd.CdEnderecoSetor\n"
                       "left join ESTOQUE as Est on Est.LOCALIZACAO = TEnd.nmEndereco\n"
                       "left join TbProduto as Prd on Prd.CdProduto = Est.COD_PROD\n")
            + onde
            + QStringLiteral("group by TEnd.NmEndereco, St.nmEnderecoSetor, Tp.NmEnderecoTIpo, Prd.CdProduto, Prd.NmProduto,\n"
                             "         Coalesce(TEnd.Status, 0)\n"
                             "order by TEnd.NmEndereco, Prd.CdProduto"),
        parametros);
}

ResultSet TEndereco::MapeamentoCD()
{
    // For each type, this counts active addresses and those with production stock, leaving out the
    // address named '99999999'. TotEnd 3 with Usage 1 gives PercUsage 33. "Usage > 0" drops unused
    // types and keeps the divisor non-zero.
    return principal().Abrir(QStringLiteral(
        "with TEnd as (\n"
        "  select Edr.cdEnderecoTipo, Count(*) as TotEnd,\n"
        "         Sum(case when exists (select 1 from tbEstoqueProducao as Ep where Ep.cdEndereco = Edr.cdEndereco)\n"
        "                  then 1 else 0 end) as Usage\n"
        "  from tbEndereco as Edr\n"
        "  where Edr.nmEndereco <> '99999999' and Coalesce(Edr.Status, 0) = 0\n"
        "  group by Edr.cdEnderecoTipo\n"
        "), Est as (\n"
        "  select Edr.cdEnderecoTipo, Sum(Ep.qtLote) as Estoque\n"
        "  from tbEstoqueProducao as Ep\n"
        "  inner join tbEndereco as Edr on Edr.cdEndereco = Ep.cdEndereco\n"
        "  where Edr.nmEndereco <> '99999999'\n"
        "  group by Edr.cdEnderecoTipo\n"
        ")\n"
        "select TEnd.cdEnderecoTipo as CdEnderecoTipo, Tpo.nmEnderecoTipo as NmEnderecoTipo, TEnd.TotEnd, TEnd.Usage,\n"
        "       CAST(Round((TEnd.Usage * 100.0) / TEnd.TotEnd) AS INTEGER) as PercUsage,\n"
        "       Coalesce(Est.Estoque, 0) as Estoque\n"
        "from TEnd\n"
        "left join tbEnderecoTipo as Tpo on Tpo.cdEnderecoTipo = TEnd.cdEnderecoTipo\n"
        "left join Est on Est.cdEnderecoTipo = TEnd.cdEnderecoTipo\n"
        "where TEnd.Usage > 0\n"
        "order by TEnd.cdEnderecoTipo"));
}

bool TEndereco::IsEnderecoControleSNGPC(const QString &nmEndereco)
{
    // Coalesce turns a missing sector or flag into 0, so only a sector flag of 1 returns true.
    const QVariant valor = TdmPrincipal::ExecuteScalar(
        QStringLiteral("select Coalesce(St.ControlSNGPC, 0) as ControlSNGPC from tbEndereco as Edr "
                       "left join TbEnderecoSetor as St on St.CdEnderecoSetor = Edr.CdEnderecoSetor "
                       "where Edr.nmEndereco = :nmEndereco"),
        0, {nmEndereco.left(255)});
    return valor.toInt() == 1;
}

// --- display

QString TEndereco::FormatarEndereco(const QString &pEndereco, const QString &pMascara)
{
    QString mascara = pMascara;
    // A blank mask on a non-blank address is looked up from the address's type. A blank address
    // skips the query. If the lookup finds nothing, the mask stays empty for FormatarMascara.
    if (mascara.trimmed().isEmpty() && !pEndereco.trimmed().isEmpty())
        mascara = principal()
                      .Escalar(QStringLiteral("select Tp.Mascara from TbEndereco as TEnd\n"
                                              "inner join TbEnderecoTipo as Tp on Tp.CdEnderecoTipo = TEnd.CdEnderecoTipo\n"
                                              "where TEnd.NmEndereco = :pNmEndereco"),
                               {{"pNmEndereco", pEndereco.left(15)}})
                      .toString();
    return FormatarMascara(pEndereco, mascara);
}

QString TEndereco::EnderecoFormatado(const QString &pMascara) const { return FormatarEndereco(Endereco, pMascara); }

// --- writing

void TEndereco::Salvar(THistorico &pHistorico)
{
    Conexao &c = principal();
    // Codigo 0 means a new address: it is inserted into the older Endereco table, while an
    // existing one is updated there by name.
    const bool novo = Codigo == 0;
    try {
        // Validation comes before the transaction, so an invalid name never opens one.
        validarCodigoEndereco(Endereco);
        Transacao t(c);
        const Parametros antigo{{"pEndereco", Endereco}, {"pSetor", Setor.Codigo}, {"pRua", Rua.Codigo}};
        if (novo)
            c.Executar(QStringLiteral("insert into Endereco (Localizacao, Cod_Tipo, OrdemP, Rua, Nivel, Lado)\n"
                                      "values (:pEndereco, :pSetor, 1, :pRua, '00', '00')"),
                       antigo);
        else
            c.Executar(QStringLiteral("update Endereco set Cod_Tipo = :pSetor, Rua = :pRua where Localizacao = :pEndereco"), antigo);
        // The TbEndereco row is read back by name. Without it the save fails before anything else
        // is written to TbEndereco.
        const QVariant codigo =
            c.Escalar(QStringLiteral("select CdEndereco from TbEndereco where NmEndereco = :pEndereco"), {{"pEndereco", Endereco}});
        if (codigo.isNull())
            throw Erro(QStringLiteral("Endereço não encontrado!"));
        c.Executar(QStringLiteral("update TbEndereco set CdEnderecoRua = :pRua, CdEnderecoSetor = :pSetor, Volume = :pVolume,\n"
                                  "  Status = :pStatus\n"
                                  "where CdEndereco = :pCodigo"),
                   {{"pRua", Rua.Codigo},
                    {"pSetor", Setor.Codigo},
                    {"pVolume", Volume},
                    {"pStatus", Status ? 1 : 0},
                    {"pCodigo", codigo.toInt()}});
        pHistorico.CodigoRegistro = codigo.toInt();
        pHistorico.Observacao = novo ? QStringLiteral("Novo Cadastro de Rua de Picking") : QStringLiteral("Alteração  Cadastro de Rua de Picking");
        pHistorico.Salvar();
        t.Commit();
        // Codigo is set only after the commit, so a failed new save leaves it 0 and a retry
        // inserts again.
        Codigo = codigo.toInt();
    } catch (const std::exception &e) {
        // Failures are logged and not raised. A caller can tell a failed new save by Codigo still
        // being 0.
        LogErro(mensagemDe(e));
    }
}

void TEndereco::SalvarCreateEnd(const QString &pLocalizacao, int pRua, int pSetor)
{
    Conexao &c = principal();
    try {
        // Only the older Endereco row is inserted here, with OrdemP 1 and Nivel and Lado '00'. Any
        // failure is logged and raised again through falhar.
        validarCodigoEndereco(pLocalizacao);
        Transacao t(c);
        c.Executar(QStringLiteral("insert into Endereco (Localizacao, Cod_Tipo, OrdemP, Rua, Nivel, Lado)\n"
                                  "values (:pEndereco, :pSetor, 1, :pRua, '00', '00')"),
                   {{"pEndereco", pLocalizacao}, {"pSetor", pSetor}, {"pRua", pRua}});
        t.Commit();
    } catch (const std::exception &e) {
        falhar(padrao(), mensagemDe(e));
    }
}

void TEndereco::UpdateSetor(const QString &pNmEndereco, int pCdEnderecoSetor)
{
    Conexao &c = principal();
    // Both tables or neither (nests inside a caller's transaction).
    Transacao t(c);
    // The same name, cut to 255 characters, and the same sector go to both tables.
    const Parametros p{{"pNmEndereco", pNmEndereco.left(255)}, {"pCdEnderecoSetor", pCdEnderecoSetor}};
    c.Executar(QStringLiteral("update Endereco set Cod_Tipo = :pCdEnderecoSetor where Localizacao = :pNmEndereco"), p);
    c.Executar(QStringLiteral("update TbEndereco set CdEnderecoSetor = :pCdEnderecoSetor where NmEndereco = :pNmEndereco"), p);
    t.Commit();
}

void TEndereco::BlockAddress(int pCodigo, THistorico &pHistorico)
{
    Conexao &c = principal();
    try {
        // The product check runs before the transaction. Its Erro is re-raised by falharOcorreu
        // with the "Ocorreu um erro" prefix.
        verificarProdutosVinculados(c, pCodigo);
        Transacao t(c);
        c.Executar(QStringLiteral("update TbEndereco set Status = 1 where CdEndereco = :pCodigo"), {{"pCodigo", pCodigo}});
        pHistorico.CodigoRegistro = pCodigo;
        pHistorico.Observacao = QStringLiteral("Endereço bloqueado: ");
        pHistorico.Salvar();
        t.Commit();
    } catch (const std::exception &e) {
        falharOcorreu(e);
    }
}

void TEndereco::Excluir(int pCodigo, THistorico &pHistorico)
{
    Conexao &c = principal();
    try {
        // The checks run in order: linked products, then stock. Both come before the transaction,
        // so a refusal writes nothing.
        verificarProdutosVinculados(c, pCodigo);
        // An address holding stock is refused rather than silently kept.
        const int comEstoque = c.Escalar(QStringLiteral(
                                             "select Count(*) from TbEndereco as TEnd\n"
                                             "where TEnd.CdEndereco = :pCodigo\n"
                                             "  and (exists (select 1 from ESTOQUE as Est where Est.LOCALIZACAO = TEnd.NmEndereco)\n"
                                             "       or exists (select 1 from tbEstoqueProducao as Ep where Ep.cdEndereco = TEnd.CdEndereco))"),
                                         {{"pCodigo", pCodigo}})
                                     .toInt();
        if (comEstoque > 0)
            throw Erro(QStringLiteral("Procedimento não autorizado. Existe estoque neste Endereço."));
        Transacao t(c);
        // Each delete repeats its own stock guard in the where clause.
        c.Executar(QStringLiteral("delete from Endereco\n"
                                  "where Localizacao = (select NmEndereco from TbEndereco where CdEndereco = :pCodigo)\n"
                                  "  and not exists (select Localizacao from ESTOQUE where ESTOQUE.LOCALIZACAO = Endereco.Localizacao)"),
                   {{"pCodigo", pCodigo}});
        // The older table's rule removes the newer row; this covers an address without an older row.
        c.Executar(QStringLiteral("delete from TbEndereco where CdEndereco = :pCodigo\n"
                                  "  and not exists (select 1 from tbEstoqueProducao as Ep where Ep.cdEndereco = TbEndereco.CdEndereco)"),
                   {{"pCodigo", pCodigo}});
        // The history is saved inside the transaction, so the deletion and its record commit
        // together.
        pHistorico.CodigoRegistro = pCodigo;
        pHistorico.Observacao = QStringLiteral("Exclusão de Endereço");
        pHistorico.Salvar();
        t.Commit();
    } catch (const std::exception &e) {
        falharOcorreu(e);
    }
}
