#include "TFrmInventario.h"

#include "TFrmInventario_Controles.h"

#include "BloqueioHorario.h"
#include "Erro.h"
#include "FinalizacaoInventario.h"
#include "Funcoes.h"
#include "FuncoesAcesso.h"
#include "InventarioCodigos.h"
#include "Mensagens.h"
#include "TFrmInventario_Paginas.h"
#include "TUsuario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

using namespace InventarioCodigos;
using ControlesInventario::nomeado;

TFrmInventario::TFrmInventario(TTipoInventario pModo, QWidget *pai)
    : TfrmPadrao(pai), m_modo(pModo), ObjInventario(std::make_unique<TInventario>())
{
    vgCodigoFuncao = FuncoesAcesso::Inventario;
    setObjectName(QStringLiteral("FrmInventario"));
    resize(1021, 468);

    auto *tudo = new QVBoxLayout(this);
    criarCabecalho();
    criarPainelInformacao();
    criarPaginas();
    auto *cabecalho = findChild<QWidget *>(QStringLiteral("PnlCabecalho"));
    tudo->addWidget(cabecalho);
    auto *corpo = new QHBoxLayout;
    corpo->addWidget(PnlInformation);
    auto *direita = new QVBoxLayout;
    direita->addWidget(PgcInventario, 1);
    LblTotDisponivel = nomeado(new QLabel(QStringLiteral("Endereços:"), this), QStringLiteral("LblTotDisponivel"));
    direita->addWidget(LblTotDisponivel);
    corpo->addLayout(direita, 1);
    tudo->addLayout(corpo, 1);

    definirTitulo();
    // The kind list follows the mode; the Contagem mode opens inventories of every kind.
    CbTipo->setCurrentIndex(m_modo == Contagem ? TipoGeral : static_cast<int>(m_modo));
    esconderPaginas();
    regraTipo();
    vmascPallet = Parametro(QStringLiteral("endMascaraPallet"));
    vmascPicking = Parametro(QStringLiteral("endMascaraPicking"));

    Inicializar();
    Limpar();
}

TFrmInventario::~TFrmInventario() = default;

QSize TFrmInventario::sizeHint() const { return TfrmPadrao::sizeHint().expandedTo(QSize(1440, 720)); }

void TFrmInventario::definirTitulo()
{
    switch (m_modo) {
    case Geral:
        setWindowTitle(QStringLiteral("Inventário - Geral"));
        break;
    case Prioritario:
        setWindowTitle(QStringLiteral("Inventário - Prioritário"));
        break;
    case Geografico:
        setWindowTitle(QStringLiteral("Inventário - Geográfico"));
        break;
    case Diario:
        setWindowTitle(QStringLiteral("Inventário - Diário (Gerador Automático de Inventário/CheckList de Cortes e/ou Negativos);"));
        break;
    case Contagem:
        setWindowTitle(QStringLiteral("Inventário - Contagem"));
        break;
    }
}

void TFrmInventario::showEvent(QShowEvent *evento)
{
    TfrmPadrao::showEvent(evento);
    if (xLenMasc > 0)
        return;
    QString mascara = Parametro(QStringLiteral("endMascaraPicking"));
    for (QChar c : {u'.', u';', u'_', u'0'})
        mascara.remove(c);
    xLenMasc = qMax(1, static_cast<int>(mascara.size()));
    m_enderecos->DefinirNiveis(xLenMasc);
}

void TFrmInventario::executar(const std::function<void()> &acao) { ExecutarMostrandoErro(acao, this); }

bool TFrmInventario::naContagem() const { return PgcInventario->currentIndex() == PagContagem && PaginaVisivel(PagContagem); }

void TFrmInventario::recusarComPendentes()
{
    if (!m_contagem->TemPendentes())
        return;
    if (PaginaVisivel(PagContagem))
        PgcInventario->setCurrentIndex(PagContagem);
    LancarErro(QStringLiteral("Salve ou Cancela digitação..."));
}

ConjuntoAtalhos TFrmInventario::Atalhos() const
{
    ConjuntoAtalhos atalhos = TfrmPadrao::Atalhos();
    if (naContagem() && !atalhos.contains(aSalvar))
        atalhos.append(aSalvar);
    return atalhos;
}

void TFrmInventario::ExecutarAtalho(TAtalhos atalho)
{
    if (atalho == aSalvar && naContagem()) {
        Inicializar();
        m_contagem->Salvar();
        return;
    }
    TfrmPadrao::ExecutarAtalho(atalho);
}

