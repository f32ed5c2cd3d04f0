/*
 * Describes report layouts and formats their values. Banda calls each append one element and
 * return the band, so a layout is written as a chain, as RelatorioPadrao does for the page header
 * and footer. DefinicaoRelatorio holds result sets by name and derives export columns from its
 * master set when none were given. FormatarValorRelatorio turns a cell into text, taking the
 * format from the field type when the column asks for Automatico.
 */
#include "DefinicaoRelatorio.h"


#include <QLocale>

#include <cmath>

Banda &Banda::Texto(double x, double y, double largura, double alturaTexto, const QString &texto,
                    Alinhamento alinhamento, FonteRelatorio fonte)
{
    ElementoBanda e;
    e.area = QRectF(x, y, largura, alturaTexto);
    e.texto = texto;
    e.alinhamento = alinhamento;
    e.fonte = std::move(fonte);
    elementos.push_back(std::move(e));
    return *this;
}

Banda &Banda::Campo(double x, double y, double largura, double alturaTexto, const QString &campo,
                    FormatoColuna formato, Alinhamento alinhamento, FonteRelatorio fonte)
{
    // The field is stored as its name in brackets, the form the footer uses for markers such as
    // [vModulo]. formato is set on the element Texto has just appended, hence elementos.back().
    Texto(x, y, largura, alturaTexto, QLatin1Char('[') + campo + QLatin1Char(']'), alinhamento, std::move(fonte));
    elementos.back().formato = formato;
    return *this;
}

Banda &Banda::Linha(double x1, double y1, double x2, double y2, double espessura)
{
    ElementoBanda e;
    e.tipo = ElementoBanda::Tipo::Linha;
    // The rect keeps the two points as given, unnormalized, so a line drawn right to left keeps a
    // negative width and its direction.
    e.area = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    e.espessura = espessura;
    elementos.push_back(std::move(e));
    return *this;
}

Banda &Banda::Caixa(double x, double y, double largura, double alturaCaixa, double espessura)
{
    ElementoBanda e;
    e.tipo = ElementoBanda::Tipo::Caixa;
    e.area = QRectF(x, y, largura, alturaCaixa);
    e.espessura = espessura;
    elementos.push_back(std::move(e));
    return *this;
}

void DefinicaoRelatorio::DefinirConjunto(const QString &nome, ResultSet dados)
{
    // A second call with the same name replaces the earlier set. The shared_ptr keeps each set at
    // a fixed address, so a pointer from Conjunto stays usable until its name is redefined.
    conjuntos[nome] = std::make_shared<ResultSet>(std::move(dados));
}

ResultSet *DefinicaoRelatorio::Conjunto(const QString &nome) const
{
    const auto it = conjuntos.find(nome);
    // An unknown name yields nullptr and inserts nothing.
    return it == conjuntos.end() ? nullptr : it->second.get();
}

std::vector<ColunaRelatorio> DefinicaoRelatorio::ColunasExportacao() const
{
    // Explicit columns win. Otherwise the master set's visible fields become columns, and with no
    // master set the list is empty.
    if (!colunas.empty())
        return colunas;
    std::vector<ColunaRelatorio> r;
    if (const ResultSet *m = Mestre()) {
        for (const ::Campo &c : m->Campos()) {
            if (!c.visivel)
                continue;
            ColunaRelatorio col;
            col.titulo = c.tituloExibido();
            col.campo = c.nome;
            // Width is twice the field size, held within 10..80: size 3 gives 10, 20 gives 40 and
            // 50 gives 80. A size of zero or less gives 30.
            col.largura = c.tamanho > 0 ? qBound(10, c.tamanho * 2, 80) : 30;
            r.push_back(std::move(col));
        }
    }
    return r;
}

