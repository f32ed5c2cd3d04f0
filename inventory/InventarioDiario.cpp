#include "InventarioDiario.h"

#include "Conexao.h"
#include "Erro.h"
#include "InventarioCodigos.h"
#include "TInventario.h"
#include "TInventario_Interno.h"
#include "TPadrao.h"
#include "TdmPrincipal.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace InventarioCodigos;
using InventarioInterno::padrao;

namespace {

const QString SemSelecao = QStringLiteral("Selecione os produtos/endereços que ocorreram os cortes.");

// "(1, 2, 3)": distinct codes of the rows, written by this code (never typed text); empty
// when no row has one.
template<typename Codigo>
QString listaDeCodigos(const std::vector<InventarioDiario::Linha> &linhas, Codigo InventarioDiario::Linha::*campo)
{
    QSet<Codigo> vistos;
    QStringList codigos;
    for (const InventarioDiario::Linha &linha : linhas) {
        const Codigo codigo = linha.*campo;
        if (codigo != 0 && !vistos.contains(codigo)) {
            vistos.insert(codigo);
            codigos << QString::number(codigo);
        }
    }
    return codigos.isEmpty() ? QString() : u'(' + codigos.join(QStringLiteral(", ")) + u')';
}

// The checks of both saves; pInventario chooses the wording of the type message.
void validar(bool prioritario, const QString &enderecoTipo, const std::vector<InventarioDiario::Linha> &linhas,
             const QString &separados)
{
    const bool semCodigo = std::none_of(linhas.begin(), linhas.end(), [&](const InventarioDiario::Linha &l) {
        return prioritario ? l.CdProduto != 0 : l.CdEndereco != 0;
    });
    if (semCodigo)
        throw Erro(SemSelecao);
    if (!prioritario && enderecoTipo.isEmpty())
        throw Erro(QStringLiteral("Gere ") + separados + QStringLiteral(" separados para Picking e Pallet."));
}

}

int InventarioDiario::SalvarInventario(TInventario &pRegistro, bool pPrioritario, const QString &pEnderecoTipo,
                                       const std::vector<Linha> &pLinhas, THistorico &pHistorico)
{
    validar(pPrioritario, pEnderecoTipo, pLinhas, QStringLiteral("inventário"));
    pRegistro.Codigo = 0;
    pRegistro.Status = StatusAberto;
    pRegistro.Tipo = pPrioritario ? TipoPrioritario : TipoGeografico;
    EscopoInventario escopo;
    escopo.Diario = true;

    // Header, scope, history and start figures stay together or not at all.
    Conexao &c = Banco::principal();
    Transacao t(c);
    const int codigo = pRegistro.SalvarEscopo(c, escopo);
    try {
        if (pPrioritario)
            c.Executar(QStringLiteral("insert into InventarioProduto (CodInventario, CodProduto)\n"
                                      "select CAST(:pCodInventario AS INTEGER), prd.CdProduto from TbProduto prd where prd.CdProduto in ")
                           + listaDeCodigos(pLinhas, &Linha::CdProduto),
                       {{"pCodInventario", codigo}});
        else
            c.Executar(QStringLiteral("insert into InventarioEndereco (CodInventario, Localizacao)\n"
                                      "select CAST(:pCodInventario AS INTEGER), tend.NmEndereco from TbEndereco tend where tend.CdEndereco in ")
                           + listaDeCodigos(pLinhas, &Linha::CdEndereco),
                       {{"pCodInventario", codigo}});
    } catch (const Erro &e) {
        padrao().LogERelancar(e);
    }
    pRegistro.Salvar(pHistorico);
    t.Commit();
    return codigo;
}

int InventarioDiario::GerarCheckList(bool pPrioritario, const QString &pEnderecoTipo, int pCdUsuario,
                                     const std::vector<Linha> &pLinhas)
{
    validar(pPrioritario, pEnderecoTipo, pLinhas, QStringLiteral("CheckList"));
    Conexao &c = Banco::principal();
    int idCheckList = 0;
    try {
        Transacao t(c);
        idCheckList = c.Abrir(QStringLiteral("insert into TbEstoqueCheckList (Data, Tipo, CdUsuario, Status)\n"
                                             "values (")
                                  + c.dialeto().hoje()
                                  + QStringLiteral(", :pTipo, :pCdUsuario, 0)\nreturning IdCheckList"),
                              {{"pTipo", pPrioritario ? QStringLiteral("P") : QStringLiteral("G")}, {"pCdUsuario", pCdUsuario}})
                          .AsInteger(QStringLiteral("IdCheckList"));
        const QString linhas = QStringLiteral("insert into TbEstoqueCheckListProduto (IdCheckList, CdProduto, CdLote, CdEndereco,\n"
                                              "    QtdEstoque, QtdContagem, CdUsuario, DataHora)\n");
        if (pPrioritario) // one line per stock row of each product (one empty line when it has none)
            c.Executar(linhas
                           + QStringLiteral("select CAST(:pIdCheckList AS INTEGER), prd.CdProduto, lt.CdLote, tend.CdEndereco,"
                                            " est.QUANTIDADE, 0, NULL, NULL\n"
                                            "from TbProduto prd\n"
                                            "left join ESTOQUE est on est.COD_PROD = prd.CdProduto\n"
                                            "left join TbLote lt on lt.CdProduto = prd.CdProduto and lt.NmLote = coalesce(est.LOTE, '')\n"
                                            "left join TbEndereco tend on tend.NmEndereco = est.LOCALIZACAO\n"
                                            "where prd.CdProduto in ")
                           + listaDeCodigos(pLinhas, &Linha::CdProduto),
                       {{"pIdCheckList", idCheckList}});
        else // one line per lot stored at each address (one empty line when it holds nothing)
            c.Executar(linhas
                           + QStringLiteral("select CAST(:pIdCheckList AS INTEGER), lt.CdProduto, ep.CdLote, tend.CdEndereco,"
                                            " ep.QtLote, 0, 0, NULL\n"
                                            "from TbEndereco tend\n"
                                            "left join TbEstoqueProducao ep on ep.CdEndereco = tend.CdEndereco\n"
                                            "left join TbLote lt on lt.CdLote = ep.CdLote\n"
                                            "where tend.CdEndereco in ")
                           + listaDeCodigos(pLinhas, &Linha::CdEndereco),
                       {{"pIdCheckList", idCheckList}});
        t.Commit();
    } catch (const Erro &e) {
        padrao().LogERelancar(e);
    }
    return idCheckList;
}

QString InventarioDiario::MensagemCheckListGerado(int pIdCheckList)
{
    return QStringLiteral("CheckList ") + QString::number(pIdCheckList) + QStringLiteral(", gerado com sucesso!!!");
}
