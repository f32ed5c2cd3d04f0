/*
 * Looks up manufacturers in tbFabricante on the principal connection, either by exact code or by a
 * name fragment. The code lookup checks its text before querying and sends each failure to falhar
 * with its own message.
 */
#include "TFabricante.h"

#include "ApoioCadastro.h"

using namespace ApoioCadastro;
using Banco::principal;

namespace {
const TPadrao &padrao()
{
    static const TPadrao p(QStringLiteral("TFabricante"));
    return p;
}
}

TFabricante::TFabricante()
    : TPadrao(QStringLiteral("TFabricante"))
{
}

TFabricante::TFabricante(int pCodigo, QString pNome)
    : TPadrao(QStringLiteral("TFabricante"))
    , Codigo(pCodigo)
    , Nome(std::move(pNome))
{
}

std::unique_ptr<TFabricante> TFabricante::PegarFabricante(const QString &pCodigo)
{
    bool ok = false;
    // Surrounding spaces are dropped before parsing, so " 12 " gives 12, while "12a" or a blank
    // fails.
    const int codigo = pCodigo.trimmed().toInt(&ok);
    if (!ok)
        falhar(padrao(), QStringLiteral("Código do Fabricante inválido!"));
    const ResultSet rs = principal().Abrir(QStringLiteral("select cdFabricante, nmFabricante from tbFabricante\n"
                                                          "where cdFabricante = :pCdFabricante"),
                                           {{"pCdFabricante", codigo}});
    if (rs.IsEmpty())
        falhar(padrao(), QStringLiteral("Fabricante não encontrado!"));
    return std::make_unique<TFabricante>(rs.AsInteger(QStringLiteral("cdFabricante")), rs.AsString(QStringLiteral("nmFabricante")));
}

ResultSet TFabricante::Pesquisar(const QString &pNome)
{
    Conexao &c = principal();
    // Blank text becomes "%", and any value is wrapped as %text%, so "abc" binds "%abc%".
    // Non-blank input is used untrimmed.
    const QString nome = pNome.trimmed().isEmpty() ? QStringLiteral("%") : pNome;
    return c.Abrir(QStringLiteral("select cdFabricante, nmFabricante from tbFabricante\nwhere ")
                       + c.dialeto().likeSemCaixa(QStringLiteral("nmFabricante"), QStringLiteral(":pNmFabricante"))
                       + QStringLiteral("\norder by nmFabricante"),
                   {{"pNmFabricante", QString(u'%' + nome + u'%').left(255)}});
}
