/*
 * Validates and saves the scope of an inventory: its Inventario row plus the address or product
 * rows it covers, all in one transaction that is run through ExecutarRepetindo. ValidarEscopo
 * checks the object's own fields (Data, Tipo, Codigo, Usuario) together with the scope that is
 * passed in. SalvarEscopo creates the inventory or updates an open one, then empties both scope
 * tables and refills them by type. A general inventory takes every active address. A prioritized
 * one takes the products, checks them and returns their segregated stock. A geographic one takes
 * the addresses and checks them.
 */
#include "TInventario.h"

#include "Conexao.h"
#include "Erro.h"
#include "InventarioCodigos.h"
#include "TInventario_Interno.h"
#include "TdmPrincipal.h"

#include <QSet>

using namespace InventarioCodigos;
using namespace InventarioInterno;

namespace {

// Addresses longer than this are rejected by ValidarEscopo, whose message then shows at most 20
// characters of the address.
constexpr int TamanhoEndereco = 15;
constexpr int TamanhoUsuario = 255;
// Values bound per multi-row insert; far below the limits of both engines.
constexpr int LinhasPorInsert = 400;

QString linhas(const char *primeira, const char *segunda)
{
    // Joins a title and its detail with a newline, for two-line validation messages.
    return QString::fromUtf8(primeira) + u'\n' + QString::fromUtf8(segunda);
}

// Inserts (code, value) rows into a scope table, several rows per statement; the checks
// after it read them back.
void inserirEscopo(Conexao &c, const QString &tabela, const QString &coluna, int codInventario, const QVariantList &valores)
{
    // Example: 900 values give statements of 400, 400 and 100 rows. The parameter names restart at
    // pV0 in each statement, so a statement binds at most 400 values plus the code. An empty list
    // runs no statement.
    for (qsizetype inicio = 0; inicio < valores.size(); inicio += LinhasPorInsert) {
        const qsizetype fim = qMin(valores.size(), inicio + LinhasPorInsert);
        QString sql = QStringLiteral("insert into ") + tabela + QStringLiteral(" (CodInventario, ") + coluna
                      + QStringLiteral(") values ");
        Parametros parametros{{"pCodInventario", codInventario}};
        for (qsizetype i = inicio; i < fim; ++i) {
            const QString nome = QStringLiteral("pV") + QString::number(i - inicio);
            sql += (i > inicio ? QStringLiteral(", ") : QString()) + QStringLiteral("(:pCodInventario, :") + nome + u')';
            parametros.emplace_back(nome, valores.at(i));
        }
        c.Executar(sql, parametros);
    }
    // The count is the total over all batches, so 1200 values can trigger a refresh even though no
    // single statement wrote more than 400.
    AtualizarEstatisticas(c, tabela, static_cast<int>(valores.size()));
}

// Scope values must name something that exists: the first one that does not is reported.
void conferirEscopo(Conexao &c, int codInventario)
{
    // min() makes the report name the lowest unknown address, and it is NULL only when every
    // address exists. The throw happens before Commit is reached.
    const QVariant endereco = c.Escalar(
        QStringLiteral("select min(ie.Localizacao) from InventarioEndereco ie where ie.CodInventario = :pCodInventario"
                       " and not exists (select 1 from tbEndereco edr where edr.nmEndereco = ie.Localizacao)"),
        {{"pCodInventario", codInventario}});
    if (!endereco.isNull())
        throw Erro(QStringLiteral("Endereço não cadastrado: ") + endereco.toString());
    // A product counts as registered if either tbProduto or PRODUTO has it; only a code missing
    // from both is reported.
    const QVariant produto = c.Escalar(
        QStringLiteral("select min(ip.CodProduto) from InventarioProduto ip where ip.CodInventario = :pCodInventario"
                       " and not exists (select 1 from tbProduto prd where prd.cdProduto = ip.CodProduto)"
                       " and not exists (select 1 from PRODUTO prd where prd.COD_PROD = ip.CodProduto)"),
        {{"pCodInventario", codInventario}});
    if (!produto.isNull())
        throw Erro(QStringLiteral("Produto não cadastrado: ") + produto.toString());
}

// Segregated stock set aside for reasons 1 and 4 goes back to normal stock at the product's
// picking address + "001": added to the product's stock row there (the lowest lot), or as
// a new row with lot "ND". Only the segregated rows that were returned are deleted.
void devolverSegregado(Conexao &c, int codInventario)
{
    // Reasons 1 and 4 are spliced into the update and the insert; the delete repeats the same
    // condition literally, so a change must be made in both places.
    const QString motivos = QStringLiteral("((seg.CodMotivo = 1) or (seg.CodMotivo = 4))");
    // Only products of this inventory that have segregated rows for those reasons are updated.
    // Among their stock rows at picking+"001", only the lowest lot gets the sum, with a null lot
    // counting as ''. Example: lots 'A' and 'B' at that address means only 'A' grows. This must
    // run before the insert: a row inserted first would also match here and receive the quantity a
    // second time.
    c.Executar(QStringLiteral(
                   "update ESTOQUE set QUANTIDADE = QUANTIDADE + (select sum(coalesce(seg.Quantidade, 0)) from EstoqueSegregado seg"
                   " where seg.CodProduto = ESTOQUE.COD_PROD and ")
                   + motivos
                   + QStringLiteral(")\nwhere exists (select 1 from InventarioProduto inv inner join PRODUTO prd on prd.COD_PROD = inv.CodProduto"
                                    " where inv.CodInventario = :pCodInventario and inv.CodProduto = ESTOQUE.COD_PROD"
                                    " and ESTOQUE.LOCALIZACAO = prd.LOCALIZACAO || '001')"
                                    "\n  and exists (select 1 from EstoqueSegregado seg where seg.CodProduto = ESTOQUE.COD_PROD and ")
                   + motivos
                   + QStringLiteral(")\n  and coalesce(ESTOQUE.LOTE, '') = (select min(coalesce(e2.LOTE, '')) from ESTOQUE e2"
                                    " where e2.COD_PROD = ESTOQUE.COD_PROD and e2.LOCALIZACAO = ESTOQUE.LOCALIZACAO)"),
               {{"pCodInventario", codInventario}});
    // Only products with no stock row at picking+"001" get a new row (the left join finds
    // nothing). The inner join to ENDERECO means a picking address missing from ENDERECO gets no
    // row, and the product's segregated stock then stays where it is.
    c.Executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, COD_TIPO, QUANTIDADE, Data_e, Usuario)\n"
                              "select prd.COD_PROD, 'ND', prd.LOCALIZACAO || '001', edc.COD_TIPO, sum(coalesce(seg.Quantidade, 0)), ")
                   + c.dialeto().agora()
                   + QStringLiteral(", 'SEGREGADO'\nfrom InventarioProduto inv\n"
                                    "  inner join EstoqueSegregado seg on seg.CodProduto = inv.CodProduto\n"
                                    "  inner join PRODUTO prd on seg.CodProduto = prd.COD_PROD\n"
                                    "  inner join ENDERECO edc on prd.LOCALIZACAO || '001' = edc.LOCALIZACAO\n"
                                    "  left join ESTOQUE est on est.COD_PROD = prd.COD_PROD and est.LOCALIZACAO = prd.LOCALIZACAO || '001'\n"
                                    "where inv.CodInventario = :pCodInventario and ")
                   + motivos
                   + QStringLiteral(" and est.COD_PROD is null\ngroup by prd.COD_PROD, prd.LOCALIZACAO, edc.COD_TIPO"),
               {{"pCodInventario", codInventario}});
    // Deletes only for products that now have a stock row at picking+"001", meaning the ones
    // handled by the two statements above; segregated stock that could not be returned is kept.
    c.Executar(QStringLiteral("delete from EstoqueSegregado where ((CodMotivo = 1) or (CodMotivo = 4))\n"
                              "  and exists (select 1 from InventarioProduto inv inner join PRODUTO prd on prd.COD_PROD = inv.CodProduto"
                              " where inv.CodInventario = :pCodInventario and inv.CodProduto = EstoqueSegregado.CodProduto"
                              " and exists (select 1 from ESTOQUE est where est.COD_PROD = prd.COD_PROD"
                              " and est.LOCALIZACAO = prd.LOCALIZACAO || '001'))"),
               {{"pCodInventario", codInventario}});
}

