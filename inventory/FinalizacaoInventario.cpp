#include "FinalizacaoInventario.h"
#include "FinalizacaoInventario_Ganchos.h"

#include "ConferenciaFinalizacao.h"
#include "Conexao.h"
#include "Erro.h"
#include "EstoqueMovimentado.h"
#include "InventarioCodigos.h"
#include "Log.h"
#include "THistorico.h"
#include "TInventario_Interno.h"
#include "TPadrao.h"
#include "TdmPrincipal.h"
#include "VersaoEsquema.h"

#include <atomic>
#include <functional>

using namespace InventarioCodigos;
using InventarioInterno::padrao;

namespace {

// A refusal found before anything is written: reported as it is, not as a database error.
class Recusa : public Erro
{
public:
    using Erro::Erro;
};

const QString EnderecoSegregado = QStringLiteral("88888888");
// The adjustments of the finish, gathered without keys until they are booked.
const QString TabelaAjustes = QStringLiteral("tmpAjusteFinalizacao");
constexpr int TentativasDeChave = 8;

std::atomic<qint64> repeticoesDePasso{0};

const QString MotivoAjuste = QStringLiteral("Inventário");
constexpr int TamanhoUsuario = 255;

const QString ContagemFinal = QStringLiteral(
    "    inner join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem\n"
    "    inner join InventarioContagem cnt on cnt.CodContagem = fnl.CodContagem\n");

// An item of the inventory at the position of the stock row est (a NULL lot counts as '').
const QString ItemDaPosicao = QStringLiteral(
    "itm.CodInventario = :pCodInventario and itm.Localizacao = est.LOCALIZACAO and itm.CodProduto = est.COD_PROD\n"
    "      and coalesce(itm.Lote, '') = coalesce(est.LOTE, '')");

// The finishing work of one inventory, statement by statement. The number of statements is
// fixed: every step works on whole sets.
class Finalizacao
{
public:
    Finalizacao(Conexao &c, int codigo, const QString &usuario, bool escopoProduto)
        : m_c(c)
        , m_codigo(codigo)
        , m_escopoProduto(escopoProduto)
        , m_parametros{{"pCodInventario", codigo},
                       {"pUsuario", usuario.left(TamanhoUsuario)},
                       {"pMotivo", MotivoAjuste},
                       {"pSegregado", EnderecoSegregado}}
    {
    }

    static constexpr int NumeroDePassos = 9;

    void executar(PassosInventario &passos)
    {
        criarTabelaDeAjustes();
        passos.Iniciar(QStringLiteral("Fechando o inventário"));
        fecharCabecalho();
        passos.Iniciar(QStringLiteral("Fechando o estoque não contado"));
        fecharEstoqueNaoContado();
        passos.Iniciar(QStringLiteral("Retirando o estoque do escopo"));
        const bool espelhoAdiado = adiarEspelhoDoEstoque();
        removerEstoqueDoEscopo();
        passos.Iniciar(QStringLiteral("Gravando o estoque contado"));
        reunirAjustesContados();
        gravarEstoqueContado();
        if (espelhoAdiado)
            executar(QStringLiteral("select fn_ESTOQUE_espelhar_inventario(CAST(:pCodInventario AS INTEGER))"));
        passos.Iniciar(QStringLiteral("Lançando os ajustes dos itens contados"));
        lancarAjustes();
        passos.Iniciar(QStringLiteral("Segregando as diferenças"));
        segregarDiferencas();
        passos.Iniciar(QStringLiteral("Removendo as quantidades zeradas"));
        removerQuantidadesZeradas();
        passos.Iniciar(QStringLiteral("Gravando os totais finais"));
        gravarTotaisFinais();
        passos.Iniciar(QStringLiteral("Atualizando os lotes"));
        atualizarLotes();
        m_c.Executar(QStringLiteral("drop table ") + TabelaAjustes);
    }

private:
    // "from ESTOQUE est <juncao> where <est in the scope> and <condicao>". The scope is a
    // semi-join: an entry listed twice still reads its stock once.
    QString estoqueDoEscopo(const QString &juncao, const QString &condicao) const
    {
        const QString escopo =
            m_escopoProduto ? QStringLiteral("est.COD_PROD in (select CodProduto from InventarioProduto where CodInventario = :pCodInventario)")
                            : QStringLiteral("est.LOCALIZACAO in\n    (select Localizacao from InventarioEndereco where CodInventario = :pCodInventario)");
        return QStringLiteral("from ESTOQUE est\n") + juncao + QStringLiteral("where ") + escopo + QStringLiteral("\n  and ") + condicao;
    }

