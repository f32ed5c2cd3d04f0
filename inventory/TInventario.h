#pragma once

#include "ResultSet.h"
#include "TDmCadastroGeral.h"
#include "TPadrao.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class Conexao;
class THistorico;

// What a save of the workbench writes as the scope of an inventory.
struct EscopoInventario
{
    QList<qint64> Produtos;  // kind 1, in list order
    QStringList Enderecos;   // kind 2, address names in list order
    // Daily inventory: the scope rows are added afterwards by the daily post-step, so the
    // lists are neither checked nor written here (Tipo is then the stored kind, 1 or 2).
    bool Diario = false;
};

// One pending count of the count entry (or one line of SalvaContagemProd's table).
struct ContagemPendente
{
    qint64 CodProduto = 0;    // 0 for an address counted empty
    QString Localizacao;      // empty for a product counted without address
    QString Lote;             // empty when the product has no lot
    QDate DtFabricacao;       // ignored (stored NULL) when the lot is empty
    QDate DtVencimento;
    int QtdEstoque = 0;
    int QtdContagem = 0;
};

// Criteria of the inventory search window.
using CriterioPesquisaInventario = TDmCadastroGeral::CriterioInventario;

// One inventory: header fields, life cycle and the class operations over the inventory
// tables. Items are never held here: they are always read as result sets.
class TInventario : public TPadrao
{
public:
    TInventario();

    int Codigo = 0; // 0 for an inventory not stored yet
    QDate Data;
    QDateTime Inicio;
    QDateTime Termino;
    int Tipo = 0;   // kind code (InventarioCodigos.h)
    int Status = 0; // inventory status code
    QString MotivoCancelamento;
    int QtdPrdIniInv = 0;
    int QtdUnIniInv = 0;
    int QtdPrdIniEst = 0;
    int QtdUnIniEst = 0;
    int QtdPrdFinInv = 0;
    int QtdUnFinInv = 0;
    int QtdPrdFinEst = 0;
    int QtdUnFinEst = 0;
    QString Usuario; // name of the creating user (only the name of the user record is used)

    // ---------------------------------------------------------------- record and life cycle

    // Records the history of the record (inclusion / cancellation / change); for a new
    // inventory also sets Inicio and the start totals. Returns the code of the new inventory
    // (the window announces it with MensagemNovoInventario), 0 for an existing one.
    int Salvar(THistorico &pHistorico);
    // Sets the stored status of Codigo; status 1 also sets Inicio when the inventory was open.
    void AlterarStatus(int pStatus);
    // Deletes the header and the scope of an inventory that has no items, with history.
    static void Excluir(int pCodigo, THistorico &pHistorico);
    // The stored inventory (Codigo 0 when there is none). The caller owns it.
    static std::unique_ptr<TInventario> PegarInventario(int pCodigo);
    // Inventories with progress figures: CodInventario, Data, CodTipo, DefTipo, Status,
    // DefStatus, Inicio, Termino, MotivoCancelamento, QtdProdIniInv, QtdUnidIniInv,
    // QtdProdIniEst, QtdProdFinInv, QtdUnidFinInv, QtdProdFinEst, QtdUnidFinEst, Usuario,
    // TReg, TParcial, TCompl. Empty pTipo = every kind, empty pStatus = open ones (0 and 1),
    // empty pData = every date (else dd/MM/yyyy).
    static ResultSet ListarInventario(const QString &pTipo, const QString &pStatus, const QString &pData);
    // "Novo Inventário Criado. Código: " + code.
    static QString MensagemNovoInventario(int pCodigo);
    // "Inventário " + code + ", gerado com sucesso!!!": an inventory generated from a check-list.
    static QString MensagemInventarioGerado(int pCodigo);

    // ---------------------------------------------------------------- scope (workbench save)

    // Validates and writes the header and the scope in one transaction: a new inventory
    // (Codigo 0) gets the highest code + 1, an existing open one gets its date and kind
    // updated and its scope rewritten. Status 3 is refused: cancelling is
    // FinalizacaoInventario::Cancelar.
    // Kind 0 takes every active address; kind 1 also returns the products' segregated stock
    // (reasons 1 and 4) to normal stock. Removing addresses from the scope is this same save
    // with the shorter list. Returns the inventory's code.
    int SalvarEscopo(const EscopoInventario &pEscopo);
    int SalvarEscopo(Conexao &pConexao, const EscopoInventario &pEscopo);
    // The validation of SalvarEscopo alone: the message of the last failing check, or "".
    QString ValidarEscopo(const EscopoInventario &pEscopo) const;

