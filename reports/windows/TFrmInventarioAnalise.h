#pragma once

#include "TfrmPadrao.h"

class GradeResultSet;
class QChartView;
class QLabel;
class QLineEdit;
class QTimer;

// "Inventário - Análise": progress of the open geographic inventories, refreshed every 30 s
// (the timer is stopped while refreshing), with a chart of the address figures and a chart
// of today's counts per user.
//
// Object names: EdtInvAberto, EdtInvContagem, EdtEndTotal, EdtEndPend, EdtEndCont, EdtEndAssertivo,
// EdtEndRecont, LblPercPend, LblPercCont, LblPercAssert, LblPercRec, DBGrid2, ChtEnderecos,
// ChtUsuarios and the timer TmAtualizazarAnalise.
class TFrmInventarioAnalise final : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TFrmInventarioAnalise(QWidget *pai = nullptr);
    ~TFrmInventarioAnalise() override;

    // "##0.00%" of numerador / denominador × 100; "0.00%" when the denominator is 0.
    static QString Percentual(double pNumerador, double pDenominador);

    // The timer's tick: a refresh.
    void TmAtualizazarAnaliseTimer();
    void Atualizar();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    QLineEdit *EdtInvAberto = nullptr;
    QLineEdit *EdtInvContagem = nullptr;
    QLineEdit *EdtEndTotal = nullptr;
    QLineEdit *EdtEndPend = nullptr;
    QLineEdit *EdtEndCont = nullptr;
    QLineEdit *EdtEndAssertivo = nullptr;
    QLineEdit *EdtEndRecont = nullptr;
    QLabel *LblPercPend = nullptr;
    QLabel *LblPercCont = nullptr;
    QLabel *LblPercAssert = nullptr;
    QLabel *LblPercRec = nullptr;
    QLabel *LblSituacao = nullptr;
    GradeResultSet *DBGrid2 = nullptr;
    QTimer *TmAtualizazarAnalise = nullptr;
    QChartView *ChtEnderecos = nullptr;
    QChartView *ChtUsuarios = nullptr;

    void limpar();
    void desenharEnderecos(double pendente, double contado, double assertivo, double recontagem);
    void desenharUsuarios();
};