    void executar(const QString &sql, const Parametros &extra = {})
    {
        Parametros p = m_parametros;
        p.insert(p.end(), extra.begin(), extra.end());
        m_c.Executar(sql, SqlPreparado::usados(sql, p));
    }

    int executarContando(const QString &sql, const Parametros &extra = {})
    {
        Parametros p = m_parametros;
        p.insert(p.end(), extra.begin(), extra.end());
        return m_c.ExecutarContando(sql, SqlPreparado::usados(sql, p));
    }

    int ultimoAjuste()
    {
        return m_c.Escalar(QStringLiteral("select coalesce(MAX(CodAjuste), 0) from Ajuste"), {}, 0).toInt();
    }

    void criarTabelaDeAjustes()
    {
        m_c.Executar(QStringLiteral("drop table if exists ") + TabelaAjustes);
        m_c.Executar(QStringLiteral("create temporary table ") + TabelaAjustes
                     + QStringLiteral(" (Ordem INTEGER NOT NULL, CodInventarioItem INTEGER NOT NULL, CodProduto BIGINT NOT NULL,\n"
                                      "    Localizacao VARCHAR(255), Lote VARCHAR(25), DtFabricacao DATE, DtVencimento DATE,\n"
                                      "    QtdEstoque INTEGER, QtdAjuste INTEGER, DataHora TIMESTAMP, Usuario VARCHAR(255),\n"
                                      "    DataHoraContagem TIMESTAMP)"));
    }

    void fecharCabecalho()
    {
        const int alterados = m_c.ExecutarContando(
            QStringLiteral("update Inventario set Termino = ") + m_c.dialeto().agora()
                + Sql(QStringLiteral(", Status = {Finalizado} where CodInventario = :pCodInventario and Status = {EmContagem}")),
            {{"pCodInventario", m_codigo}});
        if (alterados != 1) // another station finished or cancelled it meanwhile
            throw Recusa(QStringLiteral("O Inventário ") + QString::number(m_codigo) + QStringLiteral(" não está mais em contagem."));
    }

    // Stock of the scope without an item becomes closed items, and every item without a
    // standing count that has stock in the scope is adjusted to zero.
    void fecharEstoqueNaoContado()
    {
        const int itens = executarContando(QStringLiteral(
                     "insert into InventarioItem (CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote,\n"
                     "    DtFabricacao, DtVencimento, QtdEstoque, Status)\n"
                     "select (select coalesce(MAX(CodInventarioItem), 0) from InventarioItem)\n"
                     "      + row_number() over (order by est.LOCALIZACAO, est.COD_PROD, coalesce(est.LOTE, '')),\n"
                     "    CAST(:pCodInventario AS INTEGER), est.COD_PROD, est.LOCALIZACAO, coalesce(est.LOTE, ''),\n"
                     "    MIN(est.DTFAB), MIN(est.DTVENCTO), SUM(est.QUANTIDADE), 2\n")
                 + estoqueDoEscopo(QString(), QStringLiteral("not exists (select 1 from InventarioItem itm where ") + ItemDaPosicao + u')')
                 + QStringLiteral("\ngroup by est.LOCALIZACAO, est.COD_PROD, coalesce(est.LOTE, '')"));
        InventarioInterno::AtualizarEstatisticas(m_c, QStringLiteral("InventarioItem"), itens);

        // One adjustment per removed stock row, booked with the counted ones.
        const QString origem = estoqueDoEscopo(QStringLiteral("    inner join InventarioItem itm on ") + ItemDaPosicao + u'\n',
                                               QStringLiteral("not exists (select 1 from InventarioContagemFinal fnl"
                                                              " where fnl.CodInventarioItem = itm.CodInventarioItem)"));
        reunirAjustes(origem, QStringLiteral("itm.CodInventarioItem, est.LOTE"),
                      QStringLiteral("est.COD_PROD, est.LOCALIZACAO, est.LOTE, est.DTFAB, est.DTVENCTO,\n"
                                     "    est.QUANTIDADE, -est.QUANTIDADE"),
                      m_c.dialeto().inicioDoDia(m_c.dialeto().agora()), QStringLiteral("CAST(:pUsuario AS VARCHAR(255))"));
    }

