#include "TProduto.h"

#include "ApoioCadastro.h"
#include "Erro.h"
#include "TEnderecoTipo.h"
#include "TEstoqueProducao.h"
#include "THistorico.h"
#include "TProduto_Interno.h"

using namespace ApoioCadastro;
using Banco::principal;

const TPadrao &ProdutoInterno::padrao()
{
    static const TPadrao p(QStringLiteral("TProduto"));
    return p;
}

QString ProdutoInterno::TextoNaoEncontrado()
{
    return QStringLiteral("Produto não encontrado!");
}

namespace {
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
            throw Erro(ProdutoInterno::TextoNaoEncontrado());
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
