// Reading rows into a result set: column types from the driver, from declared types or
// from the values, and every value converted to its column's type.
#include "ResultSet.h"

#include "Erro.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Maps a Qt type id to a column type; any id not listed, strings included, becomes Texto.
TipoCampo tipoDoMetaTipo(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TipoCampo::Inteiro;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return TipoCampo::Inteiro64;
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoCampo::Decimal;
    case QMetaType::Bool:
        return TipoCampo::Booleano;
    case QMetaType::QDate:
        return TipoCampo::Data;
    case QMetaType::QDateTime:
        return TipoCampo::DataHora;
    case QMetaType::QTime:
        return TipoCampo::Hora;
    default:
        return TipoCampo::Texto;
    }
}

// Reads "yyyy-MM-dd", "yyyy-MM-dd hh:mm", "yyyy-MM-dd hh:mm:ss" and "yyyy-MM-dd hh:mm:ss.zzz"
// (a "T" in place of the blank too). Hand-written: it runs once per value of large lists.
QDateTime textoParaDataHora(const QString &texto)
{
    const QString t = texto.trimmed();
    // Reads exactly `quantos` ASCII digits from `inicio` into `valor`. It fails when the text is
    // too short or a character is not a digit.
    const auto digitos = [&t](qsizetype inicio, qsizetype quantos, int &valor) {
        if (inicio + quantos > t.size())
            return false;
        valor = 0;
        for (qsizetype i = inicio; i < inicio + quantos; ++i) {
            const char16_t c = t.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            valor = valor * 10 + (c - u'0');
        }
        return true;
    };
    int ano, mes, dia;
    // The date part sits at fixed places: four digits, '-', two digits, '-', two digits.
    if (t.size() < 10 || t.at(4) != u'-' || t.at(7) != u'-' || !digitos(0, 4, ano) || !digitos(5, 2, mes)
        || !digitos(8, 2, dia))
        return QDateTime();
    // QDate rejects impossible dates such as month 13 or 30 February, and the text is then read as
    // no date.
    const QDate data(ano, mes, dia);
    if (!data.isValid())
        return QDateTime();
    int hora = 0, minuto = 0, segundo = 0, ms = 0;
    if (t.size() > 10) {
        // Past the date, the time needs at least "hh:mm" after a blank or a 'T'.
        if ((t.at(10) != u' ' && t.at(10) != u'T') || !digitos(11, 2, hora) || t.size() < 16 || t.at(13) != u':' || !digitos(14, 2, minuto))
            return QDateTime();
        if (t.size() > 16 && (t.at(16) != u':' || !digitos(17, 2, segundo)))
            return QDateTime();
        if (t.size() > 19) {
            if (t.at(19) != u'.')
                return QDateTime();
            // At most three fraction digits are read and any further ones are ignored. For ".5", n
            // is 1 and ms is 5, and the loop below scales it to 500.
            qsizetype n = qMin<qsizetype>(t.size() - 20, 3);
            if (n <= 0 || !digitos(20, n, ms))
                return QDateTime();
            for (; n < 3; ++n)
                ms *= 10;
        }
    }
    // QTime rejects out-of-range parts such as hour 24 or minute 60.
    const QTime hora_(hora, minuto, segundo, ms);
    if (!hora_.isValid())
        return QDateTime();
    return QDateTime(data, hora_);
}

}

namespace {

// Scans one column of the flat row-major `brutos` by stepping `largura` from `coluna`, skipping
// nulls. Each flag stays true only while every non-null value fits it.
TipoCampo inferirTipo(const std::vector<QVariant> &brutos, size_t largura, size_t coluna)
{
    static const QRegularExpression data(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression dataHora(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,6})?)?$"));
    bool algum = false, inteiros = true, numeros = true, datas = true, datasHoras = true;
    for (size_t i = coluna; i < brutos.size(); i += largura) {
        const QVariant &v = brutos[i];
        if (v.isNull())
            continue;
        algum = true;
        const int id = v.typeId();
        // Only Int and LongLong count as whole numbers, and Double only as a number.
        const bool ehInteiro = id == QMetaType::LongLong || id == QMetaType::Int;
        const bool ehNumero = ehInteiro || id == QMetaType::Double;
        inteiros = inteiros && ehInteiro;
        numeros = numeros && ehNumero;
        if (ehNumero) {
            // A column with any number cannot be a date column.
            datas = datasHoras = false;
            continue;
        }
        const QString t = v.toString();
        datas = datas && data.match(t).hasMatch();
        datasHoras = datasHoras && dataHora.match(t).hasMatch();
    }
    // A column that is all null, or has no rows, is Texto.
    if (!algum)
        return TipoCampo::Texto;
    if (inteiros)
        return TipoCampo::Inteiro64;
    if (numeros)
        return TipoCampo::Decimal;
    // A column mixing "yyyy-MM-dd" with timestamps fails both patterns and falls to Texto.
    if (datas)
        return TipoCampo::Data;
    if (datasHoras)
        return TipoCampo::DataHora;
    return TipoCampo::Texto;
}

}

