#include "LinkRelatorio.h"

#include <QEnterEvent>

LinkRelatorio::LinkRelatorio(const QString &texto, const QString &nome, QWidget *pai)
    : QPushButton(texto, pai), m_cor(Qt::blue)
{
    setObjectName(nome);
    setAccessibleName(QString(texto).remove(u'&'));
    setFlat(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        m_cor = Qt::red;
        aplicarAparencia();
    });
    aplicarAparencia();
}

void LinkRelatorio::enterEvent(QEnterEvent *evento)
{
    QPushButton::enterEvent(evento);
    if (!isEnabled())
        return;
    cActive = m_cor;
    m_cor = QColor(128, 0, 128);
    m_sublinhado = true;
    setCursor(Qt::PointingHandCursor);
    aplicarAparencia();
}

void LinkRelatorio::leaveEvent(QEvent *evento)
{
    QPushButton::leaveEvent(evento);
    if (!m_sublinhado)
        return;
    m_cor = cActive.isValid() ? cActive : QColor(Qt::blue);
    m_sublinhado = false;
    unsetCursor();
    aplicarAparencia();
}

void LinkRelatorio::aplicarAparencia()
{
    setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; color: %1; text-decoration: %2; }"
                                 "QPushButton:disabled { color: gray; }")
                      .arg(m_cor.name(), m_sublinhado ? QStringLiteral("underline") : QStringLiteral("none")));
}
