// The report windows and the workbench's report service, driven offscreen through their
// controls and the message service, on the engine of ARVIO_TEST_MOTOR.
#include "../../inventory/tst_fechamento_armazem.h"
#include "../../ui/ApoioJanelas.h"
#include "../ApoioRelatorios.h"
#include "ExportacaoRelatorio.h"
#include "FinalizacaoInventario.h"
#include "Aplicacao.h"
#include "GradeResultSet.h"
#include "RelGradeSetores.h"
#include "RelCaixaData.h"
#include "RelCheckList.h"
#include "RoteiroMensagens.h"
#include "ServicoRelatoriosInventario.h"
#include "TInventario.h"
#include "TFrmCheckListAnalise.h"
#include "TFrmInventarioAnalise.h"
#include "TFrmQrpListaEndereco.h"
#include "TFrmRelCheckListConsulta.h"
#include "TFrmRelEnderecoPendente.h"
#include "TFrmRelEstoque.h"
#include "TFrmRelInventarioResumo.h"
#include "TFrmRelatorioInvAnaliseAjuste.h"
#include "TfrmVisualizarRelatorio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QCheckBox>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using ApoioJanelas::filho;
using R = ServicoRelatorios::RelatorioInventario;
// Registering the service's report enum lets it be used as a QTest data column.
Q_DECLARE_METATYPE(R)

class TstJanelasRelatorios : public QObject, private BancoComArmazem
{
    Q_OBJECT

    ApoioJanelas::ContextoFalso contexto;
    // Created again for each test in init and reset in cleanup, so dialog handlers, scripted
    // answers and recorded messages never carry over between tests.
    std::unique_ptr<RoteiroMensagens> roteiro;
    int inv1 = 0; // geographic, finished: 1001 +2 at 0101 and -2 at 0102, 1002 -8 at 0102
    int inv2 = 0; // priority, finished: 1003 +1 at 0301
    // Codes of addresses 0101 and 0201 returned by arm->endereco, used as CdEndereco in the
    // check-list lines.
    int cd0101 = 0;
    int cd0201 = 0;

    // Sector 1 picking (0201), sector 2 pallet (0101, 0102), sector 3 picking (0301).
    void montar()
    {
        arm->setor(1, QStringLiteral("PICKING A"));
        arm->setor(2, QStringLiteral("PULMAO"), true);
        arm->setor(3, QStringLiteral("PICKING B"));
        // A product control row is inserted, and every sector is pointed at it by the update
        // below.
        cnt().Executar(QStringLiteral("insert into tbProdutoControle (cdProdutoControle, nmProdutoControle) values (1, 'Normal')"));
        cnt().Executar(QStringLiteral("update tbEnderecoSetor set cdProdutoControle = 1"));
        // These two parameters hold the address masks; the expected texts show address 0101
        // printed as K-01-01 and 0201 as K-02-01.
        cnt().Executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro) values"
                                      " (1, 'endMascaraPallet', 'P.99.99;0;_'), (2, 'endMascaraPicking', 'K-99-99;0;_')"));
        cd0101 = arm->endereco(QStringLiteral("0101"), 2);
        arm->endereco(QStringLiteral("0102"), 2);
        cd0201 = arm->endereco(QStringLiteral("0201"), 1);
        arm->endereco(QStringLiteral("0301"), 3);
        arm->produto(1001, QStringLiteral("Arroz"), QStringLiteral("0201"));
        arm->produto(1002, QStringLiteral("Feijão"), QStringLiteral("0201"));
        arm->produto(1003, QStringLiteral("Café"), QStringLiteral("0301"));
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0101"), 10);
        arm->estoque(1001, QStringLiteral("L1"), QStringLiteral("0102"), 4);
        arm->estoque(1002, QString(), QStringLiteral("0102"), 8);
        arm->estoque(1003, QString(), QStringLiteral("0301"), 3);
        inv1 = arm->inventario(2, 1, {QStringLiteral("0101"), QStringLiteral("0102")}, {}, QDate(2026, 1, 10));
        // Only the last count decides the adjustment: 12 against 10 gives +2, 2 against 4 gives
        // -2, and 0 against 8 gives -8.
        arm->item(inv1, 1001, QStringLiteral("0101"), QStringLiteral("L1"), 10, {11, 12, 12});
        arm->item(inv1, 1001, QStringLiteral("0102"), QStringLiteral("L1"), 4, {2, 2});
        arm->item(inv1, 1002, QStringLiteral("0102"), QString(), 8, {0, 0});
        inv2 = arm->inventario(1, 1, {}, {1003}, QDate(2026, 1, 20));
        arm->item(inv2, 1003, QStringLiteral("0301"), QString(), 3, {4, 4});
        // Finalizing applies the adjustments to the stock, so the stock reports read 12 and 2 for
        // 1001 and 4 for 1003.
        FinalizacaoInventario::Finalizar(cnt(), inv1, QStringLiteral("supervisor"));
        FinalizacaoInventario::Finalizar(cnt(), inv2, QStringLiteral("supervisor"));
    }

    // Replaces the current user with one holding the given function codes; release() hands the
    // built object from its unique_ptr to the shared_ptr the context keeps.
    void usuario(const QList<int> &funcoes)
    {
        contexto.usuarioAtual = std::shared_ptr<TUsuario>(ApoioJanelas::usuario(1, QStringLiteral("Ana Lúcia"), funcoes).release());
    }

    // The next preview shown: its title, every text of every page, and the pages read as rows.
    struct Previa
    {
        QString titulo;
        QStringList textos;
        QStringList linhas;
        int paginas = 0;
        // The whole definition is kept so file names can be worked out from it after the preview
        // has closed.
        DefinicaoRelatorio definicao;

        // The rows after the first one starting with inicio, as many as given.
        QStringList linhasApos(const QString &inicio, qsizetype quantas) const
        {
            // Returns nothing when no row starts with inicio, and mid() returns fewer rows when
            // the list ends first.
            for (qsizetype i = 0; i < linhas.size(); ++i)
                if (linhas.at(i).startsWith(inicio))
                    return linhas.mid(i + 1, quantas);
            return {};
        }
    };
    // Must be called before the action that opens the preview: the handler given to the message
    // script fills the shared Previa when the dialog appears, and the shared_ptr keeps it alive
    // for both the lambda and the test.
    std::shared_ptr<Previa> esperarPrevia()
    {
        auto previa = std::make_shared<Previa>();
        roteiro->RoteirizarDialogo([previa](QDialog &d) {
            auto *v = qobject_cast<TfrmVisualizarRelatorio *>(&d);
            // A dialog of any other class is rejected without filling the Previa.
            if (!v)
                return int(QDialog::Rejected);
            previa->titulo = v->Documento().Definicao().titulo;
            previa->definicao = v->Documento().Definicao();
            // Walks every page of the shown document, gathering its texts, its rows and the page
            // count.
            v->Documento().ParaCadaPagina([&](const PaginaRelatorio &p) {
                previa->textos << ApoioRelatorios::textos(p);
                previa->linhas << ApoioRelatorios::linhas(p);
                ++previa->paginas;
                return true;
            });
            // The preview is closed as accepted once it has been read.
            return int(QDialog::Accepted);
        });
        return previa;
    }

    // Rows come back joined by newlines with "|" between fields, in the form the expected strings
    // use.
    static QString linhas(const ResultSet &rs, const QStringList &campos) { return linhasDe(rs, campos); }

    // Check-list 1 (addresses, status 1): a line equal, one divergent, one not counted;
    // check-list 2 (products, finished): one line equal.
    void prepararCheckLists()
    {
        Conexao &c = cnt();
        // Check-list 1 has type 'G' and status 1; check-list 2 has type 'P' and status 2, which
        // the consultation window shows as finalized.
        c.Executar(QStringLiteral("insert into TbEstoqueCheckList (IdCheckList, Data, Tipo, CdUsuario, Status) values"
                                  " (1, '2026-01-05', 'G', 1, 1), (2, '2026-01-06', 'P', 1, 2)"));
        const int l1 = arm->lote(1001, QStringLiteral("L1"));
        // A null contagem marks a line nobody counted, so its user and time are bound as typed
        // nulls as well; a typed null QVariant keeps the parameter's type for the driver.
        const auto linha = [&](int lista, qint64 produto, int lote, int endereco, int estoque, QVariant contagem) {
            const bool contado = !contagem.isNull();
            c.Executar(QStringLiteral("insert into TbEstoqueCheckListProduto (IdCheckList, CdProduto, CdLote, CdEndereco, QtdEstoque,"
                                      " QtdContagem, CdUsuario, DataHora) values (:i, :p, :l, :e, :q, :c, :u, :d)"),
                       {{"i", lista}, {"p", produto}, {"l", lote}, {"e", endereco}, {"q", estoque}, {"c", contagem},
                        {"u", contado ? QVariant(1) : QVariant(QMetaType(QMetaType::Int))},
                        {"d", contado ? QVariant(QDateTime(QDate(2026, 1, 5), QTime(10, 0))) : QVariant(QMetaType(QMetaType::QDateTime))}});
        };
        // The lines give stock/count 12/12 (equal), 5/3 (divergent) and 4/null (not counted) in
        // list 1, and 2/2 in list 2, so all four together total 23 in stock and 17 counted.
        linha(1, 1001, l1, cd0101, 12, 12);
        linha(1, 1001, l1, cd0201, 5, 3);
        linha(1, 1001, l1, cd0201, 4, QVariant(QMetaType(QMetaType::Int)));
        linha(2, 1001, l1, cd0101, 2, 2);
    }

