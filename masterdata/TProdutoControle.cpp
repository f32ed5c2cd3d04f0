#include "TProdutoControle.h"

#include "ApoioCadastro.h"

using namespace ApoioCadastro;
using Banco::principal;
using Banco::segunda;

TProdutoControle::TProdutoControle()
    : TPadrao(QStringLiteral("TProdutoControle"))
{
}

TProdutoControle::TProdutoControle(int pCodigo, QString pNome)
    : TPadrao(QStringLiteral("TProdutoControle"))
    , Codigo(pCodigo)
    , Nome(std::move(pNome))
{
}

ResultSet TProdutoControle::ListarControles()
{
    return principal().Abrir(QStringLiteral("select cdProdutoControle, nmProdutoControle from tbProdutoControle "
                                            "order by cdProdutoControle"));
}

std::unique_ptr<TProdutoControle> TProdutoControle::PegarProdutoControle(int pCodigo)
{
    const ResultSet rs = segunda().Abrir(QStringLiteral("select cdProdutoControle, nmProdutoControle from tbProdutoControle\n"
                                                        "where cdProdutoControle = :pProdutoControle"),
                                         {{"pProdutoControle", pCodigo}});
    if (rs.IsEmpty())
        return std::make_unique<TProdutoControle>();
    return std::make_unique<TProdutoControle>(rs.AsInteger(QStringLiteral("cdProdutoControle")),
                                              rs.AsString(QStringLiteral("nmProdutoControle")));
}
