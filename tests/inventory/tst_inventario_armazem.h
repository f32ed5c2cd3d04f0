/*
 * Seeds a fixed warehouse for the inventory suites and gives them helpers that write rows straight
 * into the tables through the main test connection, without going through TInventario. criar
 * expects an empty database and keeps a dependency order: sector kinds before addresses, group and
 * manufacturer before products, and products only after their picking addresses, because produto
 * looks the address up by name in tbEndereco. AmbienteArmazem runs criar once for each fresh
 * database. Each test then uses inventario to lay down the inventory it needs and contar to read
 * single numbers back.
 */
#pragma once

// A small warehouse for the inventory suites:
//   sector 1 "PULMAO" (pallet, Tipo_Rep 'N'), sector 2 "PICKING" (flow rack)
//   pallet addresses 01010101 (three lots of product 100), 01010102 (empty),
//   01010103 (blocked); picking addresses 02010101 (product 100's own, lot-less stock 10)
//   and 02010102 (product 200's own, no stock)
//   products 100 "Produto Cem" and 200 "Produto Duzentos" of group "Fabricante X"; product
//   100 has the bar code "0007891234"
#include "BancoTeste.h"
#include "Conexao.h"
#include "TdmPrincipal.h"

#include <QDate>

namespace Armazem {

// Every helper below writes through this one connection.
inline Conexao &cnt()
{
    return Banco::principal();
}

inline void estoque(qint64 produto, const QString &lote, const QString &endereco, int tipo, int quantidade,
                    const QDate &fabricacao = QDate(), const QDate &vencimento = QDate())
{
    // A default (invalid) date is bound as a date-typed null, so DTFAB and DTVENCTO are stored as
    // NULL. The lot-less picking stock at 02010101 is seeded this way.
    cnt().Executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, COD_TIPO, QUANTIDADE, DTFAB, DTVENCTO)"
                                  " values (:p, :l, :e, :t, :q, :f, :v)"),
                   {{"p", produto}, {"l", lote}, {"e", endereco}, {"t", tipo}, {"q", quantidade},
                    {"f", fabricacao.isValid() ? QVariant(fabricacao) : QVariant(QMetaType(QMetaType::QDate))},
                    {"v", vencimento.isValid() ? QVariant(vencimento) : QVariant(QMetaType(QMetaType::QDate))}});
}

inline void endereco(const QString &nome, int setor)
{
    // The sector is stored as Cod_Tipo, so it must be one of the Tipo rows criar inserts first (1
    // or 2).
    cnt().Executar(QStringLiteral("insert into Endereco (Localizacao, Cod_Tipo) values (:l, :t)"), {{"l", nome}, {"t", setor}});
}

inline void produto(qint64 codigo, const QString &nome, const QString &picking)
{
    // Each product is written twice, into PRODUTO and tbProduto, both under group or manufacturer
    // 1.
    cnt().Executar(QStringLiteral("insert into PRODUTO (COD_PROD, DESCRICAO, COD_GRUPO, LOCALIZACAO) values (:c, :n, 1, :l)"),
                   {{"c", codigo}, {"n", nome}, {"l", picking}});
    // The picking address is resolved by name. If it is not in tbEndereco, the select yields no
    // row and tbProduto silently gets nothing, so addresses must exist before products.
    cnt().Executar(QStringLiteral("insert into tbProduto (cdProduto, nmProduto, cdFabricante, cdEndereco)"
                                  " select :c, :n, 1, cdEndereco from tbEndereco where nmEndereco = :l"),
                   {{"c", codigo}, {"n", nome}, {"l", picking}});
}

inline void criar()
{
    Conexao &c = cnt();
    c.Executar(QStringLiteral("insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (1, 'PULMAO', 'N')"));
    c.Executar(QStringLiteral("insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (2, 'PICKING', 'S')"));
    endereco(QStringLiteral("01010101"), 1);
    endereco(QStringLiteral("01010102"), 1);
    endereco(QStringLiteral("01010103"), 1);
    endereco(QStringLiteral("02010101"), 2);
    endereco(QStringLiteral("02010102"), 2);
    // Status 1 is what sets 01010103 apart as the blocked address. No other address gets it.
    c.Executar(QStringLiteral("update tbEndereco set Status = 1 where nmEndereco = '01010103'"));
    c.Executar(QStringLiteral("insert into GRUPO (COD_GRUPO, DESCRICAO) values (1, 'Fabricante X')"));
    c.Executar(QStringLiteral("insert into tbFabricante (cdFabricante, nmFabricante) values (1, 'Fabricante X')"));
    produto(100, QStringLiteral("Produto Cem"), QStringLiteral("02010101"));
    produto(200, QStringLiteral("Produto Duzentos"), QStringLiteral("02010102"));
    // The bar code is stored with its leading zeros. The lookup rows in the query suite check that
    // zeros are ignored on both sides.
    c.Executar(QStringLiteral("insert into tbProdutoEAN (CdEan, cdProduto, nmEAN, Principal) values (1, 100, '0007891234', 1)"));
    // Product 100 stock: the pallet lots hold 5 + 7 + 3 = 15 units in three rows, and the picking
    // holds 10. That gives 25 units of one product in the whole stock, the totals the inventory
    // start records.
    estoque(100, QStringLiteral("L1"), QStringLiteral("01010101"), 1, 5, QDate(2024, 1, 10), QDate(2026, 1, 10));
    estoque(100, QStringLiteral("L2"), QStringLiteral("01010101"), 1, 7, QDate(2024, 2, 10), QDate(2026, 2, 10));
    estoque(100, QStringLiteral("L3"), QStringLiteral("01010101"), 1, 3, QDate(2024, 3, 10), QDate(2026, 3, 10));
    estoque(100, QString(), QStringLiteral("02010101"), 2, 10);
}

// A fresh database holding the warehouse above.
struct AmbienteArmazem : BancoTeste::Ambiente
{
    // Each construction runs on a new database, so the seed never meets existing rows.
    AmbienteArmazem() { criar(); }
};

inline THistorico historico()
{
    return BancoTeste::historicoDeTeste(67);
}

// An inventory written straight into the tables (kind, status, scope rows).
inline void inventario(int codigo, int tipo, int status, const QStringList &enderecos = {}, const QList<qint64> &produtos = {})
{
    Conexao &c = cnt();
    // Today's date and user 'ana' are fixed. Inicio is not set, so the inventory looks not yet
    // started until a count batch starts it.
    c.Executar(QStringLiteral("insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) values (:c, :d, :t, :s, 'ana')"),
               {{"c", codigo}, {"d", QDate::currentDate()}, {"t", tipo}, {"s", status}});
    // Address scope rows go with address inventories and product scope rows with product
    // inventories. Both lists are optional.
    for (const QString &e : enderecos)
        c.Executar(QStringLiteral("insert into InventarioEndereco (CodInventario, Localizacao) values (:c, :l)"), {{"c", codigo}, {"l", e}});
    for (qint64 p : produtos)
        c.Executar(QStringLiteral("insert into InventarioProduto (CodInventario, CodProduto) values (:c, :p)"), {{"c", codigo}, {"p", p}});
}

inline int contar(const QString &sql, const Parametros &parametros = {})
{
    // A NULL or missing scalar converts to 0. Tests also read a single Status column this way.
    return cnt().Escalar(sql, parametros).toInt();
}

}
