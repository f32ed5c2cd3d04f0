// TFrmInventario: building the window (header, information panel, pages).
#include "TFrmInventario.h"

#include "TFrmInventario_Controles.h"

#include "FinalizacaoInventario.h"
#include "TFrmInventario_Paginas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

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
