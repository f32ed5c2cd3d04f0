#pragma once

#include <QString>

#include <vector>

class THistorico;
class TInventario;

// The daily inventory of the workbench: the rows a shortage or negative-stock analysis
// listed (and the user kept marked) become either a new inventory or a check-list.
class InventarioDiario
{
public:
    // One marked row of the daily list.
    struct Linha
    {
        qint64 CdProduto = 0;
        int CdEndereco = 0; // 0 when the row has no address
    };

    // Creates, in one transaction on the main connection, a product inventory (kind 1,
    // pPrioritario) of the rows' products or an address inventory (kind 2) of their
    // addresses, each product or address once, then records its history and start figures
    // (TInventario::Salvar). pRegistro gives Data and Usuario and receives kind and code.
    // pEnderecoTipo is the address type the rows were analysed with ("" = both types, which
    // an address inventory refuses). Returns the new inventory's code.
    static int SalvarInventario(TInventario &pRegistro, bool pPrioritario, const QString &pEnderecoTipo,
                                const std::vector<Linha> &pLinhas, THistorico &pHistorico);

    // Creates, in one transaction, an open check-list of today for user pCdUsuario: 'P' with
    // one line per stock row of each product, or 'G' with one line per lot stored at each
    // address. Returns the check-list number.
    static int GerarCheckList(bool pPrioritario, const QString &pEnderecoTipo, int pCdUsuario,
                              const std::vector<Linha> &pLinhas);

    // "CheckList <n>, gerado com sucesso!!!"
    static QString MensagemCheckListGerado(int pIdCheckList);
};
