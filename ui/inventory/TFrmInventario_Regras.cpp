// The kind rule, the status rule and showing an inventory.
#include "TFrmInventario.h"

#include "Funcoes.h"
#include "InventarioCodigos.h"
#include "TFrmInventario_Paginas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace InventarioCodigos;

// Pagina values are used directly as tab indexes, so the enum's order has to match the order the
// tabs were added to PgcInventario.
bool TFrmInventario::PaginaVisivel(Pagina pPagina) const { return PgcInventario->isTabVisible(pPagina); }

void TFrmInventario::mostrarPagina(Pagina pPagina, bool pVisivel) { PgcInventario->setTabVisible(pPagina, pVisivel); }

void TFrmInventario::esconderPaginas()
{
    // Relies on the pages being numbered contiguously from PagItens to PagDivergencia; a page
    // whose value falls outside that range is left as it was.
    for (int p = PagItens; p <= PagDivergencia; ++p)
        mostrarPagina(static_cast<Pagina>(p), false);
}

// pGerencial drives only the managerial label, while pFinalizados switches the three report and
// export actions and their matching labels together, so the menu and the links always agree.
void TFrmInventario::habilitarLinks(bool pGerencial, bool pFinalizados)
{
    LblGerencial->setEnabled(pGerencial);
    for (QAction *a : {ActRelatorioAjustes, ActRelatorioConsolidado, ActExportarAjustes})
        a->setEnabled(pFinalizados);
    LblAjustes->setEnabled(pFinalizados);
    LblConsolidado->setEnabled(pFinalizados);
    LblExportarAjustes->setEnabled(pFinalizados);
}

void TFrmInventario::regraTipo()
{
    // The items tab shows only when the code field holds a nonzero integer; empty or non-numeric
    // text gives 0 and hides it. This runs before the null check, so it applies even with no
    // inventory loaded.
    mostrarPagina(PagItens, EdtCodInventario->text().trimmed().toInt() != 0);
    if (!ObjInventario)
        return;
    // In counting mode the product, address and daily tabs keep whatever visibility they had; in
    // any other mode exactly the tab matching the mode is shown, e.g. Geografico shows addresses
    // and hides products and daily.
    if (m_modo != Contagem) {
        mostrarPagina(PagProdutos, m_modo == Prioritario);
        mostrarPagina(PagEnderecos, m_modo == Geografico);
        mostrarPagina(PagDiario, m_modo == Diario);
    }
    // With no status chosen (index -1) the pages are driven as if the inventory were open.
    const int status = CbStatus->currentIndex() < 0 ? StatusAberto : CbStatus->currentIndex();
    // Chooses by the stored inventory's kind, not by the window mode: the matching page is
    // enabled, given the status and loaded with the inventory's code. For the daily kind the
    // product page is loaded too, but after DefinirHabilitada(false), while the daily page only
    // receives the status.
    switch (ObjInventario->Tipo) {
    case TipoPrioritario:
        m_produtos->setEnabled(true);
        m_produtos->DefinirHabilitada(true);
        m_produtos->DefinirStatus(status);
        m_produtos->Carregar(ObjInventario->Codigo);
        break;
    case TipoGeografico:
        m_enderecos->setEnabled(true);
        m_enderecos->DefinirStatus(status);
        m_enderecos->Carregar(ObjInventario->Codigo);
        break;
    case TipoDiario:
        m_diario->setEnabled(true);
        m_diario->DefinirStatus(status);
        m_produtos->DefinirHabilitada(false);
        m_produtos->Carregar(ObjInventario->Codigo);
        break;
    default:
        break;
    }
}

// Needs ObjInventario set. Tab visibility and menu items follow the stored status (st), whereas
// buttons, links and the pages' status follow the combo selection (s).
void TFrmInventario::regraStatus()
{
    const int s = CbStatus->currentIndex();
    const int st = ObjInventario->Status;
    const bool contagem = m_modo == Contagem && (s == StatusAberto || s == StatusEmContagem);
    mostrarPagina(PagContagem, contagem);
    // The per-item count tab also stays visible once the stored inventory is in counting or
    // finished, even outside counting mode.
    mostrarPagina(PagContagemItem, contagem || st == StatusEmContagem || st == StatusFinalizado);
    // The divergence tab needs both the stored status in counting and the parameter
    // "ExMotivoDivergência" equal to exactly "1".
    mostrarPagina(PagDivergencia, st == StatusEmContagem && Parametro(QStringLiteral("ExMotivoDivergência")) == QLatin1String("1"));
    MniZerarContagem->setEnabled(st == StatusEmContagem);
    MniExcluirItem->setEnabled(st == StatusAberto || st == StatusEmContagem);
    MniReAbrirContagem->setEnabled(st == StatusEmContagem);
    EdtData->setEnabled(s == -1);
    // Always disabled here; exibir re-enables it for open or counting inventories after calling
    // this, so that order must be kept.
    ChkCancelar->setEnabled(false);
    ChkCancelar->setChecked(s == StatusCancelado);
    BtnAtualizar->setEnabled(s == StatusEmContagem);
    BtnPlanilhaContagem->setEnabled(s == StatusAberto || s == StatusEmContagem);
    habilitarLinks(s != StatusCancelado, s == StatusFinalizado);
    m_produtos->DefinirStatus(s);
    m_enderecos->DefinirStatus(s);
    m_diario->DefinirStatus(s);
}

