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
#include <QEnterEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

using namespace InventarioCodigos;

// ------------------------------------------------------------------ report links

LinkRelatorio::LinkRelatorio(const QString &texto, const QString &nome, QWidget *pai)
    : QPushButton(texto, pai), m_cor(Qt::blue)
{
    setObjectName(nome);
    setAccessibleName(QString(texto).remove(u'&'));
    setFlat(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        m_cor = Qt::red;
        aplicarAparencia();
    });
    aplicarAparencia();
}

void LinkRelatorio::enterEvent(QEnterEvent *evento)
{
    QPushButton::enterEvent(evento);
    if (!isEnabled())
        return;
    cActive = m_cor;
    m_cor = QColor(128, 0, 128);
    m_sublinhado = true;
    setCursor(Qt::PointingHandCursor);
    aplicarAparencia();
}

void LinkRelatorio::leaveEvent(QEvent *evento)
{
    QPushButton::leaveEvent(evento);
    if (!m_sublinhado)
        return;
    m_cor = cActive.isValid() ? cActive : QColor(Qt::blue);
    m_sublinhado = false;
    unsetCursor();
    aplicarAparencia();
}

void LinkRelatorio::aplicarAparencia()
{
    setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; color: %1; text-decoration: %2; }"
                                 "QPushButton:disabled { color: gray; }")
                      .arg(m_cor.name(), m_sublinhado ? QStringLiteral("underline") : QStringLiteral("none")));
}

// ------------------------------------------------------------------ building the window

