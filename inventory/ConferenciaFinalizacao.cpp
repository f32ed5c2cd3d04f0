#include "ConferenciaFinalizacao.h"

#include "Conexao.h"
#include "Erro.h"
#include "FuncoesAcesso.h"
#include "InventarioCodigos.h"
#include "TInventario_Interno.h"
#include "TdmPrincipal.h"

using namespace InventarioCodigos;
using namespace InventarioInterno;
using Tipo = BloqueioFinalizacao::TipoBloqueio;

namespace {

BloqueioFinalizacao bloqueio(Tipo tipo, const QString &descricao, const QString &recusa)
{
    BloqueioFinalizacao b;
    b.Tipo = tipo;
    b.Descricao = descricao;
    b.Recusa = recusa;
    return b;
}

// "O Inventário <code> <situação> e não pode ser finalizado."
QString naoFinalizavel(int codInventario, const QString &situacao)
{
    return QStringLiteral("O Inventário ") + QString::number(codInventario) + u' ' + situacao
           + QStringLiteral(" e não pode ser finalizado.");
}

QString tem(int codInventario, int quantidade, const QString &oQue)
{
    return naoFinalizavel(codInventario, QStringLiteral("tem ") + QString::number(quantidade) + u' ' + oQue);
}

// The item codes the statement lists (first column).
QList<int> itensListados(Conexao &c, const QString &sql, int codInventario)
{
    ResultSet rs = c.Abrir(sql, {{"pCodInventario", codInventario}});
    QList<int> itens;
    for (rs.First(); !rs.Eof(); rs.Next())
        itens << rs.Valor(0).toInt();
    return itens;
}

void bloqueioDeRecontagem(QList<BloqueioFinalizacao> &bloqueios, Conexao &c, int codInventario)
{
    const QList<int> itens = itensListados(c,
                                           QStringLiteral("select CodInventarioItem from InventarioItem where CodInventario = :pCodInventario"
                                                          " and Status <> 2 order by CodInventarioItem"),
                                           codInventario);
    if (itens.isEmpty())
        return;
    const int n = static_cast<int>(itens.size());
    BloqueioFinalizacao b = bloqueio(Tipo::AguardandoRecontagem, QStringLiteral("Itens aguardando recontagem"),
                                     tem(codInventario, n, QStringLiteral("item(ns) aguardando recontagem")));
    b.Itens = itens;
    b.Quantidade = n;
    bloqueios << b;
}

void bloqueioDeMotivos(QList<BloqueioFinalizacao> &bloqueios, Conexao &c, int codInventario)
{
    const QList<int> itens = itensListados(
        c, ConferenciaFinalizacao::SqlDivergenciasSemMotivo(QStringLiteral("II.CodInventarioItem")) + QStringLiteral("\norder by II.CodInventarioItem"),
        codInventario);
    if (itens.isEmpty())
        return;
    const int n = static_cast<int>(itens.size());
    BloqueioFinalizacao b = bloqueio(Tipo::DivergenciaSemMotivo, QStringLiteral("Divergências sem motivo"),
                                     QStringLiteral("Informe o Motivo da Divergência para os ") + QString::number(n)
                                         + QStringLiteral(" produtos."));
    b.Itens = itens;
    b.Quantidade = n;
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
    struct Entrada
    {
        int quantidade;
        QString descricao;
        QString recusa;
    };
    for (const Entrada &e : {Entrada{enderecos, QStringLiteral("Endereços não contados"), QStringLiteral("endereço(s) não contado(s)")},
                             Entrada{produtos, QStringLiteral("Produtos não contados"), QStringLiteral("produto(s) não contado(s)")}}) {
        if (e.quantidade == 0)
            continue;
        BloqueioFinalizacao b = bloqueio(Tipo::NaoContados, e.descricao, tem(codInventario, e.quantidade, e.recusa));
        b.Quantidade = e.quantidade;
        bloqueios << b;
    }
}

void bloqueioDeMovimentadas(QList<BloqueioFinalizacao> &bloqueios, Conexao &c, int codInventario)
{
    ResultSet mov = EstoqueMovimentado::PosicoesMovimentadas(c, codInventario);
    if (mov.IsEmpty())
        return;
    BloqueioFinalizacao b = bloqueio(Tipo::EstoqueMovimentado, QStringLiteral("Posições com estoque movimentado após a contagem"),
                                     QString());
    for (mov.First(); !mov.Eof(); mov.Next()) {
        b.Posicoes << PosicaoInventario{mov.AsInt64(QStringLiteral("CodProduto")), mov.AsString(QStringLiteral("Localizacao")),
                                        mov.AsString(QStringLiteral("Lote"))};
        if (!mov.IsNull(QStringLiteral("CodInventarioItem")))
            b.Itens << mov.AsInteger(QStringLiteral("CodInventarioItem"));
    }
    b.Quantidade = static_cast<int>(b.Posicoes.size());
    b.Recusa = tem(codInventario, b.Quantidade, QStringLiteral("posição(ões) com estoque movimentado após a contagem"));
    mov.First();
    b.Movimentadas = std::move(mov);
    bloqueios << b;
}

// The blockers of the inventory itself; an inventory that is not counting gives only that one.
QList<BloqueioFinalizacao> bloqueiosDoInventario(Conexao &c, int codInventario, bool exigirMotivo)
{
    QList<BloqueioFinalizacao> bloqueios;
    const std::optional<SituacaoInventario> inv = ProcurarSituacao(c, codInventario);
    if (!inv) {
        const QString texto = TextoNaoEncontrado(codInventario);
        bloqueios << bloqueio(Tipo::ForaDeContagem, texto.chopped(1), texto);
        return bloqueios;
    }
    if (inv->Status != StatusEmContagem) {
        const QString status = DescricaoStatusBancada(inv->Status);
        bloqueios << bloqueio(Tipo::ForaDeContagem, QStringLiteral("Inventário não está em contagem (") + status + u')',
                              naoFinalizavel(codInventario, QStringLiteral("não está em contagem (") + status + u')'));
        return bloqueios;
    }
    bloqueioDeNaoContados(bloqueios, c, codInventario);
    bloqueioDeRecontagem(bloqueios, c, codInventario);
    if (exigirMotivo)
        bloqueioDeMotivos(bloqueios, c, codInventario);
    bloqueioDeMovimentadas(bloqueios, c, codInventario);
    return bloqueios;
}

}

