#pragma once

#include "ResultSet.h"
#include "TPadrao.h"

#include <QDateTime>
#include <QString>

// The change-history record every writing operation stores inside its own transaction.
// Windows prepare it (user, function, station, module, version); the domain operation sets
// the record code and the text and calls Salvar.
class THistorico : public TPadrao
{
public:
    THistorico();

    int Codigo = 0;
    int CodigoUsuario = 0;
    int CodigoFuncao = 0;
    qint64 CodigoRegistro = 0;
    QDateTime DataHora; // invalid ("0") means now, by the server's clock
    QString Estacao;
    QString Modulo;
    QString Versao;
    QString Observacao;

    // One new row in tbHistorico, on the main connection, in whatever transaction is open.
    void Salvar() const;

    static ResultSet ListarFuncoes();
    static ResultSet Pesquisar(qint64 pCodigoFuncao, qint64 pCodigoRegistro);
};
