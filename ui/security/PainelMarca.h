#pragma once

#include <QPixmap>
#include <QStringList>
#include <QWidget>

// The brand panel of the login and about windows: the shell colour, the logo, the brand
// word in large white letters and, optionally, notice lines at the bottom.
class PainelMarca : public QWidget
{
    Q_OBJECT

public:
    explicit PainelMarca(const QStringList &avisos = {}, QWidget *pai = nullptr);

    static QString Marca() { return QStringLiteral("Arvio WMS"); }

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    QStringList m_avisos;
};

// Pictures of the login buttons, in colour (BotaoImagem greys them), from the resources.
QPixmap FiguraAcessar();
QPixmap FiguraSair();
