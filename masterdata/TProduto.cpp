#include "TProduto.h"

#include "ApoioCadastro.h"
#include "CodigoBarras.h"
#include "Erro.h"
#include "Funcoes.h"
#include "Log.h"
#include "MascarasEndereco.h"
#include "TEnderecoTipo.h"
#include "TEstoqueProducao.h"
#include "THistorico.h"
#include "TParametro.h"

using namespace ApoioCadastro;

namespace {
const TPadrao &padrao()
{
    static const TPadrao p(QStringLiteral("TProduto"));
    return p;
}

const QString MensagemNaoEncontrado = QStringLiteral("Produto não encontrado!");

// What a typed product text is looked up by: the code (0 when the text is not one) and
// the bar code without leading zeros (NULL when nothing is left, which matches nothing).
struct ChaveProduto
{
    qint64 codigo = 0;
    QString ean;
    QVariant eanSemZeros;
};

ChaveProduto chaveDe(const QString &pCodigo, bool codigo64)
{
    ChaveProduto k;
    k.ean = OcultarEspacos(pCodigo);
    k.codigo = codigo64 ? inteiro64Ou(k.ean) : inteiroOu(k.ean);
    k.eanSemZeros = CodigoBarras::SemZeros(k.ean);
    return k;
}

const QString CondicaoCodigoOuEan =
    QStringLiteral("prd.cdProduto = :pCdProduto or ") + CodigoBarras::Condicao(QStringLiteral("ean.nmEAN"), QStringLiteral("pNmEAN"));

Parametros parametrosDe(const ChaveProduto &k) { return {{"pCdProduto", k.codigo}, {"pNmEAN", k.eanSemZeros}}; }

void preencherBasico(TProduto &p, const ResultSet &rs)
{
    p.Codigo = rs.AsInt64(QStringLiteral("cdProduto"));
    p.Nome = rs.AsString(QStringLiteral("nmProduto"));
    p.Embalagem = rs.AsInteger(QStringLiteral("Embalagem"));
    p.Altura = rs.AsInteger(QStringLiteral("Altura"));
    p.Largura = rs.AsInteger(QStringLiteral("Largura"));
    p.Comprimento = rs.AsInteger(QStringLiteral("Comprimento"));
    p.Peso = rs.AsInteger(QStringLiteral("Peso"));
    p.Liquido = rs.AsInteger(QStringLiteral("Liquido")) == 1;
    p.EstoqueMinimo = rs.AsInteger(QStringLiteral("EstoqueMinimo"));
    p.EstoqueMaximo = rs.AsInteger(QStringLiteral("EstoqueMaximo"));
    p.ValidadeMinimaEntrada = rs.AsInteger(QStringLiteral("ValidadeMinimaEntrada"));
    p.ValidadeMinimaSaida = rs.AsInteger(QStringLiteral("ValidadeMinimaSaida"));
    p.SNGPC = rs.AsInteger(QStringLiteral("ControlSNGPC")) == 1;
    p.Fabricante() = TFabricante(rs.AsInteger(QStringLiteral("cdFabricante")), rs.AsString(QStringLiteral("nmFabricante")));
    p.Controle() = TProdutoControle(rs.AsInteger(QStringLiteral("cdProdutoControle")), rs.AsString(QStringLiteral("nmProdutoControle")));
}

// Runs the filling and, on any failure, logs "[TProduto] " + message and raises it.
template <typename Preencher>
std::unique_ptr<TProduto> carregar(Preencher preencher)
{
    try {
        auto produto = std::make_unique<TProduto>();
        preencher(*produto);
        return produto;
    } catch (const std::exception &e) {
        falhar(padrao(), mensagemDe(e));
    }
}

QDate dataValida(const QString &texto, const QString &campo)
{
    // ValidarData raises "<campo> inválida!".
    return ValidarData(texto, campo);
}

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

// A picking address loaded on first read from its code; null when there is none.
TEndereco *enderecoSobDemanda(std::unique_ptr<TEndereco> &endereco, int codigo)
{
    if (!endereco && codigo > 0)
        endereco = TEndereco::PegarEndereco(codigo);
    return endereco.get();
}

// Replaces a picking address; its code follows (0 when none).
void trocarEndereco(std::unique_ptr<TEndereco> &endereco, int &codigo, std::unique_ptr<TEndereco> novo)
{
    endereco = std::move(novo);
    codigo = endereco ? endereco->Codigo : 0;
}
}

