// Editing a result set: edit/insert buffers, post, cancel, delete and plain appends.
#include "ResultSet.h"

#include "Erro.h"

// Copies the current stored row into m_buffer, so changes stay apart from m_linhas until Post.
// Called while already editing or inserting, it does nothing and keeps the pending buffer as it
// is.
void ResultSet::Edit()
{
    if (m_estado != Estado::Navegando)
        return;
    const size_t linha = linhaAtual();
    // linhaAtual gives SIZE_MAX when no row is current, for example when the view is empty.
    if (linha == SIZE_MAX)
        throw Erro(QStringLiteral("Não há registro para editar."));
    // Rows are stored flat, m_larguraArmazenada values each: with width 3, row 2 spans m_linhas[6]
    // to m_linhas[8].
    m_buffer.assign(m_linhas.begin() + static_cast<std::ptrdiff_t>(linha * m_larguraArmazenada),
                    m_linhas.begin() + static_cast<std::ptrdiff_t>((linha + 1) * m_larguraArmazenada));
    m_estado = Estado::Editando;
}

void ResultSet::Append()
{
    // A pending edit or insert is posted first, so its changes are kept rather than overwritten by
    // the new blank row.
    if (m_estado != Estado::Navegando)
        Post();
    m_buffer.assign(m_larguraArmazenada, QVariant());
    m_estado = Estado::Inserindo;
}

void ResultSet::SetValor(int indice, const QVariant &valor)
{
    if (indice < 0 || indice >= CampoCount())
        throw Erro(QStringLiteral("Índice de campo inválido."));
    // m_indiceArmazenado maps a field index to its stored column; a negative entry marks a
    // calculated field, which has no stored slot.
    const int coluna = m_indiceArmazenado[static_cast<size_t>(indice)];
    if (coluna < 0)
        throw Erro(QStringLiteral("Campo calculado não pode ser alterado: ") + m_campos[static_cast<size_t>(indice)].nome);
    // Setting a value while browsing opens an edit on the current row on its own.
    if (m_estado == Estado::Navegando)
        Edit();
    // The value is converted to the field's type, so the buffer holds the same types as m_linhas.
    m_buffer[static_cast<size_t>(coluna)] = converter(valor, m_campos[static_cast<size_t>(indice)].tipo);
}

void ResultSet::SetValor(const QString &campo, const QVariant &valor) { SetValor(indiceObrigatorio(campo), valor); }

void ResultSet::Post()
{
    if (m_estado == Estado::Navegando)
        return;
    size_t linha;
    if (m_estado == Estado::Inserindo) {
        // The new row's index is the count of rows stored before it; qMax keeps a width of 0 from
        // dividing by zero.
        linha = m_linhas.size() / qMax<size_t>(1, m_larguraArmazenada);
        m_linhas.insert(m_linhas.end(), m_buffer.begin(), m_buffer.end());
    } else {
        linha = linhaAtual();
        std::copy(m_buffer.begin(), m_buffer.end(),
                  m_linhas.begin() + static_cast<std::ptrdiff_t>(linha * m_larguraArmazenada));
    }
    // Read before the state is reset below.
    const bool eraInsercao = m_estado == Estado::Inserindo;
    m_estado = Estado::Navegando;
    m_buffer.clear();
    // A new row, a filter or sort keys can change which rows are visible and in what order, so the
    // view is rebuilt with the posted row kept current. Otherwise only the current position is
    // announced.
    if (eraInsercao || m_filtro || !m_chaves.isEmpty()) {
        reconstruirVisao(linha);
    } else if (aoMudarLinha) {
        aoMudarLinha(m_atual);
    }
}

void ResultSet::Cancel()
{
    m_estado = Estado::Navegando;
    m_buffer.clear();
}

void ResultSet::Delete()
{
    // During an insert the unsaved row lives only in the buffer, so dropping it is the whole
    // delete.
    if (m_estado == Estado::Inserindo) {
        Cancel();
        return;
    }
    // A pending edit is discarded before the stored row is removed.
    Cancel();
    const size_t linha = linhaAtual();
    if (linha == SIZE_MAX)
        return;
    // The view position is kept, so after the rebuild the cursor lands on the row that followed
    // the deleted one.
    const int posicao = m_atual;
    m_linhas.erase(m_linhas.begin() + static_cast<std::ptrdiff_t>(linha * m_larguraArmazenada),
                   m_linhas.begin() + static_cast<std::ptrdiff_t>((linha + 1) * m_larguraArmazenada));
    // Erasing shifts the stored index of every later row, so m_visao, which holds stored indices,
    // must be rebuilt.
    reconstruirVisao();
    SetRecNo(posicao);
}

void ResultSet::AppendRow(const QVariantList &valores)
{
    // valores is indexed by field, calculated fields included, but only stored fields take a slot;
    // a missing value becomes null.
    for (size_t i = 0; i < m_campos.size(); ++i) {
        if (m_indiceArmazenado[i] < 0)
            continue;
        const QVariant v = static_cast<qsizetype>(i) < valores.size() ? valores.at(static_cast<qsizetype>(i)) : QVariant();
        m_linhas.push_back(converter(v, m_campos[i].tipo));
    }
    const size_t linha = m_linhas.size() / qMax<size_t>(1, m_larguraArmazenada) - 1;
    // With a filter or sort keys the new row's place is unknown, so the whole view is rebuilt
    // instead.
    if (m_filtro || !m_chaves.isEmpty()) {
        reconstruirVisao(linha);
        return;
    }
    m_visao.push_back(linha);
    // The cursor moves to the first row only when there was no current row.
    if (m_atual < 0)
        SetRecNo(0);
    avisarEstrutura();
}

// Copies the visible rows in view order into a new ResultSet that has only the stored fields;
// calculated fields are left out.
ResultSet ResultSet::LinhasVisiveis() const
{
    std::vector<Campo> campos;
    for (size_t i = 0; i < m_campos.size(); ++i)
        if (m_indiceArmazenado[i] >= 0)
            campos.push_back(m_campos[i]);
    ResultSet copia(std::move(campos));
    copia.m_linhas.reserve(m_visao.size() * m_larguraArmazenada);
    for (size_t linha : m_visao)
        for (size_t c = 0; c < m_larguraArmazenada; ++c)
            copia.m_linhas.push_back(m_linhas[linha * m_larguraArmazenada + c]);
    copia.reconstruirVisao();
    return copia;
}

void ResultSet::EmptyDataSet()
{
    // A pending edit or insert is dropped first, so no buffer outlives the rows.
    Cancel();
    m_linhas.clear();
    reconstruirVisao();
}
