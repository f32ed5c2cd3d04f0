/*
 * Checks and stores the count batches sent from phones. Gravar first looks up the batch id, and an
 * id already stored is answered with the saved response. Otherwise each line is resolved by
 * RegrasContagem, then checked by Pallet against the whole batch. Repeats of the same product,
 * address and lot are then collapsed, and the counts and the batch record are saved in one
 * transaction that ExecutarRepetindo may run again. Gravar and Conferir share the per-inventory
 * count scope cached in m_escopos, which is reread after 30 seconds.
 */
#include "ContagemColetor.h"

#include "Conexao.h"
#include "Erro.h"
#include "RelogioColetor.h"
#include "TColetorEnvio.h"
#include "TdmPrincipal.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>
#include <optional>

using EntradaColetor::LinhaContagem;

namespace {

// Age in seconds at which a cached scope is read again.
constexpr int SegundosEscopo = 30;

[[noreturn]] void recusar(const QString &mensagem) { throw Erro(mensagem); }

// Lines that share product, location and lot get the same key, e.g. product 123 at "A.01" lot "L5"
// gives "123|A.01|L5".
QString chave(const ContagemPendente &c) { return QString::number(c.CodProduto) + u'|' + c.Localizacao + u'|' + c.Lote; }

LinhaDigitada digitada(const LinhaContagem &l) { return {l.produto, l.endereco, l.lote, l.fabricacao, l.vencimento, l.quantidade}; }

}

ContagemColetor::ContagemColetor(const RelogioColetor &relogio) : m_relogio(relogio) {}

int ContagemColetor::TipoAberto(int inventario)
{
    // A null result and a code of 0 both count as not found. Only statuses 0 and 1 are treated as
    // open for counting.
    const std::unique_ptr<TInventario> inv = TInventario::PegarInventario(inventario);
    if (!inv || inv->Codigo == 0)
        recusar(QStringLiteral("Inventário %1 não encontrado.").arg(inventario));
    if (inv->Status != 0 && inv->Status != 1)
        recusar(QStringLiteral("Inventário %1 não está em contagem.").arg(inventario));
    return inv->Tipo;
}

ConsultasContagemBanco ContagemColetor::consultasDoEnvio(int inventario, int tipo)
{
    const QDateTime agora = m_relogio.agora();
    Escopo &e = m_escopos[inventario];
    // The scope is reread when it was never read, when the clock has gone back past lidoEm, or
    // when it is 30 seconds or more old. So one read 29 s ago is reused, while one read 30 s ago
    // is replaced.
    if (!e.lidoEm.isValid() || e.lidoEm > agora || e.lidoEm.secsTo(agora) >= SegundosEscopo)
        e = Escopo{EscopoDaContagem::Ler(inventario, tipo), agora};
    return ConsultasContagemBanco(inventario, e.escopo);
}

RegrasContagem ContagemColetor::regras(ConsultasContagem &consultas, int tipo) const
{
    return RegrasContagem(consultas, tipo, m_relogio.agora().date());
}

// The same product, address and lot again: the later line replaces the earlier one, in the
// earlier one's place. Returns the indexes of the lines kept, in order.
std::vector<size_t> ContagemColetor::semRepeticao(const std::vector<Resolvida> &linhas)
{
    QHash<QString, size_t> posicao;
    std::vector<size_t> mantidas;
    // Each key keeps the slot of its first line but takes the index of its latest one. For keys A,
    // B, A: slots start as [0, 1], then the third line overwrites A's slot, giving [2, 1].
    for (size_t i = 0; i < linhas.size(); ++i) {
        const QString k = chave(linhas[i].contagem);
        const auto it = posicao.constFind(k);
        if (it != posicao.constEnd()) {
            mantidas[*it] = i;
        } else {
            posicao.insert(k, mantidas.size());
            mantidas.push_back(i);
        }
    }
    return mantidas;
}

QJsonObject ContagemColetor::Conferir(int inventario, const LinhaContagem &linha)
{
    const int tipo = TipoAberto(inventario);
    ConsultasContagemBanco consultas = consultasDoEnvio(inventario, tipo);
    RegrasContagem r = regras(consultas, tipo);
    const Resolvida conferida = r.Resolver(digitada(linha));
    // Pallet needs a batch to compare against, so a lone check passes a batch holding only this
    // line.
    const std::vector<ContagemPendente> so{conferida.contagem};
    r.Pallet(so.front(), conferida.tipoEndereco, so);
    const ContagemPendente &c = conferida.contagem;
    // A code of 0 means no product was resolved, and it is sent as JSON null rather than "0".
    return QJsonObject{{QStringLiteral("produto"), c.CodProduto == 0 ? QJsonValue() : QJsonValue(QString::number(c.CodProduto))},
                       {QStringLiteral("nome"), conferida.nomeProduto},
                       {QStringLiteral("endereco"), c.Localizacao},
                       {QStringLiteral("lote"), c.Lote},
                       {QStringLiteral("quantidade"), c.QtdContagem}};
}

