#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class BotaoImagem;
class ContextoInventario;
class GradeEscopo;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class ResultSet;
class RotuloLink;

// The "Endereços" page of the inventory workbench: the address scope of a geographic
// inventory (kind 2). Available addresses are chosen by range, sector and level parity and
// moved into the scope list, which the window's save writes; removing addresses from the
// scope is saved by the window at once (enderecosRemovidos).
class PaginaEnderecos : public QWidget
{
    Q_OBJECT

public:
    explicit PaginaEnderecos(ContextoInventario &contexto, QWidget *pai = nullptr);

    // Loads the scope addresses of the inventory (0: an empty scope for a new inventory).
    void Carregar(int pCodInventario);
    // ListarEnderecosDisponiveis: for a geographic inventory the addresses still free on the
    // header's date, with their count in the window's status text; then every sector, unmarked.
    void ListarEnderecosDisponiveis();
    // Closes the scope and the available list and empties the range boxes.
    void Fechar();
    bool Aberta() const { return m_aberta; }
    // Scope address names in list order, for the save.
    QStringList Enderecos() const;
    bool EnderecoNoEscopo(const QString &pLocalizacao) const;

    // Position of the window's status list (-1 none, 0 "Aberto", ...): the range group, the
    // marks, insertion and removal are available only at 0.
    void DefinirStatus(int pStatusLista);
    // Number of address levels offered for parity (the first xLenMasc level images).
    void DefinirNiveis(int xLenMasc);

    // The page's operations, as its controls run them (errors are thrown, not shown).
    void Filtrar();                       // "Aplicar Filtro", the filter image
    void SairFaixa(bool pFinal);          // leaving the start (false) or the end (true) box
    void InserirEnderecos();              // the insert image
    void RemoverEnderecos();              // the removal image
    void ClicarSetor(int pLinha);         // a click on a sector's mark
    void EscolherDisponivel();            // double click / Enter on an available address

    GradeEscopo &GradeSetores() { return *m_grdSetores; }
    GradeEscopo &GradeDisponiveis() { return *m_grdDisponiveis; }
    GradeEscopo &GradeEnderecos() { return *m_grdEnderecos; }
    // Level i (1-based) selected for parity.
    bool NivelSelecionado(int i) const;

Q_SIGNALS:
    // Marked scope addresses were removed from the list: the window saves the scope now.
    void enderecosRemovidos();

private:
    void montar();
    QWidget *montarFaixa();
    void configurarGrade(GradeEscopo *grade, const char *nome, const QString &acessivel);
    ResultSet disponiveisVazia() const;
    ResultSet escopoVazio() const;
    ResultSet setoresVazia() const;
    void carregarDisponiveis(const ResultSet &enderecos);
    void filtrarPorNivel();
    void aplicarFiltroLocal();
    bool niveisVisiveis() const;
    void paridadeAlterada(int indice);
    void pesquisarEndereco(QLineEdit *caixa, bool pFinal);
    QList<int> setoresMarcados() const;
    bool edicaoPermitida() const { return m_status == 0; }
    void executar(const std::function<void()> &acao);

    ContextoInventario &m_contexto;
    QGroupBox *m_grupoFaixa = nullptr;
    QLineEdit *m_edtInicial = nullptr;
    QLineEdit *m_edtFinal = nullptr;
    QToolButton *m_btnPesquisarInicial = nullptr;
    QToolButton *m_btnPesquisarFinal = nullptr;
    QComboBox *m_cbParidade = nullptr;
    QList<QToolButton *> m_niveis;
    BotaoImagem *m_btnFiltro = nullptr;
    RotuloLink *m_lnkFiltro = nullptr;
    GradeEscopo *m_grdSetores = nullptr;
    BotaoImagem *m_btnInserir = nullptr;
    GradeEscopo *m_grdDisponiveis = nullptr;
    BotaoImagem *m_btnRemover = nullptr;
    GradeEscopo *m_grdEnderecos = nullptr;
    int m_status = -1;
    int m_xLenMasc = 0;
    bool m_aberta = false;
    QHash<QString, int> m_setorDisponivel; // available address -> its sector
};
