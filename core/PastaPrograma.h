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

// Files holding secrets (the data link file holds the database password, the
// configuration file may hold others) are readable by their owner only: creates an empty
// file with mode 0600 when missing, or sets that mode on the existing one. Call before
// writing it (QSaveFile and QSettings keep the mode of the file they replace).
void ArquivoPrivado(const QString &arquivo);

}
