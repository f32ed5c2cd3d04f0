#pragma once

// The inventory workbench modes chosen in the main menu.
enum TTipoInventario { Geral = 0, Prioritario = 1, Geografico = 2, Diario = 3, Contagem = 4 };
