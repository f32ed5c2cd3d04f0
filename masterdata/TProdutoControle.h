#pragma once

#include "ResultSet.h"
#include "TPadrao.h"

#include <QString>

#include <memory>

// Product control type: what a sector stores (ordinary goods, controlled medicines, ...).
class TProdutoControle : public TPadrao
{
public:
    TProdutoControle();
    TProdutoControle(int pCodigo, QString pNome);

    int Codigo = 0;
    QString Nome;

    // cdProdutoControle, nmProdutoControle.
    static ResultSet ListarControles();
    // An unknown code gives code 0 and an empty name, without a message.
    static std::unique_ptr<TProdutoControle> PegarProdutoControle(int pCodigo);
};