    // On a server, the newer stock tables follow ESTOQUE statement by statement. The two
    // steps below rewrite the stock of every item position, so there they are mirrored once,
    // after both, instead of resolving the same keys for each statement. False where the
    // database has no deferred mirroring (SQLite, or a server schema from before it).
    bool adiarEspelhoDoEstoque()
    {
        if (!m_c.dialeto().funcoesNoBanco() || VersaoEsquema::Ler(m_c) < VersaoEsquema::EspelhoAdiado)
            return false;
        executar(QStringLiteral("select fn_ESTOQUE_adiar_espelho(CAST(:pCodInventario AS INTEGER))"));
        return true;
    }

    // The scope's stock goes, and so does the stock at the position of any counted item
    // outside the scope (its count replaces it as well).
    void removerEstoqueDoEscopo()
    {
        if (m_escopoProduto) {
            executar(QStringLiteral("delete from ESTOQUE where COD_PROD in\n"
                                    "    (select CodProduto from InventarioProduto where CodInventario = :pCodInventario)"));
        } else {
            executar(QStringLiteral("delete from ESTOQUE where LOCALIZACAO in\n"
                                    "    (select Localizacao from InventarioEndereco where CodInventario = :pCodInventario)"));
        }
        const QString foraDoEscopo =
            m_escopoProduto
                ? QStringLiteral("COD_PROD in (select itm.CodProduto from InventarioItem itm where itm.CodInventario = :pCodInventario\n"
                                 "      and not exists (select 1 from InventarioProduto esc where esc.CodInventario = :pCodInventario"
                                 " and esc.CodProduto = itm.CodProduto))")
                : QStringLiteral("LOCALIZACAO in (select itm.Localizacao from InventarioItem itm where itm.CodInventario = :pCodInventario\n"
                                 "      and not exists (select 1 from InventarioEndereco esc where esc.CodInventario = :pCodInventario"
                                 " and esc.Localizacao = itm.Localizacao))");
        executar(QStringLiteral("delete from ESTOQUE where ") + foraDoEscopo
                 + QStringLiteral("\n  and exists (select 1 from InventarioItem itm\n") + ContagemFinal
                 + QStringLiteral("    where itm.CodInventario = :pCodInventario and itm.Localizacao = ESTOQUE.LOCALIZACAO\n"
                                  "      and itm.CodProduto = ESTOQUE.COD_PROD and coalesce(itm.Lote, '') = coalesce(ESTOQUE.LOTE, ''))"));
    }

    // "(<the counted positions>) con": product, address, lot, dates, count, when and by whom,
    // for every item with a standing count and a product. Those with an address come from
    // their gathered adjustments (the count is stock plus adjustment); those without, which
    // get no adjustment, from the items.
    QString contadas() const
    {
        return QStringLiteral("(select ajs.CodProduto, ajs.Localizacao, ajs.Lote, ajs.DtFabricacao, ajs.DtVencimento,\n"
                              "        ajs.QtdEstoque + ajs.QtdAjuste as QtdContagem, ajs.DataHoraContagem as DataHora, ajs.Usuario\n"
                              "    from ")
               + TabelaAjustes
               + QStringLiteral(" ajs where ajs.Ordem > :pNaoContados\n"
                                "    union all\n"
                                "    select itm.CodProduto, itm.Localizacao, itm.Lote, itm.DtFabricacao, itm.DtVencimento,\n"
                                "        cnt.QtdContagem, cnt.DataHora, cnt.Usuario\n"
                                "    from InventarioItem itm\n")
               + ContagemFinal
               + QStringLiteral("    where itm.CodInventario = :pCodInventario and itm.CodProduto <> 0 and itm.Localizacao = '') con\n");
    }

