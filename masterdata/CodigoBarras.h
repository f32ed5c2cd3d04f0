#pragma once

#include <QString>
#include <QVariant>

// How a typed or scanned bar code finds its product. Scanners pad GTIN-14 and EAN-13 codes
// with zeros on the left, and the catalogue may hold them padded or not: a bar code matches
// when both sides are equal once their leading zeros are dropped. Every bar-code lookup
// (handheld, count entry, product pages) goes through here.
namespace CodigoBarras {

// The value bound for the comparison: the text trimmed, without leading zeros, at most 255
// characters; NULL (matching nothing) when nothing is left.
QVariant SemZeros(const QString &pTexto);

// The condition "the bar code column equals the parameter", leading zeros ignored:
// Condicao("ean.nmEAN", "pEan") gives "ltrim(ean.nmEAN, '0') = :pEan".
QString Condicao(const QString &pColuna, const QString &pParametro);

// A statement giving the codes of the products with the bar code bound to :pParametro
// (a SemZeros value), for "cdProduto in (...)" or a union.
QString ProdutosComEan(const QString &pParametro);

}
