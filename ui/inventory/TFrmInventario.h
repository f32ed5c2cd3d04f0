#pragma once

#include "ContextoInventario.h"
#include "GradeResultSet.h"
#include "LinkRelatorio.h"
#include "ServicoRelatorios.h"
#include "TInventario.h"
#include "TfrmPadrao.h"

#include <QHash>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QToolButton;
class PaginaContagem;
class PaginaDiario;
class PaginaEnderecos;
class PaginaProdutos;

// The inventory workbench: the one window in which inventories of every kind are created,
// given a scope, counted, given divergence reasons, finished and cancelled. Opened in one of
// the five modes of TTipoInventario; the pages plug in through ContextoInventario.
//
// Split by concern: TFrmInventario.cpp (life cycle), TFrmInventario_Construcao.cpp (the
// header, the information panel and the pages), TFrmInventario_Regras.cpp
// (kind and status rules, showing an inventory), TFrmInventario_Itens.cpp (items page,
// filters, colours, item menu, "Contagem do Item", report links), TFrmInventario_Divergencia.cpp
// (reasons, finishing, cancelling), TFrmInventario_Salvar.cpp (the save step).
class TFrmInventario : public TfrmPadrao, public ContextoInventario
{
    Q_OBJECT

public:
    // Pages in tab order.
    enum Pagina { PagItens, PagProdutos, PagEnderecos, PagDiario, PagContagem, PagContagemItem, PagDivergencia };
    // "Exibir" filters in list order.
    enum FiltroItens { FiltroTodos, FiltroDivergentes, FiltroFaltas, FiltroSobras, FiltroNaoDivergentes, FiltroNaoContados };

    explicit TFrmInventario(TTipoInventario pModo, QWidget *pai = nullptr);
    ~TFrmInventario() override;

    // --- operations of the workbench
    void ExibirInventario();
    void AbrirInventario(); // leaving the code box (EdtCodInventarioExit)
    void VerificarBloqueioInventario();
    void AplicarFiltroItens(int pFiltro);
    void MostrarContagemItem();
    void ZerarContagem();
    void ExcluirItem();
    void ReAbrirContagem();
    void FinalizarInventario();
    void ConfirmarCancelamento();
    void EmitirRelatorio(ServicoRelatorios::RelatorioInventario pRelatorio);
    // The reason code box left (divergence page): applies it to the current item.
    void AplicarMotivo();
    // Stores the pending reasons (leaving the divergence page).
    void GravarMotivos();
    bool PaginaVisivel(Pagina pPagina) const;
    const TInventario &Inventario() const { return *ObjInventario; }

    // Room for the information panel and every column of the items grid; the main window
    // keeps it within its work area.
    QSize sizeHint() const override;

    // --- TfrmPadrao
    // On the "Contagem" page Salvar (the bar's button, Ctrl+S) stores the pending counts:
    // it is offered there in every status the page shows in.
    ConjuntoAtalhos Atalhos() const override;
    void ExecutarAtalho(TAtalhos atalho) override;
    // Refused while pending counts wait ("Salve ou Cancela digitação...").
    void Cancelar() override;
    void Desabilitar() override;
    void ExcluirRegistro() override;
    void Habilitar() override;
    void Limpar() override;
    void GravarRegistro() override;
    void Novo() override;
    void Pesquisar() override;
    void Exportar() override;
    // A new inventory just stored is opened again, in the same mode.
    void RegistroSalvo() override;

    // --- ContextoInventario
    TTipoInventario Modo() const override { return m_modo; }
    int CodigoInventario() const override { return ObjInventario->Codigo; }
    int TipoInventario() const override { return ObjInventario->Tipo; }
    int StatusInventario() const override { return ObjInventario->Status; }
    ResultSet &Itens() override;
    void FiltroItensAtivo(bool ativo) override;
    void AtualizarItens() override;
    // Also the refresh image: the page and the "Exibir" choice stay.
    void RelerInventario() override;
    bool EnderecoNoEscopo(const QString &localizacao) const override;
    QString NomeUsuario() const override;
    int CodigoUsuario() const override;
    QString FormatarEndereco(const QString &localizacao, bool pallet) const override;
    QDate DataInicial() const override;
    QDate DataFinal() const override;
    void DefinirTextoStatus(const QString &texto) override;
    [[noreturn]] void LancarErro(const QString &texto) const override;

protected:
    bool PodeFechar() override;
    void showEvent(QShowEvent *evento) override;
    // Ctrl+S on the "Contagem" page stores the pending counts (the main window's Salvar
    // belongs to the inventory record).
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // layout (TFrmInventario.cpp)
    void criarCabecalho();
    void criarPainelInformacao();
    void criarPaginas();
    void criarPaginaItens();
    void criarPaginaContagemItem();
    void criarPaginaDivergencia();
    void definirTitulo();

