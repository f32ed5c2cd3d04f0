#include "LugarDasJanelas.h"

#include "PreferenciasEstacao.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The frame's size while not maximised or minimised, kept as the user moves and sizes it.
const char *const GeometriaNormal = "geometriaNormal";

}

LugarDasJanelas::LugarDasJanelas(QMdiArea *area) : QObject(area), m_area(area) {}

Qt::WindowFlags LugarDasJanelas::Bordas()
{
    return Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}

QString LugarDasJanelas::Nome(const QWidget *janela) { return QString::fromLatin1(janela->metaObject()->className()); }

void LugarDasJanelas::Colocar(QMdiSubWindow *moldura, QSize pDesenhado)
{
    QWidget *janela = moldura->widget();
    if (!janela)
        return;
    // With another window maximised, the area shows this one maximised as it activates it:
    // placed as it stands, it would keep the maximised state (no frame, its controls in the
    // menu bar) at the size given here. It is placed at its normal size, then maximised.
    const bool maximizadaPelaArea = moldura->isMaximized();
    if (maximizadaPelaArea)
        moldura->showNormal();
    const QRect area = m_area->viewport()->rect();
    const PreferenciasEstacao::Geometria lembrada = PreferenciasEstacao::LerJanela(Nome(janela));
    QRect alvo;
    if (lembrada.Valida()) {
        alvo = lembrada.normal;
    } else {
        // Its own size, or the preferred size of what it holds when that is larger.
        const QSize conteudo = janela->layout() ? janela->sizeHint().expandedTo(pDesenhado) : pDesenhado;
        alvo = QRect(moldura->pos(), moldura->size() - janela->size() + conteudo);
    }
    alvo.setSize(alvo.size().boundedTo(area.size()).expandedTo(moldura->minimumSizeHint().boundedTo(area.size())));
    if (alvo.right() > area.right())
        alvo.moveRight(area.right());
    if (alvo.bottom() > area.bottom())
        alvo.moveBottom(area.bottom());
    alvo.moveTopLeft(QPoint(qMax(alvo.left(), 0), qMax(alvo.top(), 0)));
    moldura->setGeometry(alvo);
    moldura->setProperty(GeometriaNormal, alvo);
    moldura->installEventFilter(this);
    if (lembrada.maximizada || maximizadaPelaArea)
        moldura->showMaximized();
}

bool LugarDasJanelas::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *moldura = qobject_cast<QMdiSubWindow *>(objeto);
    if (!moldura)
        return QObject::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (moldura->isVisible() && !moldura->isMaximized() && !moldura->isMinimized())
            moldura->setProperty(GeometriaNormal, moldura->geometry());
        break;
    case QEvent::Close:
        if (moldura->widget()) {
            PreferenciasEstacao::Geometria g;
            g.normal = moldura->property(GeometriaNormal).toRect();
            g.maximizada = moldura->isMaximized();
            PreferenciasEstacao::GravarJanela(Nome(moldura->widget()), g);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}
