#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QDialog;
class QWidget;

enum class IconeMensagem { Nenhum, Informacao, Aviso, Erro, Pergunta };

// One message box as the user sees it.
struct MensagemExibida
{
    IconeMensagem icone = IconeMensagem::Nenhum;
    QString titulo;
    QString texto;
    bool pergunta = false; // Yes/No question
};

// A save-file dialog request.
struct PedidoArquivo
{
    QString titulo;
    QString pasta;
    QString filtro;       // in the toolkit's notation, e.g. "Planilha Excel (*.xls)"
    QString extensao;     // default suffix, without the dot
    bool confirmarSubstituicao = true;
};

// Where message boxes, save dialogs, modal dialogs and external documents actually appear.
// The program uses the widget implementation; tests install a scripted one
// (RoteiroMensagens) that records what was shown and answers from a script.
class ApresentadorMensagens
{
public:
    virtual ~ApresentadorMensagens() = default;
    virtual void Mostrar(const MensagemExibida &mensagem, QWidget *pai) = 0;
    // True when the answer is Yes.
    virtual bool Perguntar(const MensagemExibida &mensagem, QWidget *pai) = 0;
    // The chosen file, empty when cancelled.
    virtual QString ArquivoParaSalvar(const PedidoArquivo &pedido, QWidget *pai) = 0;
    // Runs a dialog modally and returns its result (QDialog::Accepted / Rejected).
    virtual int ExecutarModal(QDialog &dialogo) = 0;
    // Opens a web address or a local document with the desktop's default program.
    virtual void AbrirUrl(const QUrl &url) = 0;
    // The step of a long operation, shown in the wait window while it runs.
    virtual void MostrarProgresso(const QString &texto) = 0;
};

// The one message service of every window: information, warning, error and question boxes,
// the save-file dialog, modal dialogs and external documents all go through here.
class Mensagens
{
public:
    static void Informacao(const QString &texto, const QString &titulo = QString(), QWidget *pai = nullptr);
    static void Aviso(const QString &texto, const QString &titulo = QString(), QWidget *pai = nullptr);
    // The application's error box (caption "Erro" unless given).
    static void Erro(const QString &texto, const QString &titulo = QString(), QWidget *pai = nullptr);
    // A Yes/No question; true when answered Yes. The icon is the question mark unless given.
    static bool Pergunta(const QString &texto, const QString &titulo, IconeMensagem icone = IconeMensagem::Pergunta,
                         QWidget *pai = nullptr);

    static QString ArquivoParaSalvar(const PedidoArquivo &pedido, QWidget *pai = nullptr);
    static int ExecutarModal(QDialog &dialogo);
    static void AbrirUrl(const QUrl &url);
    // Tells the user which step of a long operation is running (in the wait window, which
    // stays responsive meanwhile).
    static void Progresso(const QString &texto);

    // Replaces where messages appear; nullptr restores the widget implementation. The
    // presenter is not owned.
    static void DefinirApresentador(ApresentadorMensagens *apresentador);
    static ApresentadorMensagens &Apresentador();
};

// Runs an action started by the user (a button, a menu item, a key) and shows any error it
// raises in the application's error box. Returns false when an error was shown.
bool ExecutarMostrandoErro(const std::function<void()> &acao, QWidget *pai = nullptr);
