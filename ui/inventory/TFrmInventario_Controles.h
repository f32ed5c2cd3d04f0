#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>

// Small builders of the workbench's controls, shared by the files of TFrmInventario.
namespace ControlesInventario {

template <typename T> T *nomeado(T *w, const QString &nome, const QString &acessivel = QString())
{
    w->setObjectName(nome);
    if (!acessivel.isEmpty())
        w->setAccessibleName(acessivel);
    return w;
}

inline QLineEdit *caixaLeitura(const QString &nome, const QString &acessivel, QWidget *pai)
{
    auto *e = nomeado(new QLineEdit(pai), nome, acessivel);
    e->setReadOnly(true);
    return e;
}

// The current item's product code, bold and dark red above an item's details.
inline QLabel *rotuloCodigoProduto(const QString &nome, QWidget *pai)
{
    auto *l = nomeado(new QLabel(pai), nome, QStringLiteral("Código do Produto"));
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #8B0000;"));
    return l;
}

}
