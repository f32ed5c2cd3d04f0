/*
 * Provides the table view used for result sets and the delegate that draws and toggles 0/1 mark
 * columns. The grid owns its ModeloResultSet, its mark delegate and its ColunasGrade. Selection
 * and the set's current row (RecNo) are kept in step both ways: user moves go to SetRecNo, and
 * structure changes or MostrarLinhaAtual select RecNo again. Enter and double clicks on
 * non-editable, non-mark cells emit escolhido(). Cell tool tips come from DicaDaCelula, measured
 * in bold.
 */
#include "GradeResultSet.h"

#include "Funcoes.h"
#include "TeclaEnter.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

const QList<QPixmap> &FigurasMarcacao()
{
    // Loaded once from resources on first call, so every delegate shares the same two pictures.
    static const QList<QPixmap> figuras{QPixmap(QStringLiteral(":/figuras/marcacao-0.png")),
                                        QPixmap(QStringLiteral(":/figuras/marcacao-1.png"))};
    return figuras;
}

void DesenharMarcacao(QPainter *painter, const QStyleOptionViewItem &opcao, const QVariant &valor,
                      const QList<QPixmap> &figuras, int larguraColuna)
{
    const bool selecionada = opcao.state & QStyle::State_Selected;
    // A cell with no brush of its own falls back to the palette base, so the old picture is always
    // painted over before a new one is drawn.
    QBrush fundo = selecionada ? opcao.palette.highlight() : opcao.backgroundBrush;
    if (fundo.style() == Qt::NoBrush)
        fundo = opcao.palette.base();
    painter->fillRect(opcao.rect, fundo);
    bool inteiro = false;
    const int marca = valor.toInt(&inteiro);
    // Values that are not integers, not 0 or 1, or have no picture in the list leave the cell
    // filled but empty.
    if (!inteiro || (marca != 0 && marca != 1) || marca >= figuras.size())
        return;
    // A 16-pixel picture centred in the column: for a width of 40 it starts 12 pixels in and ends
    // at 28, around the centre at 20.
    painter->drawPixmap(opcao.rect.left() + larguraColuna / 2 - 8, opcao.rect.top() + 1, figuras.at(marca));
}