// Keeps the first occurrence of each value in its original order, e.g. {5, 3, 5, 7, 3} becomes {5,
// 3, 7}. T needs a qHash for QSet.
template<typename T>
QList<T> semRepetidos(const QList<T> &valores)
{
    QList<T> saida;
    QSet<T> vistos;
    for (const T &v : valores)
        if (!vistos.contains(v)) {
            vistos.insert(v);
            saida.append(v);
        }
    return saida;
}

}

// Returns an empty string when the scope can be saved.
QString TInventario::ValidarEscopo(const EscopoInventario &pEscopo) const
{
    // Cancelling has its own operation (FinalizacaoInventario::Cancelar), with its history.
    if (Status == StatusCancelado)
        return QStringLiteral("O cancelamento do Inventário não é feito pela gravação do escopo.");
    // Each failing check replaces the previous message: the last one is reported.
    QString mensagem;
    // Today's date is accepted; only an invalid date or one in the past is refused.
    if (!Data.isValid() || Data < QDate::currentDate())
        mensagem = linhas("Data Inválida!", "A data não pode ser inferior a data atual.");
    if (Tipo < TipoGeral || Tipo > TipoGeografico)
        mensagem = QStringLiteral("Tipo de Inventário inválido!");
    // A daily (Diario) scope is exempt from the product and address lists, and SalvarEscopo then
    // writes no scope rows for it.
    if (!pEscopo.Diario && Tipo == TipoPrioritario && pEscopo.Produtos.isEmpty())
        mensagem = linhas("Produtos inválidos!", "Informe os produtos que deverão ser inventariados.");
    if (!pEscopo.Diario && Tipo == TipoGeografico && pEscopo.Enderecos.isEmpty())
        mensagem = linhas("Endereços inválidos!", "Informe os endereços que deverão ser inventariados.");
    // The length is checked before trimming, so surrounding spaces count toward the 15 characters.
    // Only the first bad address is reported.
    for (const QString &endereco : pEscopo.Enderecos)
        if (endereco.trimmed().isEmpty() || endereco.size() > TamanhoEndereco) {
            mensagem = QStringLiteral("Endereço inválido: ") + endereco.left(TamanhoEndereco + 5);
            break;
        }
    // The user is checked only for a new inventory, because the update path never writes Usuario.
    if (Codigo == 0 && (Usuario.trimmed().isEmpty() || Usuario.size() > TamanhoUsuario))
        mensagem = QStringLiteral("Usuário inválido!");
    return mensagem;
}

