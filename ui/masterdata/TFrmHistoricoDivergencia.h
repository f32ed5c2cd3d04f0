#pragma once

#include "TfrmPadrao.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;
class THistoricoDivergencia;

// "Histórico de Divergência": the catalogue of divergence reasons (function 74). Leaving the
// code field loads a reason for editing; an unknown code edits a new one.
class TFrmHistoricoDivergencia : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TFrmHistoricoDivergencia(QWidget *pai = nullptr);
    ~TFrmHistoricoDivergencia() override;

    void Desabilitar() override;
    void Habilitar() override;
    void Novo() override;
    void Limpar() override;
    void LiberarHistorico() override;
    void GravarRegistro() override;
    void ExcluirRegistro() override;
    void Pesquisar() override;
    void Imprimir() override;
    void Exportar() override;

    // Loads the reason of the code field (what leaving the field does).
    void CarregarCodigo();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void codigoDigitado();

    QLineEdit *edtCodigo;
    QToolButton *btnPesquisar;
    QLineEdit *EdtHistorico;
    QComboBox *cbStatus;
    std::unique_ptr<THistoricoDivergencia> m_motivo; // the reason being edited
};
