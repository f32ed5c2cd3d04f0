/*
 * Test fixture data for the master-data suites: helpers that read and count through the main
 * connection, and carregar(), which writes one warehouse with a single script and then adds stock
 * rows. The script sets the two address masks, inserts control kinds, address types, five
 * addresses, manufacturers, three products with EAN codes and lots, and updates rows 1 and 2 of
 * tbEnderecoTipo and tbEnderecoSetor, so those rows must already exist. Stock goes in after the
 * script, because inserirEstoque reads each lot's expiry from tbLote. The read helpers turn result
 * sets into string lists, so tests can compare a whole column or the history trail in one
 * QCOMPARE.
 */
#pragma once

// A small warehouse for the master-data suites: two display masks, three sectors (one
// without a control type), five addresses of both types, three products with bar codes,
// lots and stock.
#include "Conexao.h"
#include "Erro.h"
#include "BancoTeste.h"
#include "TdmPrincipal.h"

#include <QDate>

namespace ArmazemCadastro {

// Every helper goes through the main connection from Banco.
inline Conexao &cnt() { return Banco::principal(); }

// Builds a QStringList from UTF-8 literals, so expected values with accents can be written inline.
inline QStringList L(std::initializer_list<const char *> textos)
{
    QStringList lista;
    for (const char *t : textos)
        lista << QString::fromUtf8(t);
    return lista;
}

// The values of one column, in the set's order.
inline QStringList coluna(ResultSet rs, const QString &campo)
{
    // Iteration starts at First, so a set that was already moved still gives all its rows; an
    // empty set gives an empty list.
    QStringList valores;
    for (rs.First(); !rs.Eof(); rs.Next())
        valores << rs.AsString(campo);
    return valores;
}

inline QStringList nomesMinusculos(const ResultSet &rs)
{
    // Field names are lower-cased, so column checks don't depend on the case the database reports.
    QStringList nomes = rs.NomesCampos();
    for (QString &n : nomes)
        n = n.toLower();
    return nomes;
}

using BancoTeste::mensagemDe;

inline int contar(const QString &tabela, const QString &condicao = QString())
{
    // An empty condicao counts the whole table; otherwise the text goes after "where" as SQL, not
    // as a bound value.
    return cnt().Escalar(QStringLiteral("select count(*) from ") + tabela
                         + (condicao.isEmpty() ? QString() : QStringLiteral(" where ") + condicao))
        .toInt();
}

inline int codigoEndereco(const QString &nome)
{
    // The name is bound as :n rather than pasted into the query.
    return cnt().Escalar(QStringLiteral("select cdEndereco from tbEndereco where nmEndereco = :n"), {{"n", nome}}).toInt();
}

inline THistorico historico(int funcao = 67)
{
    // Defaults to function 67; the divergence suite passes 74 and counts those rows by cdFuncao.
    return BancoTeste::historicoDeTeste(funcao);
}

// The Observacao of the history rows, oldest first.
inline QStringList observacoes()
{
    QStringList textos;
    // Each entry is Observacao#cdRegistro in cdHistorico order, e.g. "Alteração de Historico de
    // Divergência#1" for an edit of record 1.
    ResultSet rs = cnt().Abrir(QStringLiteral("select Observacao, cdRegistro from tbHistorico order by cdHistorico"));
    for (rs.First(); !rs.Eof(); rs.Next())
        textos << rs.AsString(QStringLiteral("Observacao")) + u'#' + QString::number(rs.AsInt64(QStringLiteral("cdRegistro")));
    return textos;
}

// Through the older stock table, whose rule keeps tbEstoqueProducao (and tbEstoqueEspera
// for '99999999') in step.
inline void inserirEstoque(const QString &endereco, qint64 produto, const QString &lote, int quantidade)
{
    // The expiry comes from the tbLote row with the same product and lot name, so a lot missing
    // there gives a null DTVENCTO; every stock row gets the same fixed Data_e.
    cnt().Executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE, DTVENCTO, Data_e) "
                                  "values (:p, :l, :e, :q, (select dtVencimento from tbLote where cdProduto = :p and nmLote = :l), :d)"),
                   {{"p", produto}, {"l", lote}, {"e", endereco}, {"q", quantidade}, {"d", QDateTime(QDate(2024, 1, 10), QTime(8, 0))}});
}

