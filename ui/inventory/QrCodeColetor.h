#pragma once

#include <QString>
#include <QWidget>

#include <vector>

// A QR code of a text (the collector's address), drawn square with its quiet zone, so a
// phone's camera opens the address.
class QrCodeColetor : public QWidget
{
    Q_OBJECT

public:
    explicit QrCodeColetor(const QString &texto, QWidget *pai = nullptr);

    // Modules per side (0 when the text could not be encoded).
    int Modulos() const { return m_lado; }
    bool Escuro(int x, int y) const { return m_modulos[static_cast<size_t>(y * m_lado + x)]; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    int m_lado = 0;
    std::vector<bool> m_modulos;
};
