#pragma once

class QKeyEvent;
class QWidget;

// Enter moving the focus on like Tab, as every window of the system does it.
namespace TeclaEnter {

// Return or the keypad's Enter; with semModificadores only when neither Ctrl, Alt nor Shift
// is held.
bool Eh(const QKeyEvent *evento, bool semModificadores = false);

// Moves the focus to the next control of janela that takes the Tab key, wrapping after the
// last. The focus never leaves janela: inside a frame window the focus chain would run on into
// the frame's other windows, and Esc would no longer reach this one.
void FocarProximo(QWidget *janela);

// For a window's keyPressEvent (the keys its controls did not take): Enter moves on and is
// accepted. Returns whether it was Enter.
bool ComoTab(QKeyEvent *evento, QWidget *janela);

}
