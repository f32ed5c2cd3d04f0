#include "LoteDeContagens.h"

#include "Conexao.h"
#include "Erro.h"
#include "EstoqueNaContagem.h"
#include "InventarioCodigos.h"
#include "LinhasDeValores.h"
#include "RegrasContagem.h"
#include "TInventario_Interno.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <exception>

using namespace InventarioInterno;

namespace {

// A lot date as stored: none without a lot, and none for the empty date of older screens.
QVariant dataDoLote(const QString &lote, const QDate &data)
{
    static const QDate dataVazia(1899, 12, 30);
    if (lote.isEmpty() || !data.isValid() || data == dataVazia)
        return QVariant(QMetaType(QMetaType::QDate));
    return data;
}

// An item as counting finds it again: product, address and lot, empty texts stored as ''.
struct Chave
{
    qint64 produto = 0;
    QString localizacao;
    QString lote;

    bool operator==(const Chave &outra) const = default;
};

size_t qHash(const Chave &chave, size_t semente = 0)
{
    return qHashMulti(semente, chave.produto, chave.localizacao, chave.lote);
}

// A statement over the items whose codes are the rows: "with itm (CodInventarioItem) as
// (rows) <inicio> in (select CodInventarioItem from itm)".
QString sobreCodigos(const QString &linhas, const QString &inicio)
{
    return QStringLiteral("with itm (CodInventarioItem) as (") + linhas + QStringLiteral(")\n") + inicio
           + QStringLiteral(" in (select CodInventarioItem from itm)");
}

Chave chaveDaLinha(const ContagemPendente &linha)
{
    return Chave{linha.CodProduto, NaoNulo(linha.Localizacao.trimmed()), NaoNulo(linha.Lote.trimmed())};
}

// What the batch knows of one item while it applies its lines in order.
struct Item
{
    int codigo = 0;
    bool novo = false;
    int qtdEstoque = 0;
    QVariant dtFabricacao, dtVencimento; // of a new item
    int maiorNumero = 0;                 // highest count number so far
    QSet<int> quantidades;               // every quantity counted so far
    bool jaFechado = false;              // closed before the batch
    bool fechar = false;
    int contagemPermanente = 0;          // the standing count after the batch
    bool permanenteNova = false;         // its row is created (the item's first count)
};

// While it lives, the batch's statements look each of their keys up: counting writes the
// item and count tables faster than the server samples them, and on statistics that still
// show a fraction of the rows a 500-line batch would read a whole inventory's items.
class SoPorChaves
{
public:
    explicit SoPorChaves(Conexao &c) : m_c(c) { executar(true); }
    ~SoPorChaves()
    {
        // After a failure the transaction is rolled back, and the setting with it.
        if (std::uncaught_exceptions() != m_excecoes)
            return;
        try {
            executar(false);
        } catch (const Erro &) {
            // the session failed: its next statement reports it
        }
    }
    SoPorChaves(const SoPorChaves &) = delete;
    SoPorChaves &operator=(const SoPorChaves &) = delete;

private:
    void executar(bool ligar)
    {
        const QString sql = m_c.dialeto().soPorChaves(ligar);
        if (!sql.isEmpty())
            m_c.Executar(sql);
    }
    Conexao &m_c;
    const int m_excecoes = std::uncaught_exceptions();
};

// What the batch read of its items before writing: the items found, by key.
struct LeituraDosItens
{
    QHash<Chave, Item> existentes;
    QHash<Chave, int> estoqueAtual; // the stock at each key's position now (a NULL lot counts as '')
    LinhasDeValores conferencia{{QStringLiteral("INTEGER"), QStringLiteral("BIGINT"), QStringLiteral("VARCHAR"), QStringLiteral("VARCHAR")}};
};

// The items of the keys and the stock at their positions, then the items' counts so far:
// one statement per table. Each key finds its item through the table's unique key, one
// lookup per key, so that the cost follows the batch and not the inventory, whatever
// statistics the tables have.
LeituraDosItens lerItens(Conexao &c, int codInventario, const LinhasDeValores &chaves)
{
    LeituraDosItens leitura;
    QHash<int, Chave> chavePorCodigo;
    LinhasDeValores codigos({QStringLiteral("INTEGER")});
    chaves.Abrir(
        c,
        [](const QString &linhas) -> QString {
            const QString item = QStringLiteral("from InventarioItem itm where itm.CodInventario = :pCodInventario"
                                                " and itm.CodProduto = chv.CodProduto and itm.Localizacao = chv.Localizacao"
                                                " and itm.Lote = chv.Lote");
            return QStringLiteral("with chv (CodProduto, Localizacao, Lote) as (") + linhas
                   + QStringLiteral(")\nselect chv.CodProduto, chv.Localizacao, chv.Lote,\n    (select itm.CodInventarioItem ") + item
                   + QStringLiteral(") as CodInventarioItem,\n    (select itm.QtdEstoque ") + item
                   + QStringLiteral(") as QtdEstoque,\n    (select itm.Status ") + item
                   + QStringLiteral(") as Status,\n"
                                    "    coalesce((select SUM(est.QUANTIDADE) from ESTOQUE est where est.LOCALIZACAO = chv.Localizacao\n"
                                    "        and est.COD_PROD = chv.CodProduto and coalesce(est.LOTE, '') = chv.Lote), 0) as EstoqueAtual\n"
                                    "from chv");
        },
        {{"pCodInventario", codInventario}},
        [&](ResultSet &rs) {
            for (rs.First(); !rs.Eof(); rs.Next()) {
                const Chave chave{rs.AsInt64(QStringLiteral("CodProduto")), rs.AsString(QStringLiteral("Localizacao")),
                                  rs.AsString(QStringLiteral("Lote"))};
                leitura.estoqueAtual.insert(chave, rs.AsInteger(QStringLiteral("EstoqueAtual")));
                if (rs.IsNull(QStringLiteral("CodInventarioItem")))
                    continue; // a new item
                Item &item = leitura.existentes[chave];
                item.codigo = rs.AsInteger(QStringLiteral("CodInventarioItem"));
                item.qtdEstoque = rs.AsInteger(QStringLiteral("QtdEstoque"));
                item.jaFechado = rs.AsInteger(QStringLiteral("Status")) == InventarioCodigos::ItemFechado;
                chavePorCodigo.insert(item.codigo, chave);
                codigos.Adicionar({item.codigo});
                leitura.conferencia.Adicionar({item.codigo, chave.produto, chave.localizacao, chave.lote});
            }
        });
    if (!codigos.Vazia())
        codigos.Abrir(
            c,
            [](const QString &linhas) -> QString {
                return sobreCodigos(linhas, QStringLiteral("select CodInventarioItem, NumeroContagem, QtdContagem from InventarioContagem"
                                                           " where CodInventarioItem"));
            },
            {},
            [&](ResultSet &rs) {
                for (rs.First(); !rs.Eof(); rs.Next()) {
                    Item &item = leitura.existentes[chavePorCodigo.value(rs.AsInteger(QStringLiteral("CodInventarioItem")))];
                    item.quantidades.insert(rs.AsInteger(QStringLiteral("QtdContagem")));
                    item.maiorNumero = std::max(item.maiorNumero, rs.AsInteger(QStringLiteral("NumeroContagem")));
                }
            });
    return leitura;
}

// Whether every item read is still there under the same key. A count another station
// stored meanwhile needs no look: the batch's count numbers and new items then collide on
// their unique keys and the transaction is repeated. Items removed with their counts (and a
// code given again to another key) leave nothing to collide with: they are looked for here,
// one lookup per item (a semi-join would be planned as a hash over the whole table).
bool itensAindaValem(Conexao &c, int codInventario, const LeituraDosItens &leitura)
{
    qint64 achados = 0;
    leitura.conferencia.Abrir(
        c,
        [](const QString &linhas) -> QString {
            return QStringLiteral("with lid (CodInventarioItem, CodProduto, Localizacao, Lote) as (") + linhas
                   + QStringLiteral(")\nselect count(*) as Achados from lid where (select itm.CodInventario from InventarioItem itm"
                                    " where itm.CodInventarioItem = lid.CodInventarioItem and itm.CodProduto = lid.CodProduto"
                                    " and itm.Localizacao = lid.Localizacao and itm.Lote = lid.Lote) = :pCodInventario");
        },
        {{"pCodInventario", codInventario}}, [&](ResultSet &rs) { achados += rs.AsInt64(QStringLiteral("Achados")); });
    return achados == leitura.conferencia.Linhas();
}

}

