#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class ModeloResultSet;
class QTableView;

// The column widths of a grid over a ModeloResultSet:
// - new data sizes each column to its title and content (a sample of the rows), between a
//   floor and a cap; the last column stretches over the room left;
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
    // The next change of the rows sizes the columns to the new content.
    void Reajustar() { m_reajustar = true; }
    // Applies the widths now (after the grid shows or hides columns of its own).
    void Aplicar();
    // "Window.grid": the name the widths are remembered by.
    QString NomePreferencias() const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    int larguraDoConteudo(int coluna) const;
    void lerPreferencias();
    void colunaArrastada(int coluna, int largura);

    QTableView *m_grade;
    ModeloResultSet *m_modelo;
    QHash<QString, int> m_larguras; // lower-case field -> width in use
    QHash<QString, int> m_fixas;    // set by code
    QHash<QString, int> m_usuario;  // dragged by the user
    bool m_reajustar = true;
    bool m_aplicando = false;
    bool m_arrastando = false;
    bool m_arrastou = false;
    bool m_lidas = false;
};
