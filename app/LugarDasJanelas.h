#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Where child windows open and what the station remembers of them. A new child window opens
// fully visible in the frame's client area: at the size and place it had when it was last
// closed on this station, or at its preferred size, both kept within the client area. Every
// child window can be maximised (button or double click on its title) and restored; its size,
// place and maximised state are written to the configuration file when it closes.
class LugarDasJanelas : public QObject
{
    Q_OBJECT

public:
    explicit LugarDasJanelas(QMdiArea *area);

    // The frame's buttons of a child window: system menu, minimise, maximise, close.
    static Qt::WindowFlags Bordas();
    // A child window just added and shown in its frame.
    // pDesenhado: the size the window gave itself before the frame took it (empty if none).
    void Colocar(QMdiSubWindow *moldura, QSize pDesenhado);
    // The name a window is remembered by: its class.
    static QString Nome(const QWidget *janela);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QMdiArea *m_area;
};
