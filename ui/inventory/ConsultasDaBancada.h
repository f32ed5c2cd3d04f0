#pragma once

#include "ConsultasContagemBanco.h"
#include "ResultSet.h"

class ContextoInventario;

// The columns of a count row (an item shown, or a pending count) that the count entry reads,
// by index, read without moving the set's current row.
struct LeitorContagens
{
    explicit LeitorContagens(const ResultSet &rs);
    QString texto(int posicao, int indice) const { return indice < 0 ? QString() : cds.ValorEm(posicao, indice).toString().trimmed(); }
    int inteiro(int posicao, int indice) const { return indice < 0 ? 0 : cds.ValorEm(posicao, indice).toInt(); }
    // Rows of this product (as text, "" for none) and address.
    bool mesmaChave(int posicao, const QString &cod, const QString &local) const
    {
        return texto(posicao, produto) == cod && texto(posicao, localizacao) == local;
    }

    const ResultSet &cds;
    int produto, localizacao, lote, tipo, status, quantidade;
};

// The count rules' lookups as the workbench answers them: the product and the address from
// the database, the scope and the items from what the window shows (the "Exibir" filter
// applied, but for closed items, which are searched among every item).
class ConsultasDaBancada final : public ConsultasContagemBanco
{
public:
    explicit ConsultasDaBancada(ContextoInventario &contexto);

    // Outside the Contagem mode every product may be counted.
    bool produtoNoEscopo(qint64 codProduto) override;
    bool enderecoNoEscopo(const QString &endereco) override;
    bool itemFechado(qint64 codProduto, const QString &endereco, const QString &lote) override;
    // Items of a pallet address only.
    QStringList lotesContados(qint64 codProduto, const QString &endereco) override;

private:
    ContextoInventario &m_contexto;
};