void DelegadoMarcacao::paint(QPainter *painter, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const
{
    QStyleOptionViewItem o(opcao);
    // Fills the copy from the index's roles, so the background brush is the row's own colouring
    // rather than the plain palette.
    initStyleOption(&o, indice);
    DesenharMarcacao(painter, o, indice.data(Qt::EditRole), FigurasMarcacao(), opcao.rect.width());
}

bool DelegadoMarcacao::editorEvent(QEvent *evento, QAbstractItemModel *modelo, const QStyleOptionViewItem &opcao,
                                   const QModelIndex &indice)
{
    // Columns that are not marks, or a model that is not a ModeloResultSet, keep the standard
    // delegate behaviour.
    auto *rs = qobject_cast<ModeloResultSet *>(modelo);
    if (!rs || !rs->EhMarcacao(indice.column()))
        return QStyledItemDelegate::editorEvent(evento, modelo, opcao, indice);
    bool inverter = false;
    if (evento->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(evento);
        // The release must fall inside the cell, so a press dragged out of it and released
        // elsewhere does not toggle.
        inverter = mouse->button() == Qt::LeftButton && opcao.rect.contains(mouse->position().toPoint());
    } else if (evento->type() == QEvent::KeyPress) {
        inverter = static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Space;
    }
    // Returning false on a mark column leaves the event unconsumed, and the base delegate is not
    // called, so mark cells never open an editor.
    if (!inverter)
        return false;
    rs->InverterMarcacao(indice.row(), indice.column());
    return true;
}

GradeResultSet::GradeResultSet(QWidget *pai)
    : QTableView(pai), m_modelo(new ModeloResultSet(this)), m_delegadoMarcacao(new DelegadoMarcacao(this))
{
    // Widths first: the selection below follows a row in columns already sized.
    m_colunas = new ColunasGrade(this, m_modelo);
    setModel(m_modelo);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setAlternatingRowColors(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // Fixed row height: no per-row measuring, whatever the number of rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of text plus 6 pixels: a font 13 pixels high gives rows 19 pixels high.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GradeResultSet::OrdenarPorColuna);
    // Mark columns may change position with a new structure, so delegates are reassigned before
    // the selection is placed on RecNo again.
    connect(m_modelo, &ModeloResultSet::estruturaAlterada, this, [this] {
        aplicarDelegados();
        seguirLinhaAtual();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &atual) {
        // seguirLinhaAtual sets the current index to RecNo itself, which fires this signal; the
        // comparison stops it from calling SetRecNo with the same row.
        if (atual.isValid() && atual.row() != m_modelo->Dados().RecNo())
            m_modelo->Dados().SetRecNo(atual.row());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &indice) {
        // Editable cells open their editor on a double click and mark cells toggle, so only the
        // remaining cells count as a choice.
        if (!(m_modelo->flags(indice) & Qt::ItemIsEditable) && !m_modelo->EhMarcacao(indice.column()))
            Q_EMIT escolhido();
    });
}

void GradeResultSet::aplicarDelegados()
{
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        setItemDelegateForColumn(c, m_modelo->EhMarcacao(c) ? m_delegadoMarcacao : nullptr);
}

void GradeResultSet::seguirLinhaAtual()
{
    const int linha = m_modelo->Dados().RecNo();
    // A negative RecNo or a model without columns leaves the selection as it was.
    if (linha < 0 || m_modelo->columnCount() == 0)
        return;
    // Keeps the column the user was on, clamped to the new last column: column 5 in a model of 3
    // columns becomes column 2.
    const int coluna = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex alvo = m_modelo->index(linha, qMin(coluna, m_modelo->columnCount() - 1));
    selectionModel()->setCurrentIndex(alvo, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(alvo);
}

bool GradeResultSet::IrParaSelecionada()
{
    const QModelIndexList selecionadas = selectionModel()->selectedRows();
    const QModelIndex linha = selecionadas.isEmpty() ? QModelIndex() : selecionadas.constFirst();
    // A selection past the model's last row does not move RecNo.
    if (!linha.isValid() || linha.row() >= m_modelo->rowCount())
        return false;
    m_modelo->Dados().SetRecNo(linha.row());
    return true;
}

void GradeResultSet::DefinirMarcacao(const QString &campo, bool marcacao) { m_modelo->DefinirMarcacao(campo, marcacao); }

void GradeResultSet::OrdenarPorColuna(int coluna)
{
    const int campo = m_modelo->CampoDaColuna(coluna);
    // Does nothing when title sorting is off or the column maps to no field, which CampoDaColuna
    // reports as a negative value.
    if (!m_ordenarPorTitulo || campo < 0)
        return;
    OrdenarColuna(m_modelo->Dados(), m_modelo->Dados().CampoEm(campo).nome);
}

void GradeResultSet::keyPressEvent(QKeyEvent *evento)
{
    // Enter chooses the current row (the search windows close on it) instead of moving on.
    if (TeclaEnter::Eh(evento) && state() != QAbstractItemView::EditingState) {
        Q_EMIT escolhido();
        evento->accept();
        return;
    }
    // Every other key, and Enter while a cell is being edited, gets the table view's normal
    // handling.
    QTableView::keyPressEvent(evento);
}

QString GradeResultSet::DicaDaCelula(const QModelIndex &indice) const
{
    if (!indice.isValid() || m_modelo->EhMarcacao(indice.column()))
        return QString();
    const QString texto = indice.data(Qt::DisplayRole).toString();
    if (texto.isEmpty())
        return QString();
    // A font set by the model for this cell takes precedence over the grid's own font.
    const QVariant fonte = indice.data(Qt::FontRole);
    // Bold as the selected row may be drawn, so a text that fits only in plain letters counts as cut.
    QFont medida = fonte.isValid() ? fonte.value<QFont>() : font();
    medida.setBold(true);
    // The room the item view leaves around a cell's text.
    const int margem = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // With a 6-pixel margin, a text 100 pixels wide in bold fits a column of 106 or more and gets
    // no tip; at 105 the whole text becomes the tip.
    if (QFontMetrics(medida).horizontalAdvance(texto) + margem <= columnWidth(indice.column()))
        return QString();
    return texto;
}

bool GradeResultSet::viewportEvent(QEvent *evento)
{
    if (evento->type() == QEvent::ToolTip) {
        const auto *ajuda = static_cast<QHelpEvent *>(evento);
        const QModelIndex indice = indexAt(ajuda->pos());
        const QString dica = DicaDaCelula(indice);
        if (!dica.isEmpty()) {
            // Passing the cell's rectangle hides the tip once the mouse leaves that cell;
            // returning true keeps the base view from showing its own tip.
            QToolTip::showText(ajuda->globalPos(), dica, viewport(), visualRect(indice));
            return true;
        }
    }
    // Cells with no tip, and every other event, get the table view's normal handling.
    return QTableView::viewportEvent(evento);
}
