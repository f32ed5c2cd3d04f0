#pragma once

#include "ResultSet.h"

#include <QColor>
#include <QMap>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// A report is a short declarative definition: page, bands of positioned elements bound to a
// named result set, detail bands that follow the master row, groups with totals, and named
// variables. The engine lays it out into pages (DocumentoRelatorio) and renders those pages
// to the preview, the printer and every export.
//
// Units are millimetres. Positions inside a band are relative to the band's top-left corner
// (the left page margin).
//
// Texts of elements are templates: "[Nome]" is replaced by, in this order of lookup,
//   - Page#, TotalPages#, DATE ("dd/mm/yyyy"), TIME ("hh:mm:ss");
//   - SUM(Campo) and COUNT: the totals of the enclosing group (group footers) or of the
//     whole report (summary);
//   - a field of the band's row (a detail row, then the master row), formatted by the
//     element's format or, when automatic, by the field's type;
//   - a report variable.
// An unknown name stays as written, brackets included, so a typo shows on the page.

enum class FormatoExportacao { Pdf, Xlsx, Csv, Html, Jpeg };
enum class FormatoColuna { Automatico, Texto, Inteiro, Decimal, Data, DataHora };
enum class Alinhamento { Esquerda, Centro, Direita };

struct FonteRelatorio
{
    QString familia = QStringLiteral("Arial");
    double pontos = 8.0;
    bool negrito = false;
    bool italico = false;

    bool operator==(const FonteRelatorio &) const = default;
};

struct ElementoBanda
{
    enum class Tipo { Texto, Linha, Caixa };

    Tipo tipo = Tipo::Texto;
    QRectF area;                 // mm; a line goes from the top-left to the bottom-right corner
    QString texto;               // template (see above)
    FormatoColuna formato = FormatoColuna::Automatico;
    int casasDecimais = 2;       // for Decimal
    Alinhamento alinhamento = Alinhamento::Esquerda;
    FonteRelatorio fonte;
    double espessura = 0.2;      // mm, lines and boxes
};

// A horizontal strip printed once per occasion (per page, per row, per group...).
struct Banda
{
    double altura = 0.0;         // mm; a band of height 0 is absent
    std::vector<ElementoBanda> elementos;

    bool Vazia() const { return altura <= 0.0; }

    // Builders, each returning the band for chaining.
    Banda &Texto(double x, double y, double largura, double altura, const QString &texto,
                 Alinhamento alinhamento = Alinhamento::Esquerda, FonteRelatorio fonte = {});
    Banda &Campo(double x, double y, double largura, double altura, const QString &campo,
                 FormatoColuna formato = FormatoColuna::Automatico, Alinhamento alinhamento = Alinhamento::Esquerda,
                 FonteRelatorio fonte = {});
    Banda &Linha(double x1, double y1, double x2, double y2, double espessura = 0.2);
    Banda &Caixa(double x, double y, double largura, double altura, double espessura = 0.2);
};

// One column of a tabular report: its title in the column header, its value in the master
// band, and one column of the data exports (XLSX, CSV).
struct ColunaRelatorio
{
    QString titulo;
    QString campo;               // field of the master set; or a template when it holds "["
    double largura = 30.0;       // mm
    FormatoColuna formato = FormatoColuna::Automatico;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    int casasDecimais = 2;
};

// Rows that follow each master row, from a domain operation bound to the current master row.
struct DetalheRelatorio
{
    std::function<ResultSet(const ResultSet &mestre)> dados;
    Banda cabecalho;             // before the first detail row (not printed when there is none)
    Banda banda;                 // once per detail row
    Banda rodape;                // after the last detail row (master fields are still at hand)
};

// Rows with equal key form a group; a header opens it and a footer with totals closes it.
struct GrupoRelatorio
{
    QString campo;               // key field of the master set (rows must come sorted by it)
    Banda cabecalho;
    Banda rodape;                // SUM(Campo) and COUNT are the group's totals
    QStringList somar;           // fields totalled for SUM(...)
};

struct PaginaDefinicao
{
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    double largura = 210.0;      // mm, of the portrait sheet (A4)
    double altura = 297.0;
    double margemEsquerda = 10.0;
    double margemDireita = 10.0;
    double margemSuperior = 10.0;
    double margemInferior = 10.0;

    double LarguraFolha() const { return orientacao == QPageLayout::Portrait ? largura : altura; }
    double AlturaFolha() const { return orientacao == QPageLayout::Portrait ? altura : largura; }
    double LarguraUtil() const { return LarguraFolha() - margemEsquerda - margemDireita; }
    double AlturaUtil() const { return AlturaFolha() - margemSuperior - margemInferior; }
};

struct DefinicaoRelatorio
{
    QString titulo;              // the window caption: file names of the exports, e-mail subject
    PaginaDefinicao pagina;

    Banda tituloRelatorio;       // once, at the top of the first page (under the page header)
    Banda cabecalhoPagina;       // every page
    Banda cabecalhoColunas;      // every page, under the page header; built from colunas when empty
    QString conjuntoMestre = QStringLiteral("frxDBDataset1");
    Banda mestre;                // once per master row; built from colunas when empty
    bool listrado = false;       // every other master row on a light grey background
    std::vector<DetalheRelatorio> detalhes;
    std::vector<GrupoRelatorio> grupos;   // outermost first
    Banda resumo;                // after the last row; SUM(...)/COUNT are the report's totals
    QStringList somar;           // fields totalled for the summary
    Banda rodapePagina;          // at the bottom of every page

    std::vector<ColunaRelatorio> colunas;
    // File names (with extension) proposed by exports that do not take the title's name.
    std::map<FormatoExportacao, QString> arquivosExportacao;
    QMap<QString, QString> variaveis;
    std::map<QString, std::shared_ptr<ResultSet>> conjuntos;

    void DefinirConjunto(const QString &nome, ResultSet dados);
    ResultSet *Conjunto(const QString &nome) const;  // nullptr when absent
    ResultSet *Mestre() const { return Conjunto(conjuntoMestre); }
    // The export columns: colunas, or every visible field of the master set.
    std::vector<ColunaRelatorio> ColunasExportacao() const;
};

// The frame every report of the system shares: A4 portrait, 10 mm margins; page header with
// the centred bold system title (Arial 16), the centred bold report name (Arial 19) and a
// rule; page footer with a rule, "Data: [DATE] [TIME]", "Módulo: [vModulo]",
// "Versão: [vVersao]", "Usuário: [vUsuario]" (right-aligned), "Pág: [Page#] de [TotalPages#]"
// and the maker's address. Variables vModulo, vVersao and vUsuario start empty: whoever
// shows the report sets them (VariaveisPadrao), the engine knows no program or user.
DefinicaoRelatorio RelatorioPadrao(const QString &tituloJanela, const QString &nomeRelatorio,
                                   const QString &tituloSistema = QStringLiteral("TORVAN WMS"));

// vModulo (application title), vVersao (Sistema::VersaoSistema) and vUsuario.
void VariaveisPadrao(DefinicaoRelatorio &definicao, const QString &modulo, const QString &versao,
                     const QString &usuario);

// A value as the report prints it: dates "dd/mm/yyyy", date-times "dd/mm/yyyy hh:mm:ss",
// decimals in the Brazilian form with the given places ("1.234,50"), integers plain.
// Automatic follows the field type; NULL prints empty.
QString FormatarValorRelatorio(const QVariant &valor, TipoCampo tipoCampo, FormatoColuna formato, int casasDecimais = 2);
