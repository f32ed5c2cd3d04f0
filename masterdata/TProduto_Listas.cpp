// TProduto: the product search lists, lots and stock addresses of a product.
#include "TProduto.h"

#include "ApoioCadastro.h"
#include "Erro.h"
#include "Funcoes.h"
#include "MascarasEndereco.h"
#include "TEnderecoTipo.h"
#include "TProduto_Interno.h"

using namespace ApoioCadastro;
using Banco::principal;
using ProdutoInterno::padrao;

namespace {
// The address display by kind with masks already read.
QString formatarPorTipo(const QString &pEndereco, QString pTipo, const MascarasEndereco &mascaras)
{
    if (pEndereco.trimmed().isEmpty())
        return pEndereco;
    if (pTipo.trimmed().isEmpty())
        pTipo = principal()
                    .Escalar(QStringLiteral("select (") + TEnderecoTipo::SqlTipoEndereco(QStringLiteral("tpo.TIPO_REP"))
                                 + QStringLiteral(") as Tipo\n"
                                            "from ENDERECO as edc\n"
                                            "inner join TIPO as tpo on edc.COD_TIPO = tpo.COD_TIPO\n"
                                            "where edc.LOCALIZACAO = :pEndereco"),
                             {{"pEndereco", pEndereco.left(15)}})
                    .toString();
    const QString tipo = pTipo.trimmed().toLower();
    bool numero = false;
    const int prefixo = pEndereco.left(2).toInt(&numero);
    if (tipo == u"flowrack")
        return TEndereco::FormatarEndereco(pEndereco, mascaras.Picking());
    if (tipo == u"pallet" && numero && prefixo < 77)
        return TEndereco::FormatarEndereco(pEndereco, mascaras.Pallet());
    if (!numero)
        return pEndereco;
    switch (prefixo) {
    case 77:
        return QStringLiteral("77.777.777");
    case 88:
        return QStringLiteral("88.888.888");
    case 99:
        return QStringLiteral("Área de Espera");
    default:
        return pEndereco;
    }
}

// A numeric filter value of PesquisarCadastro.
qint64 numeroDoFiltro(const QString &nome, const QString &valor)
{
    bool ok = false;
    const qint64 n = valor.trimmed().toLongLong(&ok);
    if (!ok)
        throw Erro(QStringLiteral("Valor inválido para o filtro ") + nome + QStringLiteral(": \"") + valor.left(30) + u'"');
    return n;
}
}

ResultSet TProduto::Pesquisar(const QString &pCodigo, const QString &pNome, const QString &pEndereco)
{
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    const QString texto = OcultarEspacos(pCodigo);
    const QString ean = texto.isEmpty() ? QStringLiteral("%") : texto;
    const QString nome = u'%' + (pNome.trimmed().isEmpty() ? QStringLiteral("%") : pNome) + u'%';
    const QString endereco = pEndereco.trimmed().isEmpty() ? QStringLiteral("%") : SomenteDigitos(pEndereco);
    return c.Abrir(
        QStringLiteral("select prd.cdProduto, prd.nmProduto, prd.Embalagem, prd.Altura, prd.Largura, prd.Comprimento, prd.Volume,\n"
                       "       prd.Peso, prd.Liquido, prd.EstoqueMinimo, prd.EstoqueMaximo, prd.ValidadeMinimaEntrada,\n"
                       "       prd.cdFabricante, prd.nmFabricante, prd.cdProdutoControle, prd.nmProdutoControle,\n"
                       "       prd.cdEndereco, prd.nmEndereco, coalesce(ean.qtEAN, 1) as qtEAN\n"
                       "from vwProduto as prd\n"
                       "left join tbProdutoEAN as ean on ean.cdProduto = prd.cdProduto and ean.Principal = 0\n"
                       "     and ean.nmEAN = :pNmEAN\n"
                       "where (prd.cdProduto = :pCdProduto or coalesce(prd.nmEAN, '') like :pNmEAN\n"
                       "       or exists (select 1 from tbProdutoEAN as Eo where Eo.cdProduto = prd.cdProduto\n"
                       "                  and Eo.nmEAN like :pNmEAN))\n"
                       "  and ")
            + d.likeSemCaixa(QStringLiteral("prd.nmProduto"), QStringLiteral(":pNmProduto"))
            + QStringLiteral("\n  and coalesce(prd.nmEndereco, '') like :pNmEndereco\n"
                             "order by prd.cdProduto"),
        {{"pCdProduto", inteiro64Ou(texto)},
         {"pNmEAN", ean.left(255)},
         {"pNmProduto", nome.left(255)},
         {"pNmEndereco", endereco.left(255)}});
}

