// TProduto: finding one product by its code or bar code.
#include "TProduto.h"

#include "ApoioCadastro.h"
#include "CodigoBarras.h"
#include "Funcoes.h"
#include "TProduto_Interno.h"

using namespace ApoioCadastro;
using Banco::principal;
using ProdutoInterno::padrao;

namespace {
// What a typed product text is looked up by: the code (0 when the text is not one) and
// the bar code without leading zeros (NULL when nothing is left, which matches nothing).
struct ChaveProduto
{
    qint64 codigo = 0;
    QString ean;
    QVariant eanSemZeros;
};

ChaveProduto chaveDe(const QString &pCodigo, bool codigo64)
{
    ChaveProduto k;
    k.ean = OcultarEspacos(pCodigo);
    k.codigo = codigo64 ? inteiro64Ou(k.ean) : inteiroOu(k.ean);
    k.eanSemZeros = CodigoBarras::SemZeros(k.ean);
    return k;
}

const QString CondicaoCodigoOuEan =
    QStringLiteral("prd.cdProduto = :pCdProduto or ") + CodigoBarras::Condicao(QStringLiteral("ean.nmEAN"), QStringLiteral("pNmEAN"));

Parametros parametrosDe(const ChaveProduto &k) { return {{"pCdProduto", k.codigo}, {"pNmEAN", k.eanSemZeros}}; }

void preencherBasico(TProduto &p, const ResultSet &rs)
{
    p.Codigo = rs.AsInt64(QStringLiteral("cdProduto"));
    p.Nome = rs.AsString(QStringLiteral("nmProduto"));
    p.Embalagem = rs.AsInteger(QStringLiteral("Embalagem"));
    p.Altura = rs.AsInteger(QStringLiteral("Altura"));
    p.Largura = rs.AsInteger(QStringLiteral("Largura"));
    p.Comprimento = rs.AsInteger(QStringLiteral("Comprimento"));
    p.Peso = rs.AsInteger(QStringLiteral("Peso"));
    p.Liquido = rs.AsInteger(QStringLiteral("Liquido")) == 1;
    p.EstoqueMinimo = rs.AsInteger(QStringLiteral("EstoqueMinimo"));
    p.EstoqueMaximo = rs.AsInteger(QStringLiteral("EstoqueMaximo"));
    p.ValidadeMinimaEntrada = rs.AsInteger(QStringLiteral("ValidadeMinimaEntrada"));
    p.ValidadeMinimaSaida = rs.AsInteger(QStringLiteral("ValidadeMinimaSaida"));
    p.SNGPC = rs.AsInteger(QStringLiteral("ControlSNGPC")) == 1;
    p.Fabricante() = TFabricante(rs.AsInteger(QStringLiteral("cdFabricante")), rs.AsString(QStringLiteral("nmFabricante")));
    p.Controle() = TProdutoControle(rs.AsInteger(QStringLiteral("cdProdutoControle")), rs.AsString(QStringLiteral("nmProdutoControle")));
}

// Runs the filling and, on any failure, logs "[TProduto] " + message and raises it.
template <typename Preencher>
std::unique_ptr<TProduto> carregar(Preencher preencher)
{
    try {
        auto produto = std::make_unique<TProduto>();
        preencher(*produto);
        return produto;
    } catch (const std::exception &e) {
        falhar(padrao(), mensagemDe(e));
    }
}
}

std::unique_ptr<TProduto> TProduto::PegarProduto(const QString &pCodigo)
{
    const ChaveProduto k = chaveDe(pCodigo, false);
    // The product matched by its code comes first, then the bar code typed, then the main one.
    const ResultSet rs = principal().Abrir(
        QStringLiteral("select prd.cdProduto, prd.nmProduto, prd.Embalagem, prd.Altura, prd.Largura, prd.Comprimento, prd.Volume,\n"
                       "       prd.Peso, prd.Liquido, prd.EstoqueMinimo, prd.EstoqueMaximo, prd.ValidadeMinimaEntrada,\n"
                       "       prd.dtValidadeMinimaEntrada, prd.ValidadeMinimaSaida, prd.dtValidadeMinimaSaida, prd.cdFabricante,\n"
                       "       prd.nmFabricante, prd.cdProdutoControle, prd.nmProdutoControle, prd.cdEndereco, prd.nmEndereco,\n"
                       "       prd.nmEAN, coalesce(ean.qtEAN, 1) as qtEAN, prd.ControlSNGPC\n"
                       "from vwProduto as prd\n"
                       "left join tbProdutoEAN as ean on prd.cdProduto = ean.cdProduto\n"
                       "where ")
            + CondicaoCodigoOuEan
            + QStringLiteral("\norder by case when prd.cdProduto = :pCdProduto then 0 else 1 end,\n"
                             "         case when ")
            + CodigoBarras::Condicao(QStringLiteral("ean.nmEAN"), QStringLiteral("pNmEAN"))
            + QStringLiteral(" then 0 else 1 end,\n"
                             "         prd.cdProduto, ean.Principal desc, ean.CdEan"),
        parametrosDe(k));
    if (rs.IsEmpty())
        falhar(padrao(), ProdutoInterno::TextoNaoEncontrado());
    return carregar([&rs](TProduto &p) {
        preencherBasico(p, rs);
        p.FVolume = rs.AsInt64(QStringLiteral("Volume"));
        p.DataValidadeMinimaEntrada = rs.AsDate(QStringLiteral("dtValidadeMinimaEntrada")).startOfDay();
        p.DataValidadeMinimaSaida = rs.AsDate(QStringLiteral("dtValidadeMinimaSaida")).startOfDay();
        p.EAN = rs.AsString(QStringLiteral("nmEAN"));
        p.QtdEAN = rs.AsInteger(QStringLiteral("qtEAN"));
        p.FCodigoEndereco = p.FCodigoEnderecoAntigo = rs.AsInteger(QStringLiteral("cdEndereco"));
    });
}

