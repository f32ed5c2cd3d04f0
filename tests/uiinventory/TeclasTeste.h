#pragma once

// Keys pressed on a test window as a user presses them.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <algorithm>

namespace TeclasTeste {

// Shortcuts reach only the active window, and a wait window shown meanwhile takes the
// activation along when it closes; with no window manager here to give it back, the test does.
inline bool Ativar(QWidget *janela)
{
    if (QApplication::activeWindow() == janela)
        return true;
    QApplication::setActiveWindow(janela);
    return QTest::qWaitForWindowActive(janela);
}

// Alt + a letter on the focused widget. A mnemonic clicks its button once a short press
// animation ends, on a timer that a busy machine may delay: the click has landed when no
// button of the window is held down any more.
inline bool Alt(QWidget *janela, Qt::Key tecla)
{
    if (!Ativar(janela))
        return false;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, tecla, Qt::AltModifier);
    const bool clicado = QTest::qWaitFor([janela] {
        const QList<QAbstractButton *> botoes = janela->findChildren<QAbstractButton *>();
        return std::none_of(botoes.begin(), botoes.end(), [](const QAbstractButton *b) { return b->isDown(); });
    });
    return clicado && Ativar(janela);
}

}
