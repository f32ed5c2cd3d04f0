#include "PreferenciasEstacao.h"

#include "PastaPrograma.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace PreferenciasEstacao {

namespace {

QString chave(const QString &secao, const QString &nome)
{
    // A name is one key of the section: no separator of groups in it.
    return secao + u'/' + QString(nome).replace(u'/', u'_').replace(u'\\', u'_');
}

QVariant ler(const QString &secao, const QString &nome)
{
    const QSettings ini(PastaPrograma::arquivoConfiguracao(), QSettings::IniFormat);
    return ini.status() == QSettings::NoError ? ini.value(chave(secao, nome)) : QVariant();
}

void gravar(const QString &secao, const QString &nome, const QString &valor)
{
    const QString arquivo = PastaPrograma::arquivoConfiguracao();
    // The configuration file also holds the password key: readable by its owner only.
    PastaPrograma::ArquivoPrivado(arquivo);
    QSettings ini(arquivo, QSettings::IniFormat);
    ini.setValue(chave(secao, nome), valor);
    ini.sync();
}

}

// "x y width height maximised", integers separated by blanks.
Geometria LerJanela(const QString &janela)
{
    Geometria g;
    const QStringList partes = ler(QStringLiteral("Janelas"), janela).toString().split(u' ', Qt::SkipEmptyParts);
    if (partes.size() != 5)
        return g;
    int v[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        v[i] = partes.at(i).toInt(&ok);
        if (!ok)
            return g;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return g;
    g.normal = QRect(v[0], v[1], v[2], v[3]);
    g.maximizada = v[4] != 0;
    return g;
}

void GravarJanela(const QString &janela, const Geometria &geometria)
{
    if (!geometria.Valida())
        return;
    const QRect &r = geometria.normal;
    gravar(QStringLiteral("Janelas"), janela,
           QStringLiteral("%1 %2 %3 %4 %5").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(geometria.maximizada ? 1 : 0));
}

// "field:width field:width ..."
QHash<QString, int> LerLarguras(const QString &grade)
{
    QHash<QString, int> larguras;
    for (const QString &par : ler(QStringLiteral("Grades"), grade).toString().split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype doisPontos = par.lastIndexOf(u':');
        bool ok = false;
        const int largura = doisPontos > 0 ? par.mid(doisPontos + 1).toInt(&ok) : 0;
        if (ok && largura > 0)
            larguras.insert(par.left(doisPontos).toLower(), largura);
    }
    return larguras;
}

void GravarLarguras(const QString &grade, const QHash<QString, int> &larguras)
{
    QStringList campos = larguras.keys();
    std::sort(campos.begin(), campos.end());
    QStringList pares;
    for (const QString &campo : std::as_const(campos))
        pares << campo + u':' + QString::number(larguras.value(campo));
    gravar(QStringLiteral("Grades"), grade, pares.join(u' '));
}

}
