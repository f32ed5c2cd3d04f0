/*
 * Holds the cycle-counting helpers shared through CiclicaInterno and the stored settings.
 * CtesDetalhes builds the SQL that gives every address its effective class, its last finished
 * count, a difference flag, its next due date and an open inventory holding it. ParametrosDetalhes
 * fills that SQL's named parameters from ParametrosCiclica, and Tipar with CamposDetalhe turns a
 * raw result into typed columns. ParametrosCiclica reads and writes its values in tbParametro
 * through one table of names and member pointers, and falls back to all defaults when the stored
 * set fails Validar.
 */
#include "ContagemCiclica.h"

#include "Conexao.h"
#include "ContagemCiclica_Interno.h"
#include "Erro.h"
#include "THistorico.h"
#include "TPadrao.h"
#include "TdmPrincipal.h"

#include <utility>

namespace CiclicaInterno {

const TPadrao &padrao()
{
    // Built once, on the first call, and shared by every later call.
    static const TPadrao p(QStringLiteral("ContagemCiclica"));
    return p;
}

ResultSet Abrir(Conexao &c, const QString &sql, const Parametros &pool)
{
    // Opens sql with the parameters SqlPreparado::usados selects from pool for that statement.
    return c.Abrir(sql, SqlPreparado::usados(sql, pool));
}

ResultSet Tipar(const ResultSet &origem, std::vector<Campo> campos)
{
    // The indices are looked up before campos is moved into the result. A field missing from
    // origem gets index -1, and so a null value on every row.
    std::vector<int> indices;
    for (const Campo &campo : campos)
        indices.push_back(origem.IndiceCampo(campo.nome));
    std::vector<QVariant> valores;
    // Values are laid out row after row, one per field in campos order: 3 rows of 2 fields give 6
    // values.
    valores.reserve(static_cast<size_t>(origem.RecordCount()) * campos.size());
    for (int linha = 0; linha < origem.RecordCount(); ++linha)
        for (int indice : indices)
            valores.push_back(indice < 0 ? QVariant() : origem.ValorEm(linha, indice));
    return ResultSet::DeValores(std::move(campos), std::move(valores));
}

QString ClasseEfetiva()
{
    // Takes the pinned class first, then the computed one, then 'C'; the expression needs the fx
    // and cl aliases that JuncaoClasses joins.
    return QStringLiteral("coalesce(fx.Classe, cl.Classe, 'C')");
}

QString JuncaoClasses(const QString &produto)
{
    // Left joins keep products that have no class row; the trailing space lets the caller append
    // the next clause directly.
    return QStringLiteral(" left join tbCiclicaClasse cl on cl.cdProduto = ") + produto
           + QStringLiteral(" left join tbCiclicaClasseFixa fx on fx.cdProduto = ") + produto + u' ';
}

QString CtesDetalhes(const SqlDialect &d)
{
    // The address-level lists are materialised: joined to every address, a list run again
    // per address (as the embedded engine would otherwise do) grows with the square of them.
    const QString ultimaData = d.dataDe(QStringLiteral("ult.DataHora"));
    // estoque_end takes the min of the class letters, so an address holding class A and class C
    // products is A. Only lots above 0 count, so an address without stock gets no row, ComEstoque
    // 0 and class C for its due date. ultimas keeps each address's latest finished count, with
    // ties broken by the higher inventory code. ProximaContagem is null when the address was never
    // counted. It is the last date plus one day when that count differed and :pRecontar is 1,
    // otherwise plus the class's days: class B with 4 counts a year is due 91 days later.
    return QStringLiteral(
               "with estoque_end as materialized (\n"
               "  select ep.cdEndereco, min(")
           + ClasseEfetiva()
           + QStringLiteral(") as Classe\n"
                            "  from tbEstoqueProducao ep inner join tbLote lt on lt.cdLote = ep.cdLote")
           + JuncaoClasses(QStringLiteral("lt.cdProduto"))
           + QStringLiteral(
               "\n  where ep.qtLote > 0 group by ep.cdEndereco),\n"
               // One row per finished inventory and address it held and counted: when, and
               // whether any standing count there differed from the stock.
               "contadas as (\n"
               "  select itm.Localizacao, itm.CodInventario, max(cnt.DataHora) as DataHora,\n"
               "    max(case when cnt.QtdContagem <> coalesce(itm.QtdEstoque, 0) then 1 else 0 end) as Diferenca\n"
               "  from Inventario inv\n"
               "  inner join InventarioItem itm on itm.CodInventario = inv.CodInventario\n"
               "  inner join InventarioContagemFinal fin on fin.CodInventarioItem = itm.CodInventarioItem\n"
               "  inner join InventarioContagem cnt on cnt.CodContagem = fin.CodContagem\n"
               "  where inv.Status = 2 and exists (select 1 from InventarioEndereco ie\n"
               "    where ie.CodInventario = itm.CodInventario and ie.Localizacao = itm.Localizacao)\n"
               "  group by itm.Localizacao, itm.CodInventario),\n"
               "ultimas as materialized (\n"
               "  select Localizacao, max(DataHora) as DataHora, max(Diferenca) as Diferenca from (\n"
               "    select c.Localizacao, c.DataHora, c.Diferenca,\n"
               "      row_number() over (partition by c.Localizacao order by c.DataHora desc, c.CodInventario desc) as Ordem\n"
               "    from contadas c) x\n"
               // One row per address already; grouped so that the embedded engine indexes it.
               "  where Ordem = 1 group by Localizacao),\n"
               "abertos as materialized (\n"
               "  select ie.Localizacao, min(ie.CodInventario) as CodInventario\n"
               "  from InventarioEndereco ie inner join Inventario inv on inv.CodInventario = ie.CodInventario\n"
               "  where inv.Status in (0, 1) group by ie.Localizacao),\n"
               "detalhes as (\n"
               "  select edr.cdEndereco as CdEndereco, edr.nmEndereco as NmEndereco, edr.cdEnderecoRua as CdEnderecoRua,\n"
               "    rua.nmEnderecoRua as NmEnderecoRua, edr.cdEnderecoSetor as CdEnderecoSetor, str.nmEnderecoSetor as NmEnderecoSetor,\n"
               "    est.Classe as Classe, case when est.cdEndereco is null then 0 else 1 end as ComEstoque,\n"
               "    edr.Status as StatusEndereco,\n    ")
           + ultimaData
           + QStringLiteral(" as UltimaContagem, coalesce(ult.Diferenca, 0) as Diferenca,\n"
                            "    case when ult.DataHora is null then null\n"
                            "      when ult.Diferenca = 1 and CAST(:pRecontar AS INTEGER) = 1 then ")
           + d.somarDias(ultimaData, QStringLiteral("1"))
           + QStringLiteral("\n      else ")
           + d.somarDias(ultimaData, QStringLiteral("case coalesce(est.Classe, 'C') when 'A' then CAST(:pDiasA AS INTEGER)"
                                                    " when 'B' then CAST(:pDiasB AS INTEGER) else CAST(:pDiasC AS INTEGER) end"))
           + QStringLiteral(" end as ProximaContagem,\n"
                            "    abt.CodInventario as CodInventarioAberto\n"
                            "  from tbEndereco edr\n"
                            "  left join tbEnderecoRua rua on rua.cdEnderecoRua = edr.cdEnderecoRua\n"
                            "  left join tbEnderecoSetor str on str.cdEnderecoSetor = edr.cdEnderecoSetor\n"
                            "  left join estoque_end est on est.cdEndereco = edr.cdEndereco\n"
                            "  left join ultimas ult on ult.Localizacao = edr.nmEndereco\n"
                            "  left join abertos abt on abt.Localizacao = edr.nmEndereco)\n");
}

Parametros ParametrosDetalhes(const ParametrosCiclica &p)
{
    // These names must match the CAST parameters in CtesDetalhes; each class's days come from
    // Intervalo, and the flag goes as 0 or 1.
    return {{"pDiasA", p.Intervalo(QStringLiteral("A"))},
            {"pDiasB", p.Intervalo(QStringLiteral("B"))},
            {"pDiasC", p.Intervalo(QStringLiteral("C"))},
            {"pRecontar", p.RecontarDiferenca ? 1 : 0}};
}

std::vector<Campo> CamposDetalhe()
{
    // When this list is given to Tipar, only these fields are copied, in this order;
    // CdEnderecoRua, ComEstoque and StatusEndereco of detalhes are not among them.
    return {{QStringLiteral("CdEndereco"), TipoCampo::Inteiro},
            {QStringLiteral("NmEndereco"), TipoCampo::Texto},
            {QStringLiteral("NmEnderecoRua"), TipoCampo::Texto},
            {QStringLiteral("CdEnderecoSetor"), TipoCampo::Inteiro},
            {QStringLiteral("NmEnderecoSetor"), TipoCampo::Texto},
            {QStringLiteral("Classe"), TipoCampo::Texto},
            {QStringLiteral("UltimaContagem"), TipoCampo::Data},
            {QStringLiteral("Diferenca"), TipoCampo::Inteiro},
            {QStringLiteral("ProximaContagem"), TipoCampo::Data},
            {QStringLiteral("CodInventarioAberto"), TipoCampo::Inteiro}};
}

}

