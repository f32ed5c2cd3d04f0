// The station printer: its settings in ArvioWMS.ini and the command stream of a label.
#include "Erro.h"
#include "Log.h"
#include "PastaPrograma.h"
#include "TImpressora.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A label with different lines per language, some outside Windows-1252.
class EtiquetaTeste final : public TEtiqueta
{
public:
    // The override for each printer model returns its list as is; a list left empty gives a label
    // with no command lines.
    QStringList dataMax, epl, zpl;

protected:
    QStringList ComandosDataMax() const override { return dataMax; }
    QStringList ComandosZebraEPL2() const override { return epl; }
    QStringList ComandosZebraZPL2() const override { return zpl; }
};

// Returns an empty array when the file can't be opened, so a missing file compares as empty.
QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text that every print failure in falhas must carry exactly, line breaks included.
const QString FalhaImpressao = QString::fromUtf8("[TImpressora] Falha ao imprimir etiqueta!\n"
                                                 "Verifique as configurações da estação em:\n\n"
                                                 "Configurar \\ Estação");
}

class TstEtiqueta : public QObject
{
    Q_OBJECT

private:
    // A single temporary folder for the whole suite; initTestCase sets it as the program folder,
    // and ini() and caminho() build paths inside it.
    QTemporaryDir m_dir;
    QString caminho(const QString &nome) const { return m_dir.filePath(nome); }
    QString ini() const { return caminho(QStringLiteral("ArvioWMS.ini")); }

    // Returns the message of an Erro thrown by Imprimir, or an empty string when printing
    // succeeds; other exception types are not caught.
    static QString falhaDe(const TImpressora &impressora, const TEtiqueta &etiqueta)
    {
        try {
            impressora.Imprimir(etiqueta);
        } catch (const Erro &e) {
            return e.mensagem();
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The folder is set first and the logger restarted after it; falhas later reads the file
        // that the logger reports.
        PastaPrograma::definir(m_dir.path());
        TLoggerSingleton::Reiniciar();
    }
    // Clears the program folder at the end of the suite.
    void cleanupTestCase() { PastaPrograma::definir(QString()); }
    // Each test starts without a settings file, so what one test writes never reaches the next.
    void init() { QFile::remove(ini()); }

    // --- station settings

    void configuracaoPadrao()
    {
        // The ini holds only a [Log] section: LerConfiguracao must fall back to DataMax on LPT1,
        // and a file that doesn't exist must still give a printer.
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Log]\r\nLevel=DEBUG\r\n");
        f.close();
        const auto impressora = TImpressora::LerConfiguracao(ini());
        QVERIFY(impressora);
        QCOMPARE(impressora->Modelo, TImpressoraModelo::imDataMax);
        QCOMPARE(impressora->Porta, QStringLiteral("LPT1"));
        QVERIFY(TImpressora::LerConfiguracao(caminho(QStringLiteral("nao-existe.ini"))));
    }