TProduto::TProduto()
    : TPadrao(QStringLiteral("TProduto"))
{
}

TProduto::~TProduto() = default;

// --- picking addresses

TEndereco *TProduto::Endereco()
{
    return enderecoSobDemanda(FEndereco, FCodigoEndereco);
}

void TProduto::SetEndereco(std::unique_ptr<TEndereco> pEndereco)
{
    trocarEndereco(FEndereco, FCodigoEndereco, std::move(pEndereco));
}

void TProduto::SetCodigoEndereco(int pCodigo)
{
    if (pCodigo == FCodigoEndereco)
        return;
    FEndereco.reset();
    FCodigoEndereco = qMax(0, pCodigo);
}

TEndereco *TProduto::GetEnderecoAntigo()
{
    return enderecoSobDemanda(FEnderecoAntigo, FCodigoEnderecoAntigo);
}

void TProduto::SetEnderecoAntigo(std::unique_ptr<TEndereco> pEndereco)
{
    trocarEndereco(FEnderecoAntigo, FCodigoEnderecoAntigo, std::move(pEndereco));
}

// --- lookups

std::unique_ptr<TProduto> TProduto::PegarProduto(const QString &pCodigo)
{
    const ChaveProduto k = chaveDe(pCodigo, false);
    // The product matched by its code comes first, then the bar code typed, then the main one.
    const ResultSet rs = principal().Abrir(
        QStringLiteral("select prd.cdProduto, prd.nmProduto, prd.Embalagem, prd.Altura, prd.Largura, prd.Comprimento, prd.Volume,\n"
                       "       prd.Peso, prd.Liquido, prd.EstoqueMinimo, prd.EstoqueMaximo, prd.ValidadeMinimaEntrada,\n"
                       "       prd.dtValidadeMinimaEntrada, prd.ValidadeMinimaSaida, prd.dtValidadeMinimaSaida, prd.cdFabricante,\n"
                       "       prd.nmFabricante, prd.cdProdutoControle, prd.nmProdutoControle, prd.cdEndereco, prd.nmEndereco,\n"
                       "       prd.nmEAN, coalesce(ean.qtEAN, 1) as qtEAN, prd.ControlSNGPC\n"
                       "from vwProduto as prd\n"
                       "left join tbProdutoEAN as ean on prd.cdProduto = ean.cdProduto\n"
                       "where ")
            + CondicaoCodigoOuEan
            + QStringLiteral("\norder by case when prd.cdProduto = :pCdProduto then 0 else 1 end,\n"
                             "         case when ")
            + CodigoBarras::Condicao(QStringLiteral("ean.nmEAN"), QStringLiteral("pNmEAN"))
            + QStringLiteral(" then 0 else 1 end,\n"
                             "         prd.cdProduto, ean.Principal desc, ean.CdEan"),
        parametrosDe(k));
    if (rs.IsEmpty())
        falhar(padrao(), MensagemNaoEncontrado);
    return carregar([&rs](TProduto &p) {
        preencherBasico(p, rs);
        p.FVolume = rs.AsInt64(QStringLiteral("Volume"));
        p.DataValidadeMinimaEntrada = rs.AsDate(QStringLiteral("dtValidadeMinimaEntrada")).startOfDay();
        p.DataValidadeMinimaSaida = rs.AsDate(QStringLiteral("dtValidadeMinimaSaida")).startOfDay();
        p.EAN = rs.AsString(QStringLiteral("nmEAN"));
        p.QtdEAN = rs.AsInteger(QStringLiteral("qtEAN"));
        p.FCodigoEndereco = p.FCodigoEnderecoAntigo = rs.AsInteger(QStringLiteral("cdEndereco"));
    });
}

