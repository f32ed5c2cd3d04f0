#include "ContagemColetor.h"

#include "Conexao.h"
#include "ConsultasDoEnvio.h"
#include "Erro.h"
#include "InventarioCodigos.h"
#include "RelogioColetor.h"
#include "TColetorEnvio.h"
#include "TdmPrincipal.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>
#include <optional>

using EntradaColetor::LinhaContagem;

namespace {

constexpr int SegundosEscopo = 30;
const QString Pallet = QStringLiteral("Pallet");

[[noreturn]] void recusar(const QString &mensagem) { throw Erro(mensagem); }

QString chave(const ContagemPendente &c) { return QString::number(c.CodProduto) + u'|' + c.Localizacao + u'|' + c.Lote; }

// The status of the item the line was stored on, read inside the batch's transaction.
int statusDoItem(ConsultasDoEnvio &consultas, const ContagemPendente &c)
{
    ResultSet itens = consultas.itens(c.CodProduto, c.Localizacao);
    for (itens.First(); !itens.Eof(); itens.Next())
        if (itens.AsString(QStringLiteral("Lote")).trimmed() == c.Lote)
            return itens.AsInteger(QStringLiteral("Status"));
    return 0;
}

// A row of the address's lots that stands for stock (the address without stock of the
// product comes back as one row without lot and quantity).
bool ehEstoque(const ResultSet &lotes)
{
    return !(lotes.IsNull(QStringLiteral("NmLote")) && lotes.IsNull(QStringLiteral("QtdEstoque")));
}

}

ContagemColetor::ContagemColetor(const RelogioColetor &relogio) : m_relogio(relogio) {}

int ContagemColetor::TipoAberto(int inventario)
{
    const std::unique_ptr<TInventario> inv = TInventario::PegarInventario(inventario);
    if (!inv || inv->Codigo == 0)
        recusar(QStringLiteral("Inventário %1 não encontrado.").arg(inventario));
    if (inv->Status != 0 && inv->Status != 1)
        recusar(QStringLiteral("Inventário %1 não está em contagem.").arg(inventario));
    return inv->Tipo;
}

const ContagemColetor::Escopo &ContagemColetor::escopo(int inventario, int tipo)
{
    const QDateTime agora = m_relogio.agora();
    Escopo &e = m_escopos[inventario];
    if (e.lidoEm.isValid() && e.lidoEm <= agora && e.lidoEm.secsTo(agora) < SegundosEscopo)
        return e;
    e = Escopo{};
    if (tipo == InventarioCodigos::TipoGeografico) {
        ResultSet enderecos = TInventario::PegarEnderecoInventario(inventario);
        for (enderecos.First(); !enderecos.Eof(); enderecos.Next())
            e.enderecos.insert(enderecos.AsString(QStringLiteral("Localizacao")).trimmed());
    } else if (InventarioCodigos::EscopoDeProduto(tipo)) {
        ResultSet produtos = TInventario::PegarProdutoInventario(inventario);
        for (produtos.First(); !produtos.Eof(); produtos.Next())
            e.produtos.insert(produtos.AsInt64(QStringLiteral("CodProduto")));
    }
    e.lidoEm = agora;
    return e;
}

