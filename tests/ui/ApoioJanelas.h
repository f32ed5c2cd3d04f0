#pragma once

// Shared by the window tests: controls found by name, and fakes of the main-window context,
// the user windows and users.
#include "ContextoPrincipal.h"
#include "ResultSet.h"
#include "ServicoAcesso.h"
#include "TUsuario.h"

#include <QList>
#include <QWidget>

#include <deque>

#include <memory>

namespace ApoioJanelas {

// The control of that object name inside a window; the test stops when there is none.
template <typename T> T *filho(const QWidget &janela, const QString &nome)
{
    T *w = janela.findChild<T *>(nome);
    if (!w)
        qFatal("controle %s não encontrado", qPrintable(nome));
    return w;
}
template <typename T> T *filho(const QWidget &janela, const char *nome) { return filho<T>(janela, QString::fromLatin1(nome)); }

inline std::unique_ptr<TUsuario> usuario(int codigo, const QString &nome, const QList<int> &funcoes,
                                         const QString &senha = QStringLiteral("segredo"))
{
    auto u = std::make_unique<TUsuario>();
    u->Codigo = codigo;
    u->Nome = nome;
    u->Senha = senha;
    u->Funcoes = ResultSet({Campo{QStringLiteral("cdFuncao"), TipoCampo::Inteiro}, Campo{QStringLiteral("nmFuncao")}});
    for (int f : funcoes)
        u->Funcoes.AppendRow({f, QStringLiteral("Função %1").arg(f)});
    return u;
}

// The main window as standard windows see it.
class ContextoFalso final : public ContextoPrincipal
{
public:
    std::shared_ptr<TUsuario> Usuario() const override { return usuarioAtual; }
    std::shared_ptr<TImpressora> Impressora() const override { return nullptr; }
    QString NomeComputador() const override { return QStringLiteral("ESTACAO-TESTE"); }
    QString Path() const override { return pasta; }
    void HabilitarAtalhos() override { ++habilitacoes; }

    std::shared_ptr<TUsuario> usuarioAtual;
    QString pasta;
    int habilitacoes = 0;
};

// The user windows, answered from a script.
class AcessoFalso final : public ServicoAcesso
{
public:
    AcessoFalso() { ServicoAcesso::Definir(this); }
    ~AcessoFalso() override { ServicoAcesso::Definir(nullptr); }

    std::unique_ptr<TUsuario> EfetuarLogin(int codigoModulo, QWidget *) override
    {
        modulosLogin << codigoModulo;
        if (proximosLogins.empty())
            return nullptr;
        std::unique_ptr<TUsuario> proximo = std::move(proximosLogins.front());
        proximosLogins.pop_front();
        return proximo;
    }
    void AbrirAlterarSenha(TUsuario &usuario, QWidget *) override { senhasAlteradas << usuario.Codigo; }
    std::unique_ptr<TUsuario> ValidarUsuario(QWidget *) override
    {
        ++supervisoresPedidos;
        return std::move(supervisor);
    }

    std::deque<std::unique_ptr<TUsuario>> proximosLogins; // nullptr or none left: login cancelled
    std::unique_ptr<TUsuario> supervisor;
    QList<int> modulosLogin;
    QList<int> senhasAlteradas;
    int supervisoresPedidos = 0;
};

}
