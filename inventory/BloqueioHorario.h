#pragma once

#include <QString>
#include <QTime>

// The daily time window in which inventory work is blocked: the parameters
// "invBloquearInventario" ("1" switches it on), "invInicioBloqueioInventario" and
// "invFimBloqueioInventario" (times such as "12:00", also with seconds or a date in front).
class BloqueioHorario
{
public:
    // The refusal when pAgora falls inside the window of these parameter values (both ends
    // included), or "" when the switch is off, a time is missing or unreadable, or pAgora is
    // outside: "Inventário bloqueado!\nO processo de inventário está bloqueado entre HH:mm e
    // HH:mm horas".
    static QString Recusa(const QString &pBloquear, const QString &pInicio, const QString &pFim, const QTime &pAgora);

    // A time of day as the parameters write it; invalid when the text is none.
    static QTime LerHora(const QString &pTexto);
};
