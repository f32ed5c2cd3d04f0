// The workbench maximised in the main window at a laptop's size and a larger one: the numbers
// of the items grid and the pending counts stay in view, long names give way (elided, whole
// in a tool tip), codes keep their width. Screenshots go to the build folder.
#include "tst_bancada_apoio.h"

#include "JanelasDoSistema.h"
#include "TfrmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolTip>

using namespace Bancada;

namespace {
const QString nomeLongo = QStringLiteral("Parafuso sextavado de aço inoxidável com porca e arruela, caixa com cem unidades");
const QString fabricanteLongo = QStringLiteral("Metalúrgica Fixadores Industriais do Vale do Paraíba Ltda");
const QString loteLongo = QStringLiteral("LT-2026-000123-B");
// 7891234567895 is above the 32-bit integer range, so it needs qint64 and exercises Inteiro64
// columns.
constexpr qint64 codigoLongo = 7891234567895;

// Columns of these two field types are the ones numerosVisiveis requires to fit in view.
bool numerico(const Campo &c) { return c.tipo == TipoCampo::Inteiro || c.tipo == TipoCampo::Inteiro64; }
}

class TstBancadaJanela : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Ambiente> m_amb;
    std::unique_ptr<ApoioJanelas::AcessoFalso> m_acesso;
    std::unique_ptr<TfrmPrincipal> m_principal;

    // A product whose names are long, counted in the general inventory 1.
    static void inventarioComNomesLongos()
    {
        Conexao &c = Armazem::cnt();
        // The group description and the manufacturer name both get the long text, so the grid has
        // more than one wide name column.
        c.Executar(QStringLiteral("update GRUPO set DESCRICAO = :n where COD_GRUPO = 1"), {{"n", fabricanteLongo}});
        c.Executar(QStringLiteral("update tbFabricante set nmFabricante = :n where cdFabricante = 1"), {{"n", fabricanteLongo}});
        Armazem::endereco(QStringLiteral("02010103"), 2);
        Armazem::produto(codigoLongo, nomeLongo, QStringLiteral("02010103"));
        Armazem::estoque(codigoLongo, loteLongo, QStringLiteral("01010102"), 1, 123456);
        Armazem::inventario(1, 0, 0, {QStringLiteral("01010101"), QStringLiteral("01010102"), QStringLiteral("02010101")});
        // The long-named product is counted 123450 against 123456, and product 100 is counted as
        // well, so the grid has two rows with numbers of different widths.
        contar(1, {contagem(codigoLongo, QStringLiteral("01010102"), loteLongo, 123450, 123456),
                   contagem(100, QStringLiteral("01010101"), QStringLiteral("L1"), 5, 5)});
    }

    // The main window at the given size, logged in, with the workbench open in that mode and maximised.
    TFrmInventario &bancadaMaximizada(QSize tamanho, TTipoInventario modo)
    {
        m_principal = std::make_unique<TfrmPrincipal>();
        InstalarModulos(*m_principal);
        // The login answered by the test (installed after the modules' own).
        m_acesso = std::make_unique<ApoioJanelas::AcessoFalso>();
        m_acesso->proximosLogins.push_back(ApoioJanelas::usuario(1, QStringLiteral("ana"), {67, 68, 69, 73}));
        m_principal->AoExibirPrimeiraVez();
        m_principal->resize(tamanho);
        m_principal->show();
        // Lets the frame lay out at its new size before the workbench opens inside it.
        QApplication::processEvents();
        m_principal->AbrirInventario(modo);
        auto *bancada = qobject_cast<TFrmInventario *>(m_principal->InstanciaUnica(QStringLiteral("TFrmInventario")));
        // The workbench's parent is its MDI subwindow; maximising that fills the main window's
        // area.
        qobject_cast<QMdiSubWindow *>(bancada->parentWidget())->showMaximized();
        QApplication::processEvents();
        return *bancada;
    }

    // Saves, for example, bancada-itens-1280x800.png in the test output folder, and fails when the
    // image cannot be written.
    void fotografar(const char *nome)
    {
        QApplication::processEvents();
        QString arquivo = QString::fromLatin1(nome);
        if (QTest::currentDataTag())
            arquivo += u'-' + QString::fromLatin1(QTest::currentDataTag());
        arquivo = QDir(QStringLiteral(ARVIO_SAIDA_TESTES)).filePath(arquivo + QStringLiteral(".png"));
        QVERIFY(m_principal->grab().save(arquivo));
    }

    // Every numeric column ends inside the viewport: nothing to scroll to read a number.
    static void numerosVisiveis(GradeResultSet &grade)
    {
        const ModeloResultSet &modelo = grade.Modelo();
        const QHeaderView *titulos = grade.horizontalHeader();
        int numeros = 0;
        for (int c = 0; c < modelo.columnCount(); ++c) {
            if (grade.isColumnHidden(c) || !numerico(grade.Dados().CampoEm(modelo.CampoDaColuna(c))))
                continue;
            ++numeros;
            // Right edge of a column: section 900 plus width 120 ends at 1020, which must not
            // exceed the viewport's width.
            const int direita = titulos->sectionViewportPosition(c) + grade.columnWidth(c);
            QVERIFY2(direita <= grade.viewport()->width(), qPrintable(QStringLiteral("%1 termina em %2 de %3")
                                                                   .arg(modelo.NomeDaColuna(c)).arg(direita)
                                                                   .arg(grade.viewport()->width())));
        }
        // Guards against passing with no numeric column checked at all.
        QVERIFY(numeros > 0);
    }

    // A code is never cut: its column is as wide as its text.
    static void codigoInteiro(GradeResultSet &grade, int linha, const QString &campo)
    {
        const QModelIndex indice = grade.Modelo().index(linha, grade.Modelo().ColunaDoCampo(campo));
        // An empty cell hint is taken to mean the text fits in its column.
        QVERIFY2(grade.DicaDaCelula(indice).isEmpty(), qPrintable(campo + QStringLiteral(" cortado: ") + indice.data().toString()));
    }

    // The long name is elided, and its tool tip, asked as the mouse asks, holds the whole text.
    static void dicaComTextoInteiro(GradeResultSet &grade, int linha, const QString &campo, const QString &texto)
    {
        const QModelIndex indice = grade.Modelo().index(linha, grade.Modelo().ColunaDoCampo(campo));
        QCOMPARE(indice.data().toString(), texto);
        // Being narrower than the full text means the cell is elided.
        QVERIFY(grade.columnWidth(indice.column()) < grade.fontMetrics().horizontalAdvance(texto));
        QCOMPARE(grade.DicaDaCelula(indice), texto);
        const QPoint ponto = grade.visualRect(indice).center();
        // A tool-tip event at the cell's centre, with its global point, sent to the viewport as a
        // mouse hover would send it.
        QHelpEvent ajuda(QEvent::ToolTip, ponto, grade.viewport()->mapToGlobal(ponto));
        QApplication::sendEvent(grade.viewport(), &ajuda);
        QCOMPARE(QToolTip::text(), texto);
        // Hidden so a later check does not read a stale tip.
        QToolTip::hideText();
    }

