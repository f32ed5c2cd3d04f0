#include "IconesAtalhos.h"

#include "Aplicacao.h"

#include <QPainter>
#include <QPainterPath>

namespace IconesAtalhos {

namespace {

void folha(QPainter &p, const QRectF &r, const QColor &cor)
{
    QPainterPath caminho;
    const qreal dobra = r.width() * 0.3;
    caminho.moveTo(r.topLeft());
    caminho.lineTo(r.right() - dobra, r.top());
    caminho.lineTo(r.right(), r.top() + dobra);
    caminho.lineTo(r.bottomRight());
    caminho.lineTo(r.bottomLeft());
    caminho.closeSubpath();
    p.setPen(QPen(cor.darker(160), 1.5));
    p.setBrush(cor);
    p.drawPath(caminho);
}

}

QPixmap Desenhar(Figura figura, int largura, int altura)
{
    QPixmap pixmap(largura, altura);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(largura / 36.0, altura / 34.0);
    const QColor azul(30, 100, 200), verde(20, 150, 60), vermelho(210, 40, 40), cinza(90, 90, 90);
    switch (figura) {
    case Figura::Novo:
        folha(p, QRectF(7, 3, 20, 27), QColor(250, 250, 250));
        p.setPen(QPen(verde, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 20), QPointF(26, 32));
        p.drawLine(QPointF(20, 26), QPointF(32, 26));
        break;
    case Figura::Salvar:
        p.setPen(QPen(azul.darker(150), 1.5));
        p.setBrush(azul);
        p.drawRoundedRect(QRectF(5, 4, 26, 26), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 4, 16, 10));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(10, 19, 16, 11));
        break;
    case Figura::Cancelar:
        p.setPen(QPen(vermelho.darker(140), 1.5));
        p.setBrush(vermelho);
        p.drawEllipse(QRectF(5, 4, 26, 26));
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 11), QPointF(24, 23));
        p.drawLine(QPointF(24, 11), QPointF(12, 23));
        break;
    case Figura::Excluir:
        p.setPen(QPen(cinza, 1.5));
        p.setBrush(QColor(230, 120, 60));
        p.drawRect(QRectF(9, 10, 18, 21));
        p.drawRect(QRectF(6, 6, 24, 4));
        p.drawRect(QRectF(14, 3, 8, 3));
        p.setPen(QPen(Qt::white, 2));
        for (qreal x : {13.5, 18.0, 22.5})
            p.drawLine(QPointF(x, 14), QPointF(x, 27));
        break;
    case Figura::Pesquisar:
        p.setPen(QPen(cinza.darker(120), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(21, 21), QPointF(31, 31));
        p.setPen(QPen(azul.darker(130), 2.5));
        p.setBrush(QColor(200, 225, 255));
        p.drawEllipse(QRectF(5, 4, 19, 19));
        break;
    case Figura::Imprimir:
        p.setPen(QPen(cinza, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 3, 16, 10));
        p.setBrush(QColor(120, 120, 130));
        p.drawRoundedRect(QRectF(4, 12, 28, 13), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 20, 16, 11));
        p.setBrush(verde);
        p.drawEllipse(QRectF(26, 15, 3, 3));
        break;
    case Figura::Exportar:
        folha(p, QRectF(4, 3, 20, 27), QColor(220, 245, 225));
        p.setPen(QPen(verde, 1.2));
        for (qreal y : {11.0, 16.0, 21.0})
            p.drawLine(QPointF(7, y), QPointF(20, y));
        p.setPen(QPen(azul, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(18, 24), QPointF(32, 24));
        p.drawLine(QPointF(27, 19), QPointF(32, 24));
        p.drawLine(QPointF(27, 29), QPointF(32, 24));
        break;
    case Figura::LogOn:
        p.setPen(QPen(azul.darker(140), 1.5));
        p.setBrush(QColor(240, 190, 140));
        p.drawEllipse(QRectF(11, 3, 14, 14));
        p.setBrush(azul);
        p.drawRoundedRect(QRectF(6, 18, 24, 14), 7, 7);
        break;
    case Figura::Contato:
        p.setPen(QPen(azul.darker(140), 1.5));
        p.setBrush(QColor(120, 180, 240));
        p.drawEllipse(QRectF(4, 3, 28, 28));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(12, 3, 12, 28));
        p.drawLine(QPointF(4, 17), QPointF(32, 17));
        p.drawLine(QPointF(7, 10), QPointF(29, 10));
        p.drawLine(QPointF(7, 24), QPointF(29, 24));
        break;
    case Figura::Fechar:
        p.setPen(QPen(vermelho, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(6, 6, 24, 24), 120 * 16, 300 * 16);
        p.drawLine(QPointF(18, 3), QPointF(18, 17));
        break;
    case Figura::Janelas:
        p.setPen(QPen(cinza, 1.5));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(QColor(200 - i * 30, 220 - i * 20, 250));
            p.drawRect(QRectF(4 + i * 5, 4 + i * 5, 20, 16));
        }
        break;
    }
    return pixmap;
}

QPixmap Logo()
{
    QFont marca;
    marca.setPixelSize(64);
    marca.setBold(true);
    QFont modulo;
    modulo.setPixelSize(24);
    const QString textoMarca = QStringLiteral("Arvio WMS");
    const int largura = qMax(QFontMetrics(marca).horizontalAdvance(textoMarca), QFontMetrics(modulo).horizontalAdvance(Aplicacao::Nome())) + 24;
    QPixmap pixmap(largura, 120);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(marca);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRectF(0, 0, largura, 80), Qt::AlignCenter, textoMarca);
    p.setFont(modulo);
    p.setPen(QColor(255, 255, 255, 160));
    p.drawText(QRectF(0, 80, largura, 36), Qt::AlignCenter, Aplicacao::Nome());
    return pixmap;
}

}
