/*
 * Replaces and removes the module and function grants of a profile or a user, and wraps the
 * owner's own save or delete in one transaction together with those grants and the history row.
 * SalvarComConcessoes and ExcluirComConcessoes call back into the caller for the owner's row, then
 * run GravarConcessoes or ApagarConcessoes on both grant tables of the owner. GravarConcessoes
 * clears the owner's rows before it inserts any.
 */
#include "Concessoes.h"

#include "Conexao.h"
#include "Erro.h"
#include "Log.h"
#include "ResultSet.h"
#include "THistorico.h"

namespace {
QString nome(const char *texto) { return QString::fromLatin1(texto); }

// Looks up a column index by name; a missing column raises Erro instead of reading index -1.
int coluna(const ResultSet &rs, const QString &campo)
{
    const int i = rs.IndiceCampo(campo);
    if (i < 0)
        throw Erro(QStringLiteral("Campo não encontrado: ") + campo);
    return i;
}
}

void ApagarConcessoes(Conexao &conexao, const TabelaConcessao &destino, int dono)
{
    conexao.Executar(QStringLiteral("delete from ") + nome(destino.tabela) + QStringLiteral(" where ")
                         + nome(destino.colunaDono) + QStringLiteral(" = :pDono"),
                     {{"pDono", dono}});
}

void GravarConcessoes(Conexao &conexao, const TabelaConcessao &destino, int dono, const ResultSet &marcados)
{
    // The delete runs before the empty check, so an empty marked list clears every grant of the
    // owner.
    ApagarConcessoes(conexao, destino, dono);
    const QString item = nome(destino.colunaItem);
    if (marcados.IsEmpty())
        return;
    // The insert is prepared once and rebound for each marked row.
    Comando inserir(conexao, QStringLiteral("insert into ") + nome(destino.tabela) + u'(' + nome(destino.colunaDono)
                                 + QStringLiteral(", ") + item + QStringLiteral(") values (:pDono, :pItem)"));
    const int colunaAtivo = coluna(marcados, QStringLiteral("Ativo"));
    // The marked list must carry a column named like the table's item column, such as cdModulo.
    const int colunaItem = coluna(marcados, item);
    for (int i = 0; i < marcados.RecordCount(); ++i) {
        // Example: the rows (Ativo 1, cdModulo 3) and (Ativo 0, cdModulo 5) insert module 3 only.
        if (marcados.ValorEm(i, colunaAtivo).toInt() != 1)
            continue;
        inserir.Bind(QStringLiteral("pDono"), dono);
        inserir.Bind(QStringLiteral("pItem"), marcados.ValorEm(i, colunaItem).toInt());
        inserir.Executar();
    }
}

int SalvarComConcessoes(Conexao &conexao, const QString &prefixo, const TabelasConcessao &tabelas,
                        const ResultSet &modulos, const ResultSet &funcoes, THistorico &historico,
                        const std::function<int()> &gravarDono)
{
    try {
        int dono = 0;
        // dono is captured by reference and set inside the lambda, so the code returned is the one
        // from the run that ExecutarRepetindo completed.
        conexao.ExecutarRepetindo([&] {
            Transacao t(conexao);
            dono = gravarDono();
            GravarConcessoes(conexao, tabelas.modulos, dono, modulos);
            GravarConcessoes(conexao, tabelas.funcoes, dono, funcoes);
            historico.CodigoRegistro = dono;
            historico.Salvar();
            t.Commit();
        });
        return dono;
    } catch (const Erro &e) {
        LogError(prefixo + e.mensagem());
        throw;
    }
}

void ExcluirComConcessoes(Conexao &conexao, const TabelasConcessao &tabelas, int dono, THistorico &historico,
                          const QString &observacao, const std::function<void()> &apagarDono)
{
    Transacao t(conexao);
    // The owner's row goes first. If apagarDono throws, the grant deletes and the history row
    // never run and Commit is not reached.
    apagarDono();
    ApagarConcessoes(conexao, tabelas.modulos, dono);
    ApagarConcessoes(conexao, tabelas.funcoes, dono);
    historico.CodigoRegistro = dono;
    historico.Observacao = observacao;
    historico.Salvar();
    t.Commit();
}
