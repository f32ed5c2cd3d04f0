/*
 * Holds the count-entry checks. Each one refuses by throwing Recusa, which carries the rule and
 * the message the user sees. The lookups go through the ConsultasContagem given to the
 * constructor, together with the inventory type and the date that fabrication may not pass.
 * Resolver chains the product, scope, address, lot, date and closed-item checks into one
 * ContagemPendente. Pallet runs apart from Resolver because it needs the other lines, and
 * ConferirLinha repeats the checks that need no lookup on lines about to be stored.
 */
#include "RegrasContagem.h"

#include "InventarioCodigos.h"

namespace {

// Maximum lengths of the lot and the address text, checked in ConferirLinha: for example, a
// 26-character lot is refused.
constexpr int TamanhoLote = 25;
constexpr int TamanhoLocalizacao = 255;

using Regra = RegrasContagem::Regra;

// Every refusal goes through here, so the rule always travels with its message.
[[noreturn]] void recusar(Regra regra, const QString &mensagem) { throw RegrasContagem::Recusa(regra, mensagem); }

// A row of an address's lots that stands for stock (the address without stock of the
// product comes back as one row without lot and quantity).
bool ehEstoque(const ResultSet &lotes)
{
    // A row is stock unless both lot and quantity are null. A row with a null lot and quantity 5
    // is stock kept without a lot.
    return !(lotes.IsNull(QStringLiteral("NmLote")) && lotes.IsNull(QStringLiteral("QtdEstoque")));
}

// The comparison ignores case, so "PALLET" and "pallet" both match.
bool ehPallet(const QString &tipoEndereco) { return tipoEndereco.compare(QStringLiteral("Pallet"), Qt::CaseInsensitive) == 0; }

}

RegrasContagem::RegrasContagem(ConsultasContagem &consultas, int tipoInventario, const QDate &hoje)
    : m_consultas(consultas)
    , m_tipo(tipoInventario)
    , m_hoje(hoje)
{
}

ConsultasContagem::Produto RegrasContagem::Produto(const QString &texto)
{
    const std::optional<ConsultasContagem::Produto> achado = m_consultas.produto(texto);
    if (!achado)
        recusar(Regra::Produto, QStringLiteral("Código de Produto inválido."));
    return *achado;
}

void RegrasContagem::NoInventario(const ConsultasContagem::Produto &produto)
{
    // Only inventory types scoped by product check membership; the other types accept any valid
    // product.
    if (InventarioCodigos::EscopoDeProduto(m_tipo) && !m_consultas.produtoNoEscopo(produto.codigo))
        recusar(Regra::ProdutoForaDoInventario, QStringLiteral("Produto não faz parte deste inventário."));
}

ResultSet RegrasContagem::Endereco(const QString &endereco, const ConsultasContagem::Produto *produto)
{
    // With no product, the lookup gets an empty code, and the rows still carry the address's type.
    ResultSet lotes = m_consultas.lotes(produto ? QString::number(produto->codigo) : QString(), endereco);
    if (lotes.IsEmpty())
        recusar(Regra::EnderecoInexistente, QStringLiteral("Localização(Endereço) não arquivada..."));
    // Only geographic inventories limit which addresses may be counted.
    if (m_tipo == InventarioCodigos::TipoGeografico && !m_consultas.enderecoNoEscopo(endereco))
        recusar(Regra::EnderecoForaDoInventario, QStringLiteral("Esta localização(Endereço) não faz parte deste inventário!"));
    lotes.First();
    // The type is compared in upper case. A picking address is accepted only when it is the
    // product's own picking address, and the check is skipped when there is no product.
    if (lotes.AsString(QStringLiteral("Tipo")).toUpper() == QStringLiteral("PICKING") && produto && produto->picking != endereco)
        recusar(Regra::PickingDeOutroProduto,
                QStringLiteral("Endereço inválido!\nO endereço de picking informado não pertence ao produto selecionado!"));
    return lotes;
}

void RegrasContagem::SemProduto(const QString &endereco, const QString &lote)
{
    // A missing address is reported before a lot typed without a product.
    if (endereco.isEmpty())
        recusar(Regra::SemLocalizacao, QStringLiteral("Localização inválida!"));
    if (!lote.isEmpty())
        recusar(Regra::LoteSemProduto, QStringLiteral("Operação inválida!\nInforme o produto antes de informar o lote."));
}

void RegrasContagem::Lote(const QString &codProduto, const QString &endereco, const QString &lote)
{
    // An empty lot passes only where the address holds stock kept without a lot; a typed lot is
    // not checked here.
    if (lote.isEmpty() && !EstoqueSemLote(m_consultas.lotes(codProduto, endereco)))
        recusar(Regra::Lote, QStringLiteral("Lote inválido!"));
}

void RegrasContagem::Datas(const QDate &fabricacao, const QDate &vencimento)
{
    if (!fabricacao.isValid() || !vencimento.isValid())
        recusar(Regra::Data, QStringLiteral("Data inválida!"));
    // Fabrication on today's date is accepted. Fabrication equal to the expiry date is refused by
    // the next check.
    if (fabricacao > m_hoje)
        recusar(Regra::Data, QStringLiteral("A Data de Fabricação não pode ser maior que a Data Atual!"));
    if (fabricacao >= vencimento)
        recusar(Regra::Data, QStringLiteral("A Data de Fabricação deve ser menor que a Data de Vencimento!"));
}

