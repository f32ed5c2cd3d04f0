/*
 * Builds the inventory report definitions. Most functions start from Tabela with their columns,
 * add the shared header lines (whose bracketed names Variaveis fills), lay out any extra bands and
 * attach rows with DefinirConjunto. The count sheet differs: its header lives in the column-header
 * band, it uses the variable names without the v prefix, and its rows come in already prepared by
 * ItensPlanilha. The management report also prints each item's counts under it, taken from one set
 * read for the whole inventory and split by item through DetalhePorChave.
 */
#include "RelInventario.h"

#include "Erro.h"
#include "EstoqueMovimentado.h"
#include "InventarioCodigos.h"
#include "MascarasEndereco.h"
#include "RelComum.h"
#include "RelatoriosInventario.h"
#include "TInventario.h"

#include <QHash>

#include <memory>

using namespace RelComum;

namespace {

// Two header lines whose tab-separated parts LinhasCabecalho lays side by side; the bracketed
// names are the non-sheet keys that Variaveis fills.
const QStringList linhasInventario{QStringLiteral("Inventário: [vInventario]\tData: [vDataInv]\tTipo: [vTipoInv]"),
                                   QStringLiteral("Inicio: [vDataInvIni]\tTérmino: [vDataInvFin]")};

// The default report font with bold turned on, used for labels and titles.
FonteRelatorio negrito()
{
    FonteRelatorio f;
    f.negrito = true;
    return f;
}

// The detail rows of one master row, taken from a set read once for the whole report.
class DetalhePorChave
{
public:
    // Groups the whole set by key once, mapping each key value to the RecNo of its rows in the
    // set's order. Building one master row's detail is then a hash lookup instead of a query.
    DetalhePorChave(ResultSet dados, const QString &chave) : m_dados(std::move(dados)), m_chave(chave)
    {
        for (m_dados.First(); !m_dados.Eof(); m_dados.Next())
            m_linhas[m_dados.AsInt64(chave)].push_back(m_dados.RecNo());
    }

    ResultSet Para(const ResultSet &mestre) const
    {
        // Always returns a set with the same fields; it is empty when the master row's key has no
        // rows, so that item prints no detail.
        ResultSet saida(m_dados.Campos());
        const auto it = m_linhas.constFind(mestre.AsInt64(m_chave));
        if (it == m_linhas.cend())
            return saida;
        // Copies each stored row field by field into the new set.
        for (int posicao : *it) {
            QVariantList valores;
            for (int c = 0; c < m_dados.CampoCount(); ++c)
                valores << m_dados.ValorEm(posicao, c);
            saida.AppendRow(valores);
        }
        return saida;
    }

private:
    // Owns the whole detail set; the positions in m_linhas refer to it.
    ResultSet m_dados;
    QString m_chave;
    // Maps a key value to its row positions in m_dados.
    QHash<qint64, std::vector<int>> m_linhas;
};

}

