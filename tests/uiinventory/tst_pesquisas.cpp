// The search windows of the inventory and master-data modules, the database process window
// and the divergence-reason window, driven through their controls and the message service.
#include "../masterdata/ArmazemCadastro.h"
#include "BancoTeste.h"
#include "GradeResultSet.h"
#include "RoteiroMensagens.h"
#include "TFrmEnderecoPesquisar.h"
#include "TFrmHistoricoDivergenciaPesquisar.h"
#include "TFrmInventarioPesquisar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ArmazemCadastro;

namespace {
QString msg(const char *texto) { return QString::fromUtf8(texto); }

template <typename T> T *filho(QWidget &janela, const char *nome)
{
    T *w = janela.findChild<T *>(QString::fromLatin1(nome));
    if (!w)
        qFatal("controle %s não encontrado", nome);
    return w;
}

void clicar(QWidget &janela, const char *nome) { QTest::mouseClick(filho<QAbstractButton>(janela, nome), Qt::LeftButton); }

// Chooses the criterion, types the text and clicks "&Pesquisar".
void pesquisar(TfrmPadraoPesquisar &janela, int criterio, const QString &texto)
{
    filho<QComboBox>(janela, "cbbPesquisar")->setCurrentIndex(criterio);
    filho<QLineEdit>(janela, "edtPesquisar")->setText(texto);
    clicar(janela, "btnPesquisar");
}

QStringList valores(const TfrmPadraoPesquisar &janela, const char *campo) { return coluna(janela.cdsPesquisar(), QString::fromLatin1(campo)); }

// The titles of the grid's columns, left to right.
QStringList titulos(TfrmPadraoPesquisar &janela)
{
    auto *grade = filho<GradeResultSet>(janela, "dbgPesquisar");
    QStringList t;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        t << grade->model()->headerData(c, Qt::Horizontal).toString();
    return t;
}
}

class TstPesquisas : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste::Ambiente> m_amb;
    std::unique_ptr<RoteiroMensagens> m_roteiro;

