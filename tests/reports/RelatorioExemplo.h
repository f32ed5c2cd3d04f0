/*
 * Builds a complete report definition over generated data, so the report tests can check
 * pagination, grouping, totals and detail bands against numbers they can work out by hand.
 * produtos makes the master rows and contagens the detail rows of each product. definicao wires
 * both into a DefinicaoRelatorio on top of the standard frame and registers the master set last.
 * Sector, stock and counts all follow from the product code, so every expected total can be
 * derived from the row count.
 */
#pragma once

// A small stock report used by the report suites: groups by sector with totals, a detail band
// of counts per product, a summary and the standard page frame.
#include "DefinicaoRelatorio.h"

#include <QDate>

namespace RelatorioExemplo {

// Frame variables handed to VariaveisPadrao; the tests search page texts and exports for them.
inline const QString modulo = QStringLiteral("Arvio WMS - Inventário");
inline const QString versao = QStringLiteral("4.11.38.3");
inline const QString usuario = QStringLiteral("Maria José");

// linhas products spread over three sectors (sorted by sector), stock 1.5 × code.
inline ResultSet produtos(int linhas)
{
    ResultSet r({Campo{QStringLiteral("Setor"), TipoCampo::Texto}, Campo{QStringLiteral("CdProduto"), TipoCampo::Inteiro64},
                 Campo{QStringLiteral("NmProduto"), TipoCampo::Texto}, Campo{QStringLiteral("Estoque"), TipoCampo::Decimal},
                 Campo{QStringLiteral("Validade"), TipoCampo::Data}});
    for (int i = 1; i <= linhas; ++i) {
        // Integer division splits the codes into three equal runs: with 120 rows, codes 1–40 get
        // A, 41–80 B and 81–120 C. With zero rows the body never runs, so there is no division by
        // zero.
        const int setor = (i - 1) * 3 / linhas;
        r.AppendRow({QStringLiteral("Setor %1").arg(QChar(u'A' + setor)), i, QStringLiteral("Produto nº %1").arg(i), i * 1.5,
                     QDate(2025, 1, 1).addDays(i)});
    }
    return r;
}

// The counts of a product: CdProduto % 3 of them.
inline ResultSet contagens(const ResultSet &mestre)
{
    ResultSet r({Campo{QStringLiteral("NumeroContagem"), TipoCampo::Inteiro}, Campo{QStringLiteral("QtdContagem"), TipoCampo::Inteiro}});
    const int produto = mestre.AsInteger(QStringLiteral("CdProduto"));
    // Product 2 gets counts 21 and 22 and product 40 gets 401; every multiple of 3 gets none,
    // since n starts at 1.
    for (int n = 1; n <= produto % 3; ++n)
        r.AppendRow({n, produto * 10 + n});
    return r;
}

// comDetalhe false drops the count band, leaving one line per product for tests that need flat
// rows.
inline DefinicaoRelatorio definicao(int linhas, bool comDetalhe = true)
{
    DefinicaoRelatorio d = RelatorioPadrao(QStringLiteral("Relatório Estoque por Lote"), QStringLiteral("Estoque Por Lote"));
    VariaveisPadrao(d, modulo, versao, usuario);
    d.colunas = {
        {QStringLiteral("Produto"), QStringLiteral("[CdProduto] - [NmProduto]"), 80},
        {QStringLiteral("Validade"), QStringLiteral("Validade"), 30, FormatoColuna::Data},
        {QStringLiteral("Estoque"), QStringLiteral("Estoque"), 30, FormatoColuna::Decimal, Alinhamento::Direita, 2},
        {QStringLiteral("Setor"), QStringLiteral("Setor"), 50},
    };
    FonteRelatorio negrito;
    negrito.negrito = true;
    GrupoRelatorio setor;
    setor.campo = QStringLiteral("Setor");
    setor.cabecalho.altura = 6;
    setor.cabecalho.Texto(0, 1, 100, 4.5, QStringLiteral("Setor: [Setor]"), Alinhamento::Esquerda, negrito);
    setor.rodape.altura = 6;
    // SUM and COUNT cover the current sector only: with 120 rows, sector A totals 1.5 × (1 + … +
    // 40) = 1230 over 40 products.
    setor.rodape.Texto(0, 1, 190, 4.5, QStringLiteral("Total do [Setor]: [SUM(Estoque)] em [COUNT] produtos"),
                       Alinhamento::Direita, negrito);
    // Fields to accumulate for the group; SUM(Estoque) in its footer relies on this list.
    setor.somar = {QStringLiteral("Estoque")};
    d.grupos.push_back(setor);
    if (comDetalhe) {
        DetalheRelatorio contagem;
        // Receives the master set and reads the current product code from it.
        contagem.dados = contagens;
        contagem.banda.altura = 4;
        contagem.banda.Texto(10, 0, 60, 4, QStringLiteral("Contagem Nr: [NumeroContagem]"))
            .Texto(70, 0, 50, 4, QStringLiteral("Qtd Contada: [QtdContagem]"), Alinhamento::Direita);
        d.detalhes.push_back(contagem);
    }
    d.resumo.altura = 7;
    d.resumo.Linha(0, 0.5, 190, 0.5).Texto(0, 1.5, 190, 5, QStringLiteral("Total geral: [SUM(Estoque)] em [COUNT] produtos"),
                                            Alinhamento::Direita, negrito);
    // Grand total for the summary band: 10890 with 120 rows, the sum of the three sector totals.
    d.somar = {QStringLiteral("Estoque")};
    // The set is built inside this call, so each definition gets its own fresh rows.
    d.DefinirConjunto(QStringLiteral("frxDBDataset1"), produtos(linhas));
    return d;
}

}
