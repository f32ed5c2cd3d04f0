#pragma once

#include <QString>

// The program folder: ARVIO_HOME when set, otherwise the folder of the executable.
// Holds ArvioWMS.ini, cntPrincipal.udl, Log/ and Relatorio/.
namespace PastaPrograma {

// With a trailing separator.
QString caminho();
QString arquivo(const QString &nome);
// Overrides the folder for the rest of the run (tests, tools).
void definir(const QString &pasta);

QString arquivoConfiguracao(); // ArvioWMS.ini
QString arquivoDataLink();     // cntPrincipal.udl

}