void TFrmInventario::Cancelar()
{
    recusarComPendentes();
    TfrmPadrao::Cancelar();
}

// Ctrl+S typed in the page's own boxes and lists, also where no main window dispatches it.
bool TFrmInventario::eventFilter(QObject *objeto, QEvent *evento)
{
    const bool sobrepor = evento->type() == QEvent::ShortcutOverride;
    if (sobrepor || evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_S && tecla->modifiers() == Qt::ControlModifier && naContagem()) {
            tecla->accept();
            if (!sobrepor)
                executar([this] { m_contagem->Salvar(); });
            return true;
        }
    }
    return TfrmPadrao::eventFilter(objeto, evento);
}

// ------------------------------------------------------------------ states

void TFrmInventario::Limpar()
{
    TfrmPadrao::Limpar();
    m_limpando = true;
    LblTotDisponivel->setText(QStringLiteral("Endereços:"));
    EdtCodInventario->clear();
    EdtData->setDate(QDate::currentDate());
    CbStatus->setCurrentIndex(-1);
    for (QDateEdit *d : {EdtInicio, EdtTermino}) {
        d->setDate(d->minimumDate());
        d->setVisible(false);
    }
    for (QLineEdit *e : {EdtHrInicio, EdtHrTermino, EdtTempo, EdtUsuario})
        e->clear();
    ChkCancelar->setChecked(false);
    MemMotivoCancelamento->clear();
    m_motivos.clear();
    DbgItens->Carregar(ResultSet());
    EdtTotalItens->clear();
    DbgContagemItem->Carregar(ResultSet());
    m_produtos->Fechar();
    m_enderecos->Fechar();
    m_diario->Limpar();
    m_contagem->Limpar();
    PgcInventario->setVisible(false);
    esconderPaginas();
    PgcInventario->setVisible(true);
    PnlInformation->setVisible(true);
    *ObjInventario = TInventario();
    ObjInventario->Tipo = CbTipo->currentIndex();
    DefinirAtalhos({aNovo, aPesquisar});
    if (EdtCodInventario->isEnabled())
        EdtCodInventario->setFocus();
    m_limpando = false;
}

void TFrmInventario::Desabilitar()
{
    TfrmPadrao::Desabilitar();
    EdtCodInventario->setEnabled(true);
    btnPesquisar->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtData, EdtDtFinal, CbTipo, CbStatus, EdtInicio, EdtTermino, EdtTempo})
        w->setEnabled(false);
    habilitarLinks(false, false);
    LblFinalizar->setEnabled(false);
    DefinirAtalhos({aNovo, aPesquisar});
}

void TFrmInventario::Habilitar()
{
    TfrmPadrao::Habilitar();
    EdtCodInventario->setEnabled(false);
    btnPesquisar->setEnabled(false);
    EdtData->setEnabled(true);
    EdtDtFinal->setEnabled(true);
    PgcInventario->setEnabled(true);
    DefinirAtalhos({aSalvar, aCancelar, aExcluir});
}

// ------------------------------------------------------------------ Novo, opening, search, delete

void TFrmInventario::Novo()
{
    recusarComPendentes();
    TfrmPadrao::Novo();
    VerificarBloqueioInventario();
    Habilitar();
    DefinirAtalhos({aSalvar, aCancelar});
    Limpar();
    EdtData->setDate(QDate::currentDate());
    CbStatus->setCurrentIndex(StatusAberto);
    EdtUsuario->setText(NomeUsuario());
    ChkCancelar->setChecked(false);
    ObjInventario->Tipo = CbTipo->currentIndex();
    regraTipo();
    PnlInformation->setVisible(false);
    if (PaginaVisivel(static_cast<Pagina>(CbTipo->currentIndex())))
        PgcInventario->setCurrentIndex(CbTipo->currentIndex());
    lblData->setText(m_modo == Diario ? QStringLiteral("Dat&a Inicial") : QStringLiteral("Dat&a"));
    EdtData->setAccessibleName(m_modo == Diario ? QStringLiteral("Data Inicial") : QStringLiteral("Data"));
    if (m_modo == Diario)
        EdtDtFinal->setDate(QDate::currentDate());
    ExibirInventario();
}