std::unique_ptr<TProduto> TProduto::PegarCadastro(const QString &pCodigo)
{
    const ChaveProduto k = chaveDe(pCodigo, true);
    const ResultSet rs = principal().Abrir(
        QStringLiteral("select distinct prd.cdProduto, prd.nmProduto, prd.Embalagem, prd.Altura, prd.Largura, prd.Comprimento,\n"
                       "       prd.Volume, prd.Peso, prd.Liquido, prd.EstoqueMinimo, prd.EstoqueMaximo, prd.ValidadeMinimaEntrada,\n"
                       "       prd.ValidadeMinimaSaida, prd.cdFabricante, fab.nmFabricante, prd.cdProdutoControle,\n"
                       "       ctl.nmProdutoControle, coalesce(edr.cdEndereco, 0) as cdEndereco,\n"
                       "       coalesce(edr.nmEndereco, '') as nmEndereco, Coalesce(St.ControlSNGPC, 0) as ControlSNGPC\n"
                       "from tbProduto as prd\n"
                       "left join tbFabricante as fab on fab.cdFabricante = prd.cdFabricante\n"
                       "left join tbProdutoControle as ctl on ctl.cdProdutoControle = prd.cdProdutoControle\n"
                       "left join tbEndereco as edr on edr.cdEndereco = prd.cdEndereco\n"
                       "left join TbEnderecoSetor as St on St.CdEnderecoSetor = edr.CdEnderecoSetor\n"
                       "left join tbProdutoEAN as ean on ean.cdProduto = prd.cdProduto\n"
                       "where ")
            + CondicaoCodigoOuEan + QStringLiteral("\norder by prd.cdProduto"),
        parametrosDe(k));
    if (rs.IsEmpty())
        falhar(padrao(), MensagemNaoEncontrado);
    return carregar([&rs](TProduto &p) {
        preencherBasico(p, rs);
        p.FVolume = rs.AsInt64(QStringLiteral("Volume"));
        p.FCodigoEndereco = p.FCodigoEnderecoAntigo = rs.AsInteger(QStringLiteral("cdEndereco"));
        // Storage and waiting-area stock, and the cross-docking stock, each summed on its own.
        const ResultSet estoque = principal().Abrir(
            QStringLiteral("select\n"
                           "  coalesce((select sum(Est.QtLote) from TbEstoqueProducao as Est\n"
                           "            inner join tbLote as Lt on Lt.cdLote = Est.cdLote where Lt.cdProduto = :pCod_Prod), 0)\n"
                           "+ coalesce((select sum(Esp.QtLote) from TbEstoqueEspera as Esp\n"
                           "            inner join tbLote as Lt on Lt.cdLote = Esp.cdLote where Lt.cdProduto = :pCod_Prod), 0)\n"
                           "    as QtdEstoque,\n"
                           "  coalesce((select sum(EstCd.QtLote) from TbEstoqueCrossDocking as EstCd\n"
                           "            inner join tbLote as Lt on Lt.cdLote = EstCd.cdLote\n"
                           "            where Lt.cdProduto = :pCod_Prod and EstCd.QtLote > 0), 0) as QtdCrosDocking"),
            {{"pCod_Prod", p.Codigo}});
        p.QtdEstoque = estoque.AsInteger(QStringLiteral("QtdEstoque"));
        p.QtdCrosDocking = estoque.AsInteger(QStringLiteral("QtdCrosDocking"));
    });
}

