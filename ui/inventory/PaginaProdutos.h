#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class ContextoInventario;
class GradeEscopo;
class QGroupBox;
class QLineEdit;
class QPushButton;
class ResultSet;

// The "Produtos" page of the inventory workbench: the product scope of an inventory by
// products (kind 1), also shown for the scope of a daily inventory (kind 3). The list is
// edited here and written by the window's save.
class PaginaProdutos : public QWidget
{
    Q_OBJECT

public:
    explicit PaginaProdutos(ContextoInventario &contexto, QWidget *pai = nullptr);

    // Loads the scope products of the inventory (0: an empty list for a new inventory).
    void Carregar(int pCodInventario);
    // Closes the list and empties the entry boxes.
    void Fechar();
    bool Aberta() const { return m_aberta; }
    // Product codes in list order, for the save.
    QList<qint64> Produtos() const;

    // Position of the window's status list (-1 none, 0 "Aberto", ...): the entry group, the
    // marks and removals are available only at 0.
    void DefinirStatus(int pStatusLista);
    // The insert and delete buttons (offered for inventories by products, not daily ones).
    void DefinirHabilitada(bool pHabilitada);

    // The page's operations, as its controls run them (errors are thrown, not shown).
    void ProcurarProduto();       // leaving "Código" with text
    void InserirProduto();        // the insert button
    void ExcluirMarcados();       // the delete button
    void ExcluirAtual();          // the Delete key in the grid

    GradeEscopo &Grade() { return *m_grade; }
    ResultSet &Lista();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montar();
    ResultSet listaVazia() const;
    void limparCaixas();
    bool edicaoPermitida() const { return m_status == 0; }
    void executar(const std::function<void()> &acao);

    ContextoInventario &m_contexto;
    QGroupBox *m_grupo = nullptr;
    QLineEdit *m_edtCodigo = nullptr;
    QLineEdit *m_edtProduto = nullptr;
    QLineEdit *m_edtEndereco = nullptr;
    QLineEdit *m_edtFabricante = nullptr;
    QPushButton *m_btnInserir = nullptr;
    QPushButton *m_btnExcluir = nullptr;
    GradeEscopo *m_grade = nullptr;
    bool m_aberta = false;
    int m_status = -1;
    bool m_habilitada = true;
    QString m_codigoEncontrado; // the code box text that the last lookup confirmed
};
