#include "ColunasGrade.h"

#include "ModeloResultSet.h"
#include "PreferenciasEstacao.h"

#include <QEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTableView>

ColunasGrade::ColunasGrade(QTableView *grade, ModeloResultSet *modelo) : QObject(grade), m_grade(grade), m_modelo(modelo)
{
    QHeaderView *titulos = m_grade->horizontalHeader();
    titulos->setSectionResizeMode(QHeaderView::Interactive);
    titulos->setStretchLastSection(true);
    titulos->setMinimumSectionSize(LarguraMinima / 2);
    titulos->viewport()->installEventFilter(this);
    connect(titulos, &QHeaderView::sectionResized, this, [this](int coluna, int, int largura) {
        if (!m_aplicando && m_arrastando)
            colunaArrastada(coluna, largura);
    });
    connect(m_modelo, &ModeloResultSet::dadosNovos, this, &ColunasGrade::Reajustar);
    connect(m_modelo, &ModeloResultSet::estruturaAlterada, this, &ColunasGrade::Aplicar);
}

void ColunasGrade::DefinirLargura(const QString &campo, int largura)
{
    m_fixas.insert(campo.trimmed().toLower(), largura);
    Aplicar();
}

QString ColunasGrade::NomePreferencias() const
{
    // The window the grid belongs to: the standard window inside a child-window frame, or
    // the top-level window.
    const QWidget *dono = m_grade;
    for (const QWidget *w = m_grade; w; w = w->parentWidget()) {
        dono = w;
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()))
            break;
    }
    return QString::fromLatin1(dono->metaObject()->className()) + u'.' + m_grade->objectName();
}

void ColunasGrade::lerPreferencias()
{
    if (m_lidas || m_grade->objectName().isEmpty())
        return;
    m_lidas = true;
    m_usuario = PreferenciasEstacao::LerLarguras(NomePreferencias());
}

int ColunasGrade::larguraDoConteudo(int coluna) const
{
    // The header samples a bounded number of rows, so long lists cost no more than short ones.
    const QAbstractItemView *vista = m_grade; // the table's own is not public
    const int conteudo = qMax(m_grade->horizontalHeader()->sectionSizeHint(coluna), vista->sizeHintForColumn(coluna));
    return qBound(LarguraMinima, conteudo + 4, LarguraMaxima);
}

void ColunasGrade::Aplicar()
{
    lerPreferencias();
    const bool reajustar = m_reajustar;
    m_reajustar = false;
    m_aplicando = true;
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        const QString campo = m_modelo->NomeDaColuna(c).toLower();
        int largura;
        if (const auto u = m_usuario.constFind(campo); u != m_usuario.constEnd())
            largura = *u;
        else if (const auto f = m_fixas.constFind(campo); f != m_fixas.constEnd())
            largura = *f;
        else if (!reajustar && m_larguras.contains(campo))
            largura = m_larguras.value(campo);
        else if (m_grade->isColumnHidden(c))
            continue;
        else
            largura = larguraDoConteudo(c);
        m_larguras.insert(campo, largura);
        m_grade->setColumnWidth(c, largura);
    }
    m_aplicando = false;
}

void ColunasGrade::colunaArrastada(int coluna, int largura)
{
    // The last column stretches along with a drag of any other: its width is the room left.
    const QHeaderView *titulos = m_grade->horizontalHeader();
    for (int v = titulos->count() - 1; v >= 0; --v) {
        const int logica = titulos->logicalIndex(v);
        if (titulos->isSectionHidden(logica))
            continue;
        if (logica == coluna)
            return;
        break;
    }
    const QString campo = m_modelo->NomeDaColuna(coluna).toLower();
    if (campo.isEmpty())
        return;
    m_larguras.insert(campo, largura);
    m_usuario.insert(campo, largura);
    m_arrastou = true;
}

bool ColunasGrade::eventFilter(QObject *objeto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // a double click on a divider fits the column: the user's choice too
        m_arrastando = true;
        break;
    case QEvent::MouseButtonRelease:
        m_arrastando = false;
        if (m_arrastou && !m_grade->objectName().isEmpty()) {
            m_arrastou = false;
            PreferenciasEstacao::GravarLarguras(NomePreferencias(), m_usuario);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}
