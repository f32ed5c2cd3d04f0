#pragma once

#include "ResultSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QSet>

#include <functional>
#include <vector>

// How one row (or cell) is drawn: empty colours keep the grid's own.
struct EstiloLinha
{
    QColor fundo;
    QColor texto;
    bool negrito = false;
    bool semTexto = false; // the value is not shown (a cell with nothing to say yet)
};

// The one Qt model over a ResultSet. It owns the set (Dados()); columns are the visible
// fields in field order, captioned with Campo::tituloExibido(); rows are the set's rows in
// its current filter and order. Purely virtual: nothing is copied per row, so 100 000 rows
// cost nothing until they are drawn.
//
// Replace the whole set with Carregar: assigning to Dados() would drop the notifications
// that keep the grid in step. Changes made through Dados() (filter, order, edits, rows
// added or deleted) reach the grid by themselves. After changing a field's visibility or
// caption call AtualizarColunas.
class ModeloResultSet : public QAbstractTableModel
{
    Q_OBJECT

public:
    using Coloracao = std::function<EstiloLinha(const ResultSet &cds, int posicao)>;
    // Refines the row's style for one field's cell (a column's own background, a text colour
    // by value, a value not shown).
    using EstiloCelula = std::function<void(const ResultSet &cds, int posicao, const QString &campo, EstiloLinha &estilo)>;

    explicit ModeloResultSet(QObject *pai = nullptr);
    ~ModeloResultSet() override;

    ResultSet &Dados() { return m_cds; }
    const ResultSet &Dados() const { return m_cds; }
    void Carregar(ResultSet cds);
    void AtualizarColunas();

    // Field index of a column, -1 when out of range; column of a field, -1 when hidden.
    int CampoDaColuna(int coluna) const;
    int ColunaDoCampo(const QString &campo) const;
    // Name of the field shown in a column (empty when out of range).
    QString NomeDaColuna(int coluna) const;

    // A 0/1 field shown as a check mark (drawn by the grid) and toggled by InverterMarcacao.
    void DefinirMarcacao(const QString &campo, bool marcacao = true);
    bool EhMarcacao(int coluna) const;
    // Toggles the mark of one row (it becomes the current row).
    void InverterMarcacao(int linha, int coluna);

    // Fields typed over in the grid.
    void DefinirEditavel(const QString &campo, bool editavel = true);

    // Row colouring hook, asked for each row drawn.
    void DefinirColoracao(Coloracao coloracao);
    void DefinirEstiloCelula(EstiloCelula estilo);
    // The style a cell is drawn with (row colouring refined by the cell hook).
    EstiloLinha EstiloDe(const QModelIndex &indice) const;

    // Text of a value as the grid shows it (Brazilian formats).
    static QString TextoExibido(const QVariant &valor, TipoCampo tipo);

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel = Qt::EditRole) override;

Q_SIGNALS:
    // A new set is being loaded (Carregar); estruturaAlterada follows.
    void dadosNovos();
    // Rows, filter or order changed and the model was reset.
    void estruturaAlterada();

private:
    void instalarAvisos();
    void reiniciar();

    ResultSet m_cds;
    std::vector<int> m_colunas; // column -> field index
    QStringList m_nomesColunas; // column -> field name, as last shown
    std::vector<bool> m_colunaMarcacao;
    std::vector<bool> m_colunaEditavel;
    QSet<QString> m_marcacoes;  // lower-case field names
    QSet<QString> m_editaveis;
    Coloracao m_coloracao;
    EstiloCelula m_estiloCelula;
};
