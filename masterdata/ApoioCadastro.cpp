/*
 * Helpers shared by the master-data classes. They turn blank search text into a wildcard, format
 * integer lists for IN clauses, parse integers with a fallback, log and throw with the class
 * prefix, and recover the message of any exception.
 */
#include "ApoioCadastro.h"

#include "Erro.h"
#include "Funcoes.h"
#include "Log.h"
#include "TdmPrincipal.h"

#include <QStringList>

namespace ApoioCadastro {

QString curinga(QString texto)
{
    // The parameter is taken by value, so CuringaSeVazio changes only this copy.
    CuringaSeVazio(texto);
    return texto;
}

QString listaInteiros(const QList<int> &valores)
{
    QStringList partes;
    partes.reserve(valores.size());
    for (int v : valores)
        partes << QString::number(v);
    return partes.join(QStringLiteral(", "));
}

int inteiroOu(const QString &texto, int padrao)
{
    bool ok = false;
    // Trimming lets " 12 " parse as 12. "12a" or an empty text fails and gives the default.
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? valor : padrao;
}

qint64 inteiro64Ou(const QString &texto, qint64 padrao)
{
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok);
    return ok ? valor : padrao;
}

// Logs and raises the same text.
void falhar(const TPadrao &padrao, const QString &mensagem) { falhar(padrao, mensagem, mensagem); }

void falhar(const TPadrao &padrao, const QString &logado, const QString &mensagem)
{
    LogError(padrao.Prefixo() + logado);
    throw Erro(mensagem);
}

QString mensagemDe(const std::exception &e)
{
    // An Erro keeps its own QString message. Any other exception's what() is read as UTF-8.
    if (const auto *erro = dynamic_cast<const Erro *>(&e))
        return erro->mensagem();
    return QString::fromUtf8(e.what());
}

}
