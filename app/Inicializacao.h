#pragma once

#include <QString>
#include <QStringList>

// Start-up of the program, in the order the modules need.
namespace Inicializacao {

// The updater starts the program with "-arvio" as its first argument; a development run
// needs none.
bool LancamentoPermitido(const QStringList &argumentos, bool desenvolvimento);
// Shows the refusal box when the launch is not allowed; returns whether it is.
bool VerificarLancamento(const QStringList &argumentos, bool desenvolvimento);

// The report-definition file beside the program, or in the shared folder three levels up;
// empty when neither exists.
QString LocalizarArquivoRelatorios(const QString &pastaPrograma);

// The visual style "Slate Classico".
void AplicarEstilo();

// Qt's own texts (file, print and colour dialogs, standard buttons) in Brazilian Portuguese,
// from the toolkit's translations folder; false when they are not installed there.
bool CarregarTraducoesQt();

// The whole program: gateway, main window, message loop. Returns the exit code.
int Executar(int argc, char **argv);

}
