#pragma once

#include <QDate>
#include <QtGlobal>

class Conexao;

// The demo warehouse, and generated warehouses of a given size for benchmarks.
namespace DadosDemo {

// Raise when the demo content changes (test databases are built from it once per version).
inline constexpr int VersaoDados = 5;

struct Opcoes
{
    int posicoes = 0;        // 0: the demo warehouse; N: a generated warehouse of N stock positions
    quint32 semente = 12345; // generated warehouses are reproducible from the seed
    QDate hoje;              // the day dates are laid out around (lots, orders, counts); invalid: today
};

// The largest generated warehouse (the address codes have room for about this much).
inline constexpr int PosicoesMaximas = 2000000;

// Loads into a database that has the schema and nothing else, in one transaction. Throws
// Erro, writing nothing, when the options are out of range or the database already holds a
// warehouse.
void Carregar(Conexao &conexao, const Opcoes &opcoes);

}
