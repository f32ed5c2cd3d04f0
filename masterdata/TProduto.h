#pragma once

#include "ResultSet.h"
#include "TEndereco.h"
#include "TFabricante.h"
#include "TPadrao.h"
#include "TProdutoControle.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class THistorico;

// A product kept in the warehouse, found by its code or by one of its bar codes.
//
// Split by concern: TProduto.cpp (picking addresses, checks and saving),
// TProduto_Consultas.cpp (lookups), TProduto_Listas.cpp (search lists, lots and stock
// addresses), TProduto_Relatorios.cpp (the lists behind reports).
class TProduto : public TPadrao
{
public:
    TProduto();
    ~TProduto() override;

    qint64 Codigo = 0;
    QString Nome;
    int Embalagem = 0;
    int Altura = 0;
    int Largura = 0;
    int Comprimento = 0;
    int Peso = 0;
    bool Liquido = false;
    int EstoqueMinimo = 0;
    int EstoqueMaximo = 0;
    int QtdEstoque = 0;        // loaded by PegarCadastro only
    int QtdCrosDocking = 0;    // loaded by PegarCadastro only
    int ValidadeMinimaEntrada = 0;
    QDateTime DataValidadeMinimaEntrada;
    int ValidadeMinimaSaida = 0;
    QDateTime DataValidadeMinimaSaida;
    QString EAN;               // main bar code
    int QtdEAN = 1;            // units the looked-up bar code stands for
    bool SNGPC = false;

    qint64 Volume() const { return FVolume; } // Altura x Largura x Comprimento, set when saving
    int QtdEstoqueGeral() const { return QtdEstoque + QtdCrosDocking; }

    TFabricante &Fabricante() { return FFabricante; }
    const TFabricante &Fabricante() const { return FFabricante; }
    TProdutoControle &Controle() { return FControle; }
    const TProdutoControle &Controle() const { return FControle; }

    // The picking address, loaded on first read; null when the product has none.
    TEndereco *Endereco();
    // Replaces the picking address (null: none); the code follows.
    void SetEndereco(std::unique_ptr<TEndereco> pEndereco);
    int CodigoEndereco() const { return FCodigoEndereco; }
    void SetCodigoEndereco(int pCodigo);
    // The picking address as loaded from the database.
    TEndereco *GetEnderecoAntigo();
    void SetEnderecoAntigo(std::unique_ptr<TEndereco> pEndereco);
    int CodigoEnderecoAntigo() const { return FCodigoEnderecoAntigo; }

    // --- lookups (the caller owns the result)

    // By code or bar code (leading zeros ignored on both sides). Throws "Produto não encontrado!".
    static std::unique_ptr<TProduto> PegarProduto(const QString &pCodigo);
    // The full record with its stock totals.
    static std::unique_ptr<TProduto> PegarCadastro(const QString &pCodigo);
    // Code, name and bar-code quantity only (exact bar code).
    static std::unique_ptr<TProduto> PegarProdutoConferencia(const QString &pCodigo);
    // Code of the product found, 0 when none.
    static qint64 ProductFound(const QString &pCodigo);

    // --- lists

    static ResultSet Pesquisar(const QString &pCodigo, const QString &pNome, const QString &pEndereco);
    // Filter rows nmCampo, vlCampo1, vlCampo2 (see the cpp for the names).
    static ResultSet PesquisarCadastro(const ResultSet &pFiltros);
    static ResultSet ListarLotes(qint64 pCodigo);
    static ResultSet ListarLotesEstoque(qint64 pCodigo);
    // Stock by address and lot, with the computed display column Endereco.
    static ResultSet ListarEnderecos(qint64 pCodigo);
    // Dates as dd/mm/yyyy; a bad date throws "Data Inicial inválida!" / "Data Final inválida!".
    static ResultSet ListarVincendos(QString pCodigoSetor, const QString &pDataInicial, const QString &pDataFinal);
    static ResultSet ListarProdutoSemMovimentacao(QString pCodigoSetor, const QString &pDataInicial,
                                                  const QString &pDataFinal);
    static ResultSet RelatorioEstoqueGeral(QString pCodigo);
    // pCdProduto 0: every product; pCdProdutoControle 0: every control type; pSetores empty:
    // every sector (of the picking address); pOrdem <> 0 orders by name, 0 by code.
    static ResultSet ListarEan(qint64 pCdProduto, int pCdProdutoControle, const QList<int> &pSetores, int pOrdem);
    static bool DesvincularPicking(qint64 pCdProduto);

    // --- this product

    qint64 CalcularVolume(int pAltura, int pLargura, int pComprimento) const;
    int EstoqueDisponivel() const;
    ResultSet ListarSaidas(int pCodigoEstacao) const;
    void Salvar(THistorico &pHistorico);

    // Display of an address by kind ("flowrack" / "pallet"; blank: read from the older
    // tables), with the reserved prefixes 77, 88 and 99.
    static QString FormatarEnderecoPorTipo(const QString &pEndereco, QString pTipo);

private:
    void Validar();

    qint64 FVolume = 0;
    TFabricante FFabricante;
    TProdutoControle FControle;
    int FCodigoEndereco = 0;
    std::unique_ptr<TEndereco> FEndereco;
    int FCodigoEnderecoAntigo = 0;
    std::unique_ptr<TEndereco> FEnderecoAntigo;
};