    void gravarEstoqueContado()
    {
        executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, COD_TIPO, QUANTIDADE, DTFAB, DTVENCTO, LOTE_VEZ, Data_e, Usuario)\n"
                                "select con.CodProduto, con.Lote, con.Localizacao, edc.COD_TIPO, con.QtdContagem, con.DtFabricacao,\n"
                                "    con.DtVencimento, 'N', con.DataHora, con.Usuario\n"
                                "from ")
                     + contadas()
                     + QStringLiteral("    left join ENDERECO edc on edc.LOCALIZACAO = con.Localizacao\n"
                                      "where con.QtdContagem > 0"),
                 {{"pNaoContados", m_ajustesNaoContados}});
    }

    // One adjustment per counted item with an address (count minus stock, also when zero),
    // dated on the day of its standing count and signed by the user who made it.
    void reunirAjustesContados()
    {
        m_ajustesNaoContados = m_ajustes;
        const QString origem = QStringLiteral("from InventarioItem itm\n") + ContagemFinal
                               + QStringLiteral("where itm.CodInventario = :pCodInventario and itm.CodProduto <> 0 and itm.Localizacao <> ''");
        reunirAjustes(origem, QStringLiteral("itm.CodInventarioItem"),
                      QStringLiteral("itm.CodProduto, itm.Localizacao, itm.Lote, itm.DtFabricacao, itm.DtVencimento,\n"
                                     "    coalesce(itm.QtdEstoque, 0), cnt.QtdContagem - coalesce(itm.QtdEstoque, 0)"),
                      m_c.dialeto().inicioDoDia(QStringLiteral("cnt.DataHora")), QStringLiteral("cnt.Usuario"), QStringLiteral("cnt.DataHora"));
        // Only the column the adjustments are grouped by: the rest are read whole.
        InventarioInterno::AtualizarEstatisticas(m_c, TabelaAjustes + QStringLiteral(" (CodProduto)"), m_ajustes);
    }

    // Gathers one adjustment per row of `origem`, numbered after those gathered before in the
    // order `ordem`. `valores` gives product, address, lot, manufacture and expiry dates,
    // stock and adjustment; `dataHora` and `usuario` the expressions for when and by whom;
    // `dataHoraContagem` the moment of the standing count, if any.
    void reunirAjustes(const QString &origem, const QString &ordem, const QString &valores, const QString &dataHora,
                       const QString &usuario, const QString &dataHoraContagem = QStringLiteral("NULL"))
    {
        m_ajustes += executarContando(
            QStringLiteral("insert into ") + TabelaAjustes
                + QStringLiteral(" (Ordem, CodInventarioItem, CodProduto, Localizacao, Lote, DtFabricacao, DtVencimento,\n"
                                 "    QtdEstoque, QtdAjuste, DataHora, Usuario, DataHoraContagem)\n"
                                 "select CAST(:pAnteriores AS INTEGER) + row_number() over (order by ")
                + ordem + QStringLiteral("), itm.CodInventarioItem, ") + valores + QStringLiteral(", ") + dataHora
                + QStringLiteral(", ") + usuario + QStringLiteral(", ") + dataHoraContagem + u'\n' + origem,
            {{"pAnteriores", m_ajustes}});
    }

    // The adjustments (type 1) and their links, numbered after the highest key. Other
    // modules take adjustment keys as highest + 1 without this module's lock: the keys are
    // taken in one short statement as late as the steps allow, and when another writer took
    // one of them meanwhile (a unique-key collision on CodAjuste, the only one this step
    // absorbs) the step alone is undone to its savepoint and taken again after the new
    // highest key. A plain insert that fails on the collision costs a third less than one
    // that skips the colliding rows and counts what it wrote.
    void lancarAjustes()
    {
        for (int tentativa = 1;; ++tentativa) {
            const Parametros base{{"pBase", ultimoAjuste()}};
            if (const auto &gancho = FinalizacaoInventarioGanchos::AntesDosAjustes())
                gancho(m_c);
            try {
                m_c.ExecutarNoPonto([&] {
                    executar(QStringLiteral("insert into Ajuste (CodAjuste, CodProduto, Localizacao, Lote, DtFabricacao, DtVencimento,\n"
                                            "    QtdEstoque, QtdAjuste, DataHora, Usuario, TipoAjuste, Motivo)\n"
                                            "select CAST(:pBase AS INTEGER) + ajs.Ordem, ajs.CodProduto, ajs.Localizacao, ajs.Lote,\n"
                                            "    ajs.DtFabricacao, ajs.DtVencimento, ajs.QtdEstoque, ajs.QtdAjuste, ajs.DataHora, ajs.Usuario, 1,\n"
                                            "    CAST(:pMotivo AS VARCHAR(100))\nfrom ")
                                 + TabelaAjustes + QStringLiteral(" ajs"),
                             base);
                    executar(QStringLiteral("insert into InventarioAjuste (CodInventarioItem, CodAjuste)\n"
                                            "select ajs.CodInventarioItem, CAST(:pBase AS INTEGER) + ajs.Ordem from ")
                                 + TabelaAjustes + QStringLiteral(" ajs"),
                             base);
                });
                return;
            } catch (const ErroBanco &e) {
                if (!chaveDeAjusteTomada(e))
                    throw;
            }
            if (tentativa >= TentativasDeChave)
                throw Erro(QStringLiteral("As chaves de ajuste foram tomadas por outro processo ") + QString::number(tentativa)
                           + QStringLiteral(" vezes seguidas."));
            ++repeticoesDePasso;
            LogWarn(padrao().Prefixo() + QStringLiteral("Chave de ajuste tomada por outro processo; lançando os ajustes de novo (")
                    + QString::number(tentativa) + QStringLiteral(")."));
        }
    }

    // A repeated unique key in the adjustments step: CodAjuste is the only one of its keys
    // another writer can take (SQLite names no constraint).
    static bool chaveDeAjusteTomada(const ErroBanco &e)
    {
        return e.estadoSql() == QStringLiteral("23505")
               && (e.restricao().isEmpty() || e.restricao().compare(QStringLiteral("ajuste_pkey"), Qt::CaseInsensitive) == 0);
    }

    // The net adjustment of each product, booked at the segregated address under reason 2
    // (shortage) or 3 (surplus), one row per product and reason with an empty lot.
    void segregarDiferencas()
    {
        // This finish's own adjustments, as gathered: adjustments that other sessions booked
        // meanwhile are theirs to segregate.
        const QString somas = QStringLiteral(
            "(select ajs.CodProduto,\n"
            "        case when SUM(ajs.QtdAjuste) < 0 then 2 else 3 end as CodMotivo,\n"
            "        abs(SUM(ajs.QtdAjuste)) as QtdAjuste\n"
            "    from ") + TabelaAjustes + QStringLiteral(" ajs\n"
            "    group by ajs.CodProduto\n"
            "    having SUM(ajs.QtdAjuste) <> 0) dif\n");
        const QString mesmaLinha = QStringLiteral(
            "seg.Localizacao = :pSegregado and seg.CodMotivo = dif.CodMotivo and seg.CodProduto = dif.CodProduto\n"
            "    and coalesce(seg.Lote, '') = ''");
        executar(QStringLiteral("update EstoqueSegregado as seg set\n"
                                "    Quantidade = seg.Quantidade + dif.QtdAjuste, Data = ")
                 + m_c.dialeto().agora()
                 + QStringLiteral(", Usuario = CAST(:pUsuario AS VARCHAR(255))\nfrom ") + somas
                 + QStringLiteral("where ") + mesmaLinha);
        // The rows already there are read once, before the insert: a server that takes the
        // table for empty (a new warehouse) would otherwise scan it again for every product,
        // rows being inserted included.
        executar(QStringLiteral("with seg as materialized (select Localizacao, CodMotivo, CodProduto, Lote from EstoqueSegregado\n"
                                "    where Localizacao = :pSegregado)\n"
                                "insert into EstoqueSegregado (Localizacao, CodMotivo, CodProduto, Lote, Quantidade, Data, Usuario)\n"
                                "select CAST(:pSegregado AS VARCHAR(15)), dif.CodMotivo, dif.CodProduto, '', dif.QtdAjuste, ")
                 + m_c.dialeto().agora() + QStringLiteral(", CAST(:pUsuario AS VARCHAR(255))\nfrom ") + somas
                 + QStringLiteral("where not exists (select 1 from seg where ") + mesmaLinha + u')');
    }

    void removerQuantidadesZeradas()
    {
        executar(QStringLiteral("delete from EstoqueSegregado where Quantidade = 0"));
        executar(QStringLiteral("delete from ESTOQUE where QUANTIDADE = 0"));
    }

    void gravarTotaisFinais()
    {
        executar(QStringLiteral("update Inventario set\n"
                                "    (QtdProdFinInv, QtdUnidFinInv) = (select count(distinct con.CodProduto), coalesce(SUM(con.QtdContagem), 0)\n"
                                "        from ")
                     + contadas()
                     + QStringLiteral("),\n"
                                      "    (QtdProdFinEst, QtdUnidFinEst) = (select count(distinct COD_PROD), coalesce(SUM(QUANTIDADE), 0) from ESTOQUE)\n"
                                      "where CodInventario = :pCodInventario"),
                 {{"pNaoContados", m_ajustesNaoContados}});
    }

    // When one lot was counted with different dates at several addresses, the latest dates win.
    void atualizarLotes()
    {
        executar(QStringLiteral("update TbLote as lte set DtFabricacao = nov.DtFabricacao, DtVencimento = nov.DtVencimento\n"
                                "from (select div.CodProduto, div.Lote, div.DtFabricacao, div.DtVencimento,\n"
                                "        row_number() over (partition by div.CodProduto, div.Lote\n"
                                "                           order by div.DtFabricacao desc, div.DtVencimento desc) as Ordem\n"
                                "    from (")
                 + FinalizacaoInventario::SqlLotesDivergentes()
                 + QStringLiteral(") div) nov\n"
                                  "where nov.Ordem = 1 and lte.CdProduto = nov.CodProduto and lte.NmLote = nov.Lote"));
    }

    Conexao &m_c;
    int m_codigo;
    bool m_escopoProduto;
    Parametros m_parametros;
    int m_ajustes = 0; // gathered so far
    int m_ajustesNaoContados = 0; // of the stock nobody counted, numbered first
};

