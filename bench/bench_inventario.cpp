// bench-inventario: times the bulk work of a general inventory on generated warehouses.
//
//   bench-inventario [--posicoes N] [--motor sqlite|postgresql] [--repeticoes R] [--estacoes N]
//
// For each engine and size: save a kind-0 scope, store a count for every stock position in
// batches of 500 (as stations do), load the item list, and finish. Finishing is also timed
// against a bare set-based SQL version of the same work, run in the same database state
// (both rolled back between runs), and the ratio is printed; a second reference line runs
// the same bare work with the rule keeping the newer stock table in step switched off.
// With --estacoes N the counts of two more general inventories are stored once by one
// station and once by N stations on their own connections at the same time, printing
// counts per second and the failed attempts (batches that failed plus transactions
// repeated after a key collision). Without --posicoes the sizes
// are 10 000 and 100 000; without --motor SQLite always runs and PostgreSQL runs when
// ARVIO_TEST_PG names a server ("host=... port=... user=... password=...").

#include "ArmazemBench.h"

#include "ConferenciaFinalizacao.h"
#include "Conexao.h"
#include "Erro.h"
#include "EstoqueMovimentado.h"
#include "FinalizacaoInventario.h"
#include "OpcoesBench.h"
#include "Sistema.h"
#include "THistorico.h"
#include "TInventario.h"
#include "TdmPrincipal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <latch>
#include <mutex>
#include <thread>

