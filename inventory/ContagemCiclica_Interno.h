#pragma once

#include "ResultSet.h"
#include "SqlPreparado.h"

#include <QString>

#include <vector>

class Conexao;
class SqlDialect;
class TPadrao;
struct ParametrosCiclica;

// Helpers shared by the ContagemCiclica_*.cpp files; not part of the class's interface.
namespace CiclicaInterno {

// The class's logger and error helper ("[ContagemCiclica] ").
const TPadrao &padrao();

// Runs a statement with the values of the pool its markers use.
ResultSet Abrir(Conexao &c, const QString &sql, const Parametros &pool);

// The rows of a result as a new set with the given fields (matched by name), converted
// to their types.
ResultSet Tipar(const ResultSet &origem, std::vector<Campo> campos);

// The effective class of product expression `produto`: pinned, else computed, else 'C'.
// Needs "left join tbCiclicaClasse cl" and "left join tbCiclicaClasseFixa fx" on it.
QString ClasseEfetiva();
QString JuncaoClasses(const QString &produto);

// "with" list of the address details every due-list and plan statement reads:
//   estoque_end (cdEndereco, Classe): addresses holding stock, with the highest class there;
//   ultimas (Localizacao, DataHora, Diferenca): each address's last count in a finished
//     inventory whose scope held it;
//   abertos (Localizacao, CodInventario): the lowest open inventory holding the address;
//   detalhes: every address with its street, sector, class, UltimaContagem (date),
//     Diferenca, ProximaContagem (date, NULL when never counted) and CodInventarioAberto.
// Markers: :pDiasA, :pDiasB, :pDiasC, :pRecontar.
QString CtesDetalhes(const SqlDialect &dialeto);
// The values of those markers.
Parametros ParametrosDetalhes(const ParametrosCiclica &p);

// Fields of a detail row as the domain hands them out.
std::vector<Campo> CamposDetalhe();

}
