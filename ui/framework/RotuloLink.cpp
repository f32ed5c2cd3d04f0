#include "RotuloLink.h"

#include "TeclaEnter.h"

#include <QKeyEvent>

RotuloLink::RotuloLink(const QString &texto, const QString &nome, QWidget *pai, const AparenciaLink &aparencia)
    : QPushButton(texto, pai)
{
    setObjectName(nome);
    setAccessibleName(QString(texto).remove(u'&'));
    setFlat(true);
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: %2; border: none; text-align: left; padding: 1px; }"
                                 "QPushButton:hover, QPushButton:focus { %3 }"
                                 "QPushButton:disabled { color: gray; }")
                      .arg(aparencia.cor.name(), aparencia.negrito ? QStringLiteral("bold") : QStringLiteral("normal"),
                           aparencia.italicoEmDestaque ? QStringLiteral("font-style: italic;")
                                                       : QStringLiteral("text-decoration: underline;")));
}

void RotuloLink::keyPressEvent(QKeyEvent *evento)
{
    if (TeclaEnter::Eh(evento)) {
        evento->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(evento);
}