ContagemColetor::Resolvida ContagemColetor::resolver(ConsultasDoEnvio &consultas, int inventario, int tipo, const LinhaContagem &linha)
{
    Resolvida r;
    ContagemPendente &c = r.contagem;
    QString picking;
    if (!linha.produto.isEmpty()) {
        const ConsultasDoEnvio::Produto &p = consultas.produto(linha.produto);
        c.CodProduto = p.codigo;
        r.nomeProduto = p.nome;
        picking = p.picking;
        if (InventarioCodigos::EscopoDeProduto(tipo) && !escopo(inventario, tipo).produtos.contains(c.CodProduto))
            recusar(QStringLiteral("Produto não faz parte deste inventário."));
    } else if (!linha.lote.isEmpty()) {
        recusar(QStringLiteral("Operação inválida!\nInforme o produto antes de informar o lote."));
    }

    const QString textoProduto = linha.produto.isEmpty() ? QString() : QString::number(c.CodProduto);
    ResultSet lotes;
    if (!linha.endereco.isEmpty()) {
        lotes = consultas.lotes(textoProduto, linha.endereco);
        if (lotes.IsEmpty())
            recusar(QStringLiteral("Localização(Endereço) não arquivada..."));
        if (tipo == 2 && !escopo(inventario, tipo).enderecos.contains(linha.endereco))
            recusar(QStringLiteral("Esta localização(Endereço) não faz parte deste inventário!"));
        lotes.First();
        r.tipoEndereco = lotes.AsString(QStringLiteral("Tipo"));
        if (r.tipoEndereco.toUpper() == QStringLiteral("PICKING") && !textoProduto.isEmpty() && picking != linha.endereco)
            recusar(QStringLiteral("Endereço inválido!\nO endereço de picking informado não pertence ao produto selecionado!"));
        c.Localizacao = linha.endereco;
    }

    // Only a product counted at an address keeps its lot and quantity; a product without
    // address and an address counted empty store 0.
    if (textoProduto.isEmpty() || linha.endereco.isEmpty()) {
        c.Lote = QString(QLatin1String(""));
        return r;
    }
    c.Lote = linha.lote;
    c.QtdContagem = linha.quantidade;
    // The lots with stock at the address: the lot's expected quantity, and whether a
    // line without lot is allowed there.
    bool semLoteNoEstoque = false;
    for (lotes.First(); !lotes.Eof(); lotes.Next()) {
        if (!ehEstoque(lotes))
            continue;
        const QString nome = lotes.AsString(QStringLiteral("NmLote"));
        semLoteNoEstoque = semLoteNoEstoque || nome.isEmpty();
        if (nome == c.Lote)
            c.QtdEstoque = lotes.AsInteger(QStringLiteral("QtdEstoque"));
    }
    if (c.Lote.isEmpty()) {
        if (!semLoteNoEstoque)
            recusar(QStringLiteral("Lote inválido!"));
    } else {
        // A lot stored at the address brings its own dates; a new one needs them typed.
        bool conhecido = false;
        for (lotes.First(); !lotes.Eof() && !conhecido; lotes.Next()) {
            if (lotes.AsString(QStringLiteral("NmLote")) == c.Lote) {
                conhecido = true;
                c.DtFabricacao = lotes.AsDate(QStringLiteral("dtFabricacao"));
                c.DtVencimento = lotes.AsDate(QStringLiteral("dtVencimento"));
            }
        }
        if (!conhecido) {
            c.DtFabricacao = linha.fabricacao;
            c.DtVencimento = linha.vencimento;
            if (!c.DtFabricacao.isValid() || !c.DtVencimento.isValid())
                recusar(QStringLiteral("Data inválida!"));
            if (c.DtFabricacao > m_relogio.agora().date())
                recusar(QStringLiteral("A Data de Fabricação não pode ser maior que a Data Atual!"));
            if (c.DtFabricacao >= c.DtVencimento)
                recusar(QStringLiteral("A Data de Fabricação deve ser menor que a Data de Vencimento!"));
        }
    }
    if (statusDoItem(consultas, c) == 2)
        recusar(QStringLiteral("Item já conferido!\nEste item já foi finalizado e não pode ser contado novamente!"));
    return r;
}

// One lot of a product per pallet: a counted lot stored there, or another line of the batch.
void ContagemColetor::conferirPallet(ConsultasDoEnvio &consultas, const std::vector<Resolvida> &lote, size_t indice)
{
    const Resolvida &r = lote[indice];
    const ContagemPendente &c = r.contagem;
    if (c.QtdContagem <= 0 || c.CodProduto == 0 || c.Localizacao.isEmpty() || r.tipoEndereco.compare(Pallet, Qt::CaseInsensitive) != 0)
        return;
    const QString mensagem = QStringLiteral("Movimentação inválida!\n"
                                            "Não é permitido inserir dois Lotes diferentes do mesmo produto num único Pallet");
    for (size_t i = 0; i < lote.size(); ++i) {
        const ContagemPendente &o = lote[i].contagem;
        if (i != indice && o.CodProduto == c.CodProduto && o.Localizacao == c.Localizacao && o.QtdContagem > 0 && o.Lote != c.Lote)
            recusar(mensagem);
    }
    ResultSet contados = consultas.contados(c.Localizacao);
    for (contados.First(); !contados.Eof(); contados.Next())
        if (contados.AsInt64(QStringLiteral("CodProduto")) == c.CodProduto && contados.AsInteger(QStringLiteral("Status")) != 0
            && contados.AsInteger(QStringLiteral("QtdContagem")) > 0 && contados.AsString(QStringLiteral("Lote")).trimmed() != c.Lote)
            recusar(mensagem);
}

