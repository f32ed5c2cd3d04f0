/*
 * Encodes the text once, in the constructor, with libqrencode (version picked automatically, error
 * level M, 8-bit mode, case sensitive) into a square of dark/light flags, then paints it centred
 * at a whole number of pixels per module inside a white quiet zone. When encoding fails the side
 * stays 0 and only the white background is painted.
 */
#include "QrCodeColetor.h"

#include <QPainter>

#include <qrencode.h>

namespace {
constexpr int ZonaLivre = 4; // modules of white around the code, as readers expect
}

QrCodeColetor::QrCodeColetor(const QString &texto, QWidget *pai) : QWidget(pai)
{
    const QByteArray utf8 = texto.toUtf8();
    if (QRcode *qr = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1)) {
        m_lado = qr->width;
        m_modulos.resize(static_cast<size_t>(m_lado * m_lado));
        for (int i = 0; i < m_lado * m_lado; ++i)
            m_modulos[static_cast<size_t>(i)] = (qr->data[i] & 1) != 0;
        QRcode_free(qr);
    }
    setAccessibleName(QStringLiteral("Código QR do coletor"));
    setAccessibleDescription(texto);
    setMinimumSize(sizeHint());
}

QSize QrCodeColetor::sizeHint() const
{
    // Six pixels per module plus the quiet zone on both sides: a 21-module code asks for (21 + 8)
    // * 6 = 174 pixels a side.
    const int lado = (m_lado + 2 * ZonaLivre) * 6;
    return {lado, lado};
}

void QrCodeColetor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_lado == 0)
        return;
    const int total = m_lado + 2 * ZonaLivre;
    const int tamanho = qMax(1, qMin(width(), height()) / total);
    const int x0 = (width() - tamanho * total) / 2 + ZonaLivre * tamanho;
    const int y0 = (height() - tamanho * total) / 2 + ZonaLivre * tamanho;
    for (int y = 0; y < m_lado; ++y)
        for (int x = 0; x < m_lado; ++x)
            if (Escuro(x, y))
                p.fillRect(x0 + x * tamanho, y0 + y * tamanho, tamanho, tamanho, Qt::black);
}