namespace {

constexpr int ContagensPorLote = 500;

// Midnight of today, as each engine stores its timestamps.
QString meiaNoite(const Conexao &c)
{
    return c.motor() == Motor::PostgreSQL ? QStringLiteral("CAST(CURRENT_DATE AS TIMESTAMP)")
                                          : QStringLiteral("strftime('%Y-%m-%d 00:00:00.000', 'now', 'localtime')");
}

// The finishing work of an address-scope inventory as plain set-based statements: no
// validation, no history, no log, values written into the text.
void finalizarReferencia(Conexao &c, int codigo)
{
    const QString inv = QString::number(codigo);
    const QString contagem = QStringLiteral(" inner join InventarioContagemFinal fnl on fnl.CodInventarioItem = itm.CodInventarioItem"
                                            " inner join InventarioContagem cnt on cnt.CodContagem = fnl.CodContagem ");
    const QString posicao = QStringLiteral("itm.CodInventario = ") + inv
                            + QStringLiteral(" and itm.Localizacao = est.LOCALIZACAO and itm.CodProduto = est.COD_PROD"
                                             " and itm.Lote = coalesce(est.LOTE, '')");
    const QString escopo = QStringLiteral(" from InventarioEndereco edr inner join ESTOQUE est on est.LOCALIZACAO = edr.Localizacao"
                                          " where edr.CodInventario = ")
                           + inv;
    const auto maximo = [&](const char *sql) { return QString::number(c.Escalar(QString::fromLatin1(sql), {}, 0).toLongLong()); };
    // Tables written in bulk are read back below: their statistics are refreshed first, as
    // the domain does, so that no statement is planned on statistics of an empty table.
    const auto estatisticas = [&](const QStringList &tabelas) {
        const QString sql = c.dialeto().atualizarEstatisticas(tabelas);
        if (!sql.isEmpty())
            c.Executar(sql);
    };

    // The counting tables too, as finishing does before it reads them.
    estatisticas({QStringLiteral("InventarioItem"), QStringLiteral("InventarioContagem"), QStringLiteral("InventarioContagemFinal"),
                  QStringLiteral("InventarioContagemEstoque")});
    c.Executar(QStringLiteral("update Inventario set Termino = ") + c.dialeto().agora()
               + QStringLiteral(", Status = 2 where CodInventario = ") + inv);
    QString base = maximo("select coalesce(max(CodInventarioItem), 0) from InventarioItem");
    c.Executar(QStringLiteral("insert into InventarioItem (CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote, DtFabricacao,"
                              " DtVencimento, QtdEstoque, Status) select ")
               + base + QStringLiteral(" + row_number() over (order by est.LOCALIZACAO, est.COD_PROD, est.LOTE), ") + inv
               + QStringLiteral(", est.COD_PROD, est.LOCALIZACAO, coalesce(est.LOTE, ''), est.DTFAB, est.DTVENCTO, est.QUANTIDADE, 2")
               + escopo + QStringLiteral(" and not exists (select 1 from InventarioItem itm where ") + posicao + u')');
    estatisticas({QStringLiteral("InventarioItem")});

    const QString colunasAjuste = QStringLiteral("insert into Ajuste (CodAjuste, CodProduto, Localizacao, Lote, DtFabricacao, DtVencimento,"
                                                 " QtdEstoque, QtdAjuste, DataHora, Usuario, TipoAjuste, Motivo) select ");
    const QString semContagem = QStringLiteral(" from InventarioItem itm where itm.CodInventario = ") + inv
                                + QStringLiteral(" and not exists (select 1 from InventarioContagemFinal f"
                                                 " where f.CodInventarioItem = itm.CodInventarioItem)");
    base = maximo("select coalesce(max(CodAjuste), 0) from Ajuste");
    c.Executar(colunasAjuste + base
               + QStringLiteral(" + row_number() over (order by itm.CodInventarioItem), itm.CodProduto, itm.Localizacao, itm.Lote,"
                                " itm.DtFabricacao, itm.DtVencimento, itm.QtdEstoque, -itm.QtdEstoque, ")
               + meiaNoite(c) + QStringLiteral(", 'bench', 1, 'Inventário'") + semContagem);
    c.Executar(QStringLiteral("insert into InventarioAjuste (CodInventarioItem, CodAjuste) select itm.CodInventarioItem, ") + base
               + QStringLiteral(" + row_number() over (order by itm.CodInventarioItem)") + semContagem);

    c.Executar(QStringLiteral("delete from ESTOQUE where LOCALIZACAO in (select Localizacao from InventarioEndereco where CodInventario = ")
               + inv + u')');
    c.Executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, COD_TIPO, QUANTIDADE, DTFAB, DTVENCTO, LOTE_VEZ, Data_e,"
                              " Usuario) select itm.CodProduto, itm.Lote, itm.Localizacao, edc.COD_TIPO, cnt.QtdContagem,"
                              " itm.DtFabricacao, itm.DtVencimento, 'N', cnt.DataHora, cnt.Usuario from InventarioItem itm")
               + contagem + QStringLiteral(" inner join ENDERECO edc on edc.LOCALIZACAO = itm.Localizacao where itm.CodInventario = ")
               + inv + QStringLiteral(" and cnt.QtdContagem > 0"));

    const QString contados = QStringLiteral(" from InventarioItem itm") + contagem + QStringLiteral(" where itm.CodInventario = ") + inv;
    base = maximo("select coalesce(max(CodAjuste), 0) from Ajuste");
    c.Executar(colunasAjuste + base
               + QStringLiteral(" + row_number() over (order by itm.CodInventarioItem), itm.CodProduto, itm.Localizacao, itm.Lote,"
                                " itm.DtFabricacao, itm.DtVencimento, itm.QtdEstoque, cnt.QtdContagem - itm.QtdEstoque, ")
               + meiaNoite(c) + QStringLiteral(", cnt.Usuario, 1, 'Inventário'") + contados);
    c.Executar(QStringLiteral("insert into InventarioAjuste (CodInventarioItem, CodAjuste) select itm.CodInventarioItem, ") + base
               + QStringLiteral(" + row_number() over (order by itm.CodInventarioItem)") + contados);

    estatisticas({QStringLiteral("Ajuste"), QStringLiteral("InventarioAjuste")});
    const QString somas = QStringLiteral("(select ajs.CodProduto, case when sum(ajs.QtdAjuste) < 0 then 2 else 3 end as CodMotivo,"
                                         " abs(sum(ajs.QtdAjuste)) as Qtd from InventarioItem itm"
                                         " inner join InventarioAjuste lig on lig.CodInventarioItem = itm.CodInventarioItem"
                                         " inner join Ajuste ajs on ajs.CodAjuste = lig.CodAjuste where itm.CodInventario = ")
                          + inv + QStringLiteral(" group by ajs.CodProduto) dif");
    c.Executar(QStringLiteral("update EstoqueSegregado as seg set Quantidade = seg.Quantidade + dif.Qtd from ") + somas
               + QStringLiteral(" where seg.Localizacao = '88888888' and seg.CodMotivo = dif.CodMotivo and seg.CodProduto = dif.CodProduto"));
    // The segregated rows already there are read once, before the insert, as the domain does.
    c.Executar(QStringLiteral("with seg as materialized (select CodMotivo, CodProduto from EstoqueSegregado"
                              " where Localizacao = '88888888')"
                              " insert into EstoqueSegregado (Localizacao, CodMotivo, CodProduto, Lote, Quantidade, Data, Usuario)"
                              " select '88888888', dif.CodMotivo, dif.CodProduto, '', dif.Qtd, ")
               + c.dialeto().agora() + QStringLiteral(", 'bench' from ") + somas
               + QStringLiteral(" where not exists (select 1 from seg where seg.CodMotivo = dif.CodMotivo and seg.CodProduto = dif.CodProduto)"));
    c.Executar(QStringLiteral("delete from EstoqueSegregado where Quantidade = 0"));
    c.Executar(QStringLiteral("delete from ESTOQUE where QUANTIDADE = 0"));

    c.Executar(QStringLiteral("update Inventario set QtdProdFinInv = (select count(distinct itm.CodProduto)") + contados
               + QStringLiteral("), QtdUnidFinInv = (select sum(cnt.QtdContagem)") + contados
               + QStringLiteral("), QtdProdFinEst = (select count(distinct COD_PROD) from ESTOQUE),"
                                " QtdUnidFinEst = (select sum(QUANTIDADE) from ESTOQUE) where CodInventario = ")
               + inv);
    c.Executar(QStringLiteral("update tbLote as lte set dtFabricacao = nov.DtFabricacao, dtVencimento = nov.DtVencimento from"
                              " (select itm.CodProduto, itm.Lote, max(itm.DtFabricacao) as DtFabricacao, max(itm.DtVencimento) as DtVencimento")
               + contados
               + QStringLiteral(" and cnt.QtdContagem > 0 group by itm.CodProduto, itm.Lote) nov"
                                " where lte.cdProduto = nov.CodProduto and lte.nmLote = nov.Lote and lte.dtVencimento <> nov.DtVencimento"));
}

