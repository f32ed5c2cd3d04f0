#pragma once

#include "ResultSet.h"
#include "TPadrao.h"

#include <QString>

#include <memory>

class THistorico;

// A divergence reason: why a counted quantity differed from the stock.
class THistoricoDivergencia : public TPadrao
{
public:
    THistoricoDivergencia();

    qint64 Codigo = 0; // 0 until saved
    QString Historico;
    bool Status = false; // true = active

    // "Ativo" / "Inativo".
    static QString Situacao(bool pStatus);

    // The first reason with the code or whose text matches the LIKE pattern; a reason with
    // code 0, empty text and status false when none.
    static std::unique_ptr<THistoricoDivergencia> PegarHistoricoDivergencia(qint64 pCodigo,
                                                                            const QString &pHistorico = QString());
    // CdHistorico, Historico, Status.
    static ResultSet Pesquisar(qint64 pCodigo, const QString &pHistorico);

    // Inserts (code 0: takes the next code) or updates; the reason takes its code.
    void Salvar(THistorico &pHistorico);
    // Refused for a reason stored against an inventory item.
    static void Excluir(qint64 pCodigo, THistorico &pHistorico);
    // Stores the reason against an inventory item's standing count.
    static void SaveMotivo(int pCodItem, int pCdHistorico);
};
