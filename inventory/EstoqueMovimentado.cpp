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

using Banco::principal;

// The stock now at the position of each closed item itm (a NULL lot counts as ''): the
// column, and what it reads from. SQLite looks each position up through the key cheaply; a
// server reads the stock of all the items in one join, which it hashes for a large inventory
// instead of probing the key once per item.
struct EstoqueAtualDosItens
{
    QString coluna;
    QString juncao;
};

EstoqueAtualDosItens estoqueAtualDosItens(const SqlDialect &dialeto)
{
    if (dialeto.subconsultaPorChaveBarata())
        return {QStringLiteral("coalesce((select SUM(est.QUANTIDADE) from ESTOQUE est where est.LOCALIZACAO = itm.Localizacao"
                               " and est.COD_PROD = itm.CodProduto and coalesce(est.LOTE, '') = coalesce(itm.Lote, '')), 0)"),
                QString()};
    return {QStringLiteral("coalesce(atu.Quantidade, 0)"),
            QStringLiteral("            left join (select i.CodInventarioItem, SUM(est.QUANTIDADE) as Quantidade from InventarioItem i\n"
                           "                inner join ESTOQUE est on est.LOCALIZACAO = i.Localizacao and est.COD_PROD = i.CodProduto\n"
                           "                    and coalesce(est.LOTE, '') = coalesce(i.Lote, '')\n"
                           "                where i.CodInventario = :pCodInventario and i.Status = 2\n"
                           "                group by i.CodInventarioItem) atu on atu.CodInventarioItem = itm.CodInventarioItem\n")};
}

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
QString sqlMovimentadas(const SqlDialect &dialeto, bool escopoProduto)
{
    const EstoqueAtualDosItens atual = estoqueAtualDosItens(dialeto);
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
           + atual.coluna
           + QStringLiteral(
               " as QtdEstoqueAtual,\n"
               "                cnt.QtdContagem, cnt.DataHora as DataHoraContagem\n"
               "            from InventarioItem itm\n"
               "            inner join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem\n"
               "            inner join InventarioContagem cnt on cnt.CodContagem = fnl.CodContagem\n"
               "            left join InventarioContagemEstoque ice on ice.CodContagem = fnl.CodContagem\n"
               "                and ice.CodInventarioItem = itm.CodInventarioItem and ice.DataHora = cnt.DataHora\n")
           + atual.juncao
           + QStringLiteral(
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

// The moved positions of the inventory now, as lists show them.
QList<PosicaoMovimentada> movimentadasAgora(Conexao &c, int codInventario, int tipo)
{
    return EstoqueMovimentado::Lista(c.Abrir(sqlMovimentadas(c.dialeto(), EscopoDeProduto(tipo)), {{"pCodInventario", codInventario}}));
}

// The moved positions that are in pPosicoes (all when null).
QList<PosicaoMovimentada> escolher(const QList<PosicaoMovimentada> &movimentadas, const QList<PosicaoInventario> *posicoes)
{
    if (!posicoes)
        return movimentadas;
    QList<PosicaoMovimentada> escolhidas;
    for (const PosicaoMovimentada &m : movimentadas)
        if (posicoes->contains(m.Posicao))
            escolhidas << m;
    return escolhidas;
}

// The chosen moved positions as a set: "(<moved positions>) mov", narrowed to the chosen
// ones (bound as parameters) unless every moved position is chosen.
class Escolha
{
public:
    Escolha(const SqlDialect &dialeto, int tipo, const QList<PosicaoMovimentada> &escolhidas, bool todas)
        : m_parametros{{"pCodInventario", QVariant()}}
    {
        m_de = QStringLiteral("(") + sqlMovimentadas(dialeto, EscopoDeProduto(tipo)) + QStringLiteral(") mov");
        if (todas)
            return;
        QStringList uma;
        for (qsizetype i = 0; i < escolhidas.size(); ++i) {
            const QString n = QString::number(i);
            uma << QStringLiteral("(mov.CodProduto = :pProduto%1 and mov.Localizacao = :pLocal%1 and mov.Lote = :pLote%1)").arg(n);
            const PosicaoInventario &p = escolhidas.at(i).Posicao;
            m_parametros.emplace_back(QStringLiteral("pProduto") + n, p.CodProduto);
            m_parametros.emplace_back(QStringLiteral("pLocal") + n, p.Localizacao);
            m_parametros.emplace_back(QStringLiteral("pLote") + n, p.Lote.isNull() ? QStringLiteral("") : p.Lote);
        }
        m_filtro = QStringLiteral("(") + uma.join(QStringLiteral(" or ")) + u')';
    }

    // "from <the chosen positions> mov where <condicao>"
    QString De(const QString &condicao) const
    {
        QStringList onde;
        if (!condicao.isEmpty())
            onde << condicao;
        if (!m_filtro.isEmpty())
            onde << m_filtro;
        return QStringLiteral("from ") + m_de + (onde.isEmpty() ? QString() : QStringLiteral(" where ") + onde.join(QStringLiteral(" and ")));
    }

    Parametros Com(int codInventario, const Parametros &extra = {}) const
    {
        Parametros p = m_parametros;
        p.front().valor = codInventario;
        p.insert(p.end(), extra.begin(), extra.end());
        return p;
    }

private:
    QString m_de;
    QString m_filtro;
    Parametros m_parametros;
};

// Positions without item get an item waiting for its count, numbered in the order of the
// list; counted items are reopened at the stock they hold now.
void reabrir(Conexao &c, int codInventario, const Escolha &escolha)
{
    const QString daPosicao = QStringLiteral("from ESTOQUE est where est.LOCALIZACAO = mov.Localizacao and est.COD_PROD = mov.CodProduto"
                                             " and coalesce(est.LOTE, '') = mov.Lote");
    c.Executar(QStringLiteral("insert into InventarioItem (CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote,"
                              " DtFabricacao, DtVencimento, QtdEstoque, Status)\n"
                              "select (select coalesce(max(CodInventarioItem), 0) from InventarioItem)"
                              " + row_number() over (order by mov.Localizacao, mov.CodProduto, mov.Lote),\n"
                              "    CAST(:pCodInventario AS INTEGER), mov.CodProduto, mov.Localizacao, mov.Lote,\n"
                              "    (select MIN(est.DTFAB) ")
                   + daPosicao + QStringLiteral("), (select MIN(est.DTVENCTO) ") + daPosicao
                   + QStringLiteral("), mov.QtdEstoqueAtual, 1\n") + escolha.De(QStringLiteral("mov.CodInventarioItem is null")),
               escolha.Com(codInventario));
    c.Executar(QStringLiteral("update InventarioItem set Status = 1, QtdEstoque = coalesce((select SUM(est.QUANTIDADE) from ESTOQUE est"
                              " where est.LOCALIZACAO = InventarioItem.Localizacao and est.COD_PROD = InventarioItem.CodProduto"
                              " and coalesce(est.LOTE, '') = coalesce(InventarioItem.Lote, '')), 0)\n"
                              "where CodInventario = :pCodInventario and CodInventarioItem in (select mov.CodInventarioItem ")
                   + escolha.De(QStringLiteral("mov.CodInventarioItem is not null")) + u')',
               escolha.Com(codInventario));
}

// Each position is recorded as kept at the stock it holds now.
void manter(Conexao &c, int codInventario, const Escolha &escolha, int cdUsuario)
{
    c.Executar(QStringLiteral("delete from InventarioEstoqueAceito where CodInventario = :pCodInventario"
                              " and (CodProduto, Localizacao, Lote) in (select mov.CodProduto, mov.Localizacao, mov.Lote ")
                   + escolha.De(QString()) + u')',
               escolha.Com(codInventario));
    c.Executar(QStringLiteral("insert into InventarioEstoqueAceito (CodInventario, CodProduto, Localizacao, Lote, QtdEstoque,"
                              " CdUsuario, DataHora)\n"
                              "select CAST(:pCodInventario AS INTEGER), mov.CodProduto, mov.Localizacao, mov.Lote, mov.QtdEstoqueAtual,"
                              " CAST(:pCdUsuario AS INTEGER), ")
                   + c.dialeto().agora() + u'\n' + escolha.De(QString()),
               escolha.Com(codInventario, {{"pCdUsuario", cdUsuario}}));
}

// "<acao>(<code>): <n> posição(ões) <address product lot>, ..." (the history keeps what fits).
QString textoHistorico(const QString &acao, int codInventario, const QList<PosicaoMovimentada> &escolhidas)
{
    QStringList posicoes;
    for (const PosicaoMovimentada &e : escolhidas) {
        QString texto = e.Posicao.Localizacao + u' ' + QString::number(e.Posicao.CodProduto);
        if (!e.Posicao.Lote.isEmpty())
            texto += u' ' + e.Posicao.Lote;
        posicoes << texto;
    }
    return acao + u'(' + QString::number(codInventario) + QStringLiteral("): ") + QString::number(escolhidas.size())
           + QStringLiteral(" posição(ões) ") + posicoes.join(QStringLiteral(", "));
}

enum class Resolucao { Recontar, Manter };

// What a resolution acts on: the given positions (pPosicoes), every moved position
// (neither given), or every moved position provided they are still the ones the user saw
// (pVistas).
struct Alvo
{
    const QList<PosicaoInventario> *posicoes = nullptr;
    const QList<PosicaoMovimentada> *vistas = nullptr;
};

int resolver(int codInventario, Alvo alvo, THistorico &historico, Resolucao resolucao)
{
    Conexao &c = principal();
    int resolvidas = 0;
    try {
        c.ExecutarRepetindo([&] {
            Transacao t(c);
            c.ReservarChaves();
            const int tipo = tipoEmContagem(c, codInventario);
            AtualizarEstatisticasDaContagem(c);
            const QList<PosicaoMovimentada> movimentadas = movimentadasAgora(c, codInventario, tipo);
            if (alvo.vistas && *alvo.vistas != movimentadas)
                throw Erro(EstoqueMovimentado::TextoListaMudou);
            const QList<PosicaoMovimentada> escolhidas = escolher(movimentadas, alvo.posicoes);
            resolvidas = static_cast<int>(escolhidas.size());
            if (escolhidas.isEmpty())
                return;
            const Escolha escolha(c.dialeto(), tipo, escolhidas, escolhidas.size() == movimentadas.size());
            QString acao;
            if (resolucao == Resolucao::Recontar) {
                reabrir(c, codInventario, escolha);
                acao = QStringLiteral("Recontar Posições Movimentadas do Inventário");
            } else {
                manter(c, codInventario, escolha, historico.CodigoUsuario);
                acao = QStringLiteral("Manter Contagem do Inventário");
            }
            historico.CodigoRegistro = codInventario;
            historico.Observacao = textoHistorico(acao, codInventario, escolhidas);
            historico.Salvar();
            t.Commit();
        });
        return resolvidas;
    } catch (const Erro &e) {
        RelancarComPrefixo(e);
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
        AtualizarEstatisticasDefasadasDaContagem(pConexao);
        return pConexao.Abrir(sqlMovimentadas(pConexao.dialeto(), EscopoDeProduto(tipo)), {{"pCodInventario", pCodInventario}});
    } catch (const Erro &e) {
        RelancarComPrefixo(e);
    }
}

int EstoqueMovimentado::QuantidadeMovimentadas(Conexao &pConexao, int pCodInventario)
{
    const int tipo = LerSituacao(pConexao, pCodInventario).Tipo;
    AtualizarEstatisticasDefasadasDaContagem(pConexao);
    return pConexao
        .Escalar(QStringLiteral("select count(*) from (") + sqlMovimentadas(pConexao.dialeto(), EscopoDeProduto(tipo)) + QStringLiteral(") qtd"),
                 {{"pCodInventario", pCodInventario}}, 0)
        .toInt();
}

const QString EstoqueMovimentado::TextoListaMudou = QStringLiteral(
    "As posições com estoque movimentado mudaram desde que a lista foi aberta.\nNada foi gravado: confira a lista atualizada.");

QList<PosicaoMovimentada> EstoqueMovimentado::Lista(const ResultSet &pMovimentadas)
{
    ResultSet rs = pMovimentadas;
    QList<PosicaoMovimentada> lista;
    for (rs.First(); !rs.Eof(); rs.Next())
        lista << PosicaoMovimentada{PosicaoInventario{rs.AsInt64(QStringLiteral("CodProduto")), rs.AsString(QStringLiteral("Localizacao")),
                                                      rs.AsString(QStringLiteral("Lote"))},
                                    rs.AsInteger(QStringLiteral("QtdEstoqueAtual"))};
    return lista;
}

int EstoqueMovimentado::Recontar(int pCodInventario, const QList<PosicaoInventario> &pPosicoes, THistorico &pHistorico)
{
    return resolver(pCodInventario, {&pPosicoes, nullptr}, pHistorico, Resolucao::Recontar);
}

int EstoqueMovimentado::Recontar(int pCodInventario, THistorico &pHistorico)
{
    return resolver(pCodInventario, {}, pHistorico, Resolucao::Recontar);
}

int EstoqueMovimentado::RecontarVistas(int pCodInventario, const QList<PosicaoMovimentada> &pVistas, THistorico &pHistorico)
{
    return resolver(pCodInventario, {nullptr, &pVistas}, pHistorico, Resolucao::Recontar);
}

int EstoqueMovimentado::ManterContagem(int pCodInventario, const QList<PosicaoInventario> &pPosicoes, THistorico &pHistorico)
{
    return resolver(pCodInventario, {&pPosicoes, nullptr}, pHistorico, Resolucao::Manter);
}

int EstoqueMovimentado::ManterContagem(int pCodInventario, THistorico &pHistorico)
{
    return resolver(pCodInventario, {}, pHistorico, Resolucao::Manter);
}

int EstoqueMovimentado::ManterContagemVistas(int pCodInventario, const QList<PosicaoMovimentada> &pVistas, THistorico &pHistorico)
{
    return resolver(pCodInventario, {nullptr, &pVistas}, pHistorico, Resolucao::Manter);
}