ResultSet TProduto::PesquisarCadastro(const ResultSet &pFiltros)
{
    static const QStringList semelhantes{QStringLiteral("cdProduto"),         QStringLiteral("nmProduto"),
                                         QStringLiteral("cdFabricante"),      QStringLiteral("cdProdutoControle"),
                                         QStringLiteral("Liquido"),           QStringLiteral("cdEnderecoSetor")};
    static const QStringList faixas{QStringLiteral("Embalagem"),     QStringLiteral("Altura"),
                                    QStringLiteral("Largura"),       QStringLiteral("Comprimento"),
                                    QStringLiteral("Volume"),        QStringLiteral("Peso"),
                                    QStringLiteral("EstoqueMinimo"), QStringLiteral("EstoqueMaximo"),
                                    QStringLiteral("ValidadeMinimaEntrada"), QStringLiteral("ValidadeMinimaSaida")};
    // The filter row of each name (the last one wins).
    QHash<QString, std::pair<QString, QString>> dados;
    for (int i = 0; i < pFiltros.RecordCount(); ++i) {
        const int campo = pFiltros.IndiceCampo(QStringLiteral("nmCampo"));
        const int v1 = pFiltros.IndiceCampo(QStringLiteral("vlCampo1"));
        const int v2 = pFiltros.IndiceCampo(QStringLiteral("vlCampo2"));
        if (campo < 0)
            break;
        dados.insert(pFiltros.ValorEm(i, campo).toString().trimmed().toLower(),
                     {v1 < 0 ? QString() : pFiltros.ValorEm(i, v1).toString(), v2 < 0 ? QString() : pFiltros.ValorEm(i, v2).toString()});
    }
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    QStringList condicoes;
    Parametros parametros;
    int n = 0;
    for (const QString &nome : semelhantes) {
        QString valor = QStringLiteral("%");
        const auto achado = dados.constFind(nome.toLower());
        if (achado != dados.cend())
            valor = curinga(achado->first);
        if (nome == u"nmProduto")
            valor = u'%' + valor + u'%';
        const QString marcador = QStringLiteral(":pF") + QString::number(++n);
        const QString coluna = QStringLiteral("prd.") + nome;
        condicoes << (nome == u"nmProduto" ? d.likeSemCaixa(coluna, marcador)
                                           : d.likeNumero(QStringLiteral("coalesce(") + coluna + QStringLiteral(", 0)"), marcador));
        parametros.emplace_back(marcador.mid(1), valor.left(255));
    }
    const auto endereco = dados.constFind(QStringLiteral("nmendereco"));
    if (endereco != dados.cend()) {
        const QString fim = endereco->second.trimmed();
        condicoes << QStringLiteral("coalesce(prd.nmEndereco, '') between :pEndIni and :pEndFim");
        parametros.emplace_back("pEndIni", endereco->first.trimmed().left(255));
        parametros.emplace_back("pEndFim", fim.isEmpty() ? QString() : fim.left(243) + QStringLiteral("999999999999"));
    }
    try {
        for (const QString &nome : faixas) {
            qint64 inicio = 0, fim = 999999999;
            const auto achado = dados.constFind(nome.toLower());
            if (achado != dados.cend()) {
                if (!achado->first.trimmed().isEmpty())
                    inicio = numeroDoFiltro(nome, achado->first);
                if (!achado->second.trimmed().isEmpty())
                    fim = numeroDoFiltro(nome, achado->second);
            }
            const QString marcador = QStringLiteral("pF") + QString::number(++n);
            condicoes << QStringLiteral("coalesce(prd.") + nome + QStringLiteral(", 0) between :") + marcador + QStringLiteral("a and :")
                             + marcador + u'b';
            parametros.emplace_back(marcador + u'a', inicio);
            parametros.emplace_back(marcador + u'b', fim);
        }
    } catch (const Erro &e) {
        padrao().LogERelancar(e);
    }
    return c.Abrir(QStringLiteral("select prd.cdProduto, prd.nmProduto, prd.nmEAN, prd.nmFabricante, prd.nmProdutoControle,\n"
                                  "       prd.Embalagem, prd.Altura, prd.Largura, prd.Comprimento, prd.Volume, prd.Peso,\n"
                                  "       case when prd.Liquido = 1 then 'SIM' else 'NÃO' end as Liquido,\n"
                                  "       prd.EstoqueMinimo, prd.EstoqueMaximo, prd.ValidadeMinimaEntrada, prd.ValidadeMinimaSaida,\n"
                                  "       prd.nmEndereco, prd.nmEnderecoSetor\n"
                                  "from vwProduto as prd\n"
                                  "where ")
                       + condicoes.join(QStringLiteral("\n  and ")) + QStringLiteral("\norder by prd.nmProduto, prd.cdProduto"),
                   parametros);
}

