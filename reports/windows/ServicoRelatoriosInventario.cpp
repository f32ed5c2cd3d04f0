#include "ServicoRelatoriosInventario.h"

#include "FuncoesAcesso.h"
#include "TFrmQrpHistoricoDivergencia.h"

#include "ContextoPrincipal.h"
#include "Erro.h"
#include "ExportacaoRelatorio.h"
#include "InventarioCodigos.h"
#include "MascarasEndereco.h"
#include "Mensagens.h"
#include "RelComum.h"
#include "RelInventario.h"
#include "TFrmRelBase.h"
#include "TInventario.h"
#include "TUsuario.h"

#include <QUrl>
#include <QWidget>

namespace {

// The right of the adjustments report, checked as the asking window checks its own function.
void validarAjustes(QWidget *janela)
{
    const ContextoPrincipal *contexto = ContextoPrincipal::Atual();
    const std::shared_ptr<TUsuario> usuario = contexto ? contexto->Usuario() : nullptr;
    if (usuario && TUsuario::ValidarAcessoUserFunction(*usuario, FuncoesAcesso::RelatorioAjustes))
        return;
    const QString classe = janela ? QString::fromLatin1(janela->metaObject()->className()) : QStringLiteral("TFrmInventario");
    throw Erro(u'[' + classe + QStringLiteral("] Acesso não permitido!\nVocê não tem permissão de acesso para esta função."));
}

std::unique_ptr<TInventario> inventario(int codigo)
{
    std::unique_ptr<TInventario> inv = TInventario::PegarInventario(codigo);
    if (!inv || inv->Codigo == 0)
        throw Erro(QStringLiteral("Inventário não encontrado: ") + QString::number(codigo));
    return inv;
}

void mostrar(const QString &titulo, DefinicaoRelatorio definicao, const QMap<QString, QString> &variaveis, QWidget *pai)
{
    TFrmRelDefinido janela(titulo, std::move(definicao), pai);
    for (auto it = variaveis.cbegin(); it != variaveis.cend(); ++it)
        janela.DefinirVariavel(it.key(), it.value());
    janela.Button1Click();
}

// The counting sheet of the given rows of the inventory.
void planilha(const TInventario &inv, ResultSet itens, QWidget *pai)
{
    if (itens.IsEmpty())
        throw Erro(QStringLiteral("Não há dados para gerar o relatório..."));
    mostrar(RelInventario::TituloPlanilha(),
            RelInventario::PlanilhaContagem(RelInventario::ItensPlanilha(std::move(itens), inv.Tipo, MascarasEndereco::Ler())),
            RelInventario::Variaveis(inv, true), pai);
}

}

void ServicoRelatoriosInventario::EmitirInventario(RelatorioInventario pRelatorio, int pCodInventario, QWidget *pJanela)
{
    using R = RelatorioInventario;
    if (pRelatorio == R::ExportarAjustes) {
        ExportarAjustes(pCodInventario);
        return;
    }
    if (pRelatorio == R::Ajustes)
        validarAjustes(pJanela);
    const std::unique_ptr<TInventario> inv = inventario(pCodInventario);
    const QMap<QString, QString> variaveis = RelInventario::Variaveis(*inv, false);
    switch (pRelatorio) {
    case R::PlanilhaContagem: {
        const bool porProduto = inv->Tipo == InventarioCodigos::TipoPrioritario || inv->Tipo == InventarioCodigos::TipoDiario;
        planilha(*inv, porProduto ? TInventario::PegarItensProduto(pCodInventario) : TInventario::PegarItensEndereco(pCodInventario),
                 pJanela);
        break;
    }
    case R::Gerencial:
        mostrar(RelInventario::TituloGerencial(), RelInventario::Gerencial(pCodInventario, MascarasEndereco::Ler()), variaveis,
                pJanela);
        break;
    case R::Consolidado:
        mostrar(RelInventario::TituloConsolidado(), RelInventario::Consolidado(pCodInventario), variaveis, pJanela);
        break;
    case R::Ajustes:
        mostrar(RelInventario::TituloAjustes(), RelInventario::Ajustes(pCodInventario), variaveis, pJanela);
        break;
    case R::EstoqueMovimentado:
        mostrar(RelInventario::TituloEstoqueMovimentado(), RelInventario::EstoqueMovimentado(pCodInventario, MascarasEndereco::Ler()), variaveis, pJanela);
        break;
    case R::ExportarAjustes:
        break;
    }
}

void ServicoRelatoriosInventario::EmitirPlanilhaContagem(int pCodInventario, ResultSet pItens, QWidget *pJanela)
{
    planilha(*inventario(pCodInventario), std::move(pItens), pJanela);
}

QString ServicoRelatoriosInventario::ExportarAjustes(int pCodInventario)
{
    using RelComum::Coluna;
    const QString titulo = QStringLiteral("Ajustes do Inventário ") + QString::number(pCodInventario);
    DefinicaoRelatorio d = RelComum::Tabela(titulo, titulo, QString(),
                                            {Coluna(QStringLiteral("Código"), QStringLiteral("CodProduto"), 20),
                                             Coluna(QStringLiteral("Produto"), QStringLiteral("Produto"), 60),
                                             Coluna(QStringLiteral("Fabricante"), QStringLiteral("Fabricante"), 40),
                                             Coluna(QStringLiteral("Qtd. Inicial"), QStringLiteral("QtdInicial"), 20),
                                             Coluna(QStringLiteral("Qtd. Ajuste"), QStringLiteral("QtdAjuste"), 20),
                                             Coluna(QStringLiteral("Qtd. Final"), QStringLiteral("QtdFinal"), 20)});
    const QString arquivo = PastaRelatorio() + titulo + QStringLiteral(".xlsx");
    try {
        d.DefinirConjunto(d.conjuntoMestre, TInventario::ExportarExcel(pCodInventario));
        ExportarXlsx(d, arquivo);
    } catch (const Erro &e) {
        throw Erro(QStringLiteral("Erro ao exportar dados: \n") + e.mensagem());
    }
    Mensagens::AbrirUrl(QUrl::fromLocalFile(arquivo));
    return arquivo;
}

void ServicoRelatoriosInventario::EmitirHistoricoDivergencia(QWidget *pJanela) { TFrmQrpHistoricoDivergencia::Emitir(pJanela); }
