#pragma once

#include "SqlDialect.h"

#include <QString>

// What a connection needs to open: engine and the values of the data link file.
struct DadosConexao
{
    Motor motor = Motor::SQLite;
    QString servidor;   // SQLite: the database file; PostgreSQL: host
    int porta = 0;      // PostgreSQL only, 0 = default
    QString banco;
    QString usuario;
    QString senha;
};

// The Microsoft Data Link file (cntPrincipal.udl): section [oledb], key Provider, holding
// the connection string after "Provider=". The data link editor writes UTF-16 with a BOM;
// plain UTF-8 is read too.
namespace DataLink {

// The Provider value of section [oledb] (empty when missing). Throws Erro when the file
// cannot be read.
QString lerProvider(const QString &arquivo);

// Writes a data link file the way the editor does (UTF-16LE with BOM, CR LF).
void gravar(const QString &arquivo, const QString &provider);

// The main connection: the connection string parsed item by item. A provider other than
// SQLite or PostgreSQL, or a missing data source, throws Erro with the reason.
DadosConexao interpretar(const QString &provider, const QString &pastaPrograma);

// The second connection's values, cut from the end of the string backwards in the order
// the editor writes the items (Password, Persist Security Info, User ID, Initial Catalog,
// Data Source). Items in another order give wrong values.
struct ValoresExtraidos
{
    QString servidor, banco, usuario, senha;
};
ValoresExtraidos extrair(const QString &provider);

// The provider name: the text before the first ";".
QString nomeProvider(const QString &provider);

// A PostgreSQL server named the way tests and benchmarks receive it
// ("host=... port=... user=... password=..."), for the given database.
DadosConexao servidorPostgres(const QString &texto, const QString &banco);

// Provider value for the two engines, items in the editor's order.
QString montarSqlite(const QString &arquivoBanco);
QString montarPostgres(const QString &host, int porta, const QString &banco, const QString &usuario, const QString &senha);

}
