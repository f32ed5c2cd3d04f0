// Accuracy of finished inventories: how many counted positions were right at the first
// count, and how many units the counts found different from the stock.
#include "ContagemCiclica.h"

#include "Conexao.h"
#include "ContagemCiclica_Interno.h"
#include "TdmPrincipal.h"

#include <QMap>

#include <cstdlib>

using namespace CiclicaInterno;

namespace {

// The four sums, grouped by the given expressions (named by their aliases).
QString sqlFiguras(const QString &grupos, const QString &chaves, const QString &condicao)
{
    // Builds one statement whose rows hold the grouping values in `grupos` and four sums over the
    // items of finished inventories (Status = 2). Each item is joined to its final count (cf) and
    // to its first count (c1). Because these are inner joins, an item with no final count or no
    // count number 1 is left out. Certas counts items whose first count equals the stock, with a
    // missing stock taken as 0. `chaves` must repeat the non-aggregated expressions of `grupos`,
    // since it serves as both the group by and the order by.
    return QStringLiteral("select ") + grupos
           + QStringLiteral(",\n  count(*) as Posicoes,\n"
                            "  sum(case when c1.QtdContagem = coalesce(itm.QtdEstoque, 0) then 1 else 0 end) as Certas,\n"
                            "  sum(abs(coalesce(itm.QtdEstoque, 0))) as Unidades,\n"
                            "  sum(abs(cf.QtdContagem - coalesce(itm.QtdEstoque, 0))) as Diferenca\n"
                            "from Inventario inv\n"
                            "inner join InventarioItem itm on itm.CodInventario = inv.CodInventario\n"
                            "inner join InventarioContagemFinal fin on fin.CodInventarioItem = itm.CodInventarioItem\n"
                            "inner join InventarioContagem cf on cf.CodContagem = fin.CodContagem\n"
                            "inner join InventarioContagem c1 on c1.CodInventarioItem = itm.CodInventarioItem and c1.NumeroContagem = 1\n"
                            "left join tbEndereco edr on edr.nmEndereco = itm.Localizacao\n"
                            "left join tbEnderecoSetor str on str.cdEnderecoSetor = edr.cdEnderecoSetor")
           + JuncaoClasses(QStringLiteral("itm.CodProduto")) + QStringLiteral("\nwhere inv.Status = 2 and ") + condicao
           + QStringLiteral("\ngroup by ") + chaves + QStringLiteral("\norder by ") + chaves;
}

// Compares only the date part of inv.Termino, so an inventory finished late on pFim still falls in
// the period. Callers must bind :pInicio and :pFim.
QString condicaoPeriodo(const SqlDialect &d)
{
    return d.dataDe(QStringLiteral("inv.Termino")) + QStringLiteral(" between :pInicio and :pFim");
}

// Running totals of the four sums, kept as 64-bit values so that adding many rows of units does
// not overflow an int.
struct Somas
{
    qint64 posicoes = 0, certas = 0, unidades = 0, diferenca = 0;
    // Adds one result row's sums. comFiguras calls it once per row, while AcuraciaTendencia calls
    // it for every day of a month to build that month's totals.
    void somar(const ResultSet &rs)
    {
        posicoes += rs.AsInt64(QStringLiteral("Posicoes"));
        certas += rs.AsInt64(QStringLiteral("Certas"));
        unidades += rs.AsInt64(QStringLiteral("Unidades"));
        diferenca += rs.AsInt64(QStringLiteral("Diferenca"));
    }
    // Share of positions right at the first count, or 0 when there were none. For example, 8 right
    // out of 10 gives 80.0.
    double acuraciaPosicoes() const { return posicoes == 0 ? 0.0 : 100.0 * double(certas) / double(posicoes); }
    // One minus the relative difference, never below 0. For example, 200 units with 30 different
    // gives 85.0, while 250 different would give -25 and is clamped to 0. With no units in stock,
    // the result is 100 if the counts found none either, otherwise 0.
    double acuraciaUnidades() const
    {
        if (unidades == 0)
            return diferenca == 0 ? 100.0 : 0.0;
        return qMax(0.0, 100.0 * (1.0 - double(diferenca) / double(unidades)));
    }
    QList<QVariant> valores() const
    {
        // Same order as camposFiguras. The percentages are rounded to one decimal: 85.27 becomes
        // qRound(852.7) = 853, which is 85.3.
        return {posicoes, certas, unidades, diferenca, qRound(acuraciaPosicoes() * 10) / 10.0, qRound(acuraciaUnidades() * 10) / 10.0};
    }
};

// Names and types of the six figures, appended after the key fields of every accuracy result.
std::vector<Campo> camposFiguras()
{
    return {{QStringLiteral("Posicoes"), TipoCampo::Inteiro},   {QStringLiteral("Certas"), TipoCampo::Inteiro},
            {QStringLiteral("Unidades"), TipoCampo::Inteiro64}, {QStringLiteral("Diferenca"), TipoCampo::Inteiro64},
            {QStringLiteral("AcuraciaPosicoes"), TipoCampo::Decimal}, {QStringLiteral("AcuraciaUnidades"), TipoCampo::Decimal}};
}

// Each row's key values followed by its figures.
ResultSet comFiguras(ResultSet rs, std::vector<Campo> chaves)
{
    // The values are stored flat, row after row. Each row holds the key values, read by name in
    // the order of `chaves`, followed by the six figures, so each row is exactly as wide as the
    // field list built below.
    std::vector<QVariant> valores;
    for (rs.First(); !rs.Eof(); rs.Next()) {
        for (const Campo &chave : chaves)
            valores.push_back(rs.Valor(chave.nome));
        // A fresh Somas per row, so each group's percentages come from its own sums only.
        Somas s;
        s.somar(rs);
        for (const QVariant &v : s.valores())
            valores.push_back(v);
    }
    for (Campo &c : camposFiguras())
        chaves.push_back(std::move(c));
    return ResultSet::DeValores(std::move(chaves), std::move(valores));
}

}

