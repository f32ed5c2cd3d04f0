#include "ResultSet.h"

#include "Erro.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

// Without TZ, glibc checks the time zone file again on every local-time conversion; a list of
// 100 000 rows converts one timestamp per value. Pinning TZ to the system's zone keeps the
// same zone and makes loading such lists many times faster.
[[maybe_unused]] const bool fusoFixado = [] {
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    return true;
}();

TipoCampo tipoDoMetaTipo(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TipoCampo::Inteiro;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return TipoCampo::Inteiro64;
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoCampo::Decimal;
    case QMetaType::Bool:
        return TipoCampo::Booleano;
    case QMetaType::QDate:
        return TipoCampo::Data;
    case QMetaType::QDateTime:
        return TipoCampo::DataHora;
    case QMetaType::QTime:
        return TipoCampo::Hora;
    default:
        return TipoCampo::Texto;
    }
}

// Reads "yyyy-MM-dd", "yyyy-MM-dd hh:mm", "yyyy-MM-dd hh:mm:ss" and "yyyy-MM-dd hh:mm:ss.zzz"
// (a "T" in place of the blank too). Hand-written: it runs once per value of large lists.
QDateTime textoParaDataHora(const QString &texto)
{
    const QString t = texto.trimmed();
    const auto digitos = [&t](qsizetype inicio, qsizetype quantos, int &valor) {
        if (inicio + quantos > t.size())
            return false;
        valor = 0;
        for (qsizetype i = inicio; i < inicio + quantos; ++i) {
            const char16_t c = t.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            valor = valor * 10 + (c - u'0');
        }
        return true;
    };
    int ano, mes, dia;
    if (t.size() < 10 || t.at(4) != u'-' || t.at(7) != u'-' || !digitos(0, 4, ano) || !digitos(5, 2, mes)
        || !digitos(8, 2, dia))
        return QDateTime();
    const QDate data(ano, mes, dia);
    if (!data.isValid())
        return QDateTime();
    int hora = 0, minuto = 0, segundo = 0, ms = 0;
    if (t.size() > 10) {
        if ((t.at(10) != u' ' && t.at(10) != u'T') || !digitos(11, 2, hora) || t.size() < 16 || t.at(13) != u':' || !digitos(14, 2, minuto))
            return QDateTime();
        if (t.size() > 16 && (t.at(16) != u':' || !digitos(17, 2, segundo)))
            return QDateTime();
        if (t.size() > 19) {
            if (t.at(19) != u'.')
                return QDateTime();
            qsizetype n = qMin<qsizetype>(t.size() - 20, 3);
            if (n <= 0 || !digitos(20, n, ms))
                return QDateTime();
            for (; n < 3; ++n)
                ms *= 10;
        }
    }
    const QTime hora_(hora, minuto, segundo, ms);
    if (!hora_.isValid())
        return QDateTime();
    return QDateTime(data, hora_);
}

