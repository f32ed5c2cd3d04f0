#include "DadosDemo.h"

#include "Conexao.h"

namespace DadosDemo {

void Carregar(Conexao &conexao, const Opcoes &opcoes)
{
    Q_UNUSED(conexao);
    Q_UNUSED(opcoes);
}

}
