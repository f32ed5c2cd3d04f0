/*
 * Helpers for search windows: reading a number from typed text with 0 as the fallback, showing
 * only a chosen list of result fields with their titles, and sizing grid columns from a character
 * count.
 */
#include "ApoioPesquisa.h"

#include "GradeResultSet.h"
#include "ResultSet.h"

#include <QFontMetrics>

namespace ApoioPesquisa {

int InteiroOuZero(const QString &texto)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? valor : 0;
}

void Apresentar(ResultSet &rs, std::initializer_list<ColunaPesquisa> colunas)
{
    for (int i = 0; i < rs.CampoCount(); ++i)
        rs.CampoEm(i).visivel = false;
    for (const ColunaPesquisa &c : colunas) {
        Campo &campo = rs.CampoPorNome(QString::fromLatin1(c.campo));
        campo.visivel = true;
        campo.titulo = QString::fromUtf8(c.titulo);
    }
}

void DefinirLarguras(GradeResultSet &grade, std::initializer_list<ColunaPesquisa> colunas)
{
    const QFontMetrics metricas(grade.font());
    // Room for the cell margins beside the characters.
    const int margem = 2 * metricas.averageCharWidth();
    for (const ColunaPesquisa &c : colunas)
        grade.DefinirLarguraCampo(QString::fromLatin1(c.campo), c.caracteres * metricas.averageCharWidth() + margem);
}

}
