#pragma once

// Function codes of this module's access checks: a user's rights are granted per function,
// and every change-history record names the function it was made under.
namespace FuncoesAcesso {

constexpr int ConfigurarEstacao = 11;
// The inventory workbench, the inventory report and analysis windows.
constexpr int Inventario = 67;
// The adjustments report asked from the workbench.
constexpr int RelatorioAjustes = 68;
// Deleting an inventory (with supervisor authorisation on refusal).
constexpr int ExcluirInventario = 69;
constexpr int FinalizarInventario = 73;
// The divergence-reason window.
constexpr int MotivosDivergencia = 74;
// The cycle-counting window (classes, due list, the day's plan, accuracy).
constexpr int ContagemCiclica = 75;

}
