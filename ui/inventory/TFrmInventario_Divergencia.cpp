// The "Registrar Divergência" page, finishing and cancelling an inventory.
#include "TFrmInventario.h"

#include "TFrmInventario_Controles.h"

#include "ColunasGrade.h"
#include "FinalizacaoInventario.h"
#include "FuncoesAcesso.h"
#include "InventarioCodigos.h"
#include "Mensagens.h"
#include "TFrmConferenciaFinalizacao.h"
#include "TFrmInventario_Paginas.h"
#include "THistoricoDivergencia.h"
#include "TUsuario.h"
#include "TfrmAguarde.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace InventarioCodigos;

using ControlesInventario::caixaLeitura;

void TFrmInventario::criarPaginaDivergencia()
{
    auto *pagina = new QWidget(PgcInventario);
    pagina->setObjectName(QStringLiteral("TabDivergencia"));
    LblCodProdutoDiv = ControlesInventario::rotuloCodigoProduto(QStringLiteral("LblCodProdutoDiv"), pagina);
    EdtProdutoDiv = caixaLeitura(QStringLiteral("EdtProdutoDiv"), QStringLiteral("Produto"), pagina);
    EdtEnderecoDiv = caixaLeitura(QStringLiteral("EdtEnderecoDiv"), QStringLiteral("Endereço"), pagina);
    EdtLoteDiv = caixaLeitura(QStringLiteral("EdtLoteDiv"), QStringLiteral("Lote"), pagina);
    auto *item = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{LblCodProdutoDiv, EdtProdutoDiv, EdtEnderecoDiv, EdtLoteDiv})
        item->addWidget(w);

    auto *grupo = new QGroupBox(QStringLiteral(" Motivo da Divergência "), pagina);
    grupo->setObjectName(QStringLiteral("GrpMotivoDivergencia"));
    EdtCdHistorico = new QLineEdit(grupo);
    EdtCdHistorico->setObjectName(QStringLiteral("EdtCdHistorico"));
    EdtCdHistorico->setAccessibleName(QStringLiteral("Código"));
    EdtCdHistorico->setMaximumWidth(80);
    auto *lblCodigo = new QLabel(QStringLiteral("Código"), grupo);
    lblCodigo->setBuddy(EdtCdHistorico);
    BtnPesquisarHistorico = new QToolButton(grupo);
    BtnPesquisarHistorico->setObjectName(QStringLiteral("BtnPesquisarHistorico"));
    BtnPesquisarHistorico->setText(QStringLiteral("..."));
    BtnPesquisarHistorico->setAccessibleName(QStringLiteral("Pesquisar Motivo"));
    BtnPesquisarHistorico->setFocusPolicy(Qt::StrongFocus);
    EdtHistorico = caixaLeitura(QStringLiteral("EdtHistorico"), QStringLiteral("Motivo"), grupo);
    BtnConfirmarHistorico = new QPushButton(QStringLiteral("OK"), grupo);
    BtnConfirmarHistorico->setObjectName(QStringLiteral("BtnConfirmarHistorico"));
    BtnConfirmarHistorico->setAccessibleName(QStringLiteral("Confirmar Motivo"));
    auto *g = new QHBoxLayout(grupo);
    for (QWidget *w : std::initializer_list<QWidget *>{lblCodigo, EdtCdHistorico, BtnPesquisarHistorico, EdtHistorico,
                                                       BtnConfirmarHistorico})
        g->addWidget(w);

    // The same items, through the items grid's own model.
    DbgDivergencia = new QTableView(pagina);
    DbgDivergencia->setObjectName(QStringLiteral("DbgDivergencia"));
    DbgDivergencia->setAccessibleName(QStringLiteral("Itens Divergentes"));
    DbgDivergencia->setModel(&DbgItens->Modelo());
    DbgDivergencia->setItemDelegate(DbgItens->itemDelegate());
    DbgDivergencia->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgDivergencia->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgDivergencia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgDivergencia->verticalHeader()->setVisible(false);
    DbgDivergencia->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DbgDivergencia->verticalHeader()->setDefaultSectionSize(DbgItens->verticalHeader()->defaultSectionSize());
    new ColunasGrade(DbgDivergencia, &DbgItens->Modelo());
    DbgDivergencia->setContextMenuPolicy(Qt::ActionsContextMenu);
    DbgDivergencia->addActions({MniZerarContagem, MniExcluirItem, MniReAbrirContagem});
    connect(DbgDivergencia->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmInventario::ordenarItens);
    connect(DbgDivergencia->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &atual) {
        ResultSet &itens = DbgItens->Dados();
        if (atual.isValid() && atual.row() != itens.RecNo())
            itens.SetRecNo(atual.row());
        DbgItens->selectRow(itens.RecNo());
        LblCodProdutoDiv->setText(itens.IsEmpty() ? QString() : itens.AsString(QStringLiteral("CodProduto")));
        EdtProdutoDiv->setText(itens.IsEmpty() ? QString() : itens.AsString(QStringLiteral("Produto")));
        EdtEnderecoDiv->setText(itens.IsEmpty() ? QString() : itens.AsString(QStringLiteral("Localizacao")));
        EdtLoteDiv->setText(itens.IsEmpty() ? QString() : itens.AsString(QStringLiteral("Lote")));
    });
    connect(DbgDivergencia, &QTableView::doubleClicked, this, [this] { executar([this] { MostrarContagemItem(); }); });
    connect(EdtCdHistorico, &QLineEdit::editingFinished, this, [this] {
        if (EdtCdHistorico->isModified())
            executar([this] { AplicarMotivo(); });
    });
    connect(BtnPesquisarHistorico, &QToolButton::clicked, this, [this] {
        executar([this] {
            TFrmHistoricoDivergenciaPesquisar pesquisa(this);
            if (Mensagens::ExecutarModal(pesquisa) != QDialog::Accepted)
                return;
            // The reason chosen reaches the current item at once.
            EdtCdHistorico->setText(QString::number(pesquisa.cdsPesquisar().AsInt64(QStringLiteral("CdHistorico"))));
            AplicarMotivo();
            DbgDivergencia->setFocus();
        });
    });

    auto *v = new QVBoxLayout(pagina);
    v->addLayout(item);
    v->addWidget(grupo);
    v->addWidget(DbgDivergencia, 1);
    PgcInventario->addTab(pagina, QStringLiteral("Registrar Divergência"));
}

