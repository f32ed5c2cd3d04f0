#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

struct Parametro
{
    Parametro(const char *n, QVariant v) : nome(QString::fromLatin1(n)), valor(std::move(v)) {}
    Parametro(QString n, QVariant v) : nome(std::move(n)), valor(std::move(v)) {}
    QString nome;
    QVariant valor;
};
using Parametros = std::vector<Parametro>;

// A statement text with its ":name" markers found (outside quotes and comments) and
// replaced by positional "?" markers.
struct SqlPreparado
{
    QString texto;          // with "?" in place of each marker
    QStringList marcadores; // marker names in text order (repeats kept)
    QStringList partes;     // the text around the markers (one more than the markers)
    QList<QByteArray> partesUtf8;
    static SqlPreparado analisar(const QString &sql);
    // The values of a pool shared by several statements that this text's markers use
    // (binding a name the text lacks is an error).
    static Parametros usados(const QString &sql, const Parametros &conjunto);
};