void finalizar(Conexao &c, int codigo, const QString &usuario, THistorico *historico, const ProgressoInventario &progresso)
{
    padrao().LogInfoFmt(QStringLiteral("Finalizando Inventário %d."), {codigo});
    PassosInventario passos(progresso, Finalizacao::NumeroDePassos + (historico ? 3 : 2));
    try {
        c.ExecutarRepetindo([&] {
            Transacao t(c);
            c.ReservarChaves();
            if (const QString memoria = c.dialeto().memoriaDeLote(); !memoria.isEmpty())
                c.Executar(memoria);
            passos.Iniciar(QStringLiteral("Conferindo o inventário"));
            InventarioInterno::AtualizarEstatisticasDaContagem(c);
            if (const QString recusa = ConferenciaFinalizacao::RecusaFinalizacao(c, codigo); !recusa.isEmpty())
                throw Recusa(recusa);
            Finalizacao(c, codigo, usuario, EscopoDeProduto(InventarioInterno::LerSituacao(c, codigo).Tipo)).executar(passos);
            if (historico) {
                passos.Iniciar(QStringLiteral("Gravando o histórico"));
                historico->CodigoRegistro = codigo;
                historico->Observacao = QStringLiteral("Finalização do Inventário(") + QString::number(codigo) + u')';
                historico->Salvar();
            }
            passos.Iniciar(QStringLiteral("Concluindo"));
            t.Commit();
        });
    } catch (const Recusa &e) {
        padrao().LogErro(e.mensagem());
    } catch (const Erro &e) {
        padrao().LogERelancar(e, FormatarTexto(QStringLiteral("Erro ao finalizar Inventário %d no passo \"%s\": %s"),
                                               {codigo, passos.Atual(), e.mensagem()}));
    }
    padrao().LogInfoFmt(QStringLiteral("Inventário %d finalizado."), {codigo});
}

}

