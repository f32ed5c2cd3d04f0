// The desktop's "Contagem" message with the collector's address and QR code.
#include "ContagemNoColetor.h"
#include "Mensagens.h"
#include "PastaPrograma.h"
#include "QrCodeColetor.h"
#include "RoteiroMensagens.h"

#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Tests the "Contagem" message the desktop shows: the plain text when the collector service has no
// settings, and, when it has an address and port, a QDialog that shows the collector's address and
// its QR code.
class TstColetorJanela : public QObject
{
    Q_OBJECT

    QTemporaryDir pasta;
    // A new one is made in init and destroyed in cleanup, so no test sees the texts, dialog
    // classes or scripted dialog answers left by another test.
    std::unique_ptr<RoteiroMensagens> m_roteiro;
    RoteiroMensagens &roteiro() { return *m_roteiro; }

private Q_SLOTS:
    void init()
    {
        // The program folder points at a temporary directory and its configuration file is
        // deleted, so each test starts with no Coletor settings; semColetorSoAMensagem depends on
        // that.
        PastaPrograma::definir(pasta.path());
        QFile::remove(PastaPrograma::arquivoConfiguracao());
        m_roteiro = std::make_unique<RoteiroMensagens>();
    }
    void cleanup() { m_roteiro.reset(); }

    // Without the service configured the message stays as it always was.
    void semColetorSoAMensagem()
    {
        MostrarContagemNoColetor(nullptr);
        QCOMPARE(roteiro().Textos(), QStringList{QStringLiteral("Realize a Contagem no Módulo Coletor...")});
        QVERIFY(roteiro().classesDialogos.isEmpty());
    }

    void enderecoEQrCode_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("endereço e porta") << QStringLiteral("192.168.10.5") << QString() << QStringLiteral("http://192.168.10.5:8085/");
        QTest::newRow("atrás de um balanceador") << QStringLiteral("0.0.0.0") << QStringLiteral("https://contagem.armazem.local")
                                                 << QStringLiteral("https://contagem.armazem.local/");
    }
    void enderecoEQrCode()
    {
        QFETCH(QString, endereco);
        QFETCH(QString, url);
        QFETCH(QString, esperado);
        {
            // The braces close this QSettings before the dialog is shown, and QSettings writes its
            // changes to the file when it is destroyed.
            QSettings ini(PastaPrograma::arquivoConfiguracao(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Coletor/Endereco"), endereco);
            ini.setValue(QStringLiteral("Coletor/Porta"), 8085);
            if (!url.isEmpty())
                ini.setValue(QStringLiteral("Coletor/Url"), url);
        }
        QString mostrado, mensagem;
        int modulos = 0;
        bool cantos = false;
        // The callback receives the dialog, copies out what the checks below need, saves a picture
        // of it, and answers Accepted.
        roteiro().RoteirizarDialogo([&](QDialog &d) {
            mostrado = d.findChild<QLabel *>(QStringLiteral("lblEnderecoColetor"))->text();
            mensagem = d.findChild<QLabel *>(QStringLiteral("lblMensagem"))->text();
            const auto *qr = d.findChild<QrCodeColetor *>(QStringLiteral("qrColetor"));
            modulos = qr->Modulos();
            // The three finder patterns: dark corners.
            cantos = modulos > 0 && qr->Escuro(0, 0) && qr->Escuro(modulos - 1, 0) && qr->Escuro(0, modulos - 1);
            d.adjustSize();
            // The data tag names the PNG, with spaces turned into hyphens: "endereço e porta"
            // becomes contagem-coletor-endereço-e-porta.png.
            QString nome = QStringLiteral("contagem-coletor-") + QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".png");
            d.grab().save(QDir(QStringLiteral(ARVIO_SAIDA_TESTES)).filePath(nome.replace(u' ', u'-')));
            return int(QDialog::Accepted);
        });
        MostrarContagemNoColetor(nullptr);
        QCOMPARE(roteiro().classesDialogos, QStringList{QStringLiteral("QDialog")});
        QCOMPARE(mostrado, esperado);
        QCOMPARE(mensagem, QStringLiteral("Realize a Contagem no Módulo Coletor..."));
        // 21 modules per side is the size of the smallest QR code, so any real code has at least
        // that many.
        QVERIFY(modulos >= 21);
        QVERIFY(cantos);
    }
};

QTEST_MAIN(TstColetorJanela)
#include "tst_coletor_janela.moc"
