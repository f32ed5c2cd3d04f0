#pragma once

#include "TfrmPadrao.h"

class GradeResultSet;
class QLabel;
class QPushButton;
class QTimer;

// "Análise de Processos em Banco de Dados": the stuck sessions of the warehouse database,
// refreshed every minute; a double click ends one after a question. Two buttons add or
// remove the divergence-reason column of the standing counts. The embedded database has no
// server sessions: the window says so and keeps its list empty.
class TFrmAnaliseBancoDados : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TFrmAnaliseBancoDados(QWidget *pai = nullptr);

    static constexpr int IntervaloAtualizacao = 60000; // ms

    void Desabilitar() override;
    void Pesquisar() override;

    // Reloads the list with the timer stopped; the timer runs again only after a good load.
    void Atualizar();
    // Ends the process of the current row when the question is answered Yes, then reloads.
    void EncerrarProcesso();
    void AdicionarEstrutura();
    void RemoverEstrutura();

    QTimer *Temporizador() const { return tmrAtualizar; }

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void reiniciarTemporizador();

    QPushButton *btnChargeStructure;
    QPushButton *btnUndoStructure;
    QLabel *lblSemProcessos;
    GradeResultSet *dbgProcessos;
    QTimer *tmrAtualizar;
    bool m_processosServidor;
};
