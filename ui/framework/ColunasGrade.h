#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class ModeloResultSet;
class QTableView;

// The column widths of a grid over a ModeloResultSet:
// - new data sizes each column to its title and content (a sample of the rows), between a
//   floor and a cap; a grid sized while it had no rows sizes again when rows arrive, and
//   numbers and codes widen when added rows need it;
// - numbers, dates and codes keep that width; text columns share the room the others leave
//   in the viewport: they stretch when there is room and, when there is not, those before
//   the last number or code give way (down to their title's width) so that it stays in
//   view; a cut text is elided and the grid shows it whole in a tool tip;
// - filtering and sorting keep the widths;
// - a width set by code (DefinirLargura) stands for that field;
// - a width the user drags stands above both and is remembered per station, by window and
//   grid name, in the configuration file.
class ColunasGrade : public QObject
{
    Q_OBJECT

public:
    static constexpr int LarguraMinima = 36;
    static constexpr int LarguraMaxima = 320;

    ColunasGrade(QTableView *grade, ModeloResultSet *modelo);

    void DefinirLargura(const QString &campo, int largura);
    // Text fields that hold codes (product codes, addresses, lots): they keep their width as
    // numbers do.
    void DefinirCodigos(const QStringList &campos);
    // The next change of the rows sizes the columns to the new content.
    void Reajustar() { m_reajustar = true; }
    // Applies the widths now (after the grid shows or hides columns of its own).
    void Aplicar();
    // "Window.grid": the name the widths are remembered by.
    QString NomePreferencias() const;
    // A text column that shares the room left (not a number, date or code, nor a width set
    // by code or by the user).
    bool Flexivel(int coluna) const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    int larguraDoConteudo(int coluna) const;
    void lerPreferencias();
    void colunaArrastada(int coluna, int largura);
    void distribuir();
    // A number or a code: the room is shared so that it stays in view.
    bool mantidaEmVista(int coluna) const;

    QTableView *m_grade;
    QPointer<ModeloResultSet> m_modelo; // may be another grid's, and go first
    QHash<QString, int> m_larguras; // lower-case field -> width it asks for
    QHash<QString, int> m_fixas;    // set by code
    QHash<QString, int> m_usuario;  // dragged by the user
    QSet<QString> m_codigos;        // text fields that keep their width
    bool m_reajustar = true;
    bool m_ajustadaSemLinhas = false;
    int m_linhasMedidas = 0;
    bool m_aplicando = false;
    bool m_arrastando = false;
    bool m_arrastou = false;
    bool m_lidas = false;
};
