// bench-ciclica: times cycle counting on a generated warehouse: the classes from picking,
// the due list and the day's plan, first with no count in the history, then after a
// general inventory of every position was counted and finished (every address then has a
// last count to find).
//
//   bench-ciclica [--posicoes N] [--motor sqlite|postgresql]
//
// Without --motor SQLite always runs and PostgreSQL runs when ARVIO_TEST_PG names a server.

#include "ArmazemBench.h"
#include "ContagemCiclica.h"
#include "Erro.h"
#include "FinalizacaoInventario.h"
#include "InventarioCodigos.h"
#include "OpcoesBench.h"
#include "TInventario.h"
#include "THistorico.h"
#include "TdmPrincipal.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

void etapas(const QString &quando)
{
    const ParametrosCiclica parametros;
    ResultSet vencimentos;
    const qint64 msVencimentos = medir([&] { vencimentos = ContagemCiclica::ListarVencimentos(parametros, {}); });
    vencimentos.First();
    linha(QStringLiteral("vencimentos (10 000 primeiros) ") + quando, msVencimentos,
          QStringLiteral("%1 endereços com estoque").arg(vencimentos.IsEmpty() ? 0 : vencimentos.AsInteger(QStringLiteral("Total"))));
    PlanoDoDia plano;
    const qint64 msPlano = medir([&] { plano = ContagemCiclica::MontarPlano(parametros); });
    linha(QStringLiteral("plano do dia ") + quando, msPlano,
          QStringLiteral("%1 no plano, %2 fora").arg(plano.Enderecos.RecordCount()).arg(plano.Ignorados.RecordCount()));
}

void executar(Motor motor, int posicoes)
{
    saida() << Qt::endl
            << QStringLiteral("bench-ciclica: %1, %2 posições de estoque")
                   .arg(motor == Motor::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"))
                   .arg(posicoes)
            << Qt::endl;
    ArmazemBench armazem(motor, posicoes, QStringLiteral("arvio_bench_ciclica_"));
    saida() << QStringLiteral("  carga do armazém gerado: %1 ms; %2 endereços com estoque, %3 em inventário aberto")
                   .arg(armazem.Carga())
                   .arg(Banco::principal().Escalar(QStringLiteral("select count(distinct cdEndereco) from tbEstoqueProducao where qtLote > 0")).toInt())
                   .arg(Banco::principal().Escalar(QStringLiteral("select count(distinct ie.Localizacao) from InventarioEndereco ie"
                                                                  " inner join Inventario inv on inv.CodInventario = ie.CodInventario"
                                                                  " where inv.Status in (0, 1)")).toInt())
            << Qt::endl;
    THistorico historico;
    historico.CodigoUsuario = 1;
    historico.CodigoFuncao = 75;
    linha(QStringLiteral("classes"), medir([&] { ContagemCiclica::CalcularClasses({}, historico); }));
    etapas(QStringLiteral("sem contagens"));

    TInventario geral;
    geral.Data = QDate::currentDate();
    geral.Tipo = InventarioCodigos::TipoGeral;
    geral.Usuario = QStringLiteral("bench");
    const int codigo = geral.SalvarEscopo(EscopoInventario{});
    // One position in ten is found one unit over, and confirmed by a second count.
    const auto contado = [](int n, int estoque) { return n % 10 == 0 ? estoque + 1 : estoque; };
    const std::vector<ContagemPendente> contagens = ContagensDoEscopo(codigo, contado);
    std::vector<ContagemPendente> recontagens;
    for (const ContagemPendente &c : contagens)
        if (c.QtdContagem != c.QtdEstoque)
            recontagens.push_back(c);
    SalvarEmLotes(codigo, contagens);
    SalvarEmLotes(codigo, recontagens);
    // The generated warehouse asks a reason for every divergence: not here.
    Banco::principal().Executar(QStringLiteral("update tbParametro set vlParametro = '0' where nmParametro like 'ExMotivoDiverg%'"));
    FinalizacaoInventario::Finalizar(Banco::principal(), codigo, QStringLiteral("bench"));
    etapas(QStringLiteral("após um inventário geral"));
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    OpcoesBench opcoes(QStringLiteral("bench-ciclica"),
                       QStringLiteral("Mede as classes, os vencimentos e o plano do dia da contagem cíclica num armazém gerado."));
    opcoes.AdicionarPosicoes({100000});
    opcoes.AdicionarMotor();
    opcoes.Ler(app);
    const QList<Motor> motores = MotoresDoBench(opcoes.Motores(), "bench-ciclica");
    if (motores.isEmpty())
        return 2;
    try {
        for (Motor motor : motores)
            executar(motor, opcoes.Posicoes().constFirst());
    } catch (const Erro &e) {
        std::fprintf(stderr, "bench-ciclica: %s\n", e.what());
        return 1;
    }
    return 0;
}
