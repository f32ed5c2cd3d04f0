#include "TfrmPadrao.h"

#include "Aplicacao.h"
#include "ContextoPrincipal.h"
#include "Erro.h"
#include "Log.h"
#include "Mensagens.h"
#include "ServicoAcesso.h"
#include "Sistema.h"
#include "TParametro.h"
#include "TeclaEnter.h"
#include "TUsuario.h"
#include "THistorico.h"
#include "TfrmAguarde.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QTextEdit>

namespace {

// The standard windows see keys before their controls: one application-wide filter hands
// each key press, at its first delivery, to the standard window that holds the receiver.
class FiltroTeclasPadrao final : public QObject
{
public:
    static void Instalar()
    {
        static FiltroTeclasPadrao *filtro = nullptr;
        if (!filtro && qApp) {
            filtro = new FiltroTeclasPadrao(qApp);
            qApp->installEventFilter(filtro);
        }
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
            return false;
        auto *receptor = static_cast<QWidget *>(objeto);
        const QWidget *foco = QApplication::focusWidget();
        // Later deliveries of the same key go to the receiver's parents: skip them.
        if (foco ? receptor != foco : !receptor->isWindow())
            return false;
        for (QWidget *w = receptor; w; w = w->parentWidget()) {
            if (auto *janela = qobject_cast<TfrmPadrao *>(w))
                return janela->PreverTecla(static_cast<QKeyEvent *>(evento), receptor);
            if (w->isWindow())
                break;
        }
        return false;
    }

private:
    using QObject::QObject;
};

}

TfrmPadrao::TfrmPadrao(QWidget *pai, Apresentacao apresentacao) : QDialog(pai)
{
    if (apresentacao == Apresentacao::Filha)
        setAttribute(Qt::WA_DeleteOnClose);
    setMaximumSize(2000, 1600);
    FiltroTeclasPadrao::Instalar();
}

TfrmPadrao::~TfrmPadrao()
{
    if (m_emAguarde)
        TfrmAguarde::FecharAguarde();
}

void TfrmPadrao::Inicializar()
{
    if (m_inicializado)
        return;
    m_inicializado = true;
    if (const ContextoPrincipal *principal = ContextoPrincipal::Atual()) {
        vgUsuario = principal->Usuario();
        vgPath = principal->Path();
        vgImpressora = principal->Impressora();
        vgNomeComputador = principal->NomeComputador();
    } else {
        vgNomeComputador = Sistema::NomeComputador();
    }
    Desabilitar();
    vSysInfo.sistemaOperacional = QSysInfo::prettyProductName();
    vSysInfo.windows10 = false;
    RegistrarLog(QStringLiteral("Form aberto."));
}

QString TfrmPadrao::NomeClasse() const { return QString::fromLatin1(metaObject()->className()); }

// --- fixed operations

void TfrmPadrao::Salvar()
{
    Inicializar();
    RegistrarLog(QStringLiteral("Salvando registro..."));
    PrepararHistorico();
    GravarRegistro();
    RegistrarLog(QStringLiteral("Registro salvo com sucesso."));
    Mensagens::Informacao(QStringLiteral("Registro salvo com sucesso!"), QStringLiteral("Sucesso"), this);
    Desabilitar();
    RegistroSalvo();
}

void TfrmPadrao::Excluir()
{
    Inicializar();
    if (!Mensagens::Pergunta(QStringLiteral("Deseja EXCLUIR o registro selecionado?"), QStringLiteral("Excluir"),
                             IconeMensagem::Aviso, this))
        return;
    RegistrarLog(QStringLiteral("Excluindo registro..."));
    PrepararHistorico();
    ExcluirRegistro();
    RegistrarLog(QStringLiteral("Registro excluído com sucesso."));
    Mensagens::Informacao(QStringLiteral("Registro excluído com sucesso!"), QStringLiteral("Sucesso"), this);
    Limpar();
    Desabilitar();
    focusNextChild();
}

void TfrmPadrao::ValidarAcesso()
{
    Inicializar();
    if (!vgUsuario || !TUsuario::ValidarAcessoUserFunction(*vgUsuario, vgCodigoFuncao))
        LogErro(QStringLiteral("Acesso não permitido!\nVocê não tem permissão de acesso para esta função."));
}

int TfrmPadrao::ValidarPermissao(int pCodigoFuncao)
{
    Inicializar();
    if (vgUsuario && TUsuario::ValidarAcessoUserFunction(*vgUsuario, pCodigoFuncao))
        return vgUsuario->Codigo;
    if (Mensagens::Pergunta(QStringLiteral("Função não permitida!\n"
                                           "Você não tem permissão para executar essa função.\n"
                                           "Deseja solicitar autorização de outro usuário?"),
                            QString(), IconeMensagem::Erro, this)) {
        const std::unique_ptr<TUsuario> outro = ValidarUsuario();
        if (outro && TUsuario::ValidarAcessoUserFunction(*outro, pCodigoFuncao))
            return outro->Codigo;
    }
    LogErro(QStringLiteral("Operação cancelada!\nUsuário sem permissão."));
}

