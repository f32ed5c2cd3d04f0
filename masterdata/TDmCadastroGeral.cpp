/*
 * Runs search statements on the second connection and builds the inventory search. OpenSearch runs
 * a statement with values bound by name and positions the result on its first row.
 * PesquisarInventarios composes its statement from a fixed part filtered by inventory type and one
 * criterion, runs it through OpenSearch, and then sets each column's title, width and visibility
 * for the search grid.
 */
#include "TDmCadastroGeral.h"

#include "ApoioCadastro.h"
#include "Erro.h"

using namespace ApoioCadastro;

using Banco::segunda;

namespace {
// Sets the grid presentation of one column. A hidden column stays in the set, so callers can still
// read codes such as CodStatus.
void apresentar(ResultSet &rs, const QString &campo, const QString &titulo, int tamanho, bool visivel = true)
{
    Campo &c = rs.CampoPorNome(campo);
    c.titulo = titulo;
    c.tamanho = tamanho;
    c.visivel = visivel;
}
}

ResultSet TDmCadastroGeral::OpenSearch(const QStringList &Codigo, const Parametros &pParametros)
{
    // Each list entry becomes one line of the statement.
    return OpenSearch(Codigo.join(u'\n'), pParametros);
}

ResultSet TDmCadastroGeral::OpenSearch(const QString &Codigo, const Parametros &pParametros)
{
    ResultSet rs = segunda().Abrir(Codigo, pParametros);
    // The result is left on its first row, so callers can read fields straight away.
    rs.First();
    return rs;
}

ResultSet TDmCadastroGeral::PesquisarInventarios(CriterioInventario pCriterio, const QString &pTexto, const QDate &pData,
                                                 int pStatus, int pTipoInventario)
{
    // The case expressions turn type and status codes 0 to 3 into names. Any other code gives a
    // null name.
    QStringList sql{
        QStringLiteral("select inv.CodInventario, inv.Data, inv.Inicio, inv.Termino, inv.TipoInventario as CodTipoInventario,"),
        QStringLiteral("  (case when inv.TipoInventario = 0 then 'Geral' when inv.TipoInventario = 1 then 'Prioritário'"),
        QStringLiteral("        when inv.TipoInventario = 2 then 'Geográfico' when inv.TipoInventario = 3 then 'Diário' end) as TipoInventario,"),
        QStringLiteral("  inv.Status as CodStatus,"),
        QStringLiteral("  (case when inv.Status = 0 then 'Ativo' when inv.Status = 1 then 'Inicializado'"),
        QStringLiteral("        when inv.Status = 2 then 'Finalizado' when inv.Status = 3 then 'Cancelado' end) as Status,"),
        QStringLiteral("  inv.MotivoCancelamento, inv.Usuario"),
        QStringLiteral("from Inventario as inv"),
        QStringLiteral("where inv.TipoInventario = :pTipoInventario")};
    // The inventory type filter applies to every criterion.
    Parametros parametros{{"pTipoInventario", pTipoInventario}};
    switch (pCriterio) {
    case CriterioInventario::Codigo: {
        // Blank, "%" or 0 lists every code; text that is not a code matches nothing.
        const QString texto = pTexto.trimmed();
        // -1 marks text that is not an integer. "12" filters code 12. "abc" or "-5" is not blank
        // and not "%", so it gets "1 = 0" and returns no rows.
        const int codigo = inteiroOu(texto, -1);
        if (codigo > 0) {
            sql << QStringLiteral("  and inv.CodInventario = :pCodInventario");
            parametros.emplace_back("pCodInventario", codigo);
        } else if (codigo != 0 && !texto.isEmpty() && texto != u"%") {
            sql << QStringLiteral("  and 1 = 0");
        }
        break;
    }
    case CriterioInventario::Data:
        // An invalid date is refused before any query runs.
        if (!pData.isValid())
            throw Erro(QStringLiteral("Data inválida!"));
        sql << QStringLiteral("  and inv.Data = :pData");
        parametros.emplace_back("pData", pData);
        break;
    case CriterioInventario::Status:
        sql << QStringLiteral("  and inv.Status = :pStatus");
        parametros.emplace_back("pStatus", pStatus);
        break;
    case CriterioInventario::Usuario:
        // The user criterion uses the dialect's likeSemCaixa comparison.
        sql << QStringLiteral("  and ") + segunda().dialeto().likeSemCaixa(QStringLiteral("inv.Usuario"), QStringLiteral(":pUsuario"));
        // A prefix match: "ana" binds "ana%". Cutting at 254 keeps the pattern, "%" included,
        // within 255 characters.
        parametros.emplace_back("pUsuario", QString(pTexto.trimmed().left(254) + u'%'));
        break;
    }
    sql << QStringLiteral("order by inv.CodInventario");
    ResultSet rs = OpenSearch(sql, parametros);
    apresentar(rs, QStringLiteral("CodInventario"), QStringLiteral("Código"), 7);
    apresentar(rs, QStringLiteral("Data"), QStringLiteral("Data"), 10);
    // Inicio, Termino and the code columns stay in the set but are hidden from the grid.
    apresentar(rs, QStringLiteral("Inicio"), QString(), 0, false);
    apresentar(rs, QStringLiteral("Termino"), QString(), 0, false);
    apresentar(rs, QStringLiteral("CodTipoInventario"), QStringLiteral("Tipo Inventário"), 0, false);
    apresentar(rs, QStringLiteral("TipoInventario"), QStringLiteral("TipoInventario"), 20);
    apresentar(rs, QStringLiteral("CodStatus"), QString(), 0, false);
    apresentar(rs, QStringLiteral("Status"), QStringLiteral("Status"), 15);
    apresentar(rs, QStringLiteral("MotivoCancelamento"), QString(), 0, false);
    apresentar(rs, QStringLiteral("Usuario"), QStringLiteral("Usuário"), 20);
    return rs;
}
