#include "ConsultasDoEnvio.h"

#include "Erro.h"
#include "TInventario.h"

namespace {

// The product of a typed code or bar code, as the count entry finds it (a number that is one
// product's code and another's bar code is the code); a bar code read with more or fewer
// leading zeros than stored is found as the handheld queries find it.
ConsultasDoEnvio::Produto produtoDe(const QString &texto)
{
    ResultSet produto = TInventario::PesquisarProdutoContagem(texto, texto);
    if (!produto.IsEmpty()) {
        bool numero = false;
        const qint64 codigo = texto.toLongLong(&numero);
        for (produto.First(); numero && !produto.Eof(); produto.Next())
            if (produto.AsInt64(QStringLiteral("cdProduto")) == codigo)
                break;
        if (produto.Eof())
            produto.First();
        return {produto.AsInt64(QStringLiteral("cdProduto")), produto.AsString(QStringLiteral("NmProduto")),
                produto.AsString(QStringLiteral("NmEndereco"))};
    }
    const ResultSet coletor = TInventario::PesqProdColetor(QString(), texto, QString(), 0);
    if (coletor.IsEmpty())
        throw Erro(QStringLiteral("Código de Produto inválido."));
    return {coletor.AsInt64(QStringLiteral("CodProduto")), coletor.AsString(QStringLiteral("Produto")),
            coletor.AsString(QStringLiteral("Localizacao"))};
}

// The answer kept under `chave`, asked with `consultar` the first time.
template<typename Mapa, typename Chave, typename Consulta>
ResultSet lembrado(Mapa &mapa, const Chave &chave, Consulta consultar)
{
    auto it = mapa.find(chave);
    if (it == mapa.end())
        it = mapa.emplace(chave, consultar()).first;
    return it->second;
}

}

const ConsultasDoEnvio::Produto &ConsultasDoEnvio::produto(const QString &texto)
{
    auto it = m_produtos.constFind(texto);
    if (it == m_produtos.constEnd())
        it = m_produtos.insert(texto, produtoDe(texto));
    return *it;
}

ResultSet ConsultasDoEnvio::lotes(const QString &codProduto, const QString &endereco)
{
    return lembrado(m_lotes, std::make_pair(codProduto, endereco),
                    [&] { return TInventario::PesquisarLocalizacaoContagem(codProduto, endereco); });
}

ResultSet ConsultasDoEnvio::itens(qint64 codProduto, const QString &endereco)
{
    return lembrado(m_itens, std::make_pair(codProduto, endereco),
                    [&] { return TInventario::GetLoteContagem(m_inventario, codProduto, endereco); });
}

ResultSet ConsultasDoEnvio::contados(const QString &endereco)
{
    return lembrado(m_contados, endereco, [&] { return TInventario::ListaProdColetor(m_inventario, endereco); });
}
