/*
 * Edits divergence reasons: while browsing only the code field and its search button are usable,
 * and leaving the field or picking a row in the search loads the reason into m_motivo and switches
 * to editing with the code locked. Saving and deleting go through THistoricoDivergencia with
 * vgHistorico, and Limpar drops the loaded reason afterwards. Export and print cover every reason
 * rather than the one on screen.
 */
#include "TFrmHistoricoDivergencia.h"

#include "FuncoesAcesso.h"
#include "ServicoRelatorios.h"

#include "ApoioPesquisa.h"
#include "ExportarPlanilha.h"
#include "Mensagens.h"
#include "TFrmHistoricoDivergenciaPesquisar.h"
#include "THistorico.h"
#include "THistoricoDivergencia.h"
#include "TfrmAguarde.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The status combo's items in order; a true Status maps to Ativo.
enum { Ativo, Inativo }; // cbStatus items
}

TFrmHistoricoDivergencia::TFrmHistoricoDivergencia(QWidget *pai)
    : TfrmPadrao(pai)
{
    vgCodigoFuncao = FuncoesAcesso::MotivosDivergencia;
    setObjectName(QStringLiteral("frmHistoricoDivergencia"));
    setWindowTitle(QStringLiteral("Histórico de Divergência"));

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setMaxLength(18);
    // The filter watches focus leaving the code field and is removed again in the destructor.
    edtCodigo->installEventFilter(this);
    auto *lblCodigo = new QLabel(QStringLiteral("&Código "), this);
    lblCodigo->setBuddy(edtCodigo);
    btnPesquisar = new QToolButton(this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setText(QStringLiteral("..."));
    btnPesquisar->setAccessibleName(QStringLiteral("Pesquisar histórico"));
    btnPesquisar->setToolTip(QStringLiteral("Pesquisar histórico"));

    EdtHistorico = new QLineEdit(this);
    EdtHistorico->setObjectName(QStringLiteral("EdtHistorico"));
    EdtHistorico->setMaxLength(80);
    auto *lblHistorico = new QLabel(QStringLiteral("&Histórico "), this);
    lblHistorico->setBuddy(EdtHistorico);

    cbStatus = new QComboBox(this);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    cbStatus->addItems({QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    auto *lblStatus = new QLabel(QStringLiteral("&Status"), this);
    lblStatus->setBuddy(cbStatus);

    auto *codigo = new QHBoxLayout;
    codigo->addWidget(edtCodigo);
    codigo->addWidget(btnPesquisar);
    codigo->addStretch(1);
    auto *campos = new QFormLayout;
    campos->addRow(lblCodigo, codigo);
    campos->addRow(lblHistorico, EdtHistorico);
    campos->addRow(lblStatus, cbStatus);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(campos);
    tudo->addStretch(1);
    resize(520, 160);

    connect(edtCodigo, &QLineEdit::textEdited, this, &TFrmHistoricoDivergencia::codigoDigitado);
    // Errors raised while searching are shown to the user instead of propagating out of the click.
    connect(btnPesquisar, &QToolButton::clicked, this, [this] { ExecutarMostrandoErro([this] { Pesquisar(); }, this); });

    Inicializar();
}

TFrmHistoricoDivergencia::~TFrmHistoricoDivergencia() { edtCodigo->removeEventFilter(this); }

// Browsing state: only the code and its search button stay usable.
void TFrmHistoricoDivergencia::Desabilitar()
{
    TfrmPadrao::Desabilitar();
    edtCodigo->setEnabled(true);
    btnPesquisar->setEnabled(true);
    EdtHistorico->setEnabled(false);
    cbStatus->setEnabled(false);
    DefinirAtalhos({aNovo, aExportar, aImprimir, aPesquisar});
}

void TFrmHistoricoDivergencia::Habilitar()
{
    TfrmPadrao::Habilitar();
    // The code is locked while editing, so the loaded record cannot be switched in the middle of
    // an edit.
    edtCodigo->setEnabled(false);
    btnPesquisar->setEnabled(false);
    EdtHistorico->setEnabled(true);
    cbStatus->setEnabled(true);
    DefinirAtalhos({aSalvar, aCancelar, aExcluir});
    EdtHistorico->setFocus();
}

void TFrmHistoricoDivergencia::Novo()
{
    TfrmPadrao::Novo();
    edtCodigo->clear();
    // A new, unsaved reason; the shortcuts are narrowed to save and cancel because there is
    // nothing stored to delete yet.
    m_motivo = std::make_unique<THistoricoDivergencia>();
    cbStatus->setCurrentIndex(Ativo);
    Habilitar();
    DefinirAtalhos({aSalvar, aCancelar});
}

void TFrmHistoricoDivergencia::Limpar()
{
    TfrmPadrao::Limpar();
    // The code is cleared only while its field is locked (editing); while browsing, the code the
    // user typed stays.
    if (!edtCodigo->isEnabled())
        edtCodigo->clear();
    EdtHistorico->clear();
    cbStatus->setCurrentIndex(-1);
    LiberarHistorico();
}

void TFrmHistoricoDivergencia::LiberarHistorico()
{
    TfrmPadrao::LiberarHistorico();
    m_motivo.reset();
}

// Typing a new code while browsing blanks the shown details, so they are not taken for the new
// code's record.
void TFrmHistoricoDivergencia::codigoDigitado()
{
    if (!edtCodigo->isEnabled())
        return;
    EdtHistorico->clear();
    cbStatus->setCurrentIndex(-1);
}

bool TFrmHistoricoDivergencia::eventFilter(QObject *objeto, QEvent *evento)
{
    // Another window taking the focus (a message, a menu) is not leaving the field.
    if (objeto == edtCodigo && evento->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(evento)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason)
        ExecutarMostrandoErro([this] { CarregarCodigo(); }, this);
    return TfrmPadrao::eventFilter(objeto, evento);
}

void TFrmHistoricoDivergencia::CarregarCodigo()
{
    const QString codigo = edtCodigo->text().trimmed();
    if (!edtCodigo->isEnabled() || codigo.isEmpty())
        return;
    Limpar();
    // Non-numeric text is passed as code 0.
    m_motivo = THistoricoDivergencia::PegarHistoricoDivergencia(ApoioPesquisa::InteiroOuZero(codigo), QString());
    edtCodigo->setText(QString::number(m_motivo->Codigo));
    EdtHistorico->setText(m_motivo->Historico);
    cbStatus->setCurrentIndex(m_motivo->Status ? Ativo : Inativo);
    Habilitar();
}

void TFrmHistoricoDivergencia::GravarRegistro()
{
    TfrmPadrao::GravarRegistro();
    if (!m_motivo)
        LogErro(QStringLiteral("Nenhum Histórico de Divergência em edição."));
    {
        // A refused save keeps what was typed, so it can be corrected and saved again.
        Aguarde aguarde;
        m_motivo->Historico = EdtHistorico->text();
        m_motivo->Status = cbStatus->currentIndex() == Ativo;
        m_motivo->Salvar(*vgHistorico);
        // After saving, the field shows the reason's code, including one just assigned to a new
        // reason.
        edtCodigo->setText(QString::number(m_motivo->Codigo));
    }
    Limpar();
}

void TFrmHistoricoDivergencia::ExcluirRegistro()
{
    TfrmPadrao::ExcluirRegistro();
    if (!m_motivo || m_motivo->Codigo == 0)
        LogErro(QStringLiteral("Nenhum Histórico de Divergência cadastrado foi escolhido."));
    // Deletes by the loaded reason's code, recorded through vgHistorico.
    THistoricoDivergencia::Excluir(m_motivo->Codigo, *vgHistorico);
}

void TFrmHistoricoDivergencia::Pesquisar()
{
    TfrmPadrao::Pesquisar();
    TFrmHistoricoDivergenciaPesquisar pesquisa(this);
    if (Mensagens::ExecutarModal(pesquisa) != QDialog::Accepted)
        return;
    // The chosen row's CdHistorico column becomes the code.
    edtCodigo->setText(QString::number(pesquisa.cdsPesquisar().AsInteger(QStringLiteral("CdHistorico"))));
    // Moving on from the code field loads the chosen reason.
    CarregarCodigo();
}

void TFrmHistoricoDivergencia::Exportar()
{
    TfrmPadrao::Exportar();
    // Takes every reason (code 0, pattern "%"); nothing is exported when the set is empty.
    const ResultSet motivos = TFrmHistoricoDivergenciaPesquisar::Motivos(0, QStringLiteral("%"));
    if (!motivos.IsEmpty())
        ExportarPlanilha(motivos, this);
}

void TFrmHistoricoDivergencia::Imprimir()
{
    TfrmPadrao::Imprimir();
    ServicoRelatorios::Atual().EmitirHistoricoDivergencia(this);
}
