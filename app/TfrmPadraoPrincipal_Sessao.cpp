// The main window's session: the login at first display, changing user or password, the
// closing question and the end of the program; help and contact.
#include "TfrmPadraoPrincipal.h"

#include "Log.h"
#include "Mensagens.h"
#include "ServicoAcesso.h"
#include "Sistema.h"
#include "TImpressora.h"
#include "TUsuario.h"
#include "TdmPrincipal.h"
#include "VersaoModulo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QUrl>

void TfrmPadraoPrincipal::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    if (m_exibida)
        return;
    m_exibida = true;
    // After the frame is on screen, so the login appears over it.
    QTimer::singleShot(0, this, &TfrmPadraoPrincipal::AoExibirPrimeiraVez);
}

void TfrmPadraoPrincipal::AoExibirPrimeiraVez()
{
    m_exibida = true;
    EfetuarLogin();
    if (m_encerrado)
        return;
    m_paineis[0]->setText(QStringLiteral("Versão: ") + Sistema::VersaoSistema());
    if (TdmPrincipal::Existe())
        m_paineis[1]->setText(QStringLiteral("Servidor/Banco: ") + ServidorEBanco());
}

void TfrmPadraoPrincipal::EfetuarLogin()
{
    vgUsuario.reset();
    m_paineis[2]->clear();
    std::unique_ptr<TUsuario> usuario;
    Executar([&] { usuario = ServicoAcesso::Atual().EfetuarLogin(vgCodigoModulo, this); });
    const bool entrou = static_cast<bool>(usuario);
    if (entrou) {
        vgUsuario = std::move(usuario);
        m_paineis[2]->setText(QStringLiteral("Usuário: ") + vgUsuario->Nome);
        if (vgUsuario->UsaSenhaPadrao()) {
            Mensagens::Aviso(QStringLiteral("Você está usando o sistema pela primeira vez.\n"
                                            "Altere a senha padrão antes de acessar o sistema"),
                             QStringLiteral("Alterar Senha"), this);
            Executar([this] { AbrirAlterarSenha(); });
            // The password window only lets the default password stand when the user chose
            // to leave the program.
            if (vgUsuario && vgUsuario->UsaSenhaPadrao()) {
                LiberarObjetos();
                EncerrarAplicacao();
                return;
            }
        }
    } else {
        LiberarObjetos();
    }
    Executar([this] { AtualizarVersaoModulo(vgCodigoModulo, Sistema::VersaoSistema()); });
    if (!entrou)
        EncerrarAplicacao();
}

void TfrmPadraoPrincipal::AbrirAlterarSenha()
{
    if (!vgUsuario)
        return;
    ServicoAcesso::Atual().AbrirAlterarSenha(*vgUsuario, this);
}

void TfrmPadraoPrincipal::AlterarUsuario()
{
    mdiPrincipal->closeAllSubWindows();
    // A child window that refused to close keeps the current user logged in.
    if (!mdiPrincipal->subWindowList().isEmpty())
        return;
    EfetuarLogin();
}

void TfrmPadraoPrincipal::EncerrarAplicacao()
{
    m_encerrado = true;
    mdiPrincipal->closeAllSubWindows();
    close();
    if (m_encerrar)
        m_encerrar();
}

void TfrmPadraoPrincipal::LiberarObjetos()
{
    vgUsuario.reset();
    vgImpressora.reset();
}

void TfrmPadraoPrincipal::closeEvent(QCloseEvent *evento)
{
    if (m_encerrado) {
        evento->accept();
        return;
    }
    if (!Mensagens::Pergunta(QStringLiteral("Deseja SAIR do Torvan WMS?"), QStringLiteral("Sair"), IconeMensagem::Pergunta, this)) {
        evento->ignore();
        return;
    }
    mdiPrincipal->closeAllSubWindows();
    if (!mdiPrincipal->subWindowList().isEmpty()) {
        evento->ignore();
        return;
    }
    LogInfo((vgUsuario ? vgUsuario->Nome : QString()) + QStringLiteral(" encerrou a aplicação.\r\r"));
    LiberarObjetos();
    m_encerrado = true;
    evento->accept();
}

// --- help and contact

QString TfrmPadraoPrincipal::EnderecoContato() { return QStringLiteral("https://www.torvan.com.br"); }

void TfrmPadraoPrincipal::AbrirContato() { Mensagens::AbrirUrl(QUrl(EnderecoContato())); }

void TfrmPadraoPrincipal::AbrirAjuda()
{
    const QString nome = QStringLiteral("WMSArvio.html");
    QString arquivo = vgPath + nome;
    if (!QFileInfo::exists(arquivo))
        arquivo = QDir(QCoreApplication::applicationDirPath()).filePath(nome);
    if (!QFileInfo::exists(arquivo)) {
        Mensagens::Aviso(QStringLiteral("O arquivo de ajuda ") + nome + QStringLiteral(" não foi encontrado."),
                         QStringLiteral("Ajuda"), this);
        return;
    }
    QUrl url = QUrl::fromLocalFile(arquivo);
    url.setFragment(QStringLiteral("contexto50"));
    Mensagens::AbrirUrl(url);
}