// ------------------------------------------------------------------ reasons

void TFrmInventario::paginaAlterada(int pIndice)
{
    const int anterior = m_paginaAnterior;
    m_paginaAnterior = pIndice;
    // Salvar is offered on the "Contagem" page.
    Q_EMIT atalhosAlterados();
    if (m_limpando)
        return;
    if (anterior == PagDivergencia && pIndice != PagDivergencia)
        executar([this] {
            GravarMotivos();
            CbExibirItens->setCurrentIndex(OpExibir);
            AplicarFiltroItens(OpExibir);
        });
    if (pIndice == PagDivergencia && anterior != PagDivergencia) {
        OpExibir = CbExibirItens->currentIndex();
        CbExibirItens->setCurrentIndex(FiltroDivergentes);
        DbgDivergencia->setFocus();
    }
    if (pIndice == PagContagemItem && anterior != PagContagemItem)
        executar([this] { MostrarContagemItem(); });
}

void TFrmInventario::AplicarMotivo()
{
    EdtCdHistorico->setModified(false);
    EdtHistorico->clear();
    bool numero = false;
    const qint64 codigo = EdtCdHistorico->text().trimmed().toLongLong(&numero);
    QString texto;
    if (numero && codigo != 0)
        texto = THistoricoDivergencia::PegarHistoricoDivergencia(codigo)->Historico;
    EdtHistorico->setText(texto);
    ResultSet &itens = DbgItens->Dados();
    if (!itens.IsEmpty()) {
        m_motivos.insert(itens.AsInteger(QStringLiteral("CodInventarioItem")), {numero ? static_cast<int>(codigo) : 0, texto});
        DbgItens->viewport()->update();
        DbgDivergencia->viewport()->update();
    }
    EdtCdHistorico->clear();
    EdtHistorico->clear();
}

void TFrmInventario::GravarMotivos()
{
    // In list order, as the items are sorted.
    ResultSet &itens = DbgItens->Dados();
    FiltroItensAtivo(false);
    const int item = itens.IndiceCampo(QStringLiteral("CodInventarioItem"));
    QList<QPair<int, int>> gravar;
    for (int p = 0; p < itens.RecordCount(); ++p) {
        const int codigo = itens.ValorEm(p, item).toInt();
        const auto m = m_motivos.constFind(codigo);
        if (m != m_motivos.constEnd() && m->first > 0)
            gravar.append({codigo, m->first});
    }
    FiltroItensAtivo(true);
    for (const auto &[codigo, motivo] : gravar) {
        THistoricoDivergencia::SaveMotivo(codigo, motivo);
        m_motivos.remove(codigo);
    }
    if (!gravar.isEmpty())
        AtualizarItens();
}

void TFrmInventario::mostrarItensBloqueados(const QList<int> &pItens, Pagina pPagina)
{
    if (PaginaVisivel(pPagina))
        PgcInventario->setCurrentIndex(pPagina);
    ResultSet &itens = DbgItens->Dados();
    const int item = itens.IndiceCampo(QStringLiteral("CodInventarioItem"));
    const QSet<int> mostrar(pItens.cbegin(), pItens.cend());
    m_filtroItens = [=](const ResultSet &r) { return mostrar.contains(r.Valor(item).toInt()); };
    itens.SetFiltro(m_filtroItens);
    EdtTotalItens->setText(QString::number(itens.RecordCount()));
}

