/*
 * The fields in m_campos have matching entries in m_calculos and m_indiceArmazenado; stored values
 * sit in the flat row-major vector m_linhas, m_larguraArmazenada values per row. m_visao maps
 * visible positions to stored rows, and m_atual is a position in m_visao, not a stored row. A
 * calculated field runs its Calculo against the current row, which valorBruto temporarily
 * redirects through m_linhaAvaliada. During edit or insert, stored fields are read from m_buffer.
 */
#include "ResultSet.h"

#include "Erro.h"

ResultSet::ResultSet(std::vector<Campo> campos)
{
    // Goes through AdicionarCampo, so the constructor applies the same duplicate check and
    // stored-column numbering.
    for (const Campo &c : campos)
        AdicionarCampo(c);
}

void ResultSet::AdicionarCampo(const Campo &campo)
{
    // A new stored column changes the row width, which would shift every row-major offset in
    // m_linhas.
    if (!m_linhas.empty())
        throw Erro(QStringLiteral("Campos só podem ser acrescentados a um conjunto vazio."));
    if (TemCampo(campo.nome))
        throw Erro(QStringLiteral("Campo duplicado: ") + campo.nome);
    m_campos.push_back(campo);
    m_calculos.emplace_back();
    // Stored fields get consecutive columns and calculated ones get -1: fields A, B (calculated),
    // C map to 0, -1, 1, with width 2.
    m_indiceArmazenado.push_back(campo.calculado ? -1 : static_cast<int>(m_larguraArmazenada++));
    reconstruirIndiceNomes();
}

// Allowed with rows present, since a calculated field adds no stored column and the width stays
// the same.
void ResultSet::AdicionarCalculado(const QString &nome, TipoCampo tipo, Calculo calculo)
{
    if (TemCampo(nome))
        throw Erro(QStringLiteral("Campo duplicado: ") + nome);
    Campo c;
    c.nome = nome;
    c.tipo = tipo;
    c.calculado = true;
    m_campos.push_back(c);
    m_calculos.push_back(std::move(calculo));
    m_indiceArmazenado.push_back(-1);
    reconstruirIndiceNomes();
}

void ResultSet::reconstruirIndiceNomes()
{
    m_indicePorNome.clear();
    for (size_t i = 0; i < m_campos.size(); ++i)
        m_indicePorNome.insert(m_campos[i].nome.toLower(), static_cast<int>(i));
}

QStringList ResultSet::NomesCampos() const
{
    QStringList nomes;
    for (const Campo &c : m_campos)
        nomes << c.nome;
    return nomes;
}

// Blanks around the name and its case are ignored: " lote " finds the field "LOTE".
int ResultSet::IndiceCampo(const QString &nome) const { return m_indicePorNome.value(nome.trimmed().toLower(), -1); }

int ResultSet::indiceObrigatorio(const QString &nome) const
{
    const int i = IndiceCampo(nome);
    if (i < 0)
        throw Erro(QStringLiteral("Campo não encontrado: ") + nome);
    return i;
}

Campo &ResultSet::CampoPorNome(const QString &nome) { return m_campos[static_cast<size_t>(indiceObrigatorio(nome))]; }

size_t ResultSet::linhaAtual() const
{
    // While a filter, sort or calculation is evaluating a row, that row stands in for the current
    // one.
    if (m_linhaAvaliada != SIZE_MAX)
        return m_linhaAvaliada;
    if (m_atual < 0 || static_cast<size_t>(m_atual) >= m_visao.size())
        return SIZE_MAX;
    return m_visao[static_cast<size_t>(m_atual)];
}

QVariant ResultSet::valorBruto(size_t linha, int indice) const
{
    const int coluna = m_indiceArmazenado[static_cast<size_t>(indice)];
    // Calculated field: m_linhaAvaliada is pointed at linha so that Valor calls inside the Calculo
    // read this row. It is restored afterwards, also on an exception, so nested calculations
    // return to the outer row. A field without a Calculo gives NULL.
    if (coluna < 0) {
        const size_t anterior = m_linhaAvaliada;
        m_linhaAvaliada = linha;
        QVariant v;
        try {
            v = m_calculos[static_cast<size_t>(indice)] ? m_calculos[static_cast<size_t>(indice)](*this) : QVariant();
        } catch (...) {
            m_linhaAvaliada = anterior;
            throw;
        }
        m_linhaAvaliada = anterior;
        return v;
    }
    // Offset = row × width + column: row 2, column 1, width 3 gives index 7.
    return m_linhas[linha * m_larguraArmazenada + static_cast<size_t>(coluna)];
}

