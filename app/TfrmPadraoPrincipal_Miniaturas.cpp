// The open-windows strip: a picture of every child window, the chosen one brought to front.
#include "TfrmPadraoPrincipal.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

void TfrmPadraoPrincipal::MostrarMiniaturas()
{
    const QList<QMdiSubWindow *> filhas = mdiPrincipal->subWindowList();
    if (filhas.isEmpty())
        return;
    int indice = 0;
    for (QMdiSubWindow *filha : filhas) {
        const QPixmap retrato = filha->grab().scaled(130, 110, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        filha->showMinimized();
        auto *miniatura = new QToolButton(pnlMiniaturas);
        miniatura->setObjectName(QStringLiteral("Img%1").arg(indice++, 2, 10, QLatin1Char('0')));
        miniatura->setFixedSize(130, 110);
        miniatura->setIconSize(QSize(130, 110));
        miniatura->setIcon(QIcon(retrato));
        miniatura->setToolTip(filha->windowTitle());
        miniatura->setAccessibleName(filha->windowTitle());
        const QString legenda = filha->windowTitle();
        connect(miniatura, &QToolButton::clicked, this, [this, legenda] { MiniaturaClick(legenda); });
        pnlMiniaturas->layout()->addWidget(miniatura);
    }
    static_cast<QHBoxLayout *>(pnlMiniaturas->layout())->addStretch(1);
    pnlMiniaturas->setVisible(true);
}

void TfrmPadraoPrincipal::MiniaturaClick(const QString &legenda)
{
    QMdiSubWindow *escolhida = nullptr;
    for (QMdiSubWindow *filha : mdiPrincipal->subWindowList()) {
        if (filha->windowTitle() == legenda) {
            escolhida = filha;
            break;
        }
    }
    // Restoring the windows activates them in turn: the chosen one comes to front last.
    FecharMiniaturas();
    if (escolhida) {
        mdiPrincipal->setActiveSubWindow(escolhida);
        escolhida->raise();
    }
}

void TfrmPadraoPrincipal::FecharMiniaturas()
{
    if (!pnlMiniaturas->isVisible())
        return;
    for (QMdiSubWindow *filha : mdiPrincipal->subWindowList())
        filha->showNormal();
    QLayoutItem *item;
    while ((item = pnlMiniaturas->layout()->takeAt(0)) != nullptr) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    pnlMiniaturas->setVisible(false);
}
