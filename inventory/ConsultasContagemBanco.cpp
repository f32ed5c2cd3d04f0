/*
 * Answers the count rules' lookups from the database through TInventario queries and caches each
 * answer per key for the object's lifetime. Product lookups go through produtoDe and a hash that
 * also keeps misses. Lot, item and counted-item queries go through lembrado into maps keyed by
 * product and address, or by address alone. The scope is read once by EscopoDaContagem::Ler on
 * first use, unless the caller supplied it already read, and the cached ResultSets are walked from
 * First() on every use.
 */
#include "ConsultasContagemBanco.h"

#include "InventarioCodigos.h"
#include "TInventario.h"

namespace {

// The product of a typed code or bar code, as the count entry finds it (a number that is one
// product's code and another's bar code is the code); a bar code read with more or fewer
// leading zeros than stored is found as the handheld queries find it.
std::optional<ConsultasContagem::Produto> produtoDe(const QString &texto)
{
    ResultSet produto = TInventario::PesquisarProdutoContagem(texto, texto);
    if (!produto.IsEmpty()) {
        // Several rows can come back; the loop prefers the row whose cdProduto equals the text
        // read as a number, else the first row. Example: "123" matching product 123 by code and
        // product 456 by bar code gives 123.
        bool numero = false;
        const qint64 codigo = texto.toLongLong(&numero);
        // A non-numeric text fails the condition at once and leaves the cursor on the first row; a
        // number matching no code runs to Eof, which the next step resets.
        for (produto.First(); numero && !produto.Eof(); produto.Next())
            if (produto.AsInt64(QStringLiteral("cdProduto")) == codigo)
                break;
        if (produto.Eof())
            produto.First();
        return ConsultasContagem::Produto{produto.AsInt64(QStringLiteral("cdProduto")), produto.AsString(QStringLiteral("NmProduto")),
                                          produto.AsString(QStringLiteral("nmFabricante")),
                                          produto.AsString(QStringLiteral("NmEndereco"))};
    }
    // Reached only when the first query finds nothing; no manufacturer is read from this result,
    // so fabricante stays empty.
    const ResultSet coletor = TInventario::PesqProdColetor(QString(), texto, QString(), 0);
    if (coletor.IsEmpty())
        return std::nullopt;
    return ConsultasContagem::Produto{coletor.AsInt64(QStringLiteral("CodProduto")), coletor.AsString(QStringLiteral("Produto")),
                                      QString(), coletor.AsString(QStringLiteral("Localizacao"))};
}

// The answer kept under `chave`, asked with `consultar` the first time.
template<typename Mapa, typename Chave, typename Consulta>
ResultSet lembrado(Mapa &mapa, const Chave &chave, Consulta consultar)
{
    // consultar runs only on a miss; later calls with an equal key get the stored ResultSet, so a
    // batch asks the database once per key.
    auto it = mapa.find(chave);
    if (it == mapa.end())
        it = mapa.emplace(chave, consultar()).first;
    return it->second;
}

}

EscopoDaContagem EscopoDaContagem::Ler(int inventario, int tipo)
{
    EscopoDaContagem e;
    // Geographic inventories fill only enderecos and product kinds only produtos; any other kind
    // leaves both sets empty.
    if (tipo == InventarioCodigos::TipoGeografico) {
        ResultSet enderecos = TInventario::PegarEnderecoInventario(inventario);
        // Addresses are stored trimmed, so enderecoNoEscopo matches only an address passed without
        // surrounding spaces.
        for (enderecos.First(); !enderecos.Eof(); enderecos.Next())
            e.enderecos.insert(enderecos.AsString(QStringLiteral("Localizacao")).trimmed());
    } else if (InventarioCodigos::EscopoDeProduto(tipo)) {
        ResultSet produtos = TInventario::PegarProdutoInventario(inventario);
        for (produtos.First(); !produtos.Eof(); produtos.Next())
            e.produtos.insert(produtos.AsInt64(QStringLiteral("CodProduto")));
    }
    return e;
}

ConsultasContagemBanco::ConsultasContagemBanco(int inventario, int tipo) : m_inventario(inventario), m_tipo(tipo) {}

// m_tipo keeps its default 0 here; escopo() reads it only when m_escopo is empty, which this
// constructor never leaves it.
ConsultasContagemBanco::ConsultasContagemBanco(int inventario, EscopoDaContagem escopo)
    : m_inventario(inventario)
    , m_escopo(std::move(escopo))
{
}

const EscopoDaContagem &ConsultasContagemBanco::escopo()
{
    if (!m_escopo)
        m_escopo = EscopoDaContagem::Ler(m_inventario, m_tipo);
    return *m_escopo;
}

std::optional<ConsultasContagem::Produto> ConsultasContagemBanco::produto(const QString &texto)
{
    // Misses are cached too, as nullopt, so an unknown code typed on many lines is queried once.
    auto it = m_produtos.constFind(texto);
    if (it == m_produtos.constEnd())
        it = m_produtos.insert(texto, produtoDe(texto));
    return *it;
}

ResultSet ConsultasContagemBanco::lotes(const QString &codProduto, const QString &endereco)
{
    return lembrado(m_lotes, std::make_pair(codProduto, endereco),
                    [&] { return TInventario::PesquisarLocalizacaoContagem(codProduto, endereco); });
}

bool ConsultasContagemBanco::produtoNoEscopo(qint64 codProduto) { return escopo().produtos.contains(codProduto); }

bool ConsultasContagemBanco::enderecoNoEscopo(const QString &endereco) { return escopo().enderecos.contains(endereco); }

bool ConsultasContagemBanco::itemFechado(qint64 codProduto, const QString &endereco, const QString &lote)
{
    ResultSet itens = lembrado(m_itens, std::make_pair(codProduto, endereco),
                               [&] { return TInventario::GetLoteContagem(m_inventario, codProduto, endereco); });
    // The first row whose trimmed lot equals lote decides; when no row matches, the item counts as
    // not closed.
    for (itens.First(); !itens.Eof(); itens.Next())
        if (itens.AsString(QStringLiteral("Lote")).trimmed() == lote)
            return itens.AsInteger(QStringLiteral("Status")) == InventarioCodigos::ItemFechado;
    return false;
}

QStringList ConsultasContagemBanco::lotesContados(qint64 codProduto, const QString &endereco)
{
    // Cached by address only: the address's whole counted list is fetched once and filtered here
    // per product, so other products at the same address reuse it.
    ResultSet contados = lembrado(m_contados, endereco, [&] { return TInventario::ListaProdColetor(m_inventario, endereco); });
    QStringList lotes;
    // Skips rows of other products, rows still not counted and rows with a count of 0 or less; lot
    // names come back trimmed.
    for (contados.First(); !contados.Eof(); contados.Next())
        if (contados.AsInt64(QStringLiteral("CodProduto")) == codProduto
            && contados.AsInteger(QStringLiteral("Status")) != InventarioCodigos::ItemNaoContado
            && contados.AsInteger(QStringLiteral("QtdContagem")) > 0)
            lotes << contados.AsString(QStringLiteral("Lote")).trimmed();
    return lotes;
}
