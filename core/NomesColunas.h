#pragma once

#include <QString>

class ResultSet;

// Grids show field names as column titles, and the engines name an unaliased or aliased
// column differently: PostgreSQL folds unquoted names to lower case ("produto"), SQLite
// keeps the alias as written or the table's declared name ("cdProduto" for prd.CdProduto).
// So every result takes the spelling its statement writes for it, equal but for case: its
// alias ("as Nome") or, when no alias has that name, a qualified column ("x.Nome"). A field
// the statement does not write (select *) keeps the engine's name.
namespace NomesColunas {

void Restaurar(ResultSet &rs, const QString &sql);

}
