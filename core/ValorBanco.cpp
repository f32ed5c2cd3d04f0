#include "ValorBanco.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ValorBanco {

bool nulo(const QVariant &valor)
{
    // QVariant::isNull() no longer looks inside the value: a null QString is not "null" to it.
    if (!valor.isValid() || valor.isNull())
        return true;
    switch (valor.typeId()) {
    case QMetaType::QString:
        return valor.toString().isNull();
    case QMetaType::QByteArray:
        return valor.toByteArray().isNull();
    default:
        return false;
    }
}

QVariant paraBanco(const QVariant &valor)
{
    if (nulo(valor))
        return QVariant();
    switch (valor.typeId()) {
    // An empty date is NULL, never an empty text.
    case QMetaType::QDate:
        return valor.toDate().isValid() ? QVariant(valor.toDate().toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
    case QMetaType::QDateTime:
        return valor.toDateTime().isValid()
                   ? QVariant(valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")))
                   : QVariant();
    case QMetaType::QTime:
        return valor.toTime().isValid() ? QVariant(valor.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))) : QVariant();
    case QMetaType::Bool:
        return valor.toBool() ? 1 : 0;
    default:
        return valor;
    }
}

QString textoDoValor(const QVariant &valor)
{
    const QVariant v = paraBanco(valor);
    return v.isValid() ? v.toString() : QStringLiteral("NULL");
}

}
