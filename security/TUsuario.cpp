/*
 * Loads, searches, validates, stores and deletes warehouse users on the main connection. A user's
 * rights are the union of what its profile grants and the user's own extra grants: PegarUsuario
 * builds the function list from both, ValidarAcesso checks a module against both, and
 * ListarModulosExtras / ListarFuncoesExtras offer only what the profile lacks. Salvar and Excluir
 * hand the user row to SalvarComConcessoes / ExcluirComConcessoes, so the row, its extra grants
 * and the history entry change together. Passwords pass through EmbaralharSenha both when they are
 * written and when they are read back.
 */
#include "TUsuario.h"

#include "Concessoes.h"
#include "Erro.h"
#include "Funcoes.h"
#include "Log.h"
#include "THistorico.h"
#include "TdmPrincipal.h"

namespace {
// Built once on first use. The static methods have no instance, so they log and raise through this
// one.
const TPadrao &padrao()
{
    static const TPadrao p(QStringLiteral("TUsuario"));
    return p;
}

// The user's extra grants, keyed by cdUsuario; the profile's own grants sit in the
// tbUsuarioPerfil* tables.
constexpr TabelasConcessao ConcessoesDoUsuario{{"tbUsuarioModulo", "cdUsuario", "cdModulo"},
                                               {"tbUsuarioFuncao", "cdUsuario", "cdFuncao"}};

// Tables whose rows name a user: while one of them does, the user cannot be deleted.
const char *const TabelasQueCitamUsuario[] = {"tbHistorico", "tbSaidaVolumeHistorico", "TbEstoqueCheckList",
                                              "TbEstoqueCheckListProduto"};

using Banco::principal;

// A blank or all-space filter becomes the LIKE wildcard, so it matches every row.
QString ouCuringa(const QString &texto) { return texto.trimmed().isEmpty() ? QStringLiteral("%") : texto; }

// Runs one query per listed table, each stopping at its first row, and returns true at the first
// table that has one. The query selects 1 only when a row exists, and isValid tells the two cases
// apart.
bool citado(Conexao &c, int usuario)
{
    for (const char *tabela : TabelasQueCitamUsuario) {
        const QVariant achou = c.Escalar(QStringLiteral("select 1 from ") + QString::fromLatin1(tabela)
                                             + QStringLiteral(" where cdUsuario = :pCdUsuario limit 1"),
                                         {{"pCdUsuario", usuario}});
        if (achou.isValid())
            return true;
    }
    return false;
}

// Catalogue rows the profile does not grant, Ativo = 1 where the user has them.
ResultSet listarExtras(const QString &catalogo, const QString &doPerfil, const QString &doUsuario, const QString &codigo,
                       const QString &nome, int perfil, int usuario)
{
    // The left join to the profile's grants keeps only the catalogue rows the profile lacks
    // (prf.cdPerfil is null), and the second left join sets Ativo. Example: functions 1, 2 and 3,
    // the profile grants 2 and the user has 3, so the rows are (0, 1) and (1, 3).
    return principal().Abrir(
        QStringLiteral("select distinct case when usu.cdUsuario is null then 0 else 1 end as Ativo, cat.") + codigo
            + QStringLiteral(", cat.") + nome + QStringLiteral("\nfrom ") + catalogo + QStringLiteral(" cat\nleft join ")
            + doPerfil + QStringLiteral(" prf on prf.") + codigo + QStringLiteral(" = cat.") + codigo
            + QStringLiteral(" and prf.cdPerfil = :pCdPerfil\nleft join ") + doUsuario + QStringLiteral(" usu on usu.")
            + codigo + QStringLiteral(" = cat.") + codigo
            + QStringLiteral(" and usu.cdUsuario = :pCdUsuario\nwhere prf.cdPerfil is null\norder by cat.") + codigo,
        {{"pCdPerfil", perfil}, {"pCdUsuario", usuario}});
}
}

TUsuario::TUsuario()
    : TPadrao(QStringLiteral("TUsuario"))
{
}

