#include "TInventario.h"

#include "Conexao.h"
#include "Erro.h"
#include "InventarioCodigos.h"
#include "Log.h"
#include "THistorico.h"
#include "TInventario_Interno.h"
#include "TdmPrincipal.h"

using namespace InventarioCodigos;
using namespace InventarioInterno;

namespace {

constexpr int TamanhoLote = 25;
constexpr int TamanhoLocalizacao = 255;
constexpr int TamanhoUsuario = 255;

Conexao &principal()
{
    return TdmPrincipal::Instancia().cntPrincipal();
}

// A lot date as stored: none without a lot, and none for the empty date of older screens.
QVariant dataDoLote(const QString &lote, const QDate &data)
{
    static const QDate dataVazia(1899, 12, 30);
    if (lote.trimmed().isEmpty() || !data.isValid() || data == dataVazia)
        return QVariant(QMetaType(QMetaType::QDate));
    return data;
}

// Empty text is stored as '' (never NULL): items are found again by equal address and lot.
QString naoNulo(const QString &texto)
{
    return texto.isNull() ? QString(QLatin1String("")) : texto;
}

// Bad count lines are refused before anything is written.
void conferirLinha(const ContagemPendente &linha)
{
    if (linha.QtdContagem < 0 || linha.QtdEstoque < 0)
        throw Erro(QStringLiteral("Quantidade inválida!"));
    if (linha.Lote.size() > TamanhoLote)
        throw Erro(QStringLiteral("Lote inválido!"));
    if (linha.Localizacao.size() > TamanhoLocalizacao)
        throw Erro(QStringLiteral("Localização inválida!"));
    if (linha.CodProduto < 0)
        throw Erro(QStringLiteral("Código de Produto inválido."));
}

// The count rule: finds or creates the item (inventory, product, address, lot), stores the
// next count, makes it the standing count and closes the item when its first count equals
// the stock or when an earlier count has the same quantity. Statements are prepared once
// per batch and run inside the caller's transaction.
class RegraContagem
{
public:
    RegraContagem(Conexao &c, int codInventario, bool limparMotivo, const QString &usuario)
        : m_codInventario(codInventario)
        , m_usuario(usuario)
        , m_item(c, QStringLiteral("select CodInventarioItem, QtdEstoque from InventarioItem where CodInventario = :pCodInventario"
                                   " and CodProduto = :pCdProduto and Localizacao = :pNmEndereco and Lote = :pLote"))
        , m_novoCodItem(c, QStringLiteral("select coalesce(max(CodInventarioItem), 0) + 1 from InventarioItem"))
        , m_novoItem(c, QStringLiteral("insert into InventarioItem (CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote,"
                                       " DtFabricacao, DtVencimento, QtdEstoque, Status) values (:pCodInventarioItem, :pCodInventario,"
                                       " :pCdProduto, :pNmEndereco, :pLote, :pDtFabr, :pDtVencto, :pQtdEstoque, 1)"))
        , m_novoCodContagem(c, QStringLiteral("select coalesce(max(CodContagem), 0) + 1 from InventarioContagem"))
        , m_numero(c, QStringLiteral("select coalesce(max(NumeroContagem), 0) + 1 from InventarioContagem"
                                     " where CodInventarioItem = :pCodInventarioItem"))
        , m_contagem(c, QStringLiteral("insert into InventarioContagem (CodContagem, CodInventarioItem, NumeroContagem, QtdContagem,"
                                       " DataHora, Usuario) values (:pCodContagem, :pCodInventarioItem, :pNumeroContagem,"
                                       " :pQtdContagem, ")
                            + c.dialeto().agora() + QStringLiteral(", :pUsuario)"))
        , m_primeiraFinal(c, QStringLiteral("insert into InventarioContagemFinal (CodInventarioItem, CodContagem, CdHistorico)"
                                            " values (:pCodInventarioItem, :pCodContagem, NULL)"))
        , m_novaFinal(c, limparMotivo ? QStringLiteral("update InventarioContagemFinal set CodContagem = :pCodContagem, CdHistorico = NULL"
                                                       " where CodInventarioItem = :pCodInventarioItem")
                                      : QStringLiteral("update InventarioContagemFinal set CodContagem = :pCodContagem"
                                                       " where CodInventarioItem = :pCodInventarioItem"))
        , m_fechar(c, QStringLiteral("update InventarioItem set Status = 2 where CodInventarioItem = :pCodInventarioItem"))
        , m_repetida(c, QStringLiteral("select count(*) from InventarioContagem where CodInventarioItem = :pCodInventarioItem"
                                       " and CodContagem <> :pCodContagem and QtdContagem = :pQtdContagem"))
    {
    }