std::unique_ptr<TProduto> TProduto::PegarProdutoConferencia(const QString &pCodigo)
{
    const QString texto = OcultarEspacos(pCodigo);
    const ResultSet rs = principal().Abrir(QStringLiteral("select prd.cdProduto, prd.nmProduto, coalesce(ean.qtEAN, 1) as qtEAN\n"
                                                          "from tbProduto as prd\n"
                                                          "left join tbProdutoEAN as ean on ean.cdProduto = prd.cdProduto\n"
                                                          "where prd.cdProduto = :pCdProduto or ean.nmEAN = :pNmEAN\n"
                                                          "order by case when ean.nmEAN = :pNmEAN then 0 else 1 end,\n"
                                                          "         prd.cdProduto, ean.Principal desc, ean.CdEan"),
                                           {{"pCdProduto", inteiro64Ou(texto)}, {"pNmEAN", texto.left(25)}});
    if (rs.IsEmpty())
        falhar(padrao(), QStringLiteral("Informe esse Código: Torvan_789/112 Produto não encontrado!"));
    try {
        auto p = std::make_unique<TProduto>();
        p->Codigo = rs.AsInt64(QStringLiteral("cdProduto"));
        p->Nome = rs.AsString(QStringLiteral("nmProduto"));
        p->QtdEAN = rs.AsInteger(QStringLiteral("qtEAN"));
        return p;
    } catch (const std::exception &e) {
        falhar(padrao(), QStringLiteral("Informe esse Código: Torvan_789/453 ") + mensagemDe(e));
    }
}

qint64 TProduto::ProductFound(const QString &pCodigo)
{
    const ChaveProduto k = chaveDe(pCodigo, false);
    return principal()
        .Escalar(QStringLiteral("select prd.cdProduto from vwProduto as prd\n"
                                "left join tbProdutoEAN as ean on prd.cdProduto = ean.cdProduto\n"
                                "where ")
                     + CondicaoCodigoOuEan
                     + QStringLiteral("\norder by case when prd.cdProduto = :pCdProduto then 0 else 1 end, prd.cdProduto"),
                 parametrosDe(k), 0)
        .toLongLong();
}

// --- lists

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
        padrao().LogErro(e.mensagem());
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

ResultSet TProduto::ListarVincendos(QString pCodigoSetor, const QString &pDataInicial, const QString &pDataFinal)
{
    const QDate inicio = dataValida(pDataInicial, QStringLiteral("Data Inicial"));
    const QDate fim = dataValida(pDataFinal, QStringLiteral("Data Final"));
    Conexao &c = principal();
    const QString setor = c.dialeto().likeNumero(QStringLiteral("coalesce(prd.cdEnderecoSetor, 0)"), QStringLiteral(":pCdEnderecoSetor"));
    return c.Abrir(
        QStringLiteral("select 1 as cdEstoqueTipo, (select nmEstoqueTipo from tbEstoqueTipo where cdEstoqueTipo = 1) as nmEndereco,\n"
                       "       prd.cdProduto, prd.nmProduto, lte.nmLote, lte.dtVencimento, esp.qtLote\n"
                       "from tbLote as lte\n"
                       "inner join vwProduto as prd on prd.cdProduto = lte.cdProduto\n"
                       "inner join tbEstoqueEspera as esp on esp.cdLote = lte.cdLote\n"
                       "where lte.dtVencimento between :pDataInicial and :pDataFinal and ")
            + setor
            + QStringLiteral("\nunion all\n"
                             "select 4, edr.nmEndereco, prd.cdProduto, prd.nmProduto, lte.nmLote, lte.dtVencimento, est.qtLote\n"
                             "from tbLote as lte\n"
                             "inner join vwProduto as prd on prd.cdProduto = lte.cdProduto\n"
                             "inner join tbEstoqueProducao as est on est.cdLote = lte.cdLote\n"
                             "inner join tbEndereco as edr on edr.cdEndereco = est.cdEndereco\n"
                             "where lte.dtVencimento between :pDataInicial and :pDataFinal and ")
            + setor + QStringLiteral("\norder by dtVencimento, nmProduto, nmLote, nmEndereco"),
        {{"pDataInicial", inicio}, {"pDataFinal", fim}, {"pCdEnderecoSetor", curinga(pCodigoSetor).left(255)}});
}

