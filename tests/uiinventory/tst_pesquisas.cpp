// The search windows of the inventory and master-data modules, the database process window
// and the divergence-reason window, driven through their controls and the message service.
#include "../masterdata/ArmazemCadastro.h"
#include "../ui/ApoioJanelas.h"
#include "BancoTeste.h"
#include "GradeResultSet.h"
#include "ManutencaoBanco.h"
#include "RoteiroMensagens.h"
#include "ServicoRelatorios.h"
#include "TFrmAnaliseBancoDados.h"
#include "TFrmConferenciaFinalizacao.h"
#include "TFrmEnderecoPesquisar.h"
#include "TFrmHistoricoDivergencia.h"
#include "TFrmHistoricoDivergenciaPesquisar.h"
#include "TFrmInventarioPesquisar.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ArmazemCadastro;

namespace {
QString msg(const char *texto) { return QString::fromUtf8(texto); }
const QString semErro = QStringLiteral("<sem erro>");

bool colunaDoMotivo()
{
    return mensagemDe([] { cnt().Abrir(QStringLiteral("select CdHistorico from InventarioContagemFinal")); }) == semErro;
}

using ApoioJanelas::filho;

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
    std::unique_ptr<ApoioJanelas::ContextoFalso> m_contexto;

    QString ultimaMensagem() const { return m_roteiro->Ultima() ? m_roteiro->Ultima()->texto : QString(); }

    static QString motivoGravado(int codigo)
    {
        ResultSet rs = cnt().Abrir(QStringLiteral("select Historico, Status from TbHistoricoDivergencia where CdHistorico = :c"),
                                   {{"c", codigo}});
        return rs.IsEmpty() ? QString() : rs.AsString(QStringLiteral("Historico")) + u'/' + rs.AsString(QStringLiteral("Status"));
    }

    // A double click on the grid's current row, as the mouse gives it.
    static void duploClique(GradeResultSet &grade)
    {
        const QPoint ponto = grade.visualRect(grade.currentIndex()).center();
        QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(grade.viewport(), Qt::LeftButton, {}, ponto);
    }

