#pragma once

#include <QDate>
#include <QLineEdit>

// The date box of the report windows: "dd/mm/yyyy" typed over the mask "  /  /    ".
class RelCaixaData : public QLineEdit
{
    Q_OBJECT

public:
    explicit RelCaixaData(const QString &pNome, QWidget *pai = nullptr);

    // Showing the empty mask.
    bool Vazia() const;
    // The date shown: invalid when empty; a date that does not exist raises
    // "'<texto>' não é uma data válida".
    QDate Data() const;
    void DefinirData(const QDate &pData);
};
