// The station configuration, release-notes and about windows.
#include "../ui/ApoioJanelas.h"
#include "Aplicacao.h"
#include "BancoTeste.h"
#include "ContextoTeste.h"
#include "Erro.h"
#include "RoteiroMensagens.h"
#include "Sistema.h"
#include "TfrmConfigurarEstacao.h"
#include "TfrmNotasVersao.h"
#include "TfrmSobre.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

namespace {
// Command lines that differ per language.
class EtiquetaTeste final : public TEtiqueta
{
protected:
    QStringList ComandosDataMax() const override { return {QStringLiteral("D")}; }
    QStringList ComandosZebraEPL2() const override { return {QStringLiteral("E")}; }
    QStringList ComandosZebraZPL2() const override { return {QStringLiteral("^XA"), QStringLiteral("^XZ")}; }
};

using ApoioJanelas::filho;

QRadioButton *modelo(QWidget &janela, int i) { return filho<QRadioButton>(janela, QStringLiteral("rbtImpressora") + QString::number(i)); }
}

class TstJanelasEstacao : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BancoTeste::Ambiente> m_amb;
    std::unique_ptr<RoteiroMensagens> m_roteiro;
    std::unique_ptr<ContextoTeste> m_contexto;

    QString ini() const { return m_amb->pasta() + QStringLiteral("/ArvioWMS.ini"); }

