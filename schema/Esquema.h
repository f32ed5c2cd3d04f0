#pragma once

#include "SqlDialect.h"

#include <QString>

class Conexao;

// The shared database schema of both engines: tables, keys, views and the database-side
// rules, plus the fixed reference rows.
namespace Esquema {

QString Script(Motor motor);
QString Referencia();
// Creates everything on an empty database, in one transaction.
void Criar(Conexao &conexao);
// Whether the database already holds the schema (its users table).
bool Existe(Conexao &conexao);
// Creates the counting web service's own tables on a database made before they existed
// (the part of the engine's script after its "Counting web service" heading), in one
// transaction, and the cycle-counting tables its list of open inventories reads. Returns
// whether anything was created.
bool CriarTabelasColetor(Conexao &conexao);
// Creates the cycle-counting tables (and function 75) on a database made before they
// existed, in one transaction. Returns whether anything was created.
bool CriarTabelasCiclica(Conexao &conexao);

}