private Q_SLOTS:
    void init()
    {
        m_amb = std::make_unique<BancoTeste::Ambiente>();
        m_roteiro = std::make_unique<RoteiroMensagens>();
        carregar();
        cnt().ExecutarScript(QStringLiteral(
            "insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) values (1, '2024-05-06', 2, 0, 'ana');\n"
            "insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) values (2, '2024-05-07', 2, 2, 'Anabela');\n"
            "insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) values (3, '2024-05-06', 1, 2, 'bruno');\n"
            "insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) values (12, '2024-05-08', 2, 1, 'carlos');\n"
            "insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) values (20, '2024-05-08', 0, 3, 'dora');\n"
            "insert into TbHistoricoDivergencia (CdHistorico, Historico, Status) values (1, 'Avaria', 1);\n"
            "insert into TbHistoricoDivergencia (CdHistorico, Historico, Status) values (2, 'Endereço trocado', 0);\n"
            "insert into TbHistoricoDivergencia (CdHistorico, Historico, Status) values (12, 'Produto vencido', 1);\n"));
    }
    void cleanup()
    {
        m_roteiro.reset();
        m_amb.reset();
    }

    // --- inventory search

    void inventario_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("criterio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("codigos");
        const QDate semData;
        QTest::newRow("código vazio: todos do tipo") << QStringLiteral("2") << 0 << QString() << semData << 0 << L({"1", "2", "12"});
        QTest::newRow("código 12") << QStringLiteral("2") << 0 << QStringLiteral("12") << semData << 0 << L({"12"});
        QTest::newRow("código de outro tipo") << QStringLiteral("1") << 0 << QStringLiteral("12") << semData << 0 << QStringList();
        QTest::newRow("data") << QStringLiteral("2") << 1 << QString() << QDate(2024, 5, 6) << 0 << L({"1"});
        QTest::newRow("status finalizado") << QStringLiteral("2") << 2 << QString() << semData << 2 << L({"2"});
        QTest::newRow("usuário prefixo") << QStringLiteral("2") << 3 << QStringLiteral("ana") << semData << 0 << L({"1", "2"});
        QTest::newRow("usuário com aspas") << QStringLiteral("2") << 3 << QStringLiteral("a' or '1'='1") << semData << 0
                                           << QStringList();
        QTest::newRow("modo contagem: só Geral") << QStringLiteral("0") << 0 << QStringLiteral("%") << semData << 0 << L({"20"});
    }
    void inventario()
    {
        QFETCH(QString, tipo);
        QFETCH(int, criterio);
        QFETCH(QString, texto);
        QFETCH(QDate, data);
        QFETCH(int, status);
        QFETCH(QStringList, codigos);
        TFrmInventarioPesquisar janela(tipo);
        janela.show();
        auto *cbbStatus = filho<QComboBox>(janela, "cbbStatus");
        auto *edtData = filho<QDateEdit>(janela, "edtData");
        if (data.isValid())
            edtData->setDate(data);
        filho<QComboBox>(janela, "cbbPesquisar")->setCurrentIndex(criterio);
        // Only the box of the criterion shows.
        QCOMPARE(filho<QLineEdit>(janela, "edtPesquisar")->isVisible(), criterio == 0 || criterio == 3);
        QCOMPARE(edtData->isVisible(), criterio == 1);
        QCOMPARE(cbbStatus->isVisible(), criterio == 2);
        cbbStatus->setCurrentIndex(status);
        pesquisar(janela, criterio, texto);
        QCOMPARE(m_roteiro->exibidas.size(), 0);
        QCOMPARE(valores(janela, "CodInventario"), codigos);
        QCOMPARE(filho<QLabel>(janela, "lblTotal")->text(), QStringLiteral("Total de registros: ") + QString::number(codigos.size()));
        if (criterio == 0 && texto.isEmpty())
            QCOMPARE(filho<QLineEdit>(janela, "edtPesquisar")->text(), QStringLiteral("%"));
    }

    void inventarioEscolhido()
    {
        TFrmInventarioPesquisar janela(QStringLiteral("2"));
        QCOMPARE(filho<QComboBox>(janela, "cbbPesquisar")->itemText(3), msg("usuário"));
        QStringList status;
        for (int i = 0; i < filho<QComboBox>(janela, "cbbStatus")->count(); ++i)
            status << filho<QComboBox>(janela, "cbbStatus")->itemText(i);
        QCOMPARE(status, L({"Ativo", "Inicializado", "Finalizado", "Cancelado"}));
        pesquisar(janela, 0, QString());
        QCOMPARE(titulos(janela), L({"Código", "Data", "TipoInventario", "Status", "Usuário"}));
        QCOMPARE(janela.cdsPesquisar().AsString(QStringLiteral("TipoInventario")), msg("Geográfico"));
        auto *grade = filho<GradeResultSet>(janela, "dbgPesquisar");
        grade->setCurrentIndex(grade->model()->index(2, 0));
        QTest::keyClick(grade, Qt::Key_Return);
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(janela.cdsPesquisar().AsInteger(QStringLiteral("CodInventario")), 12);
    }

    // --- address search

    void endereco_data()
    {
        QTest::addColumn<QString>("setor");
        QTest::addColumn<int>("criterio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("enderecos");
        QTest::newRow("código") << QString() << 0 << QString::number(1) << QStringList{}; // filled in the test
        QTest::newRow("código com letras") << QString() << 0 << QStringLiteral("x1") << QStringList();
        QTest::newRow("endereço prefixo") << QString() << 1 << QStringLiteral("0102") << L({"01020304", "01020305"});
        QTest::newRow("setor por nome") << QString() << 2 << QStringLiteral("Pallet") << L({"02010101", "02010102"});
        QTest::newRow("setor por código") << QString() << 2 << QStringLiteral("3") << L({"03010101"});
        QTest::newRow("no setor, por endereço") << QStringLiteral("1") << 1 << QStringLiteral("0102") << L({"01020304", "01020305"});
        QTest::newRow("no setor, endereço de outro") << QStringLiteral("2") << 1 << QStringLiteral("0102") << QStringList();
    }
    void endereco()
    {
        QFETCH(QString, setor);
        QFETCH(int, criterio);
        QFETCH(QString, texto);
        QFETCH(QStringList, enderecos);
        if (QTest::currentDataTag() == QByteArrayLiteral("código")) {
            texto = QString::number(codigoEndereco(QStringLiteral("02010101")));
            enderecos = L({"02010101"});
        }
        TFrmEnderecoPesquisar janela(setor);
        QCOMPARE(janela.windowTitle(), msg("Pesquisar Endereço"));
        QCOMPARE(filho<QComboBox>(janela, "cbbPesquisar")->count(), setor.isEmpty() ? 3 : 2);
        pesquisar(janela, criterio, texto);
        QCOMPARE(m_roteiro->exibidas.size(), 0);
        QStringList achados = valores(janela, "NmEndereco");
        achados.sort();
        QCOMPARE(achados, enderecos);
    }

    void enderecoSetorInvalido()
    {
        TFrmEnderecoPesquisar janela(QStringLiteral("A"));
        pesquisar(janela, 1, QStringLiteral("01"));
        QCOMPARE(m_roteiro->exibidas.size(), 1);
        QCOMPARE(m_roteiro->Ultima()->icone, IconeMensagem::Erro);
        QVERIFY(janela.cdsPesquisar().IsEmpty());
    }

    void enderecoEscolhido()
    {
        TFrmEnderecoPesquisar janela{QString()};
        pesquisar(janela, 1, QStringLiteral("0201"));
        QCOMPARE(titulos(janela), L({"Código", "Endereço", "Rua", "Setor", "Controle", "Tipo"}));
        janela.Escolher();
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(janela.cdsPesquisar().AsString(QStringLiteral("NmEndereco")), QStringLiteral("02010101"));
    }

    // --- divergence-reason search

    void motivo_data()
    {
        QTest::addColumn<int>("criterio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("código") << 0 << QStringLiteral("2") << L({"2"});
        QTest::newRow("código que também é texto") << 0 << QStringLiteral("12") << L({"12"});
        QTest::newRow("histórico no meio") << 1 << QStringLiteral("troca") << L({"2"});
        QTest::newRow("histórico, qualquer caixa") << 1 << QStringLiteral("VENC") << L({"12"});
        QTest::newRow("todos") << 1 << QStringLiteral("%") << L({"1", "2", "12"});
        QTest::newRow("nenhum") << 1 << QStringLiteral("xyz") << QStringList();
    }
    void motivo()
    {
        QFETCH(int, criterio);
        QFETCH(QString, texto);
        QFETCH(QStringList, codigos);
        TFrmHistoricoDivergenciaPesquisar janela;
        QCOMPARE(janela.windowTitle(), msg("Histórico de Divergências - Pesquisar"));
        pesquisar(janela, criterio, texto);
        QStringList achados = valores(janela, "CdHistorico");
        std::sort(achados.begin(), achados.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(achados, codigos);
    }

    void motivoEscolhido()
    {
        TFrmHistoricoDivergenciaPesquisar janela;
        pesquisar(janela, 1, QStringLiteral("Endere"));
        QCOMPARE(titulos(janela), L({"Código", "Histórico", "Situação"}));
        QCOMPARE(valores(janela, "Situacao"), L({"Inativo"}));
        janela.Escolher();
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(janela.cdsPesquisar().AsInteger(QStringLiteral("CdHistorico")), 2);
    }
};

QTEST_MAIN(TstPesquisas)
#include "tst_pesquisas.moc"
