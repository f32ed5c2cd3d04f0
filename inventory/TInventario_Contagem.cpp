/*
 * Records inventory counts and changes items. It saves counted lines in batches, reopens an item
 * for recount, discards items with or without their scope entry, and reads an item's counts.
 * Writes run inside a Transacao on the principal connection, or on a given one for
 * SalvarContagens. Every method that changes items calls conferirItensAlteraveis first, which
 * takes the key lock and refuses finished or cancelled inventories. Count saving runs its
 * transaction inside ExecutarRepetindo and leaves the writing to LoteDeContagens; SalvarContagens
 * also moves an open inventory to counting. Errors are rethrown through RelancarComPrefixo.
 */
#include "TInventario.h"

#include "Conexao.h"
#include "Erro.h"
#include "InventarioCodigos.h"
#include "Log.h"
#include "LoteDeContagens.h"
#include "RegrasContagem.h"
#include "THistorico.h"
#include "TInventario_Interno.h"
#include "TdmPrincipal.h"

using namespace InventarioCodigos;
using namespace InventarioInterno;

namespace {

// User names are cut to this many characters with left() before they are written.
constexpr int TamanhoUsuario = 255;

using Banco::principal;

// Selects the items of one scope entry: by product in a product-scope inventory (kind 1),
// by address in every other kind.
struct SelecaoEscopo
{
    bool porProduto = false;
    QString condicaoItem() const
    {
        // Both conditions bind pCodInventario plus one of pCodProduto or pLocalizacao.
        return porProduto ? QStringLiteral("CodInventario = :pCodInventario and CodProduto = :pCodProduto")
                          : QStringLiteral("CodInventario = :pCodInventario and Localizacao = :pLocalizacao");
    }
};

SelecaoEscopo selecaoDoInventario(Conexao &c, int codInventario)
{
    const QVariant tipo = c.Escalar(QStringLiteral("select TipoInventario from Inventario where CodInventario = :pCodInventario"),
                                    {{"pCodInventario", codInventario}});
    // An unknown inventory code gives a null type and so falls back to selection by address.
    return SelecaoEscopo{!tipo.isNull() && tipo.toInt() == TipoPrioritario};
}

// Items of a finished or cancelled inventory are its record of what was booked: they stay
// as they are. Read inside the caller's transaction, after the module's key lock, so a
// finish committed meanwhile is seen.
void conferirItensAlteraveis(Conexao &c, int codInventario)
{
    c.ReservarChaves();
    const QVariant status = c.Escalar(QStringLiteral("select Status from Inventario where CodInventario = :pCodInventario"),
                                      {{"pCodInventario", codInventario}});
    // A missing inventory has a null status and is let through.
    if (!status.isNull() && (status.toInt() == StatusFinalizado || status.toInt() == StatusCancelado))
        throw Erro(QStringLiteral("Inventário ") + QString::number(codInventario)
                   + QStringLiteral(" finalizado ou cancelado: itens não podem ser alterados."));
}

// Deletes the standing counts, the counts and the items of a scope entry (and its scope row
// when removing), then records the history, all in one transaction.
void descartarItens(int codInventario, qint64 codProduto, const QString &localizacao, bool removerEscopo,
                    const QString &textoHistorico, THistorico &historico)
{
    Conexao &c = principal();
    // All three parameters are always built. SqlPreparado::usados then passes to each statement
    // only the ones its text names.
    const Parametros parametros{{"pCodInventario", codInventario}, {"pCodProduto", codProduto}, {"pLocalizacao", NaoNulo(localizacao)}};
    try {
        Transacao t(c);
        conferirItensAlteraveis(c, codInventario);
        const SelecaoEscopo selecao = selecaoDoInventario(c, codInventario);
        const QString itens = QStringLiteral(" where CodInventarioItem in (select CodInventarioItem from InventarioItem where ")
                              + selecao.condicaoItem() + u')';
        const auto executar = [&](const QString &sql) { c.Executar(sql, SqlPreparado::usados(sql, parametros)); };
        // Final counts and counts are deleted before the items, because both find their rows
        // through a subquery on InventarioItem. Deleting the items first would leave that subquery
        // empty and the counts behind.
        executar(QStringLiteral("delete from InventarioContagemFinal") + itens);
        executar(QStringLiteral("delete from InventarioContagem") + itens);
        executar(QStringLiteral("delete from InventarioItem where ") + selecao.condicaoItem());
        if (removerEscopo) {
            if (selecao.porProduto)
                executar(QStringLiteral("delete from InventarioProduto where CodInventario = :pCodInventario and CodProduto = :pCodProduto"));
            else
                executar(QStringLiteral("delete from InventarioEndereco where CodInventario = :pCodInventario and Localizacao = :pLocalizacao"));
        }
        historico.CodigoRegistro = codInventario;
        // The note always carries the location, even for a product-scope inventory, e.g. "Recontar
        // Item do Inventário(12   Localizacao: A-01)".
        historico.Observacao = textoHistorico + QStringLiteral("(") + QString::number(codInventario)
                               + QStringLiteral("   Localizacao: ") + localizacao + u')';
        historico.Salvar();
        // An error thrown before this line, including one from saving the history, leaves nothing
        // committed.
        t.Commit();
    } catch (const Erro &e) {
        RelancarComPrefixo(e);
    }
}

}

