// The cycle-counting window driven through its controls and the message service: access,
// the four pages, the plan turned into an inventory, and the export of a grid.
// With ARVIO_CAPTURAS naming a folder, each page is also saved there as a 1280x800 PNG.
#include "../inventory/tst_fechamento_armazem.h"
#include "../ui/ApoioJanelas.h"
#include "BancoTeste.h"
#include "FinalizacaoInventario.h"
#include "GradeResultSet.h"
#include "PaginaCiclicaAcuracia.h"
#include "RoteiroMensagens.h"
#include "TFrmContagemCiclica.h"
#include "TInventario.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using ApoioJanelas::filho;

namespace {

// Left-clicks the push button found by object name, so its clicked signal fires as it would for a
// user.
void clicar(QWidget &janela, const char *nome) { QTest::mouseClick(filho<QPushButton>(janela, nome), Qt::LeftButton); }

GradeResultSet *grade(QWidget &janela, const char *nome) { return filho<GradeResultSet>(janela, nome); }

// The texts a grid shows in a column (by field name), top to bottom.
QStringList coluna(GradeResultSet *g, const QString &campo)
{
    QStringList textos;
    // The column index comes from the grid's own model for the field name, and each cell is read
    // through the model's display data rather than the underlying result set.
    const int c = g->Modelo().ColunaDoCampo(campo);
    for (int linha = 0; linha < g->model()->rowCount(); ++linha)
        textos << g->model()->index(linha, c).data().toString();
    return textos;
}

// Does nothing when ARVIO_CAPTURAS is unset or empty, so captures never affect ordinary runs; a
// failed save is recorded as a test failure.
void capturar(QWidget &janela, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("ARVIO_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    QTest::qWait(20); // the layouts settle first
    QVERIFY(janela.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png"))));
}

}

// Each test gets a fresh database and warehouse from BancoComArmazem, with `arm`, `amb` and
// `cnt()` coming from that base.
class TstContagemCiclicaJanela : public QObject, private BancoComArmazem
{
    Q_OBJECT

    std::unique_ptr<RoteiroMensagens> m_roteiro;
    // Holds the current user and folder; both are rebuilt in init, so no test sees another test's
    // user.
    std::unique_ptr<ApoioJanelas::ContextoFalso> m_contexto;

    // Returns an empty string when no message has been shown yet, so comparisons fail instead of
    // dereferencing null.
    QString ultimaMensagem() const { return m_roteiro->Ultima() ? m_roteiro->Ultima()->texto : QString(); }

    // Replaces the current user with user 1, "SUPERVISOR", granted exactly the given function
    // codes; semFuncao75NaoAbre shows that 75 is the code this window checks.
    void entrar(const QList<int> &funcoes)
    {
        m_contexto->usuarioAtual = ApoioJanelas::usuario(1, QStringLiteral("SUPERVISOR"), funcoes);
    }

private Q_SLOTS:
    // Runs before every test: two sectors, three addresses and stock at each address, so the due
    // list and the plan both hold all three addresses.
    void init()
    {
        abrirBanco();
        m_roteiro = std::make_unique<RoteiroMensagens>();
        m_contexto = std::make_unique<ApoioJanelas::ContextoFalso>();
        m_contexto->pasta = amb->pasta();
        entrar({67, 75});
        arm->setor(1, QStringLiteral("PICKING A"));
        arm->setor(2, QStringLiteral("PULMAO"), true);
        // Addresses 0101 and 0102 go to sector 1 and 0201 to sector 2.
        for (const auto &[nome, setor] : {std::pair{"0101", 1}, {"0102", 1}, {"0201", 2}})
            arm->endereco(QString::fromLatin1(nome), setor);
        arm->produto(1001, QStringLiteral("Arroz"), QStringLiteral("0101"));
        arm->produto(1002, QStringLiteral("Feijão"), QStringLiteral("0102"));
        arm->estoque(1001, QString(), QStringLiteral("0101"), 10);
        arm->estoque(1002, QString(), QStringLiteral("0102"), 6);
        arm->estoque(1002, QString(), QStringLiteral("0201"), 30);
    }
    // The context and message script are released before the database closes, in reverse order of
    // init.
    void cleanup()
    {
        m_contexto.reset();
        m_roteiro.reset();
        fecharBanco();
    }

    void semFuncao75NaoAbre()
    {
        entrar({67});
        TFrmContagemCiclica janela;
        // The access check must raise a message containing the refusal text when function 75 is
        // missing.
        QVERIFY(BancoTeste::mensagemDe([&] { janela.ValidarAcesso(); }).contains(QStringLiteral("Acesso não permitido")));
    }

    void paginasPlanoEInventario()
    {
        TFrmContagemCiclica janela;
        janela.ValidarAcesso();
        // Same size as the saved captures.
        janela.resize(1280, 800);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(janela.OfereceAtalho(aPesquisar) && janela.OfereceAtalho(aExportar));

        // Classes: listed at first show, then computed.
        QCOMPARE(coluna(grade(janela, "DbgClasses"), QStringLiteral("CdProduto")), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
        // With this stock both products end up in class "C", and the message reports the 2
        // products classified.
        clicar(janela, "BtnCalcularClasses");
        QCOMPARE(ultimaMensagem(), QStringLiteral("Classes calculadas: 2 produtos."));
        QCOMPARE(coluna(grade(janela, "DbgClasses"), QStringLiteral("ClasseCalculada")), (QStringList{QStringLiteral("C"), QStringLiteral("C")}));
        capturar(janela, QStringLiteral("ciclica-classes"));

        // Due list: never counted, all three.
        janela.Paginas()->setCurrentIndex(1);
        // Every stocked address is due because none has ever been counted.
        QCOMPARE(coluna(grade(janela, "DbgVencimentos"), QStringLiteral("Ultima")),
                 (QStringList{QStringLiteral("nunca"), QStringLiteral("nunca"), QStringLiteral("nunca")}));
        QCOMPARE(filho<QLabel>(janela, "LblVencimentos")->text(), QStringLiteral("Endereços: 3"));
        capturar(janela, QStringLiteral("ciclica-vencimentos"));

        // The day's plan becomes an inventory; the next plan finds its addresses held by it.
        janela.Paginas()->setCurrentIndex(2);
        // The day's plan holds all three stocked addresses, in address order.
        QCOMPARE(coluna(grade(janela, "DbgPlano"), QStringLiteral("NmEndereco")),
                 (QStringList{QStringLiteral("0101"), QStringLiteral("0102"), QStringLiteral("0201")}));
        QVERIFY(filho<QPushButton>(janela, "BtnGerarInventario")->isEnabled());
        capturar(janela, QStringLiteral("ciclica-plano"));
        // Answers yes to the confirmation question the button asks before creating the inventory.
        m_roteiro->ResponderSim();
        clicar(janela, "BtnGerarInventario");
        // The first inventory of a fresh database gets code 1.
        QCOMPARE(ultimaMensagem(), TInventario::MensagemNovoInventario(1));
        // Once the addresses are held by inventory 1, the plan is empty and each address appears
        // among the ignored ones with that code.
        QCOMPARE(grade(janela, "DbgPlano")->model()->rowCount(), 0);
        QCOMPARE(coluna(grade(janela, "DbgIgnorados"), QStringLiteral("CodInventario")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
        QVERIFY(!filho<QPushButton>(janela, "BtnGerarInventario")->isEnabled());
        // One history row for computing the classes and one for creating the inventory.
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from tbHistorico where cdFuncao = 75")), 2); // classes, inventory

        // Accuracy after the inventory is counted and finished.
        TInventario::SalvarContagens(1,
                                     {{1001, QStringLiteral("0101"), QString(), {}, {}, 10, 10},
                                      {1002, QStringLiteral("0102"), QString(), {}, {}, 6, 6},
                                      {1002, QStringLiteral("0201"), QString(), {}, {}, 30, 28}},
                                     QStringLiteral("contador"));
        // A second count for the only row whose two quantities differ (30 against 28); the other
        // two rows match on the first count.
        TInventario::SalvarContagens(1, {{1002, QStringLiteral("0201"), QString(), {}, {}, 30, 28}}, QStringLiteral("contador"));
        // The inventory must be finished before the accuracy page has a result to show.
        FinalizacaoInventario::Finalizar(cnt(), 1, QStringLiteral("supervisor"));
        janela.Paginas()->setCurrentIndex(3);
        // One finished inventory gives one accuracy row.
        QCOMPARE(coluna(grade(janela, "DbgAcuracia"), QStringLiteral("AcuraciaPosicoes")).size(), 1);
        // Selecting the row fills the detail grid, here a single group "C" for the class computed
        // earlier.
        grade(janela, "DbgAcuracia")->selectRow(0);
        QCOMPARE(coluna(grade(janela, "DbgAcuraciaDetalhe"), QStringLiteral("Grupo")), QStringList{QStringLiteral("C")});
        QCOMPARE(janela.Acuracia()->Grafico()->chart()->series().size(), 1);
        capturar(janela, QStringLiteral("ciclica-acuracia"));

        // F5 on the due list shows the count; "Exportar" writes the page's grid.
        janela.Paginas()->setCurrentIndex(1);
        // F5 reloads the due list, so the counts just finished replace "nunca".
        janela.ExecutarAtalho(aPesquisar);
        QVERIFY(!coluna(grade(janela, "DbgVencimentos"), QStringLiteral("Ultima")).contains(QStringLiteral("nunca")));
        // The temporary folder and the exported file are removed when the test ends.
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("vencimentos.xls"));
        // Scripts the answer to the save-file dialog that the export opens.
        m_roteiro->EscolherArquivo(arquivo);
        janela.ExecutarAtalho(aExportar);
        QFile exportado(arquivo);
        QVERIFY(exportado.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(exportado.readAll());
        // The export holds the grid's column titles and its rows, read back as UTF-8.
        QVERIFY(texto.contains(QStringLiteral("Próxima Contagem")));
        QVERIFY(texto.contains(QStringLiteral("0201")));
    }
};

QTEST_MAIN(TstContagemCiclicaJanela)
#include "tst_contagem_ciclica_janela.moc"
