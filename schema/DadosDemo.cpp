#include "DadosDemo.h"

#include "Conexao.h"
#include "DadosDemo_Interno.h"
#include "Erro.h"

#include <algorithm>

namespace DadosDemo {

namespace {

using namespace Interno;

// The demo is always the same warehouse: its own seed, whatever the options say.
constexpr quint64 SementeDemo = 20240517;

Planta plantaDaDemo()
{
    Planta p;
    p.produtos = 320;
    p.posicoesPallet = 900;
    p.ruasDaDemo = true;
    p.semPicking = 12;
    return p;
}

// One picking position per product and the rest on pallets, about eight positions per product.
Planta plantaGerada(int posicoes)
{
    Planta p;
    p.produtos = std::min(posicoes, std::max(posicoes / 8, std::min(posicoes, 20)));
    p.posicoesPallet = posicoes - p.produtos;
    return p;
}

void exigirBancoVazio(Conexao &conexao)
{
    const qint64 linhas = conexao.Escalar(QStringLiteral("select (select count(*) from tbUsuario) + (select count(*) from tbProduto)"
                                                         " + (select count(*) from Endereco) + (select count(*) from ESTOQUE)"),
                                          {}, 0)
                              .toLongLong();
    if (linhas > 0)
        throw Erro(QStringLiteral("O banco de dados já contém um armazém: os dados de demonstração só são carregados "
                                  "num banco recém-criado."));
}

}

void Carregar(Conexao &conexao, const Opcoes &opcoes)
{
    if (opcoes.posicoes < 0 || opcoes.posicoes > PosicoesMaximas)
        throw Erro(QStringLiteral("Número de posições inválido: %1 (use de 1 a %2, ou 0 para a demonstração).")
                       .arg(opcoes.posicoes)
                       .arg(PosicoesMaximas));
    const QDate hoje = opcoes.hoje.isValid() ? opcoes.hoje : QDate::currentDate();

    Transacao transacao(conexao);
    exigirBancoVazio(conexao);
    CarregarCadastrosBase(conexao);
    if (opcoes.posicoes == 0) {
        Armazem armazem = Planejar(plantaDaDemo(), SementeDemo, hoje);
        Gravar(conexao, armazem, false);
        CarregarMovimento(conexao, armazem);
    } else {
        Armazem armazem = Planejar(plantaGerada(opcoes.posicoes), opcoes.semente, hoje);
        Gravar(conexao, armazem, true);
    }
    transacao.Commit();

    // Fresh statistics, so that the first queries on a big warehouse get sensible plans.
    if (opcoes.posicoes > 0 && !conexao.EmTransacao())
        conexao.Executar(QStringLiteral("ANALYZE"));
}

}
