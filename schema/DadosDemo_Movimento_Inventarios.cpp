// The demo warehouse's inventories in every status, with their scope, items, counts, final
// figures and adjustments, the segregated stock they left and the change history.
#include "DadosDemo_Movimento.h"

#include "Conexao.h"

#include <algorithm>
#include <functional>

namespace DadosDemo::Interno {

namespace {
const QString Estacao = QStringLiteral("ESTOQUE-01");
const QString ModuloInventario = QStringLiteral("Inventário");
const QString Versao = QStringLiteral("1.0.0.1");
const QStringList Contadores = {QStringLiteral("MARIA SILVA"), QStringLiteral("ANA COSTA"), UsuarioAdmin};
}

Movimento::Item Movimento::itemDe(const Posicao &pos) const
{
    Item item;
    item.produto = m_a.produtoDe(pos).codigo;
    item.localizacao = m_a.enderecoDe(pos).codigo;
    item.lote = m_a.loteDe(pos).nome;
    item.fabricacao = m_a.loteDe(pos).fabricacao;
    item.vencimento = m_a.loteDe(pos).vencimento;
    return item;
}

// A finished inventory: the stock lying there now is what was counted; before it, the
// stock differed by the adjustment.
void Movimento::contarFinalizado(Inventario &inv, const std::vector<int> &posicoes)
{
    for (int i : posicoes) {
        const Posicao &pos = m_a.posicoes[static_cast<size_t>(i)];
        Item item = itemDe(pos);
        const int contado = pos.quantidade;
        int diferenca = m_s.chance(60) ? 0 : m_s.entre(-6, 6);
        if (contado - diferenca < 0)
            diferenca = contado;
        item.estoque = contado - diferenca;
        item.status = 2;
        if (diferenca == 0) {
            item.contagens = {contado};
        } else {
            // Closed when a later count repeated an earlier one; the difference got a reason.
            item.contagens = m_s.chance(30) ? std::vector<int>{contado + m_s.entre(1, 3), contado, contado}
                                            : std::vector<int>{contado, contado};
            item.motivo = m_s.entre(1, 7);
        }
        inv.itens.push_back(item);
    }
}

void Movimento::inventarios()
{
    std::vector<Inventario> lista;
    const auto posicoesEm = [this](const std::function<bool(const Endereco &)> &onde, QStringList &enderecos) {
        std::vector<int> posicoes;
        for (size_t e = 0; e < m_a.enderecos.size(); ++e) {
            if (!onde(m_a.enderecos[e]))
                continue;
            enderecos << m_a.enderecos[e].codigo;
            for (int p : m_porEndereco.value(static_cast<int>(e)))
                if (!m_reservados.contains(m_a.posicoes[static_cast<size_t>(p)].produto))
                    posicoes.push_back(p);
        }
        return posicoes;
    };

    {
        // 1: geographic, finished three weeks ago: the first module of street A.
        Inventario inv;
        inv.codigo = 1;
        inv.data = m_a.hoje.addDays(-21);
        inv.tipo = 2;
        inv.status = 2;
        inv.usuario = UsuarioAdmin;
        inv.inicio = em(inv.data, 8, 5);
        inv.termino = em(inv.data.addDays(1), 17, 30);
        const std::vector<int> posicoes = posicoesEm([](const Endereco &e) { return e.rua == 1 && e.codigo.mid(2, 2) == u"01"; },
                                                     inv.enderecos);
        contarFinalizado(inv, posicoes);
        acrescentarItensQueSairam(inv, posicoes);
        lista.push_back(inv);
    }
    {
        // 2: products, finished ten days ago: six refrigerated products at every address.
        Inventario inv;
        inv.codigo = 2;
        inv.data = m_a.hoje.addDays(-10);
        inv.tipo = 1;
        inv.status = 2;
        inv.usuario = QStringLiteral("MARIA SILVA");
        inv.inicio = em(inv.data, 7, 40);
        inv.termino = em(inv.data, 16, 10);
        std::vector<int> posicoes;
        for (size_t p = 0; p < m_a.produtos.size() && inv.produtos.size() < 6; ++p)
            if (Categorias()[static_cast<size_t>(m_a.produtos[p].categoria)].nome == u"REFRIGERADOS"
                && m_porProduto.value(static_cast<int>(p)).size() > 1) {
                inv.produtos.push_back(m_a.produtos[p].codigo);
                const std::vector<int> &dele = m_porProduto[static_cast<int>(p)];
                posicoes.insert(posicoes.end(), dele.begin(), dele.end());
            }
        contarFinalizado(inv, posicoes);
        lista.push_back(inv);
    }
    {
        // 3: geographic, being counted today: the first two modules of street B.
        Inventario inv;
        inv.codigo = 3;
        inv.data = m_a.hoje.addDays(-1);
        inv.tipo = 2;
        inv.status = 1;
        inv.usuario = QStringLiteral("MARIA SILVA");
        inv.inicio = em(m_a.hoje, 7, 30);
        const std::vector<int> posicoes = posicoesEm(
            [](const Endereco &e) { return e.rua == 2 && (e.codigo.mid(2, 2) == u"01" || e.codigo.mid(2, 2) == u"02"); },
            inv.enderecos);
        int n = 0;
        for (int i : posicoes) {
            const Posicao &pos = m_a.posicoes[static_cast<size_t>(i)];
            Item item = itemDe(pos);
            item.estoque = pos.quantidade;
            const int faixa = n++ % 10;
            if (faixa < 4) { // counted right at the first count
                item.contagens = {pos.quantidade};
                item.status = 2;
                if (n == 1) { // a unit picked from it after its count: its stock moved
                    item.estoque = pos.quantidade + 1;
                    item.contagens = {item.estoque};
                }
            } else if (faixa < 6) { // divergent, waiting for a recount
                item.contagens = {pos.quantidade + m_s.entre(1, 4)};
                if (faixa == 5)
                    item.contagens.push_back(std::max(0, pos.quantidade - m_s.entre(1, 3)));
                item.status = 1;
            } else {
                continue; // not counted yet
            }
            inv.itens.push_back(item);
        }
        // An empty address is counted as product 0.
        for (const QString &e : std::as_const(inv.enderecos)) {
            const int indice = static_cast<int>(std::find_if(m_a.enderecos.begin(), m_a.enderecos.end(),
                                                             [&](const Endereco &x) { return x.codigo == e; })
                                                - m_a.enderecos.begin());
            if (m_porEndereco.value(indice).empty()) {
                Item vazio;
                vazio.localizacao = e;
                vazio.contagens = {0};
                vazio.status = 2;
                inv.itens.push_back(vazio);
                break;
            }
        }
        lista.push_back(inv);
    }
    {
        // 4: products, created today from the negative stock, not counted yet.
        Inventario inv;
        inv.codigo = 4;
        inv.data = m_a.hoje;
        inv.tipo = 1;
        inv.status = 0;
        inv.usuario = QStringLiteral("MARIA SILVA");
        for (int prod : std::as_const(m_reservados))
            inv.produtos.push_back(produto(prod).codigo);
        std::sort(inv.produtos.begin(), inv.produtos.end());
        lista.push_back(inv);
    }
    {
        // 5: general inventory, cancelled before any count.
        Inventario inv;
        inv.codigo = 5;
        inv.data = m_a.hoje.addDays(-45);
        inv.tipo = 0;
        inv.status = 3;
        inv.usuario = UsuarioAdmin;
        inv.inicio = em(inv.data, 8, 0);
        inv.termino = em(inv.data, 10, 15);
        inv.motivoCancelamento = QStringLiteral("INVENTÁRIO GERAL ADIADO PARA O FECHAMENTO DO TRIMESTRE");
        lista.push_back(inv);
    }
    gravarInventarios(lista);
}

// Stock that was at the scope before and is gone now: one position never counted (closed
// at finishing) and one counted as zero.
void Movimento::acrescentarItensQueSairam(Inventario &inv, const std::vector<int> &posicoes)
{
    if (posicoes.empty())
        return;
    const Posicao &base = m_a.posicoes[static_cast<size_t>(posicoes.front())];
    QSet<qint64> ali;
    for (int i : m_porEndereco.value(base.endereco))
        ali.insert(m_a.produtoDe(m_a.posicoes[static_cast<size_t>(i)]).codigo);
    int acrescentados = 0;
    for (int prod : m_comPicking) {
        const Produto &p = produto(prod);
        if (ali.contains(p.codigo) || p.categoria != m_a.produtoDe(base).categoria || m_reservados.contains(prod))
            continue;
        Item item;
        item.produto = p.codigo;
        item.localizacao = m_a.enderecoDe(base).codigo;
        item.lote = lote(p.lotes.front()).nome;
        item.fabricacao = lote(p.lotes.front()).fabricacao;
        item.vencimento = lote(p.lotes.front()).vencimento;
        item.estoque = p.embalagem * (acrescentados + 1);
        item.status = 2;
        if (acrescentados == 1) {
            item.contagens = {0, 0};
            item.motivo = 5;
        }
        inv.itens.push_back(item);
        if (++acrescentados == 2)
            break;
    }
}

void Movimento::gravarInventarios(const std::vector<Inventario> &lista)
{
    InsercaoEmLote cabecalho(m_c, QStringLiteral("Inventario"),
                             colunas("CodInventario,Data,TipoInventario,Status,Usuario,Inicio,Termino,MotivoCancelamento,"
                                     "QtdProdIniInv,QtdUnidIniInv,QtdProdIniEst,QtdUnidIniEst,QtdProdFinInv,QtdUnidFinInv,"
                                     "QtdProdFinEst,QtdUnidFinEst"));
    InsercaoEmLote escopoEndereco(m_c, QStringLiteral("InventarioEndereco"), colunas("CodInventario,Localizacao"));
    InsercaoEmLote escopoProduto(m_c, QStringLiteral("InventarioProduto"), colunas("CodInventario,CodProduto"));
    InsercaoEmLote item(m_c, QStringLiteral("InventarioItem"),
                        colunas("CodInventarioItem,CodInventario,CodProduto,Localizacao,Lote,DtFabricacao,DtVencimento,QtdEstoque,Status"));
    InsercaoEmLote contagem(m_c, QStringLiteral("InventarioContagem"),
                            colunas("CodContagem,CodInventarioItem,NumeroContagem,QtdContagem,DataHora,Usuario"));
    InsercaoEmLote final_(m_c, QStringLiteral("InventarioContagemFinal"), colunas("CodInventarioItem,CodContagem,CdHistorico"));
    InsercaoEmLote ajuste(m_c, QStringLiteral("Ajuste"),
                          colunas("CodAjuste,CodProduto,Localizacao,Lote,DtFabricacao,DtVencimento,QtdEstoque,QtdAjuste,"
                                  "DataHora,Usuario,TipoAjuste,Motivo"));
    InsercaoEmLote ligacao(m_c, QStringLiteral("InventarioAjuste"), colunas("CodInventarioItem,CodAjuste"));
    InsercaoEmLote historico(m_c, QStringLiteral("tbHistorico"),
                             colunas("cdUsuario,cdFuncao,cdRegistro,DataHora,Observacao,Estacao,Modulo,Versao"));

    qint64 produtosNoEstoque = 0, unidadesNoEstoque = 0;
    {
        QSet<int> distintos;
        for (const Posicao &p : m_a.posicoes) {
            distintos.insert(p.produto);
            unidadesNoEstoque += p.quantidade;
        }
        produtosNoEstoque = distintos.size();
    }

    int cdItem = 0, cdContagem = 0, cdAjuste = 0;
    for (const Inventario &inv : lista) {
        qint64 unidadesIni = 0, unidadesFin = 0, ajusteTotal = 0;
        QSet<qint64> produtosFin;
        QSet<QString> enderecosComEstoque;
        std::map<qint64, int> ajustePorProduto;
        int linhasIni = 0;
        for (const Item &it : inv.itens) {
            const int codigo = ++cdItem;
            item.Linha({codigo, inv.codigo, it.produto, it.localizacao, it.lote, dataOuNulo(it.fabricacao),
                        dataOuNulo(it.vencimento), it.estoque, it.status});
            if (it.produto != 0) {
                ++linhasIni;
                unidadesIni += it.estoque;
            }
            const QDate diaDaContagem = inv.status == 1 ? m_a.hoje : inv.inicio.date();
            for (size_t n = 0; n < it.contagens.size(); ++n)
                contagem.Linha({cdContagem + static_cast<int>(n) + 1, codigo, static_cast<int>(n) + 1, it.contagens[n],
                                em(diaDaContagem, 8 + static_cast<int>(n) * 2 + m_s.entre(0, 1), m_s.entre(0, 59)),
                                Contadores.at(m_s.entre(0, 2))});
            if (!it.contagens.empty()) {
                cdContagem += static_cast<int>(it.contagens.size());
                final_.Linha({codigo, cdContagem, it.motivo});
                if (it.produto != 0) {
                    produtosFin.insert(it.produto);
                    unidadesFin += it.contagens.back();
                }
            }
            if (inv.status != 2)
                continue;
            const int contado = it.contagens.empty() ? 0 : it.contagens.back();
            const int diferenca = contado - it.estoque;
            ajuste.Linha({++cdAjuste, it.produto, it.localizacao, it.lote, dataOuNulo(it.fabricacao), dataOuNulo(it.vencimento),
                          it.estoque, diferenca, QDateTime(inv.termino.date(), QTime(0, 0)), inv.usuario, 1, ModuloInventario});
            ligacao.Linha({codigo, cdAjuste});
            ajustePorProduto[it.produto] += diferenca;
            ajusteTotal += diferenca;
        }
        for (const auto &[produto, soma] : ajustePorProduto)
            if (soma != 0)
                m_segregadoInventario[{produto, soma < 0 ? 2 : 3}] += std::abs(soma);

        const bool temEnderecos = !inv.enderecos.isEmpty() || inv.tipo == 0;
        const bool comTotais = temEnderecos && inv.status != 0;
        const bool finalizado = inv.status == 2;
        cabecalho.Linha({inv.codigo, inv.data, inv.tipo, inv.status, inv.usuario, inv.inicio.isValid() ? QVariant(inv.inicio) : QVariant(),
                         inv.termino.isValid() ? QVariant(inv.termino) : QVariant(),
                         inv.motivoCancelamento.isEmpty() ? QVariant() : QVariant(inv.motivoCancelamento),
                         comTotais ? QVariant(linhasIni) : QVariant(), comTotais ? QVariant(unidadesIni) : QVariant(),
                         comTotais ? QVariant(produtosNoEstoque) : QVariant(),
                         comTotais ? QVariant(unidadesNoEstoque - ajusteTotal) : QVariant(),
                         finalizado ? QVariant(produtosFin.size()) : QVariant(), finalizado ? QVariant(unidadesFin) : QVariant(),
                         finalizado ? QVariant(produtosNoEstoque) : QVariant(), finalizado ? QVariant(unidadesNoEstoque) : QVariant()});
        for (const QString &e : inv.enderecos)
            escopoEndereco.Linha({inv.codigo, e});
        for (qint64 p : inv.produtos)
            escopoProduto.Linha({inv.codigo, p});

        const int funcao = 67;
        historico.Linha({1, funcao, 0, inv.inicio.isValid() ? inv.inicio.addSecs(-600) : em(inv.data, 9, 0),
                         QStringLiteral("Inclusão de Novo Inventário(0)"), Estacao, ModuloInventario, Versao});
        if (inv.status == 3)
            historico.Linha({1, funcao, inv.codigo, inv.termino, QStringLiteral("Cancelamento do Inventário(%1)").arg(inv.codigo),
                             Estacao, ModuloInventario, Versao});
        else if (inv.status != 0)
            historico.Linha({2, funcao, inv.codigo, inv.inicio.addSecs(300), QStringLiteral("Alteração do Inventário(%1)").arg(inv.codigo),
                             Estacao, ModuloInventario, Versao});
    }
    // The general inventory's scope is every usable address.
    for (const Inventario &inv : lista)
        if (inv.tipo == 0)
            m_c.Executar(QStringLiteral("insert into InventarioEndereco (CodInventario, Localizacao)"
                                        " select :c, nmEndereco from tbEndereco where coalesce(Status, 0) = 0"),
                         {{"c", inv.codigo}});

    InsercaoEmLote segregado(m_c, QStringLiteral("EstoqueSegregado"),
                             colunas("Localizacao,CodMotivo,CodProduto,Lote,Quantidade,Data,Usuario"));
    for (const auto &[chave, quantidade] : m_segregadoInventario)
        segregado.Linha({EnderecoSegregado, chave.second, chave.first, QStringLiteral(""), quantidade,
                         em(m_a.hoje.addDays(-10), 16, 10), UsuarioAdmin});
    historico.Linha({1, 74, 7, em(m_a.hoje.addDays(-60), 14, 0), QStringLiteral("Inclusão de Histórico de Divergência"), Estacao,
                     ModuloInventario, Versao});
    for (InsercaoEmLote *l : {&cabecalho, &escopoEndereco, &escopoProduto, &item, &contagem, &final_, &ajuste, &ligacao, &historico, &segregado})
        l->Enviar();
}

}