void TFrmInventario::ExibirInventario() { exibir(false); }

// An inventory not yet stored (code 0) has nothing to reread, so only its items are refreshed.
void TFrmInventario::RelerInventario()
{
    if (ObjInventario->Codigo == 0) {
        AtualizarItens();
        return;
    }
    std::unique_ptr<TInventario> lido = TInventario::PegarInventario(ObjInventario->Codigo);
    // A record that can no longer be read clears and disables the window before the error is
    // reported.
    if (!lido || lido->Codigo == 0) {
        Limpar();
        Desabilitar();
        LancarErro(QStringLiteral("Código de Inventário inválido!"));
    }
    ObjInventario = std::move(lido);
    exibir(true);
}

void TFrmInventario::exibir(bool pManterVista)
{
    // The current tab is captured before the fields change it, so a reread can return to it if
    // that tab is still visible.
    const int pagina = PgcInventario->currentIndex();
    // Past "Aberto" the record is no longer edited here (its counts were stored meanwhile).
    if (ObjInventario->Codigo != 0 && ObjInventario->Status != StatusAberto && Habilitado())
        Desabilitar();
    // The fields are refilled only when the code field has text; the shortcuts are set either way.
    if (!EdtCodInventario->text().isEmpty()) {
        const TInventario &inv = *ObjInventario;
        EdtCodInventario->setText(QString::number(inv.Codigo));
        EdtData->setDate(inv.Data);
        CbStatus->setCurrentIndex(inv.Status);
        // An invalid date-time hides the date editor and blanks the time, e.g. an inventory not
        // yet finished shows no end.
        const auto dataHora = [](const QDateTime &valor, QDateEdit *data, QLineEdit *hora) {
            data->setVisible(valor.isValid());
            if (valor.isValid())
                data->setDate(valor.date());
            hora->setText(valor.isValid() ? valor.time().toString(QStringLiteral("HH:mm")) : QString());
        };
        dataHora(inv.Inicio, EdtInicio, EdtHrInicio);
        dataHora(inv.Termino, EdtTermino, EdtHrTermino);
        EdtTempo->setText(inv.Inicio.isValid() && inv.Termino.isValid() ? TempoDecorrido(false, inv.Inicio, inv.Termino)
                                                                         : QString());
        EdtUsuario->setText(inv.Usuario);
        MemMotivoCancelamento->setPlainText(inv.MotivoCancelamento);
        CbTipo->setCurrentIndex(inv.Tipo);
        // CbStatus was set above, so both rules read the loaded status; regraTipo runs first and
        // regraStatus then overrides the pages' status.
        regraTipo();
        regraStatus();
        AtualizarItens();
        // A fresh display resets the item filter to all; a reread keeps the user's filter.
        if (!pManterVista)
            CbExibirItens->setCurrentIndex(FiltroTodos);
        ChkCancelar->setEnabled(inv.Status == StatusAberto || inv.Status == StatusEmContagem);
        PgcInventario->setCurrentIndex(pManterVista && PaginaVisivel(static_cast<Pagina>(pagina)) ? pagina : int(PagItens));
    }
    atalhosPorStatus();
}

void TFrmInventario::atalhosPorStatus()
{
    // Keyed by the status selected in the combo: open re-enables editing, finished adds export,
    // every other status offers only search and print.
    switch (CbStatus->currentIndex()) {
    case StatusAberto:
        Habilitar();
        // Not stored yet: nothing to delete, look up or print (in the daily mode Pesquisar
        // applies the shortage filter).
        if (ObjInventario->Codigo == 0)
            DefinirAtalhos(m_modo == Diario ? ConjuntoAtalhos{aSalvar, aCancelar, aPesquisar} : ConjuntoAtalhos{aSalvar, aCancelar});
        else
            DefinirAtalhos({aSalvar, aCancelar, aExcluir, aPesquisar, aImprimir});
        if (ObjInventario->Tipo == TipoGeografico)
            m_enderecos->ListarEnderecosDisponiveis();
        break;
    case StatusFinalizado:
        DefinirAtalhos({aPesquisar, aExportar, aImprimir});
        break;
    default:
        DefinirAtalhos({aPesquisar, aImprimir});
        break;
    }
}
