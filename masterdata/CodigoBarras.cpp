/*
 * Matches bar codes regardless of leading zeros. SemZeros strips the zeros from the bound value,
 * and Condicao strips them from the column with ltrim.
 */
#include "CodigoBarras.h"

namespace CodigoBarras {

QVariant SemZeros(const QString &pTexto)
{
    const QString texto = pTexto.trimmed();
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == u'0')
        ++i;
    // "000789" becomes "789", capped at 255 characters. "000" leaves nothing.
    const QString codigo = texto.mid(i, 255);
    // A typed null QString binds as NULL, so an all-zero or blank code matches no row.
    return codigo.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(codigo);
}

QString Condicao(const QString &pColuna, const QString &pParametro)
{
    return QStringLiteral("ltrim(") + pColuna + QStringLiteral(", '0') = :") + pParametro;
}

QString ProdutosComEan(const QString &pParametro)
{
    return QStringLiteral("select ean.cdProduto from tbProdutoEAN ean where ") + Condicao(QStringLiteral("ean.nmEAN"), pParametro);
}

}