void TInventario::SalvaContagemProd(qint64 pCodproduto, const QString &vUsuario, ResultSet &vQryContagem)
{
    Conexao &c = principal();
    try {
        // From the current line on: the caller positions the table.
        std::vector<ContagemPendente> linhas;
        // Reading moves the result set on to Eof, so the caller's cursor ends there.
        for (; !vQryContagem.Eof(); vQryContagem.Next()) {
            ContagemPendente linha;
            linha.CodProduto = pCodproduto;
            linha.Localizacao = vQryContagem.AsString(QStringLiteral("NmEndereco"));
            linha.Lote = vQryContagem.AsString(QStringLiteral("Lote"));
            linha.DtFabricacao = vQryContagem.AsDate(QStringLiteral("DtFabricacao"));
            linha.DtVencimento = vQryContagem.AsDate(QStringLiteral("DtVencimento"));
            linha.QtdEstoque = vQryContagem.AsInteger(QStringLiteral("QtdEstoque"));
            linha.QtdContagem = vQryContagem.AsInteger(QStringLiteral("QtdContagem"));
            linhas.push_back(linha);
        }
        // The lines are read before the repeated block so that every run writes the same lines
        // without rereading the consumed result set.
        c.ExecutarRepetindo([&] {
            Transacao t(c);
            LoteDeContagens(c, Codigo, true, vUsuario.left(TamanhoUsuario)).Gravar(linhas);
            // The inventory status is set in the same transaction as the counts.
            GravarStatus(c, Codigo, StatusEmContagem);
            t.Commit();
        });
    } catch (const Erro &e) {
        RelancarComPrefixo(e);
    }
}

std::vector<bool> TInventario::SalvarContagens(int pCodInventario, const std::vector<ContagemPendente> &pContagens,
                                               const QString &pUsuario)
{
    // Uses the principal connection.
    return SalvarContagens(principal(), pCodInventario, pContagens, pUsuario);
}

std::vector<bool> TInventario::SalvarContagens(Conexao &pConexao, int pCodInventario, const std::vector<ContagemPendente> &pContagens,
                                               const QString &pUsuario)
{
    // Both checks run before any database access, so one bad line rejects the whole batch.
    if (pContagens.empty())
        throw Erro(QStringLiteral("Não há dados de contagem para salvar."));
    for (const ContagemPendente &linha : pContagens)
        RegrasContagem::ConferirLinha(linha);
    Conexao &c = pConexao;
    std::vector<bool> fechadas;
    try {
        c.ExecutarRepetindo([&] {
            Transacao t(c);
            // The situation is read inside the transaction, so a repeated run sees the current
            // status.
            const SituacaoInventario inv = SituacaoParaContagem(c, pCodInventario);
            // Only the station that moves the inventory to counting totals its start. The
            // stations that found it open queue on the key lock first: an update that waited
            // for the starting station's row would keep that row locked, unchanged, until its
            // own batch commits, and the stations behind it would start one after another.
            if (inv.Status == StatusAberto) {
                c.ReservarChaves();
                // The "Status = 0" guard lets only the first station change the row. Any later
                // station gets 0 rows and skips SqlTotaisIniciais.
                if (c.ExecutarContando(QStringLiteral("update Inventario set Inicio = ") + c.dialeto().agora()
                                           + QStringLiteral(", Status = 1 where CodInventario = :pCodInventario and Status = 0"),
                                       {{"pCodInventario", pCodInventario}})
                    > 0)
                    c.Executar(SqlTotaisIniciais(c.dialeto(), EscopoDeProduto(inv.Tipo), StatusEmContagem),
                               {{"pCodInventario", pCodInventario}});
            }
            // This is assigned on each run, so the returned value comes from the run that
            // committed.
            fechadas = LoteDeContagens(c, pCodInventario, false, pUsuario.left(TamanhoUsuario)).Gravar(pContagens);
            t.Commit();
        });
    } catch (const ErroBanco &e) {
        // Inside the caller's transaction a collision is the caller's to repeat.
        if (e.colisaoDeChave() && c.EmTransacao())
            throw;
        RelancarComPrefixo(e);
    } catch (const Erro &e) {
        RelancarComPrefixo(e);
    }
    return fechadas;
}

