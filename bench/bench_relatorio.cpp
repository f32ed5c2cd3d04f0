// bench-relatorio: lays out and writes the PDF of a counting-sheet-like report.
//
//   bench-relatorio [--linhas N]
//
// For 10 000 and 100 000 rows (or N): the report engine (layout + PDF through QPdfWriter)
// against QPdfWriter alone writing the same text lines, boxes and rules at the same places,
// both in the same run. Prints both times, the ratio (target: at most 3x) and the peak
// resident memory of the process after each size (getrusage).

#include "DefinicaoRelatorio.h"
#include "DocumentoRelatorio.h"
#include "OpcoesBench.h"
#include "RenderizadorRelatorio.h"
#include "Sistema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <sys/resource.h>

namespace {

QTextStream &saida()
{
    static QTextStream s(stdout);
    return s;
}

qint64 cpuMs()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1000 + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1000;
}

// Wall-clock time; the CPU time of the same work goes to *cpu (the machine may be shared).
qint64 medir(const std::function<void()> &trabalho, qint64 *cpu = nullptr)
{
    const qint64 cpuAntes = cpuMs();
    QElapsedTimer t;
    t.start();
    trabalho();
    if (cpu)
        *cpu = cpuMs() - cpuAntes;
    return t.elapsed();
}

long picoMemoriaMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

ResultSet itens(int linhas)
{
    ResultSet r({Campo{QStringLiteral("CodProduto")}, Campo{QStringLiteral("Produto")}, Campo{QStringLiteral("Endereco")},
                 Campo{QStringLiteral("EnderecoPicking")}, Campo{QStringLiteral("Lote")},
                 Campo{QStringLiteral("DtVencimento"), TipoCampo::Data}});
    for (int i = 0; i < linhas; ++i)
        r.AppendRow({QString::number(100000 + i), QStringLiteral("Produto de teste número %1").arg(i),
                     QStringLiteral("01.%1.%2.A").arg(i / 1000, 3, 10, QLatin1Char('0')).arg(i % 1000, 3, 10, QLatin1Char('0')),
                     QStringLiteral("02.%1.01").arg(i % 500, 3, 10, QLatin1Char('0')), QStringLiteral("L%1").arg(i % 97),
                     QDate(2026, 1, 1).addDays(i % 700)});
    return r;
}

// The block of one item, as the counting sheet prints it.
DefinicaoRelatorio planilhaContagem(int linhas)
{
    DefinicaoRelatorio d = RelatorioPadrao(QStringLiteral("Planilha de Contagem"), QStringLiteral("Planilha de Contagem"));
    VariaveisPadrao(d, QStringLiteral("Arvio WMS - Inventário"), QStringLiteral("4.11.38.3"), QStringLiteral("Bench"));
    d.variaveis[QStringLiteral("CodInventario")] = QStringLiteral("42");
    d.variaveis[QStringLiteral("DataInv")] = QStringLiteral("13/12/2026");
    d.variaveis[QStringLiteral("TipoInv")] = QStringLiteral("Geral");
    d.cabecalhoColunas.altura = 7;
    d.cabecalhoColunas.Texto(0, 0, 50, 5, QStringLiteral("Inventário: [CodInventario]"))
        .Texto(50, 0, 50, 5, QStringLiteral("Data: [DataInv]"))
        .Texto(100, 0, 50, 5, QStringLiteral("Tipo: [TipoInv]"))
        .Texto(165, 0, 25, 5, QStringLiteral("Código"), Alinhamento::Centro)
        .Linha(0, 6, 190, 6);
    d.mestre.altura = 15;
    d.mestre.Texto(0, 1, 40, 5, QStringLiteral("Código: [CodProduto]"))
        .Texto(40, 1, 50, 5, QStringLiteral("Localização: [Endereco]"))
        .Texto(90, 1, 30, 5, QStringLiteral("Lote: [Lote]"))
        .Texto(120, 1, 45, 5, QStringLiteral("Vencimento: [DtVencimento]"))
        .Texto(0, 7, 120, 5, QStringLiteral("Produto: [Produto]"))
        .Texto(120, 7, 45, 5, QStringLiteral("Endereço: [EnderecoPicking]"))
        .Caixa(167, 1.5, 21, 12)
        .Linha(0, 14.5, 190, 14.5);
    d.DefinirConjunto(d.conjuntoMestre, itens(linhas));
    return d;
}

