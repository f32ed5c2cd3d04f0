#pragma once

#include <QString>
#include <QStringList>

// Plain text files read by other systems (the ERP stock file, the outsourced address list):
// each line ended by CR LF, Windows-1252, written atomically. A failure raises
// "Erro na criação do Arquivo. " + the reason.
void GravarArquivoTexto(const QString &pCaminho, const QStringList &pLinhas);
