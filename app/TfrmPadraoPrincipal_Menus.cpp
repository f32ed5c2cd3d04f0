// The main window's menus: "&Sair" and "&Configuração", the menus modules add, and their
// window items (enabled while the window is registered).
#include "TfrmPadraoPrincipal.h"

#include "Erro.h"
#include "Log.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

void TfrmPadraoPrincipal::criarMenusBase()
{
    mnuSair = menuBar()->addMenu(QStringLiteral("&Sair"));
    mnuSair->setObjectName(QStringLiteral("mnuSair"));
    auto *senha = mnuSair->addAction(QStringLiteral("&Alterar Senha"));
    senha->setObjectName(QStringLiteral("mniAlterarSenha"));
    connect(senha, &QAction::triggered, this, [this] { Executar([this] { AbrirAlterarSenha(); }); });
    auto *usuario = mnuSair->addAction(QStringLiteral("Alterar &Usuário"));
    usuario->setObjectName(QStringLiteral("mniAlterarUsuario"));
    connect(usuario, &QAction::triggered, this, [this] { Executar([this] { AlterarUsuario(); }); });
    auto *sair = mnuSair->addAction(QStringLiteral("&Sair"));
    sair->setObjectName(QStringLiteral("mniSair"));
    connect(sair, &QAction::triggered, this, &QWidget::close);
    ItemJanela(mnuSair, QStringLiteral("&Notas da Versão"), QStringLiteral("mniNotasVersao"), QStringLiteral("TfrmNotasVersao"),
               [this] { ExecutarAcao(QStringLiteral("TfrmNotasVersao")); });
    ItemJanela(mnuSair, QStringLiteral("S&obre"), QStringLiteral("mniSobre"), QStringLiteral("TfrmSobre"),
               [this] { ExecutarAcao(QStringLiteral("TfrmSobre")); });

    mnuConfiguracao = menuBar()->addMenu(QStringLiteral("&Configuração"));
    mnuConfiguracao->setObjectName(QStringLiteral("mnuConfiguracao"));
    ItemJanela(mnuConfiguracao, QStringLiteral("&Estação"), QStringLiteral("mniEstacao"), QStringLiteral("TfrmConfigurarEstacao"),
               [this] {
                   try {
                       AbrirUnica(QStringLiteral("TfrmConfigurarEstacao"), true);
                   } catch (const Erro &e) {
                       LogErrorRaise(e.mensagem());
                   }
               });
}

QMenu *TfrmPadraoPrincipal::AdicionarMenu(const QString &titulo, const QString &nome)
{
    auto *menu = new QMenu(titulo, menuBar());
    menu->setObjectName(nome);
    menuBar()->insertMenu(mnuSair->menuAction(), menu);
    return menu;
}

QAction *TfrmPadraoPrincipal::ItemJanela(QMenu *menu, const QString &texto, const QString &nome, const QString &classe,
                                         std::function<void()> abrir)
{
    QAction *item = menu->addAction(texto);
    item->setObjectName(nome);
    item->setProperty("classe", classe);
    connect(item, &QAction::triggered, this, [this, abrir = std::move(abrir)] { Executar(abrir); });
    m_itensJanela << item;
    item->setEnabled(Registrada(classe));
    return item;
}

void TfrmPadraoPrincipal::AtualizarMenus()
{
    for (QAction *item : std::as_const(m_itensJanela))
        item->setEnabled(Registrada(item->property("classe").toString()));
}