// Switches off, until the end of the current transaction, the rule that keeps the newer stock
// table in step with ESTOQUE (the rollback brings it back).
void desligarRegraDeEstoque(Conexao &c)
{
    if (c.motor() == Motor::PostgreSQL) {
        c.Executar(QStringLiteral("ALTER TABLE ESTOQUE DISABLE TRIGGER USER"));
        return;
    }
    ResultSet regras = c.Abrir(QStringLiteral("select name from sqlite_master where type = 'trigger' and tbl_name = 'ESTOQUE'"));
    for (regras.First(); !regras.Eof(); regras.Next())
        c.Executar(QStringLiteral("DROP TRIGGER \"") + regras.AsString(QStringLiteral("name")) + u'"');
}

// Runs the work inside a transaction that is rolled back, so the next run starts from the
// same state; returns the time. SQLite's rollback puts the pages back as they were; on
// PostgreSQL the rows of the runs before stay behind as dead rows, which every scan and
// unique check of the next run would wade through, so they are vacuumed away first.
qint64 medirDesfazendo(Conexao &c, const std::function<void()> &trabalho)
{
    if (c.motor() == Motor::PostgreSQL)
        c.Executar(QStringLiteral("VACUUM"));
    c.Begin();
    qint64 ms = 0;
    try {
        ms = medir(trabalho);
    } catch (...) {
        c.Rollback();
        throw;
    }
    c.Rollback();
    return ms;
}

