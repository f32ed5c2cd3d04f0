#include "TeclaEnter.h"

#include <QKeyEvent>
#include <QWidget>

namespace TeclaEnter {

bool Eh(const QKeyEvent *evento, bool semModificadores)
{
    if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter)
        return false;
    return !semModificadores || !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

void FocarProximo(QWidget *janela)
{
    QWidget *atual = janela->focusWidget() ? janela->focusWidget() : janela;
    for (QWidget *w = atual->nextInFocusChain(); w != atual; w = w->nextInFocusChain()) {
        if (janela->isAncestorOf(w) && w->isVisibleTo(janela) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool ComoTab(QKeyEvent *evento, QWidget *janela)
{
    if (!Eh(evento))
        return false;
    FocarProximo(janela);
    evento->accept();
    return true;
}

}
