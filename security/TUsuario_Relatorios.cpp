// Lists of users and rights, the box reports of the shipping module and the server text.
#include "TUsuario.h"

#include "TParametro.h"
#include "TdmPrincipal.h"


namespace {
using Banco::principal;

// Turns a filter code into the text bound to the like pattern that likeNumero builds: 0 becomes
// "%", which matches any code, and any other value becomes its digits (7 gives "7"). So a caller
// passes 0 for "no filter" on that column.
QString codigoOuQualquer(int codigo) { return codigo == 0 ? QStringLiteral("%") : QString::number(codigo); }

// The second the box was handled, as a half-open range of texts both engines compare with
// their stored moments (with or without milliseconds).
Parametros segundo(int usuario, const QDateTime &momento)
{
    // Rebuilds the time from hour, minute and second only, which drops the milliseconds: a moment
    // of 10:15:30.750 starts the range at 10:15:30. Without this the range could miss rows stored
    // earlier in the same second.
    const QDateTime inicio(momento.date(), QTime(momento.time().hour(), momento.time().minute(), momento.time().second()));
    const QString formato = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // pFim is one second after pInicio (10:15:30 gives 10:15:31). The filter uses >= and <, so the
    // two ends cover exactly that second, and a row stored with or without milliseconds falls
    // inside it.
    return {{"pCdUsuario", usuario},
            {"pInicio", inicio.toString(formato)},
            {"pFim", inicio.addSecs(1).toString(formato)}};
}

// The shared tail of both box reports. It keeps history rows with volume status 1, recorded by the
// given user within the one second built by segundo(). Callers put "and " before it. It ends with
// a newline, so the clause that follows starts on its own line.
const QString FiltroVolume = QStringLiteral("hst.cdVolumeStatus = 1 and hst.cdUsuario = :pCdUsuario\n"
                                            "and hst.DataHora >= :pInicio and hst.DataHora < :pFim\n");

// The client code as its last three digits, zero-padded.
QString clienteTresDigitos(const SqlDialect &d)
{
    // The dialect turns the numeric client code into text, so that the string concatenation and
    // length() below work on either engine.
    const QString texto = d.comoTexto(QStringLiteral("cli.cdCliente"));
    // Prefixes three zeros and keeps the three characters that start just past the code's own
    // length. Client 45 gives substr('00045', 3, 3) = '045'; client 12345 gives substr('00012345',
    // 6, 3) = '345'.
    return QStringLiteral("substr('000' || ") + texto + QStringLiteral(", length(") + texto + QStringLiteral(") + 1, 3)");
}
}

// Describes the server and database from the connection's stored data through the dialect, without
// running any query.
QString ServidorEBanco()
{
    const Conexao &c = principal();
    return c.dialeto().descricaoLocal(c.dados());
}

QString TUsuario::ServerBD()
{
    Conexao &c = principal();
    // The dialect supplies the query that asks the server to describe itself, and Escalar runs it
    // with no parameters. The result is turned into text.
    const QString descricao = c.Escalar(c.dialeto().descricaoServidor(), {}, QString()).toString();
    // The first line holds the local description after "Servidor: ", and the server's own text
    // follows a CRLF.
    return QStringLiteral("Servidor: ") + ServidorEBanco() + QStringLiteral("\r\n") + descricao;
}

// Users with their profile, module and function, where each zero argument means "any" through
// codigoOuQualquer. Modules and functions are both joined through the profile and not to each
// other, so each module of a profile pairs with each function of that profile. Rows for modules
// 11, 4, 9 and 10 are left out.
ResultSet TUsuario::RelUSuarioFuncao(int vUsuario, int vPerfil, int vModulo, int vFuncao)
{
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    // The four likeNumero conditions are joined with "and", so all four filters apply together.
    // Only a "%" value lets a column match every code.
    return c.Abrir(QStringLiteral("select usu.cdUsuario, usu.nmUsuario, up.nmPerfil, md.nmModulo, fc.nmFuncao\n"
                                  "from tbUsuario usu\n"
                                  "inner join tbUsuarioPerfil up on up.cdPerfil = usu.cdPerfil\n"
                                  "inner join tbUsuarioPerfilModulo upm on upm.cdPerfil = up.cdPerfil\n"
                                  "inner join tbModulo md on md.cdModulo = upm.cdModulo\n"
                                  "inner join tbUsuarioPerfilFuncao upf on upf.cdPerfil = up.cdPerfil\n"
                                  "inner join tbFuncao fc on fc.cdFuncao = upf.cdFuncao\n"
                                  "where not md.cdModulo in (11, 4, 9, 10)\n"
                                  "and ")
                       + d.likeNumero(QStringLiteral("usu.cdUsuario"), QStringLiteral(":pCdUsuario")) + QStringLiteral("\nand ")
                       + d.likeNumero(QStringLiteral("up.cdPerfil"), QStringLiteral(":pCdPerfil")) + QStringLiteral("\nand ")
                       + d.likeNumero(QStringLiteral("md.cdModulo"), QStringLiteral(":pCdModulo")) + QStringLiteral("\nand ")
                       + d.likeNumero(QStringLiteral("fc.cdFuncao"), QStringLiteral(":pCdFuncao"))
                       + QStringLiteral("\norder by usu.nmUsuario, up.nmPerfil, md.nmModulo, fc.nmFuncao"),
                   {{"pCdUsuario", codigoOuQualquer(vUsuario)},
                    {"pCdPerfil", codigoOuQualquer(vPerfil)},
                    {"pCdModulo", codigoOuQualquer(vModulo)},
                    {"pCdFuncao", codigoOuQualquer(vFuncao)}});
}