int TInventario::SalvarEscopo(const EscopoInventario &pEscopo)
{
    return SalvarEscopo(Banco::principal(), pEscopo);
}

int TInventario::SalvarEscopo(Conexao &pConexao, const EscopoInventario &pEscopo)
{
    // Validation runs before any database access, and its message is thrown without the
    // "[TInventario] " prefix.
    const QString invalido = ValidarEscopo(pEscopo);
    if (!invalido.isEmpty())
        throw Erro(invalido);
    Conexao &c = pConexao;
    int codigo = Codigo;
    try {
        // Each run of the body starts again from Codigo, so a code reserved by an earlier run is
        // never carried over.
        c.ExecutarRepetindo([&] {
            codigo = Codigo;
            Transacao t(c);
            if (codigo != 0) {
                const QVariant status = c.Escalar(QStringLiteral("select Status from Inventario where CodInventario = :pCodInventario"),
                                                  {{"pCodInventario", codigo}});
                if (status.isNull())
                    LogErro(InventarioInterno::TextoNaoEncontrado(codigo));
                if (status.toInt() != StatusAberto)
                    LogErroFmt(QStringLiteral("Inventário %d não está aberto: o escopo não pode ser alterado."), {codigo});
                c.Executar(QStringLiteral("update Inventario set Data = :pData, TipoInventario = :pTipo where CodInventario = :pCodInventario"),
                           {{"pData", Data}, {"pTipo", Tipo}, {"pCodInventario", codigo}});
            } else {
                // The new code is max(CodInventario) + 1, which is 1 on an empty table;
                // ReservarChaves is called before that maximum is read. New inventories start with
                // status 0.
                c.ReservarChaves();
                codigo = c.Escalar(QStringLiteral("select coalesce(max(CodInventario), 0) + 1 from Inventario")).toInt();
                c.Executar(QStringLiteral("insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario)"
                                          " values (:pCodInventario, :pData, :pTipo, 0, :pUsuario)"),
                           {{"pCodInventario", codigo}, {"pData", Data}, {"pTipo", Tipo}, {"pUsuario", Usuario.trimmed()}});
            }
            // Both scope tables are cleared whatever the type, so a change of type leaves none of
            // the old kind of rows behind.
            c.Executar(QStringLiteral("delete from InventarioEndereco where CodInventario = :pCodInventario"), {{"pCodInventario", codigo}});
            c.Executar(QStringLiteral("delete from InventarioProduto where CodInventario = :pCodInventario"), {{"pCodInventario", codigo}});
            // The general type ignores pEscopo and takes every address whose Status is null or 0.
            if (Tipo == TipoGeral) {
                c.Executar(QStringLiteral("insert into InventarioEndereco (CodInventario, Localizacao)"
                                          " select :pCodInventario, nmEndereco from tbEndereco where (Status is null or Status = 0)"),
                           {{"pCodInventario", codigo}});
            } else if (!pEscopo.Diario && Tipo == TipoPrioritario) {
                QVariantList produtos;
                for (qint64 p : semRepetidos(pEscopo.Produtos))
                    produtos.append(p);
                inserirEscopo(c, QStringLiteral("InventarioProduto"), QStringLiteral("CodProduto"), codigo, produtos);
                // The check covers both scope tables; segregated stock is returned only if every
                // product exists.
                conferirEscopo(c, codigo);
                devolverSegregado(c, codigo);
            } else if (!pEscopo.Diario && Tipo == TipoGeografico) {
                QVariantList enderecos;
                // Duplicates are removed before trimming, so "A1" and "A1 " both survive and
                // become two "A1" rows.
                for (const QString &e : semRepetidos(pEscopo.Enderecos))
                    enderecos.append(e.trimmed());
                inserirEscopo(c, QStringLiteral("InventarioEndereco"), QStringLiteral("Localizacao"), codigo, enderecos);
                conferirEscopo(c, codigo);
            }
            t.Commit();
        });
    } catch (const Erro &e) {
        // Every Erro from the transaction is thrown again from here, so the lines below run only
        // after a commit.
        RelancarComPrefixo(e);
    }
    // FCodigoGravado is set only when a new inventory was created; Codigo itself is left unchanged
    // here.
    if (Codigo == 0)
        FCodigoGravado = codigo;
    return codigo;
}
