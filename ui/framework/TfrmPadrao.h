#pragma once

#include "TAtalhos.h"
#include "TImpressora.h"
#include "TUsuario.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class THistorico;

// What the standard window learns about the workstation at creation.
struct InfoEstacao
{
    QString sistemaOperacional;
    bool windows10 = false;
};

// The standard window: a child window of the main frame (or a modal window, for the login
// and user dialogs) with a browse state and an edit state, the seven standard operations the
// main window's shortcut bar dispatches, the set of operations it currently offers, the
// access checks, the change-history record and the wait window.
//
// Derived windows set vgCodigoFuncao and build their controls in the constructor, then call
// Inicializar() as its last step (it runs the creation steps: copy the main window's fields,
// Desabilitar, log "Form aberto."; it also runs by itself at first show or first operation).
// They override the virtual operations (calling the base version first) and call
// DefinirAtalhos whenever their offer changes. Errors are exceptions (Erro) carrying the
// message the user sees; the caller (the shell's dispatcher) shows them.
//
// Every derived window declares Q_OBJECT: its class name prefixes its log lines and errors.
class TfrmPadrao : public QDialog
{
    Q_OBJECT

public:
    enum class Apresentacao { Filha, Modal };

    explicit TfrmPadrao(QWidget *pai = nullptr, Apresentacao apresentacao = Apresentacao::Filha);
    ~TfrmPadrao() override;

    void Inicializar();

    // --- fixed operations
    void Salvar();
    void Excluir();
    // Refuses (throws) when the user's function list lacks vgCodigoFuncao.
    void ValidarAcesso();
    // The code of the user who authorises pCodigoFuncao: the current user, or a supervisor
    // identified in the supervisor dialog. Throws when nobody authorises.
    int ValidarPermissao(int pCodigoFuncao);

    // --- overridable operations, in slot order
    virtual void PrepararHistorico();
    virtual void Desabilitar();
    virtual void ExcluirRegistro();
    virtual void Habilitar();
    virtual void Limpar();
    virtual void LiberarHistorico();
    virtual void GravarRegistro();
    virtual void Novo();
    virtual void Cancelar();
    virtual void Pesquisar();
    virtual void Imprimir();
    virtual void Exportar();
    // Runs at the end of a successful Salvar, after Desabilitar (a window that shows the
    // record it has just stored opens it again here).
    virtual void RegistroSalvo() {}

    // --- the shell's contract
    // The operations offered now: the set declared with DefinirAtalhos; a window whose offer
    // also depends on what it shows (a page, a selection) adds to it here.
    virtual ConjuntoAtalhos Atalhos() const { return vgAtalhos; }
    bool OfereceAtalho(TAtalhos atalho) const { return Atalhos().contains(atalho); }
    // Runs one standard operation (Salvar and Excluir are the fixed ones). A window that
    // gives an operation another meaning where it stands (Salvar on a page with a list of
    // its own) overrides this and calls the base for the rest.
    virtual void ExecutarAtalho(TAtalhos atalho);

    bool Habilitado() const { return vgHabilitado; }
    int CodigoFuncao() const { return vgCodigoFuncao; }
    THistorico *Historico() const { return vgHistorico.get(); }
    // The class name of the actual window, as its log lines show it.
    QString NomeClasse() const;
    // Closes the window, or its child-window frame when it lives in one.
    void FecharJanela();

    // Enter-as-Tab and Esc-closes (on by default; the login window turns them off).
    void DefinirTeclasPadrao(bool ativas) { m_teclasPadrao = ativas; }
    // Key preview: returns true when the window consumed the key.
    bool PreverTecla(QKeyEvent *evento, QWidget *receptor);

Q_SIGNALS:
    // The shortcut set changed (DefinirAtalhos).
    void atalhosAlterados();

protected:
    void DefinirAtalhos(const ConjuntoAtalhos &atalhos);
    void MostrarAguarde();
    void MensagemAguarde(const QString &texto);
    void FecharAguarde();
    // The supervisor dialog: the user who identified (the caller owns it) or nullptr.
    std::unique_ptr<TUsuario> ValidarUsuario();
    // "[" + class + "] " + text at level Info.
    void RegistrarLog(const QString &texto) const;
    // "[" + class + "] " + text at level Error, then throws Erro with that message.
    [[noreturn]] void LogErro(const QString &texto) const;
    // TParametro::PegarParametro.
    static QString Parametro(const QString &nome);

    // A derived window can refuse closing.
    virtual bool PodeFechar() { return true; }
    // Whether Enter moves on from this focused control (multi-line editors keep it).
    virtual bool EnterComoTab(QWidget *foco) const;

    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

    int vgCodigoFuncao = 0;
    std::shared_ptr<TUsuario> vgUsuario;
    std::unique_ptr<THistorico> vgHistorico;
    std::shared_ptr<TImpressora> vgImpressora;
    QString vgNomeComputador;
    QString vgPath;
    bool vgHabilitado = false;
    ConjuntoAtalhos vgAtalhos;
    InfoEstacao vSysInfo;

private:
    bool m_inicializado = false;
    bool m_teclasPadrao = true;
    bool m_emAguarde = false;
};
