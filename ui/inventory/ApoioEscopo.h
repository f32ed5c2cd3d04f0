#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

// Small pieces shared by the scope pages of the inventory workbench.

// A caption for an input: the input's buddy, and its accessible name (without the "&").
QLabel *RotuloPara(const QString &texto, QWidget *campo, QWidget *pai);

// Pictures of the scope pages (24 x 24, in colour), from the resources.
namespace FigurasEscopo {
QPixmap Filtro();
QPixmap Inserir();
QPixmap Remover();
// Level image n (1 to 10): the level's number in a box; grey when not selected.
QPixmap Nivel(int n, bool selecionado);
}
