#pragma once

#include "LinhasDeValores.h"

#include <QString>

class Conexao;

// The stock under the counts of one count batch: Gravar() records, inside the batch's
// transaction, the stock at the position of each count the batch added, one lookup per count
// so that the cost follows the batch and not the inventory.
class EstoqueNaContagem
{
public:
    // pUltimaContagemAnterior: the highest count code before the batch, read under the key lock.
    EstoqueNaContagem(Conexao &pConexao, int pUltimaContagemAnterior);

    void Adicionar(int pCodContagem, int pCodInventarioItem, qint64 pCodProduto, const QString &pLocalizacao,
                   const QString &pLote);
    void Gravar();

private:
    Conexao &m_c;
    int m_ultimaContagemAnterior;
    LinhasDeValores m_contagens;
};
