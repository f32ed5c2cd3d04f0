#pragma once

#include "DadosDemo_Interno.h"

#include <QSet>

#include <map>
#include <utility>
#include <vector>

namespace DadosDemo::Interno {

// What happened in the demo warehouse (CarregarMovimento): shipping orders (some short-served,
// some cancelled, some still in progress), receipts, stock in the waiting area, segregated and
// negative stock, reservations, inventories in every status with their counts and
// adjustments, check-lists and the change history. Not part of the schema library's
// interface. Split by concern: DadosDemo_Movimento.cpp (negative and special stock,
// shipping orders, receipts, blocked addresses), DadosDemo_Movimento_Inventarios.cpp
// (inventories, the change history) and DadosDemo_Movimento_CheckLists.cpp.
class Movimento
{
public:
    Movimento(Conexao &c, Armazem &a);
    void Carregar();

private:
    // The columns of a bulk insert, from "a,b,c".
    static QStringList colunas(const char *lista) { return QString::fromLatin1(lista).split(u','); }
    static QVariant dataOuNulo(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); }
    static QDateTime em(const QDate &dia, int hora, int minuto) { return QDateTime(dia, QTime(hora, minuto)); }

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
    Posicao &posicaoDePicking(int prod);

    // Picking positions that went below zero (found by the daily inventory's analysis).
    void estoqueNegativo();

    // Waiting area, segregated stock (reasons 1 and 4), reservations, cross docking, dispatch.
    void estoqueEspecial();
    void expedicao();
    void recebimentos();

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

    Item itemDe(const Posicao &pos) const;

    // A finished inventory: the stock lying there now is what was counted; before it, the
    // stock differed by the adjustment.
    void contarFinalizado(Inventario &inv, const std::vector<int> &posicoes);
    void inventarios();

    // Stock that was at the scope before and is gone now: one position never counted (closed
    // at finishing) and one counted as zero.
    void acrescentarItensQueSairam(Inventario &inv, const std::vector<int> &posicoes);
    void gravarInventarios(const std::vector<Inventario> &lista);

    // --- check-lists, written as the daily inventory writes them

    int novoCheckList(const QDate &data, const QString &tipo, int usuario, int status);
    void linhasPorEndereco(int checkList, const std::vector<int> &enderecos);
    void linhasPorProduto(int checkList, const std::vector<qint64> &produtos);

    // Counts the first `quantas` lines; every third counted line differs from the stock.
    void conferir(int checkList, int quantas, int usuario, const QDateTime &quando);
    void checkLists();

    // A few empty pallet addresses are blocked.
    void bloquearEnderecos();
};

}