using namespace CiclicaInterno;

namespace {

using Banco::principal;

// One stored integer setting: its tbParametro name and the ParametrosCiclica member it fills, so
// Ler and Gravar walk the same table.
struct ParametroCiclica
{
    const char *nome;
    int ParametrosCiclica::*campo;
};

// The settings as stored; RecontarDiferenca is kept apart (a 0/1 flag).
constexpr ParametroCiclica Inteiros[] = {
    {"cicDiasSeparacao", &ParametrosCiclica::DiasSeparacao}, {"cicLimiteA", &ParametrosCiclica::LimiteA},
    {"cicLimiteB", &ParametrosCiclica::LimiteB},             {"cicContagensA", &ParametrosCiclica::ContagensA},
    {"cicContagensB", &ParametrosCiclica::ContagensB},       {"cicContagensC", &ParametrosCiclica::ContagensC},
    {"cicCapacidadeDiaria", &ParametrosCiclica::Capacidade}, {"cicDiasFaltas", &ParametrosCiclica::DiasFaltas}};
const QString NomeRecontar = QStringLiteral("cicRecontarDiferenca");

void gravarParametro(Conexao &c, const QString &nome, const QString &valor)
{
    // Updates first; zero rows changed means the parameter is missing, so it is inserted instead.
    if (c.ExecutarContando(QStringLiteral("update tbParametro set vlParametro = :pValor where nmParametro = :pNome"),
                           {{"pValor", valor}, {"pNome", nome}})
        > 0)
        return;
    c.ReservarChaves();
    // The new code is the highest existing cdParametro plus 1, or 1 on an empty table.
    c.Executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro)"
                              " select coalesce(max(cdParametro), 0) + 1, :pNome, :pValor from tbParametro"),
               {{"pNome", nome}, {"pValor", valor}});
}

}

