/*
 * Turns a report into files. CSV and XLSX walk the master result set row by row through the export
 * columns, while HTML draws the pages laid out by DocumentoRelatorio, and PDF and JPEG are passed
 * on to the renderer. The data exports resolve each column once in colunasDados, then get each
 * cell from textoColuna, which either formats a master field or fills a bracketed template.
 * Progress goes through avisar every 1000 rows or every page, and a false answer cancels. A
 * cancelled CSV or XLSX export returns before caminho is written, and HTML cancels its
 * ArquivoSeguro instead of confirming it.
 */
#include "ExportacaoRelatorio.h"

#include "ArquivoSeguro.h"
#include "DocumentoRelatorio.h"
#include "Erro.h"
#include "PastaPrograma.h"
#include "Windows1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

// A column of the data exports resolved against the master set once.
struct ColunaDados
{
    ColunaRelatorio coluna;
    int indice = -1;              // the master field; -1 when the column is a template
    TipoCampo tipo = TipoCampo::Texto;
};

// Looks each export column up in the master set once, so the work per row is only an index. A name
// that is not a master field keeps indice -1 and tipo Texto, and is then read as a template.
std::vector<ColunaDados> colunasDados(const DefinicaoRelatorio &def, const ResultSet &mestre)
{
    std::vector<ColunaDados> r;
    for (const ColunaRelatorio &c : def.ColunasExportacao()) {
        ColunaDados d{c};
        d.indice = mestre.IndiceCampo(c.campo);
        if (d.indice >= 0)
            d.tipo = mestre.CampoEm(d.indice).tipo;
        r.push_back(std::move(d));
    }
    return r;
}

// The printed text of a column on a row: a field formatted, or a template with the fields of
// the row and the variables substituted.
QString textoColuna(const DefinicaoRelatorio &def, const ResultSet &mestre, const ColunaDados &c, int linha)
{
    // A field column formats the row's value with the column's own format and number of decimal
    // places.
    if (c.indice >= 0)
        return FormatarValorRelatorio(mestre.ValorEm(linha, c.indice), c.tipo, c.coluna.formato, c.coluna.casasDecimais);
    // Template fill, e.g. "Cx [QTD] un": "Cx " is copied, QTD is looked up as a field and
    // formatted automatically, then " un" is copied once no further '[' is found. A name that is
    // neither a field nor a variable stays as "[name]". A '[' with no closing ']' is copied
    // literally, with everything after it.
    QString r;
    const QString &t = c.coluna.campo;
    int i = 0;
    while (i < t.size()) {
        const int abre = t.indexOf(QLatin1Char('['), i);
        const int fecha = abre < 0 ? -1 : t.indexOf(QLatin1Char(']'), abre);
        if (abre < 0 || fecha < 0) {
            r += t.mid(i);
            break;
        }
        r += t.mid(i, abre - i);
        const QString nome = t.mid(abre + 1, fecha - abre - 1);
        const int campo = mestre.IndiceCampo(nome);
        if (campo >= 0)
            r += FormatarValorRelatorio(mestre.ValorEm(linha, campo), mestre.CampoEm(campo).tipo, FormatoColuna::Automatico);
        else
            r += def.variaveis.value(nome, QLatin1Char('[') + nome + QLatin1Char(']'));
        i = fecha + 1;
    }
    return r;
}

// Returns a reference to a default-constructed static set when the definition has no master, so
// the exports need no null check. Being static, it outlives the call.
const ResultSet &mestreDe(const DefinicaoRelatorio &def)
{
    static const ResultSet vazio;
    const ResultSet *m = def.Mestre();
    return m ? *m : vazio;
}

// True means go on. With no callback set nothing can cancel; otherwise the callback's answer
// decides.
bool avisar(const ProgressoRelatorio &progresso, int feitos, int total)
{
    return !progresso || progresso(feitos, total);
}

