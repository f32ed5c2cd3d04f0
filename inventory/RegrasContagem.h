#pragma once

#include "ConsultasContagem.h"
#include "Erro.h"
#include "TInventario.h"

#include <QDate>
#include <QString>

#include <vector>

// A count line as typed at the workbench or on a phone: the product's code or bar code, the
// address name, the lot (without blanks), the lot's dates when typed, and the quantity.
struct LinhaDigitada
{
    QString produto;
    QString endereco;
    QString lote;
    QDate fabricacao;
    QDate vencimento;
    int quantidade = 0;
};

// The rules of count entry, one place for the workbench's "Contagem" page and the phones'
// collector: which product, address, lot and dates a count may be taken of, one lot per
// pallet, and no count of a closed item. Each step refuses with the message the user sees;
// the lookups come from ConsultasContagem. The steps are public because the workbench runs
// them box by box as the user leaves each; Resolver runs them for a whole line.
class RegrasContagem
{
public:
    // The rule that refused, for a front end that places the focus by it.
    enum class Regra {
        Produto,              // "Código de Produto inválido."
        ProdutoForaDoInventario,
        SemLocalizacao,       // neither product nor address
        EnderecoInexistente,
        EnderecoForaDoInventario,
        PickingDeOutroProduto,
        LoteSemProduto,
        Lote,
        Data,
        Pallet,
        ItemConferido,
        Quantidade,
    };
    class Recusa : public Erro
    {
    public:
        Recusa(Regra regra, const QString &mensagem) : Erro(mensagem), m_regra(regra) {}
        Regra regra() const { return m_regra; }

    private:
        Regra m_regra;
    };

    // A line the rules accepted: the count to store, with the product's name and the type
    // name of the address ("Pallet", "Picking").
    struct LinhaConferida
    {
        ContagemPendente contagem;
        QString nomeProduto;
        QString tipoEndereco;
    };

    // tipoInventario: InventarioCodigos::TipoInventario; hoje: the date fabrication dates
    // may not pass.
    RegrasContagem(ConsultasContagem &consultas, int tipoInventario, const QDate &hoje);

    // The product of a code or bar code ("Código de Produto inválido.").
    ConsultasContagem::Produto Produto(const QString &texto);
    // The product belongs to an inventory by products.
    void NoInventario(const ConsultasContagem::Produto &produto);
    // The address and the product's lots there (the first row carries the address's type):
    // it exists, belongs to a geographic inventory, and a picking address is the product's own.
    ResultSet Endereco(const QString &endereco, const ConsultasContagem::Produto *produto);
    // A line without product: an address is needed, and a lot needs the product first.
    void SemProduto(const QString &endereco, const QString &lote);
    // The lot of a product at an address: left empty only where stock is kept without lot.
    void Lote(const QString &codProduto, const QString &endereco, const QString &lote);
    // Typed lot dates: valid, fabrication not after today and before expiry.
    void Datas(const QDate &fabricacao, const QDate &vencimento);
    // One lot of a product per pallet: no other lot counted there, stored or among `outras`
    // (the other lines of the batch or the pending list; the line itself, when among them,
    // is skipped).
    void Pallet(const ContagemPendente &linha, const QString &tipoEndereco, const std::vector<ContagemPendente> &outras);
    // The item of the line is not closed yet.
    void NaoConferido(qint64 codProduto, const QString &endereco, const QString &lote);

    // A whole line, every step but the pallet's (which needs the other lines): a lot known at
    // the address brings its own dates and stock; a product without address and an address
    // counted empty store 0.
    LinhaConferida Resolver(const LinhaDigitada &linha);

    // Whether the lots of an address (Endereco) hold stock kept without lot.
    static bool EstoqueSemLote(const ResultSet &lotes);
    // The checks a stored line needs no lookup for, run by the count batch itself.
    static void ConferirLinha(const ContagemPendente &linha);

private:
    ConsultasContagem &m_consultas;
    int m_tipo;
    QDate m_hoje;
};