qint64 FinalizacaoInventario::RepeticoesDePasso() { return repeticoesDePasso.load(); }

std::function<void(Conexao &)> &FinalizacaoInventarioGanchos::AntesDosAjustes()
{
    static std::function<void(Conexao &)> gancho;
    return gancho;
}

QString FinalizacaoInventario::SqlLotesDivergentes()
{
    return QStringLiteral("select itm.DtFabricacao, itm.DtVencimento, itm.CodProduto, itm.Lote\n"
                          "    from InventarioItem itm\n"
                          "    inner join ENDERECO edc on itm.Localizacao = edc.LOCALIZACAO\n")
           + ContagemFinal
           + QStringLiteral("    inner join TbLote lt on lt.CdProduto = itm.CodProduto and lt.NmLote = itm.Lote\n"
                            "    where itm.CodInventario = :pCodInventario and cnt.QtdContagem > 0\n"
                            "      and lt.DtVencimento <> itm.DtVencimento\n"
                            "    group by itm.DtFabricacao, itm.DtVencimento, itm.CodProduto, itm.Lote");
}

void FinalizacaoInventario::Finalizar(int pCodInventario, const QString &pUsuario, THistorico &pHistorico)
{
    Finalizar(pCodInventario, pUsuario, pHistorico, ProgressoInventario());
}

