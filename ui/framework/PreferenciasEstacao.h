#pragma once

#include <QHash>
#include <QRect>
#include <QString>

// What this station remembers of its windows between runs, in the configuration file
// (ArvioWMS.ini): the size and place of each child window ([Janelas], by class name) and the
// column widths the user gave each grid ([Grades], by window and grid name). A file that
// cannot be read or written only loses the memory: nothing is reported.
namespace PreferenciasEstacao {

struct Geometria
{
    QRect normal;            // size and place when not maximised, in the frame's client area
    bool maximizada = false;
    bool Valida() const { return normal.isValid(); }
};

Geometria LerJanela(const QString &janela);
void GravarJanela(const QString &janela, const Geometria &geometria);

// Field name (lower case) -> width in pixels.
QHash<QString, int> LerLarguras(const QString &grade);
void GravarLarguras(const QString &grade, const QHash<QString, int> &larguras);

}