namespace {

using ControlesInventario::caixaLeitura;
using ControlesInventario::nomeado;

QLabel *rotulo(const QString &texto, QWidget *buddy, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setBuddy(buddy);
    return l;
}

QDateEdit *caixaData(const QString &nome, const QString &acessivel, QWidget *pai)
{
    auto *d = nomeado(new QDateEdit(pai), nome, acessivel);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

}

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

void TFrmInventario::criarCabecalho()
{
    auto *painel = nomeado(new QWidget(this), QStringLiteral("PnlCabecalho"));
    auto *l = new QHBoxLayout(painel);
    l->setContentsMargins(0, 0, 0, 0);
    EdtCodInventario = nomeado(new QLineEdit(painel), QStringLiteral("EdtCodInventario"), QStringLiteral("Código"));
    EdtCodInventario->setMaximumWidth(120);
    // The daily mode opens no inventory by code; its page takes the letter.
    lblCodInventario = rotulo(m_modo == Diario ? QStringLiteral("Código") : QStringLiteral("&Código"), EdtCodInventario, painel);
    btnPesquisar = nomeado(new QToolButton(painel), QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar Inventário"));
    btnPesquisar->setText(QStringLiteral("..."));
    btnPesquisar->setFocusPolicy(Qt::StrongFocus);
    EdtData = caixaData(QStringLiteral("EdtData"), QStringLiteral("Data"), painel);
    lblData = rotulo(QStringLiteral("Dat&a"), EdtData, painel);
    EdtDtFinal = caixaData(QStringLiteral("EdtDtFinal"), QStringLiteral("Data Final"), painel);
    lblDtFinal = rotulo(QStringLiteral("Data F&inal"), EdtDtFinal, painel);
    CbTipo = nomeado(new QComboBox(painel), QStringLiteral("CbTipo"), QStringLiteral("Tipo"));
    CbTipo->addItems({QStringLiteral("Geral"), QStringLiteral("Prioritário"), QStringLiteral("Geográfico"), QStringLiteral("Diário")});
    CbTipo->setEnabled(false);
    auto *lblTipo = rotulo(QStringLiteral("Tipo"), CbTipo, painel);
    for (QWidget *w : std::initializer_list<QWidget *>{lblCodInventario, EdtCodInventario, btnPesquisar, lblData, EdtData,
                                                       lblDtFinal, EdtDtFinal, lblTipo, CbTipo})
        l->addWidget(w);
    l->addStretch(1);
    lblDtFinal->setVisible(m_modo == Diario);
    EdtDtFinal->setVisible(m_modo == Diario);

    connect(EdtCodInventario, &QLineEdit::editingFinished, this, [this] {
        // Leaving the box while the window clears itself (or with nothing new typed) is no request.
        if (!m_limpando && EdtCodInventario->isModified())
            executar([this] { AbrirInventario(); });
    });
    connect(btnPesquisar, &QToolButton::clicked, this, [this] {
        executar([this] {
            if (m_modo == Diario)
                LancarErro(QStringLiteral("Para consulta e/ou manutenção de inventário, fechar a tela, e selecionar o tipo "
                                    "correto(Geográrico/Prioritário)"));
            Pesquisar();
        });
    });
}

void TFrmInventario::criarPainelInformacao()
{
    PnlInformation = nomeado(new QWidget(this), QStringLiteral("PnlInformation"));
    PnlInformation->setMaximumWidth(260);
    auto *f = new QFormLayout;
    CbStatus = nomeado(new QComboBox(PnlInformation), QStringLiteral("CbStatus"), QStringLiteral("Status"));
    CbStatus->addItems({QStringLiteral("Aberto"), QStringLiteral("Em Contagem"), QStringLiteral("Finalizado"), QStringLiteral("Cancelado")});
    CbStatus->setEnabled(false);
    f->addRow(rotulo(QStringLiteral("Status"), CbStatus, PnlInformation), CbStatus);

    const auto dataHora = [this, f](const QString &texto, const QString &nome, QDateEdit *&data, QLineEdit *&hora) {
        data = caixaData(QStringLiteral("Edt") + nome, QString(texto).remove(u'&'), PnlInformation);
        hora = caixaLeitura(QStringLiteral("EdtHr") + nome, QStringLiteral("Hora ") + QString(texto).remove(u'&'), PnlInformation);
        // Wide enough for the whole time: the date box gives way first when space is short.
        hora->setMinimumWidth(hora->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 14);
        hora->setMaximumWidth(hora->minimumWidth() + 8);
        auto *linha = new QHBoxLayout;
        linha->addWidget(data);
        linha->addWidget(hora);
        f->addRow(rotulo(texto, data, PnlInformation), linha);
    };
    dataHora(QStringLiteral("Início"), QStringLiteral("Inicio"), EdtInicio, EdtHrInicio);
    dataHora(QStringLiteral("Término"), QStringLiteral("Termino"), EdtTermino, EdtHrTermino);
    EdtTempo = caixaLeitura(QStringLiteral("EdtTempo"), QStringLiteral("Tempo"), PnlInformation);
    f->addRow(rotulo(QStringLiteral("Tempo"), EdtTempo, PnlInformation), EdtTempo);
    EdtUsuario = caixaLeitura(QStringLiteral("EdtUsuario"), QStringLiteral("Usuário"), PnlInformation);
    f->addRow(rotulo(QStringLiteral("Usuário"), EdtUsuario, PnlInformation), EdtUsuario);

    ChkCancelar = nomeado(new QCheckBox(QStringLiteral("Canc&elar"), PnlInformation), QStringLiteral("ChkCancelar"),
                          QStringLiteral("Cancelar"));
    BtnConfirmarCancelamento = nomeado(new QToolButton(PnlInformation), QStringLiteral("BtnConfirmarCancelamento"),
                                       QStringLiteral("Confirmar Cancelamento"));
    BtnConfirmarCancelamento->setText(QStringLiteral("OK"));
    BtnConfirmarCancelamento->setToolTip(QStringLiteral("Confirmar Cancelamento"));
    BtnConfirmarCancelamento->setFocusPolicy(Qt::StrongFocus);
    BtnConfirmarCancelamento->setVisible(false);
    auto *linhaCancelar = new QHBoxLayout;
    linhaCancelar->addWidget(ChkCancelar);
    linhaCancelar->addWidget(BtnConfirmarCancelamento);
    linhaCancelar->addStretch(1);
    MemMotivoCancelamento = nomeado(new QPlainTextEdit(PnlInformation), QStringLiteral("MemMotivoCancelamento"),
                                    QStringLiteral("Motivo do Cancelamento"));
    MemMotivoCancelamento->setReadOnly(true);
    MemMotivoCancelamento->setMaximumHeight(70);
    MemMotivoCancelamento->setTabChangesFocus(true);
    connect(MemMotivoCancelamento, &QPlainTextEdit::textChanged, this, [this] {
        const QString texto = MemMotivoCancelamento->toPlainText();
        if (texto.size() > FinalizacaoInventario::TamanhoMotivo)
            MemMotivoCancelamento->setPlainText(texto.left(FinalizacaoInventario::TamanhoMotivo));
    });
    connect(ChkCancelar, &QCheckBox::toggled, this, &TFrmInventario::cancelarMarcado);
    connect(BtnConfirmarCancelamento, &QToolButton::clicked, this, [this] { executar([this] { ConfirmarCancelamento(); }); });

    auto *relatorios = nomeado(new QGroupBox(QStringLiteral("> Relatórios <"), PnlInformation), QStringLiteral("GrpRelatorios"));
    auto *r = new QVBoxLayout(relatorios);
    LblGerencial = new LinkRelatorio(QStringLiteral("Gerencial"), QStringLiteral("LblGerencial"), relatorios);
    LblFinalizar = new LinkRelatorio(QStringLiteral("Finali&zar"), QStringLiteral("LblFinalizar"), relatorios);
    LblAjustes = new LinkRelatorio(QStringLiteral("A&justes"), QStringLiteral("LblAjustes"), relatorios);
    LblConsolidado = new LinkRelatorio(QStringLiteral("Consolidado"), QStringLiteral("LblConsolidado"), relatorios);
    LblExportarAjustes = new LinkRelatorio(QStringLiteral("Exportar Aj&ustes"), QStringLiteral("LblExportarAjustes"), relatorios);
    for (QWidget *w : std::initializer_list<QWidget *>{LblGerencial, LblFinalizar, LblAjustes, LblConsolidado, LblExportarAjustes})
        r->addWidget(w);

    // The three report commands are never shown: the links copy their enabled state.
    const auto comando = [this](const QString &texto, LinkRelatorio *link, ServicoRelatorios::RelatorioInventario relatorio) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QStringLiteral("Act") + QString(texto).remove(u' '));
        connect(a, &QAction::changed, link, [a, link] { link->setEnabled(a->isEnabled()); });
        connect(a, &QAction::triggered, this, [this, relatorio] { executar([this, relatorio] { EmitirRelatorio(relatorio); }); });
        connect(link, &QPushButton::clicked, a, &QAction::trigger);
        return a;
    };
    ActRelatorioAjustes = comando(QStringLiteral("Relatório Ajustes"), LblAjustes, ServicoRelatorios::RelatorioInventario::Ajustes);
    ActRelatorioConsolidado =
        comando(QStringLiteral("Relatório Consolidado"), LblConsolidado, ServicoRelatorios::RelatorioInventario::Consolidado);
    ActExportarAjustes =
        comando(QStringLiteral("Exportar Ajustes"), LblExportarAjustes, ServicoRelatorios::RelatorioInventario::ExportarAjustes);
    connect(LblGerencial, &QPushButton::clicked, this,
            [this] { executar([this] { EmitirRelatorio(ServicoRelatorios::RelatorioInventario::Gerencial); }); });
    connect(LblFinalizar, &QPushButton::clicked, this, [this] { executar([this] { FinalizarInventario(); }); });

