#include "Aplicacao.h"

namespace Aplicacao {

QString Nome() { return QStringLiteral("Inventário"); }
QString Titulo() { return QStringLiteral("Torvan WMS - Inventário"); }
QString TituloJanelaPrincipal() { return QStringLiteral("Arvio WMS - Inventário"); }

QColor CorDeTColor(int tcolor) { return QColor(tcolor & 0xFF, (tcolor >> 8) & 0xFF, (tcolor >> 16) & 0xFF); }
QColor CorShell() { return CorDeTColor(5905985); }

}