QList<BloqueioFinalizacao> ConferenciaFinalizacao::ProntidaoFinalizacao(int pCodInventario, bool pExigirMotivo, bool pTemDireito73)
{
    QList<BloqueioFinalizacao> bloqueios;
    try {
        bloqueios = bloqueiosDoInventario(Banco::principal(), pCodInventario, pExigirMotivo);
    } catch (const Erro &e) {
        RelancarComPrefixo(e);
    }
    if (!pTemDireito73) {
        const QString texto = QStringLiteral("Usuário sem permissão para finalizar o inventário (função ")
                              + QString::number(FuncoesAcesso::FinalizarInventario) + u')';
        bloqueios << bloqueio(Tipo::SemDireitoFinalizar, texto, texto + u'.');
    }
    return bloqueios;
}

QList<BloqueioFinalizacao> ConferenciaFinalizacao::Bloqueios(Conexao &pConexao, int pCodInventario)
{
    return bloqueiosDoInventario(pConexao, pCodInventario, ExigeMotivoDivergencia(pConexao));
}

bool ConferenciaFinalizacao::ExigeMotivoDivergencia(Conexao &pConexao)
{
    return pConexao
               .Escalar(QStringLiteral("select vlParametro from tbParametro where lower(nmParametro) = lower(:pNmParametro)"),
                        {{"pNmParametro", QStringLiteral("ExMotivoDivergência")}})
               .toString()
               .trimmed()
           == u'1';
}

QString ConferenciaFinalizacao::RecusaFinalizacao(Conexao &pConexao, int pCodInventario)
{
    const QList<BloqueioFinalizacao> bloqueios = Bloqueios(pConexao, pCodInventario);
    return bloqueios.isEmpty() ? QString() : bloqueios.first().Recusa;
}

QString ConferenciaFinalizacao::SqlDivergenciasSemMotivo(const QString &pColunas)
{
    return QStringLiteral("select ") + pColunas
           + QStringLiteral("\nfrom InventarioItem II\n"
                            "inner join InventarioContagemFinal CF on CF.CodInventarioItem = II.CodInventarioItem\n"
                            "inner join InventarioContagem IC on IC.CodContagem = CF.CodContagem"
                            " and IC.CodInventarioItem = II.CodInventarioItem\n"
                            "where II.CodInventario = :pCodInventario and II.QtdEstoque <> IC.QtdContagem and CF.CdHistorico is null");
}