QByteArray ContagemColetor::respostaGravada(const EntradaColetor::EnvioContagens &envio, const std::vector<Resolvida> &linhas,
                                             const std::vector<ContagemPendente> &contagens, const std::vector<bool> &fechadas)
{
    // Lines dropped by semRepeticao share their key with the line kept, so the lookup by key gives
    // them the kept line's flag.
    QHash<QString, bool> fechadaPorChave; // a repeated line shares its item with the line kept
    for (size_t i = 0; i < contagens.size(); ++i)
        fechadaPorChave.insert(chave(contagens[i]), fechadas[i]);
    QJsonArray respostas;
    for (size_t i = 0; i < envio.linhas.size(); ++i) {
        const ContagemPendente &k = linhas[i].contagem;
        respostas.append(QJsonObject{
            {QStringLiteral("produto"), k.CodProduto == 0 ? QJsonValue() : QJsonValue(QString::number(k.CodProduto))},
            {QStringLiteral("nome"), linhas[i].nomeProduto},
            {QStringLiteral("endereco"), k.Localizacao},
            {QStringLiteral("lote"), k.Lote},
            {QStringLiteral("quantidade"), k.QtdContagem},
            {QStringLiteral("resultado"), fechadaPorChave.value(chave(k)) ? QStringLiteral("fechado") : QStringLiteral("recontar")}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("id"), envio.id},
                                     {QStringLiteral("inventario"), envio.inventario},
                                     {QStringLiteral("situacao"), QStringLiteral("gravado")},
                                     {QStringLiteral("linhas"), respostas}})
        .toJson(QJsonDocument::Compact);
}

ContagemColetor::Resultado ContagemColetor::Gravar(const EntradaColetor::EnvioContagens &envio, int cdUsuario, const QString &nomeUsuario)
{
    Conexao &c = Banco::principal();
    // The same id from another user or for another inventory is refused for the whole batch (-1).
    // A true repeat returns the saved response marked as repeated.
    const auto repetido = [&](const TColetorEnvio::Envio &anterior) {
        if (anterior.CdUsuario != cdUsuario || anterior.CodInventario != envio.inventario)
            throw RecusaContagem{QStringLiteral("Identificação do envio já usada por outro envio."), -1};
        return Resultado{anterior.Resposta, true};
    };
    // Checked before any lookup, so a resend costs no rule work and stores nothing.
    if (const auto anterior = TColetorEnvio::Pegar(c, envio.id))
        return repetido(*anterior);

    std::vector<Resolvida> linhas;
    int tipo = 0;
    // `atual` tracks the line being resolved or paired, so a refusal can name it.
    size_t atual = 0;
    try {
        tipo = TipoAberto(envio.inventario);
        ConsultasContagemBanco consultas = consultasDoEnvio(envio.inventario, tipo);
        RegrasContagem r = regras(consultas, tipo);
        for (atual = 0; atual < envio.linhas.size(); ++atual)
            linhas.push_back(r.Resolver(digitada(envio.linhas[atual])));
        // One lot per pallet, against every other line of the batch.
        std::vector<ContagemPendente> todas;
        for (const Resolvida &l : linhas)
            todas.push_back(l.contagem);
        for (atual = 0; atual < linhas.size(); ++atual)
            r.Pallet(todas[atual], linhas[atual].tipoEndereco, todas);
    } catch (const ErroBanco &) {
        throw; // not a refusal: the phone keeps the batch and sends it again
    } catch (const Erro &e) {
        // The lines were read while another instance may have been storing this same batch
        // (a resend to another process): its counts then make the lines look refused.
        if (const auto anterior = TColetorEnvio::Pegar(c, envio.id))
            return repetido(*anterior);
        // While tipo is still 0, as it is when TipoAberto refused, the refusal is for the batch
        // (-1). Otherwise `atual` names the failing line.
        throw RecusaContagem{e.mensagem(), tipo == 0 ? -1 : static_cast<int>(atual)};
    }
    const std::vector<size_t> mantidas = semRepeticao(linhas);
    std::vector<ContagemPendente> contagens;
    for (size_t i : mantidas)
        contagens.push_back(linhas[i].contagem);

    try {
        std::optional<Resultado> resultado;
        // The lambda may run more than once. Each attempt opens its own Transacao, and `resultado`
        // is set only where an attempt ends by commit or by finding a stored batch.
        c.ExecutarRepetindo([&] {
            Transacao t(c);
            const std::vector<bool> fechadas = TInventario::SalvarContagens(c, envio.inventario, contagens, nomeUsuario);
            // The batch holds the key lock now: another instance that stored this same batch
            // meanwhile has committed, and its record is seen here.
            if (const auto anterior = TColetorEnvio::Pegar(c, envio.id)) {
                resultado = repetido(*anterior); // our counts roll back with the transaction
                return;
            }
            // The saved response is the exact bytes later returned for a resend of this id.
            const QByteArray resposta = respostaGravada(envio, linhas, contagens, fechadas);
            TColetorEnvio::Gravar(c, envio.id, TColetorEnvio::Envio{envio.inventario, cdUsuario, resposta}, static_cast<int>(contagens.size()));
            t.Commit();
            resultado = Resultado{resposta, false};
        });
        return *resultado;
    } catch (const ErroBanco &) {
        throw; // the service answers a database failure as an error to retry
    } catch (const Erro &e) {
        // A domain error raised while storing refuses the whole batch, not one line.
        throw RecusaContagem{e.mensagem(), -1};
    }
}
