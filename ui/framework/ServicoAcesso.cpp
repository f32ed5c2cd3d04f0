#include "ServicoAcesso.h"

#include "Erro.h"

namespace {
ServicoAcesso *&instalado()
{
    static ServicoAcesso *servico = nullptr;
    return servico;
}
}

ServicoAcesso &ServicoAcesso::Atual()
{
    if (!instalado())
        throw Erro(QStringLiteral("O serviço de acesso de usuários não foi instalado."));
    return *instalado();
}

bool ServicoAcesso::Existe() { return instalado() != nullptr; }

void ServicoAcesso::Definir(ServicoAcesso *servico) { instalado() = servico; }
