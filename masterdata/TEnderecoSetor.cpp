/*
 * Keeps address sectors in two tables: the older Tipo table holds code and name, and
 * TbEnderecoSetor holds name, control type and the handling flags. Reads go to TbEnderecoSetor
 * joined with the control types, and PegarSetor builds an object from the first row of Pesquisar.
 * Salvar writes Tipo first and then updates or inserts the TbEnderecoSetor row, and Excluir
 * removes the sector only while no address points to it. Both write methods save the history
 * inside the same transaction as the data.
 */
#include "TEnderecoSetor.h"

#include "ApoioCadastro.h"
#include "Erro.h"
#include "Log.h"
#include "THistorico.h"

using namespace ApoioCadastro;
using Banco::principal;
using Banco::segunda;

namespace {
// Built on the first call and shared by the static methods, which have no object of their own to
// name in errors and log prefixes.
const TPadrao &padrao()
{
    static const TPadrao p(QStringLiteral("TEnderecoSetor"));
    return p;
}

// The flag columns are integers, so true is stored as 1 and false as 0.
int flag(bool valor) { return valor ? 1 : 0; }
}

TEnderecoSetor::TEnderecoSetor()
    : TPadrao(QStringLiteral("TEnderecoSetor"))
{
}

TEnderecoSetor::TEnderecoSetor(int pCodigo, QString pNome)
    : TPadrao(QStringLiteral("TEnderecoSetor"))
    , Codigo(pCodigo)
    , Nome(std::move(pNome))
{
}

TProdutoControle *TEnderecoSetor::Controle()
{
    // Loaded once on demand. The loaded object is kept until SetControle replaces it, and a
    // ProdutoControle of 0 or less returns null without a query.
    if (!FControle && ProdutoControle > 0)
        FControle = TProdutoControle::PegarProdutoControle(ProdutoControle);
    return FControle.get();
}

void TEnderecoSetor::SetControle(std::unique_ptr<TProdutoControle> pControle)
{
    FControle = std::move(pControle);
    // Keeps the code that Salvar writes in step with the object: a null control type stores 0,
    // which Salvar then writes as NULL.
    ProdutoControle = FControle ? FControle->Codigo : 0;
}

// Each filter is short-circuited when its bound value is exactly '%'. The left join lets sectors
// without addresses appear when the type is not filtered, and distinct folds the one row per
// address that the join gives. Every value is cut to 255 characters.
ResultSet TEnderecoSetor::Pesquisar(QString pCodigo, QString pNome, QString pTipoEndereco)
{
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    return c.Abrir(
        QStringLiteral("select distinct str.cdEnderecoSetor, str.nmEnderecoSetor, str.cdProdutoControle, ctl.nmProdutoControle,\n"
                       "       str.ExigirLote, str.SeparacaoConf, str.ControlSNGPC, str.BeepLoteSNGPC\n"
                       "from tbEnderecoSetor as str\n"
                       "inner join tbProdutoControle as ctl on ctl.cdProdutoControle = str.cdProdutoControle\n"
                       "left join tbEndereco as edr on edr.cdEnderecoSetor = str.cdEnderecoSetor\n"
                       "where (:pCdEnderecoSetor = '%' or ")
            + d.likeNumero(QStringLiteral("str.cdEnderecoSetor"), QStringLiteral(":pCdEnderecoSetor"))
            + QStringLiteral(")\n  and (:pNmEnderecoSetor = '%' or ")
            + d.likeSemCaixa(QStringLiteral("str.nmEnderecoSetor"), QStringLiteral(":pNmEnderecoSetor"))
            + QStringLiteral(")\n  and (:pCdEnderecoTipo = '%' or ")
            + d.likeNumero(QStringLiteral("edr.cdEnderecoTipo"), QStringLiteral(":pCdEnderecoTipo"))
            + QStringLiteral(")\norder by str.cdEnderecoSetor"),
        {{"pCdEnderecoSetor", curinga(pCodigo).left(255)},
         {"pNmEnderecoSetor", curinga(pNome).left(255)},
         {"pCdEnderecoTipo", curinga(pTipoEndereco).left(255)}});
}