// One row per lot in each closed box (cdCaixaTipo 0) that this object's user (Codigo) handled
// within the second of pDataHora. EnderecoEstoque shows a fixed label when the stock type is 1.
// Otherwise it shows the address name from the left join, which is null when the lot has no
// address. Rows sort by stock type first, then that address in descending order, then product,
// route, client, shipment and box number.
ResultSet TUsuario::RelatorioCaixasFechadas(const QDateTime &pDataHora) const
{
    Conexao &c = principal();
    // The client column shows only the last three digits and is aliased as cdCliente. The order by
    // still uses cli.cdCliente, so the full code decides the sort.
    return c.Abrir(QStringLiteral("select sai.cdSaida, sai.dtSaida, cli.cdRota, ") + clienteTresDigitos(c.dialeto())
                       + QStringLiteral(" as cdCliente,\n"
                                        "       vlm.cdVolume, vlm.nrVolume, prd.cdProduto, prd.nmProduto, prd.nmEndereco,\n"
                                        "       lte.nmLote, lte.dtVencimento, vll.qtSolicitada, vll.cdEstoqueTipo,\n"
                                        "       case when vll.cdEstoqueTipo = 1 then 'Área de Espera' else edr.nmEndereco end as EnderecoEstoque\n"
                                        "from tbSaida sai\n"
                                        "inner join tbCliente cli on cli.cdCliente = sai.cdCliente\n"
                                        "inner join tbSaidaVolume vlm on vlm.cdSaida = sai.cdSaida\n"
                                        "inner join tbSaidaVolumeHistorico hst on hst.cdVolume = vlm.cdVolume\n"
                                        "inner join tbSaidaVolumeLote vll on vll.cdVolume = vlm.cdVolume\n"
                                        "inner join tbLote lte on lte.cdLote = vll.cdLote\n"
                                        "inner join vwProduto prd on prd.cdProduto = lte.cdProduto\n"
                                        "left join tbEndereco edr on edr.cdEndereco = vll.CdEndereco\n"
                                        "where vlm.cdCaixaTipo = 0 and ")
                       + FiltroVolume
                       + QStringLiteral("order by vll.cdEstoqueTipo, EnderecoEstoque desc, prd.cdProduto, cli.cdRota, "
                                        "cli.cdCliente, sai.cdSaida, vlm.nrVolume"),
                   segundo(Codigo, pDataHora));
}

// One row per box of any other kind (cdCaixaTipo not 0) that the user handled within the second of
// pDataHora. The route and the box kind come from left joins, so a missing route or kind leaves
// those columns null.
ResultSet TUsuario::RelatorioCaixasFracionadas(const QDateTime &pDataHora) const
{
    // The whole trimmed parameter text is compared with the single character '0'. Only "0" hides
    // the client, while an empty value or "00" shows it.
    const bool exibirCliente = TParametro::PegarParametro(QStringLiteral("saiExibirDadosCliente")).trimmed() != u'0';
    // When hidden, the select shows fixed placeholders. The group by below still lists
    // cli.cdCliente and cli.nmCliente, so the grouping stays one row per box either way.
    const QString cliente = exibirCliente
                                ? QStringLiteral("cli.cdCliente, cli.nmCliente")
                                : QStringLiteral("0 as cdCliente, 'DADOS DO CLIENTE OCULTOS' as nmCliente");
    // Each box shows the lowest product address among its products. A product with no address
    // counts as 'ZZZ999' and so loses to any real address. That text appears only when no product
    // in the box has an address.
    return principal().Abrir(
        QStringLiteral("select sai.cdSaida, sai.dtSaida, sai.Documento, cxt.nmCaixaTipo, rot.cdRota, rot.nmRota, ") + cliente
            + QStringLiteral(",\n"
                             "       vlm.cdVolume, vlm.nrVolume, min(coalesce(prd.nmEndereco, 'ZZZ999')) as nmEndereco\n"
                             "from tbSaida sai\n"
                             "inner join tbCliente cli on cli.cdCliente = sai.cdCliente\n"
                             "left join tbRota rot on rot.cdRota = cli.cdRota\n"
                             "inner join tbSaidaVolume vlm on vlm.cdSaida = sai.cdSaida\n"
                             "left join tbCaixaTipo cxt on cxt.cdCaixaTipo = vlm.cdCaixaTipo\n"
                             "inner join tbSaidaVolumeHistorico hst on hst.cdVolume = vlm.cdVolume\n"
                             "inner join tbSaidaVolumeProduto vlp on vlp.cdVolume = vlm.cdVolume\n"
                             "inner join vwProduto prd on prd.cdProduto = vlp.cdProduto\n"
                             "where vlm.cdCaixaTipo <> 0 and ")
            + FiltroVolume
            + QStringLiteral("group by sai.cdSaida, sai.dtSaida, sai.Documento, cxt.nmCaixaTipo, rot.cdRota, rot.nmRota,\n"
                             "         cli.cdCliente, cli.nmCliente, vlm.cdVolume, vlm.nrVolume\n"
                             "order by sai.cdSaida, vlm.nrVolume"),
        segundo(Codigo, pDataHora));
}
