/*
 * Reads and writes the rows of tbColetorEnvio, always on the connection the caller passes, so both
 * run inside whatever transaction it has open. A failure is logged under this class's name and
 * thrown on.
 */
#include "TColetorEnvio.h"

#include "Conexao.h"
#include "Erro.h"

namespace {
// This instance exists only so that the static methods can log through TPadrao.
const TColetorEnvio &padrao()
{
    static const TColetorEnvio instancia;
    return instancia;
}
}

TColetorEnvio::TColetorEnvio() : TPadrao(QStringLiteral("TColetorEnvio")) {}

std::optional<TColetorEnvio::Envio> TColetorEnvio::Pegar(Conexao &pConexao, const QString &pIdEnvio)
{
    try {
        const ResultSet rs = pConexao.Abrir(QStringLiteral("select CodInventario, cdUsuario, Resposta from tbColetorEnvio where idEnvio = :pIdEnvio"),
                                            {{"pIdEnvio", pIdEnvio}});
        if (rs.IsEmpty())
            return std::nullopt;
        // The stored answer is text in the table and goes back to bytes as UTF-8, the reverse of
        // Gravar.
        return Envio{rs.AsInteger(QStringLiteral("CodInventario")), rs.AsInteger(QStringLiteral("cdUsuario")),
                     rs.AsString(QStringLiteral("Resposta")).toUtf8()};
    } catch (const Erro &e) {
        padrao().LogERelancar(e);
    }
}

void TColetorEnvio::Gravar(Conexao &pConexao, const QString &pIdEnvio, const Envio &pEnvio, int pQtdLinhas)
{
    try {
        // The send time comes from the dialect's expression for the current time in the SQL text,
        // so the database server's clock sets dtEnvio rather than a bound value.
        pConexao.Executar(QStringLiteral("insert into tbColetorEnvio (idEnvio, CodInventario, cdUsuario, dtEnvio, QtdLinhas, Resposta)"
                                         " values (:pIdEnvio, :pCodInventario, :pCdUsuario, ")
                              + pConexao.dialeto().agora() + QStringLiteral(", :pQtdLinhas, :pResposta)"),
                          {{"pIdEnvio", pIdEnvio},
                           {"pCodInventario", pEnvio.CodInventario},
                           {"pCdUsuario", pEnvio.CdUsuario},
                           {"pQtdLinhas", pQtdLinhas},
                           {"pResposta", QString::fromUtf8(pEnvio.Resposta)}});
    } catch (const Erro &e) {
        padrao().LogERelancar(e);
    }
}
