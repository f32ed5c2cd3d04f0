#pragma once

#include "ResultSet.h"
#include "TEnderecoRua.h"
#include "TEnderecoSetor.h"
#include "TEnderecoTipo.h"
#include "TPadrao.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

class THistorico;

// Conditions of the available-address list of the inventory workbench: every part is
// optional and composed from fixed fragments with bound values.
struct FiltroEnderecoResumida
{
    enum class Paridade { Todos, Par, Impar };
    enum class Exclusao { Nenhuma, NaoCancelados, EmContagem };

    // Leaves out addresses already in an inventory of this date (NaoCancelados: of any
    // status but cancelled; EmContagem: only of inventories in counting).
    Exclusao exclusao = Exclusao::Nenhuma;
    QDate data;
    // Parity of the number formed by the characters nivelInicial..nivelFinal (1-based) of
    // the address code; Todos or a level of 0 ignores it.
    Paridade paridade = Paridade::Todos;
    int nivelInicial = 0;
    int nivelFinal = 0;
    // Address code range, compared as text; blank bounds are open.
    QString enderecoInicial;
    QString enderecoFinal;
};

// A storage address: one slot of the warehouse (picking position or pallet position).
class TEndereco : public TPadrao
{
public:
    static inline const QString AreaEspera = QStringLiteral("99999999");
    static inline const QString Segregado = QStringLiteral("88888888");

    TEndereco();
    TEndereco(int pCodigo, QString pEndereco, int pVolume, bool pStatus);

    int Codigo = 0;
    QString Endereco;      // the address code
    TEnderecoRua Rua;
    TEnderecoSetor Setor;
    TEnderecoTipo Tipo;
    int Volume = 0;
    bool Status = false;   // true = blocked

    // --- reading one address (the caller owns the result)

    // By code, or by exact name (quotes removed, at most 20 characters). Throws
    // "Endereço não encontrado!".
    static std::unique_ptr<TEndereco> PegarEndereco(int pCodigo, const QString &pNome = QString());
    // By a LIKE pattern on the name. Throws "Endereço(<pNome>) não encontrado!".
    static std::unique_ptr<TEndereco> PegarEnderecoNome(const QString &pNome);
    // True when NO address has the code or the name.
    static bool SearchEndereco(int pCodigo, const QString &pNome);

    // --- searches: the columns of vEndereco unless said otherwise

    static ResultSet Pesquisar(const QString &pNome);
    static ResultSet Pesquisar(int pCdEndereco, int pCdSetor, const QString &pNome, const QString &pSetor);
    // cdEndereco ... nmEnderecoTipo (without Status and Volume) of one sector.
    static ResultSet PesquisarSetor(int pCdEndereco, int pSetor, const QString &pEndereco);
    // CdEndereco, NmEndereco, CdEnderecoSetor, NmEnderecoSetor, NmEnderecoTipo, Estoque of
    // the usable addresses, ordered by name.
    static ResultSet ListarEnderecoResumida(const FiltroEnderecoResumida &Filtro, bool FiltarSemEstoque);
    // CdEndereco, nmEndereco, cdProduto, nmProduto, Volume, Mascara, Status, nmEnderecoTipo,
    // nmEnderecoSetor, Estoque; one row per product whose picking address it is. pTipo 1 or
    // 2: that type, 3 or more: every lower type; pStatus 3: any; pPickUse 'T' all, 'O'
    // picking addresses of a product, 'D' the others; pFilterSector empty: every sector.
    static ResultSet ListarEnderecos(QString pEndInicial, QString pEndFinal, int pTipo, int pStatus,
                                     const QList<int> &pFilterSector, const QString &pPickUse);
    // nmEndereco, nmEnderecoSetor, cdProduto, nmProduto, Status, estoque, "Volume m3".
    // pStatus 1: free picking addresses, 2: occupied ones, other: all.
    static ResultSet ListarEnderecamento(QString pCodigoSetor, int pStatus);
    // CdEndereco, NmEndereco, NmEnderecoSetor, CdProduto, NmProduto, Status, Estoque.
    static ResultSet AnaliseUsoPicking(QString pCodigoSetor, int pPeriodoInativo);
    // NmEndereco, nmEnderecoSetor, NmEnderecoTIpo, CdProduto, NmProduto, Status, Estoque.
    // pSituacao "O": occupied, "D": free, other: all; blank bounds are open.
    static ResultSet GetEnderecoOcupacao(const QList<int> &pCodigoSetor, const QString &pSituacao,
                                         const QString &pEnderecoInicial, const QString &PEnderecoFinal);
    // CdEnderecoTipo, NmEnderecoTipo, TotEnd (usable addresses), Usage (of those, with
    // stock), PercUsage, Estoque, per address type with at least one occupied address;
    // the waiting area is left out.
    static ResultSet MapeamentoCD();
    static bool IsEnderecoControleSNGPC(const QString &nmEndereco);

    // --- display

    // The address through the mask; a blank mask reads the mask of the address's type.
    static QString FormatarEndereco(const QString &pEndereco, const QString &pMascara);
    QString EnderecoFormatado(const QString &pMascara) const;

    // --- writing

    void Salvar(THistorico &pHistorico);
    static void SalvarCreateEnd(const QString &pLocalizacao, int pRua, int pSetor);
    static void UpdateSetor(const QString &pNmEndereco, int pCdEnderecoSetor);
    static void BlockAddress(int pCodigo, THistorico &pHistorico);
    static void Excluir(int pCodigo, THistorico &pHistorico);
};