ResultSet ResultSet::DeConsulta(QSqlQuery &consulta, const std::vector<std::optional<TipoCampo>> &tiposDeclarados)
{
    const QSqlRecord registro = consulta.record();
    const int n = registro.count();
    std::vector<QVariant> brutos;
    // Every row is read before the types are chosen, because inference needs the whole column.
    while (consulta.next())
        for (int i = 0; i < n; ++i)
            brutos.push_back(consulta.value(i));

    std::vector<Campo> campos;
    campos.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        Campo c;
        c.nome = registro.fieldName(i);
        // With no declared types, the driver's type is used. Otherwise the declared type is used
        // where one is given, and the type is inferred from the values where the entry is missing
        // or empty.
        if (tiposDeclarados.empty())
            c.tipo = tipoDoMetaTipo(registro.field(i).metaType().id());
        else if (k < tiposDeclarados.size() && tiposDeclarados[k])
            c.tipo = *tiposDeclarados[k];
        else
            c.tipo = inferirTipo(brutos, static_cast<size_t>(n), k);
        campos.push_back(c);
    }
    return DeValores(std::move(campos), std::move(brutos));
}

ResultSet ResultSet::DeValores(std::vector<Campo> campos, std::vector<QVariant> brutos)
{
    const size_t n = campos.size();
    ResultSet rs(std::move(campos));
    rs.m_linhas.reserve(brutos.size());
    // brutos is row-major, so i % n is the column: with 3 fields, value 7 belongs to column 1.
    for (size_t i = 0; i < brutos.size(); ++i)
        rs.m_linhas.push_back(rs.converter(brutos[i], rs.m_campos[i % n].tipo));
    rs.reconstruirVisao();
    return rs;
}

QVariant ResultSet::converter(const QVariant &valor, TipoCampo tipo) const
{
    // Null or invalid input gives a null QVariant whatever the type.
    if (valor.isNull() || !valor.isValid())
        return QVariant();
    switch (tipo) {
    case TipoCampo::Texto:
        // A value that is already a string is returned as it is.
        return valor.typeId() == QMetaType::QString ? valor : QVariant(valor.toString());
    case TipoCampo::Inteiro:
        return QVariant(valor.toInt());
    case TipoCampo::Inteiro64:
        return QVariant(valor.toLongLong());
    case TipoCampo::Decimal:
    case TipoCampo::Moeda:
        return QVariant(valor.toDouble());
    case TipoCampo::Booleano:
        return QVariant(valor.toBool());
    case TipoCampo::Data:
        if (valor.typeId() == QMetaType::QDate)
            return valor;
        if (valor.typeId() == QMetaType::QDateTime)
            return QVariant(valor.toDateTime().date());
        {
            // Text is parsed with textoParaDataHora and the time part is dropped. Text that cannot
            // be parsed becomes null.
            const QDateTime dt = textoParaDataHora(valor.toString());
            return dt.isValid() ? QVariant(dt.date()) : QVariant();
        }
    case TipoCampo::DataHora:
        if (valor.typeId() == QMetaType::QDateTime)
            return valor;
        if (valor.typeId() == QMetaType::QDate)
            return QVariant(QDateTime(valor.toDate(), QTime(0, 0)));
        {
            const QDateTime dt = textoParaDataHora(valor.toString());
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
    case TipoCampo::Hora:
        if (valor.typeId() == QMetaType::QTime)
            return valor;
        // Only the first eight characters are parsed, so "08:30:15.250" is read as "08:30:15".
        return QVariant(QTime::fromString(valor.toString().left(8), QStringLiteral("hh:mm:ss")));
    }
    return valor;
}
