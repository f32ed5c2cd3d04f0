#pragma once

#include <memory>

class QLineEdit;
class TUsuario;

// The user whose code is typed in the field. A text that is not a whole number clears the
// field, puts the focus in it and throws Erro("Código inválido!"); a code without user
// throws "Usuário não encontrado!". The windows add their own prefix.
std::unique_ptr<TUsuario> CarregarUsuarioDoCampo(QLineEdit &campo);
