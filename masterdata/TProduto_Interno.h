#pragma once

#include <QString>

class TPadrao;

// Helpers shared by the TProduto*.cpp files; not part of the class's interface.
namespace ProdutoInterno {

// The class's logger and error helper ("[TProduto] ").
const TPadrao &padrao();

// "Produto não encontrado!"
QString TextoNaoEncontrado();

}
