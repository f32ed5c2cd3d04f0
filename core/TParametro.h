#pragma once

#include "ResultSet.h"
#include "TPadrao.h"

class THistorico;

// Warehouse-wide settings kept in tbParametro, and the e-mail recipients list.
class TParametro : public TPadrao
{
public:
    TParametro();

    int Codigo = 0;
    QString Nome;
    QString Valor;

    // The value of a parameter (NULL gives ""); a missing name raises
    // "Parâmetro "<nome>" não encontrado!".
    static QString PegarParametro(const QString &pNome);
    // Every parameter with its value in vlParametro and vlAntigo; the mail password comes
    // back in the clear so an editor can show and compare it.
    static ResultSet AtualizarParametros();
    // Stores the rows whose vlParametro differs from vlAntigo, with the cascades of the
    // default shelf-life parameters and one history row each, all in one transaction.
    static void SalvarParametros(ResultSet pParametros, THistorico &pHistorico);
    static ResultSet ListarDestinatarios();
    static void SalvarDestinatarios(const ResultSet &pDestinatarios);
};