// One row per finished inventory whose finish date lies in the period. Plano is 1 when a row in
// tbCiclicaPlano points to that inventory, as GerarInventario writes one.
ResultSet ContagemCiclica::AcuraciaInventarios(const QDate &pInicio, const QDate &pFim)
{
    Conexao &c = Banco::principal();
    const QString sql = sqlFiguras(
                                   QStringLiteral("inv.CodInventario as CodInventario, inv.Data as Data, inv.Termino as Termino,\n"
                                                  "  case when exists (select 1 from tbCiclicaPlano pln where pln.CodInventario"
                                                  " = inv.CodInventario) then 1 else 0 end as Plano"),
                                   QStringLiteral("inv.CodInventario, inv.Data, inv.Termino"), condicaoPeriodo(c.dialeto()));
    // The key fields are listed in the same order as the select aliases, and comFiguras reads them
    // by these names.
    return comFiguras(c.Abrir(sql, {{"pInicio", pInicio}, {"pFim", pFim}}),
                      {{QStringLiteral("CodInventario"), TipoCampo::Inteiro},
                       {QStringLiteral("Data"), TipoCampo::Data},
                       {QStringLiteral("Termino"), TipoCampo::DataHora},
                       {QStringLiteral("Plano"), TipoCampo::Inteiro}});
}

// The same figures for a single inventory, grouped by effective class, by sector or by the user of
// the first count. The group expression itself is repeated in group by.
ResultSet ContagemCiclica::AcuraciaDetalhe(int pCodInventario, Agrupamento pAgrupamento)
{
    QString grupo;
    switch (pAgrupamento) {
    case Agrupamento::Classe:
        // ClasseEfetiva needs the cl and fx joins, which sqlFiguras adds through JuncaoClasses.
        grupo = ClasseEfetiva();
        break;
    case Agrupamento::Setor:
        // Addresses with no sector, or with no address row at all, share one group with an empty
        // name.
        grupo = QStringLiteral("coalesce(str.nmEnderecoSetor, '')");
        break;
    case Agrupamento::Contador:
        // Grouping by the first count's user measures who counted right the first time, not who
        // made the final count.
        grupo = QStringLiteral("coalesce(c1.Usuario, '')");
        break;
    }
    Conexao &c = Banco::principal();
    const QString sql = sqlFiguras(grupo + QStringLiteral(" as Grupo"), grupo,
                                   QStringLiteral("inv.CodInventario = :pCodInventario"));
    return comFiguras(c.Abrir(sql, {{"pCodInventario", pCodInventario}}), {{QStringLiteral("Grupo"), TipoCampo::Texto}});
}

// The statement returns sums per finish day and class, which are then added up into months here.
ResultSet ContagemCiclica::AcuraciaTendencia(const QDate &pInicio, const QDate &pFim)
{
    Conexao &c = Banco::principal();
    const QString classe = ClasseEfetiva();
    const QString sql = sqlFiguras(c.dialeto().dataDe(QStringLiteral("inv.Termino")) + QStringLiteral(" as Dia, ") + classe + QStringLiteral(" as Classe"),
                                   c.dialeto().dataDe(QStringLiteral("inv.Termino")) + QStringLiteral(", ") + classe,
                                   condicaoPeriodo(c.dialeto()));
    ResultSet dias = c.Abrir(sql, {{"pInicio", pInicio}, {"pFim", pFim}});
    // Days add up to months here: the month of a date is written differently by each engine.
    QMap<QPair<QString, QString>, Somas> meses;
    for (dias.First(); !dias.Eof(); dias.Next()) {
        // The day may come back as a date or as text. A valid date is written as ISO "yyyy-MM-dd",
        // so that left(7) below gives "yyyy-MM" either way.
        const QString dia = dias.Valor(QStringLiteral("Dia")).toDate().isValid()
                                ? dias.Valor(QStringLiteral("Dia")).toDate().toString(Qt::ISODate)
                                : dias.AsString(QStringLiteral("Dia"));
        // The key is (month, class). QMap keeps its keys sorted, so the output runs by month, then
        // by class.
        meses[{dia.left(7), dias.AsString(QStringLiteral("Classe"))}].somar(dias);
    }
    std::vector<QVariant> valores;
    for (auto it = meses.cbegin(); it != meses.cend(); ++it) {
        valores.push_back(it.key().first);
        valores.push_back(it.key().second);
        for (const QVariant &v : it.value().valores())
            valores.push_back(v);
    }
    // Mes and Classe come first, then the figures, matching the order pushed above.
    std::vector<Campo> campos{{QStringLiteral("Mes"), TipoCampo::Texto}, {QStringLiteral("Classe"), TipoCampo::Texto}};
    for (Campo &campo : camposFiguras())
        campos.push_back(std::move(campo));
    return ResultSet::DeValores(std::move(campos), std::move(valores));
}