ResultSet TProduto::ListarProdutoSemMovimentacao(QString pCodigoSetor, const QString &pDataInicial, const QString &pDataFinal)
{
    const QDate inicio = dataValida(pDataInicial, QStringLiteral("Data Inicial"));
    const QDate fim = dataValida(pDataFinal, QStringLiteral("Data Final"));
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    return c.Abrir(
        QStringLiteral("select distinct Est.COD_PROD as CdProduto, Prd.nmProduto as NmProduto, Prd.nmFabricante as NmFabricante,\n"
                       "       Edr.nmEndereco as NmEndereco, Str.nmEnderecoSetor as NmEnderecoSetor,\n"
                       "       Edr.cdEnderecoTipo as CdEnderecoTipo, Tpo.nmEnderecoTipo as NmEnderecoTipo,\n"
                       "       Est.QUANTIDADE as Quantidade, Est.DTVENCTO as DtVencto\n"
                       "from ESTOQUE as Est\n"
                       "inner join TbEndereco as Edr on Edr.nmEndereco = Est.LOCALIZACAO\n"
                       "inner join TbEnderecoTipo as Tpo on Tpo.cdEnderecoTipo = Edr.cdEnderecoTipo\n"
                       "left join TbEnderecoSetor as Str on Str.cdEnderecoSetor = Edr.cdEnderecoSetor\n"
                       "left join vwProduto as Prd on Prd.cdProduto = Est.COD_PROD\n"
                       "where not exists (select 1 from TbEntradaProduto as Ep\n"
                       "                  inner join TbEntrada as Ent on Ent.CdEntrada = Ep.CdEntrada\n"
                       "                  where Ep.CdProduto = Est.COD_PROD and ")
            + d.dataDe(QStringLiteral("Ent.DtEntrada"))
            + QStringLiteral(" between :pDataInicial and :pDataFinal)\n"
                             "  and not exists (select 1 from TbSaidaProduto as Sp\n"
                             "                  inner join TbSaida as Sai on Sai.cdSaida = Sp.cdSaida\n"
                             "                  where Sp.cdProduto = Est.COD_PROD and ")
            + d.dataDe(QStringLiteral("Sai.DtSaida"))
            + QStringLiteral(" between :pDataInicial and :pDataFinal)\n  and ")
            + d.likeNumero(QStringLiteral("coalesce(Edr.cdEnderecoSetor, 0)"), QStringLiteral(":pCdEnderecoSetor"))
            + QStringLiteral("\norder by NmProduto, CdProduto, NmEndereco"),
        {{"pDataInicial", inicio}, {"pDataFinal", fim}, {"pCdEnderecoSetor", curinga(pCodigoSetor).left(255)}});
}

