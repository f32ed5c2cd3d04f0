#pragma once

#include "GradeResultSet.h"

#include <QHash>
#include <QString>

#include <functional>

// The grid of a scope list of the inventory workbench (scope products, scope addresses,
// available addresses, sectors):
// - a click (or Space) in a mark cell flips the mark only while edits are allowed; a grid
//   may replace the flip by its own rule;
// - a click on the mark column's title inverts the selection of the whole list, while edits
//   are allowed; a click on another title sorts, a display column by its raw field;
// - the Delete key reports excluirPressionado().
class GradeEscopo : public GradeResultSet
{
    Q_OBJECT

public:
    explicit GradeEscopo(QWidget *pai = nullptr);

    // Whether marks may change now (the inventory is open for edits); always when unset.
    void DefinirPermissao(std::function<bool()> permitido) { m_permitido = std::move(permitido); }
    bool Permitido() const { return !m_permitido || m_permitido(); }
    // A click on a mark replaces the flip: the function receives the clicked row.
    void DefinirCliqueMarca(std::function<void(int linha)> clique) { m_cliqueMarca = std::move(clique); }
    // Sorting by the title of campoExibido sorts by campoOrdenado.
    void DefinirOrdenacao(const QString &campoExibido, const QString &campoOrdenado);

    // InverterSelecao: every row's mark becomes the opposite of the first row's (1 when the
    // first holds 0 or nothing). Nothing when the list is empty or edits are not allowed.
    void InverterSelecao();
    // Column of the mark field, -1 when none.
    int ColunaMarcacao() const;

    // The list's filter, kept here so that bulk marking can lift it for one pass.
    void DefinirFiltro(ResultSet::Filtro filtro);
    // Replaces the list, keeping the filter.
    void CarregarLista(ResultSet cds);
    // Runs acao on every row of the list, hidden ones too (the row is the current one); the
    // filter and the order are lifted for this one pass and restored after it.
    void PercorrerTodos(const std::function<void(ResultSet &)> &acao);
    // Sets the mark of every row passing the filter in one pass, however long the list.
    void MarcarTodos(const QVariant &valor);

Q_SIGNALS:
    void excluirPressionado();

protected:
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void tituloClicado(int coluna);
    // Runs a click on a mark of the row; false when the grid should not flip it itself.
    bool tratarMarca(int linha);

    std::function<bool()> m_permitido;
    std::function<void(int)> m_cliqueMarca;
    ResultSet::Filtro m_filtro;
    QHash<QString, QString> m_ordenacao; // lower-case display field -> raw field
};

// A new set with the fields of modelo (no rows) filled with the rows of origem, matched by
// field name; a field origem lacks is empty, except the mark "Ativo", which starts at 0.
ResultSet CopiarLinhas(const ResultSet &origem, ResultSet modelo);

// Removes the rows whose mark is 1 in one pass, keeping the order keys; vazio gives the
// fields (with their calculations) of the rebuilt list. Returns the number removed.
int RemoverMarcados(GradeResultSet &grade, const ResultSet &vazio);