// Stock moved after the count: 1 % of the closed items' positions get one unit more, then
// the moved-positions list and the item list are timed in that state (best of R each) and
// the movement is rolled back, so the finish below starts from the counted state.
void medirEstoqueMovimentado(Conexao &c, int codigo, int repeticoes)
{
    // The generated warehouse dates some entries later today, after the counts: positions
    // of those that were left uncounted already show as moved; they are kept as counted,
    // so that the finish below can run.
    THistorico historico;
    historico.CodigoUsuario = 1;
    historico.CodigoFuncao = 67;
    const int jaMovidas = EstoqueMovimentado::ManterContagem(codigo, historico);
    qint64 melhorMovimentadas = std::numeric_limits<qint64>::max();
    qint64 melhorLista = std::numeric_limits<qint64>::max();
    qint64 melhorConferencia = std::numeric_limits<qint64>::max();
    qsizetype bloqueios = 0;
    int movidas = 0;
    int listadas = 0;
    c.Begin();
    try {
        movidas = c.ExecutarContando(QStringLiteral("update ESTOQUE set QUANTIDADE = QUANTIDADE + 1 where exists (select 1 from InventarioItem itm"
                                                    " where itm.CodInventario = :c and itm.Status = 2 and itm.CodInventarioItem % 100 = 0"
                                                    " and itm.Localizacao = ESTOQUE.LOCALIZACAO and itm.CodProduto = ESTOQUE.COD_PROD"
                                                    " and itm.Lote = coalesce(ESTOQUE.LOTE, ''))"),
                                     {{"c", codigo}});
        for (int r = 0; r < repeticoes; ++r) {
            melhorLista = std::min(melhorLista, medir([&] { TInventario::PegarItensEndereco(codigo); }));
            melhorMovimentadas =
                std::min(melhorMovimentadas, medir([&] { listadas = EstoqueMovimentado::PosicoesMovimentadas(codigo).RecordCount(); }));
            melhorConferencia =
                std::min(melhorConferencia, medir([&] { bloqueios = ConferenciaFinalizacao::ProntidaoFinalizacao(codigo, true, true).size(); }));
        }
    } catch (...) {
        c.Rollback();
        throw;
    }
    c.Rollback();
    const QString melhor = QStringLiteral(" (melhor de %1)").arg(repeticoes);
    linha(QStringLiteral("posições movimentadas") + melhor, melhorMovimentadas,
          QStringLiteral("%1 listadas, %2 movidas (%3 da carga mantidas antes)").arg(listadas).arg(movidas).arg(jaMovidas));
    linha(QStringLiteral("lista de itens, mesmo estado") + melhor, melhorLista);
    linha(QStringLiteral("conferência para finalizar") + melhor, melhorConferencia, QStringLiteral("%1 bloqueio(s)").arg(bloqueios));
    saida() << QStringLiteral("  %1 %2").arg(QStringLiteral("razão movimentadas / lista de itens"), -44)
                   .arg(static_cast<double>(melhorMovimentadas) / static_cast<double>(std::max<qint64>(1, melhorLista)), 11, 'f', 2)
            << Qt::endl;
}

