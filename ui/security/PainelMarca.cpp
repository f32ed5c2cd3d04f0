#include "PainelMarca.h"

#include "Aplicacao.h"

#include <QPainter>

namespace {
void desenharLogo(QPainter &p, const QRect &area)
{
    // Three stacked boxes: a pallet seen from the front.
    const int lado = qMin(area.width(), area.height());
    const QRect quadro(area.center().x() - lado / 2, area.top(), lado, lado);
    p.setPen(QPen(Qt::white, qMax(2, lado / 24)));
    p.setBrush(Qt::NoBrush);
    const int caixa = lado / 3;
    p.drawRect(quadro.left() + caixa / 2, quadro.top() + caixa / 2, caixa, caixa);
    p.drawRect(quadro.left() + caixa / 2 + caixa, quadro.top() + caixa / 2, caixa, caixa);
    p.drawRect(quadro.left() + caixa, quadro.top() + caixa / 2 + caixa, caixa, caixa);
}
}

PainelMarca::PainelMarca(const QStringList &avisos, QWidget *pai)
    : QWidget(pai)
    , m_avisos(avisos)
{
    setObjectName(QStringLiteral("PainelMarca"));
    setAccessibleName(Marca());
    setAccessibleDescription(avisos.join(u' '));
    setMinimumWidth(220);
}

void PainelMarca::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Aplicacao::CorShell());
    const int margem = 16;
    desenharLogo(p, QRect(margem, margem * 2, width() - 2 * margem, height() / 3));

    QFont marca = font();
    marca.setPixelSize(qMax(18, width() / 7));
    marca.setBold(true);
    p.setFont(marca);
    p.setPen(Qt::white);
    const int topoMarca = margem * 2 + height() / 3 + margem;
    p.drawText(QRect(0, topoMarca, width(), marca.pixelSize() * 2), Qt::AlignHCenter | Qt::AlignTop, Marca());

    if (m_avisos.isEmpty())
        return;
    QFont aviso = font();
    aviso.setPixelSize(11);
    p.setFont(aviso);
    const int altura = (aviso.pixelSize() + 4) * static_cast<int>(m_avisos.size());
    p.drawText(QRect(margem, height() - margem - altura, width() - 2 * margem, altura), Qt::AlignHCenter | Qt::AlignBottom,
               m_avisos.join(u'\n'));
}

QPixmap FiguraAcessar() { return QPixmap(QStringLiteral(":/figuras/acessar.png")); }

QPixmap FiguraSair() { return QPixmap(QStringLiteral(":/figuras/sair.png")); }
