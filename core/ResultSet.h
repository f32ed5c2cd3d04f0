#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QSqlQuery;

enum class TipoCampo { Texto, Inteiro, Inteiro64, Decimal, Moeda, Booleano, Data, DataHora, Hora };

struct Campo
{
    QString nome;
    TipoCampo tipo = TipoCampo::Texto;
    QString titulo;      // display name; the field name when empty
    int tamanho = 0;     // display width in characters, 0 = free
    bool visivel = true;
    bool calculado = false;

    QString tituloExibido() const { return titulo.isEmpty() ? nome : titulo; }
};

// A listener slot that belongs to one object: a copy starts without listeners and an
// assignment keeps the target's own, so a copied set never notifies its original's views.
template <typename F>
class Ouvinte : public std::function<F>
{
public:
    Ouvinte() = default;
    Ouvinte(const Ouvinte &) : std::function<F>() {}
    Ouvinte(Ouvinte &&) noexcept : std::function<F>() {}
    Ouvinte &operator=(const Ouvinte &) { return *this; }
    Ouvinte &operator=(Ouvinte &&) noexcept { return *this; }
    Ouvinte &operator=(std::function<F> f)
    {
        std::function<F>::operator=(std::move(f));
        return *this;
    }
};

// The in-memory result set: named, typed columns and rows of values, a current row,
// edit/post, a filter, a sort-key list and calculated columns. Every query result that
// crosses from the domain to a window travels in one of these.
//
// A NULL read as text, number or date gives the empty value ("", 0, invalid date).
class ResultSet
{
public:
    using Filtro = std::function<bool(const ResultSet &)>;           // tests the current row
    using Calculo = std::function<QVariant(const ResultSet &)>;      // computes from the current row

    ResultSet() = default;
    explicit ResultSet(std::vector<Campo> campos);

    // Reads every row of an executed query. Column types come from the declared types when
    // given (an empty entry: inferred from the values read), otherwise from the driver.
    static ResultSet DeConsulta(QSqlQuery &consulta, const std::vector<std::optional<TipoCampo>> &tiposDeclarados = {});
    // Rows already read (row-major, one value per field), each converted to its field's type.
    static ResultSet DeValores(std::vector<Campo> campos, std::vector<QVariant> brutos);

    // --- structure
    int CampoCount() const { return static_cast<int>(m_campos.size()); }
    const Campo &CampoEm(int indice) const { return m_campos.at(static_cast<size_t>(indice)); }
    Campo &CampoEm(int indice) { return m_campos.at(static_cast<size_t>(indice)); }
    const std::vector<Campo> &Campos() const { return m_campos; }
    int IndiceCampo(const QString &nome) const;              // case-insensitive, -1 if absent
    bool TemCampo(const QString &nome) const { return IndiceCampo(nome) >= 0; }
    Campo &CampoPorNome(const QString &nome);                // throws when absent
    void AdicionarCampo(const Campo &campo);                 // only while empty of rows
    void AdicionarCalculado(const QString &nome, TipoCampo tipo, Calculo calculo);
    QStringList NomesCampos() const;

    // --- rows (in the current filter and order)
    int RecordCount() const { return static_cast<int>(m_visao.size()); }
    int TotalLinhas() const { return static_cast<int>(m_linhas.size() / qMax<size_t>(1, m_larguraArmazenada)); }
    bool IsEmpty() const { return m_visao.empty(); }
    int RecNo() const { return m_atual; }                     // 0-based, -1 when empty
    void SetRecNo(int posicao);
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }

    // --- values of the current row
    QVariant Valor(const QString &campo) const;
    QVariant Valor(int indice) const;
    QVariant ValorEm(int posicao, int indice) const;          // by visible position
    bool IsNull(const QString &campo) const { return Valor(campo).isNull(); }
    QString AsString(const QString &campo) const;
    int AsInteger(const QString &campo) const;
    qint64 AsInt64(const QString &campo) const;
    double AsFloat(const QString &campo) const;
    bool AsBoolean(const QString &campo) const;
    QDate AsDate(const QString &campo) const;
    QDateTime AsDateTime(const QString &campo) const;

    // --- editing
    enum class Estado { Navegando, Editando, Inserindo };
    Estado EstadoAtual() const { return m_estado; }
    void Edit();
    void Append();                                            // new row at the end, in insert state
    void SetValor(const QString &campo, const QVariant &valor);
    void SetValor(int indice, const QVariant &valor);
    void Post();
    void Cancel();
    void Delete();                                            // removes the current row
    void AppendRow(const QVariantList &valores);              // plain append, in field order
    void EmptyDataSet();

    // --- filter and order
    void SetFiltro(Filtro filtro);                            // an empty function clears it
    bool Filtrado() const { return static_cast<bool>(m_filtro); }
    // Sort keys: field names separated by ";", blanks around names ignored, ascending.
    void SetIndexFieldNames(const QString &chaves);
    QString IndexFieldNames() const { return m_chaves; }

    // A set of the visible rows in their order: the stored fields only, without filter or keys.
    ResultSet LinhasVisiveis() const;

    // Finds the first visible row whose fields equal the values; makes it current.
    bool Locate(const QStringList &campos, const QVariantList &valores);

    // Signals for a model over this set; set by the model, not by domain code.
    Ouvinte<void()> aoMudarEstrutura;  // rows, filter or order changed
    Ouvinte<void(int)> aoMudarLinha;   // one visible row's values changed

private:
    QVariant valorBruto(size_t linha, int indice) const;
    QVariant valorNormalizado(size_t linha, int indice) const;
    QVariant converter(const QVariant &valor, TipoCampo tipo) const;
    size_t linhaAtual() const;
    void reconstruirVisao(size_t manterLinha = SIZE_MAX);
    void ordenarVisao(const std::vector<int> &chaves);
    void reconstruirIndiceNomes();
    int indiceObrigatorio(const QString &nome) const;
    void avisarEstrutura();

    std::vector<Campo> m_campos;
    std::vector<Calculo> m_calculos;          // per field, empty for stored fields
    QHash<QString, int> m_indicePorNome;      // lower-case name -> index
    size_t m_larguraArmazenada = 0;           // stored values per row (fields without calculated)
    std::vector<int> m_indiceArmazenado;      // field index -> stored column, -1 when calculated
    std::vector<QVariant> m_linhas;           // row-major stored values
    std::vector<size_t> m_visao;              // visible rows in order
    int m_atual = -1;
    bool m_eof = true;
    bool m_bof = true;
    Estado m_estado = Estado::Navegando;
    std::vector<QVariant> m_buffer;           // values being edited
    mutable size_t m_linhaAvaliada = SIZE_MAX; // row read by filters and sorts while they run
    Filtro m_filtro;
    QString m_chaves;
};
