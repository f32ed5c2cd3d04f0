#pragma once

#include "TfrmPadrao.h"

#include <memory>

class BotaoImagem;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The login window, run when the main window is first shown: the user types a code and a
// password; the window checks the password, the status and the module and ends with OK,
// handing the user to the main window. Failures are shown and the window stays open for
// another attempt.
class TfrmLogin : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TfrmLogin(QWidget *pai = nullptr);
    ~TfrmLogin() override;

    // The module the user must be allowed to start (12 for this program).
    void DefinirModulo(int codigoModulo) { m_codigoModulo = codigoModulo; }
    // The user who logged in (after OK); the caller owns it.
    std::unique_ptr<TUsuario> RetirarUsuario() { return std::move(m_candidato); }
    // The user found for the typed code, if any.
    const TUsuario *Candidato() const { return m_candidato.get(); }

    // Loads the user of the typed code and shows the name.
    void CarregarUsuario();
    // "Acessar": checks and ends with OK; on failure raises the message behind the prefix.
    void Confirmar();
    // "...": the user search window; the chosen code goes into the code field.
    void PesquisarUsuario();

    // The maker's web site, shown in the welcome notification.
    static QString SiteFabricante() { return QStringLiteral("www.torvan.com.br"); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void montarTela();
    void acessarClick();
    void confirmarComPausa();
    void codigoEditado();
    void notificarBoasVindas() const;

    QLineEdit *edtCodigo;
    QToolButton *btnPesquisarUsuario;
    QLabel *LblUsuario;
    QLineEdit *edtSenha;
    BotaoImagem *btnAcessar;
    BotaoImagem *btnSair;
    QPushButton *btnOK;
    QPushButton *btnCancelar;
    QLabel *LblApplication;
    QLabel *LblVersao;
    QLabel *LblServidor;

    int m_codigoModulo = 12;
    std::unique_ptr<TUsuario> m_candidato;
    bool m_confirmando = false;
};