int ParametrosCiclica::Intervalo(const QString &pClasse) const
{
    // Anything other than "A" or "B" takes ContagensC.
    const int contagens = pClasse == u"A" ? ContagensA : pClasse == u"B" ? ContagensB : ContagensC;
    // Integer division, with counts below 1 taken as 1: 12 counts a year give 30 days, 4 give 91
    // and 1 gives 365.
    return 365 / qMax(1, contagens);
}

QString ParametrosCiclica::Validar() const
{
    // Checks run in this order and only the first failure is returned; "" means every value
    // passes.
    if (DiasSeparacao < 1 || DiasSeparacao > 3650)
        return QStringLiteral("Dias de separação inválidos: informe de 1 a 3650.");
    if (LimiteA < 1 || LimiteA > LimiteB || LimiteB > 100)
        return QStringLiteral("Limites das classes inválidos: 0 < A ≤ B ≤ 100.");
    for (int contagens : {ContagensA, ContagensB, ContagensC})
        if (contagens < 1 || contagens > 365)
            return QStringLiteral("Contagens por ano inválidas: informe de 1 a 365.");
    if (Capacidade < 1 || Capacidade > 1000000)
        return QStringLiteral("Capacidade diária inválida.");
    if (DiasFaltas < 0 || DiasFaltas > 365)
        return QStringLiteral("Dias de faltas inválidos: informe de 0 a 365.");
    return QString();
}

ParametrosCiclica ParametrosCiclica::Ler()
{
    ParametrosCiclica p;
    // Every parameter starting with cic is read; names that match no setting are ignored.
    ResultSet rs = principal().Abrir(QStringLiteral("select nmParametro, vlParametro from tbParametro where nmParametro like 'cic%'"));
    // If the values read fail Validar, every setting returns to its default, not only the bad one:
    // cicLimiteA 90 with cicLimiteB 80 yields the default set.
    for (rs.First(); !rs.Eof(); rs.Next()) {
        const QString nome = rs.AsString(QStringLiteral("nmParametro"));
        bool ok = false;
        const int valor = rs.AsString(QStringLiteral("vlParametro")).trimmed().toInt(&ok);
        // A value that does not parse as an integer is skipped, so that setting keeps its default.
        if (!ok)
            continue;
        if (nome == NomeRecontar)
            p.RecontarDiferenca = valor != 0;
        // Every entry is compared without stopping, so a name that appears twice ends with the
        // value of the last such row read.
        for (const ParametroCiclica &i : Inteiros)
            if (nome == QLatin1String(i.nome))
                p.*(i.campo) = valor;
    }
    // A stored value out of range would stop every plan: the defaults stand in for it.
    return p.Validar().isEmpty() ? p : ParametrosCiclica();
}

void ParametrosCiclica::Gravar(THistorico &pHistorico) const
{
    // Validation happens before any write, so refused values never open the transaction.
    const QString invalido = Validar();
    if (!invalido.isEmpty())
        throw Erro(invalido);
    Conexao &c = principal();
    Transacao t(c);
    // Every setting is written, changed or not, and then RecontarDiferenca as "1" or "0".
    for (const ParametroCiclica &i : Inteiros)
        gravarParametro(c, QString::fromLatin1(i.nome), QString::number(this->*(i.campo)));
    gravarParametro(c, NomeRecontar, RecontarDiferenca ? QStringLiteral("1") : QStringLiteral("0"));
    // The history row is saved inside the same transaction, so Commit stores it together with the
    // values.
    pHistorico.CodigoRegistro = 0;
    pHistorico.Observacao = QStringLiteral("Alteração dos Parâmetros da Contagem Cíclica");
    pHistorico.Salvar();
    t.Commit();
}

QStringList PlanoDoDia::NomesEnderecos() const
{
    QStringList nomes;
    // Reads rows by index without moving the result's cursor; names come back in the plan's row
    // order.
    const int coluna = Enderecos.IndiceCampo(QStringLiteral("NmEndereco"));
    for (int linha = 0; linha < Enderecos.RecordCount(); ++linha)
        nomes << Enderecos.ValorEm(linha, coluna).toString();
    return nomes;
}
