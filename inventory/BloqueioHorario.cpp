#include "BloqueioHorario.h"

#include <QDateTime>

QTime BloqueioHorario::LerHora(const QString &pTexto)
{
    const QString t = pTexto.trimmed();
    for (const QString &formato : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss"), QStringLiteral("dd/MM/yyyy H:mm"),
                                   QStringLiteral("dd/MM/yyyy H:mm:ss")}) {
        const bool comData = formato.startsWith(u'd');
        const QDateTime dh = QDateTime::fromString(comData ? t : QStringLiteral("01/01/2000 ") + t,
                                                   comData ? formato : QStringLiteral("dd/MM/yyyy ") + formato);
        if (dh.isValid())
            return dh.time();
    }
    return QTime();
}

QString BloqueioHorario::Recusa(const QString &pBloquear, const QString &pInicio, const QString &pFim, const QTime &pAgora)
{
    if (pBloquear != QLatin1String("1"))
        return QString();
    const QTime inicio = LerHora(pInicio);
    const QTime fim = LerHora(pFim);
    if (!inicio.isValid() || !fim.isValid() || pAgora < inicio || fim < pAgora)
        return QString();
    return QStringLiteral("Inventário bloqueado!\nO processo de inventário está bloqueado entre ") + inicio.toString(QStringLiteral("HH:mm"))
           + QStringLiteral(" e ") + fim.toString(QStringLiteral("HH:mm")) + QStringLiteral(" horas");
}
