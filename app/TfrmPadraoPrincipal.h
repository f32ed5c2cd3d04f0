#pragma once

#include "ContextoPrincipal.h"
#include "TAtalhos.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class BotaoImagem;
class LugarDasJanelas;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class TfrmPadrao;

// The base main window: a multiple-document frame with the shortcut bar, the status bar, the
// "&Sair" and "&Configuração" menus, the login at first display and the closing question.
// Child windows are opened through a registry (class name -> factory) so that the shell
// never depends on the modules that define them; menu items of unregistered windows stay
// disabled.
//
// Written by concern: TfrmPadraoPrincipal.cpp (construction, start-up, background) and
// TfrmPadraoPrincipal_<Atalhos|Menus|BarraStatus|Janelas|Miniaturas|Sessao>.cpp.
class TfrmPadraoPrincipal : public QMainWindow, public ContextoPrincipal
{
    Q_OBJECT

public:
    using FabricaJanela = std::function<QWidget *()>;
    using AcaoJanela = std::function<void(QWidget *pai)>;

    explicit TfrmPadraoPrincipal(QWidget *pai = nullptr);
    ~TfrmPadraoPrincipal() override;

    // Creation steps that can end the program: the launch check (refused: the error box,
    // false), the report-definition file, LerConfiguracao. Run once, before the first show.
    bool Criar(const QStringList &argumentos);

    // --- ContextoPrincipal
    std::shared_ptr<TUsuario> Usuario() const override { return vgUsuario; }
    std::shared_ptr<TImpressora> Impressora() const override { return vgImpressora; }
    QString NomeComputador() const override { return vgNomeComputador; }
    QString Path() const override { return vgPath; }
    void HabilitarAtalhos() override;

    // --- window registry
    // A window opened once and brought to front on later requests ("single" pattern). With
    // codigoFuncao, windows other than standard windows are checked against it; standard
    // windows run their own ValidarAcesso.
    void RegistrarJanela(const QString &classe, FabricaJanela fabrica, int codigoFuncao = 0);
    // Anything else a menu item runs (modal windows, direct printing).
    void RegistrarAcao(const QString &classe, AcaoJanela acao);
    // A modal window created anew, run through Mensagens::ExecutarModal and freed.
    void RegistrarModal(const QString &classe, std::function<std::unique_ptr<QDialog>(QWidget *pai)> fabrica);
    bool Registrada(const QString &classe) const;
    // The single pattern: creates the window if needed, checks access when asked, shows it as
    // a child window and brings it to front. On failure the instance is freed and the error
    // is raised again.
    QWidget *AbrirUnica(const QString &classe, bool validarAcesso);
    void ExecutarAcao(const QString &classe);
    QWidget *InstanciaUnica(const QString &classe) const;

    // --- shell operations
    // Runs one standard operation on the active standard window, as the shortcut bar and
    // keys do: nothing when its button is disabled (Cancelar always runs); errors shown.
    void ExecutarAtalho(TAtalhos atalho);
    TfrmPadrao *JanelaPadraoAtiva() const;
    QMdiSubWindow *MostrarComoFilha(QWidget *janela);
    QMdiArea *AreaFilhas() const { return mdiPrincipal; }

    // First display: login, then the version and server panels.
    void AoExibirPrimeiraVez();
    void EfetuarLogin();
    void AlterarUsuario();
    void AbrirAlterarSenha();
    void AbrirAjuda();
    void AbrirContato();
    static QString EnderecoContato();

    void FecharMiniaturas();
    void MostrarMiniaturas();
    void MiniaturaClick(const QString &legenda);

    // How the program ends (a cancelled login, a refused launch). Tests replace it.
    void DefinirEncerramento(std::function<void()> encerrar) { m_encerrar = std::move(encerrar); }
    bool Encerrado() const { return m_encerrado; }

    BotaoImagem *BotaoDoAtalho(TAtalhos atalho) const { return m_botoes.at(atalho); }
    QAction *AcaoDoAtalho(TAtalhos atalho) const { return m_acoes.at(atalho); }
    QString TextoPainel(int painel) const;

    int vgCodigoModulo = 0;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    // Adds a menu before "&Sair".
    QMenu *AdicionarMenu(const QString &titulo, const QString &nome);
    QAction *ItemJanela(QMenu *menu, const QString &texto, const QString &nome, const QString &classe,
                        std::function<void()> abrir);
    void AtualizarMenus();
    void EncerrarAplicacao();
    void LiberarObjetos();
    void LerConfiguracao();
    void Executar(const std::function<void()> &acao);

    std::shared_ptr<TUsuario> vgUsuario;
    std::shared_ptr<TImpressora> vgImpressora;
    QString vgNomeComputador;
    QString vgPath;
    QString vgArquivoRelatorios;

    QMenu *mnuSair;
    QMenu *mnuConfiguracao;

private:
    void criarAtalhos();
    void criarMenusBase();
    void criarBarraStatus();
    void atualizarFundo();
    void atualizarRelogio();

    struct Registro
    {
        FabricaJanela fabrica;
        AcaoJanela acao;
        int codigoFuncao = 0;
    };

    QMdiArea *mdiPrincipal;
    LugarDasJanelas *m_lugares;
    QWidget *pnlMiniaturas;
    BotaoImagem *btnJanelas;
    std::map<TAtalhos, BotaoImagem *> m_botoes;
    std::map<TAtalhos, QAction *> m_acoes;
    BotaoImagem *btnLogOn;
    BotaoImagem *btnContato;
    BotaoImagem *btnFechar;
    QLabel *m_paineis[4];
    QTimer *m_relogio;
    QHash<QString, Registro> m_registros;
    QHash<QString, QPointer<QWidget>> m_unicas;
    QList<QAction *> m_itensJanela;
    bool m_exibida = false;
    bool m_encerrado = false;
    std::function<void()> m_encerrar;
};