    static QList<int> processosListados(TFrmAnaliseBancoDados &janela)
    {
        QList<int> pids;
        for (const QString &pid : valoresGrade(janela))
            pids << pid.toInt();
        return pids;
    }
    static QStringList valoresGrade(TFrmAnaliseBancoDados &janela)
    {
        return coluna(filho<GradeResultSet>(janela, "dbgProcessos")->Dados(), QStringLiteral("spid"));
    }

private Q_SLOTS:
    void init()
    {
        m_amb = std::make_unique<BancoTeste::Ambiente>();
        m_roteiro = std::make_unique<RoteiroMensagens>();
        m_contexto = std::make_unique<ApoioJanelas::ContextoFalso>();
        m_contexto->usuarioAtual = ApoioJanelas::usuario(1, QStringLiteral("ANA"), {67, 74});
        m_contexto->pasta = m_amb->pasta();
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
        m_contexto.reset();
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

    // --- divergence-reason window

    void motivoCaminhoPrincipal()
    {
        TFrmHistoricoDivergencia janela;
        janela.show();
        QCOMPARE(janela.windowTitle(), msg("Histórico de Divergência"));
        QCOMPARE(janela.CodigoFuncao(), 74);
        QCOMPARE(janela.Atalhos(), (ConjuntoAtalhos{aNovo, aExportar, aImprimir, aPesquisar}));
        {
            // Imprimir asks the report module for the printed list of reasons.
            struct Relatorios final : ServicoRelatorios
            {
                void EmitirInventario(RelatorioInventario, int, QWidget *) override {}
                void EmitirPlanilhaContagem(int, ResultSet, QWidget *) override {}
                void EmitirHistoricoDivergencia(QWidget *janela) override { pedidoPor = janela; }
                QWidget *pedidoPor = nullptr;
            } relatorios;
            ServicoRelatorios::Definir(&relatorios);
            janela.ExecutarAtalho(aImprimir);
            ServicoRelatorios::Definir(nullptr);
            QCOMPARE(relatorios.pedidoPor, &janela);
        }
        auto *codigo = filho<QLineEdit>(janela, "edtCodigo");
        auto *texto = filho<QLineEdit>(janela, "EdtHistorico");
        auto *status = filho<QComboBox>(janela, "cbStatus");
        QVERIFY(codigo->isEnabled() && !texto->isEnabled() && !status->isEnabled());

        // a new reason takes the next code
        janela.ExecutarAtalho(aNovo);
        QCOMPARE(janela.Atalhos(), (ConjuntoAtalhos{aSalvar, aCancelar}));
        QVERIFY(!codigo->isEnabled() && texto->isEnabled());
        QCOMPARE(status->currentText(), QStringLiteral("Ativo"));
        texto->setText(QStringLiteral("Avaria grave"));
        janela.ExecutarAtalho(aSalvar);
        QCOMPARE(ultimaMensagem(), QStringLiteral("Registro salvo com sucesso!"));
        QCOMPARE(motivoGravado(13), QStringLiteral("Avaria grave/1"));
        QCOMPARE(contar(QStringLiteral("tbHistorico"), QStringLiteral("cdFuncao = 74 and cdRegistro = 13")), 1);
        QVERIFY(codigo->isEnabled() && !texto->isEnabled());

        // a refused save keeps what was typed, to be corrected and saved again
        janela.ExecutarAtalho(aNovo);
        texto->setText(QStringLiteral("Avaria"));
        QCOMPARE(mensagemDe([&] { janela.ExecutarAtalho(aSalvar); }),
                 msg("[THistoricoDivergencia] Histórico de Divergência já cadastrado..."));
        QCOMPARE(texto->text(), QStringLiteral("Avaria"));
        QVERIFY(janela.Habilitado());
        texto->setText(QStringLiteral("Avaria leve"));
        janela.ExecutarAtalho(aSalvar);
        QCOMPARE(motivoGravado(14), QStringLiteral("Avaria leve/1"));

        // leaving the code field loads the reason; it is changed and saved
        codigo->setText(QStringLiteral("2"));
        janela.CarregarCodigo();
        QCOMPARE(texto->text(), msg("Endereço trocado"));
        QCOMPARE(status->currentText(), QStringLiteral("Inativo"));
        QCOMPARE(janela.Atalhos(), (ConjuntoAtalhos{aSalvar, aCancelar, aExcluir}));
        status->setCurrentIndex(0);
        janela.ExecutarAtalho(aSalvar);
        QCOMPARE(motivoGravado(2), msg("Endereço trocado/1"));

        // the search window hands its choice to the code field
        m_roteiro->RoteirizarDialogo([](QDialog &d) {
            auto &pesquisa = dynamic_cast<TFrmHistoricoDivergenciaPesquisar &>(d);
            pesquisar(pesquisa, 1, QStringLiteral("vencido"));
            pesquisa.Escolher();
            return pesquisa.result();
        });
        QTest::mouseClick(filho<QAbstractButton>(janela, "btnPesquisar"), Qt::LeftButton);
        QCOMPARE(m_roteiro->classesDialogos, QStringList{QStringLiteral("TFrmHistoricoDivergenciaPesquisar")});
        QCOMPARE(codigo->text(), QStringLiteral("12"));
        QCOMPARE(texto->text(), QStringLiteral("Produto vencido"));

        // deleted after the question
        m_roteiro->ResponderSim();
        janela.ExecutarAtalho(aExcluir);
        QCOMPARE(ultimaMensagem(), msg("Registro excluído com sucesso!"));
        QVERIFY(motivoGravado(12).isEmpty());
        QVERIFY(codigo->text().isEmpty() && texto->text().isEmpty());

        // letters in the code load code 0: a new reason
        codigo->setText(QStringLiteral("abc"));
        janela.CarregarCodigo();
        QCOMPARE(codigo->text(), QStringLiteral("0"));
        QVERIFY(texto->text().isEmpty());
        QVERIFY(janela.Habilitado());
    }

    void motivoExportar()
    {
        TFrmHistoricoDivergencia janela;
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("motivos.xls"));
        m_roteiro->EscolherArquivo(arquivo);
        janela.ExecutarAtalho(aExportar);
        QFile planilha(arquivo);
        QVERIFY(planilha.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(planilha.readAll());
        for (const char *esperado : {"Situação", "Produto vencido", "Inativo"})
            QVERIFY2(conteudo.contains(msg(esperado)), esperado);
    }

    // --- database process window

    void processosNoBancoEmbutido()
    {
        if (BancoTeste::motor() != Motor::SQLite)
            QSKIP("o servidor tem processos");
        TFrmAnaliseBancoDados janela;
        janela.show();
        QCOMPARE(janela.windowTitle(), msg("Análise de Processos em Banco de Dados"));
        QCOMPARE(m_roteiro->exibidas.size(), 0);
        auto *aviso = filho<QLabel>(janela, "lblSemProcessos");
        QVERIFY(aviso->isVisible());
        QCOMPARE(aviso->text(), ManutencaoBanco::MensagemSemProcessos());
        QVERIFY(valoresGrade(janela).isEmpty());
        QVERIFY(!janela.Temporizador()->isActive());
        janela.ExecutarAtalho(aPesquisar);
        janela.EncerrarProcesso(); // nothing to end
        QCOMPARE(m_roteiro->exibidas.size(), 0);
    }

    void encerrarProcessoNoServidor()
    {
        if (BancoTeste::motor() != Motor::PostgreSQL)
            QSKIP("só o servidor tem processos");
        auto estacao = BancoTeste::novaConexao(*m_amb, QStringLiteral("estacao2"));
        estacao->Begin();
        estacao->Escalar(QStringLiteral("select count(*) from tbEndereco"));
        const int pid = estacao->Escalar(QStringLiteral("select pg_backend_pid()")).toInt();

        TFrmAnaliseBancoDados janela;
        janela.show();
        QVERIFY(!filho<QLabel>(janela, "lblSemProcessos")->isVisible());
        QVERIFY(janela.Temporizador()->isActive());
        QCOMPARE(janela.Temporizador()->interval(), 60000);
        QVERIFY(processosListados(janela).contains(pid));
        auto *grade = filho<GradeResultSet>(janela, "dbgProcessos");
        QStringList titulos;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, L({"Proc", "Hora login", "Usuário", "EstacaoTrabalho", "Aplicacao", "Comando"}));

        // answered No: nothing ends, the refresh runs on
        QVERIFY(grade->Dados().Locate({QStringLiteral("spid")}, {pid}));
        grade->setCurrentIndex(grade->model()->index(grade->Dados().RecNo(), 0));
        m_roteiro->ResponderNao();
        duploClique(*grade);
        QCOMPARE(ultimaMensagem(), QStringLiteral("Deseja encerrar o processo ") + QString::number(pid) + u'?');
        QVERIFY(m_roteiro->Ultima()->pergunta);
        QCOMPARE(estacao->Escalar(QStringLiteral("select 1")).toInt(), 1);
        QVERIFY(janela.Temporizador()->isActive());

        // answered Yes: the session ends and leaves the list
        m_roteiro->ResponderSim();
        duploClique(*grade);
        QVERIFY(mensagemDe([&] { estacao->Escalar(QStringLiteral("select 1")); }) != semErro);
        const auto listado = [&] {
            janela.ExecutarAtalho(aPesquisar);
            return processosListados(janela).contains(pid);
        };
        QTRY_VERIFY(!listado());
        QVERIFY(janela.Temporizador()->isActive());
        QCOMPARE(m_roteiro->exibidas.size(), 2);
    }