private Q_SLOTS:
    void init()
    {
        m_amb = std::make_unique<BancoTeste::Ambiente>();
        m_roteiro = std::make_unique<RoteiroMensagens>();
        m_contexto = std::make_unique<ContextoTeste>();
        m_contexto->pasta = m_amb->pasta() + u'/';
        m_contexto->impressora = TImpressora::LerConfiguracao(ini());
    }
    void cleanup()
    {
        m_contexto.reset();
        m_roteiro.reset();
        m_amb.reset();
    }

    void estacaoSemSecao()
    {
        QPointer<TfrmConfigurarEstacao> janela = new TfrmConfigurarEstacao;
        QCOMPARE(janela->windowTitle(), msgEstacao());
        QCOMPARE(janela->CodigoFuncao(), 11);
        QVERIFY(modelo(*janela, 0)->isChecked());
        QCOMPARE(modelo(*janela, 0)->text(), QStringLiteral("DataMax"));
        QCOMPARE(modelo(*janela, 1)->text(), QStringLiteral("Zebra - EPL2"));
        QCOMPARE(modelo(*janela, 2)->text(), QStringLiteral("Zebra - ZPL2"));
        QCOMPARE(filho<QLineEdit>(*janela, QStringLiteral("edtPorta"))->text(), QStringLiteral("LPT1"));
        QCOMPARE(janela->Atalhos(), (ConjuntoAtalhos{aSalvar, aCancelar}));
        // Cancelar in browse state closes the window.
        janela->ExecutarAtalho(aCancelar);
        QTRY_VERIFY(janela.isNull());
    }

    void estacaoIdaEVolta()
    {
        QPointer<TfrmConfigurarEstacao> janela = new TfrmConfigurarEstacao;
        modelo(*janela, 2)->click();
        auto *porta = filho<QLineEdit>(*janela, QStringLiteral("edtPorta"));
        porta->clear();
        QTest::keyClicks(porta, QStringLiteral("\\\\srv\\zebra"));
        QCOMPARE(porta->text(), QStringLiteral("\\\\SRV\\ZEBRA"));
        janela->ExecutarAtalho(aSalvar);
        QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("Registro salvo com sucesso!")});
        QVERIFY(!janela->Habilitado());

        QSettings arquivo(ini(), QSettings::IniFormat);
        QCOMPARE(arquivo.value(QStringLiteral("ESTACAO/Impressora")).toInt(), 2);
        QCOMPARE(arquivo.value(QStringLiteral("ESTACAO/Porta")).toString(), QStringLiteral("\\\\SRV\\ZEBRA"));
        QCOMPARE(arquivo.value(QStringLiteral("Log/Level")).toString(), QStringLiteral("DEBUG"));
        const QFileDevice::Permissions permissoes = QFile::permissions(ini());
        QVERIFY(permissoes.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(!(permissoes & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)));
        QCOMPARE(m_contexto->impressora->Modelo, TImpressoraModelo::imZebraZPL2);
        QCOMPARE(m_contexto->impressora->Porta, QStringLiteral("\\\\SRV\\ZEBRA"));

        // A path of this system keeps its case; printing uses the new settings at once.
        const QString destino = m_amb->pasta() + QStringLiteral("/Etiqueta.prn");
        porta->clear();
        QTest::keyClicks(porta, destino);
        QCOMPARE(porta->text(), destino);
        janela->ExecutarAtalho(aSalvar);
        m_contexto->impressora->Imprimir(EtiquetaTeste());
        QFile impresso(destino);
        QVERIFY(impresso.open(QIODevice::ReadOnly));
        QCOMPARE(impresso.readAll(), QByteArray("^XA\r\n^XZ\r\n\r\n"));

        // A new window reads what was stored.
        delete janela;
        auto *outra = new TfrmConfigurarEstacao;
        QVERIFY(modelo(*outra, 2)->isChecked());
        QCOMPARE(filho<QLineEdit>(*outra, QStringLiteral("edtPorta"))->text(), destino);
        delete outra;
    }

    void estacaoPortaVaziaRecusada()
    {
        auto *janela = new TfrmConfigurarEstacao;
        filho<QLineEdit>(*janela, QStringLiteral("edtPorta"))->clear();
        QVERIFY_THROWS_EXCEPTION(Erro, janela->ExecutarAtalho(aSalvar));
        QVERIFY(!QFile::exists(ini()) || !QSettings(ini(), QSettings::IniFormat).contains(QStringLiteral("ESTACAO/Porta")));
        QCOMPARE(m_contexto->impressora->Porta, QStringLiteral("LPT1"));
        delete janela;
    }

    void notasVersao()
    {
        TfrmNotasVersao janela;
        QCOMPARE(janela.windowTitle(), QString::fromUtf8("Notas da Versão"));
        auto *versoes = filho<QComboBox>(janela, QStringLiteral("cbbVersao"));
        auto *data = filho<QLineEdit>(janela, QStringLiteral("edtDataLiberacao"));
        auto *notas = filho<QPlainTextEdit>(janela, QStringLiteral("memNotas"));
        QCOMPARE(versoes->count(), 7);
        QCOMPARE(versoes->itemText(0), QStringLiteral("3.0.2.1"));
        QCOMPARE(versoes->itemText(6), QStringLiteral("1.2.0.1"));
        QCOMPARE(versoes->currentIndex(), -1);
        QVERIFY(data->text().isEmpty() && notas->toPlainText().isEmpty());
        QVERIFY(data->isReadOnly() && notas->isReadOnly());

        versoes->setCurrentIndex(versoes->findText(QStringLiteral("1.3.1.0")));
        QCOMPARE(data->text(), QStringLiteral("00/05/2020"));
        QVERIFY(notas->toPlainText().startsWith(QStringLiteral("1 - Melhoria")));
        versoes->setCurrentIndex(versoes->findText(QStringLiteral("3.0.2.0")));
        QCOMPARE(data->text(), QStringLiteral("11/01/2021"));
        QVERIFY(notas->toPlainText().contains(QStringLiteral("\n2 - ")));
    }

    void sobre()
    {
        TfrmSobre janela;
        QCOMPARE(janela.windowTitle(), QStringLiteral("Sobre"));
        QVERIFY(janela.maximumWidth() <= 450 && janela.maximumHeight() <= 500);
        QCOMPARE(filho<QLabel>(janela, QStringLiteral("LblModulo"))->text(), QString::fromUtf8("Inventário"));
        QCOMPARE(filho<QLabel>(janela, QStringLiteral("LblVersao"))->text(), Sistema::VersaoSistema());
        janela.show();
        QTest::keyClick(&janela, Qt::Key_Escape);
        QVERIFY(!janela.isVisible());
    }

private:
    static QString msgEstacao() { return QString::fromUtf8("Configurar Estação"); }
};

QTEST_MAIN(TstJanelasEstacao)
#include "tst_janelas_estacao.moc"
