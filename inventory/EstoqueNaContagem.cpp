#include "EstoqueNaContagem.h"

#include "Conexao.h"

EstoqueNaContagem::EstoqueNaContagem(Conexao &pConexao, int pUltimaContagemAnterior)
    : m_c(pConexao)
    , m_ultimaContagemAnterior(pUltimaContagemAnterior)
    , m_contagens({QStringLiteral("INTEGER"), QStringLiteral("INTEGER"), QStringLiteral("INTEGER")})
{
}

void EstoqueNaContagem::Adicionar(int pCodContagem, int pCodInventarioItem, int pQtdEstoque)
{
    m_contagens.Adicionar({pCodContagem, pCodInventarioItem, pQtdEstoque});
}

void EstoqueNaContagem::Gravar()
{
    // A row left by a count deleted since belongs to nobody once its code is taken again.
    m_c.Executar(QStringLiteral("delete from InventarioContagemEstoque where CodContagem > :pUltimaContagem\n"
                                "  and not exists (select 1 from InventarioContagem cnt\n"
                                "      where cnt.CodContagem = InventarioContagemEstoque.CodContagem\n"
                                "        and cnt.CodInventarioItem = InventarioContagemEstoque.CodInventarioItem\n"
                                "        and cnt.DataHora = InventarioContagemEstoque.DataHora)"),
                 {{"pUltimaContagem", m_ultimaContagemAnterior}});
    if (m_contagens.Vazia())
        return;
    // The stock each count's position had when the batch read its items, and the count's own time.
    m_contagens.Executar(m_c, [](const QString &linhas) -> QString {
        return QStringLiteral("with pos (CodContagem, CodInventarioItem, QtdEstoque) as (") + linhas
               + QStringLiteral(")\n"
                                "insert into InventarioContagemEstoque (CodContagem, CodInventarioItem, QtdEstoque, DataHora)\n"
                                "select pos.CodContagem, pos.CodInventarioItem, pos.QtdEstoque,\n"
                                "    (select cnt.DataHora from InventarioContagem cnt where cnt.CodContagem = pos.CodContagem)\n"
                                "from pos\n"
                                "where not exists (select 1 from InventarioContagemEstoque ice where ice.CodContagem = pos.CodContagem)");
    });
}
