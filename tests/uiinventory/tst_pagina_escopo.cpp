// The scope pages of the inventory workbench ("Produtos" and "Endereços"), driven through
// their controls and the message service.
#include "../ui/ApoioJanelas.h"
#include "BancoTeste.h"
#include "ContextoInventario.h"
#include "GradeEscopo.h"
#include "PaginaEnderecos.h"
#include "PaginaProdutos.h"
#include "ResultSet.h"
#include "RoteiroMensagens.h"
#include "../inventory/tst_inventario_armazem.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ApoioEscopo.h"
#include "BotaoImagem.h"
#include "RotuloLink.h"
#include "TFrmEnderecoPesquisar.h"

#include <QAbstractItemView>
#include <QLabel>

using namespace Armazem;

namespace {

// The window as the pages see it.
class ContextoFalso final : public ContextoInventario
{
public:
    TTipoInventario Modo() const override { return modo; }
    int CodigoInventario() const override { return codigo; }
    int TipoInventario() const override { return tipo; }
    int StatusInventario() const override { return status; }
    ResultSet &Itens() override { return itens; }
    void FiltroItensAtivo(bool) override {}
    void AtualizarItens() override {}
    void RelerInventario() override {}
    bool EnderecoNoEscopo(const QString &) const override { return false; }
    QString NomeUsuario() const override { return QStringLiteral("ana"); }
    int CodigoUsuario() const override { return 1; }
    QString FormatarEndereco(const QString &localizacao, bool pallet) const override
    {
        return (pallet ? QStringLiteral("P:") : QStringLiteral("K:")) + localizacao;
    }
    QDate DataInicial() const override { return data; }
    QDate DataFinal() const override { return data; }
    void DefinirTextoStatus(const QString &texto) override { textoStatus = texto; }
    [[noreturn]] void LancarErro(const QString &texto) const override { throw Erro(texto); }

    TTipoInventario modo = TTipoInventario::Geografico;
    int codigo = 0;
    int tipo = 2;
    int status = 0;
    ResultSet itens;
    QDate data = QDate::currentDate();
    QString textoStatus;
};

using ApoioJanelas::filho;

// Values of one field in list order.
QStringList coluna(const ResultSet &rs, const QString &campo)
{
    QStringList valores;
    const int indice = rs.IndiceCampo(campo);
    for (int linha = 0; linha < rs.RecordCount(); ++linha)
        valores << rs.ValorEm(linha, indice).toString();
    return valores;
}

void digitar(QLineEdit *caixa, const QString &texto)
{
    caixa->setText(texto);
    QTest::keyClick(caixa, Qt::Key_Return);
}

QStringList L(std::initializer_list<const char *> l)
{
    QStringList s;
    for (const char *e : l)
        s << QString::fromLatin1(e);
    return s;
}

// Every control a user reaches has an accessible name; mnemonics are unique in the page.
void verificarAcessibilidade(QWidget &pagina)
{
    QStringList semNome;
    for (QWidget *w : pagina.findChildren<QWidget *>()) {
        // Controls of the page have object names; the toolkit's inner parts have none.
        const bool alcancavel = !w->objectName().isEmpty()
                                && (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                                    || qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractItemView *>(w));
        const auto *botao = qobject_cast<QAbstractButton *>(w);
        if (alcancavel && w->accessibleName().isEmpty() && !(botao && !botao->text().isEmpty()))
            semNome << w->objectName();
    }
    QCOMPARE(semNome, QStringList());
    QStringList letras;
    for (QWidget *w : pagina.findChildren<QWidget *>()) {
        QString texto;
        if (auto *r = qobject_cast<QLabel *>(w))
            texto = r->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            texto = b->text();
        const qsizetype e = texto.indexOf(u'&');
        if (e >= 0 && e + 1 < texto.size())
            letras << texto.at(e + 1).toLower();
    }
    QCOMPARE(QSet<QString>(letras.cbegin(), letras.cend()).size(), letras.size());
}

// Clicks the mark of the sector with this code.
void marcarSetor(PaginaEnderecos &pagina, int codigo)
{
    ResultSet &setores = pagina.GradeSetores().Dados();
    QVERIFY(setores.Locate({QStringLiteral("cdEnderecoSetor")}, {codigo}));
    pagina.ClicarSetor(setores.RecNo());
}

// Marks the rows of a list whose field holds one of the values.
void marcar(GradeEscopo &grade, const QString &campo, const QStringList &valores)
{
    for (const QString &v : valores) {
        QVERIFY(grade.Dados().Locate({campo}, {v}));
        grade.Modelo().InverterMarcacao(grade.Dados().RecNo(), grade.ColunaMarcacao());
    }
}

}

