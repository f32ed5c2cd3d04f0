// Spreadsheets as LibreOffice Calc reads them: the XML spreadsheet of the grid export and the
// XLSX of the reports, converted by the real program and compared cell by cell.
#include "../ApoioRelatorios.h"
#include "DefinicaoRelatorio.h"
#include "ExportacaoRelatorio.h"
#include "PlanilhaXml.h"

#include <QFile>
#include <QUrl>
#include <QTemporaryDir>
#include <QTest>

using Tabela = QList<QStringList>;

// initTestCase writes both files, converts them in a single Calc run and keeps the parsed cells in
// m_lidas. The data-driven test then only compares tables, so a failed conversion shows up in
// every row.
class TstPlanilhas : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled only by initTestCase.
    QMap<QString, Tabela> m_lidas;   // file base name -> cells read by Calc

    // Comma-separated, double-quoted fields, as Calc writes them.
    static Tabela lerCsv(const QString &texto)
    {
        // One flag, aspas, tracks being inside quotes: commas and newlines split only outside
        // them, so a quoted field keeps its commas and line breaks. A row is appended at each
        // unquoted newline. For the input "a""b",c followed by CR LF, the row is a"b and c.
        Tabela r;
        QStringList linha;
        QString campo;
        bool aspas = false;
        for (int i = 0; i < texto.size(); ++i) {
            const QChar c = texto.at(i);
            if (aspas) {
                // A doubled quote inside a quoted field stands for one literal quote.
                if (c == u'"' && i + 1 < texto.size() && texto.at(i + 1) == u'"') {
                    campo += c;
                    ++i;
                } else if (c == u'"') {
                    aspas = false;
                } else {
                    campo += c;
                }
            } else if (c == u'"') {
                aspas = true;
            } else if (c == u',') {
                linha << campo;
                campo.clear();
            } else if (c == u'\n') {
                linha << campo;
                campo.clear();
                r << linha;
                linha.clear();
            } else if (c != u'\r') {
                campo += c;
            }
        }
        return r;
    }

private slots:
    // Both files are converted by one run of Calc, with a private profile.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ResultSet grade({Campo{QStringLiteral("Codigo"), TipoCampo::Inteiro, QStringLiteral("Código")},
                         Campo{QStringLiteral("Razao"), TipoCampo::Texto, QStringLiteral("Razão Social")},
                         Campo{QStringLiteral("Qtd"), TipoCampo::Decimal},
                         Campo{QStringLiteral("Dt"), TipoCampo::Data, QStringLiteral("Emissão")}});
        // Ampersand, angle brackets and quotes test escaping in both formats; the second row's
        // null date must come out as an empty cell.
        grade.AppendRow({7, QStringLiteral("Pão & Açúcar <Filial>"), 2.5, QDate(2024, 3, 5)});
        grade.AppendRow({8, QStringLiteral("Ótica São João \"Ltda\""), -3, QVariant()});
        EscreverPlanilhaXml(grade, m_dir.filePath(QStringLiteral("grade.xls")), QStringLiteral("Arvio WMS - Inventário"));

        DefinicaoRelatorio d;
        d.titulo = QStringLiteral("Relatório Análise de Ajuste");
        // Column headers replace the field labels here, and the quantity column's two decimals
        // show up as 2.50 and -3.00 in the expected XLSX cells.
        d.colunas = {{QStringLiteral("Código"), QStringLiteral("Codigo"), 20},
                     {QStringLiteral("Descrição"), QStringLiteral("Razao"), 60},
                     {QStringLiteral("Quantidade"), QStringLiteral("Qtd"), 25, FormatoColuna::Decimal, Alinhamento::Direita, 2},
                     {QStringLiteral("Emissão"), QStringLiteral("Dt"), 25}};
        d.DefinirConjunto(d.conjuntoMestre, grade);
        QVERIFY(ExportarXlsx(d, m_dir.filePath(QStringLiteral("relatorio.xlsx"))));

        QProcess calc;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // HOME and the profile folder both live in the temporary directory, so Calc neither reads
        // nor leaves state elsewhere; LC_ALL fixes the locale so the CSV text doesn't vary between
        // machines.
        ambiente.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        calc.setProcessEnvironment(ambiente);
        calc.setProcessChannelMode(QProcess::MergedChannels);
        calc.start(QStringLiteral("soffice"),
                   {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("perfil"))).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), QStringLiteral("--outdir"), m_dir.filePath(QStringLiteral("csv")),
                    m_dir.filePath(QStringLiteral("grade.xls")), m_dir.filePath(QStringLiteral("relatorio.xlsx"))});
        // One five-minute bound covers Calc start-up and both conversions.
        QVERIFY2(calc.waitForFinished(300000), "soffice não terminou");
        // Calc's merged output becomes the failure message when an expected CSV is missing.
        const QByteArray saida = calc.readAll();
        for (const QString &nome : {QStringLiteral("grade"), QStringLiteral("relatorio")}) {
            // The converter keeps each input's base name, so the CSV names follow the files
            // written above.
            QFile csv(m_dir.filePath(QStringLiteral("csv/%1.csv").arg(nome)));
            QVERIFY2(csv.open(QIODevice::ReadOnly), saida.constData());
            m_lidas[nome] = lerCsv(QString::fromUtf8(csv.readAll()));
        }
    }

    void celulasComoCalcLe_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<Tabela>("esperado");
        // The XML spreadsheet comes back with the raw number and a date carrying a time part; the
        // XLSX comes back with the column's decimals and a day-first date.
        QTest::newRow("planilha XML") << QStringLiteral("grade")
                                      << Tabela{{QStringLiteral("Código"), QStringLiteral("Razão Social"), QStringLiteral("Qtd"), QStringLiteral("Emissão")},
                                                {QStringLiteral("7"), QStringLiteral("Pão & Açúcar <Filial>"), QStringLiteral("2.5"), QStringLiteral("3/5/2024 0:00")},
                                                {QStringLiteral("8"), QStringLiteral("Ótica São João \"Ltda\""), QStringLiteral("-3"), QString()}};
        QTest::newRow("XLSX") << QStringLiteral("relatorio")
                              << Tabela{{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Quantidade"), QStringLiteral("Emissão")},
                                        {QStringLiteral("7"), QStringLiteral("Pão & Açúcar <Filial>"), QStringLiteral("2.50"), QStringLiteral("05/03/2024")},
                                        {QStringLiteral("8"), QStringLiteral("Ótica São João \"Ltda\""), QStringLiteral("-3.00"), QString()}};
    }

    void celulasComoCalcLe()
    {
        QFETCH(QString, arquivo);
        QFETCH(Tabela, esperado);
        // value() yields an empty table for a file that was never read, so the comparison fails
        // instead of crashing.
        QCOMPARE(m_lidas.value(arquivo), esperado);
    }
};

QTEST_MAIN(TstPlanilhas)
#include "tst_planilhas.moc"
