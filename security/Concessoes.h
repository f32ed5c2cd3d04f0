#pragma once

#include <QString>

class Conexao;
class ResultSet;

// The modules or functions granted to one owner (a profile or a user): the rows of the
// marked list whose Ativo is 1 replace the owner's rows. The table and column names are
// fixed names from the callers, never data.
struct TabelaConcessao
{
    const char *tabela;      // tbUsuarioPerfilModulo, tbUsuarioModulo, ...
    const char *colunaDono;  // cdPerfil or cdUsuario
    const char *colunaItem;  // cdModulo or cdFuncao
};

void GravarConcessoes(Conexao &conexao, const TabelaConcessao &destino, int dono, const ResultSet &marcados);

// Removes every grant of the owner.
void ApagarConcessoes(Conexao &conexao, const TabelaConcessao &destino, int dono);