    // rules (TFrmInventario_Regras.cpp)
    void regraTipo();   // CbTipoChange
    void regraStatus(); // CbStatusChange
    // ExibirInventario; pManterVista keeps the page shown and the "Exibir" choice (reading
    // the inventory shown again) instead of showing every item on "Itens".
    void exibir(bool pManterVista);
    void mostrarPagina(Pagina pPagina, bool pVisivel);
    void esconderPaginas();
    void atalhosPorStatus();
    void habilitarLinks(bool pGerencial, bool pFinalizados);

    // items (TFrmInventario_Itens.cpp)
    void prepararItens(ResultSet &pItens);
    EstiloLinha estiloItem(const ResultSet &cds, int posicao, const QString &campo) const;
    void ordenarItens(int pColuna);
    void emAguardeSeLongo(const std::function<void()> &passo);
    void ajustarColunasDivergencia();
    void itemAtualObrigatorio() const;
    void conferirAdministrador() const;
    void paginaAlterada(int pIndice);

    // divergence and cancelling (TFrmInventario_Divergencia.cpp)
    void cancelarMarcado(bool pMarcado);
    // "Conferência para finalizar" when something blocks or warns: true to go on finishing,
    // with pAviso the never-counted stock finishing zeroes ("" when none).
    bool conferirFinalizacao(QString &pAviso);
    // Only the given items in the list, on the given page.
    void mostrarItensBloqueados(const QList<int> &pItens, Pagina pPagina);

    // save step (TFrmInventario_Salvar.cpp)
    EscopoInventario escopo() const;
    void salvarEnderecosRemovidos();

    void executar(const std::function<void()> &acao);
    // Whether the "Contagem" page is the page shown.
    bool naContagem() const;
    // Pending counts are neither dropped nor stored elsewhere: the operation stops with
    // "Salve ou Cancela digitação..." and the "Contagem" page is shown.
    void recusarComPendentes();

    TTipoInventario m_modo;
    std::unique_ptr<TInventario> ObjInventario;
    QString vmascPallet;
    QString vmascPicking;
    int xLenMasc = 0;
    int OpExibir = FiltroTodos;
    int m_paginaAnterior = -1;
    ResultSet::Filtro m_filtroItens; // the "Exibir" filter in force
    bool m_limpando = false;
    int m_codigoNovo = 0; // the inventory the last Salvar created
    // Reasons typed on the divergence page, by CodInventarioItem: code and text.
    QHash<int, QPair<int, QString>> m_motivos;

    // header
    QLabel *lblCodInventario;
    QLineEdit *EdtCodInventario;
    QToolButton *btnPesquisar;
    QLabel *lblData;
    QDateEdit *EdtData;
    QLabel *lblDtFinal;
    QDateEdit *EdtDtFinal;
    QComboBox *CbTipo;

    // information panel
    QWidget *PnlInformation;
    QComboBox *CbStatus;
    QDateEdit *EdtInicio;
    QLineEdit *EdtHrInicio;
    QDateEdit *EdtTermino;
    QLineEdit *EdtHrTermino;
    QLineEdit *EdtTempo;
    QLineEdit *EdtUsuario;
    QCheckBox *ChkCancelar;
    QToolButton *BtnConfirmarCancelamento;
    QPlainTextEdit *MemMotivoCancelamento;
    LinkRelatorio *LblGerencial;
    LinkRelatorio *LblFinalizar;
    LinkRelatorio *LblAjustes;
    LinkRelatorio *LblConsolidado;
    LinkRelatorio *LblExportarAjustes;
    QAction *ActRelatorioAjustes;
    QAction *ActRelatorioConsolidado;
    QAction *ActExportarAjustes;

    // tab area
    QTabWidget *PgcInventario;
    QLabel *LblTotDisponivel;

    // "Itens"
    QLineEdit *EdtTotalItens;
    QComboBox *CbExibirItens;
    QPushButton *BtnPlanilhaContagem;
    QToolButton *BtnAtualizar;
    GradeResultSet *DbgItens;
    QAction *MniZerarContagem;
    QAction *MniExcluirItem;
    QAction *MniReAbrirContagem;

    // pages of their own
    PaginaProdutos *m_produtos;
    PaginaEnderecos *m_enderecos;
    PaginaDiario *m_diario;
    PaginaContagem *m_contagem;

    // "Contagem do Item"
    QLabel *LblCodProdutoItem;
    QLineEdit *EdtProdutoItem;
    QLineEdit *EdtFabricanteItem;
    QLineEdit *EdtLocalizacaoItem;
    QLineEdit *EdtLoteItem;
    QLineEdit *EdtFabricacaoItem;
    QLineEdit *EdtVencimentoItem;
    QLineEdit *EdtEstoqueItem;
    GradeResultSet *DbgContagemItem;

    // "Registrar Divergência"
    QLabel *LblCodProdutoDiv;
    QLineEdit *EdtProdutoDiv;
    QLineEdit *EdtEnderecoDiv;
    QLineEdit *EdtLoteDiv;
    QLineEdit *EdtCdHistorico;
    QToolButton *BtnPesquisarHistorico;
    QLineEdit *EdtHistorico;
    QPushButton *BtnConfirmarHistorico;
    QTableView *DbgDivergencia;
};
