/*
 * Builds the database-session window and keeps its grid current: the timer's timeout, Pesquisar
 * and each ended process all reload through Atualizar, which stops the timer for the load and
 * restarts it afterwards only when server processes exist. Double-clicking a row ends that session
 * after a question, and the two buttons call MudarStructure. Each connected action runs through
 * ExecutarMostrandoErro with this window as parent.
 */
#include "TFrmAnaliseBancoDados.h"

#include "ApoioPesquisa.h"
#include "GradeResultSet.h"
#include "ManutencaoBanco.h"
#include "Mensagens.h"
#include "ProcessosServidor.h"
#include "TfrmAguarde.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr std::initializer_list<ApoioPesquisa::ColunaPesquisa> Colunas = {
    {"spid", "Proc", 6},          {"HoraLogin", "Hora login", 16}, {"Usuario", "Usuário", 20}, {"EstacaoTrabalho", "EstacaoTrabalho", 20},
    {"Aplicacao", "Aplicacao", 25}, {"Comando", "Comando", 16}};
}

TFrmAnaliseBancoDados::TFrmAnaliseBancoDados(QWidget *pai)
    : TfrmPadrao(pai), m_processosServidor(ProcessosServidorDisponiveis())
{
    setObjectName(QStringLiteral("frmAnaliseBancoDados"));
    setWindowTitle(QStringLiteral("Análise de Processos em Banco de Dados"));

    btnChargeStructure = new QPushButton(QStringLiteral("&Charge Structure 2018"), this);
    btnChargeStructure->setObjectName(QStringLiteral("btnChargeStructure"));
    btnUndoStructure = new QPushButton(QStringLiteral("&Undo Structure"), this);
    btnUndoStructure->setObjectName(QStringLiteral("btnUndoStructure"));
    lblSemProcessos = new QLabel(ManutencaoBanco::MensagemSemProcessos(), this);
    lblSemProcessos->setObjectName(QStringLiteral("lblSemProcessos"));
    // The label is shown only when there are no server processes to list.
    lblSemProcessos->setVisible(!m_processosServidor);
    dbgProcessos = new GradeResultSet(this);
    dbgProcessos->setObjectName(QStringLiteral("dbgProcessos"));
    dbgProcessos->setAccessibleName(QStringLiteral("Processos em banco de dados"));
    dbgProcessos->setAccessibleDescription(QStringLiteral("Duplo clique encerra o processo"));
    ApoioPesquisa::DefinirLarguras(*dbgProcessos, Colunas);

    tmrAtualizar = new QTimer(this);
    tmrAtualizar->setObjectName(QStringLiteral("tmrAtualizar"));
    tmrAtualizar->setInterval(IntervaloAtualizacao);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnChargeStructure);
    botoes->addWidget(btnUndoStructure);
    botoes->addStretch(1);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(botoes);
    tudo->addWidget(lblSemProcessos);
    tudo->addWidget(dbgProcessos, 1);
    resize(800, 400);

    // Turns a member function pointer into a slot lambda that runs it through
    // ExecutarMostrandoErro, so the four connections below share one wrapper.
    const auto mostrandoErro = [this](void (TFrmAnaliseBancoDados::*acao)()) {
        return [this, acao] { ExecutarMostrandoErro([this, acao] { (this->*acao)(); }, this); };
    };
    connect(tmrAtualizar, &QTimer::timeout, this, mostrandoErro(&TFrmAnaliseBancoDados::Atualizar));
    connect(dbgProcessos, &GradeResultSet::escolhido, this, mostrandoErro(&TFrmAnaliseBancoDados::EncerrarProcesso));
    connect(btnChargeStructure, &QPushButton::clicked, this, mostrandoErro(&TFrmAnaliseBancoDados::AdicionarEstrutura));
    connect(btnUndoStructure, &QPushButton::clicked, this, mostrandoErro(&TFrmAnaliseBancoDados::RemoverEstrutura));

    Inicializar();
    // The first load happens now instead of a minute later; it also starts the timer where server
    // processes exist.
    Atualizar();
}

void TFrmAnaliseBancoDados::Desabilitar()
{
    TfrmPadrao::Desabilitar();
    DefinirAtalhos({aPesquisar});
}

void TFrmAnaliseBancoDados::Pesquisar()
{
    TfrmPadrao::Pesquisar();
    Atualizar();
}

void TFrmAnaliseBancoDados::reiniciarTemporizador()
{
    // The embedded database has nothing to watch.
    if (m_processosServidor)
        tmrAtualizar->start();
}

void TFrmAnaliseBancoDados::Atualizar()
{
    // Stopping first keeps a timeout from firing during a slow load; if the load throws, the
    // restart below is skipped and the timer stays stopped.
    tmrAtualizar->stop();
    {
        // The inner block ends the Aguarde before the timer is restarted.
        Aguarde aguarde;
        ResultSet processos = ManutencaoBanco::AnaliseBancoDados();
        ApoioPesquisa::Apresentar(processos, Colunas);
        dbgProcessos->Carregar(std::move(processos));
    }
    reiniciarTemporizador();
}

void TFrmAnaliseBancoDados::EncerrarProcesso()
{
    const ResultSet &processos = dbgProcessos->Dados();
    // A RecNo below zero means no current row, so an empty grid or no selection does nothing.
    if (processos.IsEmpty() || processos.RecNo() < 0)
        return;
    const int processo = processos.AsInteger(QStringLiteral("spid"));
    // The timer stays stopped while the question is open, so a refresh cannot replace the rows
    // under the chosen process; No restarts it here, Yes reloads through Atualizar.
    tmrAtualizar->stop();
    if (!Mensagens::Pergunta(QStringLiteral("Deseja encerrar o processo ") + QString::number(processo) + QStringLiteral("?"),
                             QStringLiteral("Encerrar Processo"), IconeMensagem::Aviso, this)) {
        reiniciarTemporizador();
        return;
    }
    {
        Aguarde aguarde;
        ManutencaoBanco::KillProc(processo);
    }
    Atualizar();
}

// 1 adds the column; RemoverEstrutura passes 0 to drop it.
void TFrmAnaliseBancoDados::AdicionarEstrutura() { ManutencaoBanco::MudarStructure(1); }

void TFrmAnaliseBancoDados::RemoverEstrutura()
{
    // Dropping the column loses every reason stored against a count.
    if (!Mensagens::Pergunta(QStringLiteral("Remover a coluna CdHistorico de InventarioContagemFinal apaga os motivos de "
                                            "divergência registrados nas contagens.\nDeseja continuar?"),
                             QStringLiteral("Undo Structure"), IconeMensagem::Aviso, this))
        return;
    ManutencaoBanco::MudarStructure(0);
}

void TFrmAnaliseBancoDados::closeEvent(QCloseEvent *evento)
{
    TfrmPadrao::closeEvent(evento);
    // The timer stops only when the base class accepted the close; a refused close keeps
    // refreshing.
    if (evento->isAccepted())
        tmrAtualizar->stop();
}
