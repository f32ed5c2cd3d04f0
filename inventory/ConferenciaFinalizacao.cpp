#include "ConferenciaFinalizacao.h"

#include "Conexao.h"
#include "Erro.h"
#include "InventarioCodigos.h"
#include "TInventario_Interno.h"
#include "TdmPrincipal.h"

using namespace InventarioCodigos;
using namespace InventarioInterno;
using Tipo = BloqueioFinalizacao::TipoBloqueio;

namespace {

BloqueioFinalizacao bloqueio(Tipo tipo, const QString &descricao)
{
    BloqueioFinalizacao b;
    b.Tipo = tipo;
    b.Descricao = descricao;
    return b;
}

// A blocker over the items the statement lists (first column, the item code); none when
// it lists none.
void bloqueioDeItens(QList<BloqueioFinalizacao> &bloqueios, Conexao &c, Tipo tipo, const QString &descricao,
                     const QString &sql, int codInventario)
{
    ResultSet rs = c.Abrir(sql, {{"pCodInventario", codInventario}});
    if (rs.IsEmpty())
        return;
    BloqueioFinalizacao b = bloqueio(tipo, descricao);
    for (rs.First(); !rs.Eof(); rs.Next())
        b.Itens << rs.Valor(0).toInt();
    b.Quantidade = static_cast<int>(b.Itens.size());
    bloqueios << b;
}

// Scope entries nobody counted yet: finishing would book their whole stock as missing.
void bloqueioDeNaoContados(QList<BloqueioFinalizacao> &bloqueios, Conexao &c, int codInventario)
{
    const auto contar = [&](const QString &sql) { return c.Escalar(sql, {{"pCodInventario", codInventario}}, 0).toInt(); };
    const int enderecos = contar(QStringLiteral("select count(*) from InventarioEndereco inv where inv.CodInventario = :pCodInventario"
                                                " and not exists (select 1 from InventarioItem itm where itm.CodInventario ="
                                                " inv.CodInventario and itm.Localizacao = inv.Localizacao)"));
    const int produtos = contar(QStringLiteral("select count(*) from InventarioProduto inv where inv.CodInventario = :pCodInventario"
                                               " and not exists (select 1 from InventarioItem itm where itm.CodInventario ="
                                               " inv.CodInventario and itm.CodProduto = inv.CodProduto)"));
    for (const auto &[quantidade, descricao] : {std::pair{enderecos, QStringLiteral("Endereços não contados")},
                                                std::pair{produtos, QStringLiteral("Produtos não contados")}}) {
        if (quantidade == 0)
            continue;
        BloqueioFinalizacao b = bloqueio(Tipo::NaoContados, descricao);
        b.Quantidade = quantidade;
        bloqueios << b;
    }
}

void bloqueioDeMovimentadas(QList<BloqueioFinalizacao> &bloqueios, Conexao &c, int codInventario)
{
    ResultSet mov = EstoqueMovimentado::PosicoesMovimentadas(c, codInventario);
    if (mov.IsEmpty())
        return;
    BloqueioFinalizacao b = bloqueio(Tipo::EstoqueMovimentado, QStringLiteral("Posições com estoque movimentado após a contagem"));
    for (mov.First(); !mov.Eof(); mov.Next()) {
        b.Posicoes << PosicaoInventario{mov.AsInt64(QStringLiteral("CodProduto")), mov.AsString(QStringLiteral("Localizacao")),
                                        mov.AsString(QStringLiteral("Lote"))};
        if (!mov.IsNull(QStringLiteral("CodInventarioItem")))
            b.Itens << mov.AsInteger(QStringLiteral("CodInventarioItem"));
    }
    b.Quantidade = static_cast<int>(b.Posicoes.size());
    mov.First();
    b.Movimentadas = std::move(mov);
    bloqueios << b;
}

}

QList<BloqueioFinalizacao> ConferenciaFinalizacao::ProntidaoFinalizacao(int pCodInventario, bool pExigirMotivo, bool pTemDireito73)
{
    Conexao &c = TdmPrincipal::Instancia().cntPrincipal();
    QList<BloqueioFinalizacao> bloqueios;
    try {
        const QVariant status = c.Escalar(QStringLiteral("select Status from Inventario where CodInventario = :pCodInventario"),
                                          {{"pCodInventario", pCodInventario}});
        const QString texto = QString::number(pCodInventario);
        if (status.isNull())
            bloqueios << bloqueio(Tipo::ForaDeContagem, QStringLiteral("Inventário ") + texto + QStringLiteral(" não encontrado"));
        else if (status.toInt() != StatusEmContagem)
            bloqueios << bloqueio(Tipo::ForaDeContagem, QStringLiteral("Inventário não está em contagem (")
                                                            + DescricaoStatusBancada(status.toInt()) + u')');
        else {
            bloqueioDeNaoContados(bloqueios, c, pCodInventario);
            bloqueioDeItens(bloqueios, c, Tipo::AguardandoRecontagem, QStringLiteral("Itens aguardando recontagem"),
                            QStringLiteral("select CodInventarioItem from InventarioItem where CodInventario = :pCodInventario"
                                           " and Status <> 2 order by CodInventarioItem"),
                            pCodInventario);
            if (pExigirMotivo)
                bloqueioDeItens(bloqueios, c, Tipo::DivergenciaSemMotivo, QStringLiteral("Divergências sem motivo"),
                                QStringLiteral("select itm.CodInventarioItem from InventarioItem itm\n"
                                               "inner join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem\n"
                                               "inner join InventarioContagem cnt on cnt.CodContagem = fnl.CodContagem"
                                               " and cnt.CodInventarioItem = itm.CodInventarioItem\n"
                                               "where itm.CodInventario = :pCodInventario and itm.QtdEstoque <> cnt.QtdContagem"
                                               " and fnl.CdHistorico is null\n"
                                               "order by itm.CodInventarioItem"),
                                pCodInventario);
            bloqueioDeMovimentadas(bloqueios, c, pCodInventario);
        }
    } catch (const Erro &e) {
        Falhar(e);
    }
    if (!pTemDireito73)
        bloqueios << bloqueio(Tipo::SemDireitoFinalizar, QStringLiteral("Usuário sem permissão para finalizar o inventário (função 73)"));
    return bloqueios;
}
