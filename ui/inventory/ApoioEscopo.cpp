#include "ApoioEscopo.h"

#include "BotaoImagem.h"

QLabel *RotuloPara(const QString &texto, QWidget *campo, QWidget *pai)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setBuddy(campo);
    QString nome = texto;
    campo->setAccessibleName(nome.remove(u'&'));
    return rotulo;
}

namespace FigurasEscopo {

namespace {
QPixmap figura(const QString &nome) { return QPixmap(QStringLiteral(":/figuras/") + nome + QStringLiteral(".png")); }
}

QPixmap Filtro() { return figura(QStringLiteral("filtro")); }
QPixmap Inserir() { return figura(QStringLiteral("inserir")); }
QPixmap Remover() { return figura(QStringLiteral("remover")); }

QPixmap Nivel(int n, bool selecionado)
{
    const QPixmap colorida = figura(QStringLiteral("nivel-") + QString::number(n));
    return selecionado ? colorida : BotaoImagem::Cinza(colorida);
}

}
