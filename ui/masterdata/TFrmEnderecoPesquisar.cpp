/*
 * Address search window: the constructor offers the options (Setor only when no sector restricts
 * the search), and ExecutarPesquisa empties the grid, runs one of the TEndereco queries chosen
 * from the option and typed text, then shows only the fields in Colunas.
 */
#include "TFrmEnderecoPesquisar.h"

#include "ApoioPesquisa.h"
#include "Erro.h"
#include "TEndereco.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// Matches the order of the options the constructor adds; Setor (index 2) exists only when vSetor
// is empty.
enum Opcao { Codigo, Endereco, Setor };

constexpr std::initializer_list<ApoioPesquisa::ColunaPesquisa> Colunas = {
    {"cdEndereco", "Código", 8},        {"nmEndereco", "Endereço", 12},        {"nmEnderecoRua", "Rua", 15},
    {"nmEnderecoSetor", "Setor", 20},   {"nmProdutoControle", "Controle", 15}, {"nmEnderecoTipo", "Tipo", 12}};
}

TFrmEnderecoPesquisar::TFrmEnderecoPesquisar(const QString &pCondicao, QWidget *pai)
    : TfrmPadraoPesquisar(pai), vSetor(pCondicao.trimmed())
{
    setObjectName(QStringLiteral("frmEnderecoPesquisar"));
    setWindowTitle(QStringLiteral("Pesquisar Endereço"));
    QStringList opcoes{QStringLiteral("Código"), QStringLiteral("Endereço")};
    if (vSetor.isEmpty())
        opcoes << QStringLiteral("Setor");
    DefinirOpcoes(opcoes);
    ApoioPesquisa::DefinirLarguras(*dbgPesquisar, Colunas);
}

int TFrmEnderecoPesquisar::setorRestrito() const
{
    bool ok = false;
    const int setor = vSetor.toInt(&ok);
    // A restriction that is not an integer, e.g. "12a", raises Erro instead of searching.
    if (!ok)
        throw Erro(QStringLiteral("'") + vSetor + QStringLiteral("' não é um valor inteiro válido."));
    return setor;
}

void TFrmEnderecoPesquisar::ExecutarPesquisa()
{
    // Emptied first, so a query that fails does not leave the previous rows on screen.
    dbgPesquisar->Carregar(ResultSet());
    const QString texto = edtPesquisar->text();
    const int numero = ApoioPesquisa::InteiroOuZero(texto);
    const auto opcao = static_cast<Opcao>(cbbPesquisar->currentIndex());
    ResultSet enderecos;
    if (!vSetor.isEmpty()) {
        const int setor = setorRestrito();
        // Within a sector the code option searches by number; any other option passes the text as
        // typed, with no "%" appended.
        enderecos = opcao == Codigo ? TEndereco::PesquisarSetor(numero, setor, QString())
                                    : TEndereco::PesquisarSetor(0, setor, texto);
    } else if (opcao == Codigo) {
        enderecos = TEndereco::Pesquisar(numero, 0, QString(), QString());
    } else if (opcao == Endereco) {
        enderecos = TEndereco::Pesquisar(0, 0, texto + u'%', QString());
    } else {
        // The sector option passes the text both as a number and as a prefix pattern.
        enderecos = TEndereco::Pesquisar(0, numero, QString(), texto + u'%');
    }
    ApoioPesquisa::Apresentar(enderecos, Colunas);
    dbgPesquisar->Carregar(std::move(enderecos));
}
