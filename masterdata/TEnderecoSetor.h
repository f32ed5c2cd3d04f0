#pragma once

#include "ResultSet.h"
#include "TPadrao.h"
#include "TProdutoControle.h"

#include <QString>

#include <memory>

class THistorico;

// Sector of addresses, with the control type of what it stores and the handling flags.
class TEnderecoSetor : public TPadrao
{
public:
    TEnderecoSetor();
    TEnderecoSetor(int pCodigo, QString pNome);

    int Codigo = 0;
    QString Nome;
    int ProdutoControle = 0; // code of the control type
    bool ExigirLote = false;
    bool ConfAuto = false;   // stored in SeparacaoConf
    bool SNGPC = false;      // stored in ControlSNGPC
    bool BeepLoteSNGPC = false;

    // The control type, loaded on first read when ProdutoControle > 0; null when none.
    TProdutoControle *Controle();
    // Replaces the control type; ProdutoControle follows (0 for none).
    void SetControle(std::unique_ptr<TProdutoControle> pControle);

    // cdEnderecoSetor, nmEnderecoSetor, cdProdutoControle, nmProdutoControle, ExigirLote,
    // SeparacaoConf, ControlSNGPC, BeepLoteSNGPC of the sectors that have a control type,
    // each once. Blank values match everything; pTipoEndereco filters by the type of the
    // sector's addresses.
    static ResultSet Pesquisar(QString pCodigo, QString pNome, QString pTipoEndereco);
    // The same columns without SeparacaoConf, of sectors holding addresses of the type;
    // the name matches anywhere in the sector name.
    static ResultSet Pesquisar2(QString pCodigo, const QString &pNome, QString pTipoEndereco);
    // Throws "Código de Setor de Endereço inválido!" for an unknown code.
    static std::unique_ptr<TEnderecoSetor> PegarSetor(int pCodigo);
    // NmEnderecoSetor, CdEnderecoSetor, TotEnd (number of addresses), by code.
    static ResultSet ListarEnderecoSetor();

    // Inserts (code 0: takes the next code and keeps it) or updates, in the older and the
    // newer table, with the history, in one transaction.
    void Salvar(THistorico &pHistorico);
    // Refused while addresses of the sector exist.
    static void Excluir(int pCodigo, THistorico &pHistorico);

private:
    std::unique_ptr<TProdutoControle> FControle;
};
