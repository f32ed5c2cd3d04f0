// What happened in the demo warehouse: shipping orders (some short-served, some cancelled,
// some still in progress), receipts, stock in the waiting area, segregated and negative
// stock, reservations, inventories in every status with their counts and adjustments,
// check-lists and the change history.
#include "DadosDemo_Interno.h"

#include "Conexao.h"
#include "Erro.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <map>

namespace DadosDemo::Interno {

namespace {

constexpr quint64 SementeMovimento = 77031;
const QString Estacao = QStringLiteral("ESTOQUE-01");
const QString ModuloInventario = QStringLiteral("Inventário");
const QString Versao = QStringLiteral("1.0.0.1");
const QStringList Contadores = {QStringLiteral("MARIA SILVA"), QStringLiteral("ANA COSTA"), UsuarioAdmin};

QStringList colunas(const char *lista) { return QString::fromLatin1(lista).split(u','); }
QVariant dataOuNulo(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }
QDateTime em(const QDate &dia, int hora, int minuto) { return QDateTime(dia, QTime(hora, minuto)); }

class Movimento
{
public:
    Movimento(Conexao &c, Armazem &a) : m_c(c), m_a(a), m_s(SementeMovimento)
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

    void Carregar()
    {
        estoqueNegativo();
        estoqueEspecial();
        expedicao();
        recebimentos();
        bloquearEnderecos();
        inventarios();
        checkLists();
    }

private:
    Conexao &m_c;
    Armazem &m_a;
    Sorteio m_s;
    QHash<int, std::vector<int>> m_porEndereco;
    QHash<int, std::vector<int>> m_porProduto;
    std::vector<int> m_comPicking;
    QSet<int> m_reservados; // products kept out of the inventories (negative stock)
    std::map<std::pair<qint64, int>, int> m_segregadoInventario; // (product, reason) -> quantity

    const Produto &produto(int i) const { return m_a.produtos[static_cast<size_t>(i)]; }
    const Lote &lote(int i) const { return m_a.lotes[static_cast<size_t>(i)]; }
    const Endereco &endereco(int i) const { return m_a.enderecos[static_cast<size_t>(i)]; }
    int cdEndereco(int i) const { return m_a.cdEndereco.value(endereco(i).codigo); }
    int sortearComPicking() { return m_comPicking[static_cast<size_t>(m_s.entre(0, static_cast<int>(m_comPicking.size()) - 1))]; }
    Posicao &posicaoDePicking(int prod)
    {
        for (int i : m_porProduto.value(prod))
            if (m_a.posicoes[static_cast<size_t>(i)].endereco == produto(prod).picking)
                return m_a.posicoes[static_cast<size_t>(i)];
        throw Erro(QStringLiteral("Produto %1 sem posição de picking.").arg(produto(prod).codigo));
    }

    // Picking positions that went below zero (found by the daily inventory's analysis).
    void estoqueNegativo()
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
    void estoqueEspecial()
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

    void expedicao()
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

    void recebimentos()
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

    // --- inventories

    struct Item
    {
        qint64 produto = 0;
        QString localizacao;
        QString lote = QStringLiteral("");
        QDate fabricacao, vencimento;
        int estoque = 0;           // stock when the item was created
        std::vector<int> contagens; // in order; empty when never counted
        int status = 1;
        QVariant motivo;
    };

    struct Inventario
    {
        int codigo = 0;
        QDate data;
        int tipo = 2;
        int status = 0;
        QString usuario;
        QDateTime inicio, termino;
        QString motivoCancelamento;
        QStringList enderecos;
        std::vector<qint64> produtos;
        std::vector<Item> itens;
    };

    Item itemDe(const Posicao &pos) const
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
    void contarFinalizado(Inventario &inv, const std::vector<int> &posicoes)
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

    void inventarios()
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
    void acrescentarItensQueSairam(Inventario &inv, const std::vector<int> &posicoes)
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

    void gravarInventarios(const std::vector<Inventario> &lista)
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

    // --- check-lists, written as the daily inventory writes them

    int novoCheckList(const QDate &data, const QString &tipo, int usuario, int status)
    {
        m_c.Executar(QStringLiteral("insert into TbEstoqueCheckList (Data, Tipo, CdUsuario, Status) values (:d, :t, :u, :s)"),
                     {{"d", data}, {"t", tipo}, {"u", usuario}, {"s", status}});
        return m_c.Escalar(QStringLiteral("select max(IdCheckList) from TbEstoqueCheckList")).toInt();
    }

    void linhasPorEndereco(int checkList, const std::vector<int> &enderecos)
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

    void linhasPorProduto(int checkList, const std::vector<qint64> &produtos)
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
    void conferir(int checkList, int quantas, int usuario, const QDateTime &quando)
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

    void checkLists()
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

    // A few empty pallet addresses are blocked.
    void bloquearEnderecos()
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
};

}

void CarregarMovimento(Conexao &conexao, Armazem &armazem)
{
    Movimento(conexao, armazem).Carregar();
}

}
