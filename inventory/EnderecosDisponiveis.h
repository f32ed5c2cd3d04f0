#pragma once

#include "ResultSet.h"
#include "TEndereco.h"

#include <QDate>

// The addresses a geographic inventory dated pData may still take: the usable addresses
// that no other inventory of that date holds, ordered by name.
//
// Without a parity choice (Todos) an address held by any inventory of the date that is not
// cancelled is left out. With Par or Impar only inventories of the date in counting
// (status 1) leave addresses out, and, when a level is selected (pNivelInicial > 0), the
// number formed by the address characters pNivelInicial..pNivelFinal (1-based; a final level
// below the first means the first alone) must be even (Par) or odd (Impar).
//
// Columns: cdEndereco, nmEndereco, cdEnderecoSetor, nmEnderecoSetor, nmEnderecoTipo, Estoque.
ResultSet EnderecosDisponiveis(const QDate &pData,
                               FiltroEnderecoResumida::Paridade pParidade = FiltroEnderecoResumida::Paridade::Todos,
                               int pNivelInicial = 0, int pNivelFinal = 0);
