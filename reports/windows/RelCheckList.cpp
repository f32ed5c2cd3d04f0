/*
 * Helpers for the check-list windows: a row style that colours counted lines by comparing count
 * with stock, and a parser for typed codes.
 */
#include "RelCheckList.h"

namespace RelCheckList {

::EstiloLinha EstiloLinha(const ResultSet &pCds, int pPosicao)
{
    ::EstiloLinha estilo;
    const auto valor = [&](const char *campo) { return pCds.ValorEm(pPosicao, pCds.IndiceCampo(QString::fromLatin1(campo))); };
    if (valor("CdUsuario").toInt() == 0)
        return estilo;
    estilo.fundo = valor("QtdContagem").toInt() == valor("QtdEstoque").toInt() ? QColor(Qt::green) : QColor(Qt::red);
    return estilo;
}

qint64 Codigo(const QString &pTexto)
{
    bool ok = false;
    const qint64 codigo = pTexto.trimmed().toLongLong(&ok);
    // Text such as "12a" or blanks fails toLongLong, so it gives 0.
    return ok ? codigo : 0;
}

}