    void Aplicar(const ContagemPendente &linha)
    {
        conferirLinha(linha);
        const QString lote = naoNulo(linha.Lote.trimmed());
        const QString localizacao = naoNulo(linha.Localizacao.trimmed());
        m_item.Bind({{"pCodInventario", m_codInventario},
                     {"pCdProduto", linha.CodProduto},
                     {"pNmEndereco", localizacao},
                     {"pLote", lote}});
        const ResultSet item = m_item.Abrir();
        int codItem = 0;
        int qtdEstoque = linha.QtdEstoque;
        if (item.IsEmpty()) {
            codItem = proximoCodigo(m_proximoItem, m_novoCodItem);
            m_novoItem.Bind({{"pCodInventarioItem", codItem},
                             {"pCodInventario", m_codInventario},
                             {"pCdProduto", linha.CodProduto},
                             {"pNmEndereco", localizacao},
                             {"pLote", lote},
                             {"pDtFabr", dataDoLote(lote, linha.DtFabricacao)},
                             {"pDtVencto", dataDoLote(lote, linha.DtVencimento)},
                             {"pQtdEstoque", linha.QtdEstoque}});
            m_novoItem.Executar();
        } else {
            codItem = item.AsInteger(QStringLiteral("CodInventarioItem"));
            qtdEstoque = item.AsInteger(QStringLiteral("QtdEstoque"));
        }
        const int codContagem = proximoCodigo(m_proximaContagem, m_novoCodContagem);
        int numero = 1; // a new item has no count yet
        if (!item.IsEmpty()) {
            m_numero.Bind(QStringLiteral("pCodInventarioItem"), codItem);
            numero = escalar(m_numero);
        }
        m_contagem.Bind({{"pCodContagem", codContagem},
                         {"pCodInventarioItem", codItem},
                         {"pNumeroContagem", numero},
                         {"pQtdContagem", linha.QtdContagem},
                         {"pUsuario", m_usuario}});
        m_contagem.Executar();

        bool fechar = false;
        if (numero == 1) {
            m_primeiraFinal.Bind({{"pCodInventarioItem", codItem}, {"pCodContagem", codContagem}});
            m_primeiraFinal.Executar();
            fechar = qtdEstoque == linha.QtdContagem;
        } else {
            m_novaFinal.Bind({{"pCodInventarioItem", codItem}, {"pCodContagem", codContagem}});
            m_novaFinal.Executar();
            m_repetida.Bind({{"pCodInventarioItem", codItem}, {"pCodContagem", codContagem}, {"pQtdContagem", linha.QtdContagem}});
            fechar = escalar(m_repetida) > 0;
        }
        if (fechar) {
            m_fechar.Bind(QStringLiteral("pCodInventarioItem"), codItem);
            m_fechar.Executar();
        }
    }

private:
    static int escalar(Comando &comando)
    {
        const ResultSet rs = comando.Abrir();
        return rs.IsEmpty() ? 0 : rs.Valor(0).toInt();
    }

    // Highest + 1, read once per batch: the batch is one transaction, so the codes it
    // allocates follow each other; another station allocating the same codes collides on
    // the unique keys and one of the two batches rolls back.
    static int proximoCodigo(int &proximo, Comando &maisUm)
    {
        if (proximo == 0)
            proximo = escalar(maisUm);
        return proximo++;
    }

