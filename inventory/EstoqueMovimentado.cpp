#include "EstoqueMovimentado.h"

#include "Conexao.h"
#include "Erro.h"
#include "InventarioCodigos.h"
#include "TEnderecoTipo.h"
#include "THistorico.h"
#include "TInventario_Interno.h"
#include "TdmPrincipal.h"

#include <QStringList>

using namespace InventarioCodigos;
using namespace InventarioInterno;

namespace {

Conexao &principal()
{
    return TdmPrincipal::Instancia().cntPrincipal();
}

// Stock now at the position of the item itm (a NULL lot counts as '').
const QString EstoqueDoItem = QStringLiteral(
    "coalesce((select SUM(est.QUANTIDADE) from ESTOQUE est where est.LOCALIZACAO = itm.Localizacao"
    " and est.COD_PROD = itm.CodProduto and coalesce(est.LOTE, '') = coalesce(itm.Lote, '')), 0)");

// The kind of an inventory that is counting; a clear error otherwise.
int tipoEmContagem(Conexao &c, int codInventario)
{
    const SituacaoInventario inv = LerSituacao(c, codInventario);
    if (inv.Status != StatusEmContagem)
        throw Erro(QStringLiteral("O Inventário ") + QString::number(codInventario) + QStringLiteral(" não está em contagem (")
                   + DescricaoStatusBancada(inv.Status) + QStringLiteral(")."));
    return inv.Tipo;
}

// The moved positions of :pCodInventario (see the class comment). Closed items compare the
// stock at their standing count with the stock now; stock of the scope without item is
// new when it entered after the first count of its scope entry.
QString sqlMovimentadas(bool escopoProduto)
{
    const QString escopo = escopoProduto
                               ? QStringLiteral("est.COD_PROD in (select esc.CodProduto from InventarioProduto esc"
                                                " where esc.CodInventario = :pCodInventario)")
                               : QStringLiteral("est.LOCALIZACAO in (select esc.Localizacao from InventarioEndereco esc"
                                                " where esc.CodInventario = :pCodInventario)");
    const QString mesmaEntrada = escopoProduto ? QStringLiteral("i2.CodProduto = pos.CodProduto")
                                               : QStringLiteral("i2.Localizacao = pos.Localizacao");
    return QStringLiteral(
               "select mov.CodInventarioItem, mov.CodProduto, prd.DESCRICAO as Produto, mov.Localizacao, mov.Lote,\n"
               "    mov.QtdEstoqueContagem, mov.QtdEstoqueAtual, mov.QtdContagem, mov.DataHoraContagem,\n"
               "    ")
           + TEnderecoTipo::SqlTipoEndereco(QStringLiteral("tpo.TIPO_REP"))
           + QStringLiteral(" as Tipo\n"
               "from (select con.CodInventarioItem, con.CodProduto, con.Localizacao, con.Lote, con.QtdEstoqueContagem,\n"
               "          con.QtdEstoqueAtual, con.QtdContagem, con.DataHoraContagem\n"
               "      from (select itm.CodInventarioItem, itm.CodProduto, itm.Localizacao, coalesce(itm.Lote, '') as Lote,\n"
               "                coalesce(ice.QtdEstoque, itm.QtdEstoque, 0) as QtdEstoqueContagem,\n"
               "                ")
           + EstoqueDoItem
           + QStringLiteral(
               " as QtdEstoqueAtual,\n"
               "                cnt.QtdContagem, cnt.DataHora as DataHoraContagem\n"
               "            from InventarioItem itm\n"
               "            inner join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem\n"
               "            inner join InventarioContagem cnt on cnt.CodContagem = fnl.CodContagem\n"
               "            left join InventarioContagemEstoque ice on ice.CodContagem = fnl.CodContagem\n"
               "                and ice.CodInventarioItem = itm.CodInventarioItem and ice.DataHora = cnt.DataHora\n"
               "            where itm.CodInventario = :pCodInventario and itm.Status = 2) con\n"
               "      where con.QtdEstoqueAtual <> con.QtdEstoqueContagem\n"
               "      union all\n"
               "      select nov.CodInventarioItem, nov.CodProduto, nov.Localizacao, nov.Lote, nov.QtdEstoqueContagem,\n"
               "          nov.QtdEstoqueAtual, nov.QtdContagem, nov.DataHoraContagem\n"
               "      from (select CAST(NULL AS INTEGER) as CodInventarioItem, pos.CodProduto, pos.Localizacao, pos.Lote,\n"
               "                0 as QtdEstoqueContagem, pos.QtdEstoqueAtual, CAST(NULL AS INTEGER) as QtdContagem, pos.Entrada,\n"
               "                (select MIN(c2.DataHora) from InventarioItem i2\n"
               "                    inner join InventarioContagem c2 on c2.CodInventarioItem = i2.CodInventarioItem\n"
               "                    where i2.CodInventario = :pCodInventario and ")
           + mesmaEntrada
           + QStringLiteral(
               ") as DataHoraContagem\n"
               "            from (select est.COD_PROD as CodProduto, est.LOCALIZACAO as Localizacao, coalesce(est.LOTE, '') as Lote,\n"
               "                      SUM(est.QUANTIDADE) as QtdEstoqueAtual, MAX(est.Data_e) as Entrada\n"
               "                  from ESTOQUE est\n"
               "                  where ")
           + escopo
           + QStringLiteral(
               "\n"
               "                    and not exists (select 1 from InventarioItem itm where itm.CodInventario = :pCodInventario\n"
               "                        and itm.Localizacao = est.LOCALIZACAO and itm.CodProduto = est.COD_PROD\n"
               "                        and coalesce(itm.Lote, '') = coalesce(est.LOTE, ''))\n"
               "                  group by est.COD_PROD, est.LOCALIZACAO, coalesce(est.LOTE, '')) pos\n"
               "            where pos.QtdEstoqueAtual > 0) nov\n"
               "      where nov.Entrada > nov.DataHoraContagem) mov\n"
               "left join PRODUTO prd on prd.COD_PROD = mov.CodProduto\n"
               "left join ENDERECO edc on edc.LOCALIZACAO = mov.Localizacao\n"
               "left join TIPO tpo on tpo.COD_TIPO = edc.COD_TIPO\n"
               "where not exists (select 1 from InventarioEstoqueAceito ace where ace.CodInventario = :pCodInventario\n"
               "    and ace.CodProduto = mov.CodProduto and ace.Localizacao = mov.Localizacao and ace.Lote = mov.Lote\n"
               "    and ace.QtdEstoque = mov.QtdEstoqueAtual)\n"
               "order by mov.Localizacao, mov.CodProduto, mov.Lote");
}

// One moved position chosen for a resolution.
struct Escolhida
{
    PosicaoInventario posicao;
    int codInventarioItem = 0; // 0 without item
    int qtdEstoqueAtual = 0;
};

// The moved positions of the inventory that are in pPosicoes (all when null).
QList<Escolhida> escolherMovimentadas(Conexao &c, int codInventario, int tipo, const QList<PosicaoInventario> *posicoes)
{
    ResultSet mov = c.Abrir(sqlMovimentadas(EscopoDeProduto(tipo)), {{"pCodInventario", codInventario}});
    QList<Escolhida> escolhidas;
    for (mov.First(); !mov.Eof(); mov.Next()) {
        Escolhida e;
        e.posicao = PosicaoInventario{mov.AsInt64(QStringLiteral("CodProduto")), mov.AsString(QStringLiteral("Localizacao")),
                                      mov.AsString(QStringLiteral("Lote"))};
        if (posicoes && !posicoes->contains(e.posicao))
            continue;
        e.codInventarioItem = mov.AsInteger(QStringLiteral("CodInventarioItem"));
        e.qtdEstoqueAtual = mov.AsInteger(QStringLiteral("QtdEstoqueAtual"));
        escolhidas << e;
    }
    return escolhidas;
}

// Counted items go back to status 1 measured against the stock they hold now; a position
// without item gets one, in status 1, with the lot dates of its stock.
void reabrir(Conexao &c, int codInventario, const QList<Escolhida> &escolhidas)
{
    Comando reabrirItem(c, QStringLiteral("update InventarioItem set Status = 1, QtdEstoque = :pQtdEstoque"
                                          " where CodInventarioItem = :pCodInventarioItem"));
    Comando novoItem(c, QStringLiteral("insert into InventarioItem (CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote,"
                                       " DtFabricacao, DtVencimento, QtdEstoque, Status)\n"
                                       "select CAST(:pCodInventarioItem AS INTEGER), CAST(:pCodInventario AS INTEGER),"
                                       " CAST(:pCodProduto AS BIGINT), CAST(:pLocalizacao AS VARCHAR(255)), CAST(:pLote AS VARCHAR(25)),"
                                       " MIN(est.DTFAB), MIN(est.DTVENCTO), CAST(:pQtdEstoque AS INTEGER), 1\n"
                                       "from ESTOQUE est where est.LOCALIZACAO = :pLocalizacao and est.COD_PROD = :pCodProduto"
                                       " and coalesce(est.LOTE, '') = :pLote"));
    int proximoItem = 0;
    for (const Escolhida &e : escolhidas) {
        if (e.codInventarioItem != 0) {
            reabrirItem.Bind({{"pQtdEstoque", e.qtdEstoqueAtual}, {"pCodInventarioItem", e.codInventarioItem}});
            reabrirItem.Executar();
            continue;
        }
        if (proximoItem == 0)
            proximoItem = c.Escalar(QStringLiteral("select coalesce(max(CodInventarioItem), 0) + 1 from InventarioItem"), {}, 1).toInt();
        novoItem.Bind({{"pCodInventarioItem", proximoItem++},
                       {"pCodInventario", codInventario},
                       {"pCodProduto", e.posicao.CodProduto},
                       {"pLocalizacao", e.posicao.Localizacao},
                       {"pLote", e.posicao.Lote.isNull() ? QStringLiteral("") : e.posicao.Lote},
                       {"pQtdEstoque", e.qtdEstoqueAtual}});
        novoItem.Executar();
    }
}

// Each position is recorded as kept at the stock it holds now.
void manter(Conexao &c, int codInventario, const QList<Escolhida> &escolhidas, int cdUsuario)
{
    Comando apagar(c, QStringLiteral("delete from InventarioEstoqueAceito where CodInventario = :pCodInventario"
                                     " and CodProduto = :pCodProduto and Localizacao = :pLocalizacao and Lote = :pLote"));
    Comando aceitar(c, QStringLiteral("insert into InventarioEstoqueAceito (CodInventario, CodProduto, Localizacao, Lote, QtdEstoque,"
                                      " CdUsuario, DataHora) values (:pCodInventario, :pCodProduto, :pLocalizacao, :pLote,"
                                      " :pQtdEstoque, :pCdUsuario, ")
                           + c.dialeto().agora() + u')');
    for (const Escolhida &e : escolhidas) {
        const Parametros posicao{{"pCodInventario", codInventario},
                                 {"pCodProduto", e.posicao.CodProduto},
                                 {"pLocalizacao", e.posicao.Localizacao},
                                 {"pLote", e.posicao.Lote.isNull() ? QStringLiteral("") : e.posicao.Lote}};
        apagar.Bind(posicao);
        apagar.Executar();
        aceitar.Bind(posicao);
        aceitar.Bind({{"pQtdEstoque", e.qtdEstoqueAtual}, {"pCdUsuario", cdUsuario}});
        aceitar.Executar();
    }
}

// "<acao>(<code>): <n> posição(ões) <address product lot>, ..." (the history keeps what fits).
QString textoHistorico(const QString &acao, int codInventario, const QList<Escolhida> &escolhidas)
{
    QStringList posicoes;
    for (const Escolhida &e : escolhidas) {
        QString texto = e.posicao.Localizacao + u' ' + QString::number(e.posicao.CodProduto);
        if (!e.posicao.Lote.isEmpty())
            texto += u' ' + e.posicao.Lote;
        posicoes << texto;
    }
    return acao + u'(' + QString::number(codInventario) + QStringLiteral("): ") + QString::number(escolhidas.size())
           + QStringLiteral(" posição(ões) ") + posicoes.join(QStringLiteral(", "));
}

enum class Resolucao { Recontar, Manter };

int resolver(int codInventario, const QList<PosicaoInventario> *posicoes, THistorico &historico, Resolucao resolucao)
{
    Conexao &c = principal();
    int resolvidas = 0;
    try {
        c.ExecutarRepetindo([&] {
            Transacao t(c);
            c.ReservarChaves();
            const int tipo = tipoEmContagem(c, codInventario);
            const QList<Escolhida> escolhidas = escolherMovimentadas(c, codInventario, tipo, posicoes);
            resolvidas = static_cast<int>(escolhidas.size());
            if (escolhidas.isEmpty())
                return;
            QString acao;
            if (resolucao == Resolucao::Recontar) {
                reabrir(c, codInventario, escolhidas);
                acao = QStringLiteral("Recontar Posições Movimentadas do Inventário");
            } else {
                manter(c, codInventario, escolhidas, historico.CodigoUsuario);
                acao = QStringLiteral("Manter Contagem do Inventário");
            }
            historico.CodigoRegistro = codInventario;
            historico.Observacao = textoHistorico(acao, codInventario, escolhidas);
            historico.Salvar();
            t.Commit();
        });
        return resolvidas;
    } catch (const Erro &e) {
        Falhar(e);
    }
}

}

