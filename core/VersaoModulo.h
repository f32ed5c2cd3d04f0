#pragma once

#include <QString>

// Records the program's version for its module in TbModulo (main connection). A database
// error is logged and raised as "Ocorreu um erro ao atualizar o controle de Versão(...)".
void AtualizarVersaoModulo(int pCdModulo, const QString &pVersao);
