#pragma once

#include <QList>
#include <QString>

// One entry of the release notes: the date is kept as written (one of them is not a valid
// date).
struct NotaVersao
{
    QString versao;
    QString dataLiberacao; // dd/mm/yyyy
    QString notas;         // numbered items, one per line
};

// Newest first.
const QList<NotaVersao> &NotasVersao();