int compararVariantes(const QVariant &a, const QVariant &b)
{
    const bool na = a.isNull(), nb = b.isNull();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (a.typeId()) {
    case QMetaType::QString:
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool: {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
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

ResultSet::ResultSet(std::vector<Campo> campos)
{
    for (const Campo &c : campos)
        AdicionarCampo(c);
}

namespace {

TipoCampo inferirTipo(const std::vector<QVariant> &brutos, size_t largura, size_t coluna)
{
    static const QRegularExpression data(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression dataHora(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,6})?)?$"));
    bool algum = false, inteiros = true, numeros = true, datas = true, datasHoras = true;
    for (size_t i = coluna; i < brutos.size(); i += largura) {
        const QVariant &v = brutos[i];
        if (v.isNull())
            continue;
        algum = true;
        const int id = v.typeId();
        const bool ehInteiro = id == QMetaType::LongLong || id == QMetaType::Int;
        const bool ehNumero = ehInteiro || id == QMetaType::Double;
        inteiros = inteiros && ehInteiro;
        numeros = numeros && ehNumero;
        if (ehNumero) {
            datas = datasHoras = false;
            continue;
        }
        const QString t = v.toString();
        datas = datas && data.match(t).hasMatch();
        datasHoras = datasHoras && dataHora.match(t).hasMatch();
    }
    if (!algum)
        return TipoCampo::Texto;
    if (inteiros)
        return TipoCampo::Inteiro64;
    if (numeros)
        return TipoCampo::Decimal;
    if (datas)
        return TipoCampo::Data;
    if (datasHoras)
        return TipoCampo::DataHora;
    return TipoCampo::Texto;
}

}

ResultSet ResultSet::DeConsulta(QSqlQuery &consulta, const std::vector<std::optional<TipoCampo>> &tiposDeclarados)
{
    const QSqlRecord registro = consulta.record();
    const int n = registro.count();
    std::vector<QVariant> brutos;
    while (consulta.next())
        for (int i = 0; i < n; ++i)
            brutos.push_back(consulta.value(i));

    std::vector<Campo> campos;
    campos.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        Campo c;
        c.nome = registro.fieldName(i);
        if (tiposDeclarados.empty())
            c.tipo = tipoDoMetaTipo(registro.field(i).metaType().id());
        else if (k < tiposDeclarados.size() && tiposDeclarados[k])
            c.tipo = *tiposDeclarados[k];
        else
            c.tipo = inferirTipo(brutos, static_cast<size_t>(n), k);
        campos.push_back(c);
    }
    return DeValores(std::move(campos), std::move(brutos));
}

ResultSet ResultSet::DeValores(std::vector<Campo> campos, std::vector<QVariant> brutos)
{
    const size_t n = campos.size();
    ResultSet rs(std::move(campos));
    rs.m_linhas.reserve(brutos.size());
    for (size_t i = 0; i < brutos.size(); ++i)
        rs.m_linhas.push_back(rs.converter(brutos[i], rs.m_campos[i % n].tipo));
    rs.reconstruirVisao();
    return rs;
}

QVariant ResultSet::converter(const QVariant &valor, TipoCampo tipo) const
{
    if (valor.isNull() || !valor.isValid())
        return QVariant();
    switch (tipo) {
    case TipoCampo::Texto:
        return valor.typeId() == QMetaType::QString ? valor : QVariant(valor.toString());
    case TipoCampo::Inteiro:
        return QVariant(valor.toInt());
    case TipoCampo::Inteiro64:
        return QVariant(valor.toLongLong());
    case TipoCampo::Decimal:
    case TipoCampo::Moeda:
        return QVariant(valor.toDouble());
    case TipoCampo::Booleano:
        return QVariant(valor.toBool());
    case TipoCampo::Data:
        if (valor.typeId() == QMetaType::QDate)
            return valor;
        if (valor.typeId() == QMetaType::QDateTime)
            return QVariant(valor.toDateTime().date());
        {
            const QDateTime dt = textoParaDataHora(valor.toString());
            return dt.isValid() ? QVariant(dt.date()) : QVariant();
        }
    case TipoCampo::DataHora:
        if (valor.typeId() == QMetaType::QDateTime)
            return valor;
        if (valor.typeId() == QMetaType::QDate)
            return QVariant(QDateTime(valor.toDate(), QTime(0, 0)));
        {
            const QDateTime dt = textoParaDataHora(valor.toString());
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
    case TipoCampo::Hora:
        if (valor.typeId() == QMetaType::QTime)
            return valor;
        return QVariant(QTime::fromString(valor.toString().left(8), QStringLiteral("hh:mm:ss")));
    }
    return valor;
}

void ResultSet::AdicionarCampo(const Campo &campo)
{
    if (!m_linhas.empty())
        throw Erro(QStringLiteral("Campos só podem ser acrescentados a um conjunto vazio."));
    if (TemCampo(campo.nome))
        throw Erro(QStringLiteral("Campo duplicado: ") + campo.nome);
    m_campos.push_back(campo);
    m_calculos.emplace_back();
    m_indiceArmazenado.push_back(campo.calculado ? -1 : static_cast<int>(m_larguraArmazenada++));
    reconstruirIndiceNomes();
}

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
    if (m_linhaAvaliada != SIZE_MAX)
        return m_linhaAvaliada;
    if (m_atual < 0 || static_cast<size_t>(m_atual) >= m_visao.size())
        return SIZE_MAX;
    return m_visao[static_cast<size_t>(m_atual)];
}

QVariant ResultSet::valorBruto(size_t linha, int indice) const
{
    const int coluna = m_indiceArmazenado[static_cast<size_t>(indice)];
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
    return m_linhas[linha * m_larguraArmazenada + static_cast<size_t>(coluna)];
}

QVariant ResultSet::valorNormalizado(size_t linha, int indice) const { return valorBruto(linha, indice); }

QVariant ResultSet::Valor(int indice) const
{
    if (indice < 0 || indice >= CampoCount())
        throw Erro(QStringLiteral("Índice de campo inválido."));
    if (m_estado != Estado::Navegando && m_linhaAvaliada == SIZE_MAX) {
        const int coluna = m_indiceArmazenado[static_cast<size_t>(indice)];
        if (coluna >= 0)
            return m_buffer[static_cast<size_t>(coluna)];
    }
    const size_t linha = linhaAtual();
    if (linha == SIZE_MAX)
        return QVariant();
    return valorNormalizado(linha, indice);
}

QVariant ResultSet::Valor(const QString &campo) const { return Valor(indiceObrigatorio(campo)); }

QVariant ResultSet::ValorEm(int posicao, int indice) const
{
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
    if (m_visao.empty()) {
        m_atual = -1;
        m_eof = m_bof = true;
        return;
    }
    m_atual = std::clamp(posicao, 0, RecordCount() - 1);
    m_eof = m_bof = false;
}

void ResultSet::First()
{
    SetRecNo(0);
    m_bof = true;
    m_eof = m_visao.empty();
}

void ResultSet::Next()
{
    if (m_visao.empty() || m_atual >= RecordCount() - 1) {
        m_eof = true;
        return;
    }
    ++m_atual;
    m_bof = false;
}

void ResultSet::Prior()
{
    if (m_visao.empty() || m_atual <= 0) {
        m_bof = true;
        return;
    }
    --m_atual;
    m_eof = false;
}

void ResultSet::Last()
{
    SetRecNo(RecordCount() - 1);
    m_eof = true;
}

// --- editing

void ResultSet::Edit()
{
    if (m_estado != Estado::Navegando)
        return;
    const size_t linha = linhaAtual();
    if (linha == SIZE_MAX)
        throw Erro(QStringLiteral("Não há registro para editar."));
    m_buffer.assign(m_linhas.begin() + static_cast<std::ptrdiff_t>(linha * m_larguraArmazenada),
                    m_linhas.begin() + static_cast<std::ptrdiff_t>((linha + 1) * m_larguraArmazenada));
    m_estado = Estado::Editando;
}

void ResultSet::Append()
{
    if (m_estado != Estado::Navegando)
        Post();
    m_buffer.assign(m_larguraArmazenada, QVariant());
    m_estado = Estado::Inserindo;
}

void ResultSet::SetValor(int indice, const QVariant &valor)
{
    if (indice < 0 || indice >= CampoCount())
        throw Erro(QStringLiteral("Índice de campo inválido."));
    const int coluna = m_indiceArmazenado[static_cast<size_t>(indice)];
    if (coluna < 0)
        throw Erro(QStringLiteral("Campo calculado não pode ser alterado: ") + m_campos[static_cast<size_t>(indice)].nome);
    if (m_estado == Estado::Navegando)
        Edit();
    m_buffer[static_cast<size_t>(coluna)] = converter(valor, m_campos[static_cast<size_t>(indice)].tipo);
}

void ResultSet::SetValor(const QString &campo, const QVariant &valor) { SetValor(indiceObrigatorio(campo), valor); }

void ResultSet::Post()
{
    if (m_estado == Estado::Navegando)
        return;
    size_t linha;
    if (m_estado == Estado::Inserindo) {
        linha = m_linhas.size() / qMax<size_t>(1, m_larguraArmazenada);
        m_linhas.insert(m_linhas.end(), m_buffer.begin(), m_buffer.end());
    } else {
        linha = linhaAtual();
        std::copy(m_buffer.begin(), m_buffer.end(),
                  m_linhas.begin() + static_cast<std::ptrdiff_t>(linha * m_larguraArmazenada));
    }
    const bool eraInsercao = m_estado == Estado::Inserindo;
    m_estado = Estado::Navegando;
    m_buffer.clear();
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
    if (m_estado == Estado::Inserindo) {
        Cancel();
        return;
    }
    Cancel();
    const size_t linha = linhaAtual();
    if (linha == SIZE_MAX)
        return;
    const int posicao = m_atual;
    m_linhas.erase(m_linhas.begin() + static_cast<std::ptrdiff_t>(linha * m_larguraArmazenada),
                   m_linhas.begin() + static_cast<std::ptrdiff_t>((linha + 1) * m_larguraArmazenada));
    reconstruirVisao();
    SetRecNo(posicao);
}

void ResultSet::AppendRow(const QVariantList &valores)
{
    for (size_t i = 0; i < m_campos.size(); ++i) {
        if (m_indiceArmazenado[i] < 0)
            continue;
        const QVariant v = static_cast<qsizetype>(i) < valores.size() ? valores.at(static_cast<qsizetype>(i)) : QVariant();
        m_linhas.push_back(converter(v, m_campos[i].tipo));
    }
    const size_t linha = m_linhas.size() / qMax<size_t>(1, m_larguraArmazenada) - 1;
    if (m_filtro || !m_chaves.isEmpty()) {
        reconstruirVisao(linha);
        return;
    }
    m_visao.push_back(linha);
    if (m_atual < 0)
        SetRecNo(0);
    avisarEstrutura();
}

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
    Cancel();
    m_linhas.clear();
    reconstruirVisao();
}