ResultSet EstoqueMovimentado::PosicoesMovimentadas(int pCodInventario)
{
    return PosicoesMovimentadas(principal(), pCodInventario);
}

ResultSet EstoqueMovimentado::PosicoesMovimentadas(Conexao &pConexao, int pCodInventario)
{
    try {
        const int tipo = LerSituacao(pConexao, pCodInventario).Tipo;
        return pConexao.Abrir(sqlMovimentadas(EscopoDeProduto(tipo)), {{"pCodInventario", pCodInventario}});
    } catch (const Erro &e) {
        Falhar(e);
    }
}

int EstoqueMovimentado::QuantidadeMovimentadas(Conexao &pConexao, int pCodInventario)
{
    const int tipo = LerSituacao(pConexao, pCodInventario).Tipo;
    return pConexao
        .Escalar(QStringLiteral("select count(*) from (") + sqlMovimentadas(EscopoDeProduto(tipo)) + QStringLiteral(") qtd"),
                 {{"pCodInventario", pCodInventario}}, 0)
        .toInt();
}

int EstoqueMovimentado::Recontar(int pCodInventario, const QList<PosicaoInventario> &pPosicoes, THistorico &pHistorico)
{
    return resolver(pCodInventario, &pPosicoes, pHistorico, Resolucao::Recontar);
}