// ------------------------------------------------------------------ finishing

namespace {

// The steps of finishing or cancelling, as the wait window shows them.
ProgressoInventario passosNaEspera()
{
    return [](const QString &passo, int numero, int total) {
        Mensagens::Progresso(QStringLiteral("Passo ") + QString::number(numero) + QStringLiteral(" de ") + QString::number(total)
                             + QStringLiteral(": ") + passo);
    };
}

}

bool TFrmInventario::conferirFinalizacao(QString &pAviso)
{
    pAviso.clear();
    Inicializar();
    if (!m_motivos.isEmpty())
        GravarMotivos();
    const bool exigirMotivo = Parametro(QStringLiteral("ExMotivoDivergência")) == QLatin1String("1");
    const bool temDireito = vgUsuario && TUsuario::ValidarAcessoUserFunction(*vgUsuario, FuncoesAcesso::FinalizarInventario);
    QList<BloqueioFinalizacao> bloqueios;
    {
        Aguarde aguarde;
        aguarde.Mensagem(QStringLiteral("Conferindo o inventário..."));
        bloqueios = ConferenciaFinalizacao::ProntidaoFinalizacao(ObjInventario->Codigo, exigirMotivo, temDireito);
    }
    if (bloqueios.isEmpty())
        return true;
    PrepararHistorico();
    TFrmConferenciaFinalizacao painel(ObjInventario->Codigo, exigirMotivo, temDireito, std::move(bloqueios), *vgHistorico, this);
    const bool aceito = Mensagens::ExecutarModal(painel) == QDialog::Accepted;
    if (painel.Alterou())
        AtualizarItens();
    if (aceito && painel.EscolhaFeita() == TFrmConferenciaFinalizacao::Escolha::MostrarItens) {
        const BloqueioFinalizacao &b = painel.BloqueioEscolhido();
        if (b.Tipo == BloqueioFinalizacao::TipoBloqueio::NaoContados) {
            PgcInventario->setCurrentIndex(PagItens);
            const QSignalBlocker semAviso(CbExibirItens);
            CbExibirItens->setCurrentIndex(FiltroNaoContados);
            AplicarFiltroItens(FiltroNaoContados);
        } else {
            const bool motivo = b.Tipo == BloqueioFinalizacao::TipoBloqueio::DivergenciaSemMotivo;
            mostrarItensBloqueados(b.Itens, motivo ? PagDivergencia : PagItens);
        }
        return false;
    }
    if (!aceito || painel.EscolhaFeita() != TFrmConferenciaFinalizacao::Escolha::Finalizar)
        return false;
    pAviso = ConferenciaFinalizacao::AvisoEstoqueZerado(painel.Bloqueios());
    return true;
}

void TFrmInventario::FinalizarInventario()
{
    QString aviso;
    if (!conferirFinalizacao(aviso))
        return;
    const QString pergunta = QStringLiteral("Deseja FINALIZAR o inventário selecionado?");
    if (!Mensagens::Pergunta(aviso.isEmpty() ? pergunta : aviso + u'\n' + pergunta, QStringLiteral("Finalizar"),
                             IconeMensagem::Pergunta, this))
        return;
    PrepararHistorico();
    {
        // An error keeps the inventory shown: the finishing left nothing behind.
        Aguarde aguarde;
        FinalizacaoInventario::Finalizar(ObjInventario->Codigo, NomeUsuario(), *vgHistorico, passosNaEspera());
    }
    const int codigo = ObjInventario->Codigo;
    Limpar();
    Desabilitar();
    LblFinalizar->setEnabled(false);
    DefinirTextoStatus(QStringLiteral("Inventário ") + QString::number(codigo) + QStringLiteral(" finalizado."));
}

// ------------------------------------------------------------------ cancelling

void TFrmInventario::cancelarMarcado(bool pMarcado)
{
    MemMotivoCancelamento->setReadOnly(!pMarcado);
    BtnConfirmarCancelamento->setVisible(pMarcado);
    if (pMarcado)
        MemMotivoCancelamento->setFocus();
}

void TFrmInventario::ConfirmarCancelamento()
{
    PrepararHistorico();
    {
        Aguarde aguarde;
        FinalizacaoInventario::Cancelar(ObjInventario->Codigo, MemMotivoCancelamento->toPlainText(), *vgHistorico, passosNaEspera());
    }
    const int codigo = ObjInventario->Codigo;
    Limpar();
    ChkCancelar->setEnabled(false);
    MemMotivoCancelamento->setReadOnly(true);
    BtnConfirmarCancelamento->setVisible(false);
    Desabilitar();
    Limpar();
    DefinirTextoStatus(QStringLiteral("Inventário ") + QString::number(codigo) + QStringLiteral(" cancelado."));
}
