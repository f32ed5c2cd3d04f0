// Filter, sort keys and finding rows of a result set.
#include "ResultSet.h"

#include <algorithm>

namespace {

// Nulls sort before every value and two nulls are equal. Otherwise the comparison is chosen by a's
// type alone.
int compararVariantes(const QVariant &a, const QVariant &b)
{
    const bool na = a.isNull(), nb = b.isNull();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (a.typeId()) {
    case QMetaType::QString:
        // Texts compare without regard to case.
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    case QMetaType::Int:
    case QMetaType::LongLong:
    // Int, LongLong and Bool compare as 64-bit integers, so true equals 1.
    case QMetaType::Bool: {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        // For other types an unordered result, such as with unrelated types, counts as equal.
        const QPartialOrdering ordem = QVariant::compare(a, b);
        if (ordem == QPartialOrdering::Less)
            return -1;
        if (ordem == QPartialOrdering::Greater)
            return 1;
        return 0;
    }
    }
}

}

// --- filter and order

void ResultSet::SetFiltro(Filtro filtro)
{
    // A pending edit or insert is stored first, because the rebuild reads only m_linhas.
    Post();
    m_filtro = std::move(filtro);
    // The current stored row stays current if it passes the new filter; otherwise the cursor goes
    // to the first row.
    reconstruirVisao(linhaAtual());
}

void ResultSet::SetIndexFieldNames(const QString &chaves)
{
    Post();
    // Each key name is looked up before m_chaves is replaced.
    for (const QString &parte : chaves.split(u';', Qt::SkipEmptyParts))
        if (!parte.trimmed().isEmpty())
            indiceObrigatorio(parte.trimmed());
    m_chaves = chaves;
    reconstruirVisao(linhaAtual());
}

// Each key is read once per row (a calculated field is computed once, not at every comparison)
// and texts are compared without going through QVariant.
namespace {

// One sort key read once for every visible row, in the cheapest form its values allow:
// case-folded texts (compared as plain UTF-16), whole numbers, or the values themselves.
// NULL sorts first, as compararVariantes has it.
class ChaveOrdenacao
{
public:
    // Chooses the form from the non-null values: Texto only if each is a QString, Inteiro only if
    // each is Int, LongLong or Bool, otherwise the values themselves.
    explicit ChaveOrdenacao(std::vector<QVariant> valores) : m_valores(std::move(valores))
    {
        bool textos = true, inteiros = true;
        m_nulo.reserve(m_valores.size());
        for (const QVariant &v : m_valores) {
            m_nulo.push_back(v.isNull());
            if (v.isNull())
                continue;
            const int tipo = v.typeId();
            textos = textos && tipo == QMetaType::QString;
            inteiros = inteiros && (tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::Bool);
        }
        if (textos) {
            m_forma = Forma::Texto;
            m_textos.reserve(m_valores.size());
            for (const QVariant &v : m_valores)
                m_textos.push_back(v.toString().toCaseFolded());
        } else if (inteiros) {
            m_forma = Forma::Inteiro;
            m_inteiros.reserve(m_valores.size());
            for (const QVariant &v : m_valores)
                m_inteiros.push_back(v.toLongLong());
        }
    }

    // a and b are positions in the view, not stored row indices. Nulls are settled before any form
    // is used.
    int Comparar(size_t a, size_t b) const
    {
        if (m_nulo[a] || m_nulo[b])
            return m_nulo[a] == m_nulo[b] ? 0 : (m_nulo[a] ? -1 : 1);
        switch (m_forma) {
        case Forma::Texto:
            return m_textos[a].compare(m_textos[b]);
        case Forma::Inteiro:
            return m_inteiros[a] < m_inteiros[b] ? -1 : (m_inteiros[a] > m_inteiros[b] ? 1 : 0);
        case Forma::Valor:
            break;
        }
        return compararVariantes(m_valores[a], m_valores[b]);
    }

private:
    enum class Forma { Texto, Inteiro, Valor };
    Forma m_forma = Forma::Valor;
    std::vector<QVariant> m_valores;
    std::vector<char> m_nulo;
    std::vector<QString> m_textos;
    std::vector<qint64> m_inteiros;
};

}

