#pragma once

#include "LinhasDeValores.h"

#include <QString>

class Conexao;

// The stock under the counts of one count batch: Gravar() records, inside the batch's
// transaction, the stock the batch read at the position of each count it added.
class EstoqueNaContagem
{
public:
    // pUltimaContagemAnterior: the highest count code before the batch, read under the key lock.
    EstoqueNaContagem(Conexao &pConexao, int pUltimaContagemAnterior);

    void Adicionar(int pCodContagem, int pCodInventarioItem, int pQtdEstoque);
    void Gravar();

private:
    Conexao &m_c;
    int m_ultimaContagemAnterior;
    LinhasDeValores m_contagens;
};
