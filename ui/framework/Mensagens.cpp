/*
 * Routes messages, questions, save dialogs, modal dialogs, URLs and progress text through a single
 * presenter. Apresentador() returns the presenter set with DefinirApresentador or, when none is
 * set, a static one built on Qt widgets. The public functions only build a MensagemExibida or
 * forward their arguments. ExecutarMostrandoErro runs an action and turns the exceptions it
 * catches into an error box.
 */
#include "Mensagens.h"

#include "Erro.h"
#include "Log.h"
#include "TfrmAguarde.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconeDaCaixa(IconeMensagem icone)
{
    switch (icone) {
    case IconeMensagem::Informacao:
        return QMessageBox::Information;
    case IconeMensagem::Aviso:
        return QMessageBox::Warning;
    case IconeMensagem::Erro:
        return QMessageBox::Critical;
    case IconeMensagem::Pergunta:
        return QMessageBox::Question;
    case IconeMensagem::Nenhum:
        break;
    }
    return QMessageBox::NoIcon;
}

// With no parent given, the box is placed over the active window; with none active, it is
// top-level.
QWidget *paiOuAtiva(QWidget *pai) { return pai ? pai : QApplication::activeWindow(); }

// Message boxes with Portuguese buttons, the save dialog and the desktop's default programs.
class ApresentadorWidgets final : public ApresentadorMensagens
{
public:
    void Mostrar(const MensagemExibida &m, QWidget *pai) override
    {
        // Created with no standard buttons so the only button carries the label "OK".
        QMessageBox caixa(iconeDaCaixa(m.icone), m.titulo, m.texto, QMessageBox::NoButton, paiOuAtiva(pai));
        caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        caixa.exec();
    }

    bool Perguntar(const MensagemExibida &m, QWidget *pai) override
    {
        QMessageBox caixa(iconeDaCaixa(m.icone), m.titulo, m.texto, QMessageBox::NoButton, paiOuAtiva(pai));
        QPushButton *sim = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton *nao = caixa.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        // Enter answers Sim and Escape answers Não; the function returns true only when Sim was
        // the button clicked.
        caixa.setDefaultButton(sim);
        caixa.setEscapeButton(nao);
        caixa.exec();
        return caixa.clickedButton() == sim;
    }

    QString ArquivoParaSalvar(const PedidoArquivo &pedido, QWidget *pai) override
    {
        QFileDialog dialogo(paiOuAtiva(pai), pedido.titulo, pedido.pasta, pedido.filtro);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setFileMode(QFileDialog::AnyFile);
        dialogo.setDefaultSuffix(pedido.extensao);
        // The overwrite question is shown only when the request asks for it.
        dialogo.setOption(QFileDialog::DontConfirmOverwrite, !pedido.confirmarSubstituicao);
        // A cancelled dialog, or one accepted with no file, gives an empty string, which callers
        // treat as cancelled.
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return QString();
        return dialogo.selectedFiles().constFirst();
    }

    int ExecutarModal(QDialog &dialogo) override { return dialogo.exec(); }

    void AbrirUrl(const QUrl &url) override { QDesktopServices::openUrl(url); }

    void MostrarProgresso(const QString &texto) override { TfrmAguarde::MensagemAguarde(texto); }
};

ApresentadorWidgets &widgets()
{
    // Built on first use and shared by every call that has no presenter set.
    static ApresentadorWidgets apresentador;
    return apresentador;
}

ApresentadorMensagens *&atual()
{
    // Returned by reference so DefinirApresentador can assign it; null means the widget presenter.
    static ApresentadorMensagens *apresentador = nullptr;
    return apresentador;
}

void mostrar(IconeMensagem icone, const QString &titulo, const QString &texto, QWidget *pai)
{
    MensagemExibida m;
    m.icone = icone;
    m.titulo = titulo;
    m.texto = texto;
    Mensagens::Apresentador().Mostrar(m, pai);
}

}

void Mensagens::Informacao(const QString &texto, const QString &titulo, QWidget *pai)
{
    // Only a null title selects the default; an empty but non-null title is shown as empty.
    mostrar(IconeMensagem::Informacao, titulo.isNull() ? QStringLiteral("Informação") : titulo, texto, pai);
}

void Mensagens::Aviso(const QString &texto, const QString &titulo, QWidget *pai)
{
    mostrar(IconeMensagem::Aviso, titulo.isNull() ? QStringLiteral("Atenção") : titulo, texto, pai);
}

void Mensagens::Erro(const QString &texto, const QString &titulo, QWidget *pai)
{
    mostrar(IconeMensagem::Erro, titulo.isNull() ? QStringLiteral("Erro") : titulo, texto, pai);
}

bool Mensagens::Pergunta(const QString &texto, const QString &titulo, IconeMensagem icone, QWidget *pai)
{
    // Unlike the other messages, questions get no default title.
    MensagemExibida m;
    m.icone = icone;
    m.titulo = titulo;
    m.texto = texto;
    m.pergunta = true;
    return Apresentador().Perguntar(m, pai);
}

QString Mensagens::ArquivoParaSalvar(const PedidoArquivo &pedido, QWidget *pai)
{
    return Apresentador().ArquivoParaSalvar(pedido, pai);
}

int Mensagens::ExecutarModal(QDialog &dialogo) { return Apresentador().ExecutarModal(dialogo); }

void Mensagens::AbrirUrl(const QUrl &url) { Apresentador().AbrirUrl(url); }

void Mensagens::Progresso(const QString &texto) { Apresentador().MostrarProgresso(texto); }

// The pointer is stored without being owned, so it must stay alive while it is set; passing
// nullptr restores the widget presenter.
void Mensagens::DefinirApresentador(ApresentadorMensagens *apresentador) { atual() = apresentador; }

ApresentadorMensagens &Mensagens::Apresentador() { return atual() ? *atual() : widgets(); }

// Returns true when the action finishes and false after an error has been shown; exceptions that
// are not caught here reach the caller.
bool ExecutarMostrandoErro(const std::function<void()> &acao, QWidget *pai)
{
    try {
        acao();
        return true;
    } catch (const ErroBanco &e) {
        // The session is opened again by the next action once the server is back.
        Mensagens::Erro(e.conexaoPerdida() ? QStringLiteral("Banco de dados indisponível. Tente novamente.\n\n") + e.mensagem()
                                           : e.mensagem(),
                        QString(), pai);
    } catch (const Erro &e) {
        Mensagens::Erro(e.mensagem(), QString(), pai);
    } catch (const std::exception &e) {
        // Only these unknown exceptions are also logged, decoded from the local 8-bit encoding.
        const QString texto = QString::fromLocal8Bit(e.what());
        LogError(texto);
        Mensagens::Erro(texto, QString(), pai);
    }
    return false;
}
