/*
 * Splits an SQL text at its :name markers into three results: a driver-ready text with ? in their
 * place, the marker names in order, and the literal pieces between them, also kept as UTF-8. A
 * single left-to-right scan copies quoted strings, quoted identifiers and comments unchanged, so a
 * colon inside them is not a marker. PostgreSQL's :: casts are also left alone. usados reuses the
 * scan to keep only the parameters a text names.
 */
#include "SqlPreparado.h"

namespace {

bool inicioIdentificador(QChar c) { return c.isLetter() || c == u'_'; }
bool parteIdentificador(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

}

SqlPreparado SqlPreparado::analisar(const QString &sql)
{
    SqlPreparado p;
    p.texto.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    qsizetype inicioParte = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // A doubled quote is an escaped quote and does not end the string, so 'it''s :x' stays
        // whole with no marker. A quote that is never closed runs to the end of the text.
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            p.texto += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            p.texto += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            p.texto += sql.mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && sql.at(i + 1) == u':') {
            p.texto += QStringLiteral("::");
            i += 2;
        } else if (c == u':' && i + 1 < n && inicioIdentificador(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && parteIdentificador(sql.at(j)))
                ++j;
            // Every occurrence counts, so "a = :v or b = :v" gives the markers v and v and three
            // parts, the last of them empty.
            p.marcadores << sql.mid(i + 1, j - i - 1);
            p.partes << sql.mid(inicioParte, i - inicioParte);
            inicioParte = j;
            p.texto += u'?';
            i = j;
        } else {
            p.texto += c;
            ++i;
        }
    }
    p.partes << sql.mid(inicioParte);
    for (const QString &parte : std::as_const(p.partes))
        p.partesUtf8 << parte.toUtf8();
    return p;
}

Parametros SqlPreparado::usados(const QString &sql, const Parametros &conjunto)
{
    // Names are compared without regard to case. A parameter the text does not name is dropped,
    // and the rest keep conjunto's order.
    const QStringList marcadores = analisar(sql).marcadores;
    Parametros saida;
    for (const Parametro &p : conjunto)
        if (marcadores.contains(p.nome, Qt::CaseInsensitive))
            saida.push_back(p);
    return saida;
}
