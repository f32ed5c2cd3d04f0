#pragma once

#include "ResultSet.h"
#include "TPadrao.h"

#include <QString>

// Read operations on stock positions and the write of one storage position.
class TEstoqueProducao : public TPadrao
{
public:
    TEstoqueProducao();

    // nmEndereco, NmEnderecoTipo, nmEnderecoSetor, cdProduto, nmProduto, cdLote, nmLote,
    // dtFabricacao, dtVencimento, qtLote, qtReservada, dtEntrada. Blank values match
    // everything; one bound alone selects that single address.
    static ResultSet ListarEstoque(QString pCodigoProduto, QString pLote, QString pEnderecoInicial,
                                   QString pEnderecoFinal, QString pCodigoSetor);
    // cdLote, nmLote, dtFabricacao, dtVencimento, qtLote, qtReservada, qtDisponivel.
    static ResultSet ListarLotes(qint64 pCodigoProduto, int pCodigoEndereco);
    // Storage stock of a product at an address, 0 when none.
    static int PegarEstoqueProduto(qint64 pCodigoProduto, const QString &pEndereco);
    // Adds to (or removes from) one position; a position reaching 0 is deleted. No
    // transaction of its own: callers group several positions in theirs.
    static void Salvar(int pCodigoEndereco, int pCodigoLote, int pQuantidade);
    // Queues a stock message for other systems.
    static void SalvarRetorno(const QString &pXML);
    // NmEndereco, NmEnderecoTipo, NmEnderecoSetor, CdProduto, NmProduto, NmPicking, CdLote,
    // NmLote, dtFabricacao, dtVencimento, QtLote, QtReservada, DtEntrada.
    static ResultSet PegarEstoqueConsultaColetor(const QString &vEndereco, const QString &vProduto);
    // NmLote, Cdlote, dtFabricacao, DtVencimento, QtLote (net of reservations).
    static ResultSet GetEstoqueByProdEnd(qint64 pCdProduto, const QString &pNmEndereco, int pAddEspera);
    // The export view, ordered by product and lot name; pCdProduto 0 = every product.
    static ResultSet GetEstoqueExportaERP(qint64 pCdProduto, int pCdSetor);
    // Estoque, Espera, Reserva, Disponivel.
    static ResultSet GetConsEstDisponivel(int pCdEndereco, int pCdLote);
    // CdEnderecoTipo, CdEnderecoSetor, NmEnderecoSetor, Estoque, PreVencido, Vencido.
    static ResultSet DhsEstoque();
    // Tipo '0' (expired), '1' (expiring within 30 days), Quant.
    static ResultSet AlertaProdVenc();
};
