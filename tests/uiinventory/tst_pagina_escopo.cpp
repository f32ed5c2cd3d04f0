// The scope pages of the inventory workbench ("Produtos" and "Endereços"), driven through
// their controls and the message service.
#include "BancoTeste.h"
#include "ContextoInventario.h"
#include "GradeEscopo.h"
#include "PaginaProdutos.h"
#include "ResultSet.h"
#include "RoteiroMensagens.h"
#include "../inventory/tst_inventario_armazem.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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
    [[noreturn]] void Erro(const QString &texto) const override { throw ::Erro(texto); }

    TTipoInventario modo = TTipoInventario::Geografico;
    int codigo = 0;
    int tipo = 2;
    int status = 0;
    ResultSet itens;
    QDate data = QDate::currentDate();
    QString textoStatus;
};

template <typename T>
T *filho(QWidget &pai, const char *nome)
{
    T *w = pai.findChild<T *>(QString::fromLatin1(nome));
    if (!w)
        qFatal("control %s not found", nome);
    return w;
}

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
};

QTEST_MAIN(TstPaginaEscopo)
#include "tst_pagina_escopo.moc"
