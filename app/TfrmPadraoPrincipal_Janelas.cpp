// The main window's child windows: the registry (class name -> factory or action), the single
// pattern, and where a child window is placed in the frame.
#include "TfrmPadraoPrincipal.h"

#include "Erro.h"
#include "IconesAtalhos.h"
#include "Log.h"
#include "LugarDasJanelas.h"
#include "Mensagens.h"
#include "TUsuario.h"
#include "TfrmPadrao.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

void TfrmPadraoPrincipal::RegistrarJanela(const QString &classe, FabricaJanela fabrica, int codigoFuncao)
{
    Registro r;
    r.fabrica = std::move(fabrica);
    r.codigoFuncao = codigoFuncao;
    m_registros.insert(classe, std::move(r));
    AtualizarMenus();
}

void TfrmPadraoPrincipal::RegistrarAcao(const QString &classe, AcaoJanela acao)
{
    Registro r;
    r.acao = std::move(acao);
    m_registros.insert(classe, std::move(r));
    AtualizarMenus();
}

void TfrmPadraoPrincipal::RegistrarModal(const QString &classe, std::function<std::unique_ptr<QDialog>(QWidget *pai)> fabrica)
{
    RegistrarAcao(classe, [fabrica = std::move(fabrica)](QWidget *pai) {
        const std::unique_ptr<QDialog> janela = fabrica(pai);
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        Mensagens::ExecutarModal(*janela);
    });
}

bool TfrmPadraoPrincipal::Registrada(const QString &classe) const { return m_registros.contains(classe); }

QWidget *TfrmPadraoPrincipal::InstanciaUnica(const QString &classe) const { return m_unicas.value(classe); }

QWidget *TfrmPadraoPrincipal::AbrirUnica(const QString &classe, bool validarAcesso)
{
    const auto registro = m_registros.constFind(classe);
    if (registro == m_registros.constEnd() || !registro->fabrica)
        throw Erro(QStringLiteral("A janela ") + classe + QStringLiteral(" não está disponível neste módulo."));
    QPointer<QWidget> &instancia = m_unicas[classe];
    if (!instancia)
        instancia = registro->fabrica();
    QWidget *janela = instancia;
    try {
        if (validarAcesso) {
            if (auto *padrao = qobject_cast<TfrmPadrao *>(janela)) {
                padrao->ValidarAcesso();
            } else if (!vgUsuario || !TUsuario::ValidarAcessoUserFunction(*vgUsuario, registro->codigoFuncao)) {
                const QString mensagem = u'[' + QString::fromLatin1(janela->metaObject()->className())
                                         + QStringLiteral("] Acesso não permitido!\nVocê não tem permissão de acesso para esta função.");
                LogError(mensagem);
                throw Erro(mensagem);
            }
        }
        MostrarComoFilha(janela);
    } catch (const Erro &e) {
        m_unicas.remove(classe);
        if (auto *moldura = qobject_cast<QMdiSubWindow *>(janela->parentWidget()))
            delete moldura;
        else
            delete janela;
        throw;
    }
    return janela;
}

QMdiSubWindow *TfrmPadraoPrincipal::MostrarComoFilha(QWidget *janela)
{
    auto *moldura = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    const bool nova = !moldura;
    // The size the window gave itself, if any, before the frame shrinks it to its preferred one.
    const QSize desenhado = janela->testAttribute(Qt::WA_Resized) ? janela->size() : QSize();
    if (nova) {
        moldura = mdiPrincipal->addSubWindow(janela, LugarDasJanelas::Bordas());
        moldura->setAttribute(Qt::WA_DeleteOnClose);
        moldura->setWindowIcon(QIcon(IconesAtalhos::Desenhar(IconesAtalhos::Figura::Janelas, 16, 16)));
        if (auto *padrao = qobject_cast<TfrmPadrao *>(janela))
            connect(padrao, &TfrmPadrao::atalhosAlterados, this, &TfrmPadraoPrincipal::HabilitarAtalhos);
    }
    janela->show();
    if (nova) {
        moldura->show();
        m_lugares->Colocar(moldura, desenhado);
    } else if (moldura->isMinimized()) {
        moldura->showNormal();
    }
    mdiPrincipal->setActiveSubWindow(moldura);
    moldura->raise();
    HabilitarAtalhos();
    return moldura;
}

void TfrmPadraoPrincipal::ExecutarAcao(const QString &classe)
{
    const auto registro = m_registros.constFind(classe);
    if (registro == m_registros.constEnd())
        throw Erro(QStringLiteral("A janela ") + classe + QStringLiteral(" não está disponível neste módulo."));
    if (registro->acao)
        registro->acao(this);
    else
        AbrirUnica(classe, false);
}
