#pragma once

#include "Conexao.h"
#include "TPadrao.h"
#include "TdmPrincipal.h"

#include <QList>
#include <QString>

// Small helpers shared by the master-data classes.
namespace ApoioCadastro {

// The text trimmed, or "%" when that leaves nothing.
QString curinga(QString texto);
// "1, 2, 3": integers formatted by our own code, safe to place in an IN list.
QString listaInteiros(const QList<int> &valores);
// The text read as an integer, or the default when it is not one.
int inteiroOu(const QString &texto, int padrao = 0);
qint64 inteiro64Ou(const QString &texto, qint64 padrao = 0);

// Logs "[Class] " + message at ERROR and raises the message without the prefix.
[[noreturn]] void falhar(const TPadrao &padrao, const QString &mensagem);
// Logs "[Class] " + logado at ERROR and raises mensagem.
[[noreturn]] void falhar(const TPadrao &padrao, const QString &logado, const QString &mensagem);

// The message of any exception, for the wrappers that re-raise in their own words.
QString mensagemDe(const std::exception &e);

}
