#include "BotaoImagem.h"

#include <QEnterEvent>
#include <QEvent>
#include <QImage>
#include <QPainter>

BotaoImagem::BotaoImagem(const QPixmap &figura, const QString &dica, QWidget *pai)
    : QToolButton(pai), m_cor(figura), m_cinza(Cinza(figura)), m_apagada(m_cinza.size())
{
    m_apagada.fill(Qt::transparent);
    {
        QPainter p(&m_apagada);
        p.setOpacity(0.35);
        p.drawPixmap(0, 0, m_cinza);
    }
    setToolTip(dica);
    setAccessibleName(dica);
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    setIconSize(figura.size());
    atualizarIcone();
    connect(this, &QToolButton::clicked, this, [this] {
        if (AceitaClique())
            Q_EMIT acionado();
    });
}

QPixmap BotaoImagem::Cinza(const QPixmap &figura)
{
    QImage imagem = figura.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < imagem.height(); ++y) {
        auto *linha = reinterpret_cast<QRgb *>(imagem.scanLine(y));
        for (int x = 0; x < imagem.width(); ++x) {
            const int g = qGray(linha[x]);
            linha[x] = qRgba(g, g, g, qAlpha(linha[x]));
        }
    }
    return QPixmap::fromImage(imagem);
}

void BotaoImagem::DefinirColorido(bool colorido)
{
    if (m_colorido == colorido)
        return;
    m_colorido = colorido;
    atualizarIcone();
}

void BotaoImagem::atualizarIcone()
{
    // The grey/colour rule decides, not the style; a disabled button is the grey picture faded,
    // so the operations on offer stand out.
    const QPixmap &figura = m_colorido ? m_cor : m_cinza;
    QIcon icone;
    icone.addPixmap(figura, QIcon::Normal);
    icone.addPixmap(figura, QIcon::Active);
    icone.addPixmap(m_apagada, QIcon::Disabled);
    setIcon(icone);
}

void BotaoImagem::enterEvent(QEnterEvent *evento)
{
    if (isEnabled() || m_sempreColorivel)
        DefinirColorido(true);
    Q_EMIT entrou();
    QToolButton::enterEvent(evento);
}

void BotaoImagem::leaveEvent(QEvent *evento)
{
    DefinirColorido(false);
    QToolButton::leaveEvent(evento);
}

void BotaoImagem::changeEvent(QEvent *evento)
{
    if (evento->type() == QEvent::EnabledChange && !isEnabled() && !m_sempreColorivel)
        DefinirColorido(false);
    QToolButton::changeEvent(evento);
}
