/*
 * Turns one parsed request into a status and a JSON body for the handheld counting app. Atender
 * routes by path and method. Login and logout run without a session; every other path first passes
 * sessaoValida, which looks up the token's SHA-256 in the session table, enforces the idle
 * time-out and rechecks the user's counting right. Login consults LimitadorLogin before its
 * credential checks and records each refusal, and a new random token is returned only after all
 * checks pass. The counting routes hand their checks and writes to ContagemColetor, while user
 * records and the stock-display parameter are cached for under SegundosCache seconds. Exceptions
 * from any route become answers inside Atender, so no route needs its own error handling.
 */
#include "ServicoColetor.h"

#include "ContagemCiclica.h"
#include "EntradaColetor.h"
#include "Erro.h"
#include "Log.h"
#include "RelogioColetor.h"
#include "TColetorSessao.h"
#include "TParametro.h"
#include "TUsuario.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

// Age limit of both caches here: a user record or the parameter read at 10:00:00 is reused until
// 10:00:29 and read again from 10:00:30.
constexpr int SegundosCache = 30;
const QString ParametroExibirEstoque = QStringLiteral("invColetorExibirEstoque");
const QString MsgCredenciais = QStringLiteral("Código ou senha inválidos.");

ServicoColetor::Resposta json(const QJsonObject &o, int status = 200)
{
    return {status, QJsonDocument(o).toJson(QJsonDocument::Compact)};
}

// The default 422 is for input the service refuses; callers pass 401, 404, 405, 413 or 503 where
// those apply.
ServicoColetor::Resposta erro(const QString &mensagem, int status = 422) { return {status, CorpoErro(mensagem)}; }

// An invalid date becomes JSON null rather than an empty string.
QJsonValue dataJson(const QDate &d) { return d.isValid() ? QJsonValue(d.toString(Qt::ISODate)) : QJsonValue(); }

bool recente(const QDateTime &lido, const QDateTime &agora)
{
    // A read stamped later than now, as after the clock is set back, counts as stale, so a cached
    // value does not survive a clock change.
    return lido.isValid() && lido <= agora && lido.secsTo(agora) < SegundosCache;
}

}

QString HashToken(const QByteArray &token)
{
    // 64 lowercase hex digits; only this digest is handed to the session table, never the token
    // itself.
    return QString::fromLatin1(QCryptographicHash::hash(token, QCryptographicHash::Sha256).toHex());
}

QByteArray NovoToken()
{
    // Four 32-bit words from the system generator give 16 bytes, hex-encoded into the 32
    // characters sessaoValida requires.
    quint32 palavras[4];
    QRandomGenerator::system()->fillRange(palavras);
    return QByteArray(reinterpret_cast<const char *>(palavras), sizeof palavras).toHex();
}

QByteArray CorpoErro(const QString &mensagem)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("erro"), mensagem}}).toJson(QJsonDocument::Compact);
}

// A non-positive time-out falls back to 30 minutes; the limiter uses its default connection, and
// the counting object shares the service's clock.
ServicoColetor::ServicoColetor(const RelogioColetor &relogio, int minutosSessao)
    : m_relogio(relogio), m_minutosSessao(minutosSessao > 0 ? minutosSessao : 30), m_contagem(relogio)
{
}

ServicoColetor::~ServicoColetor() = default;