LoteDeContagens::LoteDeContagens(Conexao &pConexao, int pCodInventario, bool pLimparMotivo, const QString &pUsuario)
    : m_c(pConexao)
    , m_codInventario(pCodInventario)
    , m_limparMotivo(pLimparMotivo)
    , m_usuario(pUsuario)
{
}

std::vector<bool> LoteDeContagens::Gravar(const std::vector<ContagemPendente> &pLinhas)
{
    for (const ContagemPendente &linha : pLinhas)
        RegrasContagem::ConferirLinha(linha);
    QHash<Chave, Item> itens;
    LinhasDeValores chaves({QStringLiteral("BIGINT"), QStringLiteral("VARCHAR"), QStringLiteral("VARCHAR")});
    for (const ContagemPendente &linha : pLinhas) {
        const Chave chave = chaveDaLinha(linha);
        if (!itens.contains(chave)) {
            itens.insert(chave, Item());
            chaves.Adicionar({chave.produto, chave.localizacao, chave.lote});
        }
    }

    const SoPorChaves soPorChaves(m_c);
    // The items are read before the key lock, so that other stations read theirs while one
    // writes; the lock then covers only the check, the key allocation and the writes. A
    // batch repeated after a collision reads under the lock, and cannot collide again.
    if (m_c.RepetindoTransacao())
        m_c.ReservarChaves();
    const bool lidoSobReserva = m_c.LeiturasSobReserva();
    LeituraDosItens leitura;
    if (!pLinhas.empty())
        leitura = lerItens(m_c, m_codInventario, chaves);
    // Waits for the stations ahead; a finish or cancel committed meanwhile is seen here.
    m_c.ReservarChaves();
    SituacaoParaContagem(m_c, m_codInventario);
    if (pLinhas.empty())
        return {};
    if (!lidoSobReserva && !leitura.conferencia.Vazia() && !itensAindaValem(m_c, m_codInventario, leitura))
        leitura = lerItens(m_c, m_codInventario, chaves);
    const QHash<Chave, Item> &existentes = leitura.existentes;

    // Keys as highest + 1, under the lock: items in the order they first appear, counts in
    // line order, as storing the lines one by one would give them.
    const ResultSet maiores = m_c.Abrir(QStringLiteral("select (select coalesce(max(CodInventarioItem), 0) from InventarioItem) as Item,"
                                                       " (select coalesce(max(CodContagem), 0) from InventarioContagem) as Contagem"));
    int proximoItem = maiores.AsInteger(QStringLiteral("Item")) + 1;
    const int ultimaContagemAnterior = maiores.AsInteger(QStringLiteral("Contagem"));
    int proximaContagem = ultimaContagemAnterior + 1;

    EstoqueNaContagem estoqueNaContagem(m_c, ultimaContagemAnterior);
    LinhasDeValores contagens({QStringLiteral("INTEGER"), QStringLiteral("INTEGER"), QStringLiteral("INTEGER"), QStringLiteral("INTEGER"),
                               QStringLiteral("VARCHAR")});
    QList<Chave> novos;
    for (const ContagemPendente &linha : pLinhas) {
        const Chave chave = chaveDaLinha(linha);
        Item &item = itens[chave];
        if (item.codigo == 0) {
            const auto achado = existentes.constFind(chave);
            if (achado != existentes.cend()) {
                item = achado.value();
            } else {
                item.codigo = proximoItem++;
                item.novo = true;
                item.qtdEstoque = linha.QtdEstoque;
                item.dtFabricacao = dataDoLote(chave.lote, linha.DtFabricacao);
                item.dtVencimento = dataDoLote(chave.lote, linha.DtVencimento);
                novos << chave;
            }
        }
        const int codContagem = proximaContagem++;
        const int numero = ++item.maiorNumero;
        contagens.Adicionar({codContagem, item.codigo, numero, linha.QtdContagem, m_usuario});
        estoqueNaContagem.Adicionar(codContagem, item.codigo, leitura.estoqueAtual.value(chave));
        if (numero == 1) {
            item.permanenteNova = true;
            item.fechar = item.fechar || item.qtdEstoque == linha.QtdContagem;
        } else {
            item.fechar = item.fechar || item.quantidades.contains(linha.QtdContagem);
        }
        item.quantidades.insert(linha.QtdContagem);
        item.contagemPermanente = codContagem;
    }

    LinhasDeValores itensNovos({QStringLiteral("INTEGER"), QStringLiteral("INTEGER"), QStringLiteral("BIGINT"), QStringLiteral("VARCHAR"),
                                QStringLiteral("VARCHAR"), QStringLiteral("DATE"), QStringLiteral("DATE"), QStringLiteral("INTEGER"),
                                QStringLiteral("INTEGER")});
    for (const Chave &chave : std::as_const(novos)) {
        const Item &item = itens[chave];
        itensNovos.Adicionar({item.codigo, m_codInventario, chave.produto, chave.localizacao, chave.lote, item.dtFabricacao,
                              item.dtVencimento, item.qtdEstoque, item.fechar ? 2 : 1});
    }
    LinhasDeValores permanentesNovas({QStringLiteral("INTEGER"), QStringLiteral("INTEGER")});
    LinhasDeValores permanentesTrocadas({QStringLiteral("INTEGER"), QStringLiteral("INTEGER")});
    LinhasDeValores fechados({QStringLiteral("INTEGER")});
    QList<Item> ordenados = itens.values();
    std::sort(ordenados.begin(), ordenados.end(), [](const Item &a, const Item &b) { return a.codigo < b.codigo; });
    for (const Item &item : std::as_const(ordenados)) {
        if (item.permanenteNova)
            permanentesNovas.Adicionar({item.codigo, item.contagemPermanente});
        else
            permanentesTrocadas.Adicionar({item.codigo, item.contagemPermanente});
        if (item.fechar && !item.novo)
            fechados.Adicionar({item.codigo});
    }

    // The writes: one statement per table.
    if (!itensNovos.Vazia())
        itensNovos.Executar(m_c, [](const QString &linhas) -> QString {
            const QString colunas = QStringLiteral("CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote, DtFabricacao,"
                                                   " DtVencimento, QtdEstoque, Status");
            return QStringLiteral("with nov (") + colunas + QStringLiteral(") as (") + linhas
                   + QStringLiteral(")\ninsert into InventarioItem (") + colunas + QStringLiteral(") select ") + colunas
                   + QStringLiteral(" from nov");
        });
    contagens.Executar(m_c, [&](const QString &linhas) -> QString {
        return QStringLiteral("with nov (CodContagem, CodInventarioItem, NumeroContagem, QtdContagem, Usuario) as (") + linhas
               + QStringLiteral(")\ninsert into InventarioContagem (CodContagem, CodInventarioItem, NumeroContagem, QtdContagem,"
                                " DataHora, Usuario)\nselect CodContagem, CodInventarioItem, NumeroContagem, QtdContagem, ")
               + m_c.dialeto().agora() + QStringLiteral(", Usuario from nov");
    });
    if (!permanentesNovas.Vazia())
        permanentesNovas.Executar(m_c, [](const QString &linhas) -> QString {
            return QStringLiteral("with nov (CodInventarioItem, CodContagem) as (") + linhas
                   + QStringLiteral(")\ninsert into InventarioContagemFinal (CodInventarioItem, CodContagem, CdHistorico)"
                                    " select CodInventarioItem, CodContagem, NULL from nov");
        });
    if (!permanentesTrocadas.Vazia()) {
        const QString motivo = m_limparMotivo ? QStringLiteral(", CdHistorico = NULL") : QString();
        permanentesTrocadas.Executar(m_c, [&](const QString &linhas) -> QString {
            return QStringLiteral("with nov (CodInventarioItem, CodContagem) as (") + linhas
                   + QStringLiteral(")\nupdate InventarioContagemFinal set CodContagem = nov.CodContagem") + motivo
                   + QStringLiteral(" from nov where InventarioContagemFinal.CodInventarioItem = nov.CodInventarioItem");
        });
    }
    if (!fechados.Vazia())
        fechados.Executar(m_c, [](const QString &linhas) -> QString {
            return sobreCodigos(linhas, QStringLiteral("update InventarioItem set Status = 2 where CodInventarioItem"));
        });
    estoqueNaContagem.Gravar();

    std::vector<bool> fechadas;
    fechadas.reserve(pLinhas.size());
    for (const ContagemPendente &linha : pLinhas) {
        const Item &item = itens[chaveDaLinha(linha)];
        fechadas.push_back(item.fechar || item.jaFechado);
    }
    return fechadas;
}