    void configuracaoIdaEVolta()
    {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Log]\r\nLevel=WARN\r\n");
        f.close();
        // Gravar must add [ESTACAO] while keeping the existing [Log] section, and printer 2 must
        // read back as the ZPL2 model.
        ConfiguracaoEstacao c;
        c.impressora = 2;
        c.porta = QStringLiteral("\\\\SERVIDOR\\ZEBRA");
        c.Gravar(ini());
        const ConfiguracaoEstacao lida = ConfiguracaoEstacao::Ler(ini());
        QCOMPARE(lida.impressora, 2);
        QCOMPARE(lida.porta, c.porta);
        const QByteArray texto = lerArquivo(ini());
        QVERIFY(texto.contains("[ESTACAO]"));
        QVERIFY(texto.contains("Impressora=2"));
        QVERIFY(texto.contains("Level=WARN"));
        QCOMPARE(TImpressora::LerConfiguracao(ini())->Modelo, TImpressoraModelo::imZebraZPL2);
    }

    void gravarOndeNaoPode()
    {
        // A regular file named "arquivo" makes "arquivo/ArvioWMS.ini" a path that can't be
        // created, so Gravar must throw Erro.
        QFile arquivo(caminho(QStringLiteral("arquivo")));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        ConfiguracaoEstacao c;
        QVERIFY_THROWS_EXCEPTION(Erro, c.Gravar(caminho(QStringLiteral("arquivo/ArvioWMS.ini"))));
    }

    void caminhoDaPorta_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<QString>("caminho");
        // Windows port names map to device files: LPTn to /dev/lp(n-1) and COMn to /dev/ttyS(n-1),
        // so lpt3: gives /dev/lp2. Case and a trailing colon don't matter, PRN is lp0, and LPT10
        // and other paths stay as file names.
        QTest::newRow("LPT1") << QStringLiteral("LPT1") << QStringLiteral("/dev/lp0");
        QTest::newRow("lpt3:") << QStringLiteral("lpt3:") << QStringLiteral("/dev/lp2");
        QTest::newRow("COM2") << QStringLiteral("COM2") << QStringLiteral("/dev/ttyS1");
        QTest::newRow("PRN") << QStringLiteral("PRN") << QStringLiteral("/dev/lp0");
        QTest::newRow("arquivo") << QStringLiteral("/tmp/LPT1.txt") << QStringLiteral("/tmp/LPT1.txt");
        QTest::newRow("LPT10 é nome de arquivo") << QStringLiteral("LPT10") << QStringLiteral("LPT10");
    }
    void caminhoDaPorta()
    {
        QFETCH(QString, porta);
        QFETCH(QString, caminho);
        QCOMPARE(TImpressora::CaminhoDaPorta(porta), caminho);
    }

    void normalizarPorta_data()
    {
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<QString>("gravada");
        // Port names and shared-printer paths are upper-cased; a path of this system is kept
        // exactly as typed.
        QTest::newRow("nome de porta") << QStringLiteral("lpt2") << QStringLiteral("LPT2");
        QTest::newRow("impressora compartilhada") << QStringLiteral("\\\\srv\\zebra") << QStringLiteral("\\\\SRV\\ZEBRA");
        QTest::newRow("caminho deste sistema") << QStringLiteral("/dev/usb/lp0") << QStringLiteral("/dev/usb/lp0");
    }
    void normalizarPorta()
    {
        QFETCH(QString, digitada);
        QFETCH(QString, gravada);
        QCOMPARE(TImpressora::NormalizarPorta(digitada), gravada);
    }

    // --- printing

    void imprimirEmArquivo_data()
    {
        QTest::addColumn<int>("modelo");
        QTest::addColumn<QByteArray>("esperado");
        // Each command line ends in CRLF and the label ends with one more CRLF. Text is written in
        // Windows-1252, so the euro sign is kept and the character outside that code page becomes
        // '?'.
        QTest::newRow("DataMax") << 0 << QByteArray("\x02L\r\nD11\r\n1911A1800100010Ma\xe7\xe3 \x80 5\r\nE\r\n\r\n");
        QTest::newRow("EPL2") << 1 << QByteArray("N\r\nA50,0,0,1,1,1,N,\"Caf\xe9 ?\"\r\nP1\r\n\r\n");
        // With no lines, only the closing CRLF is written.
        QTest::newRow("ZPL2 sem linhas") << 2 << QByteArray("\r\n");
    }
    void imprimirEmArquivo()
    {
        QFETCH(int, modelo);
        QFETCH(QByteArray, esperado);
        // No zpl lines are set, so the ZPL2 row prints an empty label.
        EtiquetaTeste etiqueta;
        etiqueta.dataMax = {QStringLiteral("\x02L"), QStringLiteral("D11"), QString::fromUtf8("1911A1800100010Maçã € 5"),
                            QStringLiteral("E")};
        etiqueta.epl = {QStringLiteral("N"), QString::fromUtf8("A50,0,0,1,1,1,N,\"Café 中\""), QStringLiteral("P1")};
        TImpressora impressora;
        impressora.Modelo = static_cast<TImpressoraModelo>(modelo);
        impressora.Porta = caminho(QStringLiteral("etiqueta.prn"));
        // A previous label is replaced, not appended to.
        QFile anterior(impressora.Porta);
        // The old text is longer than any expected output, so if the file were not truncated,
        // leftover bytes would fail the compare.
        QVERIFY(anterior.open(QIODevice::WriteOnly));
        anterior.write("texto anterior, mais longo que a etiqueta");
        anterior.close();

        impressora.Imprimir(etiqueta);
        QCOMPARE(lerArquivo(impressora.Porta), esperado);
    }

    void falhas_data()
    {
        QTest::addColumn<int>("modelo");
        QTest::addColumn<QString>("porta");
        // Four ways the print can't be written: a missing folder, a folder used as the port, an
        // empty port and a model value outside the enum. All give the same message.
        QTest::newRow("pasta inexistente") << 0 << caminho(QStringLiteral("sem-pasta/etiqueta.prn"));
        QTest::newRow("porta é uma pasta") << 1 << m_dir.path();
        QTest::newRow("porta vazia") << 2 << QString();
        QTest::newRow("modelo desconhecido") << 3 << caminho(QStringLiteral("nunca.prn"));
    }
    void falhas()
    {
        QFETCH(int, modelo);
        QFETCH(QString, porta);
        EtiquetaTeste etiqueta;
        // Every model has a line, so no failure here comes from an empty label.
        etiqueta.dataMax = etiqueta.epl = etiqueta.zpl = {QStringLiteral("X")};
        TImpressora impressora;
        impressora.Modelo = static_cast<TImpressoraModelo>(modelo);
        impressora.Porta = porta;
        QCOMPARE(falhaDe(impressora, etiqueta), FalhaImpressao);
        // The unknown model must fail without creating its port file.
        QVERIFY(!QFile::exists(caminho(QStringLiteral("nunca.prn"))));
        // The failure must also reach the log file at ERROR level.
        QFile log(TLoggerSingleton::ObterInstancia().LogFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("[ERROR] [TImpressora] Falha ao imprimir etiqueta!")));
    }
};

QTEST_GUILESS_MAIN(TstEtiqueta)
#include "tst_etiqueta.moc"
