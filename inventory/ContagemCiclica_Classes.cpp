// ABC classes of the products from our own picking, and the classes a supervisor pinned.
#include "ContagemCiclica.h"

#include "Conexao.h"
#include "ContagemCiclica_Interno.h"
#include "Erro.h"
#include "THistorico.h"
#include "TPadrao.h"
#include "TdmPrincipal.h"

using namespace CiclicaInterno;

namespace {

// Only the exact uppercase letters pass. FixarClasse does not trim or uppercase its input, so "a"
// is rejected.
bool classeValida(const QString &classe)
{
    return classe == u"A" || classe == u"B" || classe == u"C";
}

}

// Recomputes the class of every product in tbProduto from its picked lines in the last
// DiasSeparacao days and returns how many rows were written. Products that were never picked get 0
// lines and class C. Antes is the running sum, in descending order of lines with ties in one
// range, minus the sum of the tied products. It is therefore the number of lines made by products
// with strictly more lines. For example, with 50, 30, 30 and 10 lines, Total is 120 and Antes is
// 0, 50, 50 and 110. With LimiteA 80 and LimiteB 95, the first three are A (5000 < 9600) and the
// last is B (11000 < 11400).
int ContagemCiclica::CalcularClasses(const ParametrosCiclica &pParametros, THistorico &pHistorico)
{
    // Throws with the parameters' own message before anything is logged or written.
    const QString invalido = pParametros.Validar();
    if (!invalido.isEmpty())
        throw Erro(invalido);
    padrao().LogInfoFmt(QStringLiteral("Calculando classes (%d dias)."), {pParametros.DiasSeparacao});
    Conexao &c = Banco::principal();
    const SqlDialect &d = c.dialeto();
    // "Antes" is what the products with more lines make: products with as many lines share
    // it, and so their class.
    const QString sql =
        QStringLiteral("with linhas as (\n"
                       "  select lt.cdProduto, count(*) as QtLinhas\n"
                       "  from tbSaida sai\n"
                       "  inner join tbSaidaVolume vol on vol.cdSaida = sai.cdSaida\n"
                       "  inner join tbSaidaVolumeLote svl on svl.cdVolume = vol.cdVolume\n"
                       "  inner join tbLote lt on lt.cdLote = svl.cdLote\n"
                       "  where sai.dtSaida > ")
        + d.somarDias(d.hoje(), QStringLiteral("-CAST(:pDias AS INTEGER)")) + QStringLiteral(" and sai.dtSaida <= ") + d.hoje()
        + QStringLiteral("\n    and svl.qtAtendida > 0 and coalesce(vol.cdVolumeStatus, 0) <> 11\n"
                         "  group by lt.cdProduto),\n"
                         "produtos as (\n"
                         "  select prd.cdProduto, coalesce(l.QtLinhas, 0) as QtLinhas\n"
                         "  from tbProduto prd left join linhas l on l.cdProduto = prd.cdProduto),\n"
                         "acumulado as (\n"
                         "  select cdProduto, QtLinhas,\n"
                         "    sum(QtLinhas) over (order by QtLinhas desc range between unbounded preceding and current row)\n"
                         "      - sum(QtLinhas) over (partition by QtLinhas) as Antes,\n"
                         "    sum(QtLinhas) over () as Total\n"
                         "  from produtos)\n"
                         "insert into tbCiclicaClasse (cdProduto, Classe, QtLinhas, dtCalculo)\n"
                         "select cdProduto,\n"
                         "  case when QtLinhas = 0 then 'C'\n"
                         "    when Antes * 100 < CAST(:pLimiteA AS INTEGER) * Total then 'A'\n"
                         "    when Antes * 100 < CAST(:pLimiteB AS INTEGER) * Total then 'B'\n"
                         "    else 'C' end,\n"
                         "  QtLinhas, ")
        + d.hoje() + QStringLiteral("\nfrom acumulado");
    int classificados = 0;
    // The delete, the insert, the count and the history entry share this transaction and are
    // committed together at the end.
    Transacao t(c);
    // The insert adds one row per product, so rows from an earlier calculation would otherwise
    // remain beside the new ones.
    c.Executar(QStringLiteral("delete from tbCiclicaClasse"));
    c.Executar(sql, {{"pDias", pParametros.DiasSeparacao}, {"pLimiteA", pParametros.LimiteA}, {"pLimiteB", pParametros.LimiteB}});
    // Counted inside the transaction, so it sees the rows just inserted.
    classificados = c.Escalar(QStringLiteral("select count(*) from tbCiclicaClasse")).toInt();
    // Code 0, because the entry covers all products and not a single record.
    pHistorico.CodigoRegistro = 0;
    pHistorico.Observacao = QStringLiteral("Cálculo das Classes da Contagem Cíclica (") + QString::number(pParametros.DiasSeparacao)
                            + QStringLiteral(" dias)");
    pHistorico.Salvar();
    t.Commit();
    return classificados;
}