// Stores the counts into a new general inventory from `estacoes` connections at once, each
// taking every estacoes-th batch of 500; prints and returns counts per second.
double contarComEstacoes(const ArmazemBench &ambiente, const std::vector<ContagemPendente> &contagens, int estacoes)
{
    TInventario inventario;
    inventario.Data = QDate::currentDate();
    inventario.Tipo = 0;
    inventario.Usuario = QStringLiteral("bench");
    const int codigo = inventario.SalvarEscopo(EscopoInventario{});
    const qint64 repeticoesAntes = Conexao::RepeticoesPorColisao();
    std::atomic<int> falhas{0};
    std::mutex trava;
    QList<double> tempos; // of each batch
    // Stations are logged in before the clock starts: it times storing, not connecting.
    std::latch conectadas(estacoes);
    std::latch largada(1);
    std::vector<std::thread> threads;
    for (int e = 0; e < estacoes; ++e)
        threads.emplace_back([&, e] {
            auto conexao = Conexao::conectar(ambiente.Dados(), QStringLiteral("estacao%1").arg(e));
            conectadas.count_down();
            largada.wait();
            const size_t passo = ContagensPorLote * static_cast<size_t>(estacoes);
            for (size_t inicio = ContagensPorLote * static_cast<size_t>(e); inicio < contagens.size(); inicio += passo) {
                const size_t fim = std::min(contagens.size(), inicio + ContagensPorLote);
                const std::vector<ContagemPendente> lote(contagens.begin() + static_cast<long>(inicio),
                                                         contagens.begin() + static_cast<long>(fim));
                // A station resends a failed batch, as its user would.
                for (;;) {
                    try {
                        QElapsedTimer relogio;
                        relogio.start();
                        TInventario::SalvarContagens(*conexao, codigo, lote, QStringLiteral("estacao%1").arg(e));
                        const std::lock_guard<std::mutex> g(trava);
                        tempos << static_cast<double>(relogio.nsecsElapsed()) / 1e6;
                        break;
                    } catch (const Erro &) {
                        ++falhas;
                    }
                }
            }
        });
    conectadas.wait();
    const qint64 ms = medir([&] {
        largada.count_down();
        for (std::thread &t : threads)
            t.join();
    });
    const double porSegundo = static_cast<double>(contagens.size()) * 1000.0 / static_cast<double>(std::max<qint64>(1, ms));
    linha(QStringLiteral("contagens com %1 estação(ões) simultâneas").arg(estacoes), ms,
          QStringLiteral("%1 contagens/s, %2 tentativas falhas, lote de uma estação: %3")
              .arg(porSegundo, 0, 'f', 0)
              .arg(falhas.load() + Conexao::RepeticoesPorColisao() - repeticoesAntes)
              .arg(Percentis(tempos)));
    return porSegundo;
}

