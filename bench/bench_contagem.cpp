// bench-contagem: times the lookups the count entry makes while a count is typed, on a
// generated warehouse.
//
//   bench-contagem [--posicoes N] [--motor sqlite|postgresql] [--consultas Q]
//
// For each engine: generate a warehouse of N stock positions (100 000 by default), then run
// each lookup Q times (200 by default) over stock positions and bar codes spread across the
// warehouse: the product by its code, the product by a bar code, the address with the
// product's lots there, and the stock of those lots. Prints the median, the 95th percentile
// and the worst time of each. Without --motor SQLite always runs and PostgreSQL runs when
// ARVIO_TEST_PG names a server ("host=... port=... user=... password=...").

#include "ArmazemBench.h"
#include "Conexao.h"
#include "DadosDemo.h"
#include "DataLink.h"
#include "Erro.h"
#include "Esquema.h"
#include "Log.h"
#include "OpcoesBench.h"
#include "PastaPrograma.h"
#include "RelogioSistema.h"
#include "Sistema.h"
#include "TInventario.h"
#include "TdmPrincipal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

struct Posicao
{
    QString produto;
    QString endereco;
};

// Every step-th row of a query, as text.
std::vector<QStringList> amostra(const QString &sql, int quantas)
{
    ResultSet rs = Banco::principal().Abrir(sql);
    std::vector<QStringList> linhas;
    const int passo = std::max(1, rs.RecordCount() / std::max(1, quantas));
    for (int i = 0; i < rs.RecordCount() && static_cast<int>(linhas.size()) < quantas; i += passo) {
        rs.SetRecNo(i);
        QStringList valores;
        for (int c = 0; c < rs.CampoCount(); ++c)
            valores << rs.Valor(c).toString();
        linhas.push_back(valores);
    }
    return linhas;
}

// Runs the lookup once per sample (after one untimed warm-up call) and prints its figures.
void medir(const QString &nome, int amostras, const std::function<int(int)> &consulta)
{
    consulta(0);
    std::vector<double> ms;
    int linhas = 0;
    for (int i = 0; i < amostras; ++i) {
        QElapsedTimer t;
        t.start();
        linhas += consulta(i);
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const auto percentil = [&](double p) { return ms[std::min(ms.size() - 1, static_cast<size_t>(p * static_cast<double>(ms.size())))]; };
    saida() << QStringLiteral("  %1 mediana %2 ms   p95 %3 ms   pior %4 ms   (%5 linhas em %6 consultas)")
                   .arg(nome, -40)
                   .arg(percentil(0.5), 7, 'f', 2)
                   .arg(percentil(0.95), 7, 'f', 2)
                   .arg(ms.back(), 7, 'f', 2)
                   .arg(linhas)
                   .arg(amostras)
            << Qt::endl;
}

void executar(Motor motor, int posicoes, int consultas)
{
    saida() << Qt::endl
            << QStringLiteral("bench-contagem: %1, %2 posições de estoque")
                   .arg(motor == Motor::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"))
                   .arg(posicoes)
            << Qt::endl;
    ArmazemBench armazem(motor, posicoes, QStringLiteral("arvio_bench_contagem_"));
    saida() << QStringLiteral("  carga do armazém gerado: %1 ms").arg(armazem.Carga()) << Qt::endl;

    const std::vector<QStringList> estoque = amostra(QStringLiteral("select est.COD_PROD, est.LOCALIZACAO from ESTOQUE est"
                                                                    " order by est.LOCALIZACAO, est.COD_PROD"),
                                                     consultas);
    const std::vector<QStringList> barras = amostra(QStringLiteral("select nmEAN from tbProdutoEAN order by CdEan"), consultas);
    if (estoque.empty() || barras.empty())
        throw Erro(QStringLiteral("armazém gerado sem estoque ou sem códigos de barras"));
    const auto posicao = [&](int i) { return estoque[static_cast<size_t>(i) % estoque.size()]; };

    medir(QStringLiteral("produto pelo código"), consultas, [&](int i) {
        const QString codigo = posicao(i).at(0);
        return TInventario::PesquisarProdutoContagem(codigo, codigo).RecordCount();
    });
    medir(QStringLiteral("produto pelo código de barras"), consultas, [&](int i) {
        const QString ean = barras[static_cast<size_t>(i) % barras.size()].at(0);
        return TInventario::PesquisarProdutoContagem(ean, ean).RecordCount();
    });
    medir(QStringLiteral("endereço e lotes do produto"), consultas, [&](int i) {
        return TInventario::PesquisarLocalizacaoContagem(posicao(i).at(0), posicao(i).at(1)).RecordCount();
    });
    medir(QStringLiteral("estoque dos lotes no endereço"), consultas, [&](int i) {
        return TInventario::PesquisarEstoqueContagem(posicao(i).at(0), posicao(i).at(1)).RecordCount();
    });
}

}

int main(int argc, char **argv)
{
    Sistema::FixarFusoHorario();
    QCoreApplication app(argc, argv);
    OpcoesBench opcoes(QStringLiteral("bench-contagem"),
                       QStringLiteral("Mede as consultas feitas enquanto uma contagem é digitada, num armazém gerado."));
    opcoes.AdicionarPosicoes({100000});
    opcoes.AdicionarMotor();
    opcoes.AdicionarInteiro(QStringLiteral("consultas"), QStringLiteral("Vezes que cada consulta é feita"), 200);
    opcoes.Ler(app);
    const int posicoes = opcoes.Posicoes().constFirst();
    const int consultas = opcoes.Inteiro(QStringLiteral("consultas"));
    const QList<Motor> motores = MotoresDoBench(opcoes.Motores(), "bench-contagem");
    if (motores.isEmpty())
        return 2;
    try {
        for (Motor motor : motores)
            executar(motor, posicoes, consultas);
    } catch (const Erro &e) {
        std::fprintf(stderr, "bench-contagem: %s\n", e.what());
        return 1;
    }
    return 0;
}