ResultSet TProduto::RelatorioEstoqueGeral(QString pCodigo)
{
    Conexao &c = principal();
    return c.Abrir(
        QStringLiteral("select Prd.cdProduto, Prd.nmProduto, Prd.nmEndereco, sum(K.qtEspera) as qtEspera,\n"
                       "       sum(K.qtCrossDocking) as qtCrossDocking, sum(K.qtProducao) as qtProducao,\n"
                       "       sum(K.qtExpedicao) as qtExpedicao, sum(K.qtReservada) as qtReservada\n"
                       "from (select Lt.cdProduto, S.qtLote as qtEspera, 0 as qtCrossDocking, 0 as qtProducao, 0 as qtExpedicao,\n"
                       "             0 as qtReservada\n"
                       "      from tbEstoqueEspera as S inner join tbLote as Lt on Lt.cdLote = S.cdLote\n"
                       "      union all\n"
                       "      select Lt.cdProduto, 0, S.qtLote, 0, 0, 0\n"
                       "      from tbEstoqueCrossDocking as S inner join tbLote as Lt on Lt.cdLote = S.cdLote\n"
                       "      union all\n"
                       "      select Lt.cdProduto, 0, 0, S.qtLote, 0, 0\n"
                       "      from tbEstoqueProducao as S inner join tbLote as Lt on Lt.cdLote = S.cdLote\n"
                       "      union all\n"
                       "      select Lt.cdProduto, 0, 0, 0, S.qtLote, 0\n"
                       "      from tbEstoqueExpedicao as S inner join tbLote as Lt on Lt.cdLote = S.cdLote\n"
                       "      union all\n"
                       "      select Lt.cdProduto, 0, 0, 0, 0, S.qtReservada\n"
                       "      from tbEstoqueReserva as S inner join tbLote as Lt on Lt.cdLote = S.cdLote\n"
                       "      where S.cdEstoqueTipo = 4) as K\n"
                       "inner join vwProduto as Prd on Prd.cdProduto = K.cdProduto\n"
                       "where ")
            + c.dialeto().likeNumero(QStringLiteral("Prd.cdProduto"), QStringLiteral(":pCdProduto"))
            + QStringLiteral("\ngroup by Prd.cdProduto, Prd.nmProduto, Prd.nmEndereco\n"
                             "order by Prd.cdProduto"),
        {{"pCdProduto", curinga(pCodigo).left(255)}});
}

ResultSet TProduto::ListarEan(qint64 pCdProduto, int pCdProdutoControle, const QList<int> &pSetores, int pOrdem)
{
    QString colunas;
    for (int i = 1; i <= 10; ++i) {
        const QString n = QString::number(i);
        colunas += QStringLiteral(",\n       max(case when Ean.Ordem = ") + n + QStringLiteral(" then Ean.nmEAN end) as EAN")
                   + n.rightJustified(2, u'0');
    }
    const QString setores =
        pSetores.isEmpty() ? QString() : QStringLiteral("  and Prd.cdEnderecoSetor in (") + listaInteiros(pSetores) + QStringLiteral(")\n");
    return principal().Abrir(
        QStringLiteral("with Ean as (\n"
                       "  select cdProduto, nmEAN, row_number() over (partition by cdProduto order by CdEan) as Ordem\n"
                       "  from tbProdutoEAN\n"
                       ")\n"
                       "select Prd.CdProduto, Prd.NmProduto, Prd.Embalagem, Prd.Altura, Prd.Largura, Prd.Comprimento, Prd.Volume,\n"
                       "       Prd.Peso, Prd.NmFabricante, Prd.NmEnderecoSetor, Prd.NmProdutoControle")
            + colunas
            + QStringLiteral("\nfrom vwProduto as Prd\n"
                             "left join Ean on Ean.cdProduto = Prd.cdProduto and Ean.Ordem <= 10\n"
                             "where (:pCdProduto = 0 or Prd.cdProduto = :pCdProduto)\n"
                             "  and (:pCdProdutoControle = 0 or Prd.cdProdutoControle = :pCdProdutoControle)\n")
            + setores
            + QStringLiteral("group by Prd.CdProduto, Prd.NmProduto, Prd.Embalagem, Prd.Altura, Prd.Largura, Prd.Comprimento,\n"
                             "         Prd.Volume, Prd.Peso, Prd.NmFabricante, Prd.NmEnderecoSetor, Prd.NmProdutoControle\n")
            + (pOrdem != 0 ? QStringLiteral("order by Prd.NmProduto, Prd.CdProduto") : QStringLiteral("order by Prd.CdProduto")),
        {{"pCdProduto", pCdProduto}, {"pCdProdutoControle", pCdProdutoControle}});
}

bool TProduto::DesvincularPicking(qint64 pCdProduto)
{
    principal().Executar(QStringLiteral("update TbProduto set CdEndereco = null where CdProduto = :pCdProduto"),
                         {{"pCdProduto", pCdProduto}});
    return true;
}

// --- this product