    // ---------------------------------------------------------------- counting

    // Stores one count per line of the table (from its current row to its end) for product
    // pCodproduto with the count rule (clearing divergence reasons), then moves the
    // inventory to status 1; one transaction. Lines: NmEndereco, Lote, DtFabricacao,
    // DtVencimento, QtdEstoque, QtdContagem.
    void SalvaContagemProd(qint64 pCodproduto, const QString &vUsuario, ResultSet &vQryContagem);
    // The count batch of the count entry: moves an open inventory to status 1 with Inicio and
    // the start totals, then stores every pending count with the count rule (divergence
    // reasons kept); one transaction, nothing kept on any error. Answers, line by line,
    // whether the line's item is closed once the batch is stored.
    static std::vector<bool> SalvarContagens(int pCodInventario, const std::vector<ContagemPendente> &pContagens,
                                             const QString &pUsuario);
    static std::vector<bool> SalvarContagens(Conexao &pConexao, int pCodInventario,
                                             const std::vector<ContagemPendente> &pContagens, const QString &pUsuario);
    // Counts of one item: NumeroContagem, QtdContagem, DataHora, Usuario, CodInventario,
    // CodProduto, Produto, Fabricante, Localizacao, Lote, DtFabricacao, DtVencimento, QtdEstoque.
    static ResultSet PegarContagemItem(int pCodInvItem);
    // Reopens every lot of the product at the address (item status 1), with history.
    static void ReAbrircontagemitem(int pCodInventario, const QString &pLocalizacao, qint64 pCodProduto,
                                    THistorico &pHistorico);
    // Deletes the items and counts of a scope entry (product for kind 1, else address), with history.
    static void RecontarItemInventario(int pCodInventario, const QString &pLocalizacao, qint64 pCodProduto,
                                       THistorico &pHistorico);
    // As RecontarItemInventario, and also deletes the scope row.
    static void RemoverItemInventario(int pCodInventario, qint64 pCodProduto, const QString &pLocalizacao,
                                      THistorico &pHistorico);
    // Every column of InventarioItem for the lots of a product at an address.
    static ResultSet GetLoteContagem(int pCodInventario, qint64 pCodProduto, const QString &pLocalizacao);

    // ---------------------------------------------------------------- search and count-entry lookups

    // Inventories of kind pTipoInventario: CodInventario, Data, Inicio, Termino,
    // CodTipoInventario, TipoInventario, CodStatus, Status, MotivoCancelamento, Usuario.
    // Codigo: pTexto a non-zero integer = that code, "%" or empty = every code; Data: pData;
    // Status: pStatus; Usuario: names starting with pTexto.
    static ResultSet PesquisarInventario(CriterioPesquisaInventario pCriterio, const QString &pTexto,
                                         const QDate &pData, int pStatus, int pTipoInventario);
    // Product by typed code (pCodigo) or bar code (pEan): cdProduto, NmProduto, nmFabricante, NmEndereco.
    static ResultSet PesquisarProdutoContagem(const QString &pCodigo, const QString &pEan);
    // Address and the lots of the product there: NmEndereco, Tipo, NmLote, dtFabricacao,
    // dtVencimento, QtdEstoque (one row with empty lot columns when there is no stock).
    static ResultSet PesquisarLocalizacaoContagem(const QString &pCodProduto, const QString &pLocalizacao);
    // Stock of the product's lots at the address for a new pending count: nmEndereco, Tipo,
    // NmLote, dtFabricacao, dtVencimento, qtdEstoque.
    static ResultSet PesquisarEstoqueContagem(const QString &pCodProduto, const QString &pLocalizacao);

    // ---------------------------------------------------------------- scope and item views

