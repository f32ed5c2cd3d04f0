#pragma once

#include <QString>

// Facts about this program and the workstation it runs on, for windows and domain alike.
namespace Sistema {

// The program version as four numbers joined by "." ("4.11.38.3"), from the version the
// program was built with.
QString VersaoSistema();
// Version text of four numbers; each number keeps the last two digits of number + 100,
// without leading zeros ("105" gives "5").
QString FormatarVersao(int maior, int menor, int release, int build);

// Pins the process's time zone to the system's own (TZ=":/etc/localtime" unless TZ is set).
// Without TZ, glibc checks the time zone file again on every local-time conversion, and a
// list of 100 000 rows converts one timestamp per value: the programs call this first thing
// in main(), before any thread starts.
void FixarFusoHorario();

// The computer name of this workstation.
QString NomeComputador();

// A development run: a debugger is attached to the process (TracerPid in /proc/self/status).
bool ExecucaoDesenvolvimento();
// Tests force either answer; Restaurar goes back to asking the system.
void ForcarExecucaoDesenvolvimento(bool desenvolvimento);
void RestaurarExecucaoDesenvolvimento();

}
