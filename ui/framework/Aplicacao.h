#pragma once

#include <QColor>
#include <QString>

// Identity of the program and facts about the workstation it runs on.
namespace Aplicacao {

// "Inventário": the module name written into every change-history record.
QString Nome();
// "Torvan WMS - Inventário": the application title (worksheet names, report footers).
QString Titulo();
// "Arvio WMS - Inventário": the main window caption.
QString TituloJanelaPrincipal();

// The colour of the main window background, the login window and the about panel
// (TColor 5905985, RGB 65, 30, 90).
QColor CorShell();
// A Delphi TColor integer (0x00BBGGRR) as a colour.
QColor CorDeTColor(int tcolor);


}