private Q_SLOTS:
    void init() { m_amb = std::make_unique<Ambiente>(); }
    void cleanup()
    {
        // Main window, then login, then modules, then environment: the reverse of how
        // bancadaMaximizada and init build them.
        m_principal.reset();
        m_acesso.reset();
        DesinstalarModulos();
        m_amb.reset();
    }

    // Closed maximised, the workbench opens again maximised, filling the frame's client area.
    void reabreMaximizada()
    {
        TFrmInventario &j = bancadaMaximizada(QSize(1280, 800), Geografico);
        QMdiArea *area = m_principal->AreaFilhas();
        qobject_cast<QMdiSubWindow *>(j.parentWidget())->close();
        // Runs the pending deferred delete now, so the closed workbench is gone before the
        // single-instance lookup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_principal->InstanciaUnica(QStringLiteral("TFrmInventario")));
        m_principal->AbrirInventario(Prioritario);
        QApplication::processEvents();
        auto *moldura = area->activeSubWindow();
        QVERIFY(moldura);
        QCOMPARE(moldura->widget()->windowTitle(), QStringLiteral("Inventário - Prioritário"));
        QVERIFY(moldura->isMaximized());
        QCOMPARE(moldura->geometry(), area->viewport()->rect());
        // The 4 pixels allow for the subwindow's frame.
        QVERIFY(moldura->widget()->width() >= area->viewport()->width() - 4);
        fotografar("bancada-reaberta");
    }

    void itens_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }
    void itens()
    {
        QFETCH(QSize, tamanho);
        inventarioComNomesLongos();
        TFrmInventario &j = bancadaMaximizada(tamanho, Geral);
        abrir(j, QStringLiteral("1"));
        QApplication::processEvents();
        auto *grade = filho<GradeResultSet>(j, QStringLiteral("DbgItens"));
        QVERIFY(grade->isVisible());
        QVERIFY(j.Itens().Locate({QStringLiteral("Lote")}, {loteLongo}));
        const int linha = j.Itens().RecNo();
        numerosVisiveis(*grade);
        for (const char *campo : {"CodProduto", "Endereco", "Lote", "QtdEstoque", "QtdContagem", "QtdDivergencia"})
            codigoInteiro(*grade, linha, QString::fromLatin1(campo));
        // The tool tip is checked only at 1280 wide; at 1600 the name may fit whole.
        if (tamanho.width() < 1400)
            dicaComTextoInteiro(*grade, linha, QStringLiteral("Produto"), nomeLongo);
        fotografar("bancada-itens");
    }

    // The counts waiting to be saved: names share the room, address and lot are whole.
    void pendentes_data() { itens_data(); }
    void pendentes()
    {
        QFETCH(QSize, tamanho);
        inventarioComNomesLongos();
        TFrmInventario &j = bancadaMaximizada(tamanho, Contagem);
        abrir(j, QStringLiteral("1"));
        auto *pgc = filho<QTabWidget>(j, QStringLiteral("PgcInventario"));
        pgc->setCurrentIndex(TFrmInventario::PagContagem);
        QApplication::processEvents();
        auto *grade = filho<GradeResultSet>(j, QStringLiteral("GrdContagem"));
        QVERIFY(grade->isVisible());
        // Before any count, the names already have room to show more than a few letters.
        const int produto = grade->Modelo().ColunaDoCampo(QStringLiteral("Produto"));
        // Checked before any row exists, on the grid's own column sizing.
        QVERIFY2(grade->columnWidth(produto) >= grade->fontMetrics().horizontalAdvance(QStringLiteral("Parafuso sextavado")),
                 qPrintable(QString::number(grade->columnWidth(produto))));
        ResultSet &pendentes = grade->Dados();
        // Rows go straight into the grid's data, 11 values in its column order; the second carries
        // the long texts and large numbers.
        pendentes.AppendRow({100, QStringLiteral("Produto Cem"), QStringLiteral("Fabricante X"), QStringLiteral("01010101"),
                             QStringLiteral("L.01.01.01"), QStringLiteral("L1"), QVariant(), QVariant(), 5, 5, QStringLiteral("Pallet")});
        pendentes.AppendRow({codigoLongo, nomeLongo, fabricanteLongo, QStringLiteral("01010102"), QStringLiteral("L.01.01.02"), loteLongo,
                             QDate(2026, 1, 10), QDate(2027, 1, 10), 123456, 123450, QStringLiteral("Pallet")});
        QApplication::processEvents();
        numerosVisiveis(*grade);
        for (const char *campo : {"CodProduto", "Endereco", "Lote", "DtFabricacao", "QtdContagem"})
            codigoInteiro(*grade, 1, QString::fromLatin1(campo));
        const int fabricante = grade->Modelo().ColunaDoCampo(QStringLiteral("Fabricante"));
        QVERIFY(grade->columnWidth(fabricante) >= grade->fontMetrics().horizontalAdvance(QStringLiteral("Metalúrgica Fixadores")));
        fotografar("bancada-pendentes");
    }
};

QTEST_MAIN(TstBancadaJanela)
#include "tst_bancada_janela.moc"
