#pragma once

#include "Conexao.h"
#include "ResultSet.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The general search data module: runs a composed statement on the second connection and
// hands back an in-memory copy of its rows; and the inventory search of the search window.
class TDmCadastroGeral
{
public:
    // The statement lines joined by line breaks, values bound by name.
    static ResultSet OpenSearch(const QStringList &Codigo, const Parametros &pParametros = {});
    static ResultSet OpenSearch(const QString &Codigo, const Parametros &pParametros = {});

    enum class CriterioInventario { Codigo, Data, Status, Usuario };

    // CodInventario, Data, Inicio, Termino, CodTipoInventario, TipoInventario, CodStatus,
    // Status, MotivoCancelamento, Usuario of the inventories of one kind:
    // Codigo: a non-zero integer text selects that code, anything else every code;
    // Data: the inventories of that date; Status: of that status (0 to 3);
    // Usuario: users whose name starts with the text.
    static ResultSet PesquisarInventarios(CriterioInventario pCriterio, const QString &pTexto, const QDate &pData,
                                          int pStatus, int pTipoInventario);
};