    int m_codInventario;
    int m_proximoItem = 0;
    int m_proximaContagem = 0;
    QString m_usuario;
    Comando m_item, m_novoCodItem, m_novoItem, m_novoCodContagem, m_numero, m_contagem, m_primeiraFinal, m_novaFinal,
        m_fechar, m_repetida;
};

// Selects the items of one scope entry: by product in a product-scope inventory (kind 1),
// by address in every other kind.
struct SelecaoEscopo
{
    bool porProduto = false;
    QString condicaoItem() const
    {
        return porProduto ? QStringLiteral("CodInventario = :pCodInventario and CodProduto = :pCodProduto")
                          : QStringLiteral("CodInventario = :pCodInventario and Localizacao = :pLocalizacao");
    }
};

SelecaoEscopo selecaoDoInventario(Conexao &c, int codInventario)
{
    const QVariant tipo = c.Escalar(QStringLiteral("select TipoInventario from Inventario where CodInventario = :pCodInventario"),
                                    {{"pCodInventario", codInventario}});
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
    const Parametros parametros{{"pCodInventario", codInventario}, {"pCodProduto", codProduto}, {"pLocalizacao", naoNulo(localizacao)}};
    try {
        Transacao t(c);
        conferirItensAlteraveis(c, codInventario);
        const SelecaoEscopo selecao = selecaoDoInventario(c, codInventario);
        const QString itens = QStringLiteral(" where CodInventarioItem in (select CodInventarioItem from InventarioItem where ")
                              + selecao.condicaoItem() + u')';
        const auto executar = [&](const QString &sql) { c.Executar(sql, SqlPreparado::usados(sql, parametros)); };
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
        historico.Observacao = textoHistorico + QStringLiteral("(") + QString::number(codInventario)
                               + QStringLiteral("   Localizacao: ") + localizacao + u')';
        historico.Salvar();
        t.Commit();
    } catch (const Erro &e) {
        Falhar(e);
    }
}

}

void TInventario::SalvaContagemProd(qint64 pCodproduto, const QString &vUsuario, ResultSet &vQryContagem)
{
    Conexao &c = principal();
    // A repeated transaction starts again from the caller's line.
    const int primeiraLinha = vQryContagem.Eof() ? -1 : vQryContagem.RecNo();
    try {
        c.ExecutarRepetindo([&] {
            if (primeiraLinha >= 0)
                vQryContagem.SetRecNo(primeiraLinha);
            Transacao t(c);
            c.ReservarChaves();
            TipoParaContagem(c, Codigo);
            RegraContagem regra(c, Codigo, true, vUsuario.left(TamanhoUsuario));
            // From the current line on: the caller positions the table.
            for (; !vQryContagem.Eof(); vQryContagem.Next()) {
                ContagemPendente linha;
                linha.CodProduto = pCodproduto;
                linha.Localizacao = vQryContagem.AsString(QStringLiteral("NmEndereco"));
                linha.Lote = vQryContagem.AsString(QStringLiteral("Lote"));
                linha.DtFabricacao = vQryContagem.AsDate(QStringLiteral("DtFabricacao"));
                linha.DtVencimento = vQryContagem.AsDate(QStringLiteral("DtVencimento"));
                linha.QtdEstoque = vQryContagem.AsInteger(QStringLiteral("QtdEstoque"));
                linha.QtdContagem = vQryContagem.AsInteger(QStringLiteral("QtdContagem"));
                regra.Aplicar(linha);
            }
            GravarStatus(c, Codigo, StatusEmContagem);
            t.Commit();
        });
    } catch (const Erro &e) {
        Falhar(e);
    }
}

void TInventario::SalvarContagens(int pCodInventario, const std::vector<ContagemPendente> &pContagens, const QString &pUsuario)
{
    SalvarContagens(principal(), pCodInventario, pContagens, pUsuario);
}

