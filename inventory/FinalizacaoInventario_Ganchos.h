#pragma once

#include <functional>

class Conexao;

// Where tests step into a finish; nothing in the program sets them.
namespace FinalizacaoInventarioGanchos {

// Called with the finishing connection on each attempt of the adjustments step, after the
// highest adjustment key was read and before the adjustments are written: where another
// module's insert collides with them.
std::function<void(Conexao &)> &AntesDosAjustes();

}