std::unique_ptr<TProduto> TProduto::PegarCadastro(const QString &pCodigo)
{
    const ChaveProduto k = chaveDe(pCodigo, true);
    const ResultSet rs = principal().Abrir(
        QStringLiteral("select distinct prd.cdProduto, prd.nmProduto, prd.Embalagem, prd.Altura, prd.Largura, prd.Comprimento,\n"
                       "       prd.Volume, prd.Peso, prd.Liquido, prd.EstoqueMinimo, prd.EstoqueMaximo, prd.ValidadeMinimaEntrada,\n"
                       "       prd.ValidadeMinimaSaida, prd.cdFabricante, fab.nmFabricante, prd.cdProdutoControle,\n"
                       "       ctl.nmProdutoControle, coalesce(edr.cdEndereco, 0) as cdEndereco,\n"
                       "       coalesce(edr.nmEndereco, '') as nmEndereco, Coalesce(St.ControlSNGPC, 0) as ControlSNGPC\n"
                       "from tbProduto as prd\n"
                       "left join tbFabricante as fab on fab.cdFabricante = prd.cdFabricante\n"
                       "left join tbProdutoControle as ctl on ctl.cdProdutoControle = prd.cdProdutoControle\n"
                       "left join tbEndereco as edr on edr.cdEndereco = prd.cdEndereco\n"
                       "left join TbEnderecoSetor as St on St.CdEnderecoSetor = edr.CdEnderecoSetor\n"
                       "left join tbProdutoEAN as ean on ean.cdProduto = prd.cdProduto\n"
                       "where ")
            + CondicaoCodigoOuEan + QStringLiteral("\norder by prd.cdProduto"),
        parametrosDe(k));
    if (rs.IsEmpty())
        falhar(padrao(), ProdutoInterno::TextoNaoEncontrado());
    return carregar([&rs](TProduto &p) {
        preencherBasico(p, rs);
        p.FVolume = rs.AsInt64(QStringLiteral("Volume"));
        p.FCodigoEndereco = p.FCodigoEnderecoAntigo = rs.AsInteger(QStringLiteral("cdEndereco"));
        // Storage and waiting-area stock, and the cross-docking stock, each summed on its own.
        const ResultSet estoque = principal().Abrir(
            QStringLiteral("select\n"
                           "  coalesce((select sum(Est.QtLote) from TbEstoqueProducao as Est\n"
                           "            inner join tbLote as Lt on Lt.cdLote = Est.cdLote where Lt.cdProduto = :pCod_Prod), 0)\n"
                           "+ coalesce((select sum(Esp.QtLote) from TbEstoqueEspera as Esp\n"
                           "            inner join tbLote as Lt on Lt.cdLote = Esp.cdLote where Lt.cdProduto = :pCod_Prod), 0)\n"
                           "    as QtdEstoque,\n"
                           "  coalesce((select sum(EstCd.QtLote) from TbEstoqueCrossDocking as EstCd\n"
                           "            inner join tbLote as Lt on Lt.cdLote = EstCd.cdLote\n"
                           "            where Lt.cdProduto = :pCod_Prod and EstCd.QtLote > 0), 0) as QtdCrosDocking"),
            {{"pCod_Prod", p.Codigo}});
        p.QtdEstoque = estoque.AsInteger(QStringLiteral("QtdEstoque"));
        p.QtdCrosDocking = estoque.AsInteger(QStringLiteral("QtdCrosDocking"));
    });
}

std::unique_ptr<TProduto> TProduto::PegarProdutoConferencia(const QString &pCodigo)
{
    const QString texto = OcultarEspacos(pCodigo);
    const ResultSet rs = principal().Abrir(QStringLiteral("select prd.cdProduto, prd.nmProduto, coalesce(ean.qtEAN, 1) as qtEAN\n"
                                                          "from tbProduto as prd\n"
                                                          "left join tbProdutoEAN as ean on ean.cdProduto = prd.cdProduto\n"
                                                          "where prd.cdProduto = :pCdProduto or ean.nmEAN = :pNmEAN\n"
                                                          "order by case when ean.nmEAN = :pNmEAN then 0 else 1 end,\n"
                                                          "         prd.cdProduto, ean.Principal desc, ean.CdEan"),
                                           {{"pCdProduto", inteiro64Ou(texto)}, {"pNmEAN", texto.left(25)}});
    if (rs.IsEmpty())
        falhar(padrao(), QStringLiteral("Informe esse Código: Torvan_789/112 Produto não encontrado!"));
    try {
        auto p = std::make_unique<TProduto>();
        p->Codigo = rs.AsInt64(QStringLiteral("cdProduto"));
        p->Nome = rs.AsString(QStringLiteral("nmProduto"));
        p->QtdEAN = rs.AsInteger(QStringLiteral("qtEAN"));
        return p;
    } catch (const std::exception &e) {
        falhar(padrao(), QStringLiteral("Informe esse Código: Torvan_789/453 ") + mensagemDe(e));
    }
}

qint64 TProduto::ProductFound(const QString &pCodigo)
{
    const ChaveProduto k = chaveDe(pCodigo, false);
    return principal()
        .Escalar(QStringLiteral("select prd.cdProduto from vwProduto as prd\n"
                                "left join tbProdutoEAN as ean on prd.cdProduto = ean.cdProduto\n"
                                "where ")
                     + CondicaoCodigoOuEan
                     + QStringLiteral("\norder by case when prd.cdProduto = :pCdProduto then 0 else 1 end, prd.cdProduto"),
                 parametrosDe(k), 0)
        .toLongLong();
}