bool TUsuario::TemFuncao(int pCdFuncao) const
{
    // A list without cdFuncao, such as that of a user not loaded by PegarUsuario, grants nothing.
    const int coluna = Funcoes.IndiceCampo(QStringLiteral("cdFuncao"));
    if (coluna < 0)
        return false;
    // Scans the loaded list linearly, without database access.
    for (int i = 0; i < Funcoes.RecordCount(); ++i)
        if (Funcoes.ValorEm(i, coluna).toInt() == pCdFuncao)
            return true;
    return false;
}

ResultSet TUsuario::Pesquisar(const QString &pCodigo, const QString &pNome)
{
    Conexao &c = principal();
    const SqlDialect &d = c.dialeto();
    // Example: pNome "ana" becomes "%ana%", and a blank pCodigo becomes "%".
    return c.Abrir(QStringLiteral("select usu.cdUsuario, usu.nmUsuario, usu.Senha, prf.cdPerfil, prf.nmPerfil,\n"
                                  "       sts.cdUsuarioStatus, sts.nmUsuarioStatus\n"
                                  "from tbUsuario usu\n"
                                  "inner join tbUsuarioPerfil prf on prf.cdPerfil = usu.cdPerfil\n"
                                  "inner join tbUsuarioStatus sts on sts.cdUsuarioStatus = usu.cdUsuarioStatus\n"
                                  "where ")
                       + d.likeNumero(QStringLiteral("usu.cdUsuario"), QStringLiteral(":pCdUsuario")) + QStringLiteral("\nand ")
                       + d.likeSemCaixa(QStringLiteral("usu.nmUsuario"), QStringLiteral(":pNmUsuario")),
                   {{"pCdUsuario", ouCuringa(pCodigo)}, {"pNmUsuario", QString(u'%' + ouCuringa(pNome) + u'%')}});
}

std::unique_ptr<TUsuario> TUsuario::PegarUsuario(int pCodigo)
{
    try {
        // Only the first row of the search is read.
        const ResultSet rs = Pesquisar(QString::number(pCodigo), QString());
        if (rs.IsEmpty())
            throw Erro(QStringLiteral("Usuário não encontrado!"));
        auto perfil = std::make_unique<TUsuarioPerfil>();
        perfil->Codigo = rs.AsInteger(QStringLiteral("cdPerfil"));
        perfil->Nome = rs.AsString(QStringLiteral("nmPerfil"));
        auto usuario = std::make_unique<TUsuario>();
        usuario->Codigo = rs.AsInteger(QStringLiteral("cdUsuario"));
        usuario->Nome = rs.AsString(QStringLiteral("nmUsuario"));
        // The stored Senha passes through the same EmbaralharSenha used on writing, which gives
        // the in-memory form.
        usuario->Senha = EmbaralharSenha(rs.AsString(QStringLiteral("Senha")));
        usuario->SetPerfil(std::move(perfil));
        usuario->Status.Codigo = rs.AsInteger(QStringLiteral("cdUsuarioStatus"));
        usuario->Status.Nome = rs.AsString(QStringLiteral("nmUsuarioStatus"));
        // The union merges a function granted both by the profile and as an extra into one row;
        // order by 1 sorts the list by cdFuncao.
        usuario->Funcoes = principal().Abrir(QStringLiteral("select fnc.cdFuncao, fnc.nmFuncao\n"
                                                            "from tbUsuario usu\n"
                                                            "inner join tbUsuarioPerfil prf on prf.cdPerfil = usu.cdPerfil\n"
                                                            "inner join tbUsuarioPerfilFuncao pfn on pfn.cdPerfil = prf.cdPerfil\n"
                                                            "inner join tbFuncao fnc on fnc.cdFuncao = pfn.cdFuncao\n"
                                                            "where usu.cdUsuario = :pCdUsuario\n"
                                                            "union\n"
                                                            "select fnc.cdFuncao, fnc.nmFuncao\n"
                                                            "from tbUsuarioFuncao usf\n"
                                                            "inner join tbFuncao fnc on fnc.cdFuncao = usf.cdFuncao\n"
                                                            "where usf.cdUsuario = :pCdUsuario\n"
                                                            "order by 1"),
                                             {{"pCdUsuario", usuario->Codigo}});
        return usuario;
    } catch (const Erro &e) {
        // Logged under the class prefix and raised again to the caller.
        LogError(padrao().Prefixo() + e.mensagem());
        throw;
    }
}