    auto *v = new QVBoxLayout(PnlInformation);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(f);
    v->addLayout(linhaCancelar);
    v->addWidget(MemMotivoCancelamento);
    v->addWidget(relatorios);
    v->addStretch(1);
}

void TFrmInventario::criarPaginas()
{
    PgcInventario = nomeado(new QTabWidget(this), QStringLiteral("PgcInventario"), QStringLiteral("Páginas do Inventário"));
    criarPaginaItens();
    m_produtos = nomeado(new PaginaProdutos(*this, PgcInventario), QStringLiteral("TabProdutos"));
    PgcInventario->addTab(m_produtos, QStringLiteral("Produtos"));
    m_enderecos = nomeado(new PaginaEnderecos(*this, PgcInventario), QStringLiteral("TabEnderecos"));
    PgcInventario->addTab(m_enderecos, QStringLiteral("Endereços"));
    connect(m_enderecos, &PaginaEnderecos::enderecosRemovidos, this, [this] { executar([this] { salvarEnderecosRemovidos(); }); });
    m_diario = nomeado(new PaginaDiario(*this, PgcInventario), QStringLiteral("TabDiario"));
    PgcInventario->addTab(m_diario, QStringLiteral("Diário"));
    m_contagem = nomeado(new PaginaContagem(*this, PgcInventario), QStringLiteral("TabContagem"));
    PgcInventario->addTab(m_contagem, QStringLiteral("Contagem"));
    m_contagem->installEventFilter(this);
    for (QWidget *w : m_contagem->findChildren<QWidget *>())
        w->installEventFilter(this);
    criarPaginaContagemItem();
    criarPaginaDivergencia();
    connect(PgcInventario, &QTabWidget::currentChanged, this, &TFrmInventario::paginaAlterada);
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