// Reads each key once per visible row, sorts the view positions, then maps them back to stored
// rows. With view [4, 1, 7] and ordem [2, 0, 1], the new view is [7, 4, 1].
void ResultSet::ordenarVisao(const std::vector<int> &chaves)
{
    std::vector<ChaveOrdenacao> lidas;
    lidas.reserve(chaves.size());
    for (int chave : chaves) {
        std::vector<QVariant> valores;
        valores.reserve(m_visao.size());
        for (size_t linha : m_visao)
            valores.push_back(valorBruto(linha, chave));
        lidas.emplace_back(std::move(valores));
    }
    std::vector<size_t> ordem(m_visao.size());
    for (size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = i;
    // stable_sort keeps rows with equal keys in their earlier order; keys are tried in turn until
    // one differs.
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) {
        for (const ChaveOrdenacao &chave : lidas)
            if (const int c = chave.Comparar(a, b); c != 0)
                return c < 0;
        return false;
    });
    std::vector<size_t> visao(m_visao.size());
    for (size_t i = 0; i < ordem.size(); ++i)
        visao[i] = m_visao[ordem[i]];
    m_visao = std::move(visao);
}

void ResultSet::reconstruirVisao(size_t manterLinha)
{
    // A width of 0 means no rows, with no division by zero.
    const size_t total = m_larguraArmazenada ? m_linhas.size() / m_larguraArmazenada : 0;
    m_visao.clear();
    m_visao.reserve(total);
    for (size_t linha = 0; linha < total; ++linha) {
        if (m_filtro) {
            // m_linhaAvaliada tells the filter which stored row it is judging. It is reset even
            // when the filter throws, so it never stays set after the loop.
            m_linhaAvaliada = linha;
            bool passa = false;
            try {
                passa = m_filtro(*this);
            } catch (...) {
                m_linhaAvaliada = SIZE_MAX;
                throw;
            }
            m_linhaAvaliada = SIZE_MAX;
            if (!passa)
                continue;
        }
        m_visao.push_back(linha);
    }
    std::vector<int> chaves;
    // Key names are looked up again on each rebuild.
    for (const QString &parte : m_chaves.split(u';', Qt::SkipEmptyParts))
        if (!parte.trimmed().isEmpty())
            chaves.push_back(indiceObrigatorio(parte.trimmed()));
    if (!chaves.empty())
        ordenarVisao(chaves);
    // Position 0 is used when no row is asked to stay current or that row did not pass the filter.
    int posicao = 0;
    if (manterLinha != SIZE_MAX) {
        const auto it = std::find(m_visao.begin(), m_visao.end(), manterLinha);
        if (it != m_visao.end())
            posicao = static_cast<int>(it - m_visao.begin());
    }
    SetRecNo(posicao);
    // Listeners are told the structure changed after the cursor is placed.
    avisarEstrutura();
}

void ResultSet::avisarEstrutura()
{
    if (aoMudarEstrutura)
        aoMudarEstrutura();
}

// Searches the view in its order and stops at the first row whose fields all match.
bool ResultSet::Locate(const QStringList &campos, const QVariantList &valores)
{
    std::vector<int> indices;
    for (const QString &c : campos)
        indices.push_back(indiceObrigatorio(c));
    for (size_t p = 0; p < m_visao.size(); ++p) {
        bool igual = true;
        for (size_t k = 0; k < indices.size() && igual; ++k) {
            // A missing value is compared as null. The searched value is converted to the field's
            // type first, so the text "5" matches the integer 5.
            const QVariant procurado = static_cast<qsizetype>(k) < valores.size() ? valores.at(static_cast<qsizetype>(k)) : QVariant();
            igual = compararVariantes(valorBruto(m_visao[p], indices[k]),
                                      converter(procurado, m_campos[static_cast<size_t>(indices[k])].tipo))
                    == 0;
        }
        if (igual) {
            // The cursor moves only when a row matches.
            SetRecNo(static_cast<int>(p));
            return true;
        }
    }
    return false;
}
