// The roads through the workbench with its pages: a geographic inventory built by range and
// by sector, counted and finished; a product inventory; removing addresses saves at once.
#include "tst_bancada_apoio.h"

#include "GradeEscopo.h"
#include "PaginaEnderecos.h"
#include "PaginaProdutos.h"
#include "THistoricoDivergencia.h"

#include <QAbstractButton>

using namespace Bancada;

class TstBancadaEstradas : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Ambiente> m_amb;
    QPointer<TFrmInventario> m_janela;

    TFrmInventario &janela(TTipoInventario modo)
    {
        delete m_janela;
        m_janela = new TFrmInventario(modo);
        m_janela->show();
        return *m_janela;
    }
    QStringList textos() const { return m_amb->roteiro.Textos(); }
    static QStringList escopo(int inventario)
    {
        QStringList r;
        const ResultSet rs = Armazem::cnt().Abrir(QStringLiteral("select Localizacao from InventarioEndereco where CodInventario = :c"
                                                                 " order by Localizacao"),
                                                  {{"c", inventario}});
        for (int i = 0; i < rs.RecordCount(); ++i)
            r << rs.ValorEm(i, 0).toString();
        return r;
    }

private Q_SLOTS:
    void init() { m_amb = std::make_unique<Ambiente>(); }
    void cleanup()
    {
        delete m_janela;
        m_amb.reset();
    }

    void estradaGeografica()
    {
        // Novo; the pallet addresses by range, the picking addresses by sector; Salvar.
        TFrmInventario &j = janela(Geografico);
        atalho(j, aNovo);
        auto *pagina = filho<PaginaEnderecos>(j, QStringLiteral("TabEnderecos"));
        QCOMPARE(filho<QTabWidget>(j, QStringLiteral("PgcInventario"))->currentWidget(), pagina);
        filho<QLineEdit>(*pagina, QStringLiteral("EdtEnderecoInicial"))->setText(QStringLiteral("01010101"));
        filho<QLineEdit>(*pagina, QStringLiteral("EdtEnderecoFinal"))->setText(QStringLiteral("01010102"));
        pagina->Filtrar();
        pagina->GradeDisponiveis().InverterSelecao();
        pagina->InserirEnderecos();
        ResultSet &setores = pagina->GradeSetores().Dados();
        QVERIFY(setores.Locate({QStringLiteral("cdEnderecoSetor")}, {2}));
        pagina->ClicarSetor(setores.RecNo());
        pagina->GradeDisponiveis().InverterSelecao();
        pagina->InserirEnderecos();
        QCOMPARE(textos(), QStringList());
        atalho(j, aSalvar);
        QCOMPARE(textos(), (QStringList{QStringLiteral("Novo Inventário Criado. Código: 1"), QStringLiteral("Registro salvo com sucesso!")}));
        QCOMPARE(escopo(1), (QStringList{QStringLiteral("01010101"), QStringLiteral("01010102"), QStringLiteral("02010101"),
                                         QStringLiteral("02010102")}));

        // Counting, with a recount of the divergent lot.
        contar(1, {contagem(100, QStringLiteral("01010101"), QStringLiteral("L1"), 5, 5),
                   contagem(100, QStringLiteral("01010101"), QStringLiteral("L2"), 9, 7),
                   contagem(100, QStringLiteral("01010101"), QStringLiteral("L3"), 3, 3),
                   contagem(100, QStringLiteral("02010101"), QString(), 10, 10), contagem(0, QStringLiteral("01010102"), QString(), 0),
                   contagem(0, QStringLiteral("02010102"), QString(), 0)});
        contar(1, {contagem(100, QStringLiteral("01010101"), QStringLiteral("L2"), 8, 7)});
        contar(1, {contagem(100, QStringLiteral("01010101"), QStringLiteral("L2"), 8, 7)});

        // The reason, then Finalizar; the stock reads back the counts.
        THistoricoDivergencia motivo;
        motivo.Historico = QStringLiteral("Sobra de recebimento");
        motivo.Status = true;
        THistorico h = Armazem::historico();
        motivo.Salvar(h);
        m_amb->roteiro.Limpar();
        abrir(j, QStringLiteral("1"));
        QVERIFY(filho<QAbstractButton>(j, QStringLiteral("LblFinalizar"))->isEnabled());
        // The closed lot that still differs from stock needs its reason: shown on the reason page.
        filho<QAbstractButton>(j, QStringLiteral("LblFinalizar"))->click();
        QCOMPARE(textos(), QStringList{QStringLiteral("[TFrmInventario] Informe o Motivo da Divergência para os 1 produtos.")});
        auto *pgc = filho<QTabWidget>(j, QStringLiteral("PgcInventario"));
        QCOMPARE(pgc->currentIndex(), int(TFrmInventario::PagDivergencia));
        QCOMPARE(j.Itens().RecordCount(), 1);
        QCOMPARE(j.Itens().AsString(QStringLiteral("Lote")), QStringLiteral("L2"));
        auto *codigo = filho<QLineEdit>(j, QStringLiteral("EdtCdHistorico"));
        codigo->setText(QString::number(motivo.Codigo));
        codigo->setModified(true);
        Q_EMIT codigo->editingFinished();
        pgc->setCurrentIndex(TFrmInventario::PagItens);
        m_amb->roteiro.Limpar();
        m_amb->roteiro.ResponderSim();
        filho<QAbstractButton>(j, QStringLiteral("LblFinalizar"))->click();
        QCOMPARE(textos(), QStringList{QStringLiteral("Deseja FINALIZAR o inventário selecionado?")});
        QCOMPARE(Armazem::contar(QStringLiteral("select Status from Inventario where CodInventario = 1")), 2);
        QCOMPARE(Armazem::contar(QStringLiteral("select QUANTIDADE from ESTOQUE where LOCALIZACAO = '01010101' and LOTE = 'L2'")), 8);
        QCOMPARE(Armazem::contar(QStringLiteral("select sum(QUANTIDADE) from ESTOQUE where COD_PROD = 100")), 5 + 8 + 3 + 10);
    }

    void removerEnderecosSalvaNaHora()
    {
        Armazem::inventario(1, 2, 0, {QStringLiteral("01010101"), QStringLiteral("01010102")});
        TFrmInventario &j = janela(Geografico);
        abrir(j, QStringLiteral("1"));
        auto *pagina = filho<PaginaEnderecos>(j, QStringLiteral("TabEnderecos"));
        ResultSet &lista = pagina->GradeEnderecos().Dados();
        QVERIFY(lista.Locate({QStringLiteral("Localizacao")}, {QStringLiteral("01010102")}));
        pagina->GradeEnderecos().Modelo().InverterMarcacao(lista.RecNo(), pagina->GradeEnderecos().ColunaMarcacao());
        pagina->RemoverEnderecos();
        QCOMPARE(textos(), QStringList());
        QCOMPARE(escopo(1), QStringList{QStringLiteral("01010101")});
        QCOMPARE(j.CodigoInventario(), 1);
    }

    void estradaPorProdutos()
    {
        TFrmInventario &j = janela(Prioritario);
        atalho(j, aNovo);
        // The product scope is required.
        atalho(j, aSalvar);
        QCOMPARE(textos(), QStringList{QStringLiteral("Produtos inválidos!\nInforme os produtos que deverão ser inventariados.")});
        m_amb->roteiro.Limpar();
        auto *pagina = filho<PaginaProdutos>(j, QStringLiteral("TabProdutos"));
        filho<QLineEdit>(*pagina, QStringLiteral("EdtCodProduto"))->setText(QStringLiteral("200"));
        pagina->ProcurarProduto();
        pagina->InserirProduto();
        atalho(j, aSalvar);
        QCOMPARE(textos(), (QStringList{QStringLiteral("Novo Inventário Criado. Código: 1"), QStringLiteral("Registro salvo com sucesso!")}));
        QCOMPARE(Armazem::contar(QStringLiteral("select CodProduto from InventarioProduto where CodInventario = 1")), 200);
        QCOMPARE(Armazem::contar(QStringLiteral("select TipoInventario from Inventario where CodInventario = 1")), 1);

        // Opened again, the list is there; a second save keeps the code.
        m_amb->roteiro.Limpar();
        abrir(j, QStringLiteral("1"));
        QCOMPARE(pagina->Produtos(), QList<qint64>{200});
        atalho(j, aSalvar);
        QCOMPARE(textos(), QStringList{QStringLiteral("Registro salvo com sucesso!")});
        QCOMPARE(Armazem::contar(QStringLiteral("select count(*) from Inventario")), 1);
    }
};

QTEST_MAIN(TstBancadaEstradas)
#include "tst_bancada_estradas.moc"
