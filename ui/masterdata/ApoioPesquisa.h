#pragma once

#include <QString>

#include <initializer_list>

class GradeResultSet;
class ResultSet;

// Small helpers the search windows share.
namespace ApoioPesquisa {

// The integer the text holds (surrounding blanks ignored), or 0.
int InteiroOuZero(const QString &texto);

// How a result column shows in a search grid: its title and its width in characters.
struct ColunaPesquisa
{
    const char *campo;
    const char *titulo; // UTF-8
    int caracteres;
};

// Shows only the listed fields (in the set's own order), with their titles; the grid's
// columns get their width in characters.
void Apresentar(ResultSet &rs, std::initializer_list<ColunaPesquisa> colunas);
void DefinirLarguras(GradeResultSet &grade, std::initializer_list<ColunaPesquisa> colunas);

}
