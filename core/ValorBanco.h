#pragma once

#include <QVariant>

// Values on their way to either engine: one meaning of NULL and one text form for both.
namespace ValorBanco {

// An invalid value, a null pointer, a null text or null bytes: every one is bound as NULL
// on both engines (an empty text "" stays a text).
bool nulo(const QVariant &valor);

// The value as both engines read it from text: NULL as an invalid QVariant, dates ISO,
// times with milliseconds, booleans 0/1; anything else unchanged.
QVariant paraBanco(const QVariant &valor);

// The value as the gateway logs it ("NULL" for NULL).
QString textoDoValor(const QVariant &valor);

}
