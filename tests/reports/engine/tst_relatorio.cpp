// The report engine alone (no window code): layout into pages, and every output read back.
#include "../ApoioRelatorios.h"
#include "ArquivoSeguro.h"
#include "BancoTeste.h"
#include "Erro.h"
#include "DocumentoRelatorio.h"
#include "EmailRelatorio.h"
#include "ExportacaoRelatorio.h"
#include "PastaPrograma.h"
#include "../RelatorioExemplo.h"
#include "RenderizadorRelatorio.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace ApoioRelatorios;

// Each test builds a DocumentoRelatorio, mostly from RelatorioExemplo. Layout tests inspect the
// page primitives directly. Output tests write a file into m_dir and read it back through external
// tools run by executar (pdftotext, unzip) or through Qt readers.
class TstRelatorio : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Every output lands in the fixture's temporary directory, which goes away with the fixture.
    QString arquivo(const QString &nome) const { return m_dir.filePath(nome); }

    // Collects the texts of all pages in order through the streaming pass; the callback returns
    // true each time, so every page is visited.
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
        // 120 rows give three sectors of 40 products, each product with 0 to 2 counts.
        DocumentoRelatorio doc(RelatorioExemplo::definicao(120));
        const int total = doc.TotalPaginas();
        QVERIFY2(total >= 3, qPrintable(QString::number(total)));

        for (int i = 0; i < total; ++i) {
            const PaginaRelatorio &p = doc.Pagina(i);
            const QStringList t = textos(p);
            QVERIFY(t.contains(QStringLiteral("Estoque Por Lote")));
            QVERIFY(t.contains(QStringLiteral("Validade")));   // column header on every page
            // Every page carries the final page count, so the total must be known before the first
            // page is drawn.
            QVERIFY(t.contains(QStringLiteral("Pág: %1 de %2").arg(i + 1).arg(total)));
            QVERIFY(t.contains(QStringLiteral("Usuário: Maria José")));
            // No primitive may end below 287, that is 297 less 10; the small tolerance absorbs
            // floating-point rounding.
            for (const PrimitivaPagina &pr : p.primitivas)
                QVERIFY2(pr.area.bottom() <= 297.0 - 10.0 + 1e-6, qPrintable(pr.texto));
        }

        const QStringList t = todosOsTextos(doc);
        // Each product line appears exactly once across all pages, so page breaks neither repeat
        // nor lose a row.
        for (int i = 1; i <= 120; ++i)
            QCOMPARE(t.count(QStringLiteral("%1 - Produto nº %1").arg(i)), 1);
        const auto posicao = [&](const QString &s) {
            const int p = t.indexOf(s);
            if (p < 0)
                qWarning("ausente: %s", qPrintable(s));
            return p;
        };
        // Groups open before their first row and close, with their totals, after the last one's details.
        QVERIFY(posicao(QStringLiteral("Setor: Setor A")) < posicao(QStringLiteral("1 - Produto nº 1")));
        // 401 is the only count of product 40 (40 % 3 = 1, 40 × 10 + 1), the last row of sector A.
        // The footer must therefore come after that row's details. 1.5 × 820 = 1230 shows with a
        // dot for thousands and a comma for decimals.
        QVERIFY(posicao(QStringLiteral("Qtd Contada: 401")) < posicao(QStringLiteral("Total do Setor A: 1.230,00 em 40 produtos")));
        QVERIFY(posicao(QStringLiteral("Total do Setor A: 1.230,00 em 40 produtos")) < posicao(QStringLiteral("Setor: Setor B")));
        // Sector B sums codes 41–80: 1.5 × 2420 = 3630, and its footer precedes row 81, the first
        // of sector C.
        QVERIFY(posicao(QStringLiteral("Total do Setor B: 3.630,00 em 40 produtos")) < posicao(QStringLiteral("81 - Produto nº 81")));
        QVERIFY(posicao(QStringLiteral("Total do Setor C: 6.030,00 em 40 produtos")) > 0);
        // The last text of the document belongs to the page frame, so the frame is laid out after
        // the summary on the final page.
        QCOMPARE(t.last(), QStringLiteral("www.arvio.com.br"));
        // 1230 + 3630 + 6030 = 10890, shown after the last group footer.
        QVERIFY(posicao(QStringLiteral("Total geral: 10.890,00 em 120 produtos")) > posicao(QStringLiteral("Total do Setor C: 6.030,00 em 40 produtos")));
        // Details follow their master row, in order; none when the set is empty.
        const int p2 = posicao(QStringLiteral("2 - Produto nº 2"));
        // A product row is four texts (product, validity, stock, sector), so p2 + 4 is the first
        // detail. Product 2 has 2 % 3 = 2 counts: 21 and 22.
        QCOMPARE(t.mid(p2 + 4, 4), (QStringList{QStringLiteral("Contagem Nr: 1"), QStringLiteral("Qtd Contada: 21"),
                                                  QStringLiteral("Contagem Nr: 2"), QStringLiteral("Qtd Contada: 22")}));
        // Product 3 has 3 % 3 = 0 counts; 30 could only come from a count numbered 0, which
        // contagens never makes.
        QVERIFY(!t.contains(QStringLiteral("Qtd Contada: 30")));
    }

    // Pages built one by one, in any order, are those of the streaming pass.
    void paginaAvulsaIgualSequencia()
    {
        // A fixed timestamp makes the header's date text predictable.
        DocumentoRelatorio doc(RelatorioExemplo::definicao(200), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        std::vector<QStringList> sequencia;
        doc.ParaCadaPagina([&](const PaginaRelatorio &p) {
            sequencia.push_back(textos(p));
            return true;
        });
        QCOMPARE(static_cast<int>(sequencia.size()), doc.TotalPaginas());
        // Walking backwards two at a time builds each page right after a later, unrelated one, so
        // a page can't lean on the page built just before it; page 0 is checked last for the same
        // reason.
        for (int i = doc.TotalPaginas() - 1; i >= 0; i -= 2)
            QCOMPARE(textos(doc.Pagina(i)), sequencia[static_cast<size_t>(i)]);
        QCOMPARE(textos(doc.Pagina(0)), sequencia.front());
        // The timestamp is shown day first, with seconds.
        QVERIFY(sequencia.front().contains(QStringLiteral("Data: 06/05/2024 07:08:09")));
    }

    void relatorioVazioEListrado()
    {
        // Zero rows: one page still comes out, with the column headers and a zeroed summary.
        DefinicaoRelatorio vazio = RelatorioExemplo::definicao(0);
        DocumentoRelatorio doc(vazio);
        QCOMPARE(doc.TotalPaginas(), 1);
        const QStringList t = textos(doc.Pagina(0));
        QVERIFY(t.contains(QStringLiteral("Total geral: 0,00 em 0 produtos")));
        QVERIFY(t.contains(QStringLiteral("Produto")));

        // Ten flat rows all fit on page 0; five backgrounds for ten rows means alternate rows are
        // striped, and the group bands get none.
        DefinicaoRelatorio listrado = RelatorioExemplo::definicao(10, false);
        listrado.listrado = true;
        DocumentoRelatorio doc2(listrado);
        int fundos = 0;
        for (const PrimitivaPagina &p : doc2.Pagina(0).primitivas)
            fundos += p.tipo == PrimitivaPagina::Tipo::Fundo;
        QCOMPARE(fundos, 5);
    }

    // --- outputs read back

    void pdfTemTituloRodapeELinhas()
    {
        DocumentoRelatorio doc(RelatorioExemplo::definicao(120));
        const QString pdf = arquivo(QStringLiteral("exemplo.pdf"));
        QVERIFY(GerarPdf(doc, pdf));
        // The "-" argument makes pdftotext write to standard output.
        const QString texto = QString::fromUtf8(executar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
        for (const QString &esperado :
             {QStringLiteral("Estoque Por Lote"), QStringLiteral("TORVAN WMS"), QStringLiteral("Módulo: Arvio WMS - Inventário"),
              QStringLiteral("Versão: 4.11.38.3"), QStringLiteral("Usuário: Maria José"), QStringLiteral("1 - Produto nº 1"),
              QStringLiteral("120 - Produto nº 120"), QStringLiteral("Total geral: 10.890,00 em 120 produtos"),
              QStringLiteral("Pág: 1 de %1").arg(doc.TotalPaginas())})
            QVERIFY2(texto.contains(esperado), qPrintable(esperado));
        // The user variable must appear as plain text, not wrapped in the quotes of a string
        // literal.
        QVERIFY(!texto.contains(QStringLiteral("'Maria José'")));
        // pdftotext ends every page with a form feed, so their count equals the page count.
        QCOMPARE(texto.count(QLatin1Char('\f')), doc.TotalPaginas());
    }

    // A right-aligned number and the left-aligned text of the next column keep a gap: the
    // rows read back whole, word by word.
    void colunasSeparadas()
    {
        // Three rows give one product per sector ((i - 1) × 3 / 3 = i - 1), and no details.
        DocumentoRelatorio doc(RelatorioExemplo::definicao(3, false));
        const std::vector<PrimitivaPagina> &primitivas = doc.Pagina(0).primitivas;
        // Both lines are located by one known text each; every other text on those lines shares
        // the same top.
        QList<double> linhasDeColunas;   // the column header's line and the first row's
        for (const PrimitivaPagina &p : primitivas)
            if (p.texto == QStringLiteral("Validade") || p.texto == QStringLiteral("1 - Produto nº 1"))
                linhasDeColunas << p.area.top();
        QCOMPARE(linhasDeColunas.size(), 2);
        // Every ordered pair of texts on those two lines must leave at least 1.5 between the right
        // edge of the left one and the left edge of the right one; adjacent pairs are the ones
        // that matter.
        for (const PrimitivaPagina &a : primitivas)
            for (const PrimitivaPagina &b : primitivas)
                if (a.tipo == PrimitivaPagina::Tipo::Texto && b.tipo == PrimitivaPagina::Tipo::Texto && a.area.top() == b.area.top()
                    && linhasDeColunas.contains(a.area.top()) && a.area.left() < b.area.left())
                    QVERIFY2(b.area.left() - a.area.right() >= 1.5 - 1e-9, qPrintable(a.texto + u'|' + b.texto));
        const QString pdf = arquivo(QStringLiteral("colunas.pdf"));
        QVERIFY(GerarPdf(doc, pdf));
        QStringList linhas;
        // -layout keeps each row on one line, and simplified() turns the padding into single
        // spaces, so a row reads as plain words.
        for (const QString &l : QString::fromUtf8(executar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))
                                    .split(u'\n'))
            linhas << l.simplified();
        // Row 1 shows stock 1.5 as 1,50; row 3 is in sector C.
        for (const QString &esperada : {QStringLiteral("Produto Validade Estoque Setor"), QStringLiteral("1 - Produto nº 1 02/01/2025 1,50 Setor A"),
                                        QStringLiteral("3 - Produto nº 3 04/01/2025 4,50 Setor C")})
            QVERIFY2(linhas.contains(esperada), qPrintable(esperada + QStringLiteral("\n---\n") + linhas.join(u'\n')));
    }

    // Printing goes through QPrinter and keeps the chosen page range.
    void impressaoComIntervalo()
    {
        DocumentoRelatorio doc(RelatorioExemplo::definicao(120));
        // Printing into a PDF file lets the print path be read back without a real printer.
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(arquivo(QStringLiteral("impresso.pdf")));
        impressora.setPrintRange(QPrinter::PageRange);
        // Pages 2 and 3 only: two form feeds, the page numbers keep the full total, and page 1
        // never appears.
        impressora.setFromTo(2, 3);
        QVERIFY(Imprimir(doc, impressora));
        const QString texto = QString::fromUtf8(executar(QStringLiteral("pdftotext"), {arquivo(QStringLiteral("impresso.pdf")), QStringLiteral("-")}));
        QCOMPARE(texto.count(QLatin1Char('\f')), 2);
        QVERIFY(texto.contains(QStringLiteral("Pág: 2 de %1").arg(doc.TotalPaginas())));
        QVERIFY(texto.contains(QStringLiteral("Pág: 3 de %1").arg(doc.TotalPaginas())));
        QVERIFY(!texto.contains(QStringLiteral("Pág: 1 de")));
    }

    void xlsxCelulasTipadas()
    {
        const QString xlsx = arquivo(QStringLiteral("exemplo.xlsx"));
        QVERIFY(ExportarXlsx(RelatorioExemplo::definicao(3, false), xlsx));
        // unzip -p extracts the sheet to standard output without writing files.
        const QByteArray folha = executar(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(!folha.isEmpty());
        // cell -> (type attribute, value or inline text)
        QMap<QString, QPair<QString, QString>> celulas;
        // Each c element sets the current cell reference and its t attribute; the next v element,
        // or t element for inline text, records the value under that cell.
        QXmlStreamReader x(folha);
        QString atual, tipo;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("c")) {
                atual = x.attributes().value(QLatin1String("r")).toString();
                tipo = x.attributes().value(QLatin1String("t")).toString();
            } else if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
                celulas[atual] = {tipo, x.readElementText()};
            }
        }
        QVERIFY2(!x.hasError(), qPrintable(x.errorString()));
        // Texts are written as inline strings; numbers and dates carry no t attribute, so they
        // stay numeric.
        const QString texto = QStringLiteral("inlineStr");
        QCOMPARE(celulas.value(QStringLiteral("A1")), qMakePair(texto, QStringLiteral("Produto")));
        QCOMPARE(celulas.value(QStringLiteral("C1")), qMakePair(texto, QStringLiteral("Estoque")));
        QCOMPARE(celulas.value(QStringLiteral("A2")), qMakePair(texto, QStringLiteral("1 - Produto nº 1")));
        // The date is stored as a serial number and displayed through a day-first number format,
        // checked in styles.xml below.
        QCOMPARE(celulas.value(QStringLiteral("B2")), qMakePair(QString(), QStringLiteral("45659")));   // 02/01/2025
        // Row 2's stock 2 × 1.5 = 3 is written without decimals, row 3's as 4.5. Row 1 holds the
        // headers and rows 2–4 the data; there is no row 5, so the summary is not exported as
        // cells.
        QCOMPARE(celulas.value(QStringLiteral("C3")), qMakePair(QString(), QStringLiteral("3")));
        QCOMPARE(celulas.value(QStringLiteral("C4")), qMakePair(QString(), QStringLiteral("4.5")));
        QCOMPARE(celulas.value(QStringLiteral("D4")), qMakePair(texto, QStringLiteral("Setor C")));
        QVERIFY(!celulas.contains(QStringLiteral("A5")));
        const QByteArray estilos = executar(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/styles.xml")});
        QVERIFY(estilos.contains("dd/mm/yyyy"));
    }

    void csvByteAByte()
    {
        // A definition without groups or bands: the data covers a separator inside text, embedded
        // quotes, a line break, symbols outside Latin-1, a null date, and negative and zero
        // numbers.
        DefinicaoRelatorio d;
        d.titulo = QStringLiteral("Exportação");
        d.colunas = {{QStringLiteral("Código"), QStringLiteral("Codigo"), 20},
                     {QStringLiteral("Nome & Razão"), QStringLiteral("Nome"), 60},
                     {QStringLiteral("Qtd"), QStringLiteral("Qtd"), 20, FormatoColuna::Decimal},
                     {QStringLiteral("Data"), QStringLiteral("Data"), 20}};
        ResultSet r({Campo{QStringLiteral("Codigo"), TipoCampo::Inteiro}, Campo{QStringLiteral("Nome")},
                     Campo{QStringLiteral("Qtd"), TipoCampo::Decimal}, Campo{QStringLiteral("Data"), TipoCampo::Data}});
        r.AppendRow({1, QStringLiteral("Café; açúcar"), 2.5, QDate(2024, 3, 5)});
        r.AppendRow({2, QStringLiteral("Diz \"olá\""), -1, QVariant()});
        r.AppendRow({3, QStringLiteral("Linha 1\nLinha 2"), 1234.5, QDate(2023, 12, 31)});
        r.AppendRow({4, QStringLiteral("Símbolo ✓ e €"), 0, QDate(2024, 1, 1)});
        d.DefinirConjunto(d.conjuntoMestre, r);
        const QString csv = arquivo(QStringLiteral("exemplo.csv"));
        QFile antigo(csv);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        // If the export only overwrote the start of the old file, the trailing x's would remain
        // and the byte comparison would fail.
        antigo.write(QByteArray(4096, 'x'));   // an older, longer file is replaced whole
        antigo.close();
        QVERIFY(ExportarCsv(d, csv));

        // The expected bytes live in a golden file under the directory given by ARVIO_TESTES_DIR.
        QFile gravado(csv), golden(QStringLiteral(ARVIO_TESTES_DIR "/reports/golden/relatorio.csv"));
        QVERIFY(gravado.open(QIODevice::ReadOnly));
        QVERIFY2(golden.open(QIODevice::ReadOnly), "golden ausente");
        QCOMPARE(gravado.readAll(), golden.readAll());
    }

    void htmlEJpegBemFormados()
    {
        DocumentoRelatorio doc(RelatorioExemplo::definicao(120));
        const QString html = arquivo(QStringLiteral("exemplo.html"));
        QVERIFY(ExportarHtml(doc, html));
        QFile f(html);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Reading the HTML as XML requires it to be well-formed; each element of class pagina
        // counts as one page.
        QXmlStreamReader x(&f);
        int paginas = 0;
        QStringList textos;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.attributes().value(QLatin1String("class")) == QLatin1String("pagina"))
                ++paginas;
            // Non-blank character runs, with entities already decoded by the reader.
            if (x.isCharacters() && !x.isWhitespace())
                textos << x.text().toString();
        }
        QVERIFY2(!x.hasError(), qPrintable(x.errorString()));
        QCOMPARE(paginas, doc.TotalPaginas());
        QVERIFY(textos.contains(QStringLiteral("Total do Setor A: 1.230,00 em 40 produtos")));
        QVERIFY(textos.contains(QStringLiteral("Usuário: Maria José")));

        // One JPEG per page; the pages after the first get an _N suffix before the extension.
        const QStringList jpegs = GerarJpeg(doc, arquivo(QStringLiteral("exemplo.jpg")), 100);
        QCOMPARE(jpegs.size(), doc.TotalPaginas());
        QCOMPARE(QFileInfo(jpegs.at(1)).fileName(), QStringLiteral("exemplo_2.jpg"));
        for (const QString &j : jpegs) {
            QImage imagem;
            QVERIFY2(imagem.load(j, "JPEG"), qPrintable(j));
            // 210 mm and 297 mm at 100 dpi give 826.8 and 1169.3 pixels, rounded to 827 × 1169.
            QCOMPARE(imagem.size(), QSize(827, 1169));   // A4 at 100 dpi
        }
    }

    // Cancelling any export leaves no file: the PDF and HTML are never committed, the pages
    // of a JPEG export already written are removed.
    void exportacaoCancelada_data()
    {
        QTest::addColumn<int>("formato");
        QTest::newRow("pdf") << int(FormatoExportacao::Pdf);
        QTest::newRow("html") << int(FormatoExportacao::Html);
        QTest::newRow("jpeg") << int(FormatoExportacao::Jpeg);
    }
    void exportacaoCancelada()
    {
        QFETCH(int, formato);
        // A fresh directory per row means anything left behind by one format can't hide in the
        // other rows.
        QTemporaryDir pasta;
        DocumentoRelatorio doc(RelatorioExemplo::definicao(120));
        QVERIFY(doc.TotalPaginas() >= 3);
        int chamadas = 0;
        // The callback returns true on the first call (1 < 2) and false on the second, so the
        // export stops after its second progress report.
        const auto aposDuasPaginas = [&](int, int) { return ++chamadas < 2; };
        QVERIFY(!Exportar(doc, FormatoExportacao(formato), pasta.filePath(QStringLiteral("cancelado.x")), aposDuasPaginas));
        QCOMPARE(chamadas, 2);
        // Even the JPEG row, whose first pages were already on disk, must leave the directory
        // empty.
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList());
    }

    // Every export writes through one helper: a whole file or none, with the file and the reason.
    void arquivoSeguro()
    {
        const QString caminho = arquivo(QStringLiteral("seguro.txt"));
        // Gravar writes a whole file in one step.
        ArquivoSeguro::Gravar(caminho, "antigo");
        {
            ArquivoSeguro a(caminho);
            // The object is destroyed after writing without being confirmed, so the old content
            // must survive.
            a.Escrever("novo");
        }   // never confirmed: the old file stays
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("antigo"));
        const QString semPasta = arquivo(QStringLiteral("nao-existe/x.txt"));
        // A missing folder makes Gravar throw Erro, whose message starts with the quoted path and
        // is followed by the reason.
        try {
            ArquivoSeguro::Gravar(semPasta, "x");
            QFAIL("sem erro");
        } catch (const Erro &e) {
            QVERIFY2(e.mensagem().startsWith(QStringLiteral("Não foi possível criar o arquivo \"%1\": ").arg(semPasta)),
                     qPrintable(e.mensagem()));
        }
    }

    void arquivoPadraoNaPastaRelatorio()
    {
        // The program folder set here is the base of ArquivoPadrao's result.
        PastaPrograma::definir(m_dir.path());
        DefinicaoRelatorio d = RelatorioPadrao(QStringLiteral("Estoque por Lote"), QStringLiteral("Estoque Por Lote"));
        // The file name comes from the first argument of RelatorioPadrao, with the format written
        // as Pdf for the extension, inside a Relatorio subfolder.
        QCOMPARE(ArquivoPadrao(d, FormatoExportacao::Pdf), m_dir.filePath(QStringLiteral("Relatorio/Estoque por Lote.Pdf")));
        // ArquivoPadrao also creates that subfolder.
        QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("Relatorio"))).isDir());
    }

    // --- e-mail

    void emailRecusado_data()
    {
        QTest::addColumn<bool>("comServidor");
        QTest::newRow("servidor recusa") << true;
        QTest::newRow("ninguém na porta") << false;
    }

    void emailRecusado()
    {
        QFETCH(bool, comServidor);
        // In the row without a server nothing listens on this free port, so the connection itself
        // fails.
        const quint16 porta = portaLivre();
        QProcess servidor;
        if (comServidor) {
            // The script accepts every connection, answers with SMTP reply code 554 at once and
            // closes, so any retry is refused the same way.
            iniciarPython(servidor, {QStringLiteral("-c"), QStringLiteral(
                "import socket\n"
                "s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"
                "s.bind(('127.0.0.1', %1)); s.listen(5)\n"
                "while True:\n"
                "    c, _ = s.accept(); c.sendall(b'554 5.3.2 Servico recusado\\r\\n'); c.close()\n").arg(porta)});
            // Sending starts only once the port accepts connections, so the failure comes from the
            // reply and not from a race.
            QVERIFY(aguardarPorta(porta));
        }
        ContaEmail conta;
        conta.servidor = QStringLiteral("127.0.0.1");
        conta.porta = porta;
        conta.remetente = QStringLiteral("wms@arvio.local");
        conta.destinatarios = {QStringLiteral("gerente@arvio.local")};
        // Bounds how long the send waits, for both rows.
        conta.tempoLimite = 10;
        // BancoTeste::mensagemDe returns the message produced by the failing call.
        const QString mensagem = BancoTeste::mensagemDe([&] { EnviarEmail(conta, QStringLiteral("x"), QStringLiteral("y"), QString()); });
        QVERIFY2(mensagem.startsWith(QStringLiteral("Falha ao enviar o e-mail: ")), qPrintable(mensagem));
        // The server's reply code must reach the message shown to the user.
        if (comServidor)
            QVERIFY2(mensagem.contains(QStringLiteral("554")), qPrintable(mensagem));
        servidor.kill();
        servidor.waitForFinished();
    }

    // The warehouse's account comes from the system parameters; the station's choices win.
    void contaDoSistemaELembrada()
    {
        // The demo content supplies the system parameters read by DoSistema.
        BancoTeste::Ambiente ambiente(BancoTeste::Conteudo::Demo);
        ContaEmail conta = ContaEmail::DoSistema();
        QCOMPARE(conta.servidor, QStringLiteral("smtp.arvio.local"));
        QCOMPARE(conta.porta, 587);
        QCOMPARE(conta.remetente, QStringLiteral("wms@arvio.local"));
        QCOMPARE(conta.senha, QStringLiteral("Estoque#2024"));
        QVERIFY(!conta.destinatarios.isEmpty());
        QCOMPARE(conta.tempoLimite, 60);

        conta.servidor = QStringLiteral("smtp.filial.local");
        conta.destinatarios = {QStringLiteral("a@b.c"), QStringLiteral("d@e.f")};
        conta.senha = QStringLiteral("outra");
        // The station keeps the server and recipients, and DoSistema lays them over the system
        // values on the next read.
        conta.LembrarNaEstacao();
        const ContaEmail lembrada = ContaEmail::DoSistema();
        QCOMPARE(lembrada.servidor, QStringLiteral("smtp.filial.local"));
        QCOMPARE(lembrada.destinatarios, conta.destinatarios);
        QCOMPARE(lembrada.senha, QStringLiteral("Estoque#2024"));   // never kept by the station
    }

    void valoresFormatados_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("esperado");
        // Automatico picks the format from the field type.
        const int aut = static_cast<int>(FormatoColuna::Automatico);
        QTest::newRow("decimal") << QVariant(1234.5) << int(TipoCampo::Decimal) << aut << QStringLiteral("1.234,50");
        // -0.004 rounds to zero at two decimals and is shown without a minus sign.
        QTest::newRow("negativo") << QVariant(-0.004) << int(TipoCampo::Decimal) << aut << QStringLiteral("0,00");
        // A 64-bit value beyond the int range is shown in full and, unlike decimals, without
        // thousands separators.
        QTest::newRow("inteiro") << QVariant(qint64(12345678901)) << int(TipoCampo::Inteiro64) << aut << QStringLiteral("12345678901");
        QTest::newRow("data") << QVariant(QDate(2024, 3, 5)) << int(TipoCampo::Data) << aut << QStringLiteral("05/03/2024");
        QTest::newRow("data-hora") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))) << int(TipoCampo::DataHora) << aut
                                   << QStringLiteral("05/03/2024 14:07:09");
        // A Data column format cuts a date-time field down to the date.
        QTest::newRow("data de data-hora") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))) << int(TipoCampo::DataHora)
                                           << int(FormatoColuna::Data) << QStringLiteral("05/03/2024");
        // A null value gives an empty string whatever the type.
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

QTEST_MAIN(TstRelatorio)
#include "tst_relatorio.moc"