// Quotes only when the text holds ';', a quote, CR or LF, and doubles inner quotes: 5" tubo
// becomes "5"" tubo". Plain text passes unchanged.
QString campoCsv(const QString &texto)
{
    if (!texto.contains(QLatin1Char(';')) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\n'))
        && !texto.contains(QLatin1Char('\r')))
        return texto;
    QString r = texto;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// QString::number ignores the locale, so CSS always gets a '.' decimal point: 12.5 gives
// "12.50mm".
QString mm(double valor)
{
    return QString::number(valor, 'f', 2) + QStringLiteral("mm");
}

// The seconds field takes a fraction, so 10:15:30.250 gives sec 30.25 and the milliseconds are
// kept.
lxw_datetime dataXlsx(const QDateTime &dh)
{
    const QDate d = dh.date();
    const QTime t = dh.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

// Turns any libxlsxwriter error code into Erro with the library's own message text.
void verificarXlsx(lxw_error erro, const QString &caminho)
{
    if (erro != LXW_NO_ERROR)
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                       .arg(caminho, QString::fromUtf8(lxw_strerror(erro))));
}

}

QString PastaRelatorio()
{
    // mkpath runs on every call, so the folder is recreated if it was removed since the last
    // export.
    const QString pasta = PastaPrograma::caminho() + QStringLiteral("Relatorio/");
    QDir().mkpath(pasta);
    return pasta;
}

