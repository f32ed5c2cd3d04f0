#include "VersaoEsquema.h"

#include "Conexao.h"
#include "Erro.h"

namespace VersaoEsquema {

int Ler(Conexao &conexao)
{
    int versao = Nenhuma;
    const auto ler = [&] { versao = conexao.Escalar(QStringLiteral("select max(Versao) from tbVersaoEsquema"), {}, 0).toInt(); };
    // A missing table refuses the statement: inside a transaction only a savepoint keeps
    // that from undoing the rest. A database away is passed on.
    try {
        if (conexao.EmTransacao())
            conexao.ExecutarNoPonto(ler);
        else
            ler();
    } catch (const ErroBanco &e) {
        if (e.conexaoPerdida())
            throw;
        return Nenhuma;
    }
    return versao;
}

}
