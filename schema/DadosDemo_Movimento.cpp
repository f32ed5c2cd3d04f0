// The demo warehouse's history, first part: negative stock, the waiting area, segregated stock,
// reservations, shipping orders (some short-served, some cancelled, some still in progress),
// receipts and blocked addresses.
#include "DadosDemo_Movimento.h"

#include "Conexao.h"
#include "Erro.h"

#include <algorithm>

namespace DadosDemo::Interno {

namespace {
constexpr quint64 SementeMovimento = 77031;
}

Movimento::Movimento(Conexao &c, Armazem &a)
    : m_c(c), m_a(a), m_s(SementeMovimento)
{
    for (size_t i = 0; i < a.posicoes.size(); ++i) {
        const Posicao &p = a.posicoes[i];
        m_porEndereco[p.endereco].push_back(static_cast<int>(i));
        m_porProduto[p.produto].push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < a.produtos.size(); ++i)
        if (a.produtos[i].picking >= 0)
            m_comPicking.push_back(static_cast<int>(i));
}

void Movimento::Carregar()
{
    estoqueNegativo();
    estoqueEspecial();
    expedicao();
    recebimentos();
    bloquearEnderecos();
    inventarios();
    checkLists();
}

Posicao &Movimento::posicaoDePicking(int prod)
{
    for (int i : m_porProduto.value(prod))
        if (m_a.posicoes[static_cast<size_t>(i)].endereco == produto(prod).picking)
            return m_a.posicoes[static_cast<size_t>(i)];
    throw Erro(QStringLiteral("Produto %1 sem posição de picking.").arg(produto(prod).codigo));
}

// Picking positions that went below zero (found by the daily inventory's analysis).
void Movimento::estoqueNegativo()
{
    Comando negativo(m_c, QStringLiteral("update ESTOQUE set QUANTIDADE = :q where LOCALIZACAO = :l and COD_PROD = :p and LOTE = :t"));
    for (const QString &setor : {QStringLiteral("HIGIENE E LIMPEZA"), QStringLiteral("BEBIDAS")}) {
        int feitos = 0;
        for (int prod : m_comPicking) {
            const Produto &p = produto(prod);
            if (Categorias()[static_cast<size_t>(p.categoria)].nome != setor || prod % 7 != 3)
                continue;
            Posicao &pos = posicaoDePicking(prod);
            pos.quantidade = -m_s.entre(1, 10);
            negativo.Bind({{"q", pos.quantidade}, {"l", endereco(pos.endereco).codigo}, {"p", p.codigo}, {"t", lote(pos.lote).nome}});
            negativo.Executar();
            m_reservados.insert(prod);
            if (++feitos == 3)
                break;
        }
    }
}

// Waiting area, segregated stock (reasons 1 and 4), reservations, cross docking, dispatch.
void Movimento::estoqueEspecial()
{
    InsercaoEmLote espera(m_c, QStringLiteral("ESTOQUE"),
                          colunas("COD_PROD,LOTE,LOCALIZACAO,COD_TIPO,QUANTIDADE,DTFAB,DTVENCTO,LOTE_VEZ,Data_e,Usuario"));
    InsercaoEmLote segregado(m_c, QStringLiteral("EstoqueSegregado"),
                             colunas("Localizacao,CodMotivo,CodProduto,Lote,Quantidade,Data,Usuario"));
    InsercaoEmLote reserva(m_c, QStringLiteral("tbEstoqueReserva"), colunas("cdEndereco,cdLote,qtReservada,cdEstoqueTipo"));
    InsercaoEmLote crossDocking(m_c, QStringLiteral("tbEstoqueCrossDocking"), colunas("cdLote,qtLote"));
    InsercaoEmLote expedicao(m_c, QStringLiteral("tbEstoqueExpedicao"), colunas("cdLote,qtLote"));

    QSet<int> usados;
    for (int i = 0; i < 16; ++i) {
        const int prod = sortearComPicking();
        const Produto &p = produto(prod);
        const int l = p.lotes[static_cast<size_t>(m_s.entre(0, static_cast<int>(p.lotes.size()) - 1))];
        if (usados.contains(l))
            continue;
        usados.insert(l);
        const int quantidade = p.embalagem * m_s.entre(2, 20);
        espera.Linha({p.codigo, lote(l).nome, EnderecoEspera, SetorEspeciais, quantidade, dataOuNulo(lote(l).fabricacao),
                      dataOuNulo(lote(l).vencimento), QStringLiteral("N"), em(m_a.hoje.addDays(-m_s.entre(0, 2)), m_s.entre(6, 17), m_s.entre(0, 59)),
                      QStringLiteral("JOÃO SANTOS")});
        if (i % 4 == 0) // part of it already promised to an order
            reserva.Linha({QVariant(), lote(l).codigo, std::max(1, quantidade / 3), 1});
    }
    for (int i = 0; i < 10; ++i) {
        const int prod = sortearComPicking();
        const Produto &p = produto(prod);
        segregado.Linha({EnderecoSegregado, i % 3 == 0 ? 4 : 1, p.codigo, lote(p.lotes.front()).nome, m_s.entre(1, 12),
                         em(m_a.hoje.addDays(-m_s.entre(1, 30)), m_s.entre(7, 17), m_s.entre(0, 59)), QStringLiteral("JOÃO SANTOS")});
    }
    for (int i = 0; i < 6; ++i) {
        crossDocking.Linha({lote(produto(sortearComPicking()).lotes.front()).codigo, m_s.entre(6, 48)});
        expedicao.Linha({lote(produto(sortearComPicking()).lotes.back()).codigo, m_s.entre(1, 24)});
    }
    espera.Enviar();
    segregado.Enviar();
    reserva.Enviar();
    crossDocking.Enviar();
    expedicao.Enviar();
}

void Movimento::expedicao()
{
    InsercaoEmLote rota(m_c, QStringLiteral("tbRota"), colunas("cdRota,nmRota"));
    const QStringList rotas = {QStringLiteral("ROTA 01 - CENTRO"), QStringLiteral("ROTA 02 - ZONA NORTE"),
                               QStringLiteral("ROTA 03 - ZONA SUL"), QStringLiteral("ROTA 04 - INTERIOR"),
                               QStringLiteral("ROTA 05 - LITORAL")};
    for (int i = 0; i < rotas.size(); ++i)
        rota.Linha({i + 1, rotas.at(i)});
    rota.Enviar();

    const QStringList clientes = {
        QStringLiteral("MERCADO BOM PREÇO LTDA"), QStringLiteral("SUPERMERCADO SÃO JORGE"), QStringLiteral("DROGARIA SAÚDE TOTAL"),
        QStringLiteral("MERCEARIA DONA ANA"), QStringLiteral("ATACADO PRIMAVERA LTDA"), QStringLiteral("EMPÓRIO DO BAIRRO"),
        QStringLiteral("SUPERMERCADO BOA VISTA"), QStringLiteral("DROGARIA VIDA E SAÚDE"), QStringLiteral("MINIMERCADO ESTRELA"),
        QStringLiteral("PADARIA PÃO DE OURO"), QStringLiteral("RESTAURANTE SABOR CASEIRO"), QStringLiteral("HOTEL MAR AZUL"),
        QStringLiteral("SUPERMERCADO FAMÍLIA UNIDA"), QStringLiteral("FARMÁCIA SÃO LUCAS"), QStringLiteral("MERCADO SOL NASCENTE"),
        QStringLiteral("DISTRIBUIDORA NORTE SUL"), QStringLiteral("LANCHONETE PONTO CERTO"), QStringLiteral("CONVENIÊNCIA 24 HORAS"),
        QStringLiteral("SUPERMERCADO PRAÇA NOVA"), QStringLiteral("DROGARIA BEM CUIDAR")};
    InsercaoEmLote cliente(m_c, QStringLiteral("tbCliente"), colunas("cdCliente,nmCliente,cdRota"));
    for (int i = 0; i < clientes.size(); ++i)
        cliente.Linha({i + 1, clientes.at(i), i % 5 + 1});
    cliente.Enviar();

    InsercaoEmLote tipo(m_c, QStringLiteral("tbSaidaTipo"), colunas("cdSaidaTipo,nmSaidaTipo"));
    tipo.Linha({1, QStringLiteral("VENDA")});
    tipo.Linha({2, QStringLiteral("CROSS DOCKING")});
    tipo.Linha({3, QStringLiteral("TRANSFERÊNCIA")});
    tipo.Enviar();
    InsercaoEmLote caixa(m_c, QStringLiteral("tbCaixaTipo"), colunas("cdCaixaTipo,nmCaixaTipo"));
    caixa.Linha({0, QStringLiteral("CAIXA FECHADA")});
    caixa.Linha({1, QStringLiteral("CAIXA FRACIONADA PEQUENA")});
    caixa.Linha({2, QStringLiteral("CAIXA FRACIONADA GRANDE")});
    caixa.Enviar();

    InsercaoEmLote saida(m_c, QStringLiteral("tbSaida"), colunas("cdSaida,dtSaida,cdSaidaTipo,cdCliente,cdSaidaStatus,Documento"));
    InsercaoEmLote saidaProduto(m_c, QStringLiteral("tbSaidaProduto"), colunas("cdSaida,cdProduto,qtSolicitada"));
    InsercaoEmLote volume(m_c, QStringLiteral("tbSaidaVolume"), colunas("cdVolume,cdSaida,nrVolume,cdCaixaTipo,cdVolumeStatus"));
    InsercaoEmLote volumeProduto(m_c, QStringLiteral("tbSaidaVolumeProduto"), colunas("cdVolume,cdProduto,qtSolicitada,qtAtendida"));
    InsercaoEmLote volumeLote(m_c, QStringLiteral("tbSaidaVolumeLote"),
                              colunas("cdVolume,cdLote,CdEndereco,cdEstoqueTipo,qtSolicitada,qtAtendida"));
    InsercaoEmLote historico(m_c, QStringLiteral("tbSaidaVolumeHistorico"), colunas("cdVolume,cdVolumeStatus,cdUsuario,DataHora"));
    InsercaoEmLote conferencia(m_c, QStringLiteral("tbSaidaVolumeConferencia"), colunas("cdVolume,cdProduto,qtConferida"));
    InsercaoEmLote reserva(m_c, QStringLiteral("tbEstoqueReserva"), colunas("cdEndereco,cdLote,qtReservada,cdEstoqueTipo"));
    InsercaoEmLote estacao(m_c, QStringLiteral("tbEstacaoCliente"), colunas("cdEstacao,cdCliente,Cor"));

    const int pedidos = 48;
    int cdVolume = 0;
    QSet<int> clientesNaEstacao;
    for (int cdSaida = 1; cdSaida <= pedidos; ++cdSaida) {
        const QDate dia = m_a.hoje.addDays(-(13 - (cdSaida - 1) * 14 / pedidos));
        const bool emAndamento = dia >= m_a.hoje.addDays(-1);
        const int cdCliente = m_s.entre(1, static_cast<int>(clientes.size()));
        const int cdTipo = cdSaida % 8 == 0 ? 2 : 1;
        saida.Linha({cdSaida, dia, cdTipo, cdCliente, emAndamento ? m_s.entre(1, 3) : (cdSaida % 5 == 0 ? 4 : 5),
                     QStringLiteral("NF-e %1").arg(104200 + cdSaida, 6, 10, QLatin1Char('0'))});
        if (cdTipo == 2 && !clientesNaEstacao.contains(cdCliente)) {
            clientesNaEstacao.insert(cdCliente);
            static const int cores[] = {255, 65280, 16711680, 65535, 16776960, 16711935};
            estacao.Linha({1, cdCliente, cores[clientesNaEstacao.size() % 6]});
        }

        const int volumes = m_s.entre(1, 3);
        std::vector<int> statusDoVolume;
        for (int v = 1; v <= volumes; ++v) {
            const int status = emAndamento ? m_s.entre(1, 5) : (m_s.chance(6) ? 11 : 10);
            statusDoVolume.push_back(status);
            volume.Linha({cdVolume + v, cdSaida, v, m_s.entre(0, 2), status});
            historico.Linha({cdVolume + v, 1, 3, em(dia, 8, m_s.entre(0, 59))});
            if (status != 1)
                historico.Linha({cdVolume + v, status, m_s.entre(2, 4), em(dia, m_s.entre(10, 16), m_s.entre(0, 59))});
        }

        QSet<int> noPedido;
        const int linhas = m_s.entre(3, 8);
        for (int j = 0; j < linhas; ++j) {
            const int prod = sortearComPicking();
            if (noPedido.contains(prod))
                continue;
            noPedido.insert(prod);
            const Produto &p = produto(prod);
            const int solicitado = m_s.chance(50) ? p.embalagem * m_s.entre(1, 3) : m_s.entre(1, 24);
            saidaProduto.Linha({cdSaida, p.codigo, solicitado});
            const int v = j % volumes;
            const int status = statusDoVolume[static_cast<size_t>(v)];
            // Finished volumes are mostly served in full; a few fell short in picking.
            int atendido = status == 11 ? 0 : status <= 5 ? m_s.entre(0, solicitado) : solicitado;
            if (status == 10 && m_s.chance(18))
                atendido = m_s.entre(0, solicitado - 1);
            const Posicao &pos = posicaoDePicking(prod);
            volumeProduto.Linha({cdVolume + v + 1, p.codigo, solicitado, atendido});
            volumeLote.Linha({cdVolume + v + 1, lote(pos.lote).codigo, cdEndereco(pos.endereco), 4, solicitado, atendido});
            if (status == 10)
                conferencia.Linha({cdVolume + v + 1, p.codigo, atendido});
            if (status <= 5)
                reserva.Linha({cdEndereco(pos.endereco), lote(pos.lote).codigo, solicitado, 4});
        }
        cdVolume += volumes;
    }
    for (InsercaoEmLote *l : {&saida, &saidaProduto, &volume, &volumeProduto, &volumeLote, &historico, &conferencia, &reserva, &estacao})
        l->Enviar();
}

void Movimento::recebimentos()
{
    InsercaoEmLote entrada(m_c, QStringLiteral("TbEntrada"), colunas("CdEntrada,DtEntrada,CdEntradaStatus"));
    InsercaoEmLote produtos(m_c, QStringLiteral("TbEntradaProduto"), colunas("CdEntrada,CdProduto,QtEntrada"));
    for (int cd = 1; cd <= 20; ++cd) {
        entrada.Linha({cd, m_a.hoje.addDays(-(90 - cd * 90 / 20)), cd >= 19 ? 1 : 2});
        QSet<qint64> nesta;
        for (int j = m_s.entre(3, 10); j > 0; --j) {
            const Produto &p = produto(sortearComPicking());
            if (!nesta.contains(p.codigo)) {
                nesta.insert(p.codigo);
                produtos.Linha({cd, p.codigo, p.embalagem * m_s.entre(5, 50)});
            }
        }
    }
    entrada.Enviar();
    produtos.Enviar();
}

// A few empty pallet addresses are blocked.
void Movimento::bloquearEnderecos()
{
    Comando bloquear(m_c, QStringLiteral("update tbEndereco set Status = 1 where nmEndereco = :e"));
    int bloqueados = 0;
    for (size_t e = m_a.enderecos.size(); e-- > 0 && bloqueados < 5;) {
        if (m_a.enderecos[e].tipo != Pallet || !m_porEndereco.value(static_cast<int>(e)).empty())
            continue;
        bloquear.Bind(QStringLiteral("e"), m_a.enderecos[e].codigo);
        bloquear.Executar();
        ++bloqueados;
    }
}

void CarregarMovimento(Conexao &conexao, Armazem &armazem)
{
    Movimento(conexao, armazem).Carregar();
}

}