private Q_SLOTS:
    // The order matters: the database must be open before the fake context gets its folder, and
    // the user and message script must exist before any window or service is used.
    void init()
    {
        abrirBanco();
        contexto.pasta = amb->pasta();
        usuario({67});
        roteiro = std::make_unique<RoteiroMensagens>();
        montar();
    }
    void cleanup()
    {
        // The message script is dropped before the database closes.
        roteiro.reset();
        fecharBanco();
    }

    // ---------------------------------------------------------------- the workbench's reports

    void servicoDoInventario_data()
    {
        QTest::addColumn<R>("relatorio");
        QTest::addColumn<QList<int>>("funcoes");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("textos");
        // A listed row must equal one printed row exactly, so a single missing or extra column
        // fails the check.
        QTest::addColumn<QStringList>("linhas"); // whole printed rows, " | " between columns
        // Function 67, set for every test in init, is enough for these reports; Ajustes also needs
        // 68, and ajustesSemDireitoRecusados shows 67 alone being refused.
        QTest::newRow("planilha") << R::PlanilhaContagem << QList<int>{67} << QStringLiteral("Planilha de Contagem")
                                  << QStringList{QStringLiteral("Inventário: 1"), QStringLiteral("Tipo: Geográfico"),
                                                 QStringLiteral("Código: 1001"), QStringLiteral("Lote: L1"),
                                                 QStringLiteral("Produto: Feijão")}
                                  << QStringList{QStringLiteral("Produto: Arroz | Endereço: K-02-01"),
                                                 QStringLiteral("Produto: Feijão | Endereço: K-02-01")};
        QTest::newRow("gerencial") << R::Gerencial << QList<int>{67} << QStringLiteral("Relatório Gerencial")
                                   << QStringList{QStringLiteral("Inventário: 1"), QStringLiteral("1001 - Arroz"),
                                                  QStringLiteral("Contagem Nr: 3"), QStringLiteral("Qtd Contada: 12"),
                                                  QStringLiteral("Usuário: contador"), QStringLiteral("Diferença: 2"),
                                                  QStringLiteral("Diferença: -8")}
                                   << QStringList{QStringLiteral("Localização | Produto | Lote | Vencimento | Estoque"),
                                                  QStringLiteral("K-01-01 | 1001 - Arroz | L1 | 10"),
                                                  QStringLiteral("K-01-02 | 1001 - Arroz | L1 | 4"),
                                                  QStringLiteral("K-01-02 | 1002 - Feijão | 8")};
        QTest::newRow("consolidado") << R::Consolidado << QList<int>{67} << QStringLiteral("Inventário Consolidado")
                                     << QStringList{QStringLiteral("Quantidade de Produtos"), QStringLiteral("Quantidade de Unidades"),
                                                    QStringLiteral("Término"), QStringLiteral("14")}
                                     << QStringList{QStringLiteral("Início | Término | Diferença")};
        QTest::newRow("ajustes") << R::Ajustes << QList<int>{67, 68} << QStringLiteral("Inventário - Ajustes")
                                 << QStringList{QStringLiteral("Qtd Final"), QStringLiteral("1002 - Feijão"), QStringLiteral("-8"),
                                                QStringLiteral("1001 - Arroz")}
                                 << QStringList{QStringLiteral("Produto | Lote | Vencimento | Localização | Qtd Anterior | Qtd Ajuste | Qtd Final"),
                                                QStringLiteral("1001 - Arroz | L1 | 0101 | 10 | 2 | 12"),
                                                QStringLiteral("1001 - Arroz | L1 | 0102 | 4 | -2 | 2"),
                                                QStringLiteral("1002 - Feijão | 0102 | 8 | -8 | 0")};
    }
    void servicoDoInventario()
    {
        QFETCH(R, relatorio);
        QFETCH(QList<int>, funcoes);
        QFETCH(QString, titulo);
        QFETCH(QStringList, textos);
        QFETCH(QStringList, linhas);
        // The user is set from the row before the preview handler is installed and the service is
        // called.
        usuario(funcoes);
        const auto previa = esperarPrevia();
        ServicoRelatoriosInventario servico;
        // A null parent is accepted; the preview is shown and read inside this call, so previa is
        // filled when it returns.
        servico.EmitirInventario(relatorio, inv1, nullptr);
        QCOMPARE(previa->titulo, titulo);
        for (const QString &t : textos)
            QVERIFY2(previa->textos.contains(t), qPrintable(t + QStringLiteral(" ausente em: ") + previa->textos.join(u'|')));
        for (const QString &l : linhas)
            QVERIFY2(previa->linhas.contains(l), qPrintable(l + QStringLiteral("\n--- linhas:\n") + previa->linhas.join(u'\n')));
        // The frame's footer: module, version and user without quotes.
        QVERIFY(previa->textos.contains(QStringLiteral("Usuário: Ana Lúcia")));
        // The module title may be printed with its label or as part of another footer text.
        QVERIFY(previa->textos.contains(QStringLiteral("Módulo: ") + Aplicacao::Titulo())
                || previa->textos.join(u'|').contains(Aplicacao::Titulo()));
    }

    // Counted at 6, picked down to 2 afterwards: both quantities and the signature lines.
    void estoqueMovimentado()
    {
        ServicoRelatoriosInventario servico;
        // An inventory with no items gives the no-data message instead of a preview.
        const int inv = arm->inventario(2, 1, {QStringLiteral("0201")});
        QCOMPARE(BancoTeste::mensagemDe([&] { servico.EmitirInventario(R::EstoqueMovimentado, inv, nullptr); }),
                 QStringLiteral("Não há dados para gerar o relatório..."));
        // Lot L9 is counted at 6 and then the stock is cut to 2, so the row reads stock at count
        // 6, count 6, current stock 2, and difference 2 - 6 = -4.
        arm->estoque(1001, QStringLiteral("L9"), QStringLiteral("0201"), 6);
        arm->item(inv, 1001, QStringLiteral("0201"), QStringLiteral("L9"), 6, {6});
        cnt().Executar(QStringLiteral("update ESTOQUE set QUANTIDADE = 2 where LOCALIZACAO = '0201' and LOTE = 'L9'"));
        const auto previa = esperarPrevia();
        servico.EmitirInventario(R::EstoqueMovimentado, inv, nullptr);
        QCOMPARE(previa->titulo, QStringLiteral("Estoque Movimentado após a Contagem"));
        const QString linha = previa->textos.join(u'|');
        for (const QString &t : {QStringLiteral("1001 - Arroz|K-02-01|L9"), QStringLiteral("|6|6|2|-4|"),
                                 QStringLiteral("Posições movimentadas: 1"), QStringLiteral("Supervisor"),
                                 QString(QStringLiteral("Inventário: ") + QString::number(inv))})
            QVERIFY2(linha.contains(t), qPrintable(t + QStringLiteral(" ausente em: ") + linha));
    }

    void ajustesSemDireitoRecusados()
    {
        ServicoRelatoriosInventario servico;
        // The user from init holds only function 67, so the ajustes report is refused with the
        // access message and no dialog is opened.
        QCOMPARE(BancoTeste::mensagemDe([&] { servico.EmitirInventario(R::Ajustes, inv1, nullptr); }),
                 QStringLiteral("[TFrmInventario] Acesso não permitido!\nVocê não tem permissão de acesso para esta função."));
        QVERIFY(roteiro->classesDialogos.isEmpty());
    }

    void planilhaSemItensRecusada()
    {
        // A new inventory with no addresses or products has no items to print.
        const int vazio = arm->inventario(1, 0, {}, {});
        ServicoRelatoriosInventario servico;
        QCOMPARE(BancoTeste::mensagemDe([&] { servico.EmitirInventario(R::PlanilhaContagem, vazio, nullptr); }),
                 QStringLiteral("Não há dados para gerar o relatório..."));
    }

    // The workbench's rows as shown: only those are printed.
    void planilhaDasLinhasMostradas()
    {
        ResultSet itens = TInventario::PegarItensEndereco(inv1);
        // The filter hides every row that is not Feijão, and only the visible rows are passed to
        // the service.
        itens.SetFiltro([](const ResultSet &r) { return r.AsString(QStringLiteral("Produto")) == QStringLiteral("Feijão"); });
        const auto previa = esperarPrevia();
        ServicoRelatoriosInventario servico;
        servico.EmitirPlanilhaContagem(inv1, itens.LinhasVisiveis(), nullptr);
        QVERIFY(previa->textos.contains(QStringLiteral("Produto: Feijão")));
        QVERIFY(!previa->textos.contains(QStringLiteral("Produto: Arroz")));
    }

    void exportarAjustesAbrePlanilha()
    {
        ServicoRelatoriosInventario servico;
        // Exporting writes a spreadsheet into the Relatorio folder, named after the inventory
        // code, and asks the message script to open it once.
        servico.EmitirInventario(R::ExportarAjustes, inv1, nullptr);
        const QString arquivo = amb->pasta() + QStringLiteral("Relatorio/Ajustes do Inventário 1.xlsx");
        QVERIFY(QFile::exists(arquivo));
        QCOMPARE(roteiro->urlsAbertas.size(), 1);
        QCOMPARE(roteiro->urlsAbertas.first().toLocalFile(), arquivo);
        // unzip -p writes every entry of the xlsx to standard output, so the test can search the
        // sheet's texts without parsing the file format.
        const QString textos = QString::fromUtf8(
            ApoioRelatorios::executar(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo}));
        for (const char *t : {"Código", "Qtd. Inicial", "Qtd. Ajuste", "Qtd. Final", "Feijão", "Fabricante Teste"})
            QVERIFY2(textos.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + u' ' + textos));
    }

    // ---------------------------------------------------------------- stock and address reports

    void estoque_data()
    {
        QTest::addColumn<int>("janela");
        QTest::addColumn<QList<int>>("setores");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("esperado");
        // Each window prints its own columns; the expected rows come from the stock left after
        // finalizing, so 1002, counted down to 0, is not listed, and the lot and product windows
        // add 12 + 2 = 14 for 1001.
        const QStringList local{QStringLiteral("CdProduto"), QStringLiteral("Endereco"), QStringLiteral("Estoque"), QStringLiteral("Setor")};
        const QStringList lote{QStringLiteral("CdProduto"), QStringLiteral("NmLote"), QStringLiteral("Estoque")};
        const QStringList produto{QStringLiteral("CdProduto"), QStringLiteral("Estoque")};
        QTest::newRow("localização, todos") << 0 << QList<int>() << local << QStringLiteral("1001|K-01-01|12|PICKING A\n1001|K-01-02|2|PICKING A\n1003|K-03-01|4|PICKING B");
        QTest::newRow("localização, setor 3") << 0 << QList<int>{3} << local << QStringLiteral("1003|K-03-01|4|PICKING B");
        QTest::newRow("lote, setor 1") << 1 << QList<int>{1} << lote << QStringLiteral("1001|L1|14");
        QTest::newRow("produto, setor 2") << 2 << QList<int>{2} << produto << QStringLiteral("1001|14");
    }
    void estoque()
    {
        QFETCH(int, janela);
        QFETCH(QList<int>, setores);
        QFETCH(QStringList, campos);
        QFETCH(QString, esperado);
        std::unique_ptr<TFrmRelEstoque> w;
        if (janela == 0)
            w = std::make_unique<TFrmRelEstoqueLocalizacao>();
        else if (janela == 1)
            w = std::make_unique<TFrmRelEstoqueLote>();
        else
            w = std::make_unique<TFrmRelEstoqueProduto>();
        // All three sectors are offered before any is ticked.
        QCOMPARE(filho<RelGradeSetores>(*w, "DbgListaSetor")->Dados().RecordCount(), 3);
        for (int s : setores)
            filho<RelGradeSetores>(*w, "DbgListaSetor")->Marcar(s, true);
        const auto previa = esperarPrevia();
        // Clicking the print button builds CdsRelBase and opens the preview handled by
        // esperarPrevia.
        filho<QPushButton>(*w, "Button1")->click();
        QCOMPARE(linhas(w->CdsRelBase, campos), esperado);
        // The preview is titled with the window's own title.
        QCOMPARE(previa->titulo, w->windowTitle());
        // The ticks stay for the next print.
        QCOMPARE(filho<RelGradeSetores>(*w, "DbgListaSetor")->SetoresMarcados(), setores);
    }

    void arquivoErp_data()
    {
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QByteArray>("conteudo");
        // Each product is written as code, separator and quantity with CRLF line ends; an empty
        // separator is written as a single space.
        QTest::newRow("ponto e vírgula") << QStringLiteral(";") << QByteArray("1001;14\r\n1003;4\r\n");
        QTest::newRow("vazio vira espaço") << QString() << QByteArray("1001 14\r\n1003 4\r\n");
    }
    void arquivoErp()
    {
        QFETCH(QString, separador);
        QFETCH(QByteArray, conteudo);
        TFrmRelEstoqueProduto w;
        // The separator field is hidden until the third-party layout box is ticked.
        QVERIFY(!filho<QLineEdit>(w, "EdtSeparador")->isVisibleTo(&w));
        filho<QCheckBox>(w, "ChkLayouTerceiro")->setChecked(true);
        QVERIFY(filho<QLineEdit>(w, "EdtSeparador")->isVisibleTo(&w));
        filho<QLineEdit>(w, "EdtSeparador")->setText(separador);
        const QString arquivo = amb->pasta() + QStringLiteral("erp.csv");
        // The file name is set up before the click so the save dialog is answered without any user
        // input.
        roteiro->EscolherArquivo(arquivo);
        filho<QPushButton>(w, "Button1")->click();
        QCOMPARE(roteiro->pedidosArquivo.first().titulo, QStringLiteral("Exportar Estoque para ERP"));
        // The suggested folder ends with the current year, so the expected text is built from
        // QDate::currentDate().
        QVERIFY(roteiro->pedidosArquivo.first().pasta.endsWith(QStringLiteral("Relatorio/Estoque_Exp_ERP_")
                                                               + QString::number(QDate::currentDate().year())));
        // Exporting for the ERP writes the file and shows only the success message, without a
        // preview dialog.
        QVERIFY(roteiro->classesDialogos.isEmpty()); // no preview
        QCOMPARE(roteiro->Textos(), QStringList{QStringLiteral("Arquivo Gerado com Sucesso")});
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), conteudo);
    }

    void listaEndereco_data()
    {
        QTest::addColumn<bool>("picking");
        QTest::addColumn<bool>("pallet");
        QTest::addColumn<QList<int>>("setores");
        QTest::addColumn<bool>("texto");
        QTest::addColumn<QString>("esperado"); // message, file bytes or page texts
        QTest::newRow("nenhum tipo") << false << false << QList<int>() << false
                                     << QStringLiteral("Selecione o Tipo de Endereço para Gerar Relatório...");
        // The text layout writes raw address names, without the mask, with CRLF line ends; the
        // file is read as Latin-1.
        QTest::newRow("txt, só pallet") << false << true << QList<int>() << true << QStringLiteral("0101\r\n0102\r\n");
        // In the preview only masked address texts contain "-0", so filtering on it leaves just
        // K-03-01 for sector 3.
        QTest::newRow("prévia, setor 3") << true << true << QList<int>{3} << false << QStringLiteral("K-03-01");
    }
    void listaEndereco()
    {
        QFETCH(bool, picking);
        QFETCH(bool, pallet);
        QFETCH(QList<int>, setores);
        QFETCH(bool, texto);
        QFETCH(QString, esperado);
        TFrmQrpListaEndereco w;
        w.show();
        filho<QCheckBox>(w, "ChkPicking")->setChecked(picking);
        filho<QCheckBox>(w, "ChkPallet")->setChecked(pallet);
        filho<QCheckBox>(w, "ChkLayouTerceiro")->setChecked(texto);
        for (int s : setores)
            filho<RelGradeSetores>(w, "DbgListaSetor")->Marcar(s, true);
        // The file choice and the preview handler are both set up for every row, since the flags
        // decide which of the two the click uses.
        const QString arquivo = amb->pasta() + QStringLiteral("EnderecoLayout.Txt");
        roteiro->EscolherArquivo(arquivo);
        const auto previa = esperarPrevia();
        const QString erro = BancoTeste::mensagemDe([&] { w.Button1Click(); }, QString());
        // With neither type ticked the window only reports the message, and nothing is written or
        // shown.
        if (!picking && !pallet) {
            QCOMPARE(erro, esperado);
        } else if (texto) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromLatin1(f.readAll()), esperado);
            QCOMPARE(roteiro->Textos(), QStringList{QStringLiteral("Arquivo Gerado com Sucesso")});
        } else {
            QCOMPARE(previa->textos.filter(QStringLiteral("-0")).join(u'|'), esperado);
        }
    }

    void listaEnderecoNomesDosArquivos()
    {
        TFrmQrpListaEndereco w;
        const auto previa = esperarPrevia();
        w.Button1Click();
        const QString pasta = amb->pasta() + QStringLiteral("Relatorio/");
        // HTML, JPEG and CSV share one file stem and differ only in their extension's spelling,
        // while the PDF gets a different name; all of them go to the program folder's Relatorio
        // directory.
        QCOMPARE(ArquivoPadrao(previa->definicao, FormatoExportacao::Html), pasta + QStringLiteral("Lista Endereco_Arvio.Html"));
        QCOMPARE(ArquivoPadrao(previa->definicao, FormatoExportacao::Jpeg), pasta + QStringLiteral("Lista Endereco_Arvio.Jpg"));
        QCOMPARE(ArquivoPadrao(previa->definicao, FormatoExportacao::Csv), pasta + QStringLiteral("Lista Endereco_Arvio.CSV"));
        QCOMPARE(ArquivoPadrao(previa->definicao, FormatoExportacao::Pdf), pasta + QStringLiteral("Lista de Endereços.Pdf"));
    }

    void enderecosPendentes()
    {
        // Address 0202 is added to sector 1 so the new open inventory covers two addresses in
        // sector 1 and one, 0101, that inv1 has counted.
        arm->endereco(QStringLiteral("0202"), 1);
        arm->inventario(2, 0, {QStringLiteral("0101"), QStringLiteral("0201"), QStringLiteral("0202")});
        const auto previa = esperarPrevia();
        TFrmRelEnderecoPendente::Emitir(nullptr);
        QVERIFY(previa->textos.contains(QStringLiteral("Relatório de Endereços Pendentes")));
        // 0101 was counted by another inventory: no longer pending.
        QVERIFY(previa->textos.contains(QStringLiteral("0201")));
        QVERIFY(previa->textos.contains(QStringLiteral("0202")));
        QVERIFY(!previa->textos.contains(QStringLiteral("0101")));
        // The address count is the text right after its label, 2 for 0201 and 0202.
        const qsizetype rodape = previa->textos.indexOf(QStringLiteral("Qtde.Endereço:"));
        QVERIFY(rodape >= 0);
        QCOMPARE(previa->textos.value(rodape + 1), QStringLiteral("2"));
    }

    // Inside the main frame, Enter cycles through the report window's own controls and
    // never hands the focus to another window, so Esc still closes it.
    void escFechaAposEnterNaMoldura()
    {
        QMdiArea area;
        // A second sub-window with a line edit gives the focus somewhere else to go, so a leak out
        // of the report window would be seen.
        auto *outra = new QLineEdit();
        area.addSubWindow(outra)->show();
        auto *w = new TFrmRelEstoqueProduto();
        QMdiSubWindow *moldura = area.addSubWindow(w);
        // WA_DeleteOnClose makes closing delete the frame, which the QPointer below detects.
        moldura->setAttribute(Qt::WA_DeleteOnClose);
        area.resize(1280, 800);
        area.show();
        moldura->show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.setActiveSubWindow(moldura);
        filho<RelGradeSetores>(*w, "DbgListaSetor")->setFocus();
        // Six presses of Return go past the report window's controls more than once, and after
        // each one the focus must still be inside w.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY2(w->isAncestorOf(QApplication::focusWidget()), qPrintable(QString::number(i)));
        }
        QPointer<QMdiSubWindow> guarda(moldura);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The deletion happens later from the event loop, so QTRY_VERIFY waits for the pointer to
        // become null.
        QTRY_VERIFY(guarda.isNull());
        // Only the other sub-window is left, so Esc closed the report window and nothing else.
        QCOMPARE(area.subWindowList().size(), 1);
    }

    void teclasDaJanelaDeRelatorio()
    {
        TFrmQrpListaEndereco w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        filho<QCheckBox>(w, "ChkPicking")->setFocus();
        // Return on a check box moves the focus on, as Tab would, instead of being ignored.
        QTest::keyClick(filho<QCheckBox>(w, "ChkPicking"), Qt::Key_Return);
        QVERIFY(!filho<QCheckBox>(w, "ChkPicking")->hasFocus());
        // Esc sent to the window hides it.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    // ---------------------------------------------------------------- analysis windows

    void analiseAjuste_data()
    {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QString>("tipo"); // G, P or none
        QTest::addColumn<int>("tipoAjuste");
        QTest::addColumn<QString>("esperado"); // rows CodProduto|QtdAjuste, or the error
        const QString semAjuste = QStringLiteral("[TFrmRelatorioInvAnaliseAjuste] Não existem ajuste para Gerar Relatório!!!");
        // In a fresh database inv1 and inv2 have codes 1 and 2; the expected rows match sums per
        // product, where 1001's +2 and -2 cancel and only 1002 remains at -8.
        QTest::newRow("só inicial, geográfico") << QStringLiteral("1") << QString() << QStringLiteral("G") << 0 << QStringLiteral("1002|-8");
        QTest::newRow("faixa, prioritário") << QStringLiteral("1") << QStringLiteral("2") << QStringLiteral("P") << 0
                                           << QStringLiteral("1003|1");
        // Index 1 of the adjustment-type box keeps shortages, so 1002's -8 stays; index 2 keeps
        // surpluses, and none is left.
        QTest::newRow("faltas") << QStringLiteral("1") << QStringLiteral("2") << QStringLiteral("G") << 1 << QStringLiteral("1002|-8");
        QTest::newRow("sobras") << QStringLiteral("1") << QStringLiteral("2") << QStringLiteral("G") << 2 << QString();
        // Error rows start with "[" and end the test after the message check.
        QTest::newRow("códigos vazios") << QString() << QString() << QStringLiteral("P") << 0 << semAjuste;
        QTest::newRow("sem tipo") << QStringLiteral("1") << QString() << QString() << 0
                                  << QStringLiteral("[TFrmRelatorioInvAnaliseAjuste] Selecione o Tipo do(s) Inventário(s)...");
    }
    void analiseAjuste()
    {
        QFETCH(QString, inicial);
        QFETCH(QString, final);
        QFETCH(QString, tipo);
        QFETCH(int, tipoAjuste);
        QFETCH(QString, esperado);
        TFrmRelatorioInvAnaliseAjuste w;
        QCOMPARE(w.Atalhos(), ConjuntoAtalhos{aPesquisar});
        // The start code is typed key by key so the window's edit handlers run; the end code is
        // set directly.
        QTest::keyClicks(filho<QLineEdit>(w, "EdtCodInvIni"), inicial);
        filho<QLineEdit>(w, "EdtCodInvFin")->setText(final);
        filho<QRadioButton>(w, "RbTipoInvGeo")->setChecked(tipo == QLatin1String("G"));
        filho<QRadioButton>(w, "RbTipoInvPrio")->setChecked(tipo == QLatin1String("P"));
        const QString erro = BancoTeste::mensagemDe([&] { w.ExecutarAtalho(aPesquisar); }, QString());
        if (esperado.startsWith(u'[')) {
            QCOMPARE(erro, esperado);
            // A failed search leaves only the search shortcut available.
            QCOMPARE(w.Atalhos(), ConjuntoAtalhos{aPesquisar});
            return;
        }
        QCOMPARE(erro, QString());
        // A successful search enables export and print.
        QCOMPARE(w.Atalhos(), (ConjuntoAtalhos{aPesquisar, aExportar, aImprimir}));
        filho<QComboBox>(w, "CbTipoAjuste")->setCurrentIndex(tipoAjuste);
        const QStringList campos{QStringLiteral("CodProduto"), QStringLiteral("QtdAjuste")};
        QCOMPARE(linhas(filho<GradeResultSet>(w, "DbgTransfPick")->Dados(), campos), esperado);
        // The print takes the rows shown: none gives the information box.
        const auto previa = esperarPrevia();
        w.ExecutarAtalho(aImprimir);
        // When the grid shows no rows, printing gives the information message instead of a
        // preview.
        if (esperado.isEmpty()) {
            QCOMPARE(roteiro->Textos(), QStringList{QStringLiteral("Não há dados para gerar relatório...")});
        } else {
            QCOMPARE(previa->titulo, QStringLiteral("Inventário - Análise de Ajustes"));
            QVERIFY(previa->textos.contains(esperado.section(u'|', 0, 0)));
        }
        // A new start code empties the list and the end code.
        QTest::keyClicks(filho<QLineEdit>(w, "EdtCodInvIni"), QStringLiteral("3"));
        QVERIFY(filho<GradeResultSet>(w, "DbgTransfPick")->Dados().IsEmpty());
        QVERIFY(filho<QLineEdit>(w, "EdtCodInvFin")->text().isEmpty());
    }

    void resumo_data()
    {
        QTest::addColumn<QString>("dataInicial");
        QTest::addColumn<QString>("dataFinal");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("esperado");
        // The four records are inv1's three counted items and inv2's one; a final date of
        // 15/01/2026 leaves inv1's three, index 2 of the type box leaves inv2's one, and product
        // 1001 matches its two rows in inv1.
        QTest::newRow("sem filtro") << QString() << QString() << 0 << QString() << QStringLiteral("Total Registros: 4");
        QTest::newRow("só data final") << QString() << QStringLiteral("15/01/2026") << 0 << QString() << QStringLiteral("Total Registros: 3");
        QTest::newRow("prioritário") << QString() << QString() << 2 << QString() << QStringLiteral("Total Registros: 1");
        QTest::newRow("produto") << QString() << QString() << 0 << QStringLiteral("1001") << QStringLiteral("Total Registros: 2");
        // 31 February cannot be read as a date, and the search stops with that message.
        QTest::newRow("data inválida") << QStringLiteral("31/02/2026") << QString() << 0 << QString()
                                       << QStringLiteral("'31/02/2026' não é uma data válida");
    }
    void resumo()
    {
        QFETCH(QString, dataInicial);
        QFETCH(QString, dataFinal);
        QFETCH(int, tipo);
        QFETCH(QString, produto);
        QFETCH(QString, esperado);
        TFrmRelInventarioResumo w;
        // Dates are typed as digits only, since the date box places the separators itself.
        QTest::keyClicks(filho<RelCaixaData>(w, "EdtDataInicio"), dataInicial.remove(u'/'));
        QTest::keyClicks(filho<RelCaixaData>(w, "EdtDataFinal"), dataFinal.remove(u'/'));
        filho<QComboBox>(w, "CbTipo")->setCurrentIndex(tipo);
        filho<QLineEdit>(w, "CbEdtProduto")->setText(produto);
        // The second argument is what mensagemDe returns when the call raises no message, so an
        // empty erro means the search succeeded.
        const QString erro = BancoTeste::mensagemDe([&] { w.ExecutarAtalho(aPesquisar); }, QString());
        if (!erro.isEmpty()) {
            QCOMPARE(erro, esperado);
            return;
        }
        QCOMPARE(filho<QLabel>(w, "Label1")->text(), esperado);
        QCOMPARE(QStringLiteral("Total Registros: ") + QString::number(filho<GradeResultSet>(w, "DbgInventario")->Dados().RecordCount()), esperado);
        // Changing the type after a search clears both the grid and the count label.
        filho<QComboBox>(w, "CbTipo")->setCurrentIndex(tipo == 0 ? 1 : 0);
        QCOMPARE(filho<QLabel>(w, "Label1")->text(), QStringLiteral("Total Registros: "));
        QVERIFY(filho<GradeResultSet>(w, "DbgInventario")->Dados().IsEmpty());
    }

    void resumoImpresso()
    {
        TFrmRelInventarioResumo w;
        // A final date of 15/01/2026 keeps only inv1, which was finished on 10/01/2026.
        QTest::keyClicks(filho<RelCaixaData>(w, "EdtDataFinal"), QStringLiteral("15012026"));
        const auto previa = esperarPrevia();
        w.ExecutarAtalho(aImprimir);
        QCOMPARE(previa->titulo, QStringLiteral("Relatórios - Inventários"));
        QVERIFY(previa->textos.contains(QStringLiteral("Relatório de Inventariados")));
        QVERIFY(!previa->textos.contains(QStringLiteral("Café"))); // inventory 2 is after the final date
        // Every counted item of inventory 1 under its heading, the first one included.
        const QString cabecalho = QString::number(inv1) + QStringLiteral(" | 10/01/2026 | ");
        // The row right after the column header must be inv1's heading, so the first inventory is
        // not lost under the header.
        QVERIFY2(previa->linhasApos(QStringLiteral("Data | Inicio | Término | Status | Tipo"), 1).value(0).startsWith(cabecalho),
                 qPrintable(previa->linhas.join(u'\n')));
        // The three counted items of inv1 follow its heading in item order.
        QCOMPARE(previa->linhasApos(cabecalho, 3),
                 (QStringList{QStringLiteral("1001 | Arroz"), QStringLiteral("1001 | Arroz"), QStringLiteral("1002 | Feijão")}));
    }

    // ---------------------------------------------------------------- check-lists

    void checkListAnalise_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("totais"); // LblReg|LblEstoqIni|LblEstoqConf
        // Index -1 selects no status; the totals show only status 0 is then read, and no
        // check-list has it. With every status, stock 12+5+4+2 = 23 and counted 12+3+2 = 17; open
        // covers list 1 only, 21 and 15.
        QTest::newRow("sem status: só status 0") << -1 << 3 << QStringLiteral("0|0|0");
        QTest::newRow("todos") << 3 << 3 << QStringLiteral("4|23|17");
        QTest::newRow("aberto (em conferência)") << 0 << 3 << QStringLiteral("3|21|15");
        QTest::newRow("finalizado") << 1 << 3 << QStringLiteral("1|2|2");
        // Result 0 keeps the line nobody counted (stock 4), 1 the divergent one (5 against 3), and
        // 2 the two equal ones (12 + 2 = 14).
        QTest::newRow("não contados") << 3 << 0 << QStringLiteral("1|4|0");
        QTest::newRow("divergentes") << 3 << 1 << QStringLiteral("1|5|3");
        QTest::newRow("assertivos") << 3 << 2 << QStringLiteral("2|14|14");
    }
    void checkListAnalise()
    {
        QFETCH(int, status);
        QFETCH(int, resultado);
        QFETCH(QString, totais);
        prepararCheckLists();
        TFrmCheckListAnalise w;
        QCOMPARE(w.Atalhos(), ConjuntoAtalhos{aPesquisar});
        filho<QComboBox>(w, "CbStatusCheckList")->setCurrentIndex(status);
        filho<QComboBox>(w, "CbResultado")->setCurrentIndex(resultado);
        w.ExecutarAtalho(aPesquisar);
        QCOMPARE(filho<QLabel>(w, "LblReg")->text() + u'|' + filho<QLabel>(w, "LblEstoqIni")->text() + u'|' + filho<QLabel>(w, "LblEstoqConf")->text(), totais);
        // After a search with results, export and print become available.
        QCOMPARE(w.Atalhos(), (ConjuntoAtalhos{aPesquisar, aExportar, aImprimir}));
        // Accurate lines are green, divergent ones red, lines nobody counted keep the grid's colours.
        const ResultSet &rs = filho<GradeResultSet>(w, "DbgCheckListConsulta")->Dados();
        for (int i = 0; i < rs.RecordCount(); ++i) {
            // A null count keeps the default colour, equal values give green and different values
            // give red.
            const QColor fundo = RelCheckList::EstiloLinha(rs, i).fundo;
            const QVariant contagem = rs.ValorEm(i, rs.IndiceCampo(QStringLiteral("QtdContagem")));
            const QVariant estoque = rs.ValorEm(i, rs.IndiceCampo(QStringLiteral("QtdEstoque")));
            QCOMPARE(fundo, contagem.isNull() ? QColor() : contagem.toInt() == estoque.toInt() ? QColor(Qt::green) : QColor(Qt::red));
        }
        // Changing the result filter clears the totals and takes export and print away again.
        filho<QComboBox>(w, "CbResultado")->setCurrentIndex(resultado == 3 ? 0 : 3);
        QCOMPARE(filho<QLabel>(w, "LblReg")->text(), QStringLiteral("0"));
        QCOMPARE(w.Atalhos(), ConjuntoAtalhos{aPesquisar});
    }

    void checkListConsulta_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<bool>("fechamento");
        QTest::addColumn<int>("status");
        // Open list 1 loads three lines and enables the closing group; finished list 2 keeps it
        // disabled; a non-numeric code loads nothing and leaves the status box with no selection.
        QTest::newRow("em conferência") << QStringLiteral("1") << 3 << true << 1;
        QTest::newRow("finalizado") << QStringLiteral("2") << 1 << false << 2;
        QTest::newRow("sem cabeçalho") << QStringLiteral("abc") << 0 << true << -1;
    }
    void checkListConsulta()
    {
        QFETCH(QString, codigo);
        QFETCH(int, linhas);
        QFETCH(bool, fechamento);
        QFETCH(int, status);
        prepararCheckLists();
        TFrmRelCheckListConsulta w;
        QVERIFY(!filho<QGroupBox>(w, "GrpFechamento")->isEnabled());
        filho<QLineEdit>(w, "EdtIdCheckList")->setText(codigo);
        w.Carregar();
        QCOMPARE(filho<GradeResultSet>(w, "DbgCheckListConsulta")->Dados().RecordCount(), linhas);
        QCOMPARE(filho<QGroupBox>(w, "GrpFechamento")->isEnabled(), fechamento);
        QCOMPARE(filho<QComboBox>(w, "CbStatusCheckList")->currentIndex(), status);
        // Export is offered only when lines were loaded.
        QCOMPARE(w.Atalhos().contains(aExportar), linhas > 0);
    }

    // Generating closes the check-list and names the inventory it created.
    void checkListGeraInventario()
    {
        prepararCheckLists();
        TFrmRelCheckListConsulta w;
        filho<QLineEdit>(w, "EdtIdCheckList")->setText(QStringLiteral("1"));
        w.Carregar();
        // The "yes" answer is set up before the click that asks for confirmation.
        roteiro->ResponderSim();
        filho<QAbstractButton>(w, "LblGerarInventario")->click();
        // The generated inventory is the newest one, so its code is the highest and comes after
        // inv2.
        const int novo = cnt().Escalar(QStringLiteral("select max(CodInventario) from Inventario")).toInt();
        QVERIFY(novo > inv2);
        QCOMPARE(roteiro->Ultima()->texto, QStringLiteral("Inventário %1, gerado com sucesso!!!").arg(novo));
        // Generating also moves the check-list to index 2 and disables the closing group.
        QCOMPARE(filho<QComboBox>(w, "CbStatusCheckList")->currentIndex(), 2);
        QVERIFY(!filho<QGroupBox>(w, "GrpFechamento")->isEnabled());
    }

    void checkListFinalizado()
    {
        prepararCheckLists();
        TFrmRelCheckListConsulta w;
        filho<QLineEdit>(w, "EdtIdCheckList")->setText(QStringLiteral("1"));
        w.Carregar();
        // The check-list's date, 2026-01-05 in the database, is shown in dd/MM/yyyy form.
        QCOMPARE(filho<RelCaixaData>(w, "EdtData")->text(), QStringLiteral("05/01/2026"));
        // Answering no leaves the check-list open and the closing group enabled.
        roteiro->ResponderNao();
        filho<QAbstractButton>(w, "LblFinalizar")->click();
        QVERIFY(filho<QGroupBox>(w, "GrpFechamento")->isEnabled());
        roteiro->ResponderSim();
        filho<QAbstractButton>(w, "LblFinalizar")->click();
        QVERIFY(roteiro->Ultima()->texto.endsWith(QStringLiteral("\n\nDeseja FINALIZAR o CheckList?")));
        QCOMPARE(filho<QComboBox>(w, "CbStatusCheckList")->currentIndex(), 2);
        QVERIFY(!filho<QGroupBox>(w, "GrpFechamento")->isEnabled());
    }

    // ---------------------------------------------------------------- dashboard

    void painelAtualizaNoProximoTique()
    {
        arm->endereco(QStringLiteral("0202"), 1);
        // An open geographic inventory over 0201 and 0202 gives two addresses, both pending at
        // first.
        const int geo = arm->inventario(2, 0, {QStringLiteral("0201"), QStringLiteral("0202")});
        TFrmInventarioAnalise w;
        const auto texto = [&w](const char *nome) { return filho<QWidget>(w, nome)->property("text").toString(); };
        auto *relogio = filho<QTimer>(w, "TmAtualizazarAnalise");
        // The timer fires every 30000 ms, the 30 seconds that the failure message in
        // painelSobreviveAoBancoFora mentions.
        QCOMPARE(relogio->interval(), 30000);
        QVERIFY(relogio->isActive());
        QCOMPARE(texto("EdtEndTotal"), QStringLiteral("2"));
        QCOMPARE(texto("EdtEndPend"), QStringLiteral("2"));
        QCOMPARE(texto("LblPercPend"), QStringLiteral("100.00%"));
        QCOMPARE(texto("LblPercCont"), QStringLiteral("0.00%"));
        QCOMPARE(texto("LblPercAssert"), QStringLiteral("0.00%")); // nothing counted: no division by zero

        // Saved counts reach the window only on the next tick, which is called directly here
        // instead of waiting 30 seconds.
        TInventario::SalvarContagens(geo, {ContagemPendente{1001, QStringLiteral("0201"), QString(), {}, {}, 0, 0}},
                                     QStringLiteral("bia"));
        QCOMPARE(texto("EdtEndCont"), QStringLiteral("0")); // nothing changes before the tick
        w.TmAtualizazarAnaliseTimer();
        QCOMPARE(texto("EdtInvContagem"), QStringLiteral("1"));
        QCOMPARE(texto("EdtEndPend"), QStringLiteral("1"));
        QCOMPARE(texto("EdtEndCont"), QStringLiteral("1"));
        // One of two addresses counted gives 50.00%, printed with two decimals and a percent sign.
        QCOMPARE(texto("LblPercCont"), QStringLiteral("50.00%"));
        QCOMPARE(texto("EdtEndAssertivo"), QStringLiteral("1"));
        // The never-counted address is pending, not waiting for a recount.
        QCOMPARE(texto("EdtEndRecont"), QStringLiteral("0"));
        QCOMPARE(texto("LblPercRec"), QStringLiteral("0.00%"));
        QCOMPARE(linhas(filho<GradeResultSet>(w, "DBGrid2")->Dados(), {QStringLiteral("Usuario"), QStringLiteral("Contagem")}), QStringLiteral("bia|1"));
        QVERIFY(relogio->isActive());
        QVERIFY(filho<QChartView>(w, "ChtEnderecos")->chart() && filho<QChartView>(w, "ChtUsuarios")->chart());

        // A count that differs from the stock leaves its address open: it waits for a recount.
        TInventario::SalvarContagens(geo, {ContagemPendente{1002, QStringLiteral("0202"), QString(), {}, {}, 0, 5}},
                                     QStringLiteral("ana carolina de souza"));
        w.TmAtualizazarAnaliseTimer();
        // After the second count both addresses are counted, one matches the stock and one waits
        // for a recount, giving 2|1|1 and 50.00% for each share.
        QCOMPARE(texto("EdtEndCont") + u'|' + texto("EdtEndAssertivo") + u'|' + texto("EdtEndRecont"), QStringLiteral("2|1|1"));
        QCOMPARE(texto("LblPercAssert") + u'|' + texto("LblPercRec"), QStringLiteral("50.00%|50.00%"));
        // The per-user grid's caption and the chart naming each user in full.
        QCOMPARE(filho<GradeResultSet>(w, "DBGrid2")->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Usuário"));
        // The user chart has its categories on the vertical axis; label truncation is off so the
        // long user name is shown in full.
        auto *categorias = qobject_cast<QBarCategoryAxis *>(filho<QChartView>(w, "ChtUsuarios")->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(categorias);
        QVERIFY(!categorias->truncateLabels());
        QCOMPARE(categorias->categories(), (QStringList{QStringLiteral("bia"), QStringLiteral("ana carolina de souza")}));
        w.close();
        // Closing the window stops the timer.
        QVERIFY(!relogio->isActive());
    }

    // A tick while the figures cannot be read says so in the window (no message box), keeps
    // the timer and the last figures; the next good tick clears it.
    void painelSobreviveAoBancoFora()
    {
        TFrmInventarioAnalise w;
        w.show();
        const auto *situacao = filho<QLabel>(w, "LblSituacao");
        QVERIFY(situacao->isHidden());
        // Renaming the items table makes the dashboard's queries fail until it is renamed back.
        cnt().Executar(QStringLiteral("ALTER TABLE InventarioItem RENAME TO fora_do_ar"));
        w.TmAtualizazarAnaliseTimer();
        QVERIFY(situacao->isVisible());
        QVERIFY2(situacao->text().contains(QStringLiteral("Nova tentativa em 30 segundos.")), qPrintable(situacao->text()));
        // The failure is shown only in the window's label; the message script records no message
        // box.
        QVERIFY(roteiro->exibidas.isEmpty());
        QVERIFY(filho<QTimer>(w, "TmAtualizazarAnalise")->isActive());
        cnt().Executar(QStringLiteral("ALTER TABLE fora_do_ar RENAME TO InventarioItem"));
        // Once the table is back, the next tick hides the warning label.
        w.TmAtualizazarAnaliseTimer();
        QVERIFY(situacao->isHidden());
    }
};

// The window tests need a full application object for widgets, focus and charts.
QTEST_MAIN(TstJanelasRelatorios)
#include "tst_janelas_relatorios.moc"