QVariant ResultSet::valorNormalizado(size_t linha, int indice) const { return valorBruto(linha, indice); }

QVariant ResultSet::Valor(int indice) const
{
    if (indice < 0 || indice >= CampoCount())
        throw Erro(QStringLiteral("Índice de campo inválido."));
    // While editing or inserting, stored fields come from the edit buffer; calculated fields still
    // read the stored row. During an evaluation, the evaluated row is read instead.
    if (m_estado != Estado::Navegando && m_linhaAvaliada == SIZE_MAX) {
        const int coluna = m_indiceArmazenado[static_cast<size_t>(indice)];
        if (coluna >= 0)
            return m_buffer[static_cast<size_t>(coluna)];
    }
    const size_t linha = linhaAtual();
    // With no current row (an empty view), every field reads as NULL.
    if (linha == SIZE_MAX)
        return QVariant();
    return valorNormalizado(linha, indice);
}

QVariant ResultSet::Valor(const QString &campo) const { return Valor(indiceObrigatorio(campo)); }

QVariant ResultSet::ValorEm(int posicao, int indice) const
{
    // An out-of-range position gives NULL instead of throwing.
    if (posicao < 0 || static_cast<size_t>(posicao) >= m_visao.size())
        return QVariant();
    return valorNormalizado(m_visao[static_cast<size_t>(posicao)], indice);
}

QString ResultSet::AsString(const QString &campo) const
{
    const QVariant v = Valor(campo);
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        // Dates are formatted as dd/MM/yyyy and date-times as dd/MM/yyyy hh:mm:ss; any other type
        // uses QVariant's own text.
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
        return v.toString();
    }
}
int ResultSet::AsInteger(const QString &campo) const { return Valor(campo).toInt(); }
qint64 ResultSet::AsInt64(const QString &campo) const { return Valor(campo).toLongLong(); }
double ResultSet::AsFloat(const QString &campo) const { return Valor(campo).toDouble(); }
bool ResultSet::AsBoolean(const QString &campo) const { return Valor(campo).toBool(); }
QDate ResultSet::AsDate(const QString &campo) const
{
    const QVariant v = Valor(campo);
    // A date-time read as a date keeps its date part; a date read as a date-time gets midnight.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}
QDateTime ResultSet::AsDateTime(const QString &campo) const
{
    const QVariant v = Valor(campo);
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

// --- navigation

void ResultSet::SetRecNo(int posicao)
{
    // An empty view has no current row: RecNo is -1 and both Eof and Bof are set.
    if (m_visao.empty()) {
        m_atual = -1;
        m_eof = m_bof = true;
        return;
    }
    // Out-of-range positions are clamped: SetRecNo(10) with 3 rows lands on position 2, and -5
    // lands on 0.
    m_atual = std::clamp(posicao, 0, RecordCount() - 1);
    m_eof = m_bof = false;
}

void ResultSet::First()
{
    SetRecNo(0);
    // Bof is set after the move because SetRecNo clears it. Eof stays false unless the view is
    // empty.
    m_bof = true;
    m_eof = m_visao.empty();
}

void ResultSet::Next()
{
    // On the last row Next sets Eof without moving, so a First-then-Next loop that stops at Eof
    // visits each row once.
    if (m_visao.empty() || m_atual >= RecordCount() - 1) {
        m_eof = true;
        return;
    }
    ++m_atual;
    m_bof = false;
}

void ResultSet::Prior()
{
    // Mirrors Next: on the first row Prior sets Bof and stays put.
    if (m_visao.empty() || m_atual <= 0) {
        m_bof = true;
        return;
    }
    --m_atual;
    m_eof = false;
}

void ResultSet::Last()
{
    // On an empty view RecordCount() - 1 is -1, and SetRecNo's empty branch handles it first. Eof
    // is then set in both cases.
    SetRecNo(RecordCount() - 1);
    m_eof = true;
}
