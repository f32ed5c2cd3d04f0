// The count rules over the database lookups, every refusal once, and the count batch's own
// line checks, on the engine of ARVIO_TEST_MOTOR.
#include "ConsultasContagemBanco.h"
#include "RegrasContagem.h"
#include "TInventario.h"
#include "ArmazemContagem.h"

#include <QTest>

namespace {

using ArmazemContagem::Pallet1;
using ArmazemContagem::Pallet2;
using ArmazemContagem::Picking100;
using ArmazemContagem::Picking200;
// A fixed "today" passed to RegrasContagem, so the date rules give the same result on every run;
// the future-fabrication row uses the day after it.
const QDate Hoje(2026, 6, 1);

// An invalid (null) QDate gives an empty string, so texto() writes an undated line with empty date
// fields.
QString iso(const QDate &d) { return d.toString(Qt::ISODate); }

// "product|address|lot|fabrication|expiry|quantity" (dates ISO, may be empty).
LinhaDigitada digitada(const QString &texto)
{
    // Every row must carry all six fields, empty ones included, because each index up to 5 is
    // read. An empty date field parses to an invalid QDate and an empty quantity to 0, e.g.
    // "|||||0" is a line with nothing typed.
    const QStringList p = texto.split(u'|');
    return {p.at(0), p.at(1), p.at(2), QDate::fromString(p.at(3), Qt::ISODate), QDate::fromString(p.at(4), Qt::ISODate),
            p.at(5).toInt()};
}

// "product|address|lot|fabrication|expiry|stock|quantity|address type".
QString texto(const RegrasContagem::LinhaConferida &l)
{
    // The resolved line is written in digitada's field order, with stock, count and address type
    // added, so an accepted line is compared as one string.
    const ContagemPendente &c = l.contagem;
    return QStringList{QString::number(c.CodProduto), c.Localizacao, c.Lote, iso(c.DtFabricacao), iso(c.DtVencimento),
                       QString::number(c.QtdEstoque), QString::number(c.QtdContagem), l.tipoEndereco}
        .join(u'|');
}

}