// --- filter and order

void ResultSet::SetFiltro(Filtro filtro)
{
    Post();
    m_filtro = std::move(filtro);
    reconstruirVisao(linhaAtual());
}

void ResultSet::SetIndexFieldNames(const QString &chaves)
{
    Post();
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
    const size_t total = m_larguraArmazenada ? m_linhas.size() / m_larguraArmazenada : 0;
    m_visao.clear();
    m_visao.reserve(total);
    for (size_t linha = 0; linha < total; ++linha) {
        if (m_filtro) {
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
    for (const QString &parte : m_chaves.split(u';', Qt::SkipEmptyParts))
        if (!parte.trimmed().isEmpty())
            chaves.push_back(indiceObrigatorio(parte.trimmed()));
    if (!chaves.empty())
        ordenarVisao(chaves);
    int posicao = 0;
    if (manterLinha != SIZE_MAX) {
        const auto it = std::find(m_visao.begin(), m_visao.end(), manterLinha);
        if (it != m_visao.end())
            posicao = static_cast<int>(it - m_visao.begin());
    }
    SetRecNo(posicao);
    avisarEstrutura();
}

void ResultSet::avisarEstrutura()
{
    if (aoMudarEstrutura)
        aoMudarEstrutura();
}

bool ResultSet::Locate(const QStringList &campos, const QVariantList &valores)
{
    std::vector<int> indices;
    for (const QString &c : campos)
        indices.push_back(indiceObrigatorio(c));
    for (size_t p = 0; p < m_visao.size(); ++p) {
        bool igual = true;
        for (size_t k = 0; k < indices.size() && igual; ++k) {
            const QVariant procurado = static_cast<qsizetype>(k) < valores.size() ? valores.at(static_cast<qsizetype>(k)) : QVariant();
            igual = compararVariantes(valorBruto(m_visao[p], indices[k]),
                                      converter(procurado, m_campos[static_cast<size_t>(indices[k])].tipo))
                    == 0;
        }
        if (igual) {
            SetRecNo(static_cast<int>(p));
            return true;
        }
    }
    return false;
}