std::unique_ptr<TUsuario> TfrmPadrao::ValidarUsuario() { return ServicoAcesso::Atual().ValidarUsuario(this); }

// --- overridable operations

void TfrmPadrao::PrepararHistorico()
{
    if (!vgHistorico)
        vgHistorico = std::make_unique<THistorico>();
    vgHistorico->DataHora = QDateTime();
    vgHistorico->CodigoUsuario = vgUsuario ? vgUsuario->Codigo : 0;
    vgHistorico->CodigoFuncao = vgCodigoFuncao;
    vgHistorico->Estacao = vgNomeComputador;
    vgHistorico->Modulo = Aplicacao::Nome();
    vgHistorico->Versao = Sistema::VersaoSistema();
    vgHistorico->Observacao.clear();
}

void TfrmPadrao::Desabilitar() { vgHabilitado = false; }
void TfrmPadrao::ExcluirRegistro() {}
void TfrmPadrao::Habilitar() { vgHabilitado = true; }
void TfrmPadrao::Limpar() {}
void TfrmPadrao::LiberarHistorico() { vgHistorico.reset(); }
void TfrmPadrao::GravarRegistro() {}
void TfrmPadrao::Novo() { Limpar(); }

void TfrmPadrao::Cancelar()
{
    if (!vgHabilitado) {
        FecharJanela();
        return;
    }
    if (!Mensagens::Pergunta(QStringLiteral("Deseja CANCELAR a digitação?"), QStringLiteral("Cancelar"),
                             IconeMensagem::Pergunta, this))
        return;
    Desabilitar();
    Limpar();
}

void TfrmPadrao::Pesquisar() {}
void TfrmPadrao::Imprimir() {}
void TfrmPadrao::Exportar() {}

// --- the shell's contract

void TfrmPadrao::ExecutarAtalho(TAtalhos atalho)
{
    Inicializar();
    switch (atalho) {
    case aNovo:
        Novo();
        break;
    case aSalvar:
        Salvar();
        break;
    case aCancelar:
        Cancelar();
        break;
    case aExcluir:
        Excluir();
        break;
    case aPesquisar:
        Pesquisar();
        break;
    case aImprimir:
        Imprimir();
        break;
    case aExportar:
        Exportar();
        break;
    }
}

void TfrmPadrao::DefinirAtalhos(const ConjuntoAtalhos &atalhos)
{
    vgAtalhos = atalhos;
    Q_EMIT atalhosAlterados();
}

void TfrmPadrao::FecharJanela()
{
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
        moldura->close();
    else
        close();
}

// --- helpers

void TfrmPadrao::MostrarAguarde()
{
    m_emAguarde = true;
    TfrmAguarde::MostrarAguarde();
}

void TfrmPadrao::MensagemAguarde(const QString &texto) { TfrmAguarde::MensagemAguarde(texto); }

void TfrmPadrao::FecharAguarde()
{
    m_emAguarde = false;
    TfrmAguarde::FecharAguarde();
}

void TfrmPadrao::RegistrarLog(const QString &texto) const
{
    LogInfo(u'[' + NomeClasse() + QStringLiteral("] ") + texto);
}

void TfrmPadrao::LogErro(const QString &texto) const
{
    const QString mensagem = u'[' + NomeClasse() + QStringLiteral("] ") + texto;
    LogError(mensagem);
    throw ::Erro(mensagem);
}

QString TfrmPadrao::Parametro(const QString &nome) { return TParametro::PegarParametro(nome); }

// --- keys and life cycle

bool TfrmPadrao::EnterComoTab(QWidget *foco) const
{
    if (!foco)
        return true;
    if (qobject_cast<QAbstractButton *>(foco) || qobject_cast<QPlainTextEdit *>(foco) || qobject_cast<QTextEdit *>(foco))
        return false;
    // An editor open in a grid takes Enter to commit.
    for (QWidget *w = foco->parentWidget(); w && w != this; w = w->parentWidget())
        if (qobject_cast<QAbstractItemView *>(w))
            return false;
    return true;
}

bool TfrmPadrao::PreverTecla(QKeyEvent *evento, QWidget *receptor)
{
    if (!m_teclasPadrao)
        return false;
    if (TeclaEnter::Eh(evento, true)) {
        if (!EnterComoTab(receptor))
            return false;
        TeclaEnter::FocarProximo(this);
        return true;
    }
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier && !vgHabilitado) {
        FecharJanela();
        return true;
    }
    return false;
}

void TfrmPadrao::keyPressEvent(QKeyEvent *evento)
{
    // In edit state Esc belongs to the main window's cancel key, never to the dialog's reject.
    if (m_teclasPadrao && evento->key() == Qt::Key_Escape) {
        evento->ignore();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmPadrao::showEvent(QShowEvent *evento)
{
    Inicializar();
    QDialog::showEvent(evento);
}

void TfrmPadrao::closeEvent(QCloseEvent *evento)
{
    if (!PodeFechar()) {
        evento->ignore();
        return;
    }
    LiberarHistorico();
    QDialog::closeEvent(evento);
}
