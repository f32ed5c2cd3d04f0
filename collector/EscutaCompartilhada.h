#pragma once

#include <QHostAddress>

// A listening TCP socket that several processes of the service open on the same address and
// port (SO_REUSEPORT): the system spreads the phones' connections over them. Returns the
// descriptor, listening, and the port taken in `porta` (0 asks for any free port); throws
// Erro with the reason.
int AbrirEscutaCompartilhada(const QHostAddress &endereco, quint16 &porta);