void FinalizacaoInventario::Finalizar(Conexao &pConexao, int pCodInventario, const QString &pUsuario)
{
    Finalizar(pConexao, pCodInventario, pUsuario, ProgressoInventario());
}

void FinalizacaoInventario::Finalizar(int pCodInventario, const QString &pUsuario, THistorico &pHistorico,
                                      const ProgressoInventario &pProgresso)
{
    finalizar(Banco::principal(), pCodInventario, pUsuario, &pHistorico, pProgresso);
}

void FinalizacaoInventario::Finalizar(Conexao &pConexao, int pCodInventario, const QString &pUsuario,
                                      const ProgressoInventario &pProgresso)
{
    finalizar(pConexao, pCodInventario, pUsuario, nullptr, pProgresso);
}

QString FinalizacaoInventario::ValidarCancelamento(const QString &pMotivo)
{
    const QString motivo = pMotivo.trimmed();
    if (motivo.isEmpty())
        return QStringLiteral("Motivo de Cancelamento inválido!\nInforme o motivo de cancelamento do Inventário.");
    if (motivo.size() > TamanhoMotivo)
        return QStringLiteral("Motivo de Cancelamento inválido!\nO motivo pode ter no máximo ") + QString::number(TamanhoMotivo)
               + QStringLiteral(" caracteres.");
    return QString();
}

void FinalizacaoInventario::Cancelar(int pCodInventario, const QString &pMotivo, THistorico &pHistorico)
{
    Cancelar(pCodInventario, pMotivo, pHistorico, ProgressoInventario());
}

void FinalizacaoInventario::Cancelar(int pCodInventario, const QString &pMotivo, THistorico &pHistorico,
                                     const ProgressoInventario &pProgresso)
{
    const QString invalido = ValidarCancelamento(pMotivo);
    if (!invalido.isEmpty())
        throw Erro(invalido);
    const QString motivo = pMotivo.trimmed();

    padrao().LogInfoFmt(QStringLiteral("Cancelando Inventário %d."), {pCodInventario});
    Conexao &c = Banco::principal();
    const QString texto = QString::number(pCodInventario);
    PassosInventario passos(pProgresso, 3);
    try {
        Transacao t(c);
        passos.Iniciar(QStringLiteral("Cancelando o inventário"));
        const int alterados = c.ExecutarContando(
            QStringLiteral("update Inventario set Termino = ") + c.dialeto().agora()
                + Sql(QStringLiteral(", Status = {Cancelado}, MotivoCancelamento = :pMotivo\n"
                                     "where CodInventario = :pCodInventario and Status in ({Aberto}, {EmContagem})")),
            {{"pCodInventario", pCodInventario}, {"pMotivo", motivo}});
        if (alterados != 1) {
            const QVariant status = c.Escalar(QStringLiteral("select Status from Inventario where CodInventario = :pCodInventario"),
                                              {{"pCodInventario", pCodInventario}});
            if (status.isNull())
                throw Recusa(InventarioInterno::TextoNaoEncontrado(pCodInventario));
            throw Recusa(QStringLiteral("O Inventário ") + texto + QStringLiteral(" está ")
                         + DescricaoStatusBancada(status.toInt()) + QStringLiteral(" e não pode ser cancelado."));
        }
        passos.Iniciar(QStringLiteral("Gravando o histórico"));
        pHistorico.CodigoRegistro = pCodInventario;
        pHistorico.Observacao = QStringLiteral("Cancelamento do Inventário(") + texto + u')';
        pHistorico.Salvar();
        passos.Iniciar(QStringLiteral("Concluindo"));
        t.Commit();
    } catch (const Recusa &e) {
        padrao().LogErro(e.mensagem());
    } catch (const Erro &e) {
        padrao().LogERelancar(e, FormatarTexto(QStringLiteral("Erro ao cancelar Inventário %d no passo \"%s\": %s"),
                                               {pCodInventario, passos.Atual(), e.mensagem()}));
    }
}
