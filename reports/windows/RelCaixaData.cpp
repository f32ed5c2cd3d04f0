/*
 * A date box: the mask fixes the dd/MM/yyyy shape, and Data parses the text with the same format
 * that DefinirData writes. An empty box gives an invalid date, an impossible one raises Erro, and
 * an invalid date passed to DefinirData clears the box.
 */
#include "RelCaixaData.h"

#include "Erro.h"

namespace {
const QString formato = QStringLiteral("dd/MM/yyyy");
}

RelCaixaData::RelCaixaData(const QString &pNome, QWidget *pai) : QLineEdit(pai)
{
    setObjectName(pNome);
    setInputMask(QStringLiteral("99/99/9999;_"));
    setMaximumWidth(110);
}

bool RelCaixaData::Vazia() const
{
    return text().remove(u'/').trimmed().isEmpty();
}

QDate RelCaixaData::Data() const
{
    if (Vazia())
        return QDate();
    const QDate data = QDate::fromString(text(), formato);
    if (!data.isValid())
        throw Erro(u'\'' + text() + QStringLiteral("' não é uma data válida"));
    return data;
}

void RelCaixaData::DefinirData(const QDate &pData)
{
    setText(pData.isValid() ? pData.toString(formato) : QString());
}
