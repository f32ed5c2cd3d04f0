/*
 * True exactly when the dialect supplies a statement that lists server processes.
 */
#include "ProcessosServidor.h"

#include "SqlDialect.h"
#include "TdmPrincipal.h"

bool ProcessosServidorDisponiveis() { return !TdmPrincipal::Instancia().dialeto().listaProcessos().isEmpty(); }
