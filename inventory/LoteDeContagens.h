#pragma once

#include "TInventario.h"

#include <QString>

#include <vector>

class Conexao;

// The count rule over a whole batch of count lines, set-based on both engines. Each line
// finds or creates its item (inventory, product, address, lot), stores the item's next
// count, makes it the standing count and closes the item when its first count equals the
// stock or when an earlier count has the same quantity; a closed item is never reopened.
// The lines apply in order, exactly as if each were stored alone.
//
// The items and counts of all the lines are read in one statement per table, the rule is
// decided in memory, and items, counts, standing counts, statuses and the stock under the
// counts are written with one multi-row statement per table. On PostgreSQL the reads come
// before the module's key lock: a station holds the lock only to check what it read, take
// its keys and write. What another station stored meanwhile makes the writes collide on a
// unique key, and the caller's ExecutarRepetindo runs the batch again.
class LoteDeContagens
{
public:
    // pLimparMotivo: a new count clears the item's divergence reason.
    LoteDeContagens(Conexao &pConexao, int pCodInventario, bool pLimparMotivo, const QString &pUsuario);

    // Stores the lines inside the caller's transaction: reads, takes the key lock, checks
    // that the inventory still takes counts, and writes. Answers, line by line, whether the
    // line's item is closed once the batch is stored.
    std::vector<bool> Gravar(const std::vector<ContagemPendente> &pLinhas);

private:
    Conexao &m_c;
    int m_codInventario;
    bool m_limparMotivo;
    QString m_usuario;
};