class TstPaginaEscopo : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteArmazem> m_ambiente;
    std::unique_ptr<RoteiroMensagens> m_roteiro;
    ContextoFalso m_contexto;

private Q_SLOTS:
    void init()
    {
        m_ambiente = std::make_unique<AmbienteArmazem>();
        m_roteiro = std::make_unique<RoteiroMensagens>();
        m_contexto = ContextoFalso();
        // Address 01010102 is already in an open inventory of today.
        inventario(5, 2, 0, {QStringLiteral("01010102")});
    }
    void cleanup()
    {
        m_roteiro.reset();
        m_ambiente.reset();
    }

    // --- "Produtos"

    void entradaDeProduto_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("lista");
        QTest::newRow("codigo") << QStringLiteral("100") << QString() << QStringList{QStringLiteral("100|Produto Cem|K:02010101|Fabricante X")};
        QTest::newRow("codigo de barras") << QStringLiteral("0007891234") << QString()
                                          << QStringList{QStringLiteral("100|Produto Cem|K:02010101|Fabricante X")};
        QTest::newRow("invalido") << QStringLiteral("555") << QStringLiteral("Código de Produto inválido.") << QStringList();
        QTest::newRow("vazio") << QString() << QStringLiteral("Código de Produto inválido.") << QStringList();
    }
    void entradaDeProduto()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, lista);
        m_contexto.tipo = 1;
        PaginaProdutos pagina(m_contexto);
        pagina.Carregar(0);
        pagina.DefinirStatus(0);
        auto *codigo = filho<QLineEdit>(pagina, "EdtCodProduto");
        for (int vez = 0; vez < 2; ++vez) {
            digitar(codigo, digitado);
            filho<QPushButton>(pagina, "BtnInserirProduto")->click();
        }
        QStringList linhas;
        ResultSet &rs = pagina.Lista();
        for (rs.First(); !rs.Eof(); rs.Next())
            linhas << QStringList{rs.AsString(QStringLiteral("CodProduto")), rs.AsString(QStringLiteral("Produto")),
                                  rs.AsString(QStringLiteral("Endereco")), rs.AsString(QStringLiteral("Fabricante"))}
                          .join(u'|');
        QCOMPARE(linhas, lista);
        QCOMPARE(m_roteiro->Textos().value(0), mensagem);
        QVERIFY(codigo->text().isEmpty() || !mensagem.isEmpty());
    }

    void entradaPeloTeclado()
    {
        m_contexto.tipo = 1;
        PaginaProdutos pagina(m_contexto);
        pagina.show();
        QVERIFY(QTest::qWaitForWindowActive(&pagina));
        pagina.Carregar(0);
        pagina.DefinirStatus(0);
        auto *codigo = filho<QLineEdit>(pagina, "EdtCodProduto");
        codigo->setFocus();
        QTest::keyClicks(codigo, QStringLiteral("200"));
        QTest::keyClick(codigo, Qt::Key_Return);
        QCOMPARE(filho<QLineEdit>(pagina, "EdtProduto")->text(), QStringLiteral("Produto Duzentos"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(pagina.Produtos(), QList<qint64>{200});
        QCOMPARE(QApplication::focusWidget(), codigo);
        QVERIFY(codigo->text().isEmpty());
    }

    void marcasEExclusao()
    {
        inventario(1, 1, 0, {}, {200, 100});
        m_contexto.tipo = 1;
        PaginaProdutos pagina(m_contexto);
        pagina.Carregar(1);
        QCOMPARE(pagina.Produtos(), (QList<qint64>{100, 200}));
        auto &grade = pagina.Grade();
        // Not open for edits: the title of the mark column and the Delete key change nothing.
        pagina.DefinirStatus(1);
        grade.InverterSelecao();
        QTest::keyClick(&grade, Qt::Key_Delete);
        QCOMPARE(coluna(pagina.Lista(), QStringLiteral("Ativo")), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
        QCOMPARE(pagina.Produtos().size(), 2);

        pagina.DefinirStatus(0);
        grade.InverterSelecao();
        QCOMPARE(coluna(pagina.Lista(), QStringLiteral("Ativo")), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
        grade.InverterSelecao();
        pagina.Lista().First();
        pagina.Lista().Edit();
        pagina.Lista().SetValor(QStringLiteral("Ativo"), 1);
        pagina.Lista().Post();
        filho<QPushButton>(pagina, "BtnExcluirProduto")->click();
        QCOMPARE(pagina.Produtos(), (QList<qint64>{200}));
        grade.setFocus();
        QTest::keyClick(&grade, Qt::Key_Delete);
        QVERIFY(pagina.Produtos().isEmpty());
        QVERIFY(pagina.Aberta());
        pagina.Fechar();
        QVERIFY(!pagina.Aberta());
    }

    // --- "Endereços"

    void faixaESetores_data()
    {
        QTest::addColumn<int>("setor");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("disponiveis");
        const QString naoPertence = QStringLiteral("Endereço não pertence a faixa de Endereço Disponível...");
        const QStringList todos = L({"01010101", "02010101", "02010102"});
        QTest::newRow("sem filtro") << 0 << QString() << QString() << QString() << todos;
        QTest::newRow("so inicio") << 0 << QStringLiteral("02010101") << QString() << QString() << L({"02010101", "02010102"});
        QTest::newRow("so fim") << 0 << QString() << QStringLiteral("02010101") << QString() << L({"01010101", "02010101"});
        QTest::newRow("faixa") << 0 << QStringLiteral("01010101") << QStringLiteral("02010101") << QString()
                               << L({"01010101", "02010101"});
        QTest::newRow("setor") << 2 << QString() << QString() << QString() << L({"02010101", "02010102"});
        QTest::newRow("setor e faixa") << 2 << QStringLiteral("02010102") << QString() << QString() << L({"02010102"});
        QTest::newRow("fim antes do inicio") << 0 << QStringLiteral("02010101") << QStringLiteral("01010101")
                                             << QStringLiteral("Faixa de Endereço inválida...") << L({"02010101", "02010102"});
        QTest::newRow("bloqueado") << 0 << QStringLiteral("01010103") << QString() << naoPertence << todos;
        QTest::newRow("em outro inventario do dia") << 0 << QString() << QStringLiteral("01010102") << naoPertence << todos;
        QTest::newRow("de outro setor") << 2 << QStringLiteral("01010101") << QString() << naoPertence
                                        << L({"02010101", "02010102"});
        QTest::newRow("fora da faixa anterior") << 0 << QStringLiteral("02010102") << QStringLiteral("02010102") << QString()
                                                << L({"02010102"});
    }
    void faixaESetores()
    {
        QFETCH(int, setor);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, disponiveis);
        PaginaEnderecos pagina(m_contexto);
        pagina.DefinirStatus(0);
        pagina.Carregar(0);
        pagina.ListarEnderecosDisponiveis();
        QCOMPARE(m_contexto.textoStatus, QStringLiteral("Endereços Disponíveis: 3"));
        if (setor)
            marcarSetor(pagina, setor);
        if (!inicio.isEmpty())
            digitar(filho<QLineEdit>(pagina, "EdtEnderecoInicial"), inicio);
        if (!fim.isEmpty())
            digitar(filho<QLineEdit>(pagina, "EdtEnderecoFinal"), fim);
        QCOMPARE(m_roteiro->Textos().value(0), mensagem);
        QCOMPARE(coluna(pagina.GradeDisponiveis().Dados(), QStringLiteral("nmEndereco")), disponiveis);
    }

    void inicioNovoEsvaziaFimEFiltraDeNovo()
    {
        PaginaEnderecos pagina(m_contexto);
        pagina.DefinirStatus(0);
        pagina.ListarEnderecosDisponiveis();
        auto *inicio = filho<QLineEdit>(pagina, "EdtEnderecoInicial");
        auto *fim = filho<QLineEdit>(pagina, "EdtEnderecoFinal");
        digitar(inicio, QStringLiteral("01010101"));
        digitar(fim, QStringLiteral("01010101"));
        QCOMPARE(coluna(pagina.GradeDisponiveis().Dados(), QStringLiteral("nmEndereco")), L({"01010101"}));
        digitar(inicio, QStringLiteral("02010101"));
        QVERIFY(fim->text().isEmpty());
        QVERIFY(m_roteiro->exibidas.isEmpty());
        QCOMPARE(coluna(pagina.GradeDisponiveis().Dados(), QStringLiteral("nmEndereco")), L({"02010101", "02010102"}));
    }

    void inserirERemover()
    {
        inventario(7, 2, 0, {QStringLiteral("02010102")});
        m_contexto.codigo = 7;
        PaginaEnderecos pagina(m_contexto);
        QSignalSpy removidos(&pagina, &PaginaEnderecos::enderecosRemovidos);
        pagina.DefinirStatus(0);
        pagina.Carregar(7);
        pagina.ListarEnderecosDisponiveis();
        QVERIFY(pagina.EnderecoNoEscopo(QStringLiteral("02010102")));
        QVERIFY(!pagina.EnderecoNoEscopo(QStringLiteral("01010101")));

        // Marked rows go in once, also a row the range hides now; their marks are cleared.
        // (02010102 is not offered: this inventory of today holds it.)
        GradeEscopo &disponiveis = pagina.GradeDisponiveis();
        marcar(disponiveis, QStringLiteral("nmEndereco"), L({"01010101"}));
        digitar(filho<QLineEdit>(pagina, "EdtEnderecoInicial"), QStringLiteral("02010101"));
        auto *inserir = filho<BotaoImagem>(pagina, "BtnInserirEndereco");
        inserir->click();
        inserir->click();
        QCOMPARE(pagina.Enderecos(), L({"02010102", "01010101"}));
        QCOMPARE(coluna(disponiveis.Dados(), QStringLiteral("nmEndereco")), L({"02010101"}));
        QCOMPARE(coluna(disponiveis.Dados(), QStringLiteral("Ativo")), L({"0"}));
        ResultSet &escopo = pagina.GradeEnderecos().Dados();
        QVERIFY(escopo.Locate({QStringLiteral("Localizacao")}, {QStringLiteral("01010101")}));
        QCOMPARE(escopo.AsString(QStringLiteral("Tipo")), QStringLiteral("PULMAO"));

        // Enter (or a double click) on an available address marks it and inserts it.
        QVERIFY(disponiveis.Dados().Locate({QStringLiteral("nmEndereco")}, {QStringLiteral("02010101")}));
        QTest::keyClick(&disponiveis, Qt::Key_Return);
        QCOMPARE(pagina.Enderecos(), L({"02010102", "01010101", "02010101"}));

        // Removal: only marked rows, and the window is told only when some left.
        auto *remover = filho<BotaoImagem>(pagina, "BtnRemoverEndereco");
        remover->click();
        QCOMPARE(removidos.count(), 0);
        marcar(pagina.GradeEnderecos(), QStringLiteral("Localizacao"), L({"02010102", "02010101"}));
        remover->click();
        QCOMPARE(removidos.count(), 1);
        QCOMPARE(pagina.Enderecos(), L({"01010101"}));

        // Not open for edits: nothing moves.
        pagina.DefinirStatus(1);
        marcar(pagina.GradeEnderecos(), QStringLiteral("Localizacao"), L({"01010101"}));
        remover->click();
        QTest::keyClick(&disponiveis, Qt::Key_Return);
        QCOMPARE(pagina.Enderecos(), L({"01010101"}));
        QVERIFY(m_roteiro->exibidas.isEmpty());

        pagina.Fechar();
        QVERIFY(!pagina.Aberta());
        QVERIFY(pagina.Enderecos().isEmpty());
        QVERIFY(disponiveis.Dados().IsEmpty());
    }

    void escopoLidoMostraMascaraPorTipo()
    {
        inventario(7, 2, 0, {QStringLiteral("01010101"), QStringLiteral("02010101")});
        PaginaEnderecos pagina(m_contexto);
        pagina.Carregar(7);
        QCOMPARE(coluna(pagina.GradeEnderecos().Dados(), QStringLiteral("Endereco")), L({"P:01010101", "K:02010101"}));
    }

    void pesquisaDeEndereco()
    {
        m_roteiro->RoteirizarDialogo([](QDialog &d) {
            auto &janela = dynamic_cast<TFrmEnderecoPesquisar &>(d);
            filho<QComboBox>(janela, "cbbPesquisar")->setCurrentIndex(1);
            filho<QLineEdit>(janela, "edtPesquisar")->setText(QStringLiteral("0201"));
            filho<QPushButton>(janela, "btnPesquisar")->click();
            janela.Escolher();
            return janela.result();
        });
        PaginaEnderecos pagina(m_contexto);
        pagina.DefinirStatus(0);
        pagina.ListarEnderecosDisponiveis();
        filho<QToolButton>(pagina, "BtnPesquisarInicial")->click();
        QCOMPARE(m_roteiro->classesDialogos, QStringList{QStringLiteral("TFrmEnderecoPesquisar")});
        QCOMPARE(filho<QLineEdit>(pagina, "EdtEnderecoInicial")->text(), QStringLiteral("02010101"));
        QCOMPARE(coluna(pagina.GradeDisponiveis().Dados(), QStringLiteral("nmEndereco")), L({"02010101", "02010102"}));
        // Cancelled: the box keeps its text.
        filho<QToolButton>(pagina, "BtnPesquisarFinal")->click();
        QVERIFY(filho<QLineEdit>(pagina, "EdtEnderecoFinal")->text().isEmpty());
    }

    void acessibilidade()
    {
        PaginaProdutos produtos(m_contexto);
        verificarAcessibilidade(produtos);
        PaginaEnderecos enderecos(m_contexto);
        verificarAcessibilidade(enderecos);
    }

    void paridade()
    {
        PaginaEnderecos pagina(m_contexto);
        pagina.DefinirStatus(0);
        pagina.DefinirNiveis(8);
        pagina.ListarEnderecosDisponiveis();
        auto *nivel8 = filho<QToolButton>(pagina, "BtnNivel8");
        QVERIFY(nivel8->isHidden());
        auto *paridade = filho<QComboBox>(pagina, "CbTipoEndereco");
        paridade->setCurrentIndex(1); // "Par"
        QVERIFY(!nivel8->isHidden());
        QVERIFY(filho<QToolButton>(pagina, "BtnNivel9")->isHidden());
        nivel8->click();
        QVERIFY(pagina.NivelSelecionado(8));
        QTest::keyClick(filho<RotuloLink>(pagina, "LblAplicarFiltro"), Qt::Key_Return);
        // With parity only inventories in counting exclude: 01010102 comes back.
        QCOMPARE(coluna(pagina.GradeDisponiveis().Dados(), QStringLiteral("nmEndereco")), L({"01010102", "02010102"}));
        QCOMPARE(m_contexto.textoStatus, QStringLiteral("Endereços Disponíveis: 2"));
        paridade->setCurrentIndex(2); // "Impar"
        filho<BotaoImagem>(pagina, "BtnFiltrar")->click();
        QCOMPARE(coluna(pagina.GradeDisponiveis().Dados(), QStringLiteral("nmEndereco")), L({"01010101", "02010101"}));
        paridade->setCurrentIndex(0);
        QVERIFY(nivel8->isHidden());
        QCOMPARE(coluna(pagina.GradeDisponiveis().Dados(), QStringLiteral("nmEndereco")), L({"01010101", "02010101", "02010102"}));
    }
};

QTEST_MAIN(TstPaginaEscopo)
#include "tst_pagina_escopo.moc"
