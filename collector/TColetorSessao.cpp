/*
 * Keeps the session rows of tbColetorSessao on the main connection (Banco::principal), keyed by
 * the token hash the caller passes. Every method runs its statement through registrarFalha, which
 * returns the statement's result and logs any Erro under this class's name before throwing it on.
 */
#include "TColetorSessao.h"

#include "Conexao.h"
#include "Erro.h"
#include "TdmPrincipal.h"

namespace {

using Banco::principal;

const TColetorSessao &padrao()
{
    static const TColetorSessao instancia;
    return instancia;
}

// The return type follows f, so the same wrapper serves void statements, the optional read and the
// row count.
template <typename F>
auto registrarFalha(F &&f)
{
    try {
        return f();
    } catch (const Erro &e) {
        padrao().LogERelancar(e);
    }
}

}

TColetorSessao::TColetorSessao() : TPadrao(QStringLiteral("TColetorSessao")) {}

void TColetorSessao::Criar(const QString &pHashToken, int pCdUsuario, const QString &pEnderecoCliente, const QDateTime &pAgora)
{
    registrarFalha([&] {
        // :pAgora appears twice and one bound value fills both markers, so a new session is
        // created and last used at the same instant.
        principal().Executar(QStringLiteral("insert into tbColetorSessao (cdSessao, cdUsuario, nmEnderecoCliente, dtCriacao, dtUltimoUso)"
                                            " values (:pCdSessao, :pCdUsuario, :pEndereco, :pAgora, :pAgora)"),
                             {{"pCdSessao", pHashToken}, {"pCdUsuario", pCdUsuario}, {"pEndereco", pEnderecoCliente.left(64)},
                              {"pAgora", pAgora}});
    });
}

std::optional<TColetorSessao::Sessao> TColetorSessao::Pegar(const QString &pHashToken)
{
    return registrarFalha([&]() -> std::optional<Sessao> {
        const ResultSet rs = principal().Abrir(QStringLiteral("select cdUsuario, dtUltimoUso from tbColetorSessao where cdSessao = :pCdSessao"),
                                               {{"pCdSessao", pHashToken}});
        if (rs.IsEmpty())
            return std::nullopt;
        return Sessao{rs.AsInteger(QStringLiteral("cdUsuario")), rs.AsDateTime(QStringLiteral("dtUltimoUso"))};
    });
}

// Only the row with that hash is touched; an unknown hash updates nothing and raises no error.
void TColetorSessao::RegistrarUso(const QString &pHashToken, const QDateTime &pAgora)
{
    registrarFalha([&] {
        principal().Executar(QStringLiteral("update tbColetorSessao set dtUltimoUso = :pAgora where cdSessao = :pCdSessao"),
                             {{"pCdSessao", pHashToken}, {"pAgora", pAgora}});
    });
}

void TColetorSessao::Encerrar(const QString &pHashToken)
{
    registrarFalha([&] {
        principal().Executar(QStringLiteral("delete from tbColetorSessao where cdSessao = :pCdSessao"), {{"pCdSessao", pHashToken}});
    });
}

int TColetorSessao::EncerrarInativas(const QDateTime &pLimite)
{
    // The comparison is strict, so a session last used exactly at pLimite is kept. The count is
    // the number of rows the delete removed.
    return registrarFalha([&] {
        return principal().ExecutarContando(QStringLiteral("delete from tbColetorSessao where dtUltimoUso < :pLimite"),
                                            {{"pLimite", pLimite}});
    });
}
