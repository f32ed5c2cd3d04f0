#include "ConferenciaFinalizacao.h"

#include "Conexao.h"
#include "Erro.h"
#include "FuncoesAcesso.h"
#include "InventarioCodigos.h"
#include "TInventario_Interno.h"
#include "TdmPrincipal.h"

#include <algorithm>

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
                                           Sql(QStringLiteral("select CodInventarioItem from InventarioItem where CodInventario = :pCodInventario"
                                                              " and Status <> {Fechado} order by CodInventarioItem")),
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

// Scope entries nobody counted yet: finishing books their whole stock as missing. A warning,
// with the positions and units it zeroes, so that the supervisor finishes knowingly.
void avisoDeNaoContados(QList<BloqueioFinalizacao> &bloqueios, Conexao &c, int codInventario, bool escopoProduto)
{
    // The scope table, its column and the matching column of ESTOQUE.
    const QStringList escopo = escopoProduto ? QStringList{QStringLiteral("InventarioProduto"), QStringLiteral("CodProduto"), QStringLiteral("COD_PROD")}
                                             : QStringList{QStringLiteral("InventarioEndereco"), QStringLiteral("Localizacao"), QStringLiteral("LOCALIZACAO")};
    const QString naoContadas = QStringLiteral("from %1 inv where inv.CodInventario = :pCodInventario and not exists"
                                               " (select 1 from InventarioItem itm where itm.CodInventario = inv.CodInventario"
                                               " and itm.%2 = inv.%2)")
                                    .arg(escopo.at(0), escopo.at(1));
    const Parametros p{{"pCodInventario", codInventario}};
    const int entradas = c.Escalar(QStringLiteral("select count(distinct inv.%1) %2").arg(escopo.at(1), naoContadas), p, 0).toInt();
    if (entradas == 0)
        return;
    // The positions as the item list shows them: one per address, product and lot.
    const ResultSet zeradas = c.Abrir(QStringLiteral("select count(*) as Posicoes, coalesce(SUM(pos.Quantidade), 0) as Unidades\n"
                                                     "from (select SUM(est.QUANTIDADE) as Quantidade from ESTOQUE est\n"
                                                     "    where est.%1 in (select inv.%2 %3)\n"
                                                     "    group by est.LOCALIZACAO, est.COD_PROD, coalesce(est.LOTE, '')\n"
                                                     "    having SUM(est.QUANTIDADE) <> 0) pos")
                                          .arg(escopo.at(2), escopo.at(1), naoContadas),
                                      p);
    BloqueioFinalizacao b = bloqueio(Tipo::NaoContados,
                                     escopoProduto ? QStringLiteral("Produtos não contados") : QStringLiteral("Endereços não contados"),
                                     QString());
    b.Aviso = true;
    b.Quantidade = entradas;
    b.PosicoesNaoContadas = zeradas.AsInteger(QStringLiteral("Posicoes"));
    b.UnidadesNaoContadas = zeradas.AsInt64(QStringLiteral("Unidades"));
    bloqueios << b;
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

// The blockers of the inventory itself, with the warnings when comAvisos; an inventory that
// is not counting gives only that one.
QList<BloqueioFinalizacao> bloqueiosDoInventario(Conexao &c, int codInventario, bool exigirMotivo, bool comAvisos)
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
    if (comAvisos)
        avisoDeNaoContados(bloqueios, c, codInventario, EscopoDeProduto(inv->Tipo));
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
        bloqueios = bloqueiosDoInventario(Banco::principal(), pCodInventario, pExigirMotivo, true);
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
    return bloqueiosDoInventario(pConexao, pCodInventario, ExigeMotivoDivergencia(pConexao), false);
}

bool ConferenciaFinalizacao::PodeFinalizar(const QList<BloqueioFinalizacao> &pBloqueios)
{
    return std::all_of(pBloqueios.cbegin(), pBloqueios.cend(), [](const BloqueioFinalizacao &b) { return b.Aviso; });
}

QString ConferenciaFinalizacao::AvisoEstoqueZerado(const QList<BloqueioFinalizacao> &pBloqueios)
{
    for (const BloqueioFinalizacao &b : pBloqueios)
        if (b.Tipo == Tipo::NaoContados && b.PosicoesNaoContadas > 0)
            return QString::number(b.PosicoesNaoContadas) + QStringLiteral(" posições nunca contadas terão o estoque zerado (")
                   + QString::number(b.UnidadesNaoContadas) + QStringLiteral(" unidades).");
    return QString();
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
    for (const BloqueioFinalizacao &b : Bloqueios(pConexao, pCodInventario))
        if (!b.Aviso)
            return b.Recusa;
    return QString();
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
