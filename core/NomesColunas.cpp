#include "NomesColunas.h"

#include "ResultSet.h"

#include <QHash>
#include <QRegularExpression>

namespace NomesColunas {

namespace {

using Grafias = QHash<QString, QString>;   // lower case -> the first spelling written

// An alias ("as Lote") names the result column wherever it stands; a qualified column
// ("est.LOTE") only when the statement gives that name no alias.
Grafias grafiasDe(const QString &sql)
{
    static const QRegularExpression escrito(QStringLiteral(R"((\bas\s+|\.)([A-Za-z_][A-Za-z0-9_]*))"),
                                            QRegularExpression::CaseInsensitiveOption);
    Grafias aliases, qualificados;
    for (auto it = escrito.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString nome = m.captured(2);
        Grafias &destino = m.captured(1) == u"." ? qualificados : aliases;
        if (!destino.contains(nome.toLower()))
            destino.insert(nome.toLower(), nome);
    }
    for (auto it = qualificados.cbegin(); it != qualificados.cend(); ++it)
        if (!aliases.contains(it.key()))
            aliases.insert(it.key(), it.value());
    return aliases;
}

// Statements repeat: each is read once per thread.
const Grafias &grafiasEmCache(const QString &sql)
{
    thread_local QHash<QString, Grafias> cache;
    auto achado = cache.constFind(sql);
    if (achado != cache.cend())
        return *achado;
    if (cache.size() > 2000)
        cache.clear();
    return *cache.insert(sql, grafiasDe(sql));
}

}

void Restaurar(ResultSet &rs, const QString &sql)
{
    if (rs.CampoCount() == 0)
        return;
    const Grafias &grafias = grafiasEmCache(sql);
    for (int i = 0; i < rs.CampoCount(); ++i) {
        Campo &campo = rs.CampoEm(i);
        const auto achado = grafias.constFind(campo.nome.toLower());
        if (achado != grafias.cend())
            campo.nome = *achado;
    }
}

}