// Has no '%' short-circuit, and the inner join drops sectors without addresses. The name is
// wrapped in '%', so "Frio" binds "%Frio%" and matches anywhere in the name.
ResultSet TEnderecoSetor::Pesquisar2(QString pCodigo, const QString &pNome, QString pTipoEndereco)
{
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    return c.Abrir(
        QStringLiteral("select distinct str.cdEnderecoSetor, str.nmEnderecoSetor, str.cdProdutoControle, ctl.nmProdutoControle,\n"
                       "       str.ExigirLote, str.ControlSNGPC, str.BeepLoteSNGPC\n"
                       "from tbEnderecoSetor as str\n"
                       "inner join tbProdutoControle as ctl on ctl.cdProdutoControle = str.cdProdutoControle\n"
                       "inner join tbEndereco as edr on edr.cdEnderecoSetor = str.cdEnderecoSetor\n"
                       "where ")
            + d.likeNumero(QStringLiteral("str.cdEnderecoSetor"), QStringLiteral(":pCdEnderecoSetor"))
            + QStringLiteral("\n  and ") + d.likeSemCaixa(QStringLiteral("str.nmEnderecoSetor"), QStringLiteral(":pNmEnderecoSetor"))
            + QStringLiteral("\n  and ") + d.likeNumero(QStringLiteral("edr.cdEnderecoTipo"), QStringLiteral(":pCdEnderecoTipo"))
            + QStringLiteral("\norder by str.cdEnderecoSetor"),
        {{"pCdEnderecoSetor", curinga(pCodigo).left(255)},
         {"pNmEnderecoSetor", QString(u'%' + pNome + u'%').left(255)},
         {"pCdEnderecoTipo", curinga(pTipoEndereco).left(255)}});
}

std::unique_ptr<TEnderecoSetor> TEnderecoSetor::PegarSetor(int pCodigo)
{
    // The code is passed as text to the same search, so the checks and flag reading stay in one
    // place.
    const ResultSet rs = Pesquisar(QString::number(pCodigo), QString(), QString());
    if (rs.IsEmpty())
        falhar(padrao(), QStringLiteral("Código de Setor de Endereço inválido!"));
    auto setor = std::make_unique<TEnderecoSetor>(rs.AsInteger(QStringLiteral("cdEnderecoSetor")),
                                                  rs.AsString(QStringLiteral("nmEnderecoSetor")));
    setor->ProdutoControle = rs.AsInteger(QStringLiteral("cdProdutoControle"));
    // Only the value 1 counts as true; 0, NULL or any other value reads as false.
    setor->ExigirLote = rs.AsInteger(QStringLiteral("ExigirLote")) == 1;
    setor->ConfAuto = rs.AsInteger(QStringLiteral("SeparacaoConf")) == 1;
    setor->SNGPC = rs.AsInteger(QStringLiteral("ControlSNGPC")) == 1;
    setor->BeepLoteSNGPC = rs.AsInteger(QStringLiteral("BeepLoteSNGPC")) == 1;
    return setor;
}

ResultSet TEnderecoSetor::ListarEnderecoSetor()
{
    // Runs on the second connection. The correlated count gives 0 for a sector without addresses,
    // so every sector is listed.
    return segunda().Abrir(QStringLiteral(
        "select NmEnderecoSetor, CdEnderecoSetor,\n"
        "       (select Count(CdEndereco) from TbEndereco where CdEnderecoSetor = TbEnderecoSetor.CdEnderecoSetor) as TotEnd\n"
        "from TbEnderecoSetor\n"
        "order by CdEnderecoSetor"));
}