qint64 TProduto::CalcularVolume(int pAltura, int pLargura, int pComprimento) const
{
    return qint64(pAltura) * pLargura * pComprimento;
}

int TProduto::EstoqueDisponivel() const
{
    return principal()
        .Escalar(QStringLiteral("select coalesce(SUM(est.qtLote), 0) as qtEstoque from tbEstoqueProducao as est\n"
                                "inner join tbLote as lte on lte.cdLote = est.cdLote\n"
                                "where lte.cdProduto = :pCdProduto"),
                 {{"pCdProduto", Codigo}}, 0)
        .toInt();
}

ResultSet TProduto::ListarSaidas(int pCodigoEstacao) const
{
    return principal().Abrir(
        QStringLiteral("select cli.cdCliente, cli.nmCliente, est.Cor, sai.cdSaida, vlm.cdVolume, svp.qtSolicitada,\n"
                       "       coalesce((select sum(cnf.qtConferida) from tbSaidaVolumeConferencia as cnf\n"
                       "                 where cnf.cdVolume = vlm.cdVolume and cnf.cdProduto = prd.cdProduto), 0) as qtAtendida,\n"
                       "       prd.Embalagem as qtEmbalagem\n"
                       "from tbSaida as sai\n"
                       "inner join tbSaidaVolume as vlm on vlm.cdSaida = sai.cdSaida\n"
                       "inner join tbSaidaVolumeProduto as svp on svp.cdVolume = vlm.cdVolume\n"
                       "inner join tbProduto as prd on prd.cdProduto = svp.cdProduto\n"
                       "inner join tbCliente as cli on cli.cdCliente = sai.cdCliente\n"
                       "inner join tbEstacaoCliente as est on est.cdCliente = cli.cdCliente\n"
                       "where est.cdEstacao = :pCdEstacao\n"
                       "  and sai.cdSaidaTipo = 2\n"
                       "  and vlm.cdVolumeStatus in (1, 2, 3)\n"
                       "  and prd.cdProduto = :pCdProduto\n"
                       "order by cli.nmCliente, sai.cdSaida, vlm.cdVolume"),
        {{"pCdEstacao", pCodigoEstacao}, {"pCdProduto", Codigo}});
}

void TProduto::Validar()
{
    if (Codigo < 1)
        LogErro(QStringLiteral("Código do Produto inválido!"));
    if (Embalagem < 1)
        LogErro(QStringLiteral("Quantidade da Embalagem inválida!"));
    if (Altura < 1)
        LogErro(QStringLiteral("Altura do Produto inválida!"));
    if (Largura < 1)
        LogErro(QStringLiteral("Largura do Produto inválida!"));
    if (Comprimento < 1)
        LogErro(QStringLiteral("Comprimento do Produto inválido!"));
    if (Peso < 1)
        LogErro(QStringLiteral("Peso do Produto inválido!"));
    if (EstoqueMinimo < 0)
        LogErro(QStringLiteral("Estoque de Reposição Mínimo inválido!"));
    if (EstoqueMaximo < 0)
        LogErro(QStringLiteral("Estoque de Reposição Máximo inválido!"));
    if (EstoqueMaximo < EstoqueMinimo)
        LogErro(QStringLiteral("Estoque de Reposição Mínimo inválido!\n"
                               "O Estoque de Reposição Mínimo não pode ser maior que o Estoque de Reposição Máximo."));
    if (FCodigoEnderecoAntigo > 0 && FCodigoEndereco != FCodigoEnderecoAntigo) {
        TEndereco *antigo = GetEnderecoAntigo();
        if (antigo && TEstoqueProducao::PegarEstoqueProduto(Codigo, antigo->Endereco) != 0)
            LogErro(QStringLiteral("O Endereço original do produto ainda possui estoque!\n"
                                   "Remova o estoque do endereço anterior antes de fazer esta alteração."));
    }
    if (ValidadeMinimaEntrada < 0)
        LogErro(QStringLiteral("Validade Mínima para Entrada inválida!"));
    if (ValidadeMinimaSaida < 0)
        LogErro(QStringLiteral("Validade Mínima para Saída inválida!"));
    if (FCodigoEndereco > 0) {
        TEndereco *endereco = Endereco();
        if (!endereco || endereco->Tipo.Codigo != TEnderecoTipo::Picking)
            LogErro(QStringLiteral("O endereço informado não é um endereço de Picking!"));
        if (FCodigoEndereco != FCodigoEnderecoAntigo) {
            const ResultSet outro = principal().Abrir(QStringLiteral("select cdProduto, nmProduto from tbProduto\n"
                                                                     "where cdEndereco = :pCdEndereco and cdProduto <> :pCdProduto\n"
                                                                     "order by cdProduto"),
                                                      {{"pCdEndereco", FCodigoEndereco}, {"pCdProduto", Codigo}});
            if (!outro.IsEmpty()) {
                SetCodigoEndereco(FCodigoEnderecoAntigo);
                LogErro(QStringLiteral("O endereço informado já está vinculado a outro produto!\n\nCódigo: ")
                        + QString::number(outro.AsInt64(QStringLiteral("cdProduto"))) + QStringLiteral("\nProduto: ")
                        + outro.AsString(QStringLiteral("nmProduto")));
            }
        }
    }
}

