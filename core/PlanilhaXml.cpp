/*
 * Builds an Excel 2003 XML workbook as one string and saves it in one write. montar picks the
 * columns once and writes a title row styled Titulo, then one row per visible row. celulaDoValor
 * chooses each cell's style and ss:Type from the field type, and escapar cleans every cell text
 * and the sheet name. EscreverPlanilhaXml encodes the text as UTF-8 and writes it through
 * QSaveFile, which replaces the target only on commit.
 */
#include "PlanilhaXml.h"

#include "Erro.h"
#include "ResultSet.h"

#include <QLocale>
#include <QSaveFile>

#include <cmath>

namespace {

// Every line of the generated XML ends in CRLF.
const QString fimDeLinha = QStringLiteral("\r\n");

// XML character data. Control characters other than tab and line feed are not allowed in
// XML 1.0 and are left out; a carriage return is kept as a reference so parsers do not fold it.
QString escapar(const QString &texto, bool atributo = false)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'&': r += QStringLiteral("&amp;"); break;
        case u'<': r += QStringLiteral("&lt;"); break;
        case u'>': r += QStringLiteral("&gt;"); break;
        case u'\r': r += QStringLiteral("&#13;"); break;
        case u'"':
            // A quote needs escaping only inside an attribute value such as the sheet name; in
            // cell text it stays literal.
            r += atributo ? QStringLiteral("&quot;") : QStringLiteral("\"");
            break;
        default:
            // U+FFFE and U+FFFF are not XML characters either, so they are dropped along with the
            // control characters.
            if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
                break;
            r += c;
        }
    }
    return r;
}

// Excel refuses a worksheet name longer than 31 characters or holding : \ / ? * [ ].
QString nomeDaPlanilha(const QString &titulo)
{
    // Truncates first, then replaces, so the length stays 31: "Estoque: Lotes/2" becomes "Estoque_
    // Lotes_2".
    QString nome = titulo.left(31);
    for (QChar &c : nome)
        if (QStringLiteral(":\\/?*[]").contains(c))
            c = u'_';
    return nome;
}

