/*
 * Maintains divergence reasons in TbHistoricoDivergencia and links them to inventory counts. Reads
 * and the duplicate check use the segunda connection. Salvar and Excluir write through principal,
 * with a THistorico row in the same transaction. SaveMotivo updates InventarioContagemFinal
 * through segunda. PegarHistoricoDivergencia returns an empty object when nothing matches, and
 * Salvar then treats that object as new because its Codigo is 0.
 */
#include "THistoricoDivergencia.h"

#include "ApoioCadastro.h"
#include "Erro.h"
#include "Log.h"
#include "THistorico.h"

using namespace ApoioCadastro;
using Banco::principal;
using Banco::segunda;

namespace {
const TPadrao &padrao()
{
    static const TPadrao p(QStringLiteral("THistoricoDivergencia"));
    return p;
}

// Maximum text length: Salvar rejects longer text, and Pesquisar cuts its search text to this
// length.
constexpr int TamanhoHistorico = 80;
}

THistoricoDivergencia::THistoricoDivergencia()
    : TPadrao(QStringLiteral("THistoricoDivergencia"))
{
}

QString THistoricoDivergencia::Situacao(bool pStatus) { return pStatus ? QStringLiteral("Ativo") : QStringLiteral("Inativo"); }

ResultSet THistoricoDivergencia::Pesquisar(qint64 pCodigo, const QString &pHistorico)
{
    Conexao &c = segunda();
    // Rows match either by exact code or by the text pattern, so one call can return rows found
    // both ways.
    return c.Abrir(QStringLiteral("select CdHistorico, Historico, Status from TbHistoricoDivergencia\n"
                                  "where CdHistorico = :pCdHistorico or ")
                       + c.dialeto().likeSemCaixa(QStringLiteral("Historico"), QStringLiteral(":pHistorico"))
                       + QStringLiteral("\norder by CdHistorico"),
                   {{"pCdHistorico", pCodigo}, {"pHistorico", pHistorico.left(TamanhoHistorico)}});
}

std::unique_ptr<THistoricoDivergencia> THistoricoDivergencia::PegarHistoricoDivergencia(qint64 pCodigo, const QString &pHistorico)
{
    const ResultSet rs = Pesquisar(pCodigo, pHistorico);
    auto h = std::make_unique<THistoricoDivergencia>();
    // Only the first row is read, and Status is true only for a stored 1.
    if (!rs.IsEmpty()) {
        h->Codigo = rs.AsInt64(QStringLiteral("CdHistorico"));
        h->Historico = rs.AsString(QStringLiteral("Historico"));
        h->Status = rs.AsInteger(QStringLiteral("Status")) == 1;
    }
    return h;
}

