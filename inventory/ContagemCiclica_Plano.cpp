// The due list, the day's plan and the inventory a plan becomes.
#include "ContagemCiclica.h"

#include "Conexao.h"
#include "ContagemCiclica_Interno.h"
#include "Erro.h"
#include "InventarioCodigos.h"
#include "TInventario.h"
#include "TPadrao.h"
#include "TdmPrincipal.h"

#include <QHash>

#include <algorithm>
#include <limits>

using namespace CiclicaInterno;
using namespace InventarioCodigos;

namespace {

// Texts for the Motivo column. The first four come from motivoDeVencimento for due addresses, and
// the last three from the exceptions added beyond the capacity.
const QString MotivoNunca = QStringLiteral("Nunca contado");
const QString MotivoDiferenca = QStringLiteral("Diferença na última contagem");
const QString MotivoAtrasado = QStringLiteral("Atrasado");
const QString MotivoHoje = QStringLiteral("Vence hoje");
const QString MotivoNegativo = QStringLiteral("Estoque negativo");
const QString MotivoFalta = QStringLiteral("Falta na separação");
const QString MotivoZero = QStringLiteral("Confirmação de zero");

// Overdue first (never counted before all), then by due date.
const QString OrdemVencimento = QStringLiteral("case when ProximaContagem is null then 0 else 1 end, ProximaContagem, NmEndereco");

// The columns lerLinha reads; every one must exist in the detalhes CTE.
QString colunasDetalhe()
{
    return QStringLiteral("CdEndereco, NmEndereco, CdEnderecoRua, NmEnderecoRua, CdEnderecoSetor, NmEnderecoSetor, Classe,"
                          " UltimaContagem, Diferenca, ProximaContagem, CodInventarioAberto");
}

// One address of the plan, as read from the details.
struct Linha
{
    // CdRua and CdSetor stay QVariant, so that a null street or sector can be told apart in
    // antesNoCaminho. A non-zero Aberto sends the row to the ignored list instead of the plan.
    int CdEndereco = 0;
    QString NmEndereco;
    QVariant CdRua;
    QString NmRua;
    QVariant CdSetor;
    QString NmSetor;
    QString Classe;
    QVariant Ultima;
    QVariant Proxima;
    bool Diferenca = false;
    QString Motivo;
    int Aberto = 0;
};

// A date column as read (a date, or ISO text on SQLite).
QVariant data(const QVariant &valor)
{
    // Dates pass through unchanged. Text is cut to its first 10 characters and parsed as ISO, so
    // date-and-time text keeps its date. Text that does not parse gives an invalid QDate, not a
    // null value.
    if (valor.isNull() || valor.typeId() == QMetaType::QDate)
        return valor;
    return QDate::fromString(valor.toString().left(10), Qt::ISODate);
}

// Motivo is left empty; each caller sets it from its own source.
Linha lerLinha(const ResultSet &rs)
{
    Linha l;
    l.CdEndereco = rs.AsInteger(QStringLiteral("CdEndereco"));
    l.NmEndereco = rs.AsString(QStringLiteral("NmEndereco"));
    l.CdRua = rs.Valor(QStringLiteral("CdEnderecoRua"));
    l.NmRua = rs.AsString(QStringLiteral("NmEnderecoRua"));
    l.CdSetor = rs.Valor(QStringLiteral("CdEnderecoSetor"));
    l.NmSetor = rs.AsString(QStringLiteral("NmEnderecoSetor"));
    l.Classe = rs.AsString(QStringLiteral("Classe"));
    l.Ultima = data(rs.Valor(QStringLiteral("UltimaContagem")));
    l.Proxima = data(rs.Valor(QStringLiteral("ProximaContagem")));
    l.Diferenca = rs.AsInteger(QStringLiteral("Diferenca")) != 0;
    l.Aberto = rs.AsInteger(QStringLiteral("CodInventarioAberto"));
    return l;
}

// Checks in order: never counted, then a difference in the last count (only when recontar is set),
// then overdue against due today. It is only called on rows due today or earlier, so a next date
// that is not past means due today.
QString motivoDeVencimento(const Linha &l, bool recontar, const QDate &hoje)
{
    if (l.Ultima.isNull())
        return MotivoNunca;
    if (recontar && l.Diferenca)
        return MotivoDiferenca;
    return l.Proxima.toDate() < hoje ? MotivoAtrasado : MotivoHoje;
}

// Rows with no street or sector walk last.
bool antesNoCaminho(const Linha &a, const Linha &b)
{
    // A null street or sector maps to the largest qint64, so those rows sort after every real
    // code. Ties fall through to sector, then to the address name.
    const auto chave = [](const QVariant &v) { return v.isNull() ? std::numeric_limits<qint64>::max() : v.toLongLong(); };
    if (chave(a.CdRua) != chave(b.CdRua))
        return chave(a.CdRua) < chave(b.CdRua);
    if (chave(a.CdSetor) != chave(b.CdSetor))
        return chave(a.CdSetor) < chave(b.CdSetor);
    return a.NmEndereco < b.NmEndereco;
}

// "(1, 2, 3)": address codes written by this code, never typed text.
QString listaCodigos(const QList<int> &codigos)
{
    // For codes 1, 2, 3 this gives "(1, 2, 3)". MontarPlano only calls it with a non-empty slice.
    QStringList textos;
    for (int codigo : codigos)
        textos << QString::number(codigo);
    return u'(' + textos.join(QStringLiteral(", ")) + u')';
}

// Exceptions the daily inventory finds, by address: negative stock, then shortages of the
// last days.
QHash<int, QString> excecoesDoDiario(const ParametrosCiclica &p)
{
    // Negative stock is inserted first, and a shortage is added only for an address not yet
    // present, so an address with both keeps the negative-stock reason. Shortages are taken from
    // DiasFaltas days ago up to today.
    QHash<int, QString> excecoes;
    ResultSet negativos = TInventario::EstoqueNegativo(QString(), {});
    for (negativos.First(); !negativos.Eof(); negativos.Next())
        excecoes.insert(negativos.AsInteger(QStringLiteral("CdEndereco")), MotivoNegativo);
    const QDate hoje = QDate::currentDate();
    ResultSet faltas = TInventario::GeograficoFaltas(hoje.addDays(-p.DiasFaltas), hoje, QString(), {});
    for (faltas.First(); !faltas.Eof(); faltas.Next()) {
        const int endereco = faltas.AsInteger(QStringLiteral("CdEndereco"));
        if (!excecoes.contains(endereco))
            excecoes.insert(endereco, MotivoFalta);
    }
    // Drops the entry keyed 0, which any row read as address 0 would have created.
    excecoes.remove(0);
    return excecoes;
}

// Addresses picking emptied since their last count (or within the picking window when
// never counted): picked lines of volumes not cancelled, and no stock left there now.
QString sqlConfirmacoesDeZero(const SqlDialect &d)
{
    // Reuses the detalhes CTE, so it needs the same markers plus :pDias. An address qualifies when
    // it was picked within the window, now has no stock and no non-zero tbEstoqueProducao row, and
    // was either never counted or picked after its last count.
    return CtesDetalhes(d)
           + QStringLiteral(", separadas as (\n"
                            "  select svl.CdEndereco, max(sai.dtSaida) as UltimaSeparacao\n"
                            "  from tbSaida sai\n"
                            "  inner join tbSaidaVolume vol on vol.cdSaida = sai.cdSaida\n"
                            "  inner join tbSaidaVolumeLote svl on svl.cdVolume = vol.cdVolume\n"
                            "  where sai.dtSaida > ")
           + d.somarDias(d.hoje(), QStringLiteral("-CAST(:pDias AS INTEGER)"))
           + QStringLiteral(" and svl.qtAtendida > 0 and coalesce(vol.cdVolumeStatus, 0) <> 11\n"
                            "  group by svl.CdEndereco)\n"
                            "select dt.CdEndereco from detalhes dt inner join separadas sep on sep.CdEndereco = dt.CdEndereco\n"
                            "where dt.ComEstoque = 0 and (dt.UltimaContagem is null or sep.UltimaSeparacao > dt.UltimaContagem)\n"
                            "  and not exists (select 1 from tbEstoqueProducao ep where ep.cdEndereco = dt.CdEndereco and ep.qtLote <> 0)");
}

// Ordem numbers the rows from 1 in the order given, which after MontarPlano's sort is the walking
// order.
ResultSet conjuntoPlano(const std::vector<Linha> &linhas)
{
    std::vector<Campo> campos{{QStringLiteral("Ordem"), TipoCampo::Inteiro},
                              {QStringLiteral("CdEndereco"), TipoCampo::Inteiro},
                              {QStringLiteral("NmEndereco"), TipoCampo::Texto},
                              {QStringLiteral("NmEnderecoRua"), TipoCampo::Texto},
                              {QStringLiteral("NmEnderecoSetor"), TipoCampo::Texto},
                              {QStringLiteral("Classe"), TipoCampo::Texto},
                              {QStringLiteral("UltimaContagem"), TipoCampo::Data},
                              {QStringLiteral("ProximaContagem"), TipoCampo::Data},
                              {QStringLiteral("Motivo"), TipoCampo::Texto}};
    std::vector<QVariant> valores;
    int ordem = 0;
    for (const Linha &l : linhas)
        for (const QVariant &v : {QVariant(++ordem), QVariant(l.CdEndereco), QVariant(l.NmEndereco), QVariant(l.NmRua),
                                  QVariant(l.NmSetor), QVariant(l.Classe), l.Ultima, l.Proxima, QVariant(l.Motivo)})
            valores.push_back(v);
    return ResultSet::DeValores(std::move(campos), std::move(valores));
}

// CodInventario is the open inventory that already holds the address.
ResultSet conjuntoIgnorados(const std::vector<Linha> &linhas)
{
    std::vector<Campo> campos{{QStringLiteral("NmEndereco"), TipoCampo::Texto},
                              {QStringLiteral("NmEnderecoRua"), TipoCampo::Texto},
                              {QStringLiteral("NmEnderecoSetor"), TipoCampo::Texto},
                              {QStringLiteral("Classe"), TipoCampo::Texto},
                              {QStringLiteral("Motivo"), TipoCampo::Texto},
                              {QStringLiteral("CodInventario"), TipoCampo::Inteiro}};
    std::vector<QVariant> valores;
    for (const Linha &l : linhas)
        for (const QVariant &v : {QVariant(l.NmEndereco), QVariant(l.NmRua), QVariant(l.NmSetor), QVariant(l.Classe),
                                  QVariant(l.Motivo), QVariant(l.Aberto)})
            valores.push_back(v);
    return ResultSet::DeValores(std::move(campos), std::move(valores));
}

}