void TInventario::SalvarContagens(Conexao &pConexao, int pCodInventario, const std::vector<ContagemPendente> &pContagens,
                                  const QString &pUsuario)
{
    if (pContagens.empty())
        throw Erro(QStringLiteral("Não há dados de contagem para salvar."));
    for (const ContagemPendente &linha : pContagens)
        conferirLinha(linha);
    Conexao &c = pConexao;
    try {
        c.ExecutarRepetindo([&] {
            Transacao t(c);
            c.ReservarChaves();
            const int tipo = TipoParaContagem(c, pCodInventario);
            const bool escopoProduto = tipo == TipoPrioritario || tipo == TipoDiario;
            c.Executar(SqlTotaisIniciais(c.dialeto(), escopoProduto, true), {{"pCodInventario", pCodInventario}});
            // Counting starts even when the scope has no rows to total.
            c.Executar(QStringLiteral("update Inventario set Inicio = ") + c.dialeto().agora()
                           + QStringLiteral(", Status = 1 where CodInventario = :pCodInventario and Status = 0"),
                       {{"pCodInventario", pCodInventario}});
            RegraContagem regra(c, pCodInventario, false, pUsuario.left(TamanhoUsuario));
            for (const ContagemPendente &linha : pContagens)
                regra.Aplicar(linha);
            t.Commit();
        });
    } catch (const Erro &e) {
        Falhar(e);
    }
}

ResultSet TInventario::PegarContagemItem(int pCodInvItem)
{
    return TdmPrincipal::Instancia().FDConnection1().Abrir(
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
        c.Executar(QStringLiteral("update InventarioItem set Status = 1 where CodInventario = :pCodInventario"
                                  " and Localizacao = :pLocalizacao and CodProduto = :pCodProduto"),
                   {{"pCodInventario", pCodInventario}, {"pLocalizacao", naoNulo(pLocalizacao)}, {"pCodProduto", pCodProduto}});
        pHistorico.CodigoRegistro = pCodInventario;
        pHistorico.Observacao = QStringLiteral("Recontar Item do Inventário(") + QString::number(pCodInventario)
                                + QStringLiteral("   Localizacao: ") + pLocalizacao + u')';
        pHistorico.Salvar();
        t.Commit();
    } catch (const Erro &e) {
        Falhar(e);
    }
}

void TInventario::RecontarItemInventario(int pCodInventario, const QString &pLocalizacao, qint64 pCodProduto,
                                         THistorico &pHistorico)
{
    padrao().LogInfoFmt(QStringLiteral("Recontando item do Inventário %d: Produto=%d, Localização=%s."),
                        {pCodInventario, pCodProduto, pLocalizacao});
    descartarItens(pCodInventario, pCodProduto, pLocalizacao, false, QStringLiteral("Recontar Item do Inventário"), pHistorico);
}

void TInventario::RemoverItemInventario(int pCodInventario, qint64 pCodProduto, const QString &pLocalizacao,
                                        THistorico &pHistorico)
{
    padrao().LogInfoFmt(QStringLiteral("Removendo item do Inventário %d: Produto=%d, Localização=%s."),
                        {pCodInventario, pCodProduto, pLocalizacao});
    descartarItens(pCodInventario, pCodProduto, pLocalizacao, true, QStringLiteral("Remover Item do Inventário"), pHistorico);
}

ResultSet TInventario::GetLoteContagem(int pCodInventario, qint64 pCodProduto, const QString &pLocalizacao)
{
    return principal().Abrir(QStringLiteral("select * from InventarioItem where CodInventario = :pCodInventario"
                                            " and Localizacao = :pLocalizacao and CodProduto = :pCodProduto"),
                             {{"pCodInventario", pCodInventario}, {"pLocalizacao", naoNulo(pLocalizacao)}, {"pCodProduto", pCodProduto}});
}