namespace RelInventario {

// Each title serves as both the window title and the report name.
QString TituloPlanilha() { return QStringLiteral("Planilha de Contagem"); }
QString TituloGerencial() { return QStringLiteral("Relatório Gerencial"); }
QString TituloConsolidado() { return QStringLiteral("Inventário Consolidado"); }
QString TituloAjustes() { return QStringLiteral("Inventário - Ajustes"); }
QString TituloEstoqueMovimentado() { return QStringLiteral("Estoque Movimentado após a Contagem"); }

// Two key sets: the count sheet's templates use CodInventario, DataInv and TipoInv, the other
// reports use the v-prefixed names. Only the non-sheet set gets the start and end moments,
// formatted with seconds.
QMap<QString, QString> Variaveis(const TInventario &pInventario, bool pPlanilha)
{
    const QString formatoData = QStringLiteral("dd/MM/yyyy");
    const QString formatoMomento = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    QMap<QString, QString> v;
    v.insert(pPlanilha ? QStringLiteral("CodInventario") : QStringLiteral("vInventario"), QString::number(pInventario.Codigo));
    v.insert(pPlanilha ? QStringLiteral("DataInv") : QStringLiteral("vDataInv"), pInventario.Data.toString(formatoData));
    // Kind 0 sets no kind: the general inventory prints none.
    const QString tipo = pPlanilha ? QStringLiteral("TipoInv") : QStringLiteral("vTipoInv");
    v.insert(tipo, pInventario.Tipo == InventarioCodigos::TipoGeral ? QString() : InventarioCodigos::DescricaoTipo(pInventario.Tipo));
    if (!pPlanilha) {
        v.insert(QStringLiteral("vDataInvIni"), pInventario.Inicio.toString(formatoMomento));
        v.insert(QStringLiteral("vDataInvFin"), pInventario.Termino.toString(formatoMomento));
    }
    return v;
}

// Adds the formatted address and the EnderecoPicking field from EndProduto. Also adds
// QtdDivergencia as count minus stock, so 8 counted against 10 in stock gives -2.
ResultSet ItensPlanilha(ResultSet pItens, int pTipoInventario, const MascarasEndereco &pMascaras)
{
    pMascaras.AdicionarEndereco(pItens);
    // The lambda holds its own copy of pMascaras, so the calculated field does not depend on the
    // caller's object.
    pItens.AdicionarCalculado(QStringLiteral("EnderecoPicking"), TipoCampo::Texto, [pMascaras](const ResultSet &r) {
        return QVariant(pMascaras.Formatar(r.AsString(QStringLiteral("EndProduto")), QString()));
    });
    pItens.AdicionarCalculado(QStringLiteral("QtdDivergencia"), TipoCampo::Inteiro, [](const ResultSet &r) {
        return QVariant(r.AsInteger(QStringLiteral("QtdContagem")) - r.AsInteger(QStringLiteral("QtdEstoque")));
    });
    // TipoPrioritario and TipoDiario inventories are ordered by EndProduto first; every other kind
    // is ordered by Tipo, Localizacao and Produto.
    const bool porProduto = pTipoInventario == InventarioCodigos::TipoPrioritario || pTipoInventario == InventarioCodigos::TipoDiario;
    pItens.SetIndexFieldNames(porProduto ? QStringLiteral("EndProduto; Tipo; Localizacao")
                                         : QStringLiteral("Tipo; Localizacao; Produto"));
    return pItens;
}

// Expects rows prepared by ItensPlanilha, since the bands use Endereco and EnderecoPicking.
DefinicaoRelatorio PlanilhaContagem(ResultSet pItens)
{
    DefinicaoRelatorio d = Tabela(TituloPlanilha(), TituloPlanilha(), QStringLiteral("TORVAN WMS"),
                                  {Coluna(QStringLiteral("Código"), QStringLiteral("CodProduto"), 20),
                                   Coluna(QStringLiteral("Produto"), QStringLiteral("Produto"), 60),
                                   Coluna(QStringLiteral("Localização"), QStringLiteral("Endereco"), 25),
                                   Coluna(QStringLiteral("Lote"), QStringLiteral("Lote"), 20),
                                   Coluna(QStringLiteral("Vencimento"), QStringLiteral("DtVencimento"), 22),
                                   Coluna(QStringLiteral("Endereço"), QStringLiteral("EnderecoPicking"), 25)});
    // One text line plus 2 mm, so the rule at AlturaLinha + 1 fits inside the band.
    d.cabecalhoColunas.altura = AlturaLinha + 2;
    d.cabecalhoColunas.Texto(0, 0, 50, AlturaLinha, QStringLiteral("Inventário: [CodInventario]"), Alinhamento::Esquerda, negrito())
        .Texto(50, 0, 50, AlturaLinha, QStringLiteral("Data: [DataInv]"), Alinhamento::Esquerda, negrito())
        .Texto(100, 0, 60, AlturaLinha, QStringLiteral("Tipo: [TipoInv]"), Alinhamento::Esquerda, negrito())
        .Texto(166, 0, 24, AlturaLinha, QStringLiteral("Código"), Alinhamento::Centro, negrito())
        .Linha(0, AlturaLinha + 1, 190, AlturaLinha + 1);
    // One block per item; the counter writes the quantity in the empty box on the right.
    d.mestre.altura = 15;
    // Two lines of fields, at 1 mm and 7 mm. The count box at x 168 to 189 sits under the "Código"
    // title at 166 to 190, and a separator at 14.5 mm closes the 15 mm block.
    d.mestre.Texto(0, 1, 45, AlturaLinha, QStringLiteral("Código: [CodProduto]"))
        .Texto(45, 1, 50, AlturaLinha, QStringLiteral("Localização: [Endereco]"))
        .Texto(95, 1, 35, AlturaLinha, QStringLiteral("Lote: [Lote]"))
        .Texto(130, 1, 36, AlturaLinha, QStringLiteral("Vencimento: [DtVencimento]"))
        .Texto(0, 7, 110, AlturaLinha, QStringLiteral("Produto: [Produto]"))
        .Texto(110, 7, 56, AlturaLinha, QStringLiteral("Endereço: [EnderecoPicking]"))
        .Caixa(168, 1.5, 21, 12)
        .Linha(0, 14.5, 190, 14.5);
    d.DefinirConjunto(d.conjuntoMestre, std::move(pItens));
    return d;
}

// Lists each item with its formatted location, followed by a detail band of its counts and a
// footer with the difference.
DefinicaoRelatorio Gerencial(int pCodInventario, const MascarasEndereco &pMascaras)
{
    // A column field may be a template: the product column joins code and name, and the widths add
    // up to 190 mm.
    DefinicaoRelatorio d = Tabela(TituloGerencial(), TituloGerencial(), QStringLiteral("TORVAN WMS"),
                                  {Coluna(QStringLiteral("Localização"), QStringLiteral("Endereco"), 28),
                                   Coluna(QStringLiteral("Produto"), QStringLiteral("[CodProduto] - [Produto]"), 92),
                                   Coluna(QStringLiteral("Lote"), QStringLiteral("Lote"), 25),
                                   Coluna(QStringLiteral("Vencimento"), QStringLiteral("DtVencimento"), 22),
                                   Coluna(QStringLiteral("Estoque"), QStringLiteral("QtdEstoque"), 23, Alinhamento::Direita)});
    LinhasCabecalho(d, linhasInventario);
    ResultSet itens = TInventario::PegarItensGerencial(pCodInventario);
    // Endereco is computed from Localizacao through the masks.
    itens.AdicionarCalculado(QStringLiteral("Endereco"), TipoCampo::Texto, [pMascaras](const ResultSet &r) {
        return QVariant(pMascaras.Formatar(r.AsString(QStringLiteral("Localizacao")), QString()));
    });
    d.DefinirConjunto(d.conjuntoMestre, std::move(itens));

    DetalheRelatorio contagens;
    // Counts are read once for the whole inventory. The shared_ptr lets every copy of the lambda
    // use one index, so each master row only looks up its own CodInventarioItem.
    auto porItem = std::make_shared<DetalhePorChave>(RelatoriosInventario::ContagensGerencial(pCodInventario),
                                                     QStringLiteral("CodInventarioItem"));
    contagens.dados = [porItem](const ResultSet &mestre) { return porItem->Para(mestre); };
    contagens.banda.altura = AlturaLinha;
    // Count lines are indented 10 mm under their item.
    contagens.banda.Texto(10, 0, 35, AlturaLinha, QStringLiteral("Contagem Nr: [NumeroContagem]"))
        .Texto(45, 0, 55, AlturaLinha, QStringLiteral("Data/Hora: [DataHora]"))
        .Texto(100, 0, 55, AlturaLinha, QStringLiteral("Usuário: [Usuario]"))
        .Texto(155, 0, 35, AlturaLinha, QStringLiteral("Qtd Contada: [QtdContagem]"), Alinhamento::Direita);
    // The footer ends each item's counts with the difference in bold and a thin 0.1 rule.
    contagens.rodape.altura = AlturaLinha + 1;
    contagens.rodape.Texto(130, 0, 60, AlturaLinha, QStringLiteral("Diferença: [QtdDiferenca]"), Alinhamento::Direita, negrito())
        .Linha(0, AlturaLinha + 0.5, 190, AlturaLinha + 0.5, 0.1);
    d.detalhes.push_back(std::move(contagens));
    return d;
}

// Has no tabular columns. The master band is laid out by hand as two blocks, Inventário and
// Estoque, each with a products row and a units row under the Início, Término and Diferença
// titles.
DefinicaoRelatorio Consolidado(int pCodInventario)
{
    DefinicaoRelatorio d = Tabela(TituloConsolidado(), TituloConsolidado(), QStringLiteral("TORVAN WMS"), {});
    LinhasCabecalho(d, linhasInventario);
    const FonteRelatorio titulo = negrito();
    d.cabecalhoColunas.altura = AlturaLinha + 1;
    d.cabecalhoColunas.Texto(80, 0, 35, AlturaLinha, QStringLiteral("Início"), Alinhamento::Direita, titulo)
        .Texto(117, 0, 35, AlturaLinha, QStringLiteral("Término"), Alinhamento::Direita, titulo)
        .Texto(154, 0, 35, AlturaLinha, QStringLiteral("Diferença"), Alinhamento::Direita, titulo)
        .Linha(0, AlturaLinha + 0.5, 190, AlturaLinha + 0.5);
    Banda &b = d.mestre;
    double y = 1;
    // Each block adds a title line, two value rows and a 2 mm gap. Field names are built as Qtd +
    // grandeza + momento + sufixo, such as QtdProdIniInv or QtdUnidDifEst.
    const auto bloco = [&](const QString &cabecalho, const QString &sufixo) {
        b.Texto(0, y, 60, AlturaLinha, cabecalho, Alinhamento::Esquerda, titulo);
        y += AlturaLinha + 1;
        for (const auto &[rotulo, grandeza] : {std::pair{QStringLiteral("Quantidade de Produtos"), QStringLiteral("Prod")},
                                               std::pair{QStringLiteral("Quantidade de Unidades"), QStringLiteral("Unid")}}) {
            b.Texto(10, y, 68, AlturaLinha, rotulo, Alinhamento::Direita);
            // Value columns start at 80 mm and step 37 mm (80, 117, 154), matching the titles in
            // the column header.
            double x = 80;
            for (const QString &momento : {QStringLiteral("Ini"), QStringLiteral("Fin"), QStringLiteral("Dif")}) {
                b.Campo(x, y, 35, AlturaLinha, QStringLiteral("Qtd") + grandeza + momento + sufixo, FormatoColuna::Automatico,
                        Alinhamento::Direita);
                x += 37;
            }
            y += AlturaLinha;
        }
        y += 2;
    };
    bloco(QStringLiteral("Inventário"), QStringLiteral("Inv"));
    bloco(QStringLiteral("Estoque"), QStringLiteral("Est"));
    // The band ends where the second block did: each block takes 6 + 10 + 2 = 18 mm, so 1 + 2 × 18
    // = 37 mm.
    b.altura = y;
    d.DefinirConjunto(d.conjuntoMestre, RelatoriosInventario::ConsolidadoInventario(pCodInventario));
    return d;
}

// A plain table of the inventory's adjustments showing the previous, adjusted and final
// quantities; the widths add up to 190 mm.
DefinicaoRelatorio Ajustes(int pCodInventario)
{
    DefinicaoRelatorio d = Tabela(TituloAjustes(), TituloAjustes(), QStringLiteral("TORVAN WMS"),
                                  {Coluna(QStringLiteral("Produto"), QStringLiteral("[CodProduto] - [Produto]"), 62),
                                   Coluna(QStringLiteral("Lote"), QStringLiteral("Lote"), 20),
                                   Coluna(QStringLiteral("Vencimento"), QStringLiteral("DtVencimento"), 20),
                                   Coluna(QStringLiteral("Localização"), QStringLiteral("Localizacao"), 22),
                                   Coluna(QStringLiteral("Qtd Anterior"), QStringLiteral("QtdAnterior"), 22, Alinhamento::Direita),
                                   Coluna(QStringLiteral("Qtd Ajuste"), QStringLiteral("QtdAjuste"), 22, Alinhamento::Direita),
                                   Coluna(QStringLiteral("Qtd Final"), QStringLiteral("QtdAtual"), 22, Alinhamento::Direita)});
    LinhasCabecalho(d, linhasInventario);
    d.DefinirConjunto(d.conjuntoMestre, RelatoriosInventario::AjustesInventario(pCodInventario));
    return d;
}

DefinicaoRelatorio EstoqueMovimentado(int pCodInventario, const MascarasEndereco &pMascaras)
{
    // Reads the data before building anything and raises Erro when the inventory has no moved
    // positions, so no empty report is produced.
    ResultSet posicoes = ::EstoqueMovimentado::PosicoesMovimentadas(pCodInventario);
    if (posicoes.IsEmpty())
        throw Erro(QStringLiteral("Não há dados para gerar o relatório..."));
    pMascaras.AdicionarEndereco(posicoes);
    // Current stock minus stock at count time: 50 now against 42 when counted gives 8.
    posicoes.AdicionarCalculado(QStringLiteral("QtdMovimentada"), TipoCampo::Inteiro, [](const ResultSet &r) {
        return QVariant(r.AsInteger(QStringLiteral("QtdEstoqueAtual")) - r.AsInteger(QStringLiteral("QtdEstoqueContagem")));
    });
    DefinicaoRelatorio d = Tabela(TituloEstoqueMovimentado(), TituloEstoqueMovimentado(), QStringLiteral("TORVAN WMS"),
                                  {Coluna(QStringLiteral("Produto"), QStringLiteral("[CodProduto] - [Produto]"), 50),
                                   Coluna(QStringLiteral("Localização"), QStringLiteral("Endereco"), 20),
                                   Coluna(QStringLiteral("Lote"), QStringLiteral("Lote"), 16),
                                   Coluna(QStringLiteral("Contado em"), QStringLiteral("DataHoraContagem"), 28, Alinhamento::Esquerda,
                                          FormatoColuna::DataHora),
                                   Coluna(QStringLiteral("Qtd Contada"), QStringLiteral("QtdContagem"), 18, Alinhamento::Direita),
                                   Coluna(QStringLiteral("Est. Contagem"), QStringLiteral("QtdEstoqueContagem"), 22, Alinhamento::Direita),
                                   Coluna(QStringLiteral("Est. Atual"), QStringLiteral("QtdEstoqueAtual"), 18, Alinhamento::Direita),
                                   Coluna(QStringLiteral("Movimento"), QStringLiteral("QtdMovimentada"), 18, Alinhamento::Direita)});
    LinhasCabecalho(d, linhasInventario);
    d.DefinirConjunto(d.conjuntoMestre, std::move(posicoes));

    // The count of positions and the lines the supervisor signs.
    const double assinatura = 6 * AlturaLinha;
    // The signature lines sit 30 mm down the band to leave room for signing; two more lines of
    // height keep the captions at 30.5 mm inside the 40 mm band.
    d.resumo.altura = assinatura + 2 * AlturaLinha;
    // The two signature lines span 0 to 85 and 105 to 190 mm, each with a centred caption under
    // it.
    d.resumo.Linha(0, 1, 190, 1)
        .Texto(0, 2, 120, AlturaLinha, QStringLiteral("Posições movimentadas: [COUNT]"), Alinhamento::Esquerda, negrito())
        .Linha(0, assinatura, 85, assinatura)
        .Texto(0, assinatura + 0.5, 85, AlturaLinha, QStringLiteral("Supervisor"), Alinhamento::Centro)
        .Linha(105, assinatura, 190, assinatura)
        .Texto(105, assinatura + 0.5, 85, AlturaLinha, QStringLiteral("Data"), Alinhamento::Centro);
    return d;
}

}
