#pragma once

#include <QtGlobal>

class Conexao;

// The demo warehouse, and generated warehouses of a given size for benchmarks.
namespace DadosDemo {

// Raise when the demo content changes (test databases are built from it once per version).
inline constexpr int VersaoDados = 1;

struct Opcoes
{
    int posicoes = 0;        // 0: the demo warehouse; N: a generated warehouse of N stock positions
    quint32 semente = 12345; // generated warehouses are reproducible from the seed
};

// Loads into a database that has the schema and nothing else, in one transaction.
void Carregar(Conexao &conexao, const Opcoes &opcoes);

}
