#pragma once

#include "ContagemColetor.h"
#include "FuncoesAcesso.h"
#include "LimitadorLogin.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

#include <memory>
#include <variant>

class RelogioColetor;
class TUsuario;

// The JSON API of the counting service, free of any socket: a request in, an answer out.
// Every call but the login checks the session (idle time-out) and the counting right
// (function 67); answers never carry the expected stock unless the system parameter
// invColetorExibirEstoque is "1".
class ServicoColetor
{
public:
    static constexpr int FuncaoContagem = FuncoesAcesso::Inventario;
    static constexpr int ModuloInventario = 12;

    struct Requisicao
    {
        QByteArray metodo;   // "GET", "POST"
        QString caminho;     // "/api/login"
        QUrlQuery consulta;
        QByteArray autorizacao; // the Authorization header
        QByteArray corpo;
        QString enderecoCliente;
    };
    struct Resposta
    {
        int status = 200;
        QByteArray corpo; // JSON
    };

    ServicoColetor(const RelogioColetor &relogio, int minutosSessao);
    ~ServicoColetor();

    Resposta Atender(const Requisicao &req);
    // Removes the sessions idle for longer than the time-out (run now and then).
    void EncerrarSessoesInativas();

    int MinutosSessao() const { return m_minutosSessao; }

private:
    struct Sessao
    {
        QString hash;
        int cdUsuario = 0;
        QString nome;
    };
    Resposta login(const Requisicao &req);
    Resposta logout(const Requisicao &req);
    Resposta sessao(const Sessao &s);
    Resposta inventarios();
    Resposta endereco(const Requisicao &req);
    Resposta produto(const Requisicao &req);
    Resposta conferir(const Requisicao &req);
    Resposta contagens(const Requisicao &req, const Sessao &s);

    // The session of the request with its right checked; Resposta (401/403) otherwise.
    std::variant<Sessao, Resposta> sessaoValida(const Requisicao &req);
    const TUsuario *usuario(int cdUsuario);
    bool exibirEstoque();

    const RelogioColetor &m_relogio;
    int m_minutosSessao;
    LimitadorLogin m_limitador;
    ContagemColetor m_contagem;
    struct UsuarioLido
    {
        std::shared_ptr<TUsuario> usuario;
        QDateTime lidoEm;
    };
    QHash<int, UsuarioLido> m_usuarios;  // cache, a few seconds old at most
    int m_exibirEstoque = -1;            // cache of the parameter
    QDateTime m_parametroLidoEm;
};

// Hex SHA-256 of a session token: what tbColetorSessao keeps.
QString HashToken(const QByteArray &token);
// A new random 128-bit session token, as 32 hex digits.
QByteArray NovoToken();
// {"erro": mensagem}
QByteArray CorpoErro(const QString &mensagem);
