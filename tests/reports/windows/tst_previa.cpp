// The report preview window and the chart helper of the analysis windows.
#include "../ApoioRelatorios.h"
#include "BancoTeste.h"
#include "EmailRelatorio.h"
#include "ExportacaoRelatorio.h"
#include "PastaPrograma.h"
#include "RelGraficos.h"
#include "../RelatorioExemplo.h"
#include "RoteiroMensagens.h"
#include "TfrmVisualizarRelatorio.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace ApoioRelatorios;

class TstPrevia : public QObject
{
    Q_OBJECT

private:
    // Temporary directory shared by the tests of this class: previaNavegaEExporta uses it as the
    // program folder and as the base of its export paths, and emailPelaPrevia saves the received
    // message in it. QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_dir;

private slots:
    // The tests write files under m_dir, so an invalid temporary directory stops the run before
    // any of them starts.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // --- e-mail

    // The preview writes the PDF in the "Relatorio" folder and sends it to the account the user
    // confirms (the warehouse's account, corrected here to the local server).
    void emailPelaPrevia()
    {
        // The Demo content stays active until the end of the method, while the example report is
        // built and sent.
        BancoTeste::Ambiente ambiente(BancoTeste::Conteudo::Demo);
        const quint16 porta = portaLivre();
        QProcess servidor;
        // The aiosmtpd server prints each message it receives between marker lines; the Python
        // reader below cuts the message out along those markers.
        iniciarPython(servidor, {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"), QStringLiteral("-l"),
                                 QStringLiteral("127.0.0.1:%1").arg(porta)});
        // Waiting until the port accepts connections keeps the send from racing the server's
        // start; if it never opens, the test fails here.
        QVERIFY(aguardarPorta(porta));

        RoteiroMensagens roteiro;
        QString destinatariosPropostos;
        // The handler first reads the recipients the dialog proposes, then points it at the local
        // server and sets two addresses separated by a semicolon. Returning Accepted lets the
        // preview go on and send; the two addresses must reach the To header as "<a>, <b>".
        roteiro.RoteirizarDialogo([&](QDialog &d) {
            destinatariosPropostos = d.findChild<QLineEdit *>(QStringLiteral("EdtDestinatarios"))->text();
            d.findChild<QLineEdit *>(QStringLiteral("EdtServidor"))->setText(QStringLiteral("127.0.0.1"));
            d.findChild<QSpinBox *>(QStringLiteral("EdtPorta"))->setValue(porta);
            d.findChild<QLineEdit *>(QStringLiteral("EdtDestinatarios"))
                ->setText(QStringLiteral("gerente@arvio.local; estoque@arvio.local"));
            return int(QDialog::Accepted);
        });
        // The preview is built on an example report definition, and its e-mail action is reached
        // by object name, so the action must keep the name "AcEmail".
        TfrmVisualizarRelatorio previa(RelatorioExemplo::definicao(30));
        previa.findChild<QAction *>(QStringLiteral("AcEmail"))->trigger();
        // Exactly one shown message, the success text, means no error box appeared during export
        // or sending.
        QCOMPARE(roteiro.Textos(), QStringList{QStringLiteral("E-mail enviado.")});
        QVERIFY(!destinatariosPropostos.isEmpty());
        QVERIFY(QFile::exists(PastaRelatorio() + QStringLiteral("Relatório Estoque por Lote.Pdf")));
        QCOMPARE(ContaEmail::DoSistema().servidor, QStringLiteral("127.0.0.1"));   // remembered by the station

        // The pause gives the server time to write its output before terminate() stops it; readAll
        // then reads what it printed.
        QTest::qWait(300);   // the server prints what it received
        servidor.terminate();
        servidor.waitForFinished(5000);
        const QString recebido = QString::fromUtf8(servidor.readAll());
        // Each fragment must appear in the server output; on failure the message shows the missing
        // fragment and the first 3000 characters received.
        for (const QString &esperado :
             {QStringLiteral("From: <wms@arvio.local>"), QStringLiteral("To: <gerente@arvio.local>, <estoque@arvio.local>"),
              QStringLiteral("Content-Type: application/pdf"), QStringLiteral("Content-Transfer-Encoding: base64"),
              QStringLiteral("JVBERi0"),   // "%PDF-"
              QStringLiteral("Email enviado pelo Torvan WMS"), QStringLiteral("Subject: =?UTF-8?B?UmVsYXTDs3JpbyBFc3RvcXVlIHBvciBMb3Rl?="),
              QStringLiteral("filename*=UTF-8''Relat%C3%B3rio%20Estoque%20por%20Lote.Pdf"),
              QStringLiteral("filename=\"=?UTF-8?B?UmVsYXTDs3JpbyBFc3RvcXVlIHBvciBMb3RlLlBkZg==?=\"")})
            QVERIFY2(recebido.contains(esperado), qPrintable(esperado + QStringLiteral("\n---\n") + recebido.left(3000)));
        // No raw 8-bit byte in the message, and a mail reader finds the attachment's name.
        QVERIFY(!recebido.contains(QStringLiteral("Relatório")));
        // The message is saved to a file so that an ordinary Python mail parser can read it.
        QFile mensagem(m_dir.filePath(QStringLiteral("recebido.txt")));
        QVERIFY(mensagem.open(QIODevice::WriteOnly));
        mensagem.write(recebido.toUtf8());
        mensagem.close();
        // The default policy decodes encoded filename parameters, and the script prints every
        // attachment name joined by "|". A single attachment therefore prints just its name.
        const QString leitor = QStringLiteral(
            "import email, email.policy, sys\n"
            "texto = open(sys.argv[1], encoding='utf-8').read()\n"
            "texto = texto.split('MESSAGE FOLLOWS ----------\\n', 1)[1].split('------------ END MESSAGE', 1)[0]\n"
            "m = email.message_from_string(texto, policy=email.policy.default)\n"
            "print('|'.join(p.get_filename() for p in m.iter_attachments()))\n");
        // trimmed() drops the newline added by print; the decoded name must come back with its
        // accent.
        QCOMPARE(QString::fromUtf8(executar(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), leitor, mensagem.fileName()}))
                     .trimmed(),
                 QStringLiteral("Relatório Estoque por Lote.Pdf"));
    }

    // --- preview

    void previaNavegaEExporta()
    {
        PastaPrograma::definir(m_dir.path());
        RoteiroMensagens roteiro;
        // The report must span at least two pages, or the first "next" would leave the page at 0
        // and fail the check.
        TfrmVisualizarRelatorio previa(RelatorioExemplo::definicao(120));
        const int total = previa.Documento().TotalPaginas();
        QCOMPARE(previa.PaginaAtual(), 0);
        auto acionar = [&](const char *nome) { previa.findChild<QAction *>(QLatin1String(nome))->trigger(); };
        acionar("AcProxima");
        QCOMPARE(previa.PaginaAtual(), 1);
        acionar("AcUltima");
        QCOMPARE(previa.PaginaAtual(), total - 1);
        // "Next" on the last page keeps the page at total - 1.
        acionar("AcProxima");
        QCOMPARE(previa.PaginaAtual(), total - 1);
        acionar("AcPrimeira");
        QCOMPARE(previa.PaginaAtual(), 0);

        // The proposed file, replaced without a question.
        const QString pdf = PastaRelatorio() + QStringLiteral("Relatório Estoque por Lote.Pdf");
        // An existing file with other content must be overwritten silently by the export.
        QFile velho(pdf);
        QVERIFY(velho.open(QIODevice::WriteOnly));
        velho.write("velho");
        velho.close();
        // The scripted answer is consumed by the next file dialog. The checks below confirm that
        // one request was made, that it proposed exactly this path, and that it did not ask to
        // confirm the replacement.
        roteiro.EscolherArquivo(pdf);
        acionar("AcExportarPdf");
        QCOMPARE(roteiro.pedidosArquivo.size(), 1);
        QCOMPARE(roteiro.pedidosArquivo.last().pasta, pdf);
        QVERIFY(!roteiro.pedidosArquivo.last().confirmarSubstituicao);
        QVERIFY2(roteiro.exibidas.isEmpty(), qPrintable(roteiro.Textos().join(QLatin1Char('\n'))));
        QFile novo(pdf);
        QVERIFY(novo.open(QIODevice::ReadOnly));
        // The new content starts with the PDF signature, which proves the old bytes were replaced.
        QVERIFY(novo.readAll().startsWith("%PDF-"));

        // A failed export shows its reason and leaves no file.
        const QString semPasta = m_dir.filePath(QStringLiteral("nao-existe/relatorio.csv"));
        roteiro.EscolherArquivo(semPasta);
        acionar("AcExportarCsv");
        QCOMPARE(roteiro.exibidas.size(), 1);
        QCOMPARE(roteiro.exibidas.last().icone, IconeMensagem::Erro);
        QVERIFY2(roteiro.exibidas.last().texto.contains(semPasta), qPrintable(roteiro.exibidas.last().texto));
        QVERIFY(!QFile::exists(semPasta));

        // Cancelled dialog: nothing happens.
        acionar("AcExportarXlsx");
        QCOMPARE(roteiro.exibidas.size(), 1);
    }

    // Chart axes: whole-number ticks that never repeat, zero always on the axis.
    void escalaDosGraficos_data()
    {
        QTest::addColumn<double>("menor");
        QTest::addColumn<double>("maior");
        QTest::addColumn<QString>("marcas");
        QTest::newRow("nada") << 0.0 << 0.0 << QStringLiteral("0 1");
        QTest::newRow("um") << 0.0 << 1.0 << QStringLiteral("0 1");
        QTest::newRow("um negativo") << -1.0 << 0.0 << QStringLiteral("-1 0");
        // Example: -18 to 4 gives step 5 from -20 to 5, six marks; zero lies on the axis even
        // though the range is not centred on it.
        QTest::newRow("faltas e sobras") << -18.0 << 4.0 << QStringLiteral("-20 -15 -10 -5 0 5");
        QTest::newRow("contagens do dia") << 0.0 << 37.0 << QStringLiteral("0 10 20 30 40");
        QTest::newRow("fração") << 0.0 << 2.5 << QStringLiteral("0 1 2 3");
        QTest::newRow("milhares") << -1200.0 << 9800.0 << QStringLiteral("-5000 0 5000 10000");
    }
    void escalaDosGraficos()
    {
        QFETCH(double, menor);
        QFETCH(double, maior);
        QFETCH(QString, marcas);
        const EscalaEixo e = EscalaInteira(menor, maior);
        QStringList valores;
        for (int i = 0; i < e.marcas; ++i)
            valores << QString::number(e.minimo + i * e.passo, 'f', 0);
        QCOMPARE(valores.join(u' '), marcas);
        // maximo must be the last mark exactly, e.g. -20 + 5 * 5 = 5.
        QCOMPARE(e.maximo, e.minimo + (e.marcas - 1) * e.passo);
        QVERIFY(e.marcas <= 6);
    }

    void rotulosDosGraficos()
    {
        // Short labels pass unchanged. The long product label keeps its first 29 characters,
        // ending after "1" with no trailing space, and gains one ellipsis character.
        QCOMPARE(RotuloCategoria(QStringLiteral("ana carolina")), QStringLiteral("ana carolina"));
        QCOMPARE(RotuloCategoria(QStringLiteral("1001 - ARROZ AGULHINHA TIPO 1 PACOTE 5 KG")),
                 QStringLiteral("1001 - ARROZ AGULHINHA TIPO 1") + QChar(0x2026));
    }

};

// QTEST_MAIN creates the application and runs every private slot. The class is declared in this
// .cpp with Q_OBJECT, so the moc output must be included at the end.
QTEST_MAIN(TstPrevia)
#include "tst_previa.moc"
