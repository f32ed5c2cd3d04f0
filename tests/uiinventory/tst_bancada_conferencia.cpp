// Finishing from the workbench: "Conferência para finalizar" with every blocker at once, the
// moved positions recounted or kept, their printed list, and the steps shown while finishing
// and cancelling.
#include "tst_bancada_apoio.h"

#include "THistoricoDivergencia.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace Bancada;

namespace {

const QString naoContados = QStringLiteral("Endereços não contados|1");
const QString aguardando = QStringLiteral("Itens aguardando recontagem|");
const QString semMotivo = QStringLiteral("Divergências sem motivo|");
const QString movimentadas = QStringLiteral("Posições com estoque movimentado após a contagem|");
const QString semDireito = QStringLiteral("Usuário sem permissão para finalizar o inventário (função 73)|");

// The panel's situation and warning lines, and the caption of its first row.
QStringList rotulosDoPainel(TFrmConferenciaFinalizacao &painel)
{
    QStringList r{filho<QLabel>(painel, QStringLiteral("LblSituacao"))->text()};
    auto *aviso = filho<QLabel>(painel, QStringLiteral("LblAviso"));
    if (!aviso->isHidden())
        r << aviso->text();
    painel.GradeBloqueios().Dados().First();
    r << painel.GradeBloqueios().Dados().AsString(QStringLiteral("Descricao"));
    return r;
}

QStringList passos(const QStringList &legendas)
{
    QStringList r;
    for (int i = 0; i < legendas.size(); ++i)
        r << QStringLiteral("Passo %1 de %2: %3").arg(i + 1).arg(legendas.size()).arg(legendas.at(i));
    return r;
}

}

class TstBancadaConferencia : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Ambiente> m_amb;
    QPointer<TFrmInventario> m_janela;

    TFrmInventario &janela()
    {
        m_janela = new TFrmInventario(Geral);
        m_janela->show();
        abrir(*m_janela, QStringLiteral("1"));
        return *m_janela;
    }
    QStringList textos() const { return m_amb->roteiro.Textos(); }
    void finalizar(TFrmInventario &j) { filho<QAbstractButton>(j, QStringLiteral("LblFinalizar"))->click(); }
    int status() { return Armazem::contar(QStringLiteral("select Status from Inventario where CodInventario = 1")); }
    QStringList lotesVisiveis()
    {
        QStringList r;
        ResultSet &itens = m_janela->Itens();
        for (int i = 0; i < itens.RecordCount(); ++i)
            r << itens.ValorEm(i, itens.IndiceCampo(QStringLiteral("Lote"))).toString();
        return r;
    }

    // General inventory 1, counting, at 01010101: L1 counted 5 at stock 5 and picked down to
    // 4 since; L2 counted 6 at stock 7, waiting for its recount; lot L4 received after the
    // counts. 01010102 and 02010101 counted as they stand, 02010102 not counted.
    void contadoEMovimentado()
    {
        Armazem::inventario(1, 0, 1, {QStringLiteral("01010101"), QStringLiteral("01010102"), QStringLiteral("02010101"),
                                      QStringLiteral("02010102")});
        contar(1, {contagem(100, QStringLiteral("01010101"), QStringLiteral("L1"), 5, 5),
                   contagem(100, QStringLiteral("01010101"), QStringLiteral("L2"), 6, 7),
                   contagem(100, QStringLiteral("02010101"), QString(), 10, 10), contagem(0, QStringLiteral("01010102"), QString(), 0)});
        Armazem::cnt().Executar(QStringLiteral("update ESTOQUE set QUANTIDADE = 4 where LOCALIZACAO = '01010101' and LOTE = 'L1'"));
        Armazem::cnt().Executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, COD_TIPO, QUANTIDADE, Data_e)"
                                               " values (100, 'L4', '01010101', 1, 2, :d)"),
                                {{"d", QDateTime::currentDateTime().addSecs(600)}});
    }

    // L2 recounted at 6 and given a reason, 02010102 counted empty (unless pNaoContar):
    // only the moved positions are left.
    void resolverItens(bool pNaoContar = false)
    {
        QList<ContagemPendente> contagens{contagem(100, QStringLiteral("01010101"), QStringLiteral("L2"), 6, 7)};
        if (!pNaoContar)
            contagens << contagem(0, QStringLiteral("02010102"), QString(), 0);
        contar(1, contagens);
        THistoricoDivergencia motivo;
        motivo.Historico = QStringLiteral("Avaria");
        motivo.Status = true;
        THistorico h = Armazem::historico();
        motivo.Salvar(h);
        THistoricoDivergencia::SaveMotivo(
            Armazem::contar(QStringLiteral("select CodInventarioItem from InventarioItem where Lote = 'L2'")), motivo.Codigo);
    }