    void processoQueJaTerminou()
    {
        if (BancoTeste::motor() != Motor::PostgreSQL)
            QSKIP("só o servidor tem processos");
        auto estacao = BancoTeste::novaConexao(*m_amb, QStringLiteral("estacao2"));
        estacao->Begin();
        estacao->Escalar(QStringLiteral("select 1"));
        const int pid = estacao->Escalar(QStringLiteral("select pg_backend_pid()")).toInt();
        TFrmAnaliseBancoDados janela;
        auto *grade = filho<GradeResultSet>(janela, "dbgProcessos");
        QVERIFY(grade->Dados().Locate({QStringLiteral("spid")}, {pid}));
        estacao->Rollback();
        estacao.reset();
        QTRY_VERIFY(ManutencaoBanco::AnaliseBancoDados().IsEmpty()
                    || !ManutencaoBanco::AnaliseBancoDados().Locate({QStringLiteral("spid")}, {pid}));
        // The kill fails with the server's word; the list stays and the timer waits for a refresh.
        m_roteiro->ResponderSim();
        const QString erro = mensagemDe([&] { janela.EncerrarProcesso(); });
        QVERIFY2(erro.startsWith(msg("Não foi possível matar o processo. ")), qPrintable(erro));
        QVERIFY(processosListados(janela).contains(pid));
        QVERIFY(!janela.Temporizador()->isActive());
        janela.ExecutarAtalho(aPesquisar);
        QVERIFY(janela.Temporizador()->isActive());
    }

