#pragma once

#include <QColor>
#include <QPushButton>

// A report link of the information panel: blue text; while hovered (and enabled) the hand
// cursor and purple underlined text, the colour it had coming back on leaving; a click
// turns it red and emits clicked().
class LinkRelatorio : public QPushButton
{
    Q_OBJECT

public:
    LinkRelatorio(const QString &texto, const QString &nome, QWidget *pai);
    QColor Cor() const { return m_cor; }
    bool Sublinhado() const { return m_sublinhado; }

protected:
    void enterEvent(QEnterEvent *evento) override;
    void leaveEvent(QEvent *evento) override;

private:
    void aplicarAparencia();
    QColor m_cor;
    QColor cActive;
    bool m_sublinhado = false;
};