void TFrmInventario::AbrirInventario()
{
    const QString texto = EdtCodInventario->text().trimmed();
    EdtCodInventario->setModified(false);
    if (m_modo == Diario && !texto.isEmpty()) {
        EdtCodInventario->clear();
        LancarErro(QStringLiteral("Para consulta e/ou manutenção de inventário, fechar a tela, e selecionar o tipo "
                            "correto(Geográrico/Prioritário)"));
    }
    if (texto.isEmpty())
        return;
    if (m_contagem->TemPendentes()) {
        // The pending counts belong to the inventory shown.
        EdtCodInventario->setText(QString::number(ObjInventario->Codigo));
        recusarComPendentes();
    }
    bool numero = false;
    const int codigo = texto.toInt(&numero);
    if (!numero)
        LancarErro(QStringLiteral("'") + texto + QStringLiteral("' não é um valor inteiro válido."));
    std::unique_ptr<TInventario> lido = TInventario::PegarInventario(codigo);
    if (!lido || lido->Codigo == 0) {
        Limpar();
        Desabilitar();
        LancarErro(QStringLiteral("Código de Inventário inválido!"));
    }
    if (CbTipo->currentIndex() != TipoGeral && CbTipo->currentIndex() != lido->Tipo) {
        Limpar();
        Desabilitar();
        LancarErro(QStringLiteral("Tipo de Inventário Inválido!"));
    }
    ObjInventario = std::move(lido);
    EdtCodInventario->setText(QString::number(ObjInventario->Codigo));
    ExibirInventario();
}

void TFrmInventario::VerificarBloqueioInventario()
{
    // The workstation clock follows the server's (set at start-up).
    const QString recusa = BloqueioHorario::Recusa(Parametro(QStringLiteral("invBloquearInventario")),
                                                   Parametro(QStringLiteral("invInicioBloqueioInventario")),
                                                   Parametro(QStringLiteral("invFimBloqueioInventario")), QTime::currentTime());
    if (!recusa.isEmpty())
        LancarErro(recusa);
}

void TFrmInventario::Pesquisar()
{
    TfrmPadrao::Pesquisar();
    if (m_modo == Diario) {
        if (PaginaVisivel(PagDiario))
            m_diario->AplicarFiltro();
        return;
    }
    recusarComPendentes();
    TFrmInventarioPesquisar pesquisa(m_modo == Contagem ? QStringLiteral("0") : QString::number(static_cast<int>(m_modo)), this);
    if (Mensagens::ExecutarModal(pesquisa) != QDialog::Accepted)
        return;
    EdtCodInventario->setText(QString::number(pesquisa.cdsPesquisar().AsInteger(QStringLiteral("CodInventario"))));
    EdtCodInventario->setFocus();
    AbrirInventario();
}

void TFrmInventario::ExcluirRegistro()
{
    TfrmPadrao::ExcluirRegistro();
    ValidarPermissao(FuncoesAcesso::ExcluirInventario);
    PrepararHistorico();
    TInventario::Excluir(ObjInventario->Codigo, *vgHistorico);
}

void TFrmInventario::Exportar()
{
    TfrmPadrao::Exportar();
    EmitirRelatorio(ServicoRelatorios::RelatorioInventario::ExportarAjustes);
}

bool TFrmInventario::PodeFechar()
{
    if (m_contagem->TemPendentes()) {
        executar([this] { recusarComPendentes(); });
        return false;
    }
    if (!EdtCodInventario->text().isEmpty()) {
        Limpar();
        Desabilitar();
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ ContextoInventario

ResultSet &TFrmInventario::Itens() { return DbgItens->Dados(); }

bool TFrmInventario::EnderecoNoEscopo(const QString &localizacao) const { return m_enderecos->EnderecoNoEscopo(localizacao); }

QString TFrmInventario::NomeUsuario() const { return vgUsuario ? vgUsuario->Nome : QString(); }

int TFrmInventario::CodigoUsuario() const { return vgUsuario ? vgUsuario->Codigo : 0; }

QString TFrmInventario::FormatarEndereco(const QString &localizacao, bool pallet) const
{
    try {
        return FormatarMascara(localizacao, pallet ? vmascPallet : vmascPicking);
    } catch (const Erro &) {
        return localizacao;
    }
}

QDate TFrmInventario::DataInicial() const { return EdtData->date(); }

QDate TFrmInventario::DataFinal() const { return EdtDtFinal->date(); }

void TFrmInventario::DefinirTextoStatus(const QString &texto) { LblTotDisponivel->setText(texto); }

void TFrmInventario::LancarErro(const QString &texto) const { LogErro(texto); }
