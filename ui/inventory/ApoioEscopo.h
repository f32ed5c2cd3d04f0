#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

// Small pieces shared by the scope pages of the inventory workbench.

// A caption for an input: the input's buddy, and its accessible name (without the "&").
QLabel *RotuloPara(const QString &texto, QWidget *campo, QWidget *pai);

// A link label ("Aplicar Filtro"): underlined while the mouse is over it; a click, Enter or
// Space (it takes the keyboard focus) emits acionado().
class RotuloLink : public QLabel
{
    Q_OBJECT

public:
    explicit RotuloLink(const QString &texto, QWidget *pai = nullptr);

Q_SIGNALS:
    void acionado();

protected:
    void enterEvent(QEnterEvent *evento) override;
    void leaveEvent(QEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool event(QEvent *evento) override;

private:
    void sublinhar(bool sublinhado);
};

// Pictures of the address page (24 x 24, in colour).
namespace FigurasEscopo {
QPixmap Filtro();
QPixmap Inserir();
QPixmap Remover();
// Level image n (1 to 10): the level's number in a box; grey when not selected.
QPixmap Nivel(int n, bool selecionado);
}