void THistoricoDivergencia::Salvar(THistorico &pHistorico)
{
    if (Historico.trimmed().isEmpty())
        LogErro(QStringLiteral("Histórico!"));
    if (Historico.size() > TamanhoHistorico)
        LogErro(QStringLiteral("O Histórico pode ter no máximo 80 caracteres."));
    // The same text (without regard to case) in another reason; compared exactly, so that
    // "%" or "_" in a text are plain characters.
    qint64 mesmoTexto = 0;
    try {
        // The reason's own code is excluded, so saving an unchanged reason is not a duplicate.
        // Escalar is given 0 for no row, and only a positive code counts.
        mesmoTexto = segunda()
                         .Escalar(QStringLiteral("select CdHistorico from TbHistoricoDivergencia\n"
                                                 "where lower(Historico) = lower(:pHistorico) and CdHistorico <> :pCdHistorico\n"
                                                 "order by CdHistorico"),
                                  {{"pHistorico", Historico}, {"pCdHistorico", Codigo}}, 0)
                         .toLongLong();
    } catch (const std::exception &e) {
        // A failed duplicate lookup does not stop the save.
        LogWarn(padrao().Prefixo() + QStringLiteral("Busca de histórico repetido falhou: ") + mensagemDe(e));
    }
    if (mesmoTexto > 0)
        LogErro(QStringLiteral("Histórico de Divergência já cadastrado..."));
    // The reason and its history row are written in one transaction on the connection that
    // holds the history, so that neither is stored without the other.
    Conexao &c = principal();
    const bool novo = Codigo == 0;
    qint64 codigo = Codigo;
    try {
        c.ExecutarRepetindo([&] {
            // Reset at each attempt, because the insert path overwrites it with the next code.
            codigo = Codigo;
            Transacao t(c);
            const Parametros valores{{"pHistorico", Historico}, {"pStatus", Status ? 1 : 0}};
            if (novo) {
                c.ReservarChaves();
                // The next code is the highest existing code plus one, or 1 for an empty table.
                codigo = c.Escalar(QStringLiteral("select coalesce(Max(CdHistorico), 0) + 1 from TbHistoricoDivergencia")).toLongLong();
                c.Executar(QStringLiteral("insert into TbHistoricoDivergencia (CdHistorico, Historico, Status)\n"
                                          "values (:pCdHistorico, :pHistorico, :pStatus)"),
                           {{"pCdHistorico", codigo}, valores[0], valores[1]});
            } else {
                const int alterados = c.ExecutarContando(QStringLiteral("update TbHistoricoDivergencia set Historico = :pHistorico,\n"
                                                                        "  Status = :pStatus\n"
                                                                        "where CdHistorico = :pCdHistorico"),
                                                         {{"pCdHistorico", codigo}, valores[0], valores[1]});
                // An update that touches no row is thrown as an error, so the history row and
                // Commit are both skipped for that attempt.
                if (alterados == 0)
                    throw Erro(QStringLiteral("Histórico de Divergência não encontrado!"));
            }
            pHistorico.Observacao = novo ? QStringLiteral("Inclusão de Novo Historico de Divergência")
                                         : QStringLiteral("Alteração de Historico de Divergência");
            pHistorico.CodigoRegistro = codigo;
            pHistorico.Salvar();
            t.Commit();
        });
        // Set only after the block finishes, so a failed insert leaves Codigo at 0.
        Codigo = codigo;
    } catch (const std::exception &e) {
        LogErro(mensagemDe(e));
    }
}

void THistoricoDivergencia::Excluir(qint64 pCodigo, THistorico &pHistorico)
{
    Conexao &c = principal();
    try {
        // The use check and the delete run inside one transaction. A reason in use is thrown, and
        // the catch below replaces it with the general refusal.
        Transacao t(c);
        // A reason stored against an inventory item stays.
        const int emUso = c.Escalar(QStringLiteral("select count(*) from InventarioContagemFinal where CdHistorico = :pCdHistorico"),
                                    {{"pCdHistorico", pCodigo}})
                              .toInt();
        if (emUso > 0)
            throw Erro(QStringLiteral("Histórico em uso."));
        c.Executar(QStringLiteral("delete from TbHistoricoDivergencia where CdHistorico = :pCdHistorico"), {{"pCdHistorico", pCodigo}});
        pHistorico.CodigoRegistro = pCodigo;
        pHistorico.Observacao = QStringLiteral("Exclusão de Histórico de Divergência");
        pHistorico.Salvar();
        t.Commit();
    } catch (const std::exception &e) {
        LogError(padrao().Prefixo() + QStringLiteral("Exclusão recusada: ") + mensagemDe(e));
        falhar(padrao(), QStringLiteral("Operação inválida! Exclusão não permitida deste Histórico."),
               QStringLiteral("Operação inválida!\nExclusão não permitida deste Histórico."));
    }
}

// Sets the reason of one inventory item by its item code. An item code that matches no row changes
// nothing, and any exception goes to falhar with its own text.
void THistoricoDivergencia::SaveMotivo(int pCodItem, int pCdHistorico)
{
    Conexao &c = segunda();
    try {
        Transacao t(c);
        c.Executar(QStringLiteral("update InventarioContagemFinal set CdHistorico = :pCdHistorico where CodInventarioItem = :pCodItem"),
                   {{"pCodItem", pCodItem}, {"pCdHistorico", pCdHistorico}});
        t.Commit();
    } catch (const std::exception &e) {
        falhar(padrao(), mensagemDe(e));
    }
}