// The same product, address and lot again: the later line replaces the earlier one, in the
// earlier one's place. Returns the indexes of the lines kept, in order.
std::vector<size_t> ContagemColetor::semRepeticao(const std::vector<Resolvida> &linhas)
{
    QHash<QString, size_t> posicao;
    std::vector<size_t> mantidas;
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
    ConsultasDoEnvio consultas(inventario);
    const Resolvida r = resolver(consultas, inventario, tipo, linha);
    conferirPallet(consultas, {r}, 0);
    return QJsonObject{{QStringLiteral("produto"), r.contagem.CodProduto == 0 ? QJsonValue() : QJsonValue(QString::number(r.contagem.CodProduto))},
                       {QStringLiteral("nome"), r.nomeProduto},
                       {QStringLiteral("endereco"), r.contagem.Localizacao},
                       {QStringLiteral("lote"), r.contagem.Lote},
                       {QStringLiteral("quantidade"), r.contagem.QtdContagem}};
}

QByteArray ContagemColetor::respostaGravada(const EntradaColetor::EnvioContagens &envio, const std::vector<Resolvida> &linhas,
                                             const std::vector<ContagemPendente> &contagens, const std::vector<bool> &fechadas)
{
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
    const auto repetido = [&](const TColetorEnvio::Envio &anterior) {
        if (anterior.CdUsuario != cdUsuario || anterior.CodInventario != envio.inventario)
            throw RecusaContagem{QStringLiteral("Identificação do envio já usada por outro envio."), -1};
        return Resultado{anterior.Resposta, true};
    };
    if (const auto anterior = TColetorEnvio::Pegar(c, envio.id))
        return repetido(*anterior);

    std::vector<Resolvida> linhas;
    ConsultasDoEnvio consultas(envio.inventario);
    int tipo = 0;
    size_t atual = 0;
    try {
        tipo = TipoAberto(envio.inventario);
        for (atual = 0; atual < envio.linhas.size(); ++atual)
            linhas.push_back(resolver(consultas, envio.inventario, tipo, envio.linhas[atual]));
        for (atual = 0; atual < linhas.size(); ++atual)
            conferirPallet(consultas, linhas, atual);
    } catch (const ErroBanco &) {
        throw; // not a refusal: the phone keeps the batch and sends it again
    } catch (const Erro &e) {
        // The lines were read while another instance may have been storing this same batch
        // (a resend to another process): its counts then make the lines look refused.
        if (const auto anterior = TColetorEnvio::Pegar(c, envio.id))
            return repetido(*anterior);
        throw RecusaContagem{e.mensagem(), tipo == 0 ? -1 : static_cast<int>(atual)};
    }
    const std::vector<size_t> mantidas = semRepeticao(linhas);
    std::vector<ContagemPendente> contagens;
    for (size_t i : mantidas)
        contagens.push_back(linhas[i].contagem);

    try {
        std::optional<Resultado> resultado;
        c.ExecutarRepetindo([&] {
            Transacao t(c);
            const std::vector<bool> fechadas = TInventario::SalvarContagens(c, envio.inventario, contagens, nomeUsuario);
            // The batch holds the key lock now: another instance that stored this same batch
            // meanwhile has committed, and its record is seen here.
            if (const auto anterior = TColetorEnvio::Pegar(c, envio.id)) {
                resultado = repetido(*anterior); // our counts roll back with the transaction
                return;
            }
            const QByteArray resposta = respostaGravada(envio, linhas, contagens, fechadas);
            TColetorEnvio::Gravar(c, envio.id, TColetorEnvio::Envio{envio.inventario, cdUsuario, resposta}, static_cast<int>(contagens.size()));
            t.Commit();
            resultado = Resultado{resposta, false};
        });
        return *resultado;
    } catch (const ErroBanco &) {
        throw; // the service answers a database failure as an error to retry
    } catch (const Erro &e) {
        throw RecusaContagem{e.mensagem(), -1};
    }
}
