#pragma once

#include "ResultSet.h"

#include <QHash>
#include <QString>

#include <map>
#include <utility>

// The domain lookups of one phone batch, each asked once per key: the lines of a batch that
// share a product code, an address or an item reuse the first answer instead of asking the
// database again. Lives for one batch (or one line), so nothing it holds grows old.
class ConsultasDoEnvio
{
public:
    struct Produto
    {
        qint64 codigo = 0;
        QString nome;
        QString picking; // the product's own picking address
    };

    explicit ConsultasDoEnvio(int inventario) : m_inventario(inventario) {}

    // The product of a typed code or bar code; Erro "Código de Produto inválido." when none.
    const Produto &produto(const QString &texto);
    // The address and the product's lots there (TInventario::PesquisarLocalizacaoContagem).
    ResultSet lotes(const QString &codProduto, const QString &endereco);
    // The inventory's items of the product at the address (TInventario::GetLoteContagem).
    ResultSet itens(qint64 codProduto, const QString &endereco);
    // The counted items at the address (TInventario::ListaProdColetor).
    ResultSet contados(const QString &endereco);

private:
    int m_inventario;
    QHash<QString, Produto> m_produtos;
    std::map<std::pair<QString, QString>, ResultSet> m_lotes;
    std::map<std::pair<qint64, QString>, ResultSet> m_itens;
    std::map<QString, ResultSet> m_contados;
};