void executar(Motor motor, int posicoes, int repeticoes, int estacoes)
{
    saida() << Qt::endl
            << QStringLiteral("bench-inventario: %1, %2 posições de estoque").arg(motor == Motor::SQLite ? QStringLiteral("SQLite")
                                                                                                      : QStringLiteral("PostgreSQL"))
                   .arg(posicoes)
            << Qt::endl;
    ArmazemBench ambiente(motor, posicoes, QStringLiteral("arvio_bench_"));
    linha(QStringLiteral("carga do armazém gerado"), ambiente.Carga());
    Conexao &c = Banco::principal();

    // 1. A general inventory: every active address.
    TInventario inventario;
    inventario.Data = QDate::currentDate();
    inventario.Tipo = 0;
    inventario.Usuario = QStringLiteral("bench");
    THistorico historico;
    historico.CodigoUsuario = 1;
    historico.CodigoFuncao = 67;
    int codigo = 0;
    const qint64 escopo = medir([&] {
        codigo = inventario.SalvarEscopo(EscopoInventario{});
        inventario.Salvar(historico);
    });
    linha(QStringLiteral("salvar escopo (tipo 0 = Geral)"), escopo,
          QString::number(c.Escalar(QStringLiteral("select count(*) from InventarioEndereco where CodInventario = :c"), {{"c", codigo}})
                              .toLongLong())
              + QStringLiteral(" endereços"));

    // 2. A count for every position, 500 per batch: one in 7 counted one unit more and one in
    //    11 two units less (both recounted to the same figure), one in 50 left uncounted.
    const std::vector<ContagemPendente> contagens = ContagensDoEscopo(codigo, [](int n, int estoque) {
        return n % 7 == 3 ? estoque + 1 : n % 11 == 5 ? std::max(0, estoque - 2) : estoque;
    });
    std::vector<ContagemPendente> recontagens;
    std::copy_if(contagens.begin(), contagens.end(), std::back_inserter(recontagens),
                 [](const ContagemPendente &p) { return p.QtdContagem != p.QtdEstoque; });
    const auto emLotes = [&](const QString &nome, const std::vector<ContagemPendente> &linhas, int inventarioDasLinhas, int porLote) {
        QList<double> tempos;
        const qint64 ms = medir([&] { tempos = SalvarEmLotes(inventarioDasLinhas, linhas, porLote); });
        linha(nome, ms,
              QStringLiteral("%1 contagens, %2 contagens/s, lote: %3")
                  .arg(linhas.size())
                  .arg(static_cast<double>(linhas.size()) * 1000.0 / static_cast<double>(std::max<qint64>(1, ms)), 0, 'f', 0)
                  .arg(Percentis(tempos)));
    };
    emLotes(QStringLiteral("contagens (lotes de 500)"), contagens, codigo, ContagensPorLote);
    emLotes(QStringLiteral("recontagens das divergentes (lotes de 500)"), recontagens, codigo, ContagensPorLote);
    // What a station stores at a time: 50 counts, into an inventory of 1 000 other addresses.
    {
        TInventario pequeno;
        pequeno.Data = QDate::currentDate();
        pequeno.Tipo = 2;
        pequeno.Usuario = QStringLiteral("bench");
        EscopoInventario escopoPequeno;
        ResultSet enderecos = c.Abrir(QStringLiteral("select distinct est.LOCALIZACAO from ESTOQUE est"
                                                     " inner join tbEndereco edr on edr.nmEndereco = est.LOCALIZACAO"
                                                     " order by est.LOCALIZACAO desc limit 1000"));
        for (enderecos.First(); !enderecos.Eof(); enderecos.Next())
            escopoPequeno.Enderecos << enderecos.AsString(QStringLiteral("LOCALIZACAO"));
        const int codigoPequeno = pequeno.SalvarEscopo(escopoPequeno);
        emLotes(QStringLiteral("contagens (lotes de 50)"), ContagensDoEscopo(codigoPequeno, [](int, int estoque) { return estoque; }),
                codigoPequeno, 50);
    }

    // 3. The item list of the workbench.
    int itens = 0;
    const qint64 lista = medir([&] { itens = TInventario::PegarItensEndereco(codigo).RecordCount(); });
    linha(QStringLiteral("lista de itens (PegarItensEndereco)"), lista, QString::number(itens) + QStringLiteral(" linhas"));
    medirEstoqueMovimentado(c, codigo, repeticoes);

    // 4. Finishing against the bare reference, alternated from the same state. The counts
    //    carry no divergence reasons: the warehouse's "ExMotivoDivergência" is switched off.
    c.Executar(QStringLiteral("update tbParametro set vlParametro = '0' where nmParametro = :pNome"),
               {{"pNome", QStringLiteral("ExMotivoDivergência")}});
    qint64 melhorDominio = std::numeric_limits<qint64>::max();
    qint64 melhorReferencia = std::numeric_limits<qint64>::max();
    qint64 melhorSemRegra = std::numeric_limits<qint64>::max();
    for (int r = 0; r < repeticoes; ++r) {
        melhorReferencia = std::min(melhorReferencia, medirDesfazendo(c, [&] { finalizarReferencia(c, codigo); }));
        melhorSemRegra = std::min(melhorSemRegra, medirDesfazendo(c, [&] {
                                      desligarRegraDeEstoque(c);
                                      finalizarReferencia(c, codigo);
                                  }));
        melhorDominio = std::min(melhorDominio,
                                 medirDesfazendo(c, [&] { FinalizacaoInventario::Finalizar(c, codigo, QStringLiteral("bench")); }));
    }
    const QString melhor = QStringLiteral(" (melhor de %1)").arg(repeticoes);
    const auto razao = [](const QString &nome, qint64 a, qint64 b) {
        saida() << QStringLiteral("  %1 %2").arg(nome, -44).arg(static_cast<double>(a) / static_cast<double>(std::max<qint64>(1, b)), 11, 'f', 2)
                << Qt::endl;
    };
    linha(QStringLiteral("finalização") + melhor, melhorDominio);
    linha(QStringLiteral("referência em SQL puro") + melhor, melhorReferencia);
    linha(QStringLiteral("referência sem a regra de estoque") + melhor, melhorSemRegra);
    razao(QStringLiteral("razão finalização / referência"), melhorDominio, melhorReferencia);
    razao(QStringLiteral("razão finalização / referência sem regra"), melhorDominio, melhorSemRegra);

    historico.CodigoFuncao = 73;
    const qint64 gravada = medir([&] { FinalizacaoInventario::Finalizar(codigo, QStringLiteral("bench"), historico); });
    const qint64 antigo = c.Escalar(QStringLiteral("select coalesce(sum(QUANTIDADE), 0) from ESTOQUE where LOCALIZACAO <> '99999999'"
                                                   " and LOCALIZACAO in (select nmEndereco from tbEndereco)"),
                                    {}, 0)
                              .toLongLong();
    const qint64 novo = c.Escalar(QStringLiteral("select coalesce(sum(qtLote), 0) from tbEstoqueProducao"), {}, 0).toLongLong();
    linha(QStringLiteral("finalização gravada"), gravada,
          antigo == novo ? QStringLiteral("estoque antigo e novo conferem (%1 unidades)").arg(antigo)
                         : QStringLiteral("ESTOQUE %1 x tbEstoqueProducao %2: DIVERGEM").arg(antigo).arg(novo));

    if (estacoes > 0) {
        const double uma = contarComEstacoes(ambiente, contagens, 1);
        const double varias = contarComEstacoes(ambiente, contagens, estacoes);
        razao(QStringLiteral("razão %1 estações / 1 estação (contagens/s)").arg(estacoes), qRound64(varias * 1000), qRound64(uma * 1000));
    }
}

}

