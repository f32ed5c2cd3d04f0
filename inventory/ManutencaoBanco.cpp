/*
 * Runs maintenance actions on the main connection: it lists the stuck server sessions, ends one of
 * them, adds or drops a column of InventarioContagemFinal, and runs a typed script. The dialect
 * supplies the statements for listing and ending sessions, and an empty statement means the engine
 * has no server processes. Every failure is logged with the inventory prefix and then thrown again
 * as Erro, so callers only ever see one exception type with a readable message.
 */
#include "ManutencaoBanco.h"

#include "Erro.h"
#include "Log.h"
#include "TPadrao.h"
#include "THistorico.h"
#include "TdmPrincipal.h"

namespace {
// A function-local static, built on the first call, that gives the "TInventario" prefix and the
// logging helpers to every function below.
const TPadrao &padrao()
{
    static const TPadrao p(QStringLiteral("TInventario"));
    return p;
}

using Banco::principal;

// Starts both the logged text and the thrown text of every failure reported through
// falharProcesso.
const QString FalhaProcesso = QStringLiteral("Não foi possível matar o processo. ");

// Logs the full message first and then throws it without the prefix, so the log and the user see
// the same words.
[[noreturn]] void falharProcesso(const QString &mensagem)
{
    LogError(padrao().Prefixo() + FalhaProcesso + mensagem);
    throw Erro(FalhaProcesso + mensagem);
}

// An Erro already carries a readable message; any other standard exception falls back to what(),
// decoded as UTF-8.
QString mensagemDe(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Erro *>(&e))
        return erro->mensagem();
    return QString::fromUtf8(e.what());
}

// The server process of a connection (PostgreSQL only).
int processoDe(Conexao &c) { return c.Escalar(QStringLiteral("select pg_backend_pid()")).toInt(); }

// Has the nine columns the process list declares but no rows, so the screen that shows the list
// can bind to it on the embedded engine too.
ResultSet listaVazia()
{
    std::vector<Campo> campos;
    const auto campo = [&campos](const char *nome, TipoCampo tipo) {
        Campo c;
        c.nome = QString::fromLatin1(nome);
        c.tipo = tipo;
        campos.push_back(c);
    };
    campo("spid", TipoCampo::Inteiro);
    campo("BancoDados", TipoCampo::Texto);
    campo("HoraLogin", TipoCampo::DataHora);
    campo("TransacoesAbertas", TipoCampo::Inteiro);
    campo("Usuario", TipoCampo::Texto);
    campo("EstacaoTrabalho", TipoCampo::Texto);
    campo("Aplicacao", TipoCampo::Texto);
    campo("Status", TipoCampo::Texto);
    campo("Comando", TipoCampo::Texto);
    return ResultSet(std::move(campos));
}
}

QString ManutencaoBanco::MensagemSemProcessos()
{
    return QStringLiteral("O banco de dados embutido não tem processos de servidor.");
}

ResultSet ManutencaoBanco::AnaliseBancoDados()
{
    TdmPrincipal &dm = TdmPrincipal::Instancia();
    const QString sql = dm.dialeto().listaProcessos();
    // An empty statement means the engine has no process list, and the result is then empty
    // instead of an error.
    if (sql.isEmpty())
        return listaVazia();
    // This station's own sessions are never listed.
    return principal().Abrir(sql, {{"pSegunda", processoDe(dm.FDConnection1())}});
}

void ManutencaoBanco::KillProc(int pIdProcesso)
{
    TdmPrincipal &dm = TdmPrincipal::Instancia();
    const QString sql = dm.dialeto().encerrarProcesso();
    // Fails before any lookup, because without a statement there is nothing to run and no server
    // process id to compare.
    if (sql.isEmpty())
        falharProcesso(MensagemSemProcessos());
    ResultSet rs;
    try {
        // Checks both of this station's connections. The refusal thrown here is caught just below
        // and reported with the same prefix as a server error.
        if (pIdProcesso == processoDe(dm.cntPrincipal()) || pIdProcesso == processoDe(dm.FDConnection1()))
            throw Erro(QStringLiteral("O processo ") + QString::number(pIdProcesso) + QStringLiteral(" é desta estação."));
        // The statement answers with one row whose first value tells whether the server ended the
        // session.
        rs = principal().Abrir(sql, {{"pSpid", pIdProcesso}});
    } catch (const std::exception &e) {
        falharProcesso(mensagemDe(e));
    }
    // The statement only reaches sessions of this database other than its own.
    if (rs.IsEmpty())
        falharProcesso(QStringLiteral("O processo ") + QString::number(pIdProcesso)
                       + QStringLiteral(" não existe neste banco de dados."));
    // A row that comes back with false means the session was found but the server did not end it.
    if (!rs.Valor(0).toBool())
        falharProcesso(QStringLiteral("O servidor não encerrou o processo ") + QString::number(pIdProcesso) + u'.');
    LogInfo(padrao().Prefixo() + QStringLiteral("Processo ") + QString::number(pIdProcesso) + QStringLiteral(" encerrado."));
}

void ManutencaoBanco::MudarStructure(int Tipo)
{
    // Any nonzero Tipo adds the column: for example Tipo 1 gives "Alter Table
    // InventarioContagemFinal   add CdHistorico Integer".
    const QString sql = QStringLiteral("Alter Table InventarioContagemFinal")
                        + (Tipo != 0 ? QStringLiteral("   add CdHistorico Integer") : QStringLiteral("   Drop Column CdHistorico"));
    try {
        principal().ExecutarScript(sql);
    } catch (const std::exception &e) {
        // Failures here are logged and thrown with the same prefix that KillProc uses.
        falharProcesso(mensagemDe(e));
    }
}

void ManutencaoBanco::ExecutarScript(const QStringList &vSql, THistorico &pHistorico)
{
    padrao().LogInfoFmt(QStringLiteral("Executando script customizado (%d linhas)."), {vSql.size()});
    // The lines are joined with newlines and run as one script.
    const QString texto = vSql.join(u'\n');
    Conexao &c = principal();
    try {
        // A script of only blanks is refused inside the try block, so it is logged and reported
        // like any other failure.
        if (texto.trimmed().isEmpty())
            throw Erro(QStringLiteral("O script está vazio."));
        // The script and the history record share this transaction, and both are committed only
        // after both have succeeded.
        Transacao t(c);
        c.ExecutarScript(texto);
        pHistorico.Salvar();
        t.Commit();
    } catch (const std::exception &e) {
        const QString mensagem = mensagemDe(e);
        LogError(padrao().Prefixo() + FormatarTexto(QStringLiteral("Erro ao executar script: %s"), {mensagem}));
        throw Erro(QStringLiteral("Ocorreu um ERRO: (") + mensagem + u')');
    }
    // The full text is logged at debug level, and only after the commit.
    LogDebug(padrao().Prefixo() + texto);
    LogInfo(padrao().Prefixo() + QStringLiteral("Script executado com sucesso."));
}
