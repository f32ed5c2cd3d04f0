#include "ColunasGrade.h"

#include "ModeloResultSet.h"
#include "PreferenciasEstacao.h"

#include <QEvent>
#include <QFontMetrics>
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
    // The room the text columns share follows the grid's size.
    m_grade->installEventFilter(this);
    m_grade->viewport()->installEventFilter(this);
    connect(titulos, &QHeaderView::sectionResized, this, [this](int coluna, int antes, int largura) {
        if (m_aplicando)
            return;
        if (m_arrastando)
            colunaArrastada(coluna, largura);
        else if (antes == 0 || largura == 0) // a column shown or hidden: the room is shared anew
            Aplicar();
    });
    connect(m_modelo, &ModeloResultSet::dadosNovos, this, &ColunasGrade::Reajustar);
    connect(m_modelo, &ModeloResultSet::estruturaAlterada, this, &ColunasGrade::Aplicar);
}

void ColunasGrade::DefinirLargura(const QString &campo, int largura)
{
    m_fixas.insert(campo.trimmed().toLower(), largura);
    Aplicar();
}

void ColunasGrade::DefinirCodigos(const QStringList &campos)
{
    for (const QString &campo : campos)
        m_codigos.insert(campo.trimmed().toLower());
    distribuir();
}

bool ColunasGrade::Flexivel(int coluna) const
{
    const int campo = m_modelo->CampoDaColuna(coluna);
    if (campo < 0 || m_modelo->EhMarcacao(coluna) || m_modelo->Dados().CampoEm(campo).tipo != TipoCampo::Texto)
        return false;
    const QString nome = m_modelo->NomeDaColuna(coluna).toLower();
    return !m_codigos.contains(nome) && !m_fixas.contains(nome) && !m_usuario.contains(nome);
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
    // Room for the selected row, which grids may draw in bold.
    QFont negrito = m_grade->font();
    negrito.setBold(true);
    const int celulas = vista->sizeHintForColumn(coluna);
    const int emNegrito = static_cast<int>(qint64(celulas) * QFontMetrics(negrito).averageCharWidth()
                                           / qMax(1, m_grade->fontMetrics().averageCharWidth()));
    const int conteudo = qMax(m_grade->horizontalHeader()->sectionSizeHint(coluna), emNegrito);
    return qBound(LarguraMinima, conteudo + 4, LarguraMaxima);
}

void ColunasGrade::Aplicar()
{
    lerPreferencias();
    // Sized on titles alone, the columns fit again once there is content to measure.
    const int linhas = m_modelo->rowCount();
    const bool reajustar = m_reajustar || (m_ajustadaSemLinhas && linhas > 0);
    if (reajustar)
        m_ajustadaSemLinhas = linhas == 0;
    m_reajustar = false;
    // Rows added or shown since: numbers and codes widen to what is in view (a shown grid
    // measures only the rows in view).
    const bool crescer = !reajustar && linhas != m_linhasMedidas && m_grade->isVisible();
    m_linhasMedidas = linhas;
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        const QString campo = m_modelo->NomeDaColuna(c).toLower();
        int largura;
        if (const auto u = m_usuario.constFind(campo); u != m_usuario.constEnd())
            largura = *u;
        else if (const auto f = m_fixas.constFind(campo); f != m_fixas.constEnd())
            largura = *f;
        else if (!reajustar && m_larguras.contains(campo))
            largura = crescer && !m_grade->isColumnHidden(c) && !Flexivel(c)
                          ? qMax(m_larguras.value(campo), larguraDoConteudo(c))
                          : m_larguras.value(campo);
        else if (m_grade->isColumnHidden(c))
            continue;
        else
            largura = larguraDoConteudo(c);
        m_larguras.insert(campo, largura);
    }
    distribuir();
}

bool ColunasGrade::mantidaEmVista(int coluna) const
{
    if (Flexivel(coluna))
        return false;
    const int campo = m_modelo->CampoDaColuna(coluna);
    const TipoCampo tipo = m_modelo->Dados().CampoEm(campo).tipo;
    return m_codigos.contains(m_modelo->NomeDaColuna(coluna).toLower()) || tipo == TipoCampo::Inteiro
           || tipo == TipoCampo::Inteiro64 || tipo == TipoCampo::Decimal || tipo == TipoCampo::Moeda;
}

void ColunasGrade::distribuir()
{
    if (m_arrastando || !m_modelo)
        return;
    struct Coluna
    {
        int coluna, pedida, piso;
        bool texto;
    };
    QList<Coluna> colunas; // in the order shown
    int total = 0;
    qsizetype ultimaMantida = -1;
    const QHeaderView *titulos = m_grade->horizontalHeader();
    for (int v = 0; v < titulos->count(); ++v) {
        const int c = titulos->logicalIndex(v);
        if (m_grade->isColumnHidden(c))
            continue;
        const auto pedida = m_larguras.constFind(m_modelo->NomeDaColuna(c).toLower());
        if (pedida == m_larguras.constEnd())
            continue;
        const bool texto = Flexivel(c);
        colunas.append({c, *pedida, texto ? qMin(*pedida, qMax(LarguraMinima, titulos->sectionSizeHint(c))) : *pedida, texto});
        total += *pedida;
        if (mantidaEmVista(c))
            ultimaMantida = colunas.size() - 1;
    }
    // Until the grid is shown its viewport has no size of its own: every column as asked.
    const int vista = m_grade->isVisible() ? m_grade->viewport()->width() : total;
    m_aplicando = true;
    if (total <= vista) {
        // Room to spare: each text column grows by its share.
        int textos = 0;
        for (const Coluna &c : std::as_const(colunas))
            textos += c.texto ? c.pedida : 0;
        for (const Coluna &c : std::as_const(colunas))
            m_grade->setColumnWidth(c.coluna, c.texto && textos > 0 ? c.pedida + static_cast<int>(qint64(vista - total) * c.pedida / textos)
                                                                   : c.pedida);
    } else {
        // Too little: the columns up to the last number or code must fit; the text columns
        // among them give way in proportion to what each can give, down to its floor.
        int fixas = 0, pedidas = 0, pisos = 0;
        for (qsizetype i = 0; i <= ultimaMantida; ++i) {
            const Coluna &c = colunas.at(i);
            (c.texto ? pedidas : fixas) += c.pedida;
            pisos += c.texto ? c.piso : 0;
        }
        const int falta = pedidas - qMax(vista - fixas, pisos);
        const int cedivel = pedidas - pisos;
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const Coluna &c = colunas.at(i);
            int largura = c.pedida;
            if (c.texto && i <= ultimaMantida && falta > 0 && cedivel > 0)
                largura -= static_cast<int>((qint64(falta) * (c.pedida - c.piso) + cedivel - 1) / cedivel); // rounded up: all fits
            m_grade->setColumnWidth(c.coluna, largura);
        }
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
    if (objeto == m_grade || objeto == m_grade->viewport()) {
        if ((evento->type() == QEvent::Resize && objeto == m_grade->viewport()) || (evento->type() == QEvent::Show && objeto == m_grade))
            distribuir();
        return QObject::eventFilter(objeto, evento);
    }
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // a double click on a divider fits the column: the user's choice too
        m_arrastando = true;
        break;
    case QEvent::MouseButtonRelease:
        m_arrastando = false;
        if (m_arrastou) {
            m_arrastou = false;
            if (!m_grade->objectName().isEmpty())
                PreferenciasEstacao::GravarLarguras(NomePreferencias(), m_usuario);
            // The other text columns take up the room the dragged one gave or took.
            distribuir();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}
