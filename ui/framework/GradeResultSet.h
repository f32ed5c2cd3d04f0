#pragma once

#include "ColunasGrade.h"
#include "ModeloResultSet.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>

class QPainter;

// The two pictures of a mark column: 0 unchecked, 1 checked (16 x 16).
const QList<QPixmap> &FigurasMarcacao();

// Custom drawing of a 0/1 column: fills the cell with the grid's current background, then
// draws picture 0 for 0, picture 1 for 1 and nothing for any other value, at
// x = cell left + half the column width - 8, y = cell top + 1.
void DesenharMarcacao(QPainter *painter, const QStyleOptionViewItem &opcao, const QVariant &valor,
                      const QList<QPixmap> &figuras, int larguraColuna);

// Draws mark columns with DesenharMarcacao and toggles them on click or space.
class DelegadoMarcacao : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    bool editorEvent(QEvent *evento, QAbstractItemModel *modelo, const QStyleOptionViewItem &opcao,
                     const QModelIndex &indice) override;
};

// The grid of every list: a virtual table view over its own ModeloResultSet.
// - columns fit their content on new data and remember what the user drags (ColunasGrade);
// - a click on a column title makes that field the first sort key (OrdenarColuna);
// - the selected row is the set's current row, and follows it after every reload;
// - mark columns are drawn and toggled by DelegadoMarcacao;
// - a double click or Enter on a row emits escolhido();
// - a cell too narrow for its text shows it elided, and whole in a tool tip.
class GradeResultSet : public QTableView
{
    Q_OBJECT

public:
    explicit GradeResultSet(QWidget *pai = nullptr);

    ModeloResultSet &Modelo() { return *m_modelo; }
    ResultSet &Dados() { return m_modelo->Dados(); }
    const ResultSet &Dados() const { return m_modelo->Dados(); }
    void Carregar(ResultSet cds) { m_modelo->Carregar(std::move(cds)); }
    ColunasGrade &Colunas() { return *m_colunas; }

    void DefinirMarcacao(const QString &campo, bool marcacao = true);
    void DefinirColoracao(ModeloResultSet::Coloracao coloracao) { m_modelo->DefinirColoracao(std::move(coloracao)); }
    // Title-click sorting (on by default).
    void DefinirOrdenacaoPorTitulo(bool ativa) { m_ordenarPorTitulo = ativa; }
    // Width in pixels of a field's column (ignored when hidden).
    void DefinirLarguraCampo(const QString &campo, int largura) { m_colunas->DefinirLargura(campo, largura); }

    // The column title clicked, as a field: makes it the first sort key.
    void OrdenarPorColuna(int coluna);

    // Code that moves the set's current row without changing its rows (SetRecNo, Last,
    // Locate...) calls this so the grid selects that row again.
    void MostrarLinhaAtual() { seguirLinhaAtual(); }
    // The row the user sees selected becomes the set's current row (before acting on "the
    // selected row"); false when no row is selected.
    bool IrParaSelecionada();
    // The tool tip of a cell: its whole text when the column is too narrow for it, else empty.
    QString DicaDaCelula(const QModelIndex &indice) const;

Q_SIGNALS:
    void escolhido();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool viewportEvent(QEvent *evento) override;

private:
    void seguirLinhaAtual();
    void aplicarDelegados();

    ModeloResultSet *m_modelo;
    DelegadoMarcacao *m_delegadoMarcacao;
    ColunasGrade *m_colunas;
    bool m_ordenarPorTitulo = true;
};