// Lists addresses with stock and a null or zero status, optionally filtered by class and sector.
// Vencidas includes never-counted addresses and those due today, while AVencer is strictly later.
// Total is the number of matching rows before the limit.
ResultSet ContagemCiclica::ListarVencimentos(const ParametrosCiclica &pParametros, const FiltroVencimentos &pFiltro)
{
    Conexao &c = Banco::principal();
    const QString hoje = c.dialeto().hoje();
    QString condicao = QStringLiteral("ComEstoque = 1 and (StatusEndereco is null or StatusEndereco = 0)");
    if (!pFiltro.Classe.isEmpty())
        condicao += QStringLiteral(" and Classe = :pClasse");
    if (pFiltro.Setor != 0)
        condicao += QStringLiteral(" and CdEnderecoSetor = :pSetor");
    if (pFiltro.Vencimento == Situacao::Vencidas)
        condicao += QStringLiteral(" and (ProximaContagem is null or ProximaContagem <= ") + hoje + u')';
    else if (pFiltro.Vencimento == Situacao::AVencer)
        condicao += QStringLiteral(" and ProximaContagem > ") + hoje;
    const QString sql = CtesDetalhes(c.dialeto()) + QStringLiteral("select ") + colunasDetalhe()
                        + QStringLiteral(", count(*) over () as Total\nfrom detalhes\nwhere ") + condicao
                        + QStringLiteral("\norder by ") + OrdemVencimento + QStringLiteral("\nlimit :pLimite");
    Parametros pool = ParametrosDetalhes(pParametros);
    pool.emplace_back("pClasse", pFiltro.Classe);
    pool.emplace_back("pSetor", pFiltro.Setor);
    // A limit of 0 or below becomes 1.
    pool.emplace_back("pLimite", qMax(1, pFiltro.Limite));
    std::vector<Campo> campos = CamposDetalhe();
    campos.push_back({QStringLiteral("Total"), TipoCampo::Inteiro});
    return Tipar(Abrir(c, sql, pool), std::move(campos));
}