void TUsuario::AlterarSenha(int pCodigo, const QString &pNovaSenha)
{
    // The length is checked on the plain text, before scrambling.
    if (pNovaSenha.size() > TamanhoMaximoSenha)
        padrao().LogErro(QStringLiteral("A senha pode ter no máximo %1 caracteres!").arg(TamanhoMaximoSenha));
    const int alterados = principal().ExecutarContando(
        QStringLiteral("update tbUsuario set Senha = :pNovaSenha where cdUsuario = :pCdUsuario"),
        {{"pNovaSenha", EmbaralharSenha(pNovaSenha)}, {"pCdUsuario", pCodigo}});
    // Zero rows changed means no user has that code.
    if (alterados == 0)
        padrao().LogErro(QStringLiteral("Usuário não encontrado!"));
}

void TUsuario::ValidarAcesso(int pCodigoModulo, const QString &pSenha) const
{
    // The checks run in this order: password against the in-memory Senha, then status, then
    // module. A wrong password is therefore reported before an inactive account.
    if (Senha != pSenha)
        throw Erro(QStringLiteral("Senha inválida!"));
    if (Status.Inativo())
        throw Erro(QStringLiteral("Usuário inativo!\nO usuário informado está com o seu acesso inativado!"));
    // The first part finds the module among the user's extras, the second among the profile's
    // grants; any row means access.
    const ResultSet modulo = principal().Abrir(QStringLiteral("select mdl.cdModulo\n"
                                                              "from tbUsuario usu\n"
                                                              "inner join tbUsuarioModulo mdl on mdl.cdUsuario = usu.cdUsuario\n"
                                                              "where usu.cdUsuario = :pCdUsuario and mdl.cdModulo = :pCdModulo\n"
                                                              "union\n"
                                                              "select mdl.cdModulo\n"
                                                              "from tbUsuario usu\n"
                                                              "inner join tbUsuarioPerfil prf on prf.cdPerfil = usu.cdPerfil\n"
                                                              "inner join tbUsuarioPerfilModulo mdl on mdl.cdPerfil = prf.cdPerfil\n"
                                                              "where usu.cdUsuario = :pCdUsuario and mdl.cdModulo = :pCdModulo"),
                                               {{"pCdUsuario", Codigo}, {"pCdModulo", pCodigoModulo}});
    if (modulo.IsEmpty())
        throw Erro(QStringLiteral("Acesso não permitido!\nO usuário informado não tem permissão para acessar este Módulo."));
}

// Uses only the function list already loaded into ObjUsuario.
bool TUsuario::ValidarAcessoUserFunction(const TUsuario &ObjUsuario, int pCdFuncao) { return ObjUsuario.TemFuncao(pCdFuncao); }

bool TUsuario::ValidarFuncao(int pCdUsuarioPerfil, int pCdFuncao)
{
    // The query selects 1 only when the profile grants the function; isValid turns that into the
    // answer.
    return principal()
        .Escalar(QStringLiteral("select 1 from tbUsuarioPerfilFuncao where cdPerfil = :pCdUsuarioPerfil and cdFuncao = :pCdFuncao"),
                 {{"pCdUsuarioPerfil", pCdUsuarioPerfil}, {"pCdFuncao", pCdFuncao}})
        .isValid();
}

