#include "ApoioEscopo.h"

#include "BotaoImagem.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcutEvent>

QLabel *RotuloPara(const QString &texto, QWidget *campo, QWidget *pai)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setBuddy(campo);
    QString nome = texto;
    campo->setAccessibleName(nome.remove(u'&'));
    return rotulo;
}

RotuloLink::RotuloLink(const QString &texto, QWidget *pai) : QLabel(texto, pai)
{
    QString nome = texto;
    setAccessibleName(nome.remove(u'&'));
    setFocusPolicy(Qt::StrongFocus);
    setTextFormat(Qt::PlainText);
    QPalette cores = palette();
    cores.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(cores);
    // The label's own mnemonic runs it, as a button's would.
    setBuddy(this);
}

void RotuloLink::sublinhar(bool sublinhado)
{
    QFont fonte = font();
    fonte.setUnderline(sublinhado);
    setFont(fonte);
    setCursor(sublinhado ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void RotuloLink::enterEvent(QEnterEvent *evento)
{
    if (isEnabled())
        sublinhar(true);
    QLabel::enterEvent(evento);
}

void RotuloLink::leaveEvent(QEvent *evento)
{
    sublinhar(false);
    QLabel::leaveEvent(evento);
}

void RotuloLink::mouseReleaseEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && isEnabled())
        Q_EMIT acionado();
    QLabel::mouseReleaseEvent(evento);
}

void RotuloLink::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Space) {
        Q_EMIT acionado();
        evento->accept();
        return;
    }
    QLabel::keyPressEvent(evento);
}

bool RotuloLink::event(QEvent *evento)
{
    if (evento->type() == QEvent::Shortcut && isEnabled()) {
        setFocus(Qt::ShortcutFocusReason);
        Q_EMIT acionado();
        return true;
    }
    return QLabel::event(evento);
}

namespace FigurasEscopo {

namespace {

QPixmap tela()
{
    QPixmap figura(24, 24);
    figura.fill(Qt::transparent);
    return figura;
}

}

QPixmap Filtro()
{
    QPixmap figura = tela();
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath funil;
    funil.moveTo(3, 4);
    funil.lineTo(21, 4);
    funil.lineTo(14, 12);
    funil.lineTo(14, 20);
    funil.lineTo(10, 18);
    funil.lineTo(10, 12);
    funil.closeSubpath();
    p.setPen(QPen(QColor(20, 60, 140), 1.2));
    p.setBrush(QColor(60, 140, 230));
    p.drawPath(funil);
    return figura;
}

QPixmap Inserir()
{
    QPixmap figura = tela();
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 150, 50));
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10.5, 6, 3, 12));
    p.drawRect(QRectF(6, 10.5, 12, 3));
    return figura;
}

QPixmap Remover()
{
    QPixmap figura = tela();
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 10.5, 12, 3));
    return figura;
}

QPixmap Nivel(int n, bool selecionado)
{
    QPixmap figura = tela();
    {
        QPainter p(&figura);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(120, 60, 0), 1));
        p.setBrush(QColor(250, 190, 60));
        p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
        QFont fonte = p.font();
        fonte.setPixelSize(12);
        fonte.setBold(true);
        p.setFont(fonte);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QString::number(n));
    }
    return selecionado ? figura : BotaoImagem::Cinza(figura);
}

}
