#pragma once

#include "SqlDialect.h"

#include <QString>
#include <QStringList>

class Conexao;

// The shared database schema of both engines: tables, keys, views and the database-side
// rules, plus the fixed reference rows, at the version VersaoEsquema::Atual.
namespace Esquema {

QString Script(Motor motor);
QString Referencia();
// Creates everything on an empty database, in one transaction, and records the version.
void Criar(Conexao &conexao);
// Whether the database already holds the schema (its users table).
bool Existe(Conexao &conexao);
// The schema's version: the recorded one, or, for a database from before versions were
// recorded, the one its objects show (VersaoEsquema::Nenhuma without a schema).
int Versao(Conexao &conexao);
// Brings a schema of an older version up to the current one in place, in one transaction,
// and records it. Returns whether anything was done. A database without schema is left to
// Criar.
bool Atualizar(Conexao &conexao);

}
