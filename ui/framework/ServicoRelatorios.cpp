#include "ServicoRelatorios.h"

#include "Erro.h"

namespace {
ServicoRelatorios *&instalado()
{
    static ServicoRelatorios *servico = nullptr;
    return servico;
}
}

ServicoRelatorios &ServicoRelatorios::Atual()
{
    if (!instalado())
        throw Erro(QStringLiteral("Os relatórios não estão disponíveis nesta instalação."));
    return *instalado();
}

bool ServicoRelatorios::Existe() { return instalado() != nullptr; }

void ServicoRelatorios::Definir(ServicoRelatorios *servico) { instalado() = servico; }
