// The window framework: standard window, search window, wait window, result-set model and
// grid, message service, spreadsheet export.
#include "ApoioJanelas.h"
#include "BancoTeste.h"
#include "Erro.h"
#include "ExportarPlanilha.h"
#include "GradeResultSet.h"
#include "ModeloResultSet.h"
#include "RoteiroMensagens.h"
#include "THistorico.h"
#include "TfrmAguarde.h"
#include "TfrmPadrao.h"
#include "TfrmPadraoPesquisar.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace ApoioJanelas;

// A standard window that records which of its operations ran.
class TfrmTeste : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TfrmTeste(QWidget *pai = nullptr) : TfrmPadrao(pai)
    {
        setObjectName(QStringLiteral("frmTeste"));
        vgCodigoFuncao = 67;
        edtCodigo = new QLineEdit(this);
        edtNome = new QLineEdit(this);
        edtCodigo->move(0, 0);
        edtNome->move(0, 30);
        Inicializar();
    }

    void Desabilitar() override
    {
        TfrmPadrao::Desabilitar();
        chamadas << QStringLiteral("Desabilitar");
        DefinirAtalhos({aNovo, aPesquisar});
    }
    void Habilitar() override
    {
        TfrmPadrao::Habilitar();
        DefinirAtalhos({aSalvar, aCancelar});
    }
    void Novo() override
    {
        TfrmPadrao::Novo();
        Habilitar();
    }
    void Limpar() override
    {
        chamadas << QStringLiteral("Limpar");
        edtNome->clear();
    }
    void GravarRegistro() override
    {
        chamadas << QStringLiteral("GravarRegistro");
        if (falhar)
            LogErro(QStringLiteral("Falha ao gravar"));
    }
    void ExcluirRegistro() override
    {
        chamadas << QStringLiteral("ExcluirRegistro");
        if (falhar)
            LogErro(QStringLiteral("Falha ao excluir"));
    }

    using TfrmPadrao::DefinirAtalhos;
    using TfrmPadrao::ValidarPermissao;

    QLineEdit *edtCodigo;
    QLineEdit *edtNome;
    QStringList chamadas;
    bool falhar = false;
};

// A search window over a fixed list of names.
class TfrmPesquisaTeste : public TfrmPadraoPesquisar
{
    Q_OBJECT

public:
    TfrmPesquisaTeste()
    {
        DefinirOpcoes({QStringLiteral("Nome"), QStringLiteral("Código")});
    }
    void ExecutarPesquisa() override
    {
        ++pesquisas;
        ResultSet r({Campo{QStringLiteral("Codigo"), TipoCampo::Inteiro}, Campo{QStringLiteral("Nome")}});
        const QString texto = edtPesquisar->text().trimmed();
        const QStringList nomes{QStringLiteral("ANA"), QStringLiteral("BRUNO"), QStringLiteral("CARLA")};
        for (int i = 0; i < nomes.size(); ++i)
            if (nomes.at(i).contains(texto, Qt::CaseInsensitive))
                r.AppendRow({i + 1, nomes.at(i)});
        dbgPesquisar->Carregar(std::move(r));
    }
    QLineEdit *campo() const { return edtPesquisar; }
    QLabel *legenda() const { return lblPesquisar; }
    QLabel *total() const { return lblTotal; }
    QComboBox *opcoes() const { return cbbPesquisar; }
    GradeResultSet *grade() const { return dbgPesquisar; }
    int pesquisas = 0;
};

namespace {

ResultSet conjunto(int linhas)
{
    ResultSet r({Campo{QStringLiteral("Codigo"), TipoCampo::Inteiro, QStringLiteral("Código")},
                 Campo{QStringLiteral("Nome"), TipoCampo::Texto}, Campo{QStringLiteral("Oculto"), TipoCampo::Texto},
                 Campo{QStringLiteral("Ativo"), TipoCampo::Inteiro}});
    r.CampoPorNome(QStringLiteral("Oculto")).visivel = false;
    for (int i = 0; i < linhas; ++i)
        r.AppendRow({i + 1, QStringLiteral("N%1").arg(linhas - i, 6, 10, QLatin1Char('0')), QStringLiteral("x"), i % 2});
    return r;
}

QString mensagemAcessoNegado()
{
    return QStringLiteral("[TfrmTeste] Acesso não permitido!\nVocê não tem permissão de acesso para esta função.");
}

}