// The same lines written straight through QPdfWriter: no definition, no layout.
void somentePdfWriter(const ResultSet &r, const QString &caminho)
{
    QPdfWriter pdf(caminho);
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    const double k = 300 / 25.4;
    const QFont normal(QStringLiteral("Arial"), 8);
    QFont titulo(QStringLiteral("Arial"), 16);
    titulo.setBold(true);
    const QFontMetricsF fm(normal, &pdf);
    const int porPagina = 16;
    auto texto = [&](double x, double y, const QString &s) { p.drawText(QPointF(x * k, y * k + fm.ascent()), s); };
    for (int i = 0; i < r.RecordCount(); ++i) {
        const int naPagina = i % porPagina;
        if (naPagina == 0) {
            if (i > 0)
                pdf.newPage();
            p.setFont(titulo);
            texto(80, 10, QStringLiteral("ARVIO WMS"));
            texto(70, 18, QStringLiteral("Planilha de Contagem"));
            p.setFont(normal);
            texto(10, 37, QStringLiteral("Inventário: 42"));
            texto(60, 37, QStringLiteral("Data: 13/12/2026"));
            texto(110, 37, QStringLiteral("Tipo: Geral"));
            texto(10, 280, QStringLiteral("Módulo: Arvio WMS - Inventário"));
            texto(10, 284, QStringLiteral("Pág: %1").arg(i / porPagina + 1));
        }
        const double y = 44 + naPagina * 15.0;
        texto(10, y + 1, QStringLiteral("Código: ") + r.ValorEm(i, 0).toString());
        texto(50, y + 1, QStringLiteral("Localização: ") + r.ValorEm(i, 2).toString());
        texto(100, y + 1, QStringLiteral("Lote: ") + r.ValorEm(i, 4).toString());
        texto(130, y + 1, QStringLiteral("Vencimento: ") + r.ValorEm(i, 5).toDate().toString(QStringLiteral("dd/MM/yyyy")));
        texto(10, y + 7, QStringLiteral("Produto: ") + r.ValorEm(i, 1).toString());
        texto(130, y + 7, QStringLiteral("Endereço: ") + r.ValorEm(i, 3).toString());
        p.drawRect(QRectF(177 * k, (y + 1.5) * k, 21 * k, 12 * k));
        p.drawLine(QPointF(10 * k, (y + 14.5) * k), QPointF(200 * k, (y + 14.5) * k));
    }
}

}

int main(int argc, char *argv[])
{
    Sistema::FixarFusoHorario();
    QApplication app(argc, argv);
    OpcoesBench opcoes(QStringLiteral("bench-relatorio"),
                       QStringLiteral("Mede o motor de relatórios (paginação + PDF) contra o QPdfWriter sozinho."));
    opcoes.AdicionarInteiro(QStringLiteral("linhas"), QStringLiteral("Linhas do relatório (sem a opção, 10000 e 100000)"), 0);
    opcoes.Ler(app);
    const QList<int> tamanhos =
        opcoes.Informada(QStringLiteral("linhas")) ? QList<int>{opcoes.Inteiro(QStringLiteral("linhas"))} : QList<int>{10000, 100000};

    QTemporaryDir dir;
    for (const int linhas : tamanhos) {
        DefinicaoRelatorio definicao = planilhaContagem(linhas);
        qint64 cpuReferencia = 0, cpuMotor = 0;
        const qint64 referencia =
            medir([&] { somentePdfWriter(*definicao.Mestre(), dir.filePath(QStringLiteral("ref.pdf"))); }, &cpuReferencia);
        int paginas = 0;
        qint64 primeira = 0;
        const qint64 motor = medir([&] {
            DocumentoRelatorio doc(definicao);
            primeira = medir([&] { doc.Pagina(0); });
            paginas = doc.TotalPaginas();
            GerarPdf(doc, dir.filePath(QStringLiteral("motor.pdf")));
        }, &cpuMotor);
        saida() << QStringLiteral("%1 linhas, %2 páginas: motor %3 ms (CPU %4 ms; página 1 em %5 ms), "
                                  "QPdfWriter só %6 ms (CPU %7 ms), razão %8x (CPU %9x; meta <= 3x); pico de memória %10 MB\n")
                       .arg(linhas)
                       .arg(paginas)
                       .arg(motor)
                       .arg(cpuMotor)
                       .arg(primeira)
                       .arg(referencia)
                       .arg(cpuReferencia)
                       .arg(static_cast<double>(motor) / qMax<qint64>(1, referencia), 0, 'f', 2)
                       .arg(static_cast<double>(cpuMotor) / qMax<qint64>(1, cpuReferencia), 0, 'f', 2)
                       .arg(picoMemoriaMb());
        saida().flush();
    }
    return 0;
}