// Builds today's plan in three steps: the due addresses up to the capacity, then the exceptions
// beyond it, then a sort into walking order. Addresses an open inventory holds are listed apart as
// ignored.
PlanoDoDia ContagemCiclica::MontarPlano(const ParametrosCiclica &pParametros)
{
    const QString invalido = pParametros.Validar();
    if (!invalido.isEmpty())
        throw Erro(invalido);
    Conexao &c = Banco::principal();
    const SqlDialect &d = c.dialeto();
    const QDate hoje = QDate::currentDate();
    Parametros pool = ParametrosDetalhes(pParametros);
    pool.emplace_back("pCapacidade", pParametros.Capacidade);
    pool.emplace_back("pDias", pParametros.DiasSeparacao);

    // Due addresses in due order; those an open inventory holds take no capacity, and are
    // listed when met before the cut.
    const QString devidos =
        CtesDetalhes(d)
        + QStringLiteral(", ordenados as (\n  select ") + colunasDetalhe()
        + QStringLiteral(",\n    row_number() over (order by ") + OrdemVencimento
        + QStringLiteral(") as Ordem,\n"
                         "    case when CodInventarioAberto is null then 1 else 0 end as Livre\n"
                         "  from detalhes\n"
                         "  where ComEstoque = 1 and (StatusEndereco is null or StatusEndereco = 0)\n"
                         "    and (ProximaContagem is null or ProximaContagem <= ")
        + d.hoje()
        + QStringLiteral(")),\n"
                         "cortados as (\n"
                         "  select o.*, sum(Livre) over (order by Ordem rows between unbounded preceding and current row) as LivresAte\n"
                         "  from ordenados o)\n"
                         "select * from cortados\n"
                         "where (Livre = 1 and LivresAte <= CAST(:pCapacidade AS INTEGER))"
                         " or (Livre = 0 and LivresAte < CAST(:pCapacidade AS INTEGER))\n"
                         "order by Ordem");
    std::vector<Linha> plano;
    std::vector<Linha> ignorados;
    // Every address already listed, so that an exception cannot add it a second time.
    QSet<int> vistos;
    ResultSet rs = Abrir(c, devidos, pool);
    for (rs.First(); !rs.Eof(); rs.Next()) {
        Linha l = lerLinha(rs);
        l.Motivo = motivoDeVencimento(l, pParametros.RecontarDiferenca, hoje);
        vistos.insert(l.CdEndereco);
        (l.Aberto != 0 ? ignorados : plano).push_back(l);
    }

    // Beyond the capacity: the daily inventory's exceptions and the zero confirmations.
    QHash<int, QString> excecoes = excecoesDoDiario(pParametros);
    // Zero confirmations are added only where no negative stock or shortage already gave a reason.
    ResultSet zeros = Abrir(c, sqlConfirmacoesDeZero(d), pool);
    for (zeros.First(); !zeros.Eof(); zeros.Next())
        if (!excecoes.contains(zeros.AsInteger(QStringLiteral("CdEndereco"))))
            excecoes.insert(zeros.AsInteger(QStringLiteral("CdEndereco")), MotivoZero);
    QList<int> novas;
    for (auto it = excecoes.cbegin(); it != excecoes.cend(); ++it)
        if (!vistos.contains(it.key()))
            novas << it.key();
    // Sorted, so each chunk covers a fixed range of codes. The final order is set later by
    // antesNoCaminho.
    std::sort(novas.begin(), novas.end());
    const int porComando = 10000; // codes written by this code, not bound values
    // Up to 10000 codes per statement; for example, 25000 codes need three statements of 10000,
    // 10000 and 5000. These rows skip the stock, status and capacity filters of the due list,
    // which lets emptied addresses in. A code absent from detalhes yields no row.
    for (qsizetype inicio = 0; inicio < novas.size(); inicio += porComando) {
        ResultSet extra = Abrir(c, CtesDetalhes(d) + QStringLiteral("select ") + colunasDetalhe()
                                       + QStringLiteral(" from detalhes where CdEndereco in ")
                                       + listaCodigos(novas.mid(inicio, porComando)),
                                pool);
        for (extra.First(); !extra.Eof(); extra.Next()) {
            Linha l = lerLinha(extra);
            l.Motivo = excecoes.value(l.CdEndereco);
            (l.Aberto != 0 ? ignorados : plano).push_back(l);
        }
    }
    // Walking order: street, then sector, then address name, with rows that have no street or
    // sector last.
    std::sort(plano.begin(), plano.end(), antesNoCaminho);
    return PlanoDoDia{conjuntoPlano(plano), conjuntoIgnorados(ignorados)};
}

