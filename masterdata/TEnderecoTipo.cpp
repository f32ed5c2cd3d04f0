/*
 * Reads and writes address-type records in TbEnderecoTipo, and builds a SQL case expression that
 * names an address's kind. Lists and lookups use the segunda connection, while Salvar and Excluir
 * use principal and write a THistorico row before they commit. PegarEnderecoTipo builds its object
 * from the first row that Pesquisar returns. Salvar chooses between insert and update by whether
 * Codigo is 0.
 */
#include "TEnderecoTipo.h"

#include "ApoioCadastro.h"
#include "Erro.h"
#include "Log.h"
#include "THistorico.h"

using namespace ApoioCadastro;
using Banco::principal;
using Banco::segunda;

namespace {
// Built once, on the first call, so the static methods, which have no instance, still have a
// prefix and a target for falhar.
const TPadrao &padrao()
{
    static const TPadrao p(QStringLiteral("TEnderecoTipo"));
    return p;
}
}

TEnderecoTipo::TEnderecoTipo()
    : TPadrao(QStringLiteral("TEnderecoTipo"))
{
}

TEnderecoTipo::TEnderecoTipo(int pCodigo, QString pNome, int pVolumePadrao)
    : TPadrao(QStringLiteral("TEnderecoTipo"))
    , Codigo(pCodigo)
    , Nome(std::move(pNome))
    , VolumePadrao(pVolumePadrao)
{
}

ResultSet TEnderecoTipo::ListarEnderecoTipo()
{
    // Coalesce reports a NULL VolumePadrao as 0, so every row carries a number.
    return segunda().Abrir(QStringLiteral("select CdEnderecoTipo, NmEnderecoTipo, Mascara, Coalesce(VolumePadrao, 0) as VolumePadrao\n"
                                          "from TbEnderecoTipo order by CdEnderecoTipo"));
}

ResultSet TEnderecoTipo::Pesquisar(QString pCodigo, QString pNome)
{
    Conexao &c = segunda();
    const SqlDialect &d = c.dialeto();
    // The code condition and the name condition are joined by and, so a row must match both. Each
    // value goes through curinga and is cut to 255 characters.
    return c.Abrir(QStringLiteral("select NmEnderecoTipo, CdEnderecoTipo, VolumePadrao from TbEnderecoTipo\n"
                                  "where ")
                       + d.likeNumero(QStringLiteral("CdEnderecoTipo"), QStringLiteral(":pCdEnderecoTipo"))
                       + QStringLiteral(" and ")
                       + d.likeSemCaixa(QStringLiteral("NmEnderecoTipo"), QStringLiteral(":pNmEnderecoTipo"))
                       + QStringLiteral("\norder by CdEnderecoTipo"),
                   {{"pCdEnderecoTipo", curinga(pCodigo).left(255)}, {"pNmEnderecoTipo", curinga(pNome).left(255)}});
}

std::unique_ptr<TEnderecoTipo> TEnderecoTipo::PegarEnderecoTipo(int pCodigo)
{
    // The code is searched as text with a blank name, and the object takes the first row returned.
    // An empty result goes to falhar with the invalid-code message.
    const ResultSet rs = Pesquisar(QString::number(pCodigo), QString());
    if (rs.IsEmpty())
        falhar(padrao(), QStringLiteral("Código do Tipo de Endereço inválido!"));
    return std::make_unique<TEnderecoTipo>(rs.AsInteger(QStringLiteral("CdEnderecoTipo")),
                                           rs.AsString(QStringLiteral("NmEnderecoTipo")),
                                           rs.AsInteger(QStringLiteral("VolumePadrao")));
}

