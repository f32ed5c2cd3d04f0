#include "CodigoUsuario.h"

#include "Erro.h"
#include "TUsuario.h"

#include <QLineEdit>

std::unique_ptr<TUsuario> CarregarUsuarioDoCampo(QLineEdit &campo)
{
    bool ok = false;
    const int codigo = campo.text().trimmed().toInt(&ok);
    if (!ok) {
        campo.clear();
        campo.setFocus();
        throw Erro(QStringLiteral("Código inválido!"));
    }
    return TUsuario::PegarUsuario(codigo);
}