// Opens a geographic inventory for today whose scope is the given addresses, and links it to a new
// plan row. Returns the inventory code that SalvarEscopo gives. An empty list throws before
// anything is written.
int ContagemCiclica::GerarInventario(const QStringList &pEnderecos, const QString &pUsuario, THistorico &pHistorico)
{
    if (pEnderecos.isEmpty())
        throw Erro(QStringLiteral("O plano de hoje não tem endereços para inventariar."));
    padrao().LogInfoFmt(QStringLiteral("Gerando o inventário do plano de hoje (%d endereços)."), {int(pEnderecos.size())});
    TInventario registro;
    registro.Data = QDate::currentDate();
    registro.Tipo = TipoGeografico;
    registro.Status = StatusAberto;
    registro.Usuario = pUsuario;
    EscopoInventario escopo;
    escopo.Enderecos = pEnderecos;

    // Header, scope, plan, history and start figures stay together or not at all.
    Conexao &c = Banco::principal();
    Transacao t(c);
    const int codigo = registro.SalvarEscopo(c, escopo);
    c.ReservarChaves();
    // The plan key is computed in the insert itself as the highest existing cdPlano plus 1, or 1
    // when the table is empty.
    c.Executar(QStringLiteral("insert into tbCiclicaPlano (cdPlano, dtPlano, CodInventario, QtEnderecos, Usuario, DataHora)\n"
                              "select coalesce(max(cdPlano), 0) + 1, :pData, :pCodInventario, :pQtd, :pUsuario, ")
                   + c.dialeto().agora() + QStringLiteral(" from tbCiclicaPlano"),
               {{"pData", registro.Data}, {"pCodInventario", codigo}, {"pQtd", int(pEnderecos.size())}, {"pUsuario", pUsuario}});
    registro.Salvar(pHistorico);
    t.Commit();
    return codigo;
}

// Codes of the inventories whose plans are dated pDia. The result is empty when there are none,
// and it holds each code once.
QSet<int> ContagemCiclica::InventariosDoPlano(const QDate &pDia)
{
    QSet<int> codigos;
    ResultSet rs = Banco::principal().Abrir(QStringLiteral("select CodInventario from tbCiclicaPlano where dtPlano = :pData"),
                                            {{"pData", pDia}});
    for (rs.First(); !rs.Eof(); rs.Next())
        codigos.insert(rs.AsInteger(QStringLiteral("CodInventario")));
    return codigos;
}