    // Localizacao, Tipo, TipoRep ("Pallet"/"Flowrack").
    static ResultSet PegarEnderecoInventario(int pCodigo);
    // Open part of a product scope: CodProduto, Produto, Fabricante, Localizacao.
    static ResultSet PegarProdutoInventario(int pCodigo);
    // Open part of an address scope: Localizacao, Tipo, TipoRep ("pallet"/"flowrack"), Status.
    static ResultSet PegarEnderecoInventarioContagem(int pCodigo);
    // Item list of an address scope: CodInventarioItem, CodProduto, Produto, Fabricante,
    // EndProduto, Localizacao, Tipo, Lote, DtFabricacao, DtVencimento, QtdEstoque, Status,
    // QtdContagem, NumeroContagem, DataHora, Usuario, Historico.
    static ResultSet PegarItensEndereco(int pCodigo);
    // Item list of a product scope, same columns as PegarItensEndereco.
    static ResultSet PegarItensProduto(int pCodigo);
    // Counted items: CodInventarioItem, Localizacao, CodProduto, Produto, Lote, DtVencimento,
    // QtdEstoque, QtdDiferenca.
    static ResultSet PegarItensGerencial(int pCodigo);

    // ---------------------------------------------------------------- divergence and adjustment analyses

    // Divergent items without reason: CodProduto, QtdEstoque, QtdContagem.
    static ResultSet CheckDivFinal(int pCodInventario);
    // Adjustment sums of one inventory: CodProduto, Produto, Fabricante, QtdInicial, QtdAjuste, QtdFinal.
    static ResultSet ExportarExcel(int pCodigo);
    // Counted lots whose expiry differs from the lot master: DtFabricacao, DtVencimento, CodProduto, Lote.
    static ResultSet InventarioLoteUpd(int pCodInventario);
    // Adjustment sums over a range of inventories of one kind (columns as ExportarExcel).
    static ResultSet RelAjusteInventario(int pCodInvIni, int pCodInvFin, int pTipoInv);
    // Items of finalized inventories: CodInventario, Data, Inicio, Termino, Status, TipoInventario,
    // CdProduto, Produto, Localizacao, TipoEndereco, QtdEstoque, QtdContagem. Empty values = no filter.
    static ResultSet InventarioResumo(const QDate &DtInicial, const QDate &DtFinal, std::optional<qint64> vProduto,
                                      std::optional<int> vTipo);

    // ---------------------------------------------------------------- check-lists

    // Data (dd/MM/yyyy), Tipo, CdUsuario, Status.
    static ResultSet GetCheckList(int pIdCheckList);
    // Lines of a check-list with product, lot, address and user.
    static ResultSet ConfChecklistProd(int pIdCheckList, const QString &pTipo);
    // Check-lists with progress figures (status, or 10 + highest status).
    static ResultSet ConfChecklist(int pStatus);
    // IdCheckListItem of the line with that lot and address.
    static ResultSet CheckListItem(int pIdCheckList, int pCdLote, int pCdEndereco);
    // Records the count of the line with that lot and address (a new line with expected stock
    // 0 when there is none) and moves the check-list to status 1. An invalid pDataHora means
    // now. Lines of a closed or cancelled check-list are refused. Returns true.
    static bool SaveCheckListProd(int pIdCheckList, qint64 pCdProduto, int pCdLote, int pCdEndereco, int pQtdContagem,
                                  int pCdUsuario, const QDateTime &pDataHora);
    // Counts the lines of a product (pCdProduto <> 0) or of an address (pCdEndereco <> 0) as
    // 0 and moves the check-list to status 1; refused as SaveCheckListProd. Returns true.
    static bool ZerarCheckListProd(int pIdCheckList, qint64 pCdProduto, int pCdEndereco, int pCdUsuario);
    // Status 2 for an open check-list (0 or 1). Returns true.
    static bool FinalizarCheckList(int pIdCheckList);
    // Closes an open check-list and creates, in the same transaction, an inventory (kind 1 for
    // 'P', else 2, status 0, today) of its products or addresses; pTpConferencia 'C' takes
    // only the lines somebody checked. Returns the new inventory's code; a failure raises
    // "Erro: Não foi possível gerar o inventário. " + a line break + the reason.
    static int GerarInventarioCheckList(int pIdCheckList, const QString &pTipo, const QString &pTpConferencia,
                                        const QString &pUsuario);
    // Products with the code or bar code, with their lots at the address, plus the product's
    // check-list lines unknown to ESTOQUE: CodProduto, Produto, Localizacao, CdEndereco, NmLote,
    // DtFabricacao, DtVencimento, QtdEstoque, QtdContagem.
    static ResultSet PesqProdCheckList(const QString &pCdProduto, const QString &pEan, const QString &pLocalizacao,
                                       int pIdCheckList);
    // Check-list lines: 0 / invalid dates = no filter; pTipo 0 not counted, 1 divergent,
    // 2 accurate, 3 all; pStatus 4 = every status.
    static ResultSet CheckListAnalise(int pIdCheckList, const QDate &pDataInicial, const QDate &pDataFinal,
                                      qint64 pCdProduto, int pTipo, int pStatus);

