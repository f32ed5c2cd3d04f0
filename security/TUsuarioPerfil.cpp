/*
 * Searches, loads, stores and deletes user profiles and the modules and functions each one grants.
 * A loaded profile carries the full module and function catalogues with Ativo marks. Salvar sends
 * those same lists to SalvarComConcessoes, which rewrites the profile's grant rows from the rows
 * still marked 1. The lists are therefore what gets edited between loading and saving.
 */
#include "TUsuarioPerfil.h"

#include "Concessoes.h"
#include "Erro.h"
#include "Log.h"
#include "THistorico.h"
#include "TdmPrincipal.h"

namespace {
// Used by the static methods, which have no instance to log through.
const TPadrao &padrao()
{
    static const TPadrao p(QStringLiteral("TUsuarioPerfil"));
    return p;
}

constexpr TabelasConcessao ConcessoesDoPerfil{{"tbUsuarioPerfilModulo", "cdPerfil", "cdModulo"},
                                              {"tbUsuarioPerfilFuncao", "cdPerfil", "cdFuncao"}};

// A blank filter becomes the LIKE wildcard, so it matches every row.
QString ouCuringa(const QString &texto) { return texto.trimmed().isEmpty() ? QStringLiteral("%") : texto; }

// Every row of the catalogue with Ativo = 1 where the profile has it.
ResultSet listarMarcados(const QString &catalogo, const QString &concessao, const QString &codigo, const QString &nome,
                         int perfil)
{
    // No catalogue row is dropped; the left join only sets Ativo. Example: modules 1, 2 and 3,
    // with the profile granting 2, give Ativo 0, 1 and 0.
    return Banco::principal().Abrir(
        QStringLiteral("select case when prf.cdPerfil is null then 0 else 1 end as Ativo, cat.") + codigo
            + QStringLiteral(", cat.") + nome + QStringLiteral("\nfrom ") + catalogo + QStringLiteral(" cat\nleft join ")
            + concessao + QStringLiteral(" prf on prf.") + codigo + QStringLiteral(" = cat.") + codigo
            + QStringLiteral(" and prf.cdPerfil = :pCdPerfil\norder by cat.") + codigo,
        {{"pCdPerfil", perfil}});
}
}

TUsuarioPerfil::TUsuarioPerfil()
    : TPadrao(QStringLiteral("TUsuarioPerfil"))
{
}

ResultSet TUsuarioPerfil::Pesquisar(const QString &pCodigo, const QString &pNome)
{
    Conexao &c = Banco::principal();
    const SqlDialect &d = c.dialeto();
    // cdPerfil > 0 leaves profile 0 out of every search, and with it out of PegarPerfil and out of
    // the name check in Salvar.
    return c.Abrir(QStringLiteral("select cdPerfil, nmPerfil from tbUsuarioPerfil\nwhere cdPerfil > 0\nand ")
                       + d.likeNumero(QStringLiteral("cdPerfil"), QStringLiteral(":pCdPerfil")) + QStringLiteral("\nand ")
                       + d.likeSemCaixa(QStringLiteral("nmPerfil"), QStringLiteral(":pNmPerfil")),
                   {{"pCdPerfil", ouCuringa(pCodigo).left(255)},
                    {"pNmPerfil", QString(u'%' + ouCuringa(pNome) + u'%').left(255)}});
}

std::unique_ptr<TUsuarioPerfil> TUsuarioPerfil::PegarPerfil(int pCodigo)
{
    // The name filter "%" matches every name, and only the first row is read.
    const ResultSet rs = Pesquisar(QString::number(pCodigo), QStringLiteral("%"));
    if (rs.IsEmpty())
        padrao().LogErro(QStringLiteral("Código do Perfil inválido!"));
    auto perfil = std::make_unique<TUsuarioPerfil>();
    perfil->Codigo = rs.AsInteger(QStringLiteral("cdPerfil"));
    perfil->Nome = rs.AsString(QStringLiteral("nmPerfil"));
    // Both full catalogues are loaded so that the profile can be edited and saved back as it is.
    perfil->Modulos = ListarModulos(perfil->Codigo);
    perfil->Funcoes = ListarFuncoes(perfil->Codigo);
    return perfil;
}

ResultSet TUsuarioPerfil::ListarModulos(int pCodigo)
{
    return listarMarcados(QStringLiteral("tbModulo"), QStringLiteral("tbUsuarioPerfilModulo"), QStringLiteral("cdModulo"),
                          QStringLiteral("nmModulo"), pCodigo);
}

