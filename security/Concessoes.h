#pragma once

#include <QString>

#include <functional>

class Conexao;
class ResultSet;
class THistorico;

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

// The module and function grant tables of one kind of owner.
struct TabelasConcessao
{
    TabelaConcessao modulos;
    TabelaConcessao funcoes;
};

// Saves an owner with its grants in one transaction: `gravarDono` inserts or updates the owner's
// row and returns its code, then both grant lists are replaced and the history row is written.
// On failure nothing is kept: the message is logged under `prefixo` and raised again.
// Returns the owner's code.
int SalvarComConcessoes(Conexao &conexao, const QString &prefixo, const TabelasConcessao &tabelas,
                        const ResultSet &modulos, const ResultSet &funcoes, THistorico &historico,
                        const std::function<int()> &gravarDono);

// Deletes an owner with its grants in one transaction: `apagarDono` removes the owner's row, then
// the grants go (a later owner may receive this code again) and the history row is written.
void ExcluirComConcessoes(Conexao &conexao, const TabelasConcessao &tabelas, int dono, THistorico &historico,
                          const QString &observacao, const std::function<void()> &apagarDono);