void TUsuario::Salvar(const ResultSet &pModulosExtras, const ResultSet &pFuncoesExtras, THistorico &pHistorico)
{
    // The name and the profile are checked before anything is written.
    if (Nome.trimmed().isEmpty())
        LogErro(QStringLiteral("Informe o nome do usuário!"));
    if (!Perfil())
        LogErro(QStringLiteral("Informe o perfil do usuário!"));
    // The history text is chosen from whether the code is still 0, before the save assigns one.
    if (Codigo != 0) {
        pHistorico.Observacao = QStringLiteral("Alteração do Cadastro do Usuário: ") + Nome;
    } else {
        pHistorico.Observacao = QStringLiteral("Cadastro de Novo Usuário: ") + Nome;
        // A new user starts with the default password, whatever Senha held.
        Senha = QLatin1String(SenhaPadrao);
    }
    Conexao &c = principal();
    // Codigo is assigned only after SalvarComConcessoes returns, so inside the lambda it still
    // holds the value from before this save.
    Codigo = SalvarComConcessoes(c, Prefixo(), ConcessoesDoUsuario, pModulosExtras, pFuncoesExtras, pHistorico, [&] {
        // pCdUsuario must stay first, because the insert path overwrites front() with the new
        // code.
        const Parametros valores{{"pCdUsuario", Codigo},
                                 {"pCdPerfil", Perfil()->Codigo},
                                 {"pNmUsuario", Nome.left(255)},
                                 {"pSenha", EmbaralharSenha(Senha)},
                                 {"pCdUsuarioStatus", Status.Codigo}};
        if (Codigo == 0) {
            // ReservarChaves comes before the max + 1 read. Example: with codes 1 to 7 stored the
            // new code is 8; an empty table gives coalesce(null, 0) + 1 = 1.
            c.ReservarChaves();
            const int novo = c.Escalar(QStringLiteral("select coalesce(max(cdUsuario), 0) + 1 from tbUsuario")).toInt();
            Parametros comCodigo = valores;
            comCodigo.front().valor = novo;
            c.Executar(QStringLiteral("insert into tbUsuario (cdUsuario, cdPerfil, nmUsuario, Senha, cdUsuarioStatus)\n"
                                      "values (:pCdUsuario, :pCdPerfil, :pNmUsuario, :pSenha, :pCdUsuarioStatus)"),
                       comCodigo);
            return novo;
        }
        c.Executar(QStringLiteral("update tbUsuario set cdPerfil = :pCdPerfil, nmUsuario = :pNmUsuario, Senha = :pSenha,\n"
                                  "       cdUsuarioStatus = :pCdUsuarioStatus\n"
                                  "where cdUsuario = :pCdUsuario"),
                   valores);
        return Codigo;
    });
}

void TUsuario::Excluir(int pCodigo, THistorico &pHistorico)
{
    Conexao &c = principal();
    try {
        // The citation check runs inside the transaction and before the delete, so a cited user's
        // row and grants stay in place.
        ExcluirComConcessoes(c, ConcessoesDoUsuario, pCodigo, pHistorico, QStringLiteral("Exclusão do Cadastro do Usuário"),
                             [&] {
                                 if (citado(c, pCodigo))
                                     throw Erro(QStringLiteral("O usuário %1 é citado em outros registros.").arg(pCodigo));
                                 c.Executar(QStringLiteral("delete from tbUsuario where cdUsuario = :pCdUsuario"),
                                            {{"pCdUsuario", pCodigo}});
                             });
    } catch (const Erro &e) {
        // Any Erro from the transaction, the citation message included, is logged with its own
        // text and then replaced by the generic message about links.
        LogError(padrao().Prefixo() + e.mensagem());
        padrao().LogErro(QStringLiteral("Operação inválida!\nExistem vínculos que impedem a exclusão deste usuário. \n"
                                        "Utilize o campo \"Status\" para inativá-lo."));
    }
}

ResultSet TUsuario::ListarFuncoesExtras(int pCodigoPerfil) const
{
    // Ativo marks the extras of this object's Codigo, measured against the profile passed in.
    return listarExtras(QStringLiteral("tbFuncao"), QStringLiteral("tbUsuarioPerfilFuncao"), QStringLiteral("tbUsuarioFuncao"),
                        QStringLiteral("cdFuncao"), QStringLiteral("nmFuncao"), pCodigoPerfil, Codigo);
}

ResultSet TUsuario::ListarModulosExtras(int pCodigoPerfil) const
{
    // Same as the function list, over tbModulo and the module grant tables.
    return listarExtras(QStringLiteral("tbModulo"), QStringLiteral("tbUsuarioPerfilModulo"), QStringLiteral("tbUsuarioModulo"),
                        QStringLiteral("cdModulo"), QStringLiteral("nmModulo"), pCodigoPerfil, Codigo);
}