bool excluida(const QString &nome)
{
    // Case-insensitive, so "ATIVO" or "remover" also leave the column out.
    for (const auto *n : {"Ativo", "Excluir", "Remover"})
        if (nome.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString textoMoeda(double valor)
{
    // The Brazilian locale writes a decimal comma; with grouping off, 1234.5 gives "1234,5" and
    // not "1.234,5".
    QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    brasil.setNumberOptions(QLocale::OmitGroupSeparator);
    // Currency keeps four decimals; adding 0.0 turns a negative zero into zero.
    return brasil.toString(std::round(valor * 10000.0) / 10000.0 + 0.0, 'f', QLocale::FloatingPointShortest);
}

QString celula(const QString &estilo, const QString &tipo, const QString &texto)
{
    // Text, boolean and time columns have no style, so their cells get no ss:StyleID attribute.
    const QString abertura = estilo.isEmpty() ? QStringLiteral("<ss:Cell>")
                                              : QStringLiteral("<ss:Cell ss:StyleID=\"") + estilo + QStringLiteral("\">");
    return QStringLiteral("   ") + abertura + QStringLiteral("<ss:Data ss:Type=\"") + tipo + QStringLiteral("\">")
           + escapar(texto) + QStringLiteral("</ss:Data></ss:Cell>") + fimDeLinha;
}

QString celulaDoValor(TipoCampo tipo, const QVariant &v)
{
    QString estilo;
    switch (tipo) {
    case TipoCampo::Inteiro:
    case TipoCampo::Inteiro64:
    case TipoCampo::Decimal: estilo = QStringLiteral("Numero"); break;
    case TipoCampo::Moeda: estilo = QStringLiteral("Moeda"); break;
    case TipoCampo::Data:
    case TipoCampo::DataHora: estilo = QStringLiteral("Data"); break;
    default: break;
    }
    // A date that does not convert counts as NULL, so Excel never gets an invalid DateTime.
    const bool vazio = v.isNull() || !v.isValid()
                       || (tipo == TipoCampo::Data && !v.toDate().isValid())
                       || (tipo == TipoCampo::DataHora && !v.toDateTime().isValid());
    if (vazio)
        return celula(estilo, QStringLiteral("String"), QString());

    switch (tipo) {
    case TipoCampo::Inteiro:
    case TipoCampo::Inteiro64:
    case TipoCampo::Decimal:
        return celula(estilo, QStringLiteral("Number"), v.toString());
    case TipoCampo::Moeda:
        return celula(estilo, QStringLiteral("Number"), textoMoeda(v.toDouble()));
    case TipoCampo::Booleano:
        return celula(estilo, QStringLiteral("Boolean"), v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    case TipoCampo::Data:
        // ss:Type DateTime takes ISO text; a date-only value is written as just yyyy-MM-dd.
        return celula(estilo, QStringLiteral("DateTime"), v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case TipoCampo::DataHora:
        return celula(estilo, QStringLiteral("DateTime"),
                      v.toDateTime().toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss.zzz")));
    case TipoCampo::Hora:
        // Times have no style of their own here and go out as text hh:mm:ss.
        return celula(estilo, QStringLiteral("String"), v.toTime().toString(QStringLiteral("hh:mm:ss")));
    case TipoCampo::Texto:
        break;
    }
    return celula(estilo, QStringLiteral("String"), v.toString());
}

QString montar(const ResultSet &cds, const QString &titulo)
{
    // Column indices are chosen once, so the title row and every data row list the same fields in
    // the same order.
    std::vector<int> colunas;
    for (int i = 0; i < cds.CampoCount(); ++i)
        if (cds.CampoEm(i).visivel && !excluida(cds.CampoEm(i).nome))
            colunas.push_back(i);

    const QString nl = fimDeLinha;
    QString x;
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + nl;
    x += QStringLiteral("<ss:Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\""
                        " xmlns:x=\"urn:schemas-microsoft-com:office:excel\""
                        " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">") + nl;
    x += QStringLiteral("<ss:Styles>") + nl;
    x += QStringLiteral(" <ss:Style ss:ID=\"Titulo\"><ss:Font ss:Color=\"#000000\" ss:Bold=\"1\"/></ss:Style>") + nl;
    x += QStringLiteral(" <ss:Style ss:ID=\"Numero\"><ss:NumberFormat ss:Format=\"General Number\"/></ss:Style>") + nl;
    x += QStringLiteral(" <ss:Style ss:ID=\"Moeda\"><ss:NumberFormat ss:Format=\"Currency\"/></ss:Style>") + nl;
    x += QStringLiteral(" <ss:Style ss:ID=\"Data\"><ss:NumberFormat ss:Format=\"General Date\"/></ss:Style>") + nl;
    x += QStringLiteral("</ss:Styles>") + nl;
    x += QStringLiteral("<ss:Worksheet ss:Name=\"") + escapar(nomeDaPlanilha(titulo), true) + QStringLiteral("\">") + nl;
    x += QStringLiteral("<ss:Table>") + nl;

    x += QStringLiteral("  <ss:Row>") + nl;
    for (const int i : colunas)
        x += celula(QStringLiteral("Titulo"), QStringLiteral("String"), cds.CampoEm(i).tituloExibido());
    x += QStringLiteral("  </ss:Row>") + nl;

    // Rows are read by visible position through ValorEm, which follows the filter and order and
    // leaves the current row unmoved.
    for (int linha = 0; linha < cds.RecordCount(); ++linha) {
        x += QStringLiteral("  <ss:Row>") + nl;
        for (const int i : colunas)
            x += celulaDoValor(cds.CampoEm(i).tipo, cds.ValorEm(linha, i));
        x += QStringLiteral("  </ss:Row>") + nl;
    }

    x += QStringLiteral("</ss:Table>") + nl;
    x += QStringLiteral("</ss:Worksheet>") + nl;
    x += QStringLiteral("</ss:Workbook>") + nl;
    return x;
}

}

void EscreverPlanilhaXml(const ResultSet &cds, const QString &caminho, const QString &tituloAplicacao)
{
    // UTF-8 without a byte-order mark: Excel reads it, and so does LibreOffice Calc, which
    // misreads the accents of the UTF-16 form.
    const QByteArray bytes = montar(cds, tituloAplicacao).toUtf8();

    // QSaveFile writes to a temporary file, so the existing spreadsheet stays intact until commit.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw Erro(QStringLiteral("Não foi possível criar a planilha \"%1\": %2").arg(caminho, arquivo.errorString()));
    if (arquivo.write(bytes) != bytes.size()) {
        // The error text is taken before cancelWriting discards the partial file, so the message
        // shows why the write failed.
        const QString motivo = arquivo.errorString();
        arquivo.cancelWriting();
        throw Erro(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2").arg(caminho, motivo));
    }
    if (!arquivo.commit())
        throw Erro(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2").arg(caminho, arquivo.errorString()));
}