    void estruturaDoMotivo()
    {
        TFrmAnaliseBancoDados janela;
        // The column is there: adding it again fails with the database's word.
        QTest::mouseClick(filho<QAbstractButton>(janela, "btnChargeStructure"), Qt::LeftButton);
        QCOMPARE(m_roteiro->Ultima()->icone, IconeMensagem::Erro);
        QVERIFY(ultimaMensagem().startsWith(msg("Não foi possível matar o processo. ")));
        // Removing it asks first: No keeps it.
        m_roteiro->ResponderNao();
        QTest::mouseClick(filho<QAbstractButton>(janela, "btnUndoStructure"), Qt::LeftButton);
        QVERIFY(m_roteiro->Ultima()->pergunta);
        QVERIFY(colunaDoMotivo());
        m_roteiro->ResponderSim();
        QTest::mouseClick(filho<QAbstractButton>(janela, "btnUndoStructure"), Qt::LeftButton);
        QVERIFY(!colunaDoMotivo());
        QTest::mouseClick(filho<QAbstractButton>(janela, "btnChargeStructure"), Qt::LeftButton);
        QVERIFY(colunaDoMotivo());
    }

    // --- what a screen reader and the keyboard find in every window of this suite

    void acessibilidade_data()
    {
        QTest::addColumn<QString>("classe");
        for (const char *classe : {"TFrmInventarioPesquisar", "TFrmEnderecoPesquisar", "TFrmHistoricoDivergenciaPesquisar",
                                   "TFrmHistoricoDivergencia", "TFrmAnaliseBancoDados", "TFrmConferenciaFinalizacao"})
            QTest::newRow(classe) << QString::fromLatin1(classe);
    }
    void acessibilidade()
    {
        QFETCH(QString, classe);
        std::unique_ptr<QWidget> janela;
        if (classe == u"TFrmInventarioPesquisar")
            janela = std::make_unique<TFrmInventarioPesquisar>(QStringLiteral("2"));
        else if (classe == u"TFrmEnderecoPesquisar")
            janela = std::make_unique<TFrmEnderecoPesquisar>(QString());
        else if (classe == u"TFrmHistoricoDivergenciaPesquisar")
            janela = std::make_unique<TFrmHistoricoDivergenciaPesquisar>();
        else if (classe == u"TFrmHistoricoDivergencia")
            janela = std::make_unique<TFrmHistoricoDivergencia>();
        else if (classe == u"TFrmConferenciaFinalizacao")
            janela = std::make_unique<TFrmConferenciaFinalizacao>(1, true, true, QList<BloqueioFinalizacao>{}, THistorico());
        else
            janela = std::make_unique<TFrmAnaliseBancoDados>();
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        QStringList letras;
        int controles = 0;
        for (QWidget *w : janela->findChildren<QWidget *>()) {
            const bool controle = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w)
                                  || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QDateEdit *>(w);
            if (controle && w->focusPolicy() != Qt::NoFocus && !qobject_cast<QLineEdit *>(w->parentWidget())
                && !qobject_cast<QComboBox *>(w->parentWidget()) && !qobject_cast<QDateEdit *>(w->parentWidget())) {
                QVERIFY2(!w->objectName().isEmpty(), w->metaObject()->className());
                QAccessibleInterface *acessivel = QAccessible::queryAccessibleInterface(w);
                QVERIFY2(acessivel && !acessivel->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
                ++controles;
            }
            QString texto;
            if (auto *rotulo = qobject_cast<QLabel *>(w))
                texto = rotulo->text();
            else if (auto *botao = qobject_cast<QAbstractButton *>(w))
                texto = botao->text();
            const qsizetype e = texto.indexOf(u'&');
            if (e >= 0 && e + 1 < texto.size())
                letras << texto.at(e + 1).toLower();
        }
        QVERIFY(controles >= 3);
        QStringList unicas = letras;
        unicas.removeDuplicates();
        QCOMPARE(letras.size(), unicas.size());
    }
};

QTEST_MAIN(TstPesquisas)
#include "tst_pesquisas.moc"
