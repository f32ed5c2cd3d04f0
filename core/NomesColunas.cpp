#include "NomesColunas.h"

#include "ResultSet.h"

#include <QHash>
#include <QRegularExpression>

namespace NomesColunas {

namespace {

using Grafias = QHash<QString, QString>;   // lower case -> the first spelling written

Grafias grafiasDe(const QString &sql)
{
    static const QRegularExpression escrito(QStringLiteral(R"((?:\bas\s+|\.)([A-Za-z_][A-Za-z0-9_]*))"),
                                            QRegularExpression::CaseInsensitiveOption);
    Grafias grafias;
    for (auto it = escrito.globalMatch(sql); it.hasNext();) {
        const QString nome = it.next().captured(1);
        const QString chave = nome.toLower();
        if (!grafias.contains(chave))
            grafias.insert(chave, nome);
    }
    return grafias;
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