int EstoqueMovimentado::Recontar(int pCodInventario, THistorico &pHistorico)
{
    return resolver(pCodInventario, nullptr, pHistorico, Resolucao::Recontar);
}

int EstoqueMovimentado::ManterContagem(int pCodInventario, const QList<PosicaoInventario> &pPosicoes, THistorico &pHistorico)
{
    return resolver(pCodInventario, &pPosicoes, pHistorico, Resolucao::Manter);
}

int EstoqueMovimentado::ManterContagem(int pCodInventario, THistorico &pHistorico)
{
    return resolver(pCodInventario, nullptr, pHistorico, Resolucao::Manter);
}

// ---------------------------------------------------------------- stock under the counts

EstoqueNaContagem::EstoqueNaContagem(Conexao &pConexao, int pCodInventario, int pUltimaContagemAnterior)
    : m_c(pConexao)
    , m_codInventario(pCodInventario)
    , m_ultimaContagemAnterior(pUltimaContagemAnterior)
{
}

void EstoqueNaContagem::Gravar()
{
    const Parametros ultima{{"pUltimaContagem", m_ultimaContagemAnterior}};
    // A row left by a count deleted since belongs to nobody once its code is taken again.
    m_c.Executar(QStringLiteral("delete from InventarioContagemEstoque where CodContagem > :pUltimaContagem\n"
                                "  and not exists (select 1 from InventarioContagem cnt\n"
                                "      where cnt.CodContagem = InventarioContagemEstoque.CodContagem\n"
                                "        and cnt.CodInventarioItem = InventarioContagemEstoque.CodInventarioItem\n"
                                "        and cnt.DataHora = InventarioContagemEstoque.DataHora)"),
                 ultima);
    // "+" keeps SQLite on the batch's few count codes instead of every item of the inventory.
    m_c.Executar(QStringLiteral("insert into InventarioContagemEstoque (CodContagem, CodInventarioItem, QtdEstoque, DataHora)\n"
                                "select cnt.CodContagem, cnt.CodInventarioItem, ")
                     + EstoqueDoItem
                     + QStringLiteral(", cnt.DataHora\n"
                                      "from InventarioContagem cnt\n"
                                      "inner join InventarioItem itm on itm.CodInventarioItem = cnt.CodInventarioItem\n"
                                      "where cnt.CodContagem > :pUltimaContagem and +itm.CodInventario = :pCodInventario\n"
                                      "  and not exists (select 1 from InventarioContagemEstoque ice where ice.CodContagem = cnt.CodContagem)"),
                 {{"pUltimaContagem", m_ultimaContagemAnterior}, {"pCodInventario", m_codInventario}});
}