class TstFramework : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BancoTeste::Ambiente> m_amb;
    std::unique_ptr<ContextoFalso> m_contexto;
    std::unique_ptr<RoteiroMensagens> m_roteiro;
    std::unique_ptr<AcessoFalso> m_acesso;

    static int linhasVisiveis(const QString &log, const QString &trecho) { return static_cast<int>(log.count(trecho)); }

private Q_SLOTS:
    void init()
    {
        m_amb = std::make_unique<BancoTeste::Ambiente>();
        m_contexto = std::make_unique<ContextoFalso>();
        m_contexto->pasta = m_amb->pasta();
        m_contexto->usuarioAtual = usuario(5, QStringLiteral("ANA"), {67});
        m_roteiro = std::make_unique<RoteiroMensagens>();
        m_acesso = std::make_unique<AcessoFalso>();
    }
    void cleanup()
    {
        m_acesso.reset();
        m_roteiro.reset();
        m_contexto.reset();
        m_amb.reset();
    }

    // --- standard window

    void criacaoCopiaContextoELogaAbertura()
    {
        TfrmTeste janela;
        QVERIFY(!janela.Habilitado());
        QCOMPARE(janela.chamadas, QStringList{QStringLiteral("Desabilitar")});
        QCOMPARE(janela.Atalhos(), (ConjuntoAtalhos{aNovo, aPesquisar}));
        QVERIFY(m_amb->lerLog().contains(QStringLiteral("[INFO] [TfrmTeste] Form aberto.")));
        janela.PrepararHistorico();
        const THistorico &h = *janela.Historico();
        QCOMPARE(h.CodigoUsuario, 5);
        QCOMPARE(h.CodigoFuncao, 67);
        QCOMPARE(h.Estacao, QStringLiteral("ESTACAO-TESTE"));
        QCOMPARE(h.Modulo, QStringLiteral("Inventário"));
        QVERIFY(!h.Versao.isEmpty());
        QVERIFY(!h.DataHora.isValid());
    }

    void salvar_data()
    {
        QTest::addColumn<bool>("falhar");
        QTest::newRow("gravado") << false;
        QTest::newRow("falha na gravação") << true;
    }
    void salvar()
    {
        QFETCH(bool, falhar);
        TfrmTeste janela;
        janela.ExecutarAtalho(aNovo);
        QVERIFY(janela.Habilitado());
        QCOMPARE(janela.Atalhos(), (ConjuntoAtalhos{aSalvar, aCancelar}));
        janela.falhar = falhar;
        if (falhar) {
            try {
                janela.ExecutarAtalho(aSalvar);
                QFAIL("a falha da gravação devia chegar a quem chamou");
            } catch (const Erro &e) {
                QCOMPARE(e.mensagem(), QStringLiteral("[TfrmTeste] Falha ao gravar"));
            }
            QVERIFY(janela.Habilitado());
            QVERIFY(m_roteiro->exibidas.isEmpty());
            QVERIFY(!m_amb->lerLog().contains(QStringLiteral("Registro salvo com sucesso.")));
        } else {
            janela.ExecutarAtalho(aSalvar);
            QVERIFY(!janela.Habilitado());
            QCOMPARE(m_roteiro->exibidas.size(), 1);
            QCOMPARE(m_roteiro->exibidas[0].texto, QStringLiteral("Registro salvo com sucesso!"));
            QCOMPARE(m_roteiro->exibidas[0].titulo, QStringLiteral("Sucesso"));
            const QString log = m_amb->lerLog();
            QVERIFY(log.indexOf(QStringLiteral("[TfrmTeste] Salvando registro...")) < log.indexOf(QStringLiteral("[TfrmTeste] Registro salvo com sucesso.")));
        }
        QVERIFY(janela.chamadas.contains(QStringLiteral("GravarRegistro")));
        QVERIFY(janela.Historico());
    }

    void cancelar_data()
    {
        QTest::addColumn<bool>("editando");
        QTest::addColumn<int>("resposta"); // -1 no question expected, 0 No, 1 Yes
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<bool>("continuaEditando");
        QTest::newRow("consulta fecha sem perguntar") << false << -1 << true << false;
        QTest::newRow("edição, resposta Não") << true << 0 << false << true;
        QTest::newRow("edição, resposta Sim") << true << 1 << false << false;
    }
    void cancelar()
    {
        QFETCH(bool, editando);
        QFETCH(int, resposta);
        QFETCH(bool, fecha);
        QFETCH(bool, continuaEditando);
        QPointer<TfrmTeste> janela = new TfrmTeste;
        janela->show();
        if (editando) {
            janela->ExecutarAtalho(aNovo);
            janela->edtNome->setText(QStringLiteral("digitado"));
        }
        if (resposta >= 0)
            m_roteiro->respostas << (resposta == 1);
        janela->ExecutarAtalho(aCancelar);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(janela.isNull(), fecha);
        QCOMPARE(m_roteiro->exibidas.size(), resposta >= 0 ? 1 : 0);
        if (resposta >= 0) {
            QCOMPARE(m_roteiro->exibidas[0].texto, QStringLiteral("Deseja CANCELAR a digitação?"));
            QCOMPARE(m_roteiro->exibidas[0].titulo, QStringLiteral("Cancelar"));
            QCOMPARE(m_roteiro->exibidas[0].icone, IconeMensagem::Pergunta);
            QCOMPARE(janela->Habilitado(), continuaEditando);
            QCOMPARE(janela->edtNome->text(), continuaEditando ? QStringLiteral("digitado") : QString());
        }
        delete janela.data();
    }

    void excluir_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<bool>("falhar");
        QTest::newRow("Não") << false << false;
        QTest::newRow("Sim") << true << false;
        QTest::newRow("Sim, falha ao excluir") << true << true;
    }
    void excluir()
    {
        QFETCH(bool, confirma);
        QFETCH(bool, falhar);
        TfrmTeste janela;
        janela.falhar = falhar;
        janela.chamadas.clear();
        m_roteiro->respostas << confirma;
        bool erro = false;
        try {
            janela.ExecutarAtalho(aExcluir);
        } catch (const Erro &e) {
            erro = true;
            QCOMPARE(e.mensagem(), QStringLiteral("[TfrmTeste] Falha ao excluir"));
        }
        QCOMPARE(erro, falhar);
        const MensagemExibida &pergunta = m_roteiro->exibidas.at(0);
        QCOMPARE(pergunta.texto, QStringLiteral("Deseja EXCLUIR o registro selecionado?"));
        QCOMPARE(pergunta.titulo, QStringLiteral("Excluir"));
        QCOMPARE(pergunta.icone, IconeMensagem::Aviso);
        const QString log = m_amb->lerLog();
        QCOMPARE(log.contains(QStringLiteral("[TfrmTeste] Excluindo registro...")), confirma);
        QCOMPARE(log.contains(QStringLiteral("Registro excluído com sucesso.")), confirma && !falhar);
        if (!confirma) {
            QVERIFY(janela.chamadas.isEmpty());
            QCOMPARE(m_roteiro->exibidas.size(), 1);
        } else if (falhar) {
            QCOMPARE(janela.chamadas, QStringList{QStringLiteral("ExcluirRegistro")});
            QCOMPARE(m_roteiro->exibidas.size(), 1);
        } else {
            QCOMPARE(janela.chamadas, (QStringList{QStringLiteral("ExcluirRegistro"), QStringLiteral("Limpar"),
                                                   QStringLiteral("Desabilitar")}));
            QCOMPARE(m_roteiro->exibidas.at(1).texto, QStringLiteral("Registro excluído com sucesso!"));
            QCOMPARE(m_roteiro->exibidas.at(1).titulo, QStringLiteral("Sucesso"));
        }
    }

    void validarAcesso_data()
    {
        QTest::addColumn<bool>("logado");
        QTest::addColumn<QList<int>>("funcoes");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("tem a função") << true << QList<int>{11, 67} << true;
        QTest::newRow("sem a função") << true << QList<int>{11, 68} << false;
        QTest::newRow("ninguém logado") << false << QList<int>{} << false;
    }
    void validarAcesso()
    {
        QFETCH(bool, logado);
        QFETCH(QList<int>, funcoes);
        QFETCH(bool, permitido);
        m_contexto->usuarioAtual = logado ? std::shared_ptr<TUsuario>(usuario(7, QStringLiteral("BETO"), funcoes)) : nullptr;
        TfrmTeste janela;
        try {
            janela.ValidarAcesso();
            QVERIFY(permitido);
        } catch (const Erro &e) {
            QVERIFY(!permitido);
            QCOMPARE(e.mensagem(), mensagemAcessoNegado());
            QVERIFY(m_amb->lerLog().contains(QStringLiteral("[ERROR] ") + mensagemAcessoNegado()));
        }
    }

    void validarPermissao_data()
    {
        QTest::addColumn<bool>("usuarioTem");
        QTest::addColumn<int>("resposta");   // -1 no question, 0 No, 1 Yes
        QTest::addColumn<int>("supervisor"); // -1 dialog cancelled, 0 without the function, 1 with it
        QTest::addColumn<int>("autorizador"); // 0 refused
        QTest::newRow("usuário tem a função") << true << -1 << -1 << 5;
        QTest::newRow("Não: nenhum supervisor pedido") << false << 0 << -1 << 0;
        QTest::newRow("supervisor autoriza") << false << 1 << 1 << 9;
        QTest::newRow("supervisor sem a função") << false << 1 << 0 << 0;
        QTest::newRow("diálogo cancelado") << false << 1 << -1 << 0;
    }
    void validarPermissao()
    {
        QFETCH(bool, usuarioTem);
        QFETCH(int, resposta);
        QFETCH(int, supervisor);
        QFETCH(int, autorizador);
        m_contexto->usuarioAtual = usuario(5, QStringLiteral("ANA"), usuarioTem ? QList<int>{67, 73} : QList<int>{67});
        if (supervisor >= 0)
            m_acesso->supervisor = usuario(9, QStringLiteral("SUPERVISOR"), supervisor == 1 ? QList<int>{73} : QList<int>{67});
        if (resposta >= 0)
            m_roteiro->respostas << (resposta == 1);
        TfrmTeste janela;
        int codigo = 0;
        try {
            codigo = janela.ValidarPermissao(73);
        } catch (const Erro &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("[TfrmTeste] Operação cancelada!\nUsuário sem permissão."));
        }
        QCOMPARE(codigo, autorizador);
        QCOMPARE(m_acesso->supervisoresPedidos, resposta == 1 ? 1 : 0);
        QCOMPARE(m_roteiro->exibidas.size(), resposta >= 0 ? 1 : 0);
        if (resposta >= 0) {
            QCOMPARE(m_roteiro->exibidas[0].texto, QStringLiteral("Função não permitida!\n"
                                                                  "Você não tem permissão para executar essa função.\n"
                                                                  "Deseja solicitar autorização de outro usuário?"));
            QCOMPARE(m_roteiro->exibidas[0].titulo, QString());
            QCOMPARE(m_roteiro->exibidas[0].icone, IconeMensagem::Erro);
        }
        // The supervisor only authorises; the window keeps the logged-in user.
        janela.PrepararHistorico();
        QCOMPARE(janela.Historico()->CodigoUsuario, 5);
    }

    void teclas()
    {
        QPointer<TfrmTeste> janela = new TfrmTeste;
        janela->show();
        QApplication::setActiveWindow(janela);
        QVERIFY(QTest::qWaitForWindowActive(janela));
        janela->ExecutarAtalho(aNovo);
        janela->edtCodigo->setFocus();
        QTest::keyClick(janela->edtCodigo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), janela->edtNome);
        // Esc in edit state is left to the main window's cancel key.
        QTest::keyClick(janela->edtNome, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(janela && janela->isVisible());
        QVERIFY(m_roteiro->exibidas.isEmpty());
        // Esc in browse state closes the window.
        janela->Desabilitar();
        QTest::keyClick(janela->edtNome, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(janela.isNull());
    }

    // --- wait window

    void aguarde()
    {
        QWidget outra;
        outra.show();
        {
            Aguarde aguarde;
            TfrmAguarde *janela = TfrmAguarde::Atual();
            QVERIFY(janela);
            QCOMPARE(janela->windowTitle(), QStringLiteral("Processando..."));
            QVERIFY(!outra.isEnabled());
            QVERIFY(janela->isEnabled());
            TfrmAguarde::MostrarAguarde(); // one at a time
            QCOMPARE(TfrmAguarde::Atual(), janela);
            QVERIFY(!janela->MensagemVisivel());
            aguarde.Mensagem(QStringLiteral("Gravando contagens"));
            QVERIFY(janela->MensagemVisivel());
            QCOMPARE(janela->Mensagem(), QStringLiteral("Gravando contagens"));
            QStringList passos;
            for (int i = 0; i < 9; ++i) {
                janela->Animar();
                passos << janela->TextoAnimacao();
            }
            QCOMPARE(passos, (QStringList{QStringLiteral("A"), QStringLiteral("AG"), QStringLiteral("AGU"),
                                          QStringLiteral("AGUA"), QStringLiteral("AGUAR"), QStringLiteral("AGUARD"),
                                          QStringLiteral("AGUARDE"), QStringLiteral("AGUARDE..."), QStringLiteral("A")}));
        }
        QVERIFY(!TfrmAguarde::Atual());
        QVERIFY(outra.isEnabled());
    }

    // --- model and grid

    void modeloCemMilLinhas()
    {
        ModeloResultSet modelo;
        modelo.Carregar(conjunto(100000));
        modelo.DefinirMarcacao(QStringLiteral("Ativo"));
        QCOMPARE(modelo.rowCount(), 100000);
        QCOMPARE(modelo.columnCount(), 3); // the hidden field is no column
        QCOMPARE(modelo.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
        QCOMPARE(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
        QCOMPARE(modelo.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Ativo"));
        QCOMPARE(modelo.index(99999, 0).data().toString(), QStringLiteral("100000"));
        QCOMPARE(modelo.index(99999, 1).data().toString(), QStringLiteral("N000001"));
        QCOMPARE(modelo.index(99999, 2).data(Qt::EditRole).toInt(), 1);
        QVERIFY(modelo.index(99999, 2).data().toString().isEmpty()); // drawn, not written

        // Toggling one mark changes one row, without reloading the grid.
        QSignalSpy mudancas(&modelo, &QAbstractItemModel::dataChanged);
        QSignalSpy recargas(&modelo, &QAbstractItemModel::modelReset);
        modelo.InverterMarcacao(99999, 2);
        QCOMPARE(modelo.index(99999, 2).data(Qt::EditRole).toInt(), 0);
        QCOMPARE(mudancas.size(), 1);
        QCOMPARE(mudancas[0][0].toModelIndex().row(), 99999);
        QCOMPARE(mudancas[0][1].toModelIndex().row(), 99999);
        QCOMPARE(recargas.size(), 0);

        // Filter and order go through the set and reach the model by themselves.
        ResultSet &dados = modelo.Dados();
        dados.SetFiltro([](const ResultSet &r) { return r.AsInteger(QStringLiteral("Ativo")) == 1; });
        QCOMPARE(modelo.rowCount(), 49999);
        dados.SetFiltro({});
        dados.SetIndexFieldNames(QStringLiteral("Nome"));
        QCOMPARE(modelo.rowCount(), 100000);
        QCOMPARE(modelo.index(0, 1).data().toString(), QStringLiteral("N000001"));
        QCOMPARE(recargas.size(), 3);

        // Typed over in the grid: only fields marked editable take it.
        QVERIFY(!modelo.setData(modelo.index(0, 0), 7));
        modelo.DefinirEditavel(QStringLiteral("Nome"));
        QVERIFY(modelo.flags(modelo.index(0, 1)) & Qt::ItemIsEditable);
        QVERIFY(!(modelo.flags(modelo.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(modelo.setData(modelo.index(0, 1), QStringLiteral("ZZZ")));
        QCOMPARE(modelo.index(99999, 1).data().toString(), QStringLiteral("ZZZ")); // re-sorted by name
        QCOMPARE(dados.RecNo(), 99999);
    }

    void modeloFormatosECores()
    {
        ResultSet r({Campo{QStringLiteral("Valor"), TipoCampo::Moeda}, Campo{QStringLiteral("Qtd"), TipoCampo::Decimal},
                     Campo{QStringLiteral("Dia"), TipoCampo::Data}, Campo{QStringLiteral("Momento"), TipoCampo::DataHora}});
        r.AppendRow({1234.5, 2.25, QDate(2024, 3, 5), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))});
        r.AppendRow({QVariant(), QVariant(), QVariant(), QVariant()});
        ModeloResultSet modelo;
        modelo.Carregar(std::move(r));
        QCOMPARE(modelo.index(0, 0).data().toString(), QStringLiteral("1.234,50"));
        QCOMPARE(modelo.index(0, 1).data().toString(), QStringLiteral("2,25"));
        QCOMPARE(modelo.index(0, 2).data().toString(), QStringLiteral("05/03/2024"));
        QCOMPARE(modelo.index(0, 3).data().toString(), QStringLiteral("05/03/2024 14:07:09"));
        for (int c = 0; c < 4; ++c)
            QCOMPARE(modelo.index(1, c).data().toString(), QString());
        modelo.DefinirColoracao([](const ResultSet &cds, int posicao) {
            EstiloLinha e;
            if (cds.ValorEm(posicao, 0).isNull())
                e.fundo = Qt::red;
            return e;
        });
        QCOMPARE(modelo.index(1, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
        QVERIFY(!modelo.index(0, 2).data(Qt::BackgroundRole).isValid());
    }

    void ordenacaoPorTitulo()
    {
        GradeResultSet grade;
        ResultSet r({Campo{QStringLiteral("Codigo"), TipoCampo::Inteiro, QStringLiteral("Código")}, Campo{QStringLiteral("Nome")}});
        r.AppendRow({2, QStringLiteral("BIA")});
        r.AppendRow({1, QStringLiteral("CAIO")});
        r.AppendRow({2, QStringLiteral("ANA")});
        r.AppendRow({1, QStringLiteral("ANA")});
        grade.Carregar(std::move(r));
        grade.resize(400, 300);
        grade.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grade));
        const auto clicarTitulo = [&](int coluna) {
            QHeaderView *titulos = grade.horizontalHeader();
            QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                              QPoint(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2));
        };
        clicarTitulo(1);
        clicarTitulo(1);
        clicarTitulo(0);
        QStringList linhas;
        for (int i = 0; i < grade.model()->rowCount(); ++i)
            linhas << grade.model()->index(i, 0).data().toString() + u' ' + grade.model()->index(i, 1).data().toString();
        QCOMPARE(linhas, (QStringList{QStringLiteral("1 ANA"), QStringLiteral("1 CAIO"), QStringLiteral("2 ANA"),
                                      QStringLiteral("2 BIA")}));
        // The selected row is the set's current row.
        grade.selectRow(2);
        QCOMPARE(grade.Dados().RecNo(), 2);
        QCOMPARE(grade.Dados().AsString(QStringLiteral("Nome")), QStringLiteral("ANA"));
    }

    // Columns fit what they show (up to a cap), keep their widths through sorting, fit new
    // data again, and a width the user drags is remembered for that grid on this station.
    void colunasAjustadasELembradas()
    {
        const QString nome = QStringLiteral("Produto de nome bem comprido");
        const auto dados = [&](const QString &texto) {
            ResultSet r({Campo{QStringLiteral("Codigo"), TipoCampo::Inteiro, QStringLiteral("Código")}, Campo{QStringLiteral("Nome")},
                         Campo{QStringLiteral("Obs")}, Campo{QStringLiteral("Fim")}});
            r.AppendRow({1, texto, QString(80, u'M'), QStringLiteral("a")});
            r.AppendRow({2, QStringLiteral("BIA"), QStringLiteral("b"), QStringLiteral("b")});
            return r;
        };
        QWidget janela;
        auto *grade = new GradeResultSet(&janela);
        grade->setObjectName(QStringLiteral("GrdTeste"));
        grade->resize(1200, 300);
        grade->Carregar(dados(nome));
        const int larguraNome = grade->columnWidth(1);
        QVERIFY2(larguraNome >= grade->fontMetrics().horizontalAdvance(nome), qPrintable(QString::number(larguraNome)));
        QVERIFY(larguraNome < ColunasGrade::LarguraMaxima);
        QCOMPARE(grade->columnWidth(2), ColunasGrade::LarguraMaxima);
        QVERIFY(grade->horizontalHeader()->stretchLastSection());

        grade->OrdenarPorColuna(1);
        QCOMPARE(grade->columnWidth(1), larguraNome);
        grade->Carregar(dados(QStringLiteral("BIA")));
        QVERIFY(grade->columnWidth(1) < larguraNome);

        // The user drags the divider of "Nome".
        QHeaderView *titulos = grade->horizontalHeader();
        const QPoint divisa(titulos->sectionViewportPosition(1) + titulos->sectionSize(1) - 1, titulos->height() / 2);
        QTest::mousePress(titulos->viewport(), Qt::LeftButton, {}, divisa);
        titulos->resizeSection(1, 150);
        QTest::mouseRelease(titulos->viewport(), Qt::LeftButton, {}, divisa);
        const QSettings ini(m_amb->pasta() + QStringLiteral("/ArvioWMS.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("Grades/QWidget.GrdTeste")).toString(), QStringLiteral("nome:150"));
        grade->Carregar(dados(nome));
        QCOMPARE(grade->columnWidth(1), 150);

        // Another window of the same class finds it.
        QWidget outra;
        auto *mesma = new GradeResultSet(&outra);
        mesma->setObjectName(QStringLiteral("GrdTeste"));
        mesma->Carregar(dados(nome));
        QCOMPARE(mesma->columnWidth(1), 150);
        QCOMPARE(mesma->columnWidth(2), ColunasGrade::LarguraMaxima);
    }

    // In a narrow grid the text columns give way so the numbers after them stay in view, the
    // cut text shows whole in a tool tip; with room they stretch; a dragged width still wins.
    void colunasDeTextoCedemAosNumeros()
    {
        const QString nome = QStringLiteral("Produto de nome bem comprido, com detalhes da embalagem e do fornecedor");
        ResultSet r({Campo{QStringLiteral("Codigo"), TipoCampo::Inteiro}, Campo{QStringLiteral("Nome")}, Campo{QStringLiteral("Lote")},
                     Campo{QStringLiteral("Quantidade"), TipoCampo::Inteiro}, Campo{QStringLiteral("Obs")}});
        r.AppendRow({123456789, nome, QStringLiteral("LOTE-000123-XYZ"), 1234567, nome});
        QWidget janela;
        auto *grade = new GradeResultSet(&janela);
        grade->setObjectName(QStringLiteral("GrdPolitica"));
        grade->Colunas().DefinirCodigos({QStringLiteral("Lote")});
        grade->Carregar(std::move(r));
        grade->resize(520, 200);
        janela.show();
        QCoreApplication::processEvents();
        const auto direita = [&](int c) { return grade->horizontalHeader()->sectionViewportPosition(c) + grade->columnWidth(c); };
        const QModelIndex celulaNome = grade->Modelo().index(0, 1);
        QVERIFY2(direita(3) <= grade->viewport()->width(), qPrintable(QString::number(direita(3))));
        QVERIFY(grade->DicaDaCelula(grade->Modelo().index(0, 2)).isEmpty()); // the lot, a code, is whole
        QVERIFY(grade->DicaDaCelula(grade->Modelo().index(0, 3)).isEmpty());
        QCOMPARE(grade->DicaDaCelula(celulaNome), nome);
        QVERIFY(grade->columnWidth(1) >= grade->horizontalHeader()->sectionSizeHint(1));

        // Wider: the names stretch to fill the room, the numbers keep their width.
        const int quantidade = grade->columnWidth(3);
        grade->resize(1900, 200);
        QCoreApplication::processEvents();
        QCOMPARE(grade->columnWidth(3), quantidade);
        QVERIFY(grade->columnWidth(1) > ColunasGrade::LarguraMaxima);
        QVERIFY(grade->DicaDaCelula(celulaNome).isEmpty());

        // A width the user dragged wins over the sharing.
        grade->resize(520, 200);
        QHeaderView *titulos = grade->horizontalHeader();
        const QPoint divisa(titulos->sectionViewportPosition(1) + titulos->sectionSize(1) - 1, titulos->height() / 2);
        QTest::mousePress(titulos->viewport(), Qt::LeftButton, {}, divisa);
        titulos->resizeSection(1, 400);
        QTest::mouseRelease(titulos->viewport(), Qt::LeftButton, {}, divisa);
        QCoreApplication::processEvents();
        QCOMPARE(grade->columnWidth(1), 400);
        grade->resize(600, 200);
        QCoreApplication::processEvents();
        QCOMPARE(grade->columnWidth(1), 400);
    }

    void marcacaoDesenhadaEInvertida()
    {
        // Solid pictures show exactly where DesenharMarcacao puts them.
        QPixmap zero(16, 16), um(16, 16);
        zero.fill(Qt::red);
        um.fill(Qt::green);
        const auto desenhar = [&](const QVariant &valor) {
            QImage imagem(100, 20, QImage::Format_ARGB32);
            imagem.fill(Qt::black);
            QPainter p(&imagem);
            QStyleOptionViewItem opcao;
            opcao.rect = QRect(20, 2, 60, 18);
            opcao.backgroundBrush = QBrush(Qt::white);
            DesenharMarcacao(&p, opcao, valor, {zero, um}, 60);
            return imagem;
        };
        const QPoint canto(20 + 30 - 8, 2 + 1);
        QCOMPARE(QColor(desenhar(0).pixel(canto)), QColor(Qt::red));
        QCOMPARE(QColor(desenhar(1).pixel(canto + QPoint(15, 15))), QColor(Qt::green));
        QCOMPARE(QColor(desenhar(1).pixel(canto - QPoint(1, 1))), QColor(Qt::white));
        QCOMPARE(QColor(desenhar(2).pixel(canto)), QColor(Qt::white));
        QCOMPARE(QColor(desenhar(1).pixel(5, 5)), QColor(Qt::black)); // outside the cell

        GradeResultSet grade;
        grade.Carregar(conjunto(3));
        grade.DefinirMarcacao(QStringLiteral("Ativo"));
        grade.resize(400, 200);
        grade.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grade));
        const QRect celula = grade.visualRect(grade.model()->index(1, 2));
        QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(grade.Dados().RecNo(), 1);
        QCOMPARE(grade.Dados().AsInteger(QStringLiteral("Ativo")), 0);
        grade.setFocus();
        grade.setCurrentIndex(grade.model()->index(1, 2));
        QTest::keyClick(&grade, Qt::Key_Space);
        QCOMPARE(grade.Dados().AsInteger(QStringLiteral("Ativo")), 1);
    }

    // --- search window

    void pesquisaComTextoEmBranco()
    {
        TfrmPesquisaTeste janela;
        QCOMPARE(janela.legenda()->text(), QStringLiteral("Nome"));
        janela.opcoes()->setCurrentIndex(1);
        QCOMPARE(janela.legenda()->text(), QStringLiteral("Código"));
        QCOMPARE(janela.campo()->accessibleName(), QStringLiteral("Código"));
        janela.campo()->setText(QStringLiteral("   "));
        janela.findChild<QPushButton *>(QStringLiteral("btnPesquisar"))->click();
        QCOMPARE(janela.pesquisas, 0);
        QCOMPARE(janela.total()->text(), QStringLiteral("Total de registros: "));
    }

    void pesquisaEscolha()
    {
        TfrmPesquisaTeste janela;
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        // Nothing found: the grid is empty and a double click does not choose.
        janela.campo()->setText(QStringLiteral("zzz"));
        janela.PesquisarClick();
        QCOMPARE(janela.total()->text(), QStringLiteral("Total de registros: 0"));
        QTest::mouseDClick(janela.grade()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(janela.isVisible());
        QCOMPARE(janela.result(), int(QDialog::Rejected));
        // Two found: the focus goes to the grid; Enter there chooses the current row.
        janela.campo()->setText(QStringLiteral("a"));
        janela.PesquisarClick();
        QCOMPARE(janela.total()->text(), QStringLiteral("Total de registros: 2"));
        QCOMPARE(QApplication::focusWidget(), janela.grade());
        janela.grade()->selectRow(1);
        QTest::keyClick(janela.grade(), Qt::Key_Return);
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(janela.cdsPesquisar().AsString(QStringLiteral("Nome")), QStringLiteral("CARLA"));
    }

    // --- export

    void exportarPlanilha_data()
    {
        QTest::addColumn<QString>("escolhido");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("sem extensão") << QStringLiteral("consulta") << QStringLiteral("consulta.xls");
        QTest::newRow("com extensão") << QStringLiteral("dados.xls") << QStringLiteral("dados.xls");
        QTest::newRow("cancelado") << QString() << QString();
    }
    void exportarPlanilha()
    {
        QFETCH(QString, escolhido);
        QFETCH(QString, gravado);
        if (!escolhido.isEmpty())
            m_roteiro->EscolherArquivo(m_amb->pasta() + escolhido);
        ExportarPlanilha(conjunto(2));
        QCOMPARE(m_roteiro->pedidosArquivo.size(), 1);
        const PedidoArquivo &pedido = m_roteiro->pedidosArquivo[0];
        QCOMPARE(pedido.titulo, QStringLiteral("Exportar Consulta"));
        QVERIFY(pedido.filtro.startsWith(QStringLiteral("Planilha Excel")));
        QVERIFY(pedido.filtro.contains(QStringLiteral("*.xls")));
        QCOMPARE(pedido.extensao, QStringLiteral("xls"));
        QVERIFY(pedido.confirmarSubstituicao);
        if (gravado.isEmpty()) {
            QVERIFY(m_roteiro->exibidas.isEmpty());
            return;
        }
        QFile arquivo(m_amb->pasta() + gravado);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QString conteudo = QString::fromUtf8(arquivo.readAll());
        QVERIFY(conteudo.contains(QStringLiteral("Torvan WMS - Inventário")));
        QVERIFY(conteudo.contains(QStringLiteral("N000002")));
        QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("Exportação realizada com sucesso!")});
        QCOMPARE(m_roteiro->exibidas[0].titulo, QStringLiteral("Sucesso"));
    }

    void erroMostradoNaCaixaDeErro()
    {
        const bool ok = ExecutarMostrandoErro([] { throw Erro(QStringLiteral("[TInventario] Inventário 7")); });
        QVERIFY(!ok);
        QCOMPARE(m_roteiro->exibidas.size(), 1);
        QCOMPARE(m_roteiro->exibidas[0].icone, IconeMensagem::Erro);
        QCOMPARE(m_roteiro->exibidas[0].titulo, QStringLiteral("Erro"));
        QCOMPARE(m_roteiro->exibidas[0].texto, QStringLiteral("[TInventario] Inventário 7"));
    }
};

QTEST_MAIN(TstFramework)
#include "tst_framework.moc"
