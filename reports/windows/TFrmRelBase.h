#pragma once

#include "DefinicaoRelatorio.h"
#include "ResultSet.h"

#include <QDialog>
#include <QMap>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The frame of every report window: "Im&primir" shows the report preview, "&Fechar" closes,
// Enter moves to the next control and Esc closes; an optional title panel; the report data
// set CdsRelBase and the report variables. A derived window adds its filters to
// AreaFiltros(), fills CdsRelBase (or overrides Button1Click to compose its data first) and
// describes its layout in MontarRelatorio.
//
// Object names: Button1, Button2, PnHeader, LblForm, Image1 (the panel's close button).
class TFrmRelBase : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmRelBase(const QString &pCaption, QWidget *pai = nullptr);

    // The print step: lays the report out afresh and shows the preview (run modally through
    // Mensagens::ExecutarModal, so tests can look at it).
    virtual void Button1Click();
    void Button2Click();

    // The report as it would be previewed now: MontarRelatorio with the data set, the frame's
    // variables (module, version, user) and the variables set from outside.
    DefinicaoRelatorio Relatorio();

    // A report variable printed as "[nome]" (the workbench's vInventario, vDataInv...).
    void DefinirVariavel(const QString &pNome, const QString &pValor) { FVariaveis.insert(pNome, pValor); }

    ResultSet CdsRelBase;

    // Previews a list as a plain table of its visible columns (landscape when wide), titled
    // with the caption of the window printing it.
    static void ImprimirLista(const QString &pTitulo, const ResultSet &pDados, QWidget *pai);

protected:
    // The layout of this report; CdsRelBase becomes its master set afterwards.
    virtual DefinicaoRelatorio MontarRelatorio() = 0;
    // Where derived windows put their filters (above the two buttons).
    QVBoxLayout *AreaFiltros() const { return FFiltros; }
    // Shows the title panel (the caption on a coloured band with its own close button).
    void MostrarCabecalho();

    void keyPressEvent(QKeyEvent *evento) override;

private:
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QFrame *PnHeader = nullptr;
    QLabel *LblForm = nullptr;
    QVBoxLayout *FFiltros = nullptr;
    QMap<QString, QString> FVariaveis;
};

// A report window whose layout is handed over whole (the workbench's inventory reports and
// the printed lists of other windows): created, given its data and printed.
class TFrmRelDefinido final : public TFrmRelBase
{
    Q_OBJECT

public:
    TFrmRelDefinido(const QString &pCaption, DefinicaoRelatorio pDefinicao, QWidget *pai = nullptr);

protected:
    DefinicaoRelatorio MontarRelatorio() override { return FDefinicao; }

private:
    DefinicaoRelatorio FDefinicao;
};
