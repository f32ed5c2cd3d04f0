#pragma once

#include "ResultSet.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the count rules look up while they check a count line: the product typed, the
// address and the product's lots there, the inventory's scope and the items already
// counted. ConsultasContagemBanco answers from the database; a front end that shows the
// inventory's items may answer the item questions from what it shows.
class ConsultasContagem
{
public:
    struct Produto
    {
        qint64 codigo = 0;
        QString nome;
        QString fabricante;
        QString picking; // the product's own picking address
    };

    virtual ~ConsultasContagem() = default;

    // The product of a typed code or bar code (a number that is one product's code and
    // another's bar code is the code); none when nothing matches.
    virtual std::optional<Produto> produto(const QString &texto) = 0;
    // The address and the product's lots there (NmEndereco, Tipo, NmLote, dtFabricacao,
    // dtVencimento, QtdEstoque): one row per stock position of the product, one row without
    // lot and quantity when it has none there, no row when the address does not exist.
    virtual ResultSet lotes(const QString &codProduto, const QString &endereco) = 0;
    // The inventory's scope: its products (kinds by products) and its addresses (geographic).
    virtual bool produtoNoEscopo(qint64 codProduto) = 0;
    virtual bool enderecoNoEscopo(const QString &endereco) = 0;
    // Whether the inventory's item of this product, address and lot is closed.
    virtual bool itemFechado(qint64 codProduto, const QString &endereco, const QString &lote) = 0;
    // The lots of the product counted at the address: items counted (status other than
    // "not counted") whose standing count is above 0.
    virtual QStringList lotesContados(qint64 codProduto, const QString &endereco) = 0;
};