ResultSet TProduto::ListarLotes(qint64 pCodigo)
{
    return principal().Abrir(
        QStringLiteral("select K.cdProduto, K.cdLote, K.nmLote, K.dtFabricacao, K.dtVencimento, K.qtEspera, K.qtEstoque,\n"
                       "       K.qtSegregada, K.qtCrossDocking, K.qtEspera + K.qtEstoque + K.qtSegregada + K.qtCrossDocking as qtTotal\n"
                       "from (select lte.cdProduto, lte.cdLote, lte.nmLote, lte.dtFabricacao, lte.dtVencimento,\n"
                       "        coalesce((select sum(s.qtLote) from tbEstoqueEspera as s where s.cdLote = lte.cdLote), 0) as qtEspera,\n"
                       "        coalesce((select sum(s.qtLote) from tbEstoqueProducao as s where s.cdLote = lte.cdLote), 0) as qtEstoque,\n"
                       "        coalesce((select sum(s.qtLote) from tbEstoqueSegregado as s where s.cdLote = lte.cdLote), 0) as qtSegregada,\n"
                       "        coalesce((select sum(s.qtLote) from tbEstoqueCrossDocking as s where s.cdLote = lte.cdLote), 0)\n"
                       "          as qtCrossDocking\n"
                       "      from tbLote as lte where lte.cdProduto = :pCdProduto) as K\n"
                       "order by K.dtVencimento, K.nmLote"),
        {{"pCdProduto", pCodigo}});
}

ResultSet TProduto::ListarLotesEstoque(qint64 pCodigo)
{
    return principal().Abrir(
        QStringLiteral("select K.CdProduto, K.CdLote, K.NmLote, K.dtFabricacao, K.DtVencimento,\n"
                       "       K.qtEspera + K.qtEstoque + K.qtSegregada + K.qtCrossDocking as QtLote,\n"
                       "       case when K.qtEspera > 0 then 1 when K.qtEstoque > 0 then 2 when K.qtSegregada > 0 then 3\n"
                       "            else 4 end as Ordem\n"
                       "from (select lte.cdProduto as CdProduto, lte.cdLote as CdLote, lte.nmLote as NmLote, lte.dtFabricacao,\n"
                       "        lte.dtVencimento as DtVencimento,\n"
                       "        coalesce((select sum(s.qtLote) from tbEstoqueEspera as s where s.cdLote = lte.cdLote), 0) as qtEspera,\n"
                       "        coalesce((select sum(s.qtLote) from tbEstoqueProducao as s where s.cdLote = lte.cdLote), 0) as qtEstoque,\n"
                       "        coalesce((select sum(s.qtLote) from tbEstoqueSegregado as s where s.cdLote = lte.cdLote), 0) as qtSegregada,\n"
                       "        coalesce((select sum(s.qtLote) from tbEstoqueCrossDocking as s where s.cdLote = lte.cdLote), 0)\n"
                       "          as qtCrossDocking\n"
                       "      from tbLote as lte where lte.cdProduto = :pCod_Prod) as K\n"
                       "where K.qtEspera + K.qtEstoque + K.qtSegregada + K.qtCrossDocking > 0\n"
                       "order by Ordem, K.DtVencimento, K.CdLote"),
        {{"pCod_Prod", pCodigo}});
}