void RegrasContagem::Pallet(const ContagemPendente &linha, const QString &tipoEndereco, const std::vector<ContagemPendente> &outras)
{
    // The rule only applies to a positive count of a product at a pallet address; every other line
    // passes unchecked.
    if (linha.QtdContagem <= 0 || linha.CodProduto == 0 || linha.Localizacao.isEmpty() || !ehPallet(tipoEndereco))
        return;
    bool outroLote = false;
    // Other lines are told apart by address in memory, so the line itself is skipped when it
    // appears in outras. Lines with the same lot or with no quantity do not count: quantity 3 of
    // lot A and quantity 2 of lot B at the same pallet is refused.
    for (const ContagemPendente &o : outras)
        outroLote = outroLote
                    || (&o != &linha && o.CodProduto == linha.CodProduto && o.Localizacao == linha.Localizacao && o.QtdContagem > 0
                        && o.Lote != linha.Lote);
    if (!outroLote) {
        // Stored lots are only looked up when the batch shows no conflict, and any stored lot that
        // differs from the line's lot refuses it.
        const QStringList contados = m_consultas.lotesContados(linha.CodProduto, linha.Localizacao);
        for (const QString &lote : contados)
            outroLote = outroLote || lote != linha.Lote;
    }
    if (outroLote)
        recusar(Regra::Pallet, QStringLiteral("Movimentação inválida!\n"
                                              "Não é permitido inserir dois Lotes diferentes do mesmo produto num único Pallet"));
}

void RegrasContagem::NaoConferido(qint64 codProduto, const QString &endereco, const QString &lote)
{
    if (m_consultas.itemFechado(codProduto, endereco, lote))
        recusar(Regra::ItemConferido, QStringLiteral("Item já conferido!\nEste item já foi finalizado e não pode ser contado novamente!"));
}

RegrasContagem::LinhaConferida RegrasContagem::Resolver(const LinhaDigitada &linha)
{
    LinhaConferida r;
    ContagemPendente &c = r.contagem;
    std::optional<ConsultasContagem::Produto> produto;
    if (!linha.produto.isEmpty()) {
        produto = Produto(linha.produto);
        NoInventario(*produto);
        c.CodProduto = produto->codigo;
        r.nomeProduto = produto->nome;
    } else {
        // With no product, an address is required and a lot is forbidden.
        SemProduto(linha.endereco, linha.lote);
    }

    ResultSet lotes;
    if (!linha.endereco.isEmpty()) {
        // A null product pointer skips the picking-ownership check.
        lotes = Endereco(linha.endereco, produto ? &*produto : nullptr);
        // Rewinds to the first row, which carries the address's type.
        lotes.First();
        r.tipoEndereco = lotes.AsString(QStringLiteral("Tipo"));
        c.Localizacao = linha.endereco;
    }

    // Only a product counted at an address keeps its lot and quantity.
    if (!produto || linha.endereco.isEmpty()) {
        // An empty but non-null QString, unlike a default-constructed one.
        c.Lote = QString(QLatin1String(""));
        return r;
    }
    c.Lote = linha.lote;
    c.QtdContagem = linha.quantidade;
    // Runs a fresh lot lookup by the product's code formatted as text.
    Lote(QString::number(c.CodProduto), linha.endereco, c.Lote);
    bool conhecido = false;
    // Every stock row with the line's lot is visited. The dates come from the first matching row,
    // and the quantity from the last one, which overwrites the earlier values: rows of lot A with
    // 4 and then 6 give QtdEstoque 6.
    for (lotes.First(); !lotes.Eof(); lotes.Next()) {
        if (!ehEstoque(lotes) || lotes.AsString(QStringLiteral("NmLote")) != c.Lote)
            continue;
        if (!conhecido) {
            c.DtFabricacao = lotes.AsDate(QStringLiteral("dtFabricacao"));
            c.DtVencimento = lotes.AsDate(QStringLiteral("dtVencimento"));
        }
        c.QtdEstoque = lotes.AsInteger(QStringLiteral("QtdEstoque"));
        conhecido = true;
    }
    // A lot new at the address needs its dates typed.
    if (!c.Lote.isEmpty() && !conhecido) {
        // The dates are taken and checked only for a typed lot unknown at the address. An empty
        // lot with no matching row keeps its dates unset.
        c.DtFabricacao = linha.fabricacao;
        c.DtVencimento = linha.vencimento;
        Datas(c.DtFabricacao, c.DtVencimento);
    }
    // The closed-item check runs last, once the product, address and lot of the item are settled.
    NaoConferido(c.CodProduto, c.Localizacao, c.Lote);
    return r;
}

bool RegrasContagem::EstoqueSemLote(const ResultSet &lotes)
{
    ResultSet l = lotes; // a copy: the caller's row stays where it is
    for (l.First(); !l.Eof(); l.Next())
        if (ehEstoque(l) && l.AsString(QStringLiteral("NmLote")).isEmpty())
            return true;
    return false;
}

void RegrasContagem::ConferirLinha(const ContagemPendente &linha)
{
    // Zero is accepted for both quantities; only negative values are refused.
    if (linha.QtdContagem < 0 || linha.QtdEstoque < 0)
        recusar(Regra::Quantidade, QStringLiteral("Quantidade inválida!"));
    if (linha.Lote.size() > TamanhoLote)
        recusar(Regra::Lote, QStringLiteral("Lote inválido!"));
    if (linha.Localizacao.size() > TamanhoLocalizacao)
        recusar(Regra::SemLocalizacao, QStringLiteral("Localização inválida!"));
    if (linha.CodProduto < 0)
        recusar(Regra::Produto, QStringLiteral("Código de Produto inválido."));
    // The lot is trimmed first, so a lot of only blanks on a line without a product passes.
    if (linha.CodProduto == 0 && !linha.Lote.trimmed().isEmpty())
        recusar(Regra::LoteSemProduto, QStringLiteral("Operação inválida!\nInforme o produto antes de informar o lote."));
}
