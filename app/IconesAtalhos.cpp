#include "IconesAtalhos.h"

#include "Aplicacao.h"

#include <QPainter>

namespace IconesAtalhos {

namespace {

// The pictures live in the resources (":/icones/<name>.png", drawn at 36x34 and at twice
// that size).
QString nomeDaFigura(Figura figura)
{
    switch (figura) {
    case Figura::Novo:
        return QStringLiteral("novo");
    case Figura::Salvar:
        return QStringLiteral("salvar");
    case Figura::Cancelar:
        return QStringLiteral("cancelar");
    case Figura::Excluir:
        return QStringLiteral("excluir");
    case Figura::Pesquisar:
        return QStringLiteral("pesquisar");
    case Figura::Imprimir:
        return QStringLiteral("imprimir");
    case Figura::Exportar:
        return QStringLiteral("exportar");
    case Figura::LogOn:
        return QStringLiteral("logon");
    case Figura::Contato:
        return QStringLiteral("contato");
    case Figura::Fechar:
        return QStringLiteral("fechar");
    case Figura::Janelas:
        break;
    }
    return QStringLiteral("janelas");
}

}

QPixmap Desenhar(Figura figura, int largura, int altura)
{
    const bool dobro = largura > 36 || altura > 34;
    const QPixmap imagem(QStringLiteral(":/icones/") + nomeDaFigura(figura) + (dobro ? QStringLiteral("@2x.png") : QStringLiteral(".png")));
    if (imagem.width() == largura && imagem.height() == altura)
        return imagem;
    return imagem.scaled(largura, altura, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