void TProduto::Salvar(THistorico &pHistorico)
{
    Validar();
    FVolume = CalcularVolume(Altura, Largura, Comprimento);
    Conexao &c = principal();
    try {
        Transacao t(c);
        const int alterados = c.ExecutarContando(
            QStringLiteral("update tbProduto set Embalagem = :pEmbalagem, Altura = :pAltura, Largura = :pLargura,\n"
                           "  Comprimento = :pComprimento, Volume = :pVolume, Peso = :pPeso, Liquido = :pLiquido,\n"
                           "  EstoqueMinimo = :pEstoqueMinimo, EstoqueMaximo = :pEstoqueMaximo,\n"
                           "  ValidadeMinimaEntrada = :pValidadeMinimaEntrada, ValidadeMinimaSaida = :pValidadeMinimaSaida,\n"
                           "  cdEndereco = :pCdEndereco, cdProdutoControle = :pCdProdutoControle\n"
                           "where cdProduto = :pCdProduto"),
            {{"pEmbalagem", Embalagem},
             {"pAltura", Altura},
             {"pLargura", Largura},
             {"pComprimento", Comprimento},
             {"pVolume", FVolume},
             {"pPeso", Peso},
             {"pLiquido", Liquido ? 1 : 0},
             {"pEstoqueMinimo", EstoqueMinimo},
             {"pEstoqueMaximo", EstoqueMaximo},
             {"pValidadeMinimaEntrada", ValidadeMinimaEntrada},
             {"pValidadeMinimaSaida", ValidadeMinimaSaida},
             {"pCdEndereco", FCodigoEndereco > 0 ? QVariant(FCodigoEndereco) : QVariant()},
             {"pCdProdutoControle", FControle.Codigo},
             {"pCdProduto", Codigo}});
        if (alterados == 0)
            throw Erro(MensagemNaoEncontrado);
        pHistorico.CodigoRegistro = Codigo;
        pHistorico.Observacao = QStringLiteral("Alteração do Cadastro do Produto");
        pHistorico.Salvar();
        t.Commit();
    } catch (const std::exception &e) {
        LogErro(mensagemDe(e));
    }
    // The saved address is now the one the database holds.
    if (FCodigoEnderecoAntigo != FCodigoEndereco) {
        FEnderecoAntigo.reset();
        FCodigoEnderecoAntigo = FCodigoEndereco;
    }
}

QString TProduto::FormatarEnderecoPorTipo(const QString &pEndereco, QString pTipo)
{
    if (pEndereco.trimmed().isEmpty())
        return pEndereco;
    return formatarPorTipo(pEndereco, std::move(pTipo), MascarasEndereco::Ler());
}