DefinicaoRelatorio RelatorioPadrao(const QString &tituloJanela, const QString &nomeRelatorio, const QString &tituloSistema)
{
    DefinicaoRelatorio d;
    d.titulo = tituloJanela;
    const double largura = d.pagina.LarguraUtil();

    FonteRelatorio sistema{QStringLiteral("Arial"), 16.0, true};
    FonteRelatorio nome{QStringLiteral("Arial"), 19.0, true};
    // The header has the system title at 0, the report name at 8 and a rule at 19 in a band 20
    // high. The footer has a rule and two text rows at 1.5 and 5.2 in a band 9 high. Boxes ending
    // at the right edge take largura minus their start, so with a usable width of 190 the Usuário
    // box is 55 wide.
    d.cabecalhoPagina.altura = 20.0;
    d.cabecalhoPagina.Texto(0, 0, largura, 7, tituloSistema, Alinhamento::Centro, sistema)
        .Texto(0, 8, largura, 9, nomeRelatorio, Alinhamento::Centro, nome)
        .Linha(0, 19, largura, 19, 0.3);

    FonteRelatorio rodape{QStringLiteral("Arial"), 7.0};
    d.rodapePagina.altura = 9.0;
    d.rodapePagina.Linha(0, 0.5, largura, 0.5, 0.3)
        .Texto(0, 1.5, 45, 3.5, QStringLiteral("Data: [DATE] [TIME]"), Alinhamento::Esquerda, rodape)
        .Texto(45, 1.5, 60, 3.5, QStringLiteral("Módulo: [vModulo]"), Alinhamento::Esquerda, rodape)
        .Texto(105, 1.5, 30, 3.5, QStringLiteral("Versão: [vVersao]"), Alinhamento::Esquerda, rodape)
        .Texto(135, 1.5, largura - 135, 3.5, QStringLiteral("Usuário: [vUsuario]"), Alinhamento::Direita, rodape)
        .Texto(0, 5.2, 60, 3.5, QStringLiteral("Pág: [Page#] de [TotalPages#]"), Alinhamento::Esquerda, rodape)
        .Texto(60, 5.2, largura - 60, 3.5, QStringLiteral("www.arvio.com.br"), Alinhamento::Direita, rodape);

    // Seeds the three footer variables with empty text, so the definition holds all of them before
    // a caller supplies values.
    VariaveisPadrao(d, QString(), QString(), QString());
    return d;
}

void VariaveisPadrao(DefinicaoRelatorio &definicao, const QString &modulo, const QString &versao, const QString &usuario)
{
    definicao.variaveis[QStringLiteral("vModulo")] = modulo;
    definicao.variaveis[QStringLiteral("vVersao")] = versao;
    definicao.variaveis[QStringLiteral("vUsuario")] = usuario;
}

namespace {

// Both integer widths map to Inteiro, and Decimal and Moeda map to Decimal. Every other type falls
// back to Texto.
FormatoColuna formatoDoTipo(TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Inteiro:
    case TipoCampo::Inteiro64: return FormatoColuna::Inteiro;
    case TipoCampo::Decimal:
    case TipoCampo::Moeda: return FormatoColuna::Decimal;
    case TipoCampo::Data: return FormatoColuna::Data;
    case TipoCampo::DataHora: return FormatoColuna::DataHora;
    default: return FormatoColuna::Texto;
    }
}

}

QString FormatarValorRelatorio(const QVariant &valor, TipoCampo tipoCampo, FormatoColuna formato, int casasDecimais)
{
    // Null or invalid values print as empty text whatever the format.
    if (valor.isNull() || !valor.isValid())
        return QString();
    if (formato == FormatoColuna::Automatico)
        formato = formatoDoTipo(tipoCampo);
    switch (formato) {
    case FormatoColuna::Inteiro: {
        bool ok = false;
        const qlonglong n = valor.toLongLong(&ok);
        // When toLongLong fails, the value is read as double and rounded by qRound64, so 2.5 gives
        // 3.
        return ok ? QString::number(n) : QString::number(qRound64(valor.toDouble()));
    }
    case FormatoColuna::Decimal: {
        static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        // Rounded first, so a value that rounds to zero never prints as "-0,00".
        const double escala = std::pow(10.0, casasDecimais);
        return brasil.toString(std::round(valor.toDouble() * escala) / escala + 0.0, 'f', casasDecimais);
    }
    case FormatoColuna::Data: {
        // A date-time value contributes only its date, and invalid dates print as empty text.
        const QDate d = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    case FormatoColuna::DataHora: {
        const QDateTime dh = valor.toDateTime();
        return dh.isValid() ? dh.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
    }
    default:
        return valor.toString();
    }
}
