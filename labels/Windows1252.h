#pragma once

#include <QByteArray>
#include <QString>

// Text in Windows-1252, the 8-bit code page that label printers and the other systems
// reading our files expect. A character the code page lacks becomes "?", so the loss shows.
QByteArray ParaWindows1252(const QString &texto);
