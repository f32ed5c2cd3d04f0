#pragma once

// The pages and search windows the workbench embeds or opens. Each page is its own class over
// ContextoInventario; the frame creates them, places them in the tab area and calls them.
#include "PaginaContagem.h"
#include "PaginaDiario.h"
#include "PaginaEnderecos.h"
#include "PaginaProdutos.h"

#include "TFrmHistoricoDivergenciaPesquisar.h"
#include "TFrmInventarioPesquisar.h"