int main(int argc, char **argv)
{
    Sistema::FixarFusoHorario();
    QCoreApplication app(argc, argv);
    OpcoesBench opcoes(QStringLiteral("bench-inventario"),
                       QStringLiteral("Mede o trabalho em massa de um inventário geral em armazéns gerados."));
    opcoes.AdicionarPosicoes({10000, 100000});
    opcoes.AdicionarMotor();
    opcoes.AdicionarInteiro(QStringLiteral("repeticoes"), QStringLiteral("Vezes que cada medida é repetida (vale a melhor)"), 3);
    opcoes.AdicionarInteiro(QStringLiteral("estacoes"),
                            QStringLiteral("Estações que gravam contagens ao mesmo tempo, medidas contra uma só (sem a opção, "
                                           "essa medida não é feita)"),
                            0);
    opcoes.Ler(app);
    const QList<int> tamanhos = opcoes.Posicoes();
    const int repeticoes = opcoes.Inteiro(QStringLiteral("repeticoes"));
    const int estacoes = opcoes.Informada(QStringLiteral("estacoes")) ? opcoes.Inteiro(QStringLiteral("estacoes")) : 0;
    const QList<Motor> motores = MotoresDoBench(opcoes.Motores(), "bench-inventario");
    if (motores.isEmpty())
        return 2;
    try {
        for (Motor motor : motores)
            for (int posicoes : tamanhos)
                executar(motor, posicoes, repeticoes, estacoes);
    } catch (const Erro &e) {
        std::fprintf(stderr, "bench-inventario: %s\n", e.what());
        return 1;
    }
    return 0;
}