    // ---------------------------------------------------------------- handheld collector queries

    // Positions holding the product, except addresses where its item is closed: nmEndereco,
    // nmEnderecoTipo, Lote, QtdContagem (NULL).
    static ResultSet ListaEndColetor(int pCodInventario, qint64 pCdProduto);
    // Counted items (status 1 or 2) at the address: CodProduto, Produto, Lote, DtFabricacao,
    // DtVencimento, QtdEstoque, QtdContagem, Status.
    static ResultSet ListaProdColetor(int pCodInventario, const QString &pLocalizacao);
    // The address (whole name) with the product's lots there: NmEndereco, NmEnderecoTipo,
    // NmLote, dtFabricacao, dtVencimento, QtdEstoque; no row for an unknown address.
    static ResultSet PesqEndColetor(const QString &pCdProduto, const QString &pLocalizacao);
    // Products by code or bar code (leading zeros ignored) with their stock at the address, or
    // in the waiting area for "99999999": CodProduto, Produto, Localizacao, CdEndereco, NmLote,
    // DtFabricacao, dtVencimento, QtdEstoque.
    static ResultSet PesqProdColetor(const QString &pCdProduto, const QString &pEan, const QString &pLocalizacao,
                                     int pCodInventario);

    // ---------------------------------------------------------------- shortage and stock analyses
    // Sector lists are sector codes (empty = every sector); an empty type name = both types.
    // The three shortage analyses return candidate rows: CdProduto, NmProduto, CdEndereco,
    // NmEndereco, CdEnderecoSetor, NmEnderecoSetor, nmEnderecoTipo, QtFaltaTotal; both dates
    // of a period are required.

    // Products short-served in the period, at their own picking address (type not filtered).
    static ResultSet DiarioFaltas(const QDate &PdataInicial, const QDate &pDataFinal, const QString &pEnderecoTipo,
                                  const QList<int> &pSetor);
    // Addresses where picking fell short in the period, per product.
    static ResultSet GeograficoFaltas(const QDate &pdataInicial, const QDate &pDataFinal, const QString &pEnderecoTipo,
                                      const QList<int> &pSetor);
    // Positions below zero, summed per product and address (negative QtFaltaTotal).
    static ResultSet EstoqueNegativo(const QString &pEnderecoTipo, const QList<int> &pSetor);
    // Scope addresses of open inventories where no inventory has counted: CodInventario,
    // Localizacao, Mascara, NmEnderecoTipo.
    static ResultSet EnderecoPendente();
    // One row of figures (floating point): InvAberto, InvContag, Total, TotCont, Pendente,
    // Ok, Recontagem. Recontagem is what waits for a recount: geographic scope addresses
    // counted but not closed (never-counted addresses are Pendente, not Recontagem).
    static ResultSet AnaliseGeografico();
    // Today's counts per user in open geographic inventories: Usuario, Contagem, Sku.
    static ResultSet AnaliseGeograficoUsuario();
    // Stock summaries: sector codes filter (empty = all).
    static ResultSet EstoquePorLocalizacao(const QList<int> &pSetores);
    static ResultSet EstoquePorLote(const QList<int> &pSetores);
    static ResultSet EstoquePorProduto(const QList<int> &pSetores);

private:
    int FCodigoGravado = 0; // code given to a new inventory by SalvarEscopo
};
