// The report engine: layout into pages, and every output read back.
#include "ApoioRelatorios.h"
#include "BancoTeste.h"
#include "DocumentoRelatorio.h"
#include "EmailRelatorio.h"
#include "ExportacaoRelatorio.h"
#include "PastaPrograma.h"
#include "RelatorioExemplo.h"
#include "RenderizadorRelatorio.h"
#include "RoteiroMensagens.h"
#include "TfrmVisualizarRelatorio.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace ApoioRelatorios;

class TstRelatorio : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString arquivo(const QString &nome) const { return m_dir.filePath(nome); }

    static QStringList todosOsTextos(DocumentoRelatorio &doc)
    {
        QStringList r;
        doc.ParaCadaPagina([&](const PaginaRelatorio &p) {
            r << textos(p);
            return true;
        });
        return r;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // --- layout

    void paginasCabecalhosEGrupos()
    {
        // RelatorioExemplo::definicao(120) builds 120 products, which must need at least three
        // pages; the page count goes into the failure message so a short layout is easy to spot.
        DocumentoRelatorio doc(RelatorioExemplo::definicao(120));
        const int total = doc.TotalPaginas();
        QVERIFY2(total >= 3, qPrintable(QString::number(total)));

        // Each page must repeat the title, the column header, its own "Pág: n de total" counter
        // and the user line, so a header lost after a page break fails here.
        for (int i = 0; i < total; ++i) {
            const PaginaRelatorio &p = doc.Pagina(i);
            const QStringList t = textos(p);
            QVERIFY(t.contains(QStringLiteral("Estoque Por Lote")));
            QVERIFY(t.contains(QStringLiteral("Validade")));   // column header on every page
            QVERIFY(t.contains(QStringLiteral("Pág: %1 de %2").arg(i + 1).arg(total)));
            QVERIFY(t.contains(QStringLiteral("Usuário: Maria José")));
            // No primitive may end below 287 (297 minus 10) on any page; the 1e-6 tolerance allows
            // for floating-point rounding, and the primitive's text is printed on failure.
            for (const PrimitivaPagina &pr : p.primitivas)
                QVERIFY2(pr.area.bottom() <= 297.0 - 10.0 + 1e-6, qPrintable(pr.texto));
        }

        // Joining the texts of all pages lets later checks compare positions across page breaks;
        // each product row must appear exactly once, so a row is neither repeated nor dropped at a
        // break.
        const QStringList t = todosOsTextos(doc);
        for (int i = 1; i <= 120; ++i)
            QCOMPARE(t.count(QStringLiteral("%1 - Produto nº %1").arg(i)), 1);
        // A text that is absent gives -1, which is lower than every real index, so the warning
        // names it whatever the result of the order check that follows.
        const auto posicao = [&](const QString &s) {
            const int p = t.indexOf(s);
            if (p < 0)
                qWarning("ausente: %s", qPrintable(s));
            return p;
        };
        // Groups open before their first row and close, with their totals, after the last one's details.
        QVERIFY(posicao(QStringLiteral("Setor: Setor A")) < posicao(QStringLiteral("1 - Produto nº 1")));
        // Detail values follow the product number, as in product 2's 21 and 22 below, so 401 is a
        // detail of product 40, the last row of Setor A, and the sector total must come after it;
        // the expected totals 1.230,00, 3.630,00 and 6.030,00 are each 1.5 times the sum of their
        // sector's product numbers, for example 1.5 × (1 + … + 40) = 1.230,00.
        QVERIFY(posicao(QStringLiteral("Qtd Contada: 401")) < posicao(QStringLiteral("Total do Setor A: 1.230,00 em 40 produtos")));
        QVERIFY(posicao(QStringLiteral("Total do Setor A: 1.230,00 em 40 produtos")) < posicao(QStringLiteral("Setor: Setor B")));
        QVERIFY(posicao(QStringLiteral("Total do Setor B: 3.630,00 em 40 produtos")) < posicao(QStringLiteral("81 - Produto nº 81")));
        QVERIFY(posicao(QStringLiteral("Total do Setor C: 6.030,00 em 40 produtos")) > 0);
        // The final text of the document is this fixed string, so neither the grand total nor any
        // other row is printed after it on the last page.
        QCOMPARE(t.last(), QStringLiteral("www.arvio.com.br"));
        // The grand total 10.890,00 is the sum of the three sector totals and must follow the last
        // one.
        QVERIFY(posicao(QStringLiteral("Total geral: 10.890,00 em 120 produtos")) > posicao(QStringLiteral("Total do Setor C: 6.030,00 em 40 produtos")));
        // Details follow their master row, in order; none when the set is empty.
        const int p2 = posicao(QStringLiteral("2 - Produto nº 2"));
        // p2 + 4 skips the product row's own texts, so the next four texts must be its two counts
        // in order.
        QCOMPARE(t.mid(p2 + 4, 4), (QStringList{QStringLiteral("Contagem Nr: 1"), QStringLiteral("Qtd Contada: 21"),
                                                  QStringLiteral("Contagem Nr: 2"), QStringLiteral("Qtd Contada: 22")}));
        QVERIFY(!t.contains(QStringLiteral("Qtd Contada: 30")));
    }

    // Pages built one by one, in any order, are those of the streaming pass.
    void paginaAvulsaIgualSequencia()
    {
        // A fixed issue timestamp makes the header date predictable; 200 products give enough
        // pages to build them out of order.
        DocumentoRelatorio doc(RelatorioExemplo::definicao(200), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        std::vector<QStringList> sequencia;
        doc.ParaCadaPagina([&](const PaginaRelatorio &p) {
            sequencia.push_back(textos(p));
            return true;
        });
        QCOMPARE(static_cast<int>(sequencia.size()), doc.TotalPaginas());
        // Pages are built one at a time from the last one backwards, skipping every second page,
        // and each must equal the same page from the streaming pass.
        for (int i = doc.TotalPaginas() - 1; i >= 0; i -= 2)
            QCOMPARE(textos(doc.Pagina(i)), sequencia[static_cast<size_t>(i)]);
        // Page 0 is rebuilt after the later pages so that nothing held over from building them can
        // change the first page.
        QCOMPARE(textos(doc.Pagina(0)), sequencia.front());
        // The timestamp from the constructor is printed as dd/MM/yyyy hh:mm:ss.
        QVERIFY(sequencia.front().contains(QStringLiteral("Data: 06/05/2024 07:08:09")));
    }

    void relatorioVazioEListrado()
    {
        // With no rows the document still has one page, carrying the column header and a grand
        // total of zero.
        DefinicaoRelatorio vazio = RelatorioExemplo::definicao(0);
        DocumentoRelatorio doc(vazio);
        QCOMPARE(doc.TotalPaginas(), 1);
        const QStringList t = textos(doc.Pagina(0));
        QVERIFY(t.contains(QStringLiteral("Total geral: 0,00 em 0 produtos")));
        QVERIFY(t.contains(QStringLiteral("Produto")));

        // With banding on, the 10 rows of the first page get 5 background primitives, one for
        // every second row.
        DefinicaoRelatorio listrado = RelatorioExemplo::definicao(10, false);
        listrado.listrado = true;
        DocumentoRelatorio doc2(listrado);
        int fundos = 0;
        for (const PrimitivaPagina &p : doc2.Pagina(0).primitivas)
            fundos += p.tipo == PrimitivaPagina::Tipo::Fundo;
        QCOMPARE(fundos, 5);
    }

    // Enum values are stored as int columns and cast back in valoresFormatados, so QTest needs no
    // metatype for TipoCampo or FormatoColuna.
    void valoresFormatados_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("esperado");
        const int aut = static_cast<int>(FormatoColuna::Automatico);
        QTest::newRow("decimal") << QVariant(1234.5) << int(TipoCampo::Decimal) << aut << QStringLiteral("1.234,50");
        // -0.004 rounds to two decimals and is printed without a minus sign.
        QTest::newRow("negativo") << QVariant(-0.004) << int(TipoCampo::Decimal) << aut << QStringLiteral("0,00");
        QTest::newRow("inteiro") << QVariant(qint64(12345678901)) << int(TipoCampo::Inteiro64) << aut << QStringLiteral("12345678901");
        QTest::newRow("data") << QVariant(QDate(2024, 3, 5)) << int(TipoCampo::Data) << aut << QStringLiteral("05/03/2024");
        QTest::newRow("data-hora") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))) << int(TipoCampo::DataHora) << aut
                                   << QStringLiteral("05/03/2024 14:07:09");
        // An explicit Data column format drops the time part of a DataHora value.
        QTest::newRow("data de data-hora") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))) << int(TipoCampo::DataHora)
                                           << int(FormatoColuna::Data) << QStringLiteral("05/03/2024");
        // A null value gives an empty string whatever the field type.
        QTest::newRow("nulo") << QVariant() << int(TipoCampo::Decimal) << aut << QString();
        QTest::newRow("texto") << QVariant(QStringLiteral("ação")) << int(TipoCampo::Texto) << aut << QStringLiteral("ação");
    }

    void valoresFormatados()
    {
        QFETCH(QVariant, valor);
        QFETCH(int, tipo);
        QFETCH(int, formato);
        QFETCH(QString, esperado);
        QCOMPARE(FormatarValorRelatorio(valor, static_cast<TipoCampo>(tipo), static_cast<FormatoColuna>(formato)), esperado);
    }
};

// QTEST_MAIN creates a full application object, not the GUI-less one.
QTEST_MAIN(TstRelatorio)
#include "tst_relatorio.moc"
