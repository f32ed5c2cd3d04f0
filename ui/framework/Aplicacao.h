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

// The program version as four numbers joined by "." ("4.11.38.3"), from the version the
// program was built with.
QString VersaoSistema();
// Version text of four numbers; each number keeps the last two digits of number + 100,
// without leading zeros ("105" gives "5").
QString FormatarVersao(int maior, int menor, int release, int build);

// The computer name of this workstation.
QString NomeComputador();

// A development run: a debugger is attached to the process (TracerPid in /proc/self/status).
bool ExecucaoDesenvolvimento();
// Tests force either answer; Restaurar goes back to asking the system.
void ForcarExecucaoDesenvolvimento(bool desenvolvimento);
void RestaurarExecucaoDesenvolvimento();

}