private Q_SLOTS:
    void init()
    {
        m_amb = std::make_unique<Ambiente>();
        contadoEMovimentado();
    }
    void cleanup()
    {
        delete m_janela;
        m_amb.reset();
    }

    // The four blockers at once; choosing one takes the user to its rows.
    void escolherBloqueio_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QStringList>("lotes");
        QTest::addColumn<QStringList>("mensagens");
        const QStringList todos{QStringLiteral("L1"), QStringLiteral("L2"), QString(), QString(), QString()};
        QTest::newRow("não contados") << 0 << int(TFrmInventario::PagItens) << QStringList{QString()} << QStringList();
        QTest::newRow("aguardando recontagem") << 1 << int(TFrmInventario::PagItens) << QStringList{QStringLiteral("L2")} << QStringList();
        QTest::newRow("sem motivo") << 2 << int(TFrmInventario::PagDivergencia) << QStringList{QStringLiteral("L2")} << QStringList();
        QTest::newRow("movimentadas, no próprio painel") << 3 << int(TFrmInventario::PagItens) << todos << QStringList();
        QTest::newRow("sem direito")
            << 4 << int(TFrmInventario::PagItens) << todos
            << QStringList{QStringLiteral("Acesso não permitido!\nVocê não tem permissão de acesso para esta função.")};
    }
    void escolherBloqueio()
    {
        QFETCH(int, linha);
        QFETCH(int, pagina);
        QFETCH(QStringList, lotes);
        QFETCH(QStringList, mensagens);
        m_amb->contexto.usuario = usuario({67});
        TFrmInventario &j = janela();
        QStringList vistos;
        int posicoes = 0;
        bool podeFinalizar = true;
        QStringList rotulos;
        conferir(m_amb->roteiro, &vistos, [&](TFrmConferenciaFinalizacao &p) {
            posicoes = p.GradeMovimentadas().Dados().RecordCount();
            podeFinalizar = filho<QAbstractButton>(p, QStringLiteral("BtnFinalizar"))->isEnabled();
            rotulos = rotulosDoPainel(p);
            Bancada::escolherBloqueio(p, linha);
        });
        finalizar(j);
        QCOMPARE(vistos, (QStringList{naoContados, aguardando + u'1', semMotivo + u'1', movimentadas + u'2', semDireito}));
        QCOMPARE(posicoes, 2);
        QVERIFY(!podeFinalizar);
        // The never-counted address is a warning beside the four blockers; it holds no stock.
        QCOMPARE(rotulos, (QStringList{QStringLiteral("Inventário 1: 4 bloqueio(s) impedem a finalização. Escolha um bloqueio para ver"
                                                      " as suas linhas."),
                                       QStringLiteral("Aviso: os endereços não contados não têm estoque; nada será zerado."),
                                       QStringLiteral("Endereços não contados (aviso)")}));
        QCOMPARE(textos(), mensagens);
        QCOMPARE(filho<QTabWidget>(j, QStringLiteral("PgcInventario"))->currentIndex(), pagina);
        QStringList vistosNaGrade = lotesVisiveis();
        vistosNaGrade.sort();
        QStringList esperados = lotes;
        esperados.sort();
        QCOMPARE(vistosNaGrade, esperados);
        QCOMPARE(status(), 1);
    }

    // "Recontar" and "Manter contagem", for the current position or all; the workbench
    // reloads its items and the history names the user's decision.
    void resolverMovimentadas_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QStringList>("depois");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<int>("itens");
        QTest::newRow("recontar a posição") << QStringLiteral("BtnRecontar")
                                            << QStringList{naoContados, aguardando + u'2', semMotivo + u'2', movimentadas + u'1'}
                                            << QStringLiteral("Recontar Posições Movimentadas do Inventário(1): 1 %") << 4;
        QTest::newRow("manter a posição") << QStringLiteral("BtnManterContagem")
                                          << QStringList{naoContados, aguardando + u'1', semMotivo + u'1', movimentadas + u'1'}
                                          << QStringLiteral("Manter Contagem do Inventário(1): 1 %") << 4;
        QTest::newRow("recontar todas") << QStringLiteral("BtnRecontarTodas") << QStringList{naoContados, aguardando + u'3', semMotivo + u'2'}
                                        << QStringLiteral("Recontar Posições Movimentadas do Inventário(1): 2 %") << 5;
        QTest::newRow("manter todas") << QStringLiteral("BtnManterTodas") << QStringList{naoContados, aguardando + u'1', semMotivo + u'1'}
                                      << QStringLiteral("Manter Contagem do Inventário(1): 2 %") << 4;
    }
    void resolverMovimentadas()
    {
        QFETCH(QString, botao);
        QFETCH(QStringList, depois);
        QFETCH(QString, historico);
        QFETCH(int, itens);
        TFrmInventario &j = janela();
        m_amb->roteiro.ResponderSim(); // "Manter contagem" asks first
        QStringList resolvidos;
        conferir(m_amb->roteiro, nullptr, [&](TFrmConferenciaFinalizacao &p) {
            filho<QAbstractButton>(p, botao)->click();
            resolvidos = bloqueios(p);
        });
        finalizar(j);
        QCOMPARE(resolvidos, depois);
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from tbHistorico where Observacao like :h and cdUsuario = 1"),
                                 {{"h", historico}}),
                 1);
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from InventarioItem where CodInventario = 1")), itens);
        filho<QComboBox>(j, QStringLiteral("CbExibirItens"))->setCurrentIndex(TFrmInventario::FiltroTodos);
        // The reloaded list: L4 enters it when recounting gives it an item.
        QCOMPARE(lotesVisiveis().contains(QStringLiteral("L4")), itens == 5);
        QCOMPARE(status(), 1);
    }

    // A position that moves while the panel is open: "todas" is refused with its message,
    // nothing is written, and the panel shows the list as it is now.
    void resolverTodasComListaMudada_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::newRow("recontar todas") << QStringLiteral("BtnRecontarTodas");
        QTest::newRow("manter todas") << QStringLiteral("BtnManterTodas");
    }
    void resolverTodasComListaMudada()
    {
        QFETCH(QString, botao);
        TFrmInventario &j = janela();
        m_amb->roteiro.ResponderSim(); // "Manter contagem" asks first
        const QString tabelas = QStringLiteral("select count(*) from tbHistorico where Observacao like '%Inventário(1)%'");
        const int historicosAntes = Armazem::contar(tabelas);
        QStringList antes;
        QStringList depois;
        int posicoes = 0;
        bool habilitado = false;
        conferir(m_amb->roteiro, &antes, [&](TFrmConferenciaFinalizacao &p) {
            Armazem::cnt().Executar(QStringLiteral("update ESTOQUE set QUANTIDADE = 9 where LOCALIZACAO = '02010101'"));
            filho<QAbstractButton>(p, botao)->click();
            depois = bloqueios(p);
            posicoes = p.GradeMovimentadas().Dados().RecordCount();
            habilitado = filho<QAbstractButton>(p, botao)->isEnabled();
        });
        finalizar(j);
        QCOMPARE(antes, (QStringList{naoContados, aguardando + u'1', semMotivo + u'1', movimentadas + u'2'}));
        QCOMPARE(depois, (QStringList{naoContados, aguardando + u'1', semMotivo + u'1', movimentadas + u'3'}));
        QCOMPARE(posicoes, 3);
        QVERIFY(habilitado);
        QVERIFY2(textos().contains(EstoqueMovimentado::TextoListaMudou) || textos().contains(QStringLiteral("[TInventario] ") + EstoqueMovimentado::TextoListaMudou),
                 qPrintable(textos().join(u'\n')));
        QCOMPARE(Armazem::contar(tabelas), historicosAntes);
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from InventarioEstoqueAceito")), 0);
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from InventarioItem where CodInventario = 1 and Status = 1")), 1);
        QCOMPARE(status(), 1);
    }

    // Refused while positions moved; kept from the panel, finishing is offered there and
    // runs with its steps shown in order. The paper list goes through the report service.
    void finalizarPeloPainel()
    {
        resolverItens();
        TFrmInventario &j = janela();
        m_amb->roteiro.ResponderSim(); // keep every moved position
        m_amb->roteiro.ResponderSim(); // finish
        QStringList antes;
        QStringList resolvidos;
        conferir(m_amb->roteiro, &antes, [&](TFrmConferenciaFinalizacao &p) {
            filho<QAbstractButton>(p, QStringLiteral("BtnImprimir"))->click();
            QVERIFY(!filho<QAbstractButton>(p, QStringLiteral("BtnFinalizar"))->isEnabled());
            filho<QAbstractButton>(p, QStringLiteral("BtnManterTodas"))->click();
            resolvidos = bloqueios(p);
            QVERIFY(filho<QAbstractButton>(p, QStringLiteral("BtnFinalizar"))->isEnabled());
            filho<QAbstractButton>(p, QStringLiteral("BtnFinalizar"))->click();
        });
        finalizar(j);
        QCOMPARE(antes, QStringList{movimentadas + u'2'});
        QCOMPARE(resolvidos, QStringList());
        QCOMPARE(m_amb->relatorios.pedidos, (QList<QPair<Relatorio, int>>{{Relatorio::EstoqueMovimentado, 1}}));
        QCOMPARE(textos().last(), QStringLiteral("Deseja FINALIZAR o inventário selecionado?"));
        QCOMPARE(m_amb->roteiro.progressos,
                 passos({QStringLiteral("Conferindo o inventário"), QStringLiteral("Fechando o inventário"),
                         QStringLiteral("Fechando o estoque não contado"), QStringLiteral("Retirando o estoque do escopo"),
                         QStringLiteral("Gravando o estoque contado"), QStringLiteral("Lançando os ajustes dos itens contados"),
                         QStringLiteral("Segregando as diferenças"), QStringLiteral("Removendo as quantidades zeradas"),
                         QStringLiteral("Gravando os totais finais"), QStringLiteral("Atualizando os lotes"),
                         QStringLiteral("Gravando o histórico"), QStringLiteral("Concluindo")}));
        QCOMPARE(status(), 2);
        QCOMPARE(j.CodigoInventario(), 0);
        // The kept count stands: L1 back to the 5 counted; L4, kept as counted empty, is gone.
        QCOMPARE(Armazem::contar(QStringLiteral("select QUANTIDADE from ESTOQUE where LOCALIZACAO = '01010101' and LOTE = 'L1'")), 5);
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from ESTOQUE where LOCALIZACAO = '01010101' and LOTE = 'L4'")), 0);
    }

    // Nothing blocks: no panel, the confirmation, and the steps of finishing as before.
    void finalizarSemBloqueios()
    {
        resolverItens();
        THistorico h = Armazem::historico();
        EstoqueMovimentado::ManterContagem(1, h);
        TFrmInventario &j = janela();
        m_amb->roteiro.ResponderSim();
        finalizar(j);
        QCOMPARE(textos(), QStringList{QStringLiteral("Deseja FINALIZAR o inventário selecionado?")});
        QVERIFY(m_amb->roteiro.classesDialogos.isEmpty());
        QCOMPARE(m_amb->roteiro.progressos.size(), 12);
        QCOMPARE(status(), 2);
    }

    // Stock at an address nobody counted only warns: the panel names the positions and units
    // finishing zeroes and offers the finish, whose confirmation names them again.
    void finalizarComEstoqueNuncaContado()
    {
        Armazem::estoque(200, QStringLiteral("L9"), QStringLiteral("02010102"), 2, 3);
        Armazem::estoque(100, QString(), QStringLiteral("02010102"), 2, 4);
        resolverItens(true);
        THistorico h = Armazem::historico();
        EstoqueMovimentado::ManterContagem(1, h);
        TFrmInventario &j = janela();
        m_amb->roteiro.ResponderSim();
        QStringList vistos;
        QStringList rotulos;
        bool podeFinalizar = false;
        conferir(m_amb->roteiro, &vistos, [&](TFrmConferenciaFinalizacao &p) {
            rotulos = rotulosDoPainel(p);
            podeFinalizar = filho<QAbstractButton>(p, QStringLiteral("BtnFinalizar"))->isEnabled();
            filho<QAbstractButton>(p, QStringLiteral("BtnFinalizar"))->click();
        });
        finalizar(j);
        QCOMPARE(vistos, QStringList{naoContados});
        QCOMPARE(rotulos, (QStringList{QStringLiteral("Inventário 1: nada impede a finalização."),
                                       QStringLiteral("Aviso: 2 posições nunca contadas terão o estoque zerado (7 unidades)."),
                                       QStringLiteral("Endereços não contados (aviso)")}));
        QVERIFY(podeFinalizar);
        QCOMPARE(textos(), QStringList{QStringLiteral("2 posições nunca contadas terão o estoque zerado (7 unidades).\n"
                                                      "Deseja FINALIZAR o inventário selecionado?")});
        QCOMPARE(status(), 2);
        QCOMPARE(j.CodigoInventario(), 0);
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from ESTOQUE where LOCALIZACAO = '02010102'")), 0);
        QCOMPARE(Armazem::contar(QStringLiteral("select sum(QtdAjuste) from Ajuste where Localizacao = '02010102'")), -7);
    }

    // Refusing the confirmation of such a finish leaves the inventory counting.
    void recusarConfirmacaoComEstoqueNuncaContado()
    {
        Armazem::estoque(100, QString(), QStringLiteral("02010102"), 2, 4);
        resolverItens(true);
        THistorico h = Armazem::historico();
        EstoqueMovimentado::ManterContagem(1, h);
        TFrmInventario &j = janela();
        m_amb->roteiro.ResponderNao();
        conferir(m_amb->roteiro, nullptr,
                 [](TFrmConferenciaFinalizacao &p) { filho<QAbstractButton>(p, QStringLiteral("BtnFinalizar"))->click(); });
        finalizar(j);
        QCOMPARE(textos(), QStringList{QStringLiteral("1 posições nunca contadas terão o estoque zerado (4 unidades).\n"
                                                      "Deseja FINALIZAR o inventário selecionado?")});
        QCOMPARE(status(), 1);
        QCOMPARE(j.CodigoInventario(), 1);
        QCOMPARE(Armazem::contar(QStringLiteral("select QUANTIDADE from ESTOQUE where LOCALIZACAO = '02010102'")), 4);
    }

    // A failing step is named in the error; the inventory stays shown and counting.
    void falhaNomeiaOPasso()
    {
        resolverItens();
        THistorico h = Armazem::historico();
        EstoqueMovimentado::ManterContagem(1, h);
        Armazem::cnt().Executar(Armazem::cnt().motor() == Motor::PostgreSQL ? QStringLiteral("drop table EstoqueSegregado cascade")
                                                                             : QStringLiteral("drop table EstoqueSegregado"));
        TFrmInventario &j = janela();
        m_amb->roteiro.ResponderSim();
        finalizar(j);
        QCOMPARE(m_amb->roteiro.exibidas.last().icone, IconeMensagem::Erro);
        QVERIFY2(textos().last().contains(QStringLiteral("Erro ao finalizar Inventário 1 no passo \"Segregando as diferenças\"")),
                 qPrintable(textos().last()));
        QCOMPARE(m_amb->roteiro.progressos.last(), QStringLiteral("Passo 7 de 12: Segregando as diferenças"));
        QCOMPARE(j.CodigoInventario(), 1);
        QCOMPARE(status(), 1);
    }

    void cancelarMostraPassos()
    {
        TFrmInventario &j = janela();
        filho<QCheckBox>(j, QStringLiteral("ChkCancelar"))->setChecked(true);
        filho<QPlainTextEdit>(j, QStringLiteral("MemMotivoCancelamento"))->setPlainText(QStringLiteral("Contagem refeita"));
        filho<QAbstractButton>(j, QStringLiteral("BtnConfirmarCancelamento"))->click();
        QCOMPARE(textos(), QStringList());
        QCOMPARE(m_amb->roteiro.progressos, passos({QStringLiteral("Cancelando o inventário"), QStringLiteral("Gravando o histórico"),
                                                    QStringLiteral("Concluindo")}));
        QCOMPARE(status(), 3);
    }
};

QTEST_MAIN(TstBancadaConferencia)
#include "tst_bancada_conferencia.moc"