inline void carregar()
{
    Conexao &c = cnt();
    // Addresses are inserted into Endereco, but the status update and the products' cdEndereco
    // sub-selects read tbEndereco, so each Endereco insert must reach tbEndereco before the next
    // statement.
    c.ExecutarScript(QStringLiteral(
        "insert into tbParametro (cdParametro, nmParametro, vlParametro) values (1, 'endMascaraPallet', '99.99.99.99;0;_');\n"
        "insert into tbParametro (cdParametro, nmParametro, vlParametro) values (2, 'endMascaraPicking', 'L.99.99.99;0;_');\n"
        "update tbEnderecoTipo set Mascara = 'L.99.99.99;0;_' where cdEnderecoTipo = 1;\n"
        "update tbEnderecoTipo set Mascara = '99.99.99.99;0;_' where cdEnderecoTipo = 2;\n"
        "insert into tbProdutoControle (cdProdutoControle, nmProdutoControle) values (1, 'Normal');\n"
        "insert into tbProdutoControle (cdProdutoControle, nmProdutoControle) values (2, 'Controlado');\n"
        "insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (1, 'Picking A', 'S');\n"
        "insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (2, 'Pallet B', 'N');\n"
        "insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (3, 'Sem Controle', 'S');\n"
        "update tbEnderecoSetor set cdProdutoControle = 1 where cdEnderecoSetor = 1;\n"
        "update tbEnderecoSetor set cdProdutoControle = 2, ControlSNGPC = 1, ExigirLote = 1 where cdEnderecoSetor = 2;\n"
        "insert into tbEnderecoRua (cdEnderecoRua, nmEnderecoRua) values (1, 'Rua 1');\n"
        "insert into Endereco (Localizacao, Cod_Tipo, OrdemP, Rua, Nivel, Lado) values ('01020304', 1, 1, 1, '00', '00');\n"
        "insert into Endereco (Localizacao, Cod_Tipo, OrdemP, Rua, Nivel, Lado) values ('01020305', 1, 1, 1, '00', '00');\n"
        "insert into Endereco (Localizacao, Cod_Tipo, OrdemP, Rua, Nivel, Lado) values ('02010101', 2, 1, 1, '00', '00');\n"
        "insert into Endereco (Localizacao, Cod_Tipo, OrdemP, Rua, Nivel, Lado) values ('02010102', 2, 1, 1, '00', '00');\n"
        "insert into Endereco (Localizacao, Cod_Tipo, OrdemP, Rua, Nivel, Lado) values ('03010101', 3, 1, 1, '00', '00');\n"
        "update tbEndereco set Status = 1 where nmEndereco = '02010102';\n"
        "insert into tbFabricante (cdFabricante, nmFabricante) values (1, 'Fabrica Um');\n"
        "insert into tbFabricante (cdFabricante, nmFabricante) values (2, 'Outra Fabrica');\n"
        "insert into tbProduto (cdProduto, nmProduto, Embalagem, Altura, Largura, Comprimento, Volume, Peso, Liquido,\n"
        "  EstoqueMinimo, EstoqueMaximo, ValidadeMinimaEntrada, ValidadeMinimaSaida, cdFabricante, cdProdutoControle, cdEndereco)\n"
        "  values (456, 'Sabonete', 12, 10, 20, 30, 6000, 100, 0, 5, 50, 30, 10, 1, 1,\n"
        "          (select cdEndereco from tbEndereco where nmEndereco = '01020304'));\n"
        "insert into tbProduto (cdProduto, nmProduto, Embalagem, Altura, Largura, Comprimento, Volume, Peso, Liquido,\n"
        "  EstoqueMinimo, EstoqueMaximo, ValidadeMinimaEntrada, ValidadeMinimaSaida, cdFabricante, cdProdutoControle, cdEndereco)\n"
        "  values (789, 'Shampoo', 6, 10, 10, 10, 1000, 200, 1, 0, 10, 0, 0, 2, 1, NULL);\n"
        "insert into tbProduto (cdProduto, nmProduto, Embalagem, Altura, Largura, Comprimento, Volume, Peso, Liquido,\n"
        "  EstoqueMinimo, EstoqueMaximo, ValidadeMinimaEntrada, ValidadeMinimaSaida, cdFabricante, cdProdutoControle, cdEndereco)\n"
        "  values (1001, 'Creme Dental', 1, 5, 5, 20, 500, 90, 0, 0, 0, 0, 0, 1, 1,\n"
        "          (select cdEndereco from tbEndereco where nmEndereco = '01020305'));\n"
        "insert into tbProdutoEAN (CdEan, cdProduto, nmEAN, qtEAN, Principal) values (1, 456, '7891234567895', 1, 1);\n"
        "insert into tbProdutoEAN (CdEan, cdProduto, nmEAN, qtEAN, Principal) values (2, 456, '17891234567892', 12, 0);\n"
        "insert into tbProdutoEAN (CdEan, cdProduto, nmEAN, qtEAN, Principal) values (3, 789, '0007890000001', 1, 1);\n"
        "insert into tbLote (cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento) values (1, 456, 'L1', '2024-01-01', '2026-01-01');\n"
        "insert into tbLote (cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento) values (2, 456, 'L2', '2024-02-01', '2025-06-01');\n"
        "insert into tbLote (cdLote, cdProduto, nmLote, dtFabricacao, dtVencimento) values (3, 789, '', NULL, NULL);\n"));
    // Runs after the script because the expiry sub-select needs tbLote. 01020304 holds 10 of L1;
    // 02010101 holds both lots of 456 plus 7 of 789 with no lot.
    inserirEstoque(QStringLiteral("01020304"), 456, QStringLiteral("L1"), 10);
    inserirEstoque(QStringLiteral("02010101"), 456, QStringLiteral("L1"), 40);
    inserirEstoque(QStringLiteral("02010101"), 456, QStringLiteral("L2"), 5);
    inserirEstoque(QStringLiteral("02010101"), 789, QString(), 7);
}

}
