#pragma once

#include "ResultSet.h"
#include "TPadrao.h"

#include <QString>

#include <memory>

class THistorico;

// Address type: 1 = picking (flow rack), 2 = pallet; carries the display mask of its addresses.
class TEnderecoTipo : public TPadrao
{
public:
    static constexpr int Picking = 1;
    static constexpr int Pallet = 2;

    TEnderecoTipo();
    TEnderecoTipo(int pCodigo, QString pNome, int pVolumePadrao = 0);

    int Codigo = 0;
    QString Nome;
    int VolumePadrao = 0;

    // CdEnderecoTipo, NmEnderecoTipo, Mascara, VolumePadrao (0 when not set).
    static ResultSet ListarEnderecoTipo();
    // NmEnderecoTipo, CdEnderecoTipo, VolumePadrao; blank values match everything.
    static ResultSet Pesquisar(QString pCodigo, QString pNome);
    // Throws "Código do Tipo de Endereço inválido!" for an unknown code.
    static std::unique_ptr<TEnderecoTipo> PegarEnderecoTipo(int pCodigo);

    // Inserts (code 0: takes the next code and keeps it) or updates, with the history.
    void Salvar(THistorico &pHistorico);
    // Refused while addresses of the type exist.
    static void Excluir(int pCodigo, THistorico &pHistorico);

    // The kind of an address of the legacy tables as the lists show it: "Pallet" when the
    // TIPO_REP of its TIPO row (the expression pTipoRep) is 'N', "Flowrack" otherwise (also
    // without type); lower case when pMinusculas. A SQL expression of the fixed captions.
    static QString SqlTipoEndereco(const QString &pTipoRep, bool pMinusculas = false);
};