QString ExtensaoExportacao(FormatoExportacao formato)
{
    switch (formato) {
    case FormatoExportacao::Pdf: return QStringLiteral("Pdf");
    case FormatoExportacao::Xlsx: return QStringLiteral("xlsx");
    case FormatoExportacao::Csv: return QStringLiteral("csv");
    case FormatoExportacao::Html: return QStringLiteral("html");
    case FormatoExportacao::Jpeg: return QStringLiteral("jpg");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

QString FiltroExportacao(FormatoExportacao formato)
{
    switch (formato) {
    case FormatoExportacao::Pdf: return QStringLiteral("Arquivo PDF (*.pdf *.Pdf)");
    case FormatoExportacao::Xlsx: return QStringLiteral("Planilha Excel (*.xlsx)");
    case FormatoExportacao::Csv: return QStringLiteral("Arquivo CSV (*.csv)");
    case FormatoExportacao::Html: return QStringLiteral("Página HTML (*.html *.htm)");
    case FormatoExportacao::Jpeg: return QStringLiteral("Imagem JPEG (*.jpg *.jpeg)");
    }
    return QString();
}

QString ArquivoPadrao(const DefinicaoRelatorio &definicao, FormatoExportacao formato)
{
    // Example: the title "Entradas 01/02" with no name of its own for CSV gives "Entradas
    // 01-02.csv". Slashes and backslashes become '-' so the name cannot point into another folder.
    const auto proprio = definicao.arquivosExportacao.find(formato);
    QString nome = proprio != definicao.arquivosExportacao.end() ? proprio->second
                   : definicao.titulo.isEmpty()                 ? QStringLiteral("Relatorio")
                                                                : definicao.titulo;
    nome.replace(QLatin1Char('/'), QLatin1Char('-'));
    nome.replace(QLatin1Char('\\'), QLatin1Char('-'));
    // A name set by the definition is taken as complete, so only the title-based name gets the
    // extension.
    if (proprio == definicao.arquivosExportacao.end())
        nome += QLatin1Char('.') + ExtensaoExportacao(formato);
    return PastaRelatorio() + nome;
}

bool ExportarCsv(const DefinicaoRelatorio &definicao, const QString &caminho, const ProgressoRelatorio &progresso)
{
    const ResultSet &mestre = mestreDe(definicao);
    const std::vector<ColunaDados> colunas = colunasDados(definicao, mestre);
    const QString fim = QStringLiteral("\r\n");
    // The whole file is built in memory and written once at the end, so a cancel returns before
    // anything reaches caminho.
    QString texto;
    QStringList campos;
    for (const ColunaDados &c : colunas)
        campos << campoCsv(c.coluna.titulo);
    texto += campos.join(QLatin1Char(';')) + fim;
    const int total = mestre.RecordCount();
    for (int linha = 0; linha < total; ++linha) {
        campos.clear();
        for (const ColunaDados &c : colunas)
            campos << campoCsv(textoColuna(definicao, mestre, c, linha));
        texto += campos.join(QLatin1Char(';')) + fim;
        // Progress every 1000 rows: row index 999 reports 1000 of total. A false answer abandons
        // the text built so far.
        if ((linha + 1) % 1000 == 0 && !avisar(progresso, linha + 1, total))
            return false;
    }
    // Encoding runs once, on the complete text, after all rows are built.
    ArquivoSeguro::Gravar(caminho, ParaWindows1252(texto));
    // A final report of total of total marks completion, and its answer is the result.
    return avisar(progresso, total, total);
}

bool ExportarXlsx(const DefinicaoRelatorio &definicao, const QString &caminho, const ProgressoRelatorio &progresso)
{
    const ResultSet &mestre = mestreDe(definicao);
    const std::vector<ColunaDados> colunas = colunasDados(definicao, mestre);

    // The writer needs a file name: it writes in a private folder, then the bytes go through
    // QSaveFile to the chosen file.
    QTemporaryDir temporaria;
    if (!temporaria.isValid())
        throw Erro(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(caminho, temporaria.errorString()));
    // Both names are encoded for the C library. pastaTemp must stay alive until workbook_close
    // because tmpdir points into its buffer.
    const QByteArray arquivoTemp = QFile::encodeName(temporaria.filePath(QStringLiteral("planilha.xlsx")));
    const QByteArray pastaTemp = QFile::encodeName(temporaria.path());

    lxw_workbook_options opcoes{};
    // Constant-memory mode flushes each row to temporary files in tmpdir, so cells must be written
    // in ascending row order; writing the header first and then the rows keeps that order.
    opcoes.constant_memory = LXW_TRUE;
    opcoes.tmpdir = const_cast<char *>(pastaTemp.constData());
    lxw_workbook *livro = workbook_new_opt(arquivoTemp.constData(), &opcoes);
    if (!livro)
        throw Erro(QStringLiteral("Não foi possível criar o arquivo \"%1\".").arg(caminho));
    QString nomePlanilha = definicao.titulo.left(31);
    for (QChar &ch : nomePlanilha)
        if (QStringLiteral(":\\/?*[]").contains(ch))
            ch = u'_';
    const QByteArray nomeUtf8 = nomePlanilha.isEmpty() ? QByteArray("Planilha") : nomePlanilha.toUtf8();
    lxw_worksheet *planilha = workbook_add_worksheet(livro, nomeUtf8.constData());

    // Shared formats are created once per workbook and reused by every cell.
    lxw_format *titulo = workbook_add_format(livro);
    format_set_bold(titulo);
    lxw_format *data = workbook_add_format(livro);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format *dataHora = workbook_add_format(livro);
    format_set_num_format(dataHora, "dd/mm/yyyy hh:mm:ss");
    lxw_format *inteiro = workbook_add_format(livro);
    format_set_num_format(inteiro, "0");
    std::vector<lxw_format *> decimais;   // by number of places

    // Caches one number format per place count, clamped to 0..10, because each workbook_add_format
    // adds a new format to the file. 3 places gives "#,##0.000" and 0 gives "#,##0".
    auto formatoDecimal = [&](int casas) {
        casas = qBound(0, casas, 10);
        if (decimais.size() <= static_cast<size_t>(casas))
            decimais.resize(static_cast<size_t>(casas) + 1, nullptr);
        lxw_format *&f = decimais[static_cast<size_t>(casas)];
        if (!f) {
            f = workbook_add_format(livro);
            const QByteArray formato = casas == 0 ? QByteArray("#,##0") : "#,##0." + QByteArray(casas, '0');
            format_set_num_format(f, formato.constData());
        }
        return f;
    };

    bool cancelado = false;
    for (size_t i = 0; i < colunas.size(); ++i) {
        const auto col = static_cast<lxw_col_t>(i);
        // Width is the column width divided by 1.9, with a minimum of 6: a width of 38 gives 20.
        worksheet_set_column(planilha, col, col, qMax(6.0, colunas[i].coluna.largura / 1.9), nullptr);
        worksheet_write_string(planilha, 0, col, colunas[i].coluna.titulo.toUtf8().constData(), titulo);
    }
    const int total = mestre.RecordCount();
    for (int linha = 0; linha < total && !cancelado; ++linha) {
        // Data rows start at 1 because row 0 holds the titles.
        const auto l = static_cast<lxw_row_t>(linha + 1);
        for (size_t i = 0; i < colunas.size(); ++i) {
            const ColunaDados &c = colunas[i];
            const auto col = static_cast<lxw_col_t>(i);
            FormatoColuna formato = c.coluna.formato;
            QVariant v;
            if (c.indice >= 0) {
                v = mestre.ValorEm(linha, c.indice);
                // A null value leaves the cell unwritten.
                if (v.isNull())
                    continue;
                // An automatic format follows the field type; any other type is written as text.
                if (formato == FormatoColuna::Automatico) {
                    switch (c.tipo) {
                    case TipoCampo::Inteiro:
                    case TipoCampo::Inteiro64: formato = FormatoColuna::Inteiro; break;
                    case TipoCampo::Decimal:
                    case TipoCampo::Moeda: formato = FormatoColuna::Decimal; break;
                    case TipoCampo::Data: formato = FormatoColuna::Data; break;
                    case TipoCampo::DataHora: formato = FormatoColuna::DataHora; break;
                    default: formato = FormatoColuna::Texto; break;
                    }
                }
            } else {
                // Template columns are always written as text.
                formato = FormatoColuna::Texto;
            }
            switch (formato) {
            case FormatoColuna::Inteiro:
                worksheet_write_number(planilha, l, col, v.toDouble(), inteiro);
                break;
            case FormatoColuna::Decimal:
                worksheet_write_number(planilha, l, col, v.toDouble(), formatoDecimal(c.coluna.casasDecimais));
                break;
            case FormatoColuna::Data:
            case FormatoColuna::DataHora: {
                // A plain date becomes midnight of that day; an invalid value leaves the cell
                // empty.
                const QDateTime dh = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                if (!dh.isValid())
                    break;
                lxw_datetime valor = dataXlsx(dh);
                worksheet_write_datetime(planilha, l, col, &valor, formato == FormatoColuna::Data ? data : dataHora);
                break;
            }
            default: {
                // Text cells hold the printed text; an empty text writes no cell.
                const QString texto = textoColuna(definicao, mestre, c, linha);
                if (!texto.isEmpty())
                    worksheet_write_string(planilha, l, col, texto.toUtf8().constData(), nullptr);
            }
            }
        }
        // Progress every 1000 rows. A cancel ends the row loop, but the workbook is still closed
        // below so the library finishes with it and frees it.
        if ((linha + 1) % 1000 == 0)
            cancelado = !avisar(progresso, linha + 1, total);
    }
    verificarXlsx(workbook_close(livro), caminho);
    // When cancelled nothing is copied to caminho; the temporary folder and its file are removed
    // along with temporaria.
    if (cancelado)
        return false;

    // The finished spreadsheet is read back whole and handed to ArquivoSeguro, so caminho is
    // replaced only by a complete file.
    QFile gerado(temporaria.filePath(QStringLiteral("planilha.xlsx")));
    if (!gerado.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(caminho, gerado.errorString()));
    ArquivoSeguro::Gravar(caminho, gerado.readAll());
    return avisar(progresso, total, total);
}

bool ExportarHtml(DocumentoRelatorio &documento, const QString &caminho, const ProgressoRelatorio &progresso)
{
    // Text primitives carry an index into this font list.
    const std::vector<FonteRelatorio> &fontes = documento.Fontes();
    // The file is streamed page by page and is committed only by Confirmar at the end.
    ArquivoSeguro arquivo(caminho);

    // Every block is positioned absolutely, in millimetres, inside a relatively positioned page
    // block. white-space:pre keeps spaces as laid out, and overflow:hidden clips each text to its
    // area.
    QString cabeca = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>%1</title>\n<style>\n"
        "body { background: #808080; margin: 0; }\n"
        ".pagina { position: relative; background: #ffffff; margin: 5mm auto; overflow: hidden; }\n"
        ".pagina div { position: absolute; white-space: pre; overflow: hidden; }\n"
        "</style>\n</head>\n<body>\n")
                         .arg(documento.Definicao().titulo.toHtmlEscaped());
    arquivo.Escrever(cabeca.toUtf8());
    const int total = documento.TotalPaginas();
    bool cancelado = false;
    documento.ParaCadaPagina([&](const PaginaRelatorio &pagina) {
        QString h = QStringLiteral("<div class=\"pagina\" style=\"width:%1;height:%2\">\n").arg(mm(pagina.largura), mm(pagina.altura));
        for (const PrimitivaPagina &p : pagina.primitivas) {
            const QRectF &r = p.area;
            switch (p.tipo) {
            case PrimitivaPagina::Tipo::Texto: {
                const FonteRelatorio &f = fontes[p.fonte];
                const char *alinhar = p.alinhamento == Alinhamento::Direita  ? "right"
                                      : p.alinhamento == Alinhamento::Centro ? "center"
                                                                               : "left";
                // A line-height equal to the height centres the single line vertically. Family and
                // text are HTML-escaped.
                h += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;line-height:%4;"
                                    "font-family:'%5';font-size:%6pt;font-weight:%7;text-align:%8\">")
                         .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()), f.familia.toHtmlEscaped(),
                              QString::number(f.pontos), f.negrito ? QStringLiteral("bold") : QStringLiteral("normal"),
                              QLatin1String(alinhar))
                     + p.texto.toHtmlEscaped() + QStringLiteral("</div>\n");
                break;
            }
            case PrimitivaPagina::Tipo::Linha: {
                // Normalising makes a line drawn right-to-left or bottom-to-top start at its
                // top-left. A height under 0.01 mm is drawn as a top border; any other line is
                // drawn as the left border of its rectangle.
                const QRectF n = r.normalized();
                h += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;border-%5:%6 solid #000\"></div>\n")
                         .arg(mm(n.x()), mm(n.y()), mm(n.width()), mm(n.height()),
                              n.height() < 0.01 ? QStringLiteral("top") : QStringLiteral("left"), mm(p.espessura));
                break;
            }
            case PrimitivaPagina::Tipo::Caixa:
                // border-box keeps the border inside the given width and height.
                h += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;border:%5 solid #000;box-sizing:border-box\"></div>\n")
                         .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()), mm(p.espessura));
                break;
            case PrimitivaPagina::Tipo::Fundo:
                // The fill uses the same #EEEEEE grey used when painting pages.
                h += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;background:#eeeeee\"></div>\n")
                         .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()));
                break;
            }
        }
        h += QStringLiteral("</div>\n");
        arquivo.Escrever(h.toUtf8());
        // Progress counts pages by number, and returning false asks ParaCadaPagina to stop.
        cancelado = !avisar(progresso, pagina.numero, total);
        return !cancelado;
    });
    if (cancelado) {
        // Cancelling discards the partly written file instead of committing it.
        arquivo.Cancelar();
        return false;
    }
    arquivo.Escrever("</body>\n</html>\n");
    arquivo.Confirmar();
    return true;
}

bool Exportar(DocumentoRelatorio &documento, FormatoExportacao formato, const QString &caminho,
              const ProgressoRelatorio &progresso)
{
    switch (formato) {
    case FormatoExportacao::Pdf: return GerarPdf(documento, caminho, progresso);
    case FormatoExportacao::Xlsx: return ExportarXlsx(documento.Definicao(), caminho, progresso);
    case FormatoExportacao::Csv: return ExportarCsv(documento.Definicao(), caminho, progresso);
    case FormatoExportacao::Html: return ExportarHtml(documento, caminho, progresso);
    // JPEG pages are rendered at 150 dpi, and the export counts as done when GerarJpeg returns any
    // file name.
    case FormatoExportacao::Jpeg: return !GerarJpeg(documento, caminho, 150, progresso).isEmpty();   // empty: cancelled
    }
    return false;
}