void TEnderecoTipo::Salvar(THistorico &pHistorico)
{
    if (Nome.trimmed().isEmpty())
        LogErro(QStringLiteral("Informe o nome do Tipo de Endereço!"));
    Conexao &c = principal();
    const bool novo = Codigo == 0;
    int codigo = Codigo;
    try {
        c.ExecutarRepetindo([&] {
            // Reset at each attempt, so a retried run recomputes the code instead of reusing one
            // from a failed try. The insert-or-update choice stays fixed by novo.
            codigo = Codigo;
            Transacao t(c);
            const Parametros valores{{"pDescricao", Nome.left(255)}, {"pVolumePadrao", VolumePadrao}};
            if (novo) {
                c.ReservarChaves();
                // The new code is the highest existing code plus one, read inside the transaction
                // after ReservarChaves. Codes 1, 2 and 5 give 6, and an empty table gives 1.
                codigo = c.Escalar(QStringLiteral("select coalesce(MAX(CdEnderecoTipo), 0) + 1 from TbEnderecoTipo")).toInt();
                c.Executar(QStringLiteral("insert into TbEnderecoTipo (CdEnderecoTipo, NmEnderecoTipo, VolumePadrao)\n"
                                          "values (:pCodigo, :pDescricao, :pVolumePadrao)"),
                           {{"pCodigo", codigo}, valores[0], valores[1]});
            } else {
                c.Executar(QStringLiteral("update TbEnderecoTipo set NmEnderecoTipo = :pDescricao, VolumePadrao = :pVolumePadrao\n"
                                          "where CdEnderecoTipo = :pCodigo"),
                           {{"pCodigo", codigo}, valores[0], valores[1]});
            }
            pHistorico.CodigoRegistro = codigo;
            pHistorico.Observacao = novo ? QStringLiteral("Inclusão de Novo Tipo de Endereço")
                                         : QStringLiteral("Alteração do Cadastro de Tipo de Endereços");
            pHistorico.Salvar();
            t.Commit();
        });
        // Codigo takes the new code only after the block succeeds, so a failed insert leaves the
        // object at 0.
        Codigo = codigo;
    } catch (const std::exception &e) {
        LogErro(mensagemDe(e));
    }
}

void TEnderecoTipo::Excluir(int pCodigo, THistorico &pHistorico)
{
    Conexao &c = principal();
    try {
        const int vinculos = c.Escalar(QStringLiteral("select Count(*) as TotReg from TbEndereco where CdEnderecoTipo = :pCodigo"),
                                       {{"pCodigo", pCodigo}})
                                 .toInt();
        if (vinculos > 0) {
            LogError(padrao().Prefixo()
                     + QStringLiteral("Procedimento não autorizado. Existem endereço(s) vinculado(s) a este Tipo de Endereço."));
            throw Erro(QStringLiteral("Procedimento não autorizado."));
        }
        Transacao t(c);
        // The not exists guard repeats the check inside the transaction, so an address linked
        // after the count still keeps the type from being deleted.
        c.Executar(QStringLiteral("delete from TbEnderecoTipo where CdEnderecoTipo = :pCodigo\n"
                                  "  and not exists (select 1 from TbEndereco where CdEnderecoTipo = :pCodigo)"),
                   {{"pCodigo", pCodigo}});
        pHistorico.CodigoRegistro = pCodigo;
        pHistorico.Observacao = QStringLiteral("Exclusão de Tipo de Endereços");
        pHistorico.Salvar();
        t.Commit();
    } catch (const std::exception &e) {
        // The user reads the usual text; the log keeps what really failed (a lost connection
        // reads the same to the user as a linked record).
        LogError(padrao().Prefixo() + QStringLiteral("Exclusão recusada: ") + mensagemDe(e));
        falhar(padrao(), QStringLiteral("Operação inválida! Existem vínculos que impedem a exclusão deste Tipo de Endereço."),
               QStringLiteral("Operação inválida!\nExistem vínculos que impedem a exclusão deste Tipo de Endereço."));
    }
}

QString TEnderecoTipo::SqlTipoEndereco(const QString &pTipoRep, bool pMinusculas)
{
    // Example: pTipoRep "t.TIPO_REP" with pMinusculas false gives "case when t.TIPO_REP = 'N' then
    // 'Pallet' else 'Flowrack' end". A NULL value fails the equality and falls to the else branch.
    return QStringLiteral("case when ") + pTipoRep + QStringLiteral(" = 'N' then ")
           + (pMinusculas ? QStringLiteral("'pallet' else 'flowrack'") : QStringLiteral("'Pallet' else 'Flowrack'"))
           + QStringLiteral(" end");
}