// The class filter is trimmed and uppercased, so " b" lists class B and an empty filter lists
// every product. The rows are ordered by effective class, then by most lines, then by product
// code.
ResultSet ContagemCiclica::ListarClasses(const QString &pClasse)
{
    const QString classe = pClasse.trimmed().toUpper();
    const QString sql = QStringLiteral("select prd.cdProduto as CdProduto, prd.nmProduto as NmProduto, ") + ClasseEfetiva()
                        + QStringLiteral(" as Classe, cl.Classe as ClasseCalculada, coalesce(cl.QtLinhas, 0) as QtLinhas,\n"
                                         "  case when fx.cdProduto is null then 0 else 1 end as Fixa, cl.dtCalculo as DtCalculo\n"
                                         "from tbProduto prd")
                        + JuncaoClasses(QStringLiteral("prd.cdProduto"))
                        + (classe.isEmpty() ? QString() : QStringLiteral("\nwhere ") + ClasseEfetiva() + QStringLiteral(" = :pClasse"))
                        + QStringLiteral("\norder by 3, 5 desc, 1");
    // :pClasse is always in the pool, even without the where clause, since Abrir binds only the
    // markers the statement uses.
    const ResultSet rs = Abrir(Banco::principal(), sql, {{"pClasse", classe}});
    return Tipar(rs, {{QStringLiteral("CdProduto"), TipoCampo::Inteiro64},
                      {QStringLiteral("NmProduto"), TipoCampo::Texto},
                      {QStringLiteral("Classe"), TipoCampo::Texto},
                      {QStringLiteral("ClasseCalculada"), TipoCampo::Texto},
                      {QStringLiteral("QtLinhas"), TipoCampo::Inteiro},
                      {QStringLiteral("Fixa"), TipoCampo::Inteiro},
                      {QStringLiteral("DtCalculo"), TipoCampo::Data}});
}

// Pins a class on one product, replacing any earlier pin, so each product keeps at most one row in
// tbCiclicaClasseFixa. The user and the database's current time are recorded with it.
void ContagemCiclica::FixarClasse(qint64 pCdProduto, const QString &pClasse, const QString &pUsuario, THistorico &pHistorico)
{
    if (!classeValida(pClasse))
        throw Erro(QStringLiteral("Classe inválida: informe A, B ou C."));
    Conexao &c = Banco::principal();
    Transacao t(c);
    // Checked inside the transaction, and thrown before any pin is written.
    if (c.Escalar(QStringLiteral("select count(*) from tbProduto where cdProduto = :pCdProduto"), {{"pCdProduto", pCdProduto}}).toInt() == 0)
        throw Erro(QStringLiteral("Produto não cadastrado: ") + QString::number(pCdProduto));
    // Deleting first turns a second pin on the same product into a replacement rather than a
    // duplicate.
    c.Executar(QStringLiteral("delete from tbCiclicaClasseFixa where cdProduto = :pCdProduto"), {{"pCdProduto", pCdProduto}});
    c.Executar(QStringLiteral("insert into tbCiclicaClasseFixa (cdProduto, Classe, Usuario, DataHora) values (:pCdProduto, :pClasse, :pUsuario, ")
                   + c.dialeto().agora() + u')',
               {{"pCdProduto", pCdProduto}, {"pClasse", pClasse}, {"pUsuario", pUsuario}});
    pHistorico.CodigoRegistro = pCdProduto;
    pHistorico.Observacao = QStringLiteral("Classe Fixada do Produto ") + QString::number(pCdProduto) + QStringLiteral(": ") + pClasse;
    pHistorico.Salvar();
    t.Commit();
}

// Removes the pin, so ClasseEfetiva falls back to the computed class, or C when there is none. A
// product with no pin raises no error, and the history entry is still written.
void ContagemCiclica::LiberarClasse(qint64 pCdProduto, THistorico &pHistorico)
{
    Conexao &c = Banco::principal();
    Transacao t(c);
    c.Executar(QStringLiteral("delete from tbCiclicaClasseFixa where cdProduto = :pCdProduto"), {{"pCdProduto", pCdProduto}});
    pHistorico.CodigoRegistro = pCdProduto;
    pHistorico.Observacao = QStringLiteral("Classe Liberada do Produto ") + QString::number(pCdProduto);
    pHistorico.Salvar();
    t.Commit();
}
