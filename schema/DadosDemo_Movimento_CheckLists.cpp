// The demo warehouse's check-lists, written as the daily inventory writes them: one being
// counted, one finished and one still open.
#include "DadosDemo_Movimento.h"

#include "Conexao.h"

#include <algorithm>

namespace DadosDemo::Interno {

int Movimento::novoCheckList(const QDate &data, const QString &tipo, int usuario, int status)
{
    m_c.Executar(QStringLiteral("insert into TbEstoqueCheckList (Data, Tipo, CdUsuario, Status) values (:d, :t, :u, :s)"),
                 {{"d", data}, {"t", tipo}, {"u", usuario}, {"s", status}});
    return m_c.Escalar(QStringLiteral("select max(IdCheckList) from TbEstoqueCheckList")).toInt();
}

void Movimento::linhasPorEndereco(int checkList, const std::vector<int> &enderecos)
{
    Comando linhas(m_c, QStringLiteral(
        "insert into TbEstoqueCheckListProduto (IdCheckList, CdProduto, CdLote, CdEndereco, QtdEstoque, QtdContagem, CdUsuario, DataHora)"
        " select :c, lt.cdProduto, ep.cdLote, tend.cdEndereco, ep.qtLote, 0, 0, NULL from tbEndereco as tend"
        " left join tbEstoqueProducao as ep on ep.cdEndereco = tend.cdEndereco left join tbLote as lt on lt.cdLote = ep.cdLote"
        " where tend.cdEndereco = :e"));
    for (int e : enderecos) {
        linhas.Bind({{"c", checkList}, {"e", cdEndereco(e)}});
        linhas.Executar();
    }
}

void Movimento::linhasPorProduto(int checkList, const std::vector<qint64> &produtos)
{
    Comando linhas(m_c, QStringLiteral(
        "insert into TbEstoqueCheckListProduto (IdCheckList, CdProduto, CdLote, CdEndereco, QtdEstoque, QtdContagem, CdUsuario, DataHora)"
        " select :c, prd.cdProduto, lt.cdLote, tend.cdEndereco, est.QUANTIDADE, 0, NULL, NULL from tbProduto as prd"
        " left join ESTOQUE as est on est.COD_PROD = prd.cdProduto"
        " left join tbLote as lt on lt.cdProduto = prd.cdProduto and lt.nmLote = est.LOTE"
        " left join tbEndereco as tend on tend.nmEndereco = est.LOCALIZACAO where prd.cdProduto = :p"));
    for (qint64 p : produtos) {
        linhas.Bind({{"c", checkList}, {"p", p}});
        linhas.Executar();
    }
}

// Counts the first `quantas` lines; every third counted line differs from the stock.
void Movimento::conferir(int checkList, int quantas, int usuario, const QDateTime &quando)
{
    ResultSet ids = m_c.Abrir(QStringLiteral("select IdCheckListItem, QtdEstoque from TbEstoqueCheckListProduto"
                                             " where IdCheckList = :c order by IdCheckListItem"),
                              {{"c", checkList}});
    Comando contar(m_c, QStringLiteral("update TbEstoqueCheckListProduto set QtdContagem = :q, CdUsuario = :u, DataHora = :d"
                                       " where IdCheckListItem = :i"));
    int n = 0;
    for (ids.First(); !ids.Eof() && n < quantas; ids.Next(), ++n) {
        const int estoque = ids.AsInteger(QStringLiteral("QtdEstoque"));
        contar.Bind({{"q", n % 3 == 2 ? std::max(0, estoque - m_s.entre(1, 5)) : estoque},
                     {"u", usuario},
                     {"d", quando.addSecs(n * 97)},
                     {"i", ids.AsInteger(QStringLiteral("IdCheckListItem"))}});
        contar.Executar();
    }
}

void Movimento::checkLists()
{
    std::vector<int> pallets;
    for (size_t e = 0; e < m_a.enderecos.size() && pallets.size() < 12; ++e)
        if (m_a.enderecos[e].setor == Categorias()[0].setorPallet && m_a.enderecos[e].codigo.mid(2, 2) == u"03")
            pallets.push_back(static_cast<int>(e));

    const int emConferencia = novoCheckList(m_a.hoje.addDays(-1), QStringLiteral("G"), 2, 1);
    linhasPorEndereco(emConferencia, pallets);
    conferir(emConferencia, 7, 4, em(m_a.hoje, 9, 12));

    std::vector<qint64> produtos;
    for (int p = 0; p < static_cast<int>(m_a.produtos.size()) && produtos.size() < 3; ++p)
        if (Categorias()[static_cast<size_t>(produto(p).categoria)].nome == u"BEBIDAS" && m_porProduto.value(p).size() > 1)
            produtos.push_back(produto(p).codigo);
    const int finalizado = novoCheckList(m_a.hoje.addDays(-7), QStringLiteral("P"), 1, 2);
    linhasPorProduto(finalizado, produtos);
    conferir(finalizado, 1000, 3, em(m_a.hoje.addDays(-7), 10, 5));

    const int aberto = novoCheckList(m_a.hoje, QStringLiteral("G"), 2, 0);
    linhasPorEndereco(aberto, std::vector<int>(pallets.begin(), pallets.begin() + std::min<size_t>(4, pallets.size())));
}

}