ServicoColetor::Resposta ServicoColetor::Atender(const Requisicao &req)
{
    try {
        // Size is checked before routing, so an oversized body is refused with 413 on every path,
        // login included.
        if (req.corpo.size() > EntradaColetor::TamanhoMaximoCorpo)
            return erro(QStringLiteral("Requisição grande demais."), 413);
        const bool post = req.metodo == "POST";
        // Login and logout are matched before the session check because they must work without
        // one; on these two paths any method but POST gets 405.
        if (req.caminho == u"/api/login")
            return post ? login(req) : erro(QStringLiteral("Método não permitido."), 405);
        if (req.caminho == u"/api/logout")
            return post ? logout(req) : erro(QStringLiteral("Método não permitido."), 405);

        // Every remaining path, known or not, needs a valid session, so a request without one to
        // an unknown path gets 401 rather than 404.
        auto verificada = sessaoValida(req);
        if (auto *r = std::get_if<Resposta>(&verificada))
            return std::move(*r);
        const Sessao s = std::get<Sessao>(verificada);
        // Routes match path and method together: a POST to a GET route, or the reverse, falls
        // through to 404.
        if (req.caminho == u"/api/sessao" && !post)
            return sessao(s);
        if (req.caminho == u"/api/inventarios" && !post)
            return inventarios();
        if (req.caminho == u"/api/endereco" && !post)
            return endereco(req);
        if (req.caminho == u"/api/produto" && !post)
            return produto(req);
        if (req.caminho == u"/api/conferir" && post)
            return conferir(req);
        if (req.caminho == u"/api/contagens" && post)
            return contagens(req, s);
        return erro(QStringLiteral("Recurso não encontrado."), 404);
    } catch (const RecusaContagem &r) {
        QJsonObject o{{QStringLiteral("erro"), r.mensagem}};
        // A negative linha means the refusal is not tied to one line of the send, and the field is
        // left out.
        if (r.linha >= 0)
            o.insert(QStringLiteral("linha"), r.linha);
        return json(o, 422);
    } catch (const ErroBanco &e) {
        LogError(QStringLiteral("[Coletor] ") + req.caminho + QStringLiteral(": ") + e.mensagem());
        return erro(QStringLiteral("Banco de dados indisponível. Tente novamente."), 503);
    } catch (const Erro &e) {
        // Other domain errors carry a message for the user and go back as 422 without logging.
        return erro(e.mensagem());
    } catch (const std::exception &e) {
        // Anything else is logged in full but answered with a generic message.
        LogError(QStringLiteral("[Coletor] ") + req.caminho + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
        return erro(QStringLiteral("Erro interno do coletor."), 500);
    }
}

// ---------------------------------------------------------------- sessions

void ServicoColetor::EncerrarSessoesInativas()
{
    try {
        // The cutoff is now minus the time-out, and the qint64 cast keeps minutes times 60 from
        // overflowing int; for example, 30 minutes puts the cutoff 1800 s back.
        const int n = TColetorSessao::EncerrarInativas(m_relogio.agora().addSecs(-qint64(m_minutosSessao) * 60));
        if (n > 0)
            LogInfo(QStringLiteral("[Coletor] %1 sessões inativas encerradas.").arg(n));
    } catch (const Erro &) {
        // logged by the domain class; tried again at the next round
    }
}

ServicoColetor::Resposta ServicoColetor::login(const Requisicao &req)
{
    const EntradaColetor::Login l = EntradaColetor::LerLogin(req.corpo);
    const QDateTime agora = m_relogio.agora();
    // The throttle is consulted before any lookup, so a waiting user or address gets 429 with the
    // seconds left, and the password is not even compared.
    const int espera = m_limitador.EsperaPara(l.usuario, req.enderecoCliente, agora);
    if (espera > 0) {
        LogWarn(QStringLiteral("[Coletor] Login do usuário %1 recusado de %2: muitas tentativas.").arg(l.usuario, req.enderecoCliente));
        QJsonObject o{{QStringLiteral("erro"), QStringLiteral("Muitas tentativas. Aguarde %1 segundos.").arg(espera)},
                      {QStringLiteral("espera"), espera}};
        return json(o, 429);
    }
    // Every refusal below goes through here, so each one counts against both the user and the
    // address, stamped with the same instant the throttle checked.
    const auto falhou = [&](const QString &motivo, const QString &mensagem) {
        m_limitador.RegistrarFalha(l.usuario, req.enderecoCliente, agora);
        LogWarn(QStringLiteral("[Coletor] Login do usuário %1 recusado de %2: %3").arg(l.usuario, req.enderecoCliente, motivo));
        return erro(mensagem, 401);
    };
    std::unique_ptr<TUsuario> u;
    try {
        // The typed code is converted with toInt, so "04", "+4" and "4" look up the same user,
        // matching the limiter's key.
        u = TUsuario::PegarUsuario(l.usuario.toInt());
    } catch (const ErroBanco &) {
        throw;
    } catch (const Erro &e) {
        return falhou(e.mensagem(), MsgCredenciais);
    }
    if (u->Senha != l.senha)
        return falhou(QStringLiteral("Senha inválida!"), MsgCredenciais);
    try {
        // Unlike the lookup errors, ValidarAcesso's own message goes back to the user.
        u->ValidarAcesso(ModuloInventario, l.senha);
    } catch (const ErroBanco &) {
        throw;
    } catch (const Erro &e) {
        return falhou(e.mensagem(), e.mensagem());
    }
    // Lacking the counting function and still using the default password also count as failures,
    // so repeated tries with a right password still meet the throttle.
    if (!u->TemFuncao(FuncaoContagem))
        return falhou(QStringLiteral("sem a função ") + QString::number(FuncaoContagem),
                      QStringLiteral("Acesso não permitido!\nO usuário informado não tem permissão para a contagem de inventário."));
    if (u->UsaSenhaPadrao())
        return falhou(QStringLiteral("senha padrão"),
                      QStringLiteral("Senha padrão!\nTroque a sua senha no programa Arvio WMS - Inventário antes de usar o coletor."));

    m_limitador.RegistrarSucesso(l.usuario);
    // The plain token goes only into the answer; the session row is created from its hash, the
    // user's code, the client address and the login instant.
    const QByteArray token = NovoToken();
    TColetorSessao::Criar(HashToken(token), u->Codigo, req.enderecoCliente, agora);
    LogInfo(QStringLiteral("[Coletor] ") + u->Nome + QStringLiteral(" entrou no coletor de ") + req.enderecoCliente + u'.');
    return json({{QStringLiteral("token"), QString::fromLatin1(token)},
                 {QStringLiteral("usuario"), u->Codigo},
                 {QStringLiteral("nome"), u->Nome},
                 {QStringLiteral("minutosSessao"), m_minutosSessao}});
}

ServicoColetor::Resposta ServicoColetor::logout(const Requisicao &req)
{
    // Logout needs no valid session and always answers "encerrada", even for a missing, malformed
    // or unknown token, so repeating it has no further effect.
    const QByteArray token = req.autorizacao.startsWith("Bearer ") ? req.autorizacao.mid(7).trimmed() : QByteArray();
    if (!token.isEmpty())
        TColetorSessao::Encerrar(HashToken(token));
    return json({{QStringLiteral("situacao"), QStringLiteral("encerrada")}});
}

std::variant<ServicoColetor::Sessao, ServicoColetor::Resposta> ServicoColetor::sessaoValida(const Requisicao &req)
{
    const QByteArray token = req.autorizacao.startsWith("Bearer ") ? req.autorizacao.mid(7).trimmed() : QByteArray();
    // A missing header or any token that is not exactly 32 characters is refused before hashing or
    // touching the database.
    if (token.size() != 32)
        return erro(QStringLiteral("Entre com o seu código e senha."), 401);
    const QString hash = HashToken(token);
    const auto s = TColetorSessao::Pegar(hash);
    if (!s)
        return erro(QStringLiteral("Sessão encerrada. Entre novamente."), 401);
    const QDateTime agora = m_relogio.agora();
    // Idle time is measured from the last recorded use: with 30 minutes, a last use at 10:00:00
    // expires from 10:30:01 on, and the row is deleted at that moment rather than at the next
    // cleanup round.
    if (s->UltimoUso.secsTo(agora) > qint64(m_minutosSessao) * 60) {
        TColetorSessao::Encerrar(hash);
        return erro(QStringLiteral("Sessão expirada. Entre novamente."), 401);
    }
    // The user is rechecked on every call through the short cache, so a change of status or
    // functions takes effect within about SegundosCache seconds, without a new login.
    const TUsuario *u = usuario(s->CdUsuario);
    if (!u || u->Status.Codigo == 2 || !u->TemFuncao(FuncaoContagem)) {
        LogWarn(QStringLiteral("[Coletor] Acesso recusado ao usuário %1 em %2.").arg(s->CdUsuario).arg(req.caminho));
        return erro(QStringLiteral("Acesso não permitido!"), 403);
    }
    // One write per half minute at most keeps the idle time exact enough.
    if (s->UltimoUso.secsTo(agora) >= 30 || agora < s->UltimoUso)
        TColetorSessao::RegistrarUso(hash, agora);
    return Sessao{hash, s->CdUsuario, u->Nome};
}

const TUsuario *ServicoColetor::usuario(int cdUsuario)
{
    const QDateTime agora = m_relogio.agora();
    // operator[] inserts an empty entry the first time a user is seen, and the null check below
    // then fills it.
    UsuarioLido &lido = m_usuarios[cdUsuario];
    if (!lido.usuario || !recente(lido.lidoEm, agora)) {
        try {
            lido.usuario = TUsuario::PegarUsuario(cdUsuario);
        } catch (const ErroBanco &) {
            throw;
        } catch (const Erro &) {
            lido.usuario.reset();
        }
        lido.lidoEm = agora;
    }
    return lido.usuario.get();
}

bool ServicoColetor::exibirEstoque()
{
    const QDateTime agora = m_relogio.agora();
    // -1 means the parameter was never read.
    if (m_exibirEstoque < 0 || !recente(m_parametroLidoEm, agora)) {
        try {
            // Only the text "1", after trimming, turns the display on; any other value keeps it
            // off.
            m_exibirEstoque = TParametro::PegarParametro(ParametroExibirEstoque).trimmed() == u"1" ? 1 : 0;
        } catch (const ErroBanco &) {
            throw;
        } catch (const Erro &) {
            m_exibirEstoque = 0; // without the parameter counting stays blind
        }
        m_parametroLidoEm = agora;
    }
    return m_exibirEstoque == 1;
}

ServicoColetor::Resposta ServicoColetor::sessao(const Sessao &s)
{
    return json({{QStringLiteral("usuario"), s.cdUsuario},
                 {QStringLiteral("nome"), s.nome},
                 {QStringLiteral("minutosSessao"), m_minutosSessao},
                 {QStringLiteral("exibirEstoque"), exibirEstoque()}});
}

// ---------------------------------------------------------------- lookups

ServicoColetor::Resposta ServicoColetor::inventarios()
{
    ResultSet rs = TInventario::ListarInventario(QString(), QString(), QString());
    // Inventories made from today's cycle-counting plan are marked "Plano de hoje".
    const QSet<int> planoDeHoje = ContagemCiclica::InventariosDoPlano(QDate::currentDate());
    QJsonArray lista;
    // Each row yields one object, and planoHoje is true for the codes in today's plan set.
    for (rs.First(); !rs.Eof(); rs.Next())
        lista.append(QJsonObject{{QStringLiteral("codigo"), rs.AsInteger(QStringLiteral("CodInventario"))},
                                 {QStringLiteral("data"), dataJson(rs.AsDate(QStringLiteral("Data")))},
                                 {QStringLiteral("tipo"), rs.AsString(QStringLiteral("DefTipo"))},
                                 {QStringLiteral("status"), rs.AsInteger(QStringLiteral("Status"))},
                                 {QStringLiteral("situacao"), rs.AsString(QStringLiteral("DefStatus"))},
                                 {QStringLiteral("planoHoje"), planoDeHoje.contains(rs.AsInteger(QStringLiteral("CodInventario")))}});
    return json({{QStringLiteral("inventarios"), lista}});
}

// The address and the product's lots there (the handheld's address query).
ServicoColetor::Resposta ServicoColetor::endereco(const Requisicao &req)
{
    // Query values are fully percent-decoded and then checked by Texto against 255 characters for
    // the address and 50 for the product.
    const int inventario = EntradaColetor::Inventario(req.consulta.queryItemValue(QStringLiteral("inventario"), QUrl::FullyDecoded));
    const QString local = EntradaColetor::Texto(req.consulta.queryItemValue(QStringLiteral("endereco"), QUrl::FullyDecoded), 255,
                                                QStringLiteral("Localização inválida!"));
    const QString produto = EntradaColetor::Texto(req.consulta.queryItemValue(QStringLiteral("produto"), QUrl::FullyDecoded), 50,
                                                  QStringLiteral("Código de Produto inválido."));
    if (local.isEmpty())
        throw Erro(QStringLiteral("Localização inválida!"));
    // The address and the product checked as count lines would check them (the lot is
    // chosen next).
    EntradaColetor::LinhaContagem soEndereco;
    soEndereco.endereco = local;
    m_contagem.Conferir(inventario, soEndereco);
    QString codigo;
    if (!produto.isEmpty()) {
        EntradaColetor::LinhaContagem soProduto;
        soProduto.produto = produto;
        // The product check returns the code as the inventory knows it, and that code then filters
        // the stock query; without a product, codigo stays empty.
        codigo = m_contagem.Conferir(inventario, soProduto).value(QStringLiteral("produto")).toString();
    }
    const bool comEstoque = exibirEstoque();
    ResultSet rs = TInventario::PesqEndColetor(codigo, local);
    QJsonArray lotes;
    QString tipo;
    for (rs.First(); !rs.Eof(); rs.Next()) {
        // tipo is taken from every row, skipped ones included, so an address with no stock still
        // reports its type; with no rows it stays empty.
        tipo = rs.AsString(QStringLiteral("NmEnderecoTipo"));
        if (rs.IsNull(QStringLiteral("NmLote")) && rs.IsNull(QStringLiteral("QtdEstoque")))
            continue; // the address without stock of the product
        QJsonObject l{{QStringLiteral("lote"), rs.AsString(QStringLiteral("NmLote"))},
                      {QStringLiteral("fabricacao"), dataJson(rs.AsDate(QStringLiteral("dtFabricacao")))},
                      {QStringLiteral("vencimento"), dataJson(rs.AsDate(QStringLiteral("dtVencimento")))}};
        // Quantities appear only when the parameter allows it.
        if (comEstoque)
            l.insert(QStringLiteral("qtdEstoque"), rs.AsInteger(QStringLiteral("QtdEstoque")));
        lotes.append(l);
    }
    // produto is null when none was asked for.
    return json({{QStringLiteral("endereco"), local},
                 {QStringLiteral("tipo"), tipo},
                 {QStringLiteral("produto"), codigo.isEmpty() ? QJsonValue() : QJsonValue(codigo)},
                 {QStringLiteral("lotes"), lotes}});
}

ServicoColetor::Resposta ServicoColetor::produto(const Requisicao &req)
{
    const int inventario = EntradaColetor::Inventario(req.consulta.queryItemValue(QStringLiteral("inventario"), QUrl::FullyDecoded));
    EntradaColetor::LinhaContagem linha;
    linha.produto = EntradaColetor::Texto(req.consulta.queryItemValue(QStringLiteral("codigo"), QUrl::FullyDecoded), 50,
                                          QStringLiteral("Código de Produto inválido."));
    // Unlike the address query, this route requires a product.
    if (linha.produto.isEmpty())
        throw Erro(QStringLiteral("Código de Produto inválido."));
    // Only the code and name from Conferir's result are returned.
    const QJsonObject achado = m_contagem.Conferir(inventario, linha);
    return json({{QStringLiteral("produto"), achado.value(QStringLiteral("produto"))}, {QStringLiteral("nome"), achado.value(QStringLiteral("nome"))}});
}

// The checks of one line before it joins the phone's pending list.
ServicoColetor::Resposta ServicoColetor::conferir(const Requisicao &req)
{
    const QJsonObject o = EntradaColetor::Objeto(req.corpo);
    const QJsonValue inv = o.value(QStringLiteral("inventario"));
    // The inventory must be a JSON number, or the request is refused before the send is built.
    if (!inv.isDouble())
        throw Erro(QStringLiteral("Inventário inválido."));
    // The single line is wrapped in a one-line send with a fixed id and parsed by LerEnvio, so it
    // gets the same validation as a real send.
    EntradaColetor::EnvioContagens envio = EntradaColetor::LerEnvio(
        QJsonDocument(QJsonObject{{QStringLiteral("id"), QStringLiteral("conferencia")},
                                  {QStringLiteral("inventario"), inv},
                                  {QStringLiteral("linhas"), QJsonArray{o.value(QStringLiteral("linha"))}}})
            .toJson(QJsonDocument::Compact));
    // Only Conferir runs here, never Gravar.
    return json(m_contagem.Conferir(envio.inventario, envio.linhas.front()));
}

ServicoColetor::Resposta ServicoColetor::contagens(const Requisicao &req, const Sessao &s)
{
    const EntradaColetor::EnvioContagens envio = EntradaColetor::LerEnvio(req.corpo);
    // Gravar receives the session's user code and name as the counter.
    const ContagemColetor::Resultado r = m_contagem.Gravar(envio, s.cdUsuario, s.nome);
    // A repeated send is answered with Gravar's answer but is not logged again.
    if (!r.repetido)
        LogInfo(QStringLiteral("[Coletor] %1 gravou %2 contagens no inventário %3 (envio %4).")
                    .arg(s.nome)
                    .arg(envio.linhas.size())
                    .arg(envio.inventario)
                    .arg(envio.id));
    return {200, r.resposta};
}
