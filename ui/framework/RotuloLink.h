#pragma once

#include <QColor>
#include <QPushButton>

// How a link looks: its colour, bold or not, and italics in place of the underline while it
// is under the mouse or has the keyboard focus.
struct AparenciaLink
{
    QColor cor = QColor(0, 0, 255);
    bool negrito = false;
    bool italicoEmDestaque = false;
};

// A caption that acts as a link ("Aplicar Filtro", "Finalizar"): no frame, coloured text,
// a hand cursor, underlined (or in italics) under the mouse and while it has the keyboard
// focus, grey when disabled. A click, its mnemonic, Space or Enter run it (clicked()).
class RotuloLink : public QPushButton
{
    Q_OBJECT

public:
    RotuloLink(const QString &texto, const QString &nome, QWidget *pai = nullptr, const AparenciaLink &aparencia = AparenciaLink());

protected:
    void keyPressEvent(QKeyEvent *evento) override;
};
