#pragma once

#include <QString>

#include <optional>

class Conexao;
class Erro;
class SqlDialect;
class TPadrao;

// Helpers shared by the TInventario_*.cpp files; not part of the class's interface.
namespace InventarioInterno {

// The class's logger and error helper ("[TInventario] ").
const TPadrao &padrao();


// Statement giving an inventory (:pCodInventario) still in statusAtual its start: Inicio =
// now and the start totals over the stock of its addresses (or of its products when
// escopoProduto). An inventory without scope rows of that kind is left as it is.
QString SqlTotaisIniciais(const SqlDialect &dialeto, bool escopoProduto, int statusAtual);

// The status statement of AlterarStatus on the given connection (inside the caller's
// transaction): status 1 also sets Inicio while the inventory is still open.
void GravarStatus(Conexao &conexao, int codInventario, int status);

// Throws a caught failure of a TInventario operation again, of the same kind (a database
// failure stays an ErroBanco): logged and thrown with "[TInventario] " in
// front, unless it already carries it.
[[noreturn]] void RelancarComPrefixo(const Erro &erro);

// Empty text as stored in the item tables: '' (never NULL), so that items are found again by
// equal address and lot.
QString NaoNulo(const QString &texto);

// A table written in bulk earlier in the transaction and read back by its next statements:
// its statistics may still describe it as empty (taken, say, while an earlier attempt's rows
// were dead), and the server would then join it row by row. With pLinhasGravadas at or
// above a thousand they are refreshed, counting the transaction's own rows.
void AtualizarEstatisticas(Conexao &conexao, const QString &tabela, int linhasGravadas);
// Counting writes the item and count tables in many small transactions, faster than the
// server samples them on its own: what reads a whole inventory back inside its transaction
// (finishing, resolving moved stock) refreshes their statistics first, or a plan made on old
// figures probes an index once per item instead of hashing.
void AtualizarEstatisticasDaContagem(Conexao &conexao);
// Only the counting tables whose statistics lag behind (a tenth of their rows or more written
// since the last refresh, or none taken): cheap when they are current. For reads of a whole
// inventory, whose rows the old figures would not show: the server would probe an index
// once per item instead of hashing.
void AtualizarEstatisticasDefasadasDaContagem(Conexao &conexao);

// Kind and status of an inventory as stored.
struct SituacaoInventario
{
    int Tipo = 0;
    int Status = 0;
};

// "Inventário <code> não encontrado.": the one text for an inventory code that names none.
QString TextoNaoEncontrado(int codInventario);

// Reads kind and status of the inventory (inside the caller's transaction): none when the
// code names no inventory; LerSituacao raises TextoNaoEncontrado then.
std::optional<SituacaoInventario> ProcurarSituacao(Conexao &conexao, int codInventario);
SituacaoInventario LerSituacao(Conexao &conexao, int codInventario);

// Kind and status of an inventory that may receive counts (status 0 or 1); a clear error
// otherwise.
SituacaoInventario SituacaoParaContagem(Conexao &conexao, int codInventario);

}
