#include "TFrmContagemCiclica.h"

#include "ExportarPlanilha.h"
#include "FuncoesAcesso.h"
#include "GradeResultSet.h"
#include "Mensagens.h"
#include "PaginaCiclicaAcuracia.h"
#include "PaginaCiclicaClasses.h"
#include "PaginaCiclicaPlano.h"
#include "PaginaCiclicaVencimentos.h"
#include "THistorico.h"

#include <QTabWidget>
#include <QVBoxLayout>

TFrmContagemCiclica::TFrmContagemCiclica(QWidget *pai) : TfrmPadrao(pai)
{
    vgCodigoFuncao = FuncoesAcesso::ContagemCiclica;
    setObjectName(QStringLiteral("FrmContagemCiclica"));
    setWindowTitle(QStringLiteral("Contagem Cíclica"));
    m_contexto.Historico = [this]() -> THistorico & {
        PrepararHistorico();
        return *vgHistorico;
    };
    m_contexto.Usuario = [this] { return vgUsuario ? vgUsuario->Nome : QString(); };

    PgcCiclica = new QTabWidget(this);
    PgcCiclica->setObjectName(QStringLiteral("PgcCiclica"));
    m_classes = new PaginaCiclicaClasses(m_contexto, PgcCiclica);
    m_vencimentos = new PaginaCiclicaVencimentos(m_contexto, PgcCiclica);
    m_plano = new PaginaCiclicaPlano(m_contexto, PgcCiclica);
    m_acuracia = new PaginaCiclicaAcuracia(m_contexto, PgcCiclica);
    PgcCiclica->addTab(m_classes, QStringLiteral("&Classes"));
    PgcCiclica->addTab(m_vencimentos, QStringLiteral("&Vencimentos"));
    PgcCiclica->addTab(m_plano, QStringLiteral("&Plano do Dia"));
    PgcCiclica->addTab(m_acuracia, QStringLiteral("&Acurácia"));
    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(PgcCiclica);
    resize(1100, 680);

    connect(PgcCiclica, &QTabWidget::currentChanged, this, [this] { mostrarPagina(); });
    Inicializar();
}

void TFrmContagemCiclica::Desabilitar()
{
    TfrmPadrao::Desabilitar();
    DefinirAtalhos({aPesquisar, aExportar});
}

PaginaCiclica *TFrmContagemCiclica::PaginaAtual() const
{
    return qobject_cast<PaginaCiclica *>(PgcCiclica->currentWidget());
}

void TFrmContagemCiclica::showEvent(QShowEvent *evento)
{
    TfrmPadrao::showEvent(evento);
    mostrarPagina();
}

void TFrmContagemCiclica::mostrarPagina()
{
    // Nothing is read before the window is shown, that is, before the access check passed.
    PaginaCiclica *pagina = PaginaAtual();
    if (!isVisible() || !pagina || m_carregadas.contains(pagina))
        return;
    m_carregadas.insert(pagina);
    ExecutarMostrandoErro([pagina] { pagina->Atualizar(); }, this);
}

void TFrmContagemCiclica::Pesquisar()
{
    TfrmPadrao::Pesquisar();
    if (PaginaCiclica *pagina = PaginaAtual()) {
        m_carregadas.insert(pagina);
        pagina->Atualizar();
    }
}

void TFrmContagemCiclica::Exportar()
{
    TfrmPadrao::Exportar();
    PaginaCiclica *pagina = PaginaAtual();
    GradeResultSet *grade = pagina ? pagina->GradeParaExportar() : nullptr;
    if (!grade) {
        Mensagens::Aviso(QStringLiteral("Não há dados para exportar."), QString(), this);
        return;
    }
    ExportarPlanilha(grade->Dados(), this);
}
