#include "ConsultasDaBancada.h"

#include "ContextoInventario.h"
#include "InventarioCodigos.h"

#include <QScopeGuard>

namespace {

// The items' product column as text, "" for none.
QString codigoDe(qint64 codProduto) { return codProduto == 0 ? QString() : QString::number(codProduto); }

}

LeitorContagens::LeitorContagens(const ResultSet &rs)
    : cds(rs)
    , produto(rs.IndiceCampo(QStringLiteral("CodProduto")))
    , localizacao(rs.IndiceCampo(QStringLiteral("Localizacao")))
    , lote(rs.IndiceCampo(QStringLiteral("Lote")))
    , tipo(rs.IndiceCampo(QStringLiteral("Tipo")))
    , status(rs.IndiceCampo(QStringLiteral("Status")))
    , quantidade(rs.IndiceCampo(QStringLiteral("QtdContagem")))
{
}

ConsultasDaBancada::ConsultasDaBancada(ContextoInventario &contexto)
    : ConsultasContagemBanco(contexto.CodigoInventario(), EscopoDaContagem())
    , m_contexto(contexto)
{
}

bool ConsultasDaBancada::produtoNoEscopo(qint64 codProduto)
{
    if (m_contexto.Modo() != Contagem)
        return true;
    const LeitorContagens itens(m_contexto.Itens());
    const QString codigo = codigoDe(codProduto);
    for (int i = 0; i < itens.cds.RecordCount(); ++i)
        if (itens.texto(i, itens.produto) == codigo)
            return true;
    return false;
}

bool ConsultasDaBancada::enderecoNoEscopo(const QString &endereco) { return m_contexto.EnderecoNoEscopo(endereco); }

bool ConsultasDaBancada::itemFechado(qint64 codProduto, const QString &endereco, const QString &lote)
{
    m_contexto.FiltroItensAtivo(false);
    const auto religar = qScopeGuard([this] { m_contexto.FiltroItensAtivo(true); });
    const LeitorContagens itens(m_contexto.Itens());
    for (int i = 0; i < itens.cds.RecordCount(); ++i)
        if (itens.mesmaChave(i, codigoDe(codProduto), endereco) && itens.texto(i, itens.lote) == lote
            && itens.inteiro(i, itens.status) == InventarioCodigos::ItemFechado)
            return true;
    return false;
}

QStringList ConsultasDaBancada::lotesContados(qint64 codProduto, const QString &endereco)
{
    const LeitorContagens itens(m_contexto.Itens());
    QStringList lotes;
    for (int i = 0; i < itens.cds.RecordCount(); ++i)
        if (itens.mesmaChave(i, codigoDe(codProduto), endereco)
            && itens.texto(i, itens.tipo).compare(QStringLiteral("Pallet"), Qt::CaseInsensitive) == 0
            && itens.inteiro(i, itens.status) != InventarioCodigos::ItemNaoContado && itens.inteiro(i, itens.quantidade) > 0)
            lotes << itens.texto(i, itens.lote);
    return lotes;
}
