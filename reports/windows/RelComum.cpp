/*
 * Builders for the report definitions. Coluna fills one column. Tabela starts from RelatorioPadrao
 * and replaces its columns. LinhasCabecalho appends bold text lines and a rule to the page header
 * band, growing the band's height as it goes.
 */
#include "RelComum.h"

namespace RelComum {

ColunaRelatorio Coluna(const QString &pTitulo, const QString &pCampo, double pLargura, Alinhamento pAlinhamento,
                       FormatoColuna pFormato)
{
    ColunaRelatorio c;
    c.titulo = pTitulo;
    c.campo = pCampo;
    c.largura = pLargura;
    c.alinhamento = pAlinhamento;
    c.formato = pFormato;
    return c;
}

DefinicaoRelatorio Tabela(const QString &pTituloJanela, const QString &pNomeRelatorio, const QString &pTituloSistema,
                          std::vector<ColunaRelatorio> pColunas)
{
    DefinicaoRelatorio d = RelatorioPadrao(pTituloJanela, pNomeRelatorio, pTituloSistema);
    d.colunas = std::move(pColunas);
    return d;
}

void LinhasCabecalho(DefinicaoRelatorio &pDefinicao, const QStringList &pLinhas)
{
    Banda &banda = pDefinicao.cabecalhoPagina;
    const double largura = pDefinicao.pagina.LarguraUtil();
    FonteRelatorio fonte;
    fonte.pontos = 9.0;
    fonte.negrito = true;
    for (const QString &linha : pLinhas) {
        const QStringList partes = linha.split(u'\t');
        // Each tab-separated part gets an equal share of the usable width; with 190 mm and three
        // parts, they start at 0, 63.3 and 126.7 mm.
        const double passo = largura / static_cast<double>(partes.size());
        for (int i = 0; i < partes.size(); ++i)
            banda.Texto(passo * i, banda.altura, passo, AlturaLinha, partes.at(i), Alinhamento::Esquerda, fonte);
        banda.altura += AlturaLinha;
    }
    // The rule sits 0.5 mm under the last line, and the extra 1.5 mm of height keeps it inside the
    // band.
    banda.Linha(0, banda.altura + 0.5, largura, banda.altura + 0.5);
    banda.altura += 1.5;
}

}