void TEnderecoSetor::Salvar(THistorico &pHistorico)
{
    if (Nome.trimmed().isEmpty())
        LogErro(QStringLiteral("Informe o nome do Setor de Endereço!"));
    Conexao &c = principal();
    // A code of 0 means the sector was never saved, which chooses insert over update and picks the
    // history text.
    const bool novo = Codigo == 0;
    int codigo = Codigo;
    try {
        c.ExecutarRepetindo([&] {
            // Reset at the start of each run of the block, so a repeated run starts from the
            // stored code rather than a code computed by an earlier run.
            codigo = Codigo;
            Transacao t(c);
            const QString descricao = Nome.left(255);
            if (novo) {
                c.ReservarChaves();
                // Next code after the highest in Tipo: a highest code of 7 gives 8, and an empty
                // table gives 1 through coalesce.
                codigo = c.Escalar(QStringLiteral("select coalesce(MAX(Cod_Tipo), 0) + 1 from Tipo")).toInt();
                // The older table's rule creates the tbEnderecoSetor row, completed below.
                c.Executar(QStringLiteral("insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (:pCodigo, :pDescricao, 'S')"),
                           {{"pCodigo", codigo}, {"pDescricao", descricao}});
            } else {
                c.Executar(QStringLiteral("update Tipo set Descricao = :pDescricao where Cod_Tipo = :pCodigo"),
                           {{"pCodigo", codigo}, {"pDescricao", descricao}});
            }
            const Parametros valores{{"pCodigo", codigo},
                                     {"pDescricao", descricao},
                                     {"pCdProdutoControle", ProdutoControle > 0 ? QVariant(ProdutoControle) : QVariant()},
                                     {"pExigirLote", flag(ExigirLote)},
                                     {"pSeparacaoConf", flag(ConfAuto)},
                                     {"pControlSNGPC", flag(SNGPC)},
                                     {"pBeepLoteSNGPC", flag(BeepLoteSNGPC)}};
            // Update first, then insert when no row changed. This works both when the Tipo rule
            // already created the row and when it did not.
            const int alterados = c.ExecutarContando(
                QStringLiteral("update TbEnderecoSetor set NmEnderecoSetor = :pDescricao, CdProdutoControle = :pCdProdutoControle,\n"
                               "  ExigirLote = :pExigirLote, SeparacaoConf = :pSeparacaoConf, ControlSNGPC = :pControlSNGPC,\n"
                               "  BeepLoteSNGPC = :pBeepLoteSNGPC\n"
                               "where CdEnderecoSetor = :pCodigo"),
                valores);
            if (alterados == 0)
                c.Executar(QStringLiteral("insert into TbEnderecoSetor (CdEnderecoSetor, NmEnderecoSetor, CdProdutoControle, ExigirLote,\n"
                                          "  SeparacaoConf, ControlSNGPC, BeepLoteSNGPC)\n"
                                          "values (:pCodigo, :pDescricao, :pCdProdutoControle, :pExigirLote, :pSeparacaoConf,\n"
                                          "  :pControlSNGPC, :pBeepLoteSNGPC)"),
                           valores);
            pHistorico.CodigoRegistro = codigo;
            pHistorico.Observacao = novo ? QStringLiteral("Inclusão de Novo Setor de Endereço")
                                         : QStringLiteral("Alteração do Cadastro de Setor de Endereços");
            pHistorico.Salvar();
            t.Commit();
        });
        // Assigned only after the whole block succeeded, so a failed insert leaves the object at
        // code 0 and a later Salvar inserts again.
        Codigo = codigo;
    } catch (const std::exception &e) {
        LogErro(mensagemDe(e));
    }
}

void TEnderecoSetor::Excluir(int pCodigo, THistorico &pHistorico)
{
    Conexao &c = principal();
    try {
        // Checked before the transaction so the usual refusal gives a specific log line. The
        // deletes below repeat the check inside the transaction.
        const int vinculos = c.Escalar(QStringLiteral("select Count(*) as TotReg from TbEndereco where CdEnderecoSetor = :pCodigo"),
                                       {{"pCodigo", pCodigo}})
                                 .toInt();
        if (vinculos > 0) {
            LogError(padrao().Prefixo()
                     + QStringLiteral("Procedimento não autorizado. Existem endereço(s) vinculado(s) a este Endereço."));
            // Thrown into the catch below, so the user sees the same refusal text for linked
            // addresses as for any other failure.
            throw Erro(QStringLiteral("Procedimento não autorizado."));
        }
        Transacao t(c);
        // Added to both deletes, so an address linked after the count still stops the rows from
        // being removed.
        const QString semEnderecos = QStringLiteral(" and not exists (select 1 from TbEndereco where CdEnderecoSetor = :pCodigo)");
        c.Executar(QStringLiteral("delete from Tipo where Cod_Tipo = :pCodigo") + semEnderecos, {{"pCodigo", pCodigo}});
        // The rule of the older table removes the newer row; this covers a sector without one.
        c.Executar(QStringLiteral("delete from TbEnderecoSetor where CdEnderecoSetor = :pCodigo") + semEnderecos,
                   {{"pCodigo", pCodigo}});
        pHistorico.CodigoRegistro = pCodigo;
        pHistorico.Observacao = QStringLiteral("Exclusão de Setor de Endereços");
        // Saved before the commit, so the history and the deletion are committed together.
        pHistorico.Salvar();
        t.Commit();
    } catch (const std::exception &e) {
        // The user reads the usual text; the log keeps what really failed (a lost connection
        // reads the same to the user as a linked record).
        LogError(padrao().Prefixo() + QStringLiteral("Exclusão recusada: ") + mensagemDe(e));
        falhar(padrao(), QStringLiteral("Operação inválida! Existem vínculos que impedem a exclusão deste Setor."),
               QStringLiteral("Operação inválida!\nExistem vínculos que impedem a exclusão deste Setor."));
    }
}