// Before each data row, init opens the database and builds the count warehouse through arm;
// cleanup closes it after the row.
class TstRegrasContagem : public QObject, private BancoComArmazem
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        abrirBanco();
        ArmazemContagem::Montar(*arm);
    }
    void cleanup() { fecharBanco(); }

    // One line resolved and checked against the other lines of its batch; each refusal
    // names its rule. Inventory kinds: 0 general, 1 by products (200), 2 geographic (Pallet1).
    void regras_data()
    {
        // Accepted rows give an empty mensagem and the expected conferida. Refused rows give the
        // message and the Regra as int, and leave conferida empty because the catch branch never
        // reads it.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QStringList>("outras");   // other lines of the batch, as "linha"
        QTest::addColumn<QStringList>("itens");    // stored items: "product|address|lot|status|count"
        QTest::addColumn<QString>("mensagem");     // empty: accepted
        // The rule is an int column, cast from and to RegrasContagem::Regra; accepted rows put 0
        // here and it is only compared on refusal.
        QTest::addColumn<int>("regra");
        QTest::addColumn<QString>("conferida");    // the line accepted, as texto()
        using R = RegrasContagem::Regra;

        // A stored lot fills in its dates and stock from the lookups: typed as L2 with quantity 4,
        // it comes back with stock 7, count 4 and address type Pallet.
        QTest::newRow("lote conhecido traz datas e estoque")
            << 0 << QStringLiteral("100|01010101|L2|||4") << QStringList() << QStringList() << QString() << 0
            << QStringLiteral("100|01010101|L2|2024-02-10|2031-02-10|7|4|Pallet");
        // The product may be typed as a bar code; here 7891234 resolves to product 100 with lot
        // L1's data.
        QTest::newRow("código de barras com outros zeros")
            << 0 << QStringLiteral("7891234|01010101|L1|||5") << QStringList() << QStringList() << QString() << 0
            << QStringLiteral("100|01010101|L1|2024-01-10|2031-01-10|5|5|Pallet");
        // A lot not yet stored keeps the typed dates and starts with stock 0.
        QTest::newRow("lote novo com datas") << 0 << QStringLiteral("100|01010102|L9|2026-01-01|2027-01-01|3") << QStringList()
                                             << QStringList() << QString() << 0
                                             << QStringLiteral("100|01010102|L9|2026-01-01|2027-01-01|0|3|Pallet");
        // Stock without a lot resolves with empty lot and dates: stock 10, count 9, type Picking.
        QTest::newRow("estoque sem lote") << 0 << QStringLiteral("100|02010101||||9") << QStringList() << QStringList() << QString()
                                          << 0 << QStringLiteral("100|02010101||||10|9|Picking");
        // With no address, the line comes back with empty location, stock 0, count 0 and an empty
        // address type, although 9 was typed.
        QTest::newRow("produto sem endereço guarda 0") << 0 << QStringLiteral("200||L5|||9") << QStringList() << QStringList()
                                                       << QString() << 0 << QStringLiteral("200|||||0|0|");
        // An address with no product is accepted as product 0 with count 0.
        QTest::newRow("endereço vazio") << 0 << QStringLiteral("|01010102||||0") << QStringList() << QStringList() << QString() << 0
                                        << QStringLiteral("0|01010102||||0|0|Pallet");
        // Another batch line and a stored item for the same lot on the same pallet do not trip the
        // pallet rule.
        QTest::newRow("mesmo lote no pallet") << 0 << QStringLiteral("100|01010101|L1|||5") << QStringList{QStringLiteral("100|01010101|L1|||2")}
                                              << QStringList{QStringLiteral("100|01010101|L1|1|4")} << QString() << 0
                                              << QStringLiteral("100|01010101|L1|2024-01-10|2031-01-10|5|5|Pallet");
        // A second lot on the pallet is accepted when the other lot's typed and stored counts are
        // both 0; compare the refused rows below, where that count is 2 or 4.
        QTest::newRow("outro lote sem contagem") << 0 << QStringLiteral("100|01010101|L2|||3")
                                                 << QStringList{QStringLiteral("100|01010101|L1|||0")}
                                                 << QStringList{QStringLiteral("100|01010101|L1|1|0")} << QString() << 0
                                                 << QStringLiteral("100|01010101|L2|2024-02-10|2031-02-10|7|3|Pallet");

        // A product code absent from the warehouse is refused before any address or lot rule.
        QTest::newRow("produto inexistente") << 0 << QStringLiteral("999|01010101|L1|||1") << QStringList() << QStringList()
                                             << QStringLiteral("Código de Produto inválido.") << int(R::Produto) << QString();
        // Under tipo 1 only product 200 belongs to the inventory, so product 100 is refused even
        // at a valid address.
        QTest::newRow("produto fora do inventário") << 1 << QStringLiteral("100|01010101|L1|||1") << QStringList() << QStringList()
                                                    << QStringLiteral("Produto não faz parte deste inventário.")
                                                    << int(R::ProdutoForaDoInventario) << QString();
        // A line with neither product nor address is refused as having no location.
        QTest::newRow("nem produto nem endereço") << 0 << QStringLiteral("|||||0") << QStringList() << QStringList()
                                                  << QStringLiteral("Localização inválida!") << int(R::SemLocalizacao) << QString();
        QTest::newRow("lote sem produto") << 0 << QStringLiteral("|01010101|L1|||0") << QStringList() << QStringList()
                                          << QStringLiteral("Operação inválida!\nInforme o produto antes de informar o lote.")
                                          << int(R::LoteSemProduto) << QString();
        QTest::newRow("endereço inexistente") << 0 << QStringLiteral("100|7777|L1|||1") << QStringList() << QStringList()
                                              << QStringLiteral("Localização(Endereço) não arquivada...") << int(R::EnderecoInexistente)
                                              << QString();
        // Under tipo 2 the inventory holds only Pallet1; this line would pass as a new lot, so the
        // refusal comes from its address.
        QTest::newRow("endereço fora do inventário")
            << 2 << QStringLiteral("100|01010102|L9|2026-01-01|2027-01-01|1") << QStringList() << QStringList()
            << QStringLiteral("Esta localização(Endereço) não faz parte deste inventário!") << int(R::EnderecoForaDoInventario) << QString();
        QTest::newRow("picking de outro produto")
            << 0 << QStringLiteral("100|02010102||||1") << QStringList() << QStringList()
            << QStringLiteral("Endereço inválido!\nO endereço de picking informado não pertence ao produto selecionado!")
            << int(R::PickingDeOutroProduto) << QString();
        // Where the stock at the address has lots, an empty lot is refused.
        QTest::newRow("sem lote onde o estoque tem lote") << 0 << QStringLiteral("100|01010101||||1") << QStringList() << QStringList()
                                                          << QStringLiteral("Lote inválido!") << int(R::Lote) << QString();
        // A lot not yet stored must bring both dates.
        QTest::newRow("lote novo sem datas") << 0 << QStringLiteral("100|01010102|L9|||1") << QStringList() << QStringList()
                                             << QStringLiteral("Data inválida!") << int(R::Data) << QString();
        // Fabrication one day after Hoje is refused, which is why Hoje is fixed.
        QTest::newRow("fabricação futura") << 0 << QStringLiteral("100|01010102|L9|2026-06-02|2027-01-01|1") << QStringList()
                                           << QStringList() << QStringLiteral("A Data de Fabricação não pode ser maior que a Data Atual!")
                                           << int(R::Data) << QString();
        // Equal fabrication and expiry dates are refused too: fabrication must be strictly
        // earlier.
        QTest::newRow("fabricação no vencimento") << 0 << QStringLiteral("100|01010102|L9|2026-01-01|2026-01-01|1") << QStringList()
                                                  << QStringList()
                                                  << QStringLiteral("A Data de Fabricação deve ser menor que a Data de Vencimento!")
                                                  << int(R::Data) << QString();
        const QString doisLotes = QStringLiteral("Movimentação inválida!\n"
                                                 "Não é permitido inserir dois Lotes diferentes do mesmo produto num único Pallet");
        // The pallet rule is checked against both sources: here the other lot exists only in the
        // batch being sent.
        QTest::newRow("dois lotes no pallet, no envio") << 0 << QStringLiteral("100|01010101|L2|||3")
                                                        << QStringList{QStringLiteral("100|01010101|L1|||2")} << QStringList() << doisLotes
                                                        << int(R::Pallet) << QString();
        // Here the other lot exists only as a stored item with count 4.
        QTest::newRow("dois lotes no pallet, já contado") << 0 << QStringLiteral("100|01010101|L2|||3") << QStringList()
                                                          << QStringList{QStringLiteral("100|01010101|L1|1|4")} << doisLotes
                                                          << int(R::Pallet) << QString();
        // An item stored with status 2 refuses a recount, while the same item with status 1 in the
        // accepted rows does not.
        QTest::newRow("item já conferido") << 0 << QStringLiteral("100|01010101|L1|||5") << QStringList()
                                           << QStringList{QStringLiteral("100|01010101|L1|2|5")}
                                           << QStringLiteral("Item já conferido!\nEste item já foi finalizado e não pode ser contado novamente!")
                                           << int(R::ItemConferido) << QString();
    }
    void regras()
    {
        QFETCH(int, tipo);
        QFETCH(QString, linha);
        QFETCH(QStringList, outras);
        QFETCH(QStringList, itens);
        QFETCH(QString, mensagem);
        QFETCH(int, regra);
        QFETCH(QString, conferida);
        // Only tipo 2 passes an address list (Pallet1) and only tipo 1 a product list (200); the
        // other kinds get empty lists.
        const int inv = arm->inventario(tipo, 1, tipo == 2 ? QStringList{Pallet1} : QStringList(), tipo == 1 ? QList<qint64>{200} : QList<qint64>());
        // Each item text is product|address|lot|status|count; the count goes in as a one-element
        // list and the status as the last argument.
        for (const QString &i : std::as_const(itens)) {
            const QStringList p = i.split(u'|');
            arm->item(inv, p.at(0).toLongLong(), p.at(1), p.at(2), 0, {p.at(4).toInt()}, p.at(3).toInt());
        }

        // Lookups and rules are built over the same inventory and kind, after the items are
        // stored, so the lookups can see them.
        ConsultasContagemBanco consultas(inv, tipo);
        RegrasContagem checador(consultas, tipo, Hoje);
        // A Recusa from any step lands in the catch, including one raised by the other batch
        // lines, so those lines must be valid on their own.
        try {
            std::vector<ContagemPendente> lote;
            for (const QString &o : std::as_const(outras))
                lote.push_back(checador.Resolver(digitada(o)).contagem);
            const RegrasContagem::LinhaConferida r = checador.Resolver(digitada(linha));
            // The checked line is appended last, so Pallet receives it both as the line and as the
            // batch's last element.
            lote.push_back(r.contagem);
            checador.Pallet(lote.back(), r.tipoEndereco, lote);
            // Reached only when nothing was refused, so a row that expects a refusal fails here.
            QVERIFY2(mensagem.isEmpty(), "aceita");
            QCOMPARE(texto(r), conferida);
        } catch (const RegrasContagem::Recusa &recusa) {
            // Message and rule must both match; an accepted row never reaches this branch.
            QCOMPARE(recusa.mensagem(), mensagem);
            QCOMPARE(int(recusa.regra()), regra);
        }
    }

    // The count batch checks what needs no lookup itself: a bad line stores nothing.
    void loteDeContagensRecusa_data()
    {
        QTest::addColumn<qint64>("produto");
        QTest::addColumn<QString>("lote");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<QString>("mensagem");
        // Product 0 stands for a line with a lot but no product.
        QTest::newRow("lote sem produto") << qint64(0) << QStringLiteral("L1") << 0
                                          << QStringLiteral("Operação inválida!\nInforme o produto antes de informar o lote.");
        QTest::newRow("quantidade negativa") << qint64(100) << QStringLiteral("L1") << -1 << QStringLiteral("Quantidade inválida!");
        // A 26-character lot, which the batch refuses as too long.
        QTest::newRow("lote longo") << qint64(100) << QString(26, u'L') << 1 << QStringLiteral("Lote inválido!");
    }
    void loteDeContagensRecusa()
    {
        QFETCH(qint64, produto);
        QFETCH(QString, lote);
        QFETCH(int, quantidade);
        QFETCH(QString, mensagem);
        const int inv = arm->inventario(0, 0, {Pallet1});
        // boa is a valid line; ruim copies it and changes only the fields the row tests, so the
        // refusal comes from those fields.
        ContagemPendente boa;
        boa.CodProduto = 100;
        boa.Localizacao = Pallet1;
        boa.Lote = QStringLiteral("L1");
        boa.QtdContagem = 5;
        ContagemPendente ruim = boa;
        ruim.CodProduto = produto;
        ruim.Lote = lote;
        ruim.QtdContagem = quantidade;
        // The good line comes first in the batch, yet the count table stays empty: one bad line
        // means no line of the batch is stored.
        QCOMPARE(falha([&] { TInventario::SalvarContagens(inv, {boa, ruim}, QStringLiteral("ana")); }), mensagem);
        QCOMPARE(arm->inteiro(QStringLiteral("select count(*) from InventarioContagem")), 0);
    }
};

QTEST_MAIN(TstRegrasContagem)
#include "tst_regras_contagem.moc"