ResultSet TUsuarioPerfil::ListarFuncoes(int pCodigo)
{
    return listarMarcados(QStringLiteral("tbFuncao"), QStringLiteral("tbUsuarioPerfilFuncao"), QStringLiteral("cdFuncao"),
                          QStringLiteral("nmFuncao"), pCodigo);
}

QString TUsuarioPerfil::PegarModulo(int pCodigo)
{
    // Escalar's third argument is the value returned when no row matches, which gives an empty
    // name.
    return TdmPrincipal::Instancia()
        .cntPrincipal()
        .Escalar(QStringLiteral("select nmModulo from tbModulo where cdModulo = :pCdModulo"), {{"pCdModulo", pCodigo}},
                 QString())
        .toString();
}

QString TUsuarioPerfil::PegarFuncao(int pCodigo)
{
    return TdmPrincipal::Instancia()
        .cntPrincipal()
        .Escalar(QStringLiteral("select nmFuncao from tbFuncao where cdFuncao = :pCdFuncao"), {{"pCdFuncao", pCodigo}},
                 QString())
        .toString();
}

void TUsuarioPerfil::Salvar(THistorico &pHistorico)
{
    // Every profile whose name contains this one is a clash, except this profile itself.
    // Of several matches the lowest code decides, so the outcome never depends on the order
    // the database happens to return them in.
    if (Nome.trimmed().isEmpty())
        LogErro(QStringLiteral("Informe o nome do perfil!"));
    // The blank code matches every code, and the name matches as a case-insensitive substring.
    const ResultSet mesmoNome = Pesquisar(QString(), Nome);
    if (!mesmoNome.IsEmpty()) {
        // Column 0 is cdPerfil. Example: with matches 3 and 5, editing profile 3 passes, while
        // editing profile 5 or saving a new profile (Codigo 0) is refused.
        int menor = mesmoNome.ValorEm(0, 0).toInt();
        for (int i = 1; i < mesmoNome.RecordCount(); ++i)
            menor = qMin(menor, mesmoNome.ValorEm(i, 0).toInt());
        if (menor != Codigo)
            LogErro(QStringLiteral("Nome do Perfil inválido!\nJá existe outro perfil registrado com esse nome"));
    }

    // Chosen from Codigo before the save gives a new profile its code.
    pHistorico.Observacao = (Codigo != 0 ? QStringLiteral("Alteração do Perfil de Usuário: ")
                                         : QStringLiteral("Cadastro de Novo Perfil de Usuário: "))
                            + Nome;
    Conexao &c = Banco::principal();
    Codigo = SalvarComConcessoes(c, Prefixo(), ConcessoesDoPerfil, Modulos, Funcoes, pHistorico, [&] {
        if (Codigo == 0) {
            // Example: with profiles 1 to 4 stored, the new code is 5.
            c.ReservarChaves();
            const int novo = c.Escalar(QStringLiteral("select coalesce(max(cdPerfil), 0) + 1 from tbUsuarioPerfil")).toInt();
            c.Executar(QStringLiteral("insert into tbUsuarioPerfil (cdPerfil, nmPerfil) values (:pCdPerfil, :pNmPerfil)"),
                       {{"pCdPerfil", novo}, {"pNmPerfil", Nome.left(255)}});
            return novo;
        }
        c.Executar(QStringLiteral("update tbUsuarioPerfil set nmPerfil = :pNmPerfil where cdPerfil = :pCdPerfil"),
                   {{"pCdPerfil", Codigo}, {"pNmPerfil", Nome.left(255)}});
        return Codigo;
    });
}

void TUsuarioPerfil::Excluir(int pCodigo, THistorico &pHistorico)
{
    Conexao &c = Banco::principal();
    try {
        // The callback removes only the profile row; its grants and the history row follow in the
        // same transaction.
        ExcluirComConcessoes(c, ConcessoesDoPerfil, pCodigo, pHistorico, QStringLiteral("Exclusão do Perfil de Usuário"), [&] {
            c.Executar(QStringLiteral("delete from tbUsuarioPerfil where cdPerfil = :pCdPerfil"), {{"pCdPerfil", pCodigo}});
        });
    } catch (const Erro &e) {
        // Any Erro is logged with its own text, then reported as the message about users that have
        // this profile.
        LogError(padrao().Prefixo() + e.mensagem());
        padrao().LogErro(QStringLiteral("Operação inválida!\nExistem usuários cadastrados com este perfil.\n"
                                        "Altere o perfil destes usuários antes de realizar esta exclusão."));
    }
}
