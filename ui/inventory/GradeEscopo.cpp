#include "GradeEscopo.h"

#include "Funcoes.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

const QString CampoMarca = QStringLiteral("Ativo");

}

GradeEscopo::GradeEscopo(QWidget *pai) : GradeResultSet(pai)
{
    DefinirOrdenacaoPorTitulo(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GradeEscopo::tituloClicado);
}

void GradeEscopo::DefinirOrdenacao(const QString &campoExibido, const QString &campoOrdenado)
{
    m_ordenacao.insert(campoExibido.toLower(), campoOrdenado);
}

int GradeEscopo::ColunaMarcacao() const
{
    const auto *modelo = static_cast<const ModeloResultSet *>(model());
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (modelo->EhMarcacao(c))
            return c;
    return -1;
}

void GradeEscopo::tituloClicado(int coluna)
{
    if (Modelo().EhMarcacao(coluna)) {
        InverterSelecao();
        return;
    }
    const QString campo = Modelo().NomeDaColuna(coluna);
    if (campo.isEmpty())
        return;
    OrdenarColuna(Dados(), m_ordenacao.value(campo.toLower(), campo));
}

void GradeEscopo::InverterSelecao()
{
    const int coluna = ColunaMarcacao();
    if (coluna < 0 || Dados().IsEmpty() || !Permitido())
        return;
    const QVariant primeiro = Dados().ValorEm(0, Dados().IndiceCampo(Modelo().NomeDaColuna(coluna)));
    MarcarTodos(primeiro.toInt() == 1 && !primeiro.isNull() ? 0 : 1);
}

void GradeEscopo::DefinirFiltro(ResultSet::Filtro filtro)
{
    m_filtro = std::move(filtro);
    Dados().SetFiltro(m_filtro);
}

void GradeEscopo::CarregarLista(ResultSet cds)
{
    cds.SetFiltro(m_filtro);
    cds.First();
    Carregar(std::move(cds));
}

void GradeEscopo::PercorrerTodos(const std::function<void(ResultSet &)> &acao)
{
    ResultSet &cds = Dados();
    // Without filter and order a posted row stays in place: no rebuild of the view per row.
    const QString chaves = cds.IndexFieldNames();
    const int atual = cds.RecNo();
    cds.SetIndexFieldNames(QString());
    cds.SetFiltro({});
    for (int linha = 0; linha < cds.RecordCount(); ++linha) {
        cds.SetRecNo(linha);
        acao(cds);
    }
    cds.SetFiltro(m_filtro);
    cds.SetIndexFieldNames(chaves);
    cds.SetRecNo(atual);
}

void GradeEscopo::MarcarTodos(const QVariant &valor)
{
    const int coluna = ColunaMarcacao();
    if (coluna < 0)
        return;
    const QString campo = Modelo().NomeDaColuna(coluna);
    PercorrerTodos([this, &campo, &valor](ResultSet &cds) {
        if (m_filtro && !m_filtro(cds))
            return;
        cds.Edit();
        cds.SetValor(campo, valor);
        cds.Post();
    });
}

bool GradeEscopo::tratarMarca(int linha)
{
    if (m_cliqueMarca) {
        m_cliqueMarca(linha);
        return false;
    }
    return Permitido();
}

void GradeEscopo::mouseReleaseEvent(QMouseEvent *evento)
{
    const QModelIndex indice = indexAt(evento->position().toPoint());
    if (evento->button() == Qt::LeftButton && indice.isValid() && Modelo().EhMarcacao(indice.column())
        && !tratarMarca(indice.row())) {
        evento->accept();
        return;
    }
    GradeResultSet::mouseReleaseEvent(evento);
}

void GradeEscopo::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Delete && evento->modifiers() == Qt::NoModifier) {
        Q_EMIT excluirPressionado();
        evento->accept();
        return;
    }
    const QModelIndex atual = currentIndex();
    if (evento->key() == Qt::Key_Space && atual.isValid() && Modelo().EhMarcacao(atual.column())
        && !tratarMarca(atual.row())) {
        evento->accept();
        return;
    }
    GradeResultSet::keyPressEvent(evento);
}

ResultSet CopiarLinhas(const ResultSet &origem, ResultSet modelo)
{
    std::vector<int> fonte;
    QVariantList padrao;
    for (const Campo &c : modelo.Campos()) {
        fonte.push_back(c.calculado ? -1 : origem.IndiceCampo(c.nome));
        padrao << (c.nome.compare(CampoMarca, Qt::CaseInsensitive) == 0 ? QVariant(0) : QVariant());
    }
    QVariantList valores = padrao;
    for (int linha = 0; linha < origem.RecordCount(); ++linha) {
        for (size_t i = 0; i < fonte.size(); ++i)
            valores[static_cast<qsizetype>(i)] = fonte[i] >= 0 ? origem.ValorEm(linha, fonte[i]) : padrao.at(static_cast<qsizetype>(i));
        modelo.AppendRow(valores);
    }
    modelo.First();
    return modelo;
}

int RemoverMarcados(GradeResultSet &grade, const ResultSet &vazio)
{
    ResultSet &cds = grade.Dados();
    cds.Post();
    const int marca = cds.IndiceCampo(CampoMarca);
    const int antes = cds.RecordCount();
    const QString chaves = cds.IndexFieldNames();
    cds.SetFiltro([marca](const ResultSet &rs) { return rs.Valor(marca).toInt() != 1 || rs.Valor(marca).isNull(); });
    ResultSet restante = CopiarLinhas(cds, vazio);
    const int removidos = antes - restante.RecordCount();
    if (!chaves.trimmed().isEmpty())
        restante.SetIndexFieldNames(chaves);
    restante.First();
    grade.Carregar(std::move(restante));
    return removidos;
}