ResultSet TProduto::ListarEnderecos(qint64 pCodigo)
{
    ResultSet rs = principal().Abrir(
        QStringLiteral("with Fontes as (\n"
                       "  select lte.cdProduto, lte.nmLote, edr.nmEndereco as Localizacao, tpo.nmEnderecoTipo as Tipo,\n"
                       "         lte.dtFabricacao, lte.dtVencimento, est.qtLote as QtLote, 0 as QtReservada, est.dtEntrada as Entrada\n"
                       "  from tbEstoqueProducao as est\n"
                       "  inner join tbLote as lte on lte.cdLote = est.cdLote\n"
                       "  inner join tbEndereco as edr on edr.cdEndereco = est.cdEndereco\n"
                       "  left join tbEnderecoTipo as tpo on tpo.cdEnderecoTipo = edr.cdEnderecoTipo\n"
                       "  where lte.cdProduto = :pCdProduto\n"
                       "  union all\n"
                       "  select lte.cdProduto, lte.nmLote, coalesce(edr.nmEndereco, '99999999'), tpo.nmEnderecoTipo,\n"
                       "         lte.dtFabricacao, lte.dtVencimento, 0, rsv.qtReservada, NULL\n"
                       "  from tbEstoqueReserva as rsv\n"
                       "  inner join tbLote as lte on lte.cdLote = rsv.cdLote\n"
                       "  left join tbEndereco as edr on edr.cdEndereco = rsv.cdEndereco\n"
                       "  left join tbEnderecoTipo as tpo on tpo.cdEnderecoTipo = edr.cdEnderecoTipo\n"
                       "  where rsv.cdEstoqueTipo = 4 and lte.cdProduto = :pCdProduto\n"
                       "  union all\n"
                       "  select lte.cdProduto, lte.nmLote, '99999999', NULL, lte.dtFabricacao, lte.dtVencimento, esp.qtLote, 0,\n"
                       "         esp.dtEntrada\n"
                       "  from tbEstoqueEspera as esp\n"
                       "  inner join tbLote as lte on lte.cdLote = esp.cdLote\n"
                       "  where lte.cdProduto = :pCdProduto\n"
                       ")\n"
                       "select cdProduto as CdProduto, substr(nmLote, 1, 25) as Lote, Localizacao, substr(Tipo, 1, 8) as Tipo,\n"
                       "       sum(QtLote) as Quantidade, sum(QtReservada) as QtReservada, sum(QtLote) - sum(QtReservada) as Saldo,\n"
                       "       dtFabricacao as DtFabricacao, dtVencimento as DtVencimento, max(Entrada) as Entrada\n"
                       "from Fontes\n"
                       "group by cdProduto, nmLote, Localizacao, Tipo, dtFabricacao, dtVencimento\n"
                       "order by CdProduto, DtVencimento nulls last, Entrada desc nulls last, Localizacao"),
        {{"pCdProduto", pCodigo}});
    Campo &local = rs.CampoPorNome(QStringLiteral("Localizacao"));
    local.titulo = QStringLiteral("Localização");
    local.visivel = false;
    rs.CampoPorNome(QStringLiteral("DtFabricacao")).titulo = QStringLiteral("Fabricação");
    rs.CampoPorNome(QStringLiteral("DtVencimento")).titulo = QStringLiteral("Vencimento");
    const MascarasEndereco mascaras = MascarasEndereco::Ler();
    rs.AdicionarCalculado(QStringLiteral("Endereco"), TipoCampo::Texto, [mascaras](const ResultSet &r) -> QVariant {
        const QString local = r.AsString(QStringLiteral("Localizacao"));
        if (local == u"Área Espera")
            return local;
        const bool picking = r.AsString(QStringLiteral("Tipo")).compare(QStringLiteral("Picking"), Qt::CaseInsensitive) == 0;
        return formatarPorTipo(local, picking ? QStringLiteral("flowrack") : QStringLiteral("pallet"), mascaras);
    });
    rs.CampoPorNome(QStringLiteral("Endereco")).titulo = QStringLiteral("Endereço");
    rs.First();
    return rs;
}

QString TProduto::FormatarEnderecoPorTipo(const QString &pEndereco, QString pTipo)
{
    if (pEndereco.trimmed().isEmpty())
        return pEndereco;
    return formatarPorTipo(pEndereco, std::move(pTipo), MascarasEndereco::Ler());
}
