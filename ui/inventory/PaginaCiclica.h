#pragma once

#include "ResultSet.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>

class GradeResultSet;
class QHBoxLayout;
class THistorico;

// What the pages of the cycle-counting window borrow from it.
struct ContextoCiclica
{
    std::function<THistorico &()> Historico; // prepared for one write
    std::function<QString()> Usuario;        // the logged-in user's name
};

// One page of the cycle-counting window: it reloads what it shows (F5) and names the grid
// that "Exportar" writes (the one last focused, else the first with rows).
class PaginaCiclica : public QWidget
{
    Q_OBJECT

public:
    PaginaCiclica(const ContextoCiclica &contexto, QWidget *pai);

    virtual void Atualizar() = 0;
    GradeResultSet *GradeParaExportar() const;

    // A grid of this page: named for tests and screen readers, tracked for exporting.
    GradeResultSet *NovaGrade(const QString &nome, const QString &acessivel);

    // Shows only the listed fields, in this order of listing, with their captions.
    static void Titulos(ResultSet &rs, std::initializer_list<std::pair<const char *, const char *>> titulos);
    // The set with a text field beside a date field: the date as dd/mm/yyyy, or semData
    // when there is none (the date field itself is hidden).
    static ResultSet ComDataEmTexto(const ResultSet &rs, const QString &campoData, const QString &campoTexto,
                                    const QString &semData);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    // A filter box after its caption (the caption's buddy) on a row of filters.
    void AdicionarRotulado(QHBoxLayout *linha, const QString &texto, QWidget *campo);

    const ContextoCiclica &m_contexto;

private:
    QList<GradeResultSet *> m_grades;
    GradeResultSet *m_ultimaGrade = nullptr;
};
