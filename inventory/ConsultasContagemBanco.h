#pragma once

#include "ConsultasContagem.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <utility>

// The scope an inventory's counts are checked against: its addresses (geographic kind) or
// its products (kinds by products); empty for the general kind.
struct EscopoDaContagem
{
    QSet<QString> enderecos;
    QSet<qint64> produtos;

    static EscopoDaContagem Ler(int inventario, int tipo);
};

// The count rules' lookups from the database, each asked once per key: the lines of a batch
// that share a product code, an address or an item reuse the first answer instead of asking
// the database again. Lives for one batch (or one line), so nothing it holds grows old.
class ConsultasContagemBanco : public ConsultasContagem
{
public:
    // The scope is read when first needed, or given already read (a caller that keeps it).
    ConsultasContagemBanco(int inventario, int tipo);
    ConsultasContagemBanco(int inventario, EscopoDaContagem escopo);

    std::optional<Produto> produto(const QString &texto) override;
    // TInventario::PesquisarLocalizacaoContagem.
    ResultSet lotes(const QString &codProduto, const QString &endereco) override;
    bool produtoNoEscopo(qint64 codProduto) override;
    bool enderecoNoEscopo(const QString &endereco) override;
    // From the inventory's items of the product at the address (TInventario::GetLoteContagem).
    bool itemFechado(qint64 codProduto, const QString &endereco, const QString &lote) override;
    // From the counted items at the address (TInventario::ListaProdColetor).
    QStringList lotesContados(qint64 codProduto, const QString &endereco) override;

private:
    const EscopoDaContagem &escopo();

    int m_inventario;
    int m_tipo = 0;
    std::optional<EscopoDaContagem> m_escopo;
    QHash<QString, std::optional<Produto>> m_produtos;
    std::map<std::pair<QString, QString>, ResultSet> m_lotes;
    std::map<std::pair<qint64, QString>, ResultSet> m_itens;
    std::map<QString, ResultSet> m_contados;
};