ResultSet TInventario::PegarContagemItem(int pCodInvItem)
{
    // Returns every count of the item in count order. The left joins keep counts whose product or
    // group is missing.
    return Banco::segunda().Abrir(
        QStringLiteral("select cnt.NumeroContagem, cnt.QtdContagem, cnt.DataHora, cnt.Usuario, itm.CodInventario, itm.CodProduto,"
                       " prd.DESCRICAO as Produto, grp.DESCRICAO as Fabricante, itm.Localizacao, itm.Lote, itm.DtFabricacao,"
                       " itm.DtVencimento, itm.QtdEstoque\n"
                       "from InventarioContagem cnt\n"
                       "  inner join InventarioItem itm on itm.CodInventarioItem = cnt.CodInventarioItem\n"
                       "  left join PRODUTO prd on itm.CodProduto = prd.COD_PROD\n"
                       "  left join GRUPO grp on grp.COD_GRUPO = prd.COD_GRUPO\n"
                       "where cnt.CodInventarioItem = :CodInventarioItem\n"
                       "order by cnt.NumeroContagem"),
        {{"CodInventarioItem", pCodInvItem}});
}

void TInventario::ReAbrircontagemitem(int pCodInventario, const QString &pLocalizacao, qint64 pCodProduto, THistorico &pHistorico)
{
    Conexao &c = principal();
    try {
        Transacao t(c);
        conferirItensAlteraveis(c, pCodInventario);
        // Matches on inventory, address and product whatever the inventory kind, and leaves the
        // counts in place. RecontarItemInventario, by contrast, deletes them.
        c.Executar(QStringLiteral("update InventarioItem set Status = 1 where CodInventario = :pCodInventario"
                                  " and Localizacao = :pLocalizacao and CodProduto = :pCodProduto"),
                   {{"pCodInventario", pCodInventario}, {"pLocalizacao", NaoNulo(pLocalizacao)}, {"pCodProduto", pCodProduto}});
        pHistorico.CodigoRegistro = pCodInventario;
        pHistorico.Observacao = QStringLiteral("Recontar Item do Inventário(") + QString::number(pCodInventario)
                                + QStringLiteral("   Localizacao: ") + pLocalizacao + u')';
        pHistorico.Salvar();
        t.Commit();
    } catch (const Erro &e) {
        RelancarComPrefixo(e);
    }
}

void TInventario::RecontarItemInventario(int pCodInventario, const QString &pLocalizacao, qint64 pCodProduto,
                                         THistorico &pHistorico)
{
    padrao().LogInfoFmt(QStringLiteral("Recontando item do Inventário %d: Produto=%d, Localização=%s."),
                        {pCodInventario, pCodProduto, pLocalizacao});
    // Keeps the scope row and deletes the entry's counts and items. Items are selected by product
    // or by address according to the inventory kind, so in an address inventory every product at
    // that address is discarded.
    descartarItens(pCodInventario, pCodProduto, pLocalizacao, false, QStringLiteral("Recontar Item do Inventário"), pHistorico);
}

void TInventario::RemoverItemInventario(int pCodInventario, qint64 pCodProduto, const QString &pLocalizacao,
                                        THistorico &pHistorico)
{
    padrao().LogInfoFmt(QStringLiteral("Removendo item do Inventário %d: Produto=%d, Localização=%s."),
                        {pCodInventario, pCodProduto, pLocalizacao});
    // Unlike a recount, this also deletes the scope row, so the entry leaves the inventory.
    descartarItens(pCodInventario, pCodProduto, pLocalizacao, true, QStringLiteral("Remover Item do Inventário"), pHistorico);
}

ResultSet TInventario::GetLoteContagem(int pCodInventario, qint64 pCodProduto, const QString &pLocalizacao)
{
    // Returns every column of the items that match all three keys.
    return principal().Abrir(QStringLiteral("select * from InventarioItem where CodInventario = :pCodInventario"
                                            " and Localizacao = :pLocalizacao and CodProduto = :pCodProduto"),
                             {{"pCodInventario", pCodInventario}, {"pLocalizacao", NaoNulo(pLocalizacao)}, {"pCodProduto", pCodProduto}});
}
