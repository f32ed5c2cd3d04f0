#include "Esquema.h"

#include "Conexao.h"
#include "Erro.h"
#include "VersaoEsquema.h"

#include <QFile>

static void iniciarRecursos() { Q_INIT_RESOURCE(schema); }

namespace {

QString recurso(const QString &nome)
{
    iniciarRecursos();
    QFile f(QStringLiteral(":/schema/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Script do esquema ausente: ") + nome);
    return QString::fromUtf8(f.readAll());
}

// One headed section of an engine's script: from its heading line to the next heading (or
// the end of the script); empty when the script has none such.
QString secao(const QString &script, const QString &titulo)
{
    const qsizetype inicio = script.indexOf(QStringLiteral("-- ") + titulo);
    if (inicio < 0)
        return QString();
    const QString separador = QStringLiteral("\n-- -----");
    const qsizetype fimCabecalho = script.indexOf(separador, inicio);
    const qsizetype fim = fimCabecalho < 0 ? -1 : script.indexOf(separador, fimCabecalho + separador.size());
    const qsizetype linha = script.lastIndexOf(u'\n', inicio);
    return script.mid(linha + 1, fim < 0 ? -1 : fim - linha - 1);
}

// Whether the table is there; inside a transaction behind a savepoint, so that asking does
// not undo the rest.
bool temTabela(Conexao &conexao, const QString &tabela)
{
    const auto ler = [&] { conexao.Escalar(QStringLiteral("select count(*) from ") + tabela + QStringLiteral(" where 1 = 0")); };
    try {
        if (conexao.EmTransacao())
            conexao.ExecutarNoPonto(ler);
        else
            ler();
        return true;
    } catch (const ErroBanco &e) {
        if (e.conexaoPerdida())
            throw;
        return false;
    }
}

// The version a database from before versions were recorded shows by its objects.
int versaoPelosObjetos(Conexao &conexao)
{
    if (!temTabela(conexao, QStringLiteral("tbUsuario")))
        return VersaoEsquema::Nenhuma;
    if (!temTabela(conexao, QStringLiteral("tbColetorEnvio")))
        return VersaoEsquema::Inicial;
    if (conexao.motor() == Motor::PostgreSQL
        && !conexao.Escalar(QStringLiteral("select to_regprocedure('fn_estoque_espelhar_inventario(integer)') is not null"), {}, false)
                .toBool())
        return VersaoEsquema::Coletor;
    if (!temTabela(conexao, QStringLiteral("tbColetorFalhaLogin")))
        return VersaoEsquema::EspelhoAdiado;
    if (!temTabela(conexao, QStringLiteral("tbCiclicaPlano")))
        return VersaoEsquema::FalhasDeLogin;
    return VersaoEsquema::ContagemCiclica;
}

// What takes a schema from the version before `versao` to `versao`. Each step may meet
// objects of its own already there (a database told by its objects may hold some of a
// later version's), so each creates only what is missing or creates its rules anew.
QString passoParaVersao(Motor motor, int versao)
{
    const QString script = Esquema::Script(motor);
    switch (versao) {
    case VersaoEsquema::Coletor:
    case VersaoEsquema::FalhasDeLogin:
        // The collector's section creates only the tables it lacks.
        return secao(script, QStringLiteral("Counting web service (arvio-coletor)"));
    case VersaoEsquema::EspelhoAdiado:
        if (motor != Motor::PostgreSQL)
            return QString();
        // The stock rule's functions of any earlier form go, with their triggers, and the
        // rule is created again as it stands.
        return QStringLiteral("DO $$ DECLARE f record; BEGIN\n"
                              "  FOR f IN SELECT p.oid::regprocedure AS assinatura FROM pg_proc p\n"
                              "           WHERE p.proname LIKE 'fn\\_estoque\\_%' AND p.pronamespace = current_schema()::regnamespace LOOP\n"
                              "    EXECUTE 'DROP FUNCTION ' || f.assinatura || ' CASCADE';\n"
                              "  END LOOP;\n"
                              "END $$;\n")
               + secao(script, QStringLiteral("ESTOQUE -> tbEstoqueProducao / tbEstoqueEspera (and tbLote)"));
    case VersaoEsquema::ContagemCiclica:
        // Its tables, and its function among the module's reference rows.
        return secao(script, QStringLiteral("Cycle counting."))
               + QStringLiteral("\nINSERT INTO tbFuncao (cdFuncao, nmFuncao, Historico)\n"
                                "SELECT 75, 'Contagem Cíclica', 1 WHERE NOT EXISTS (SELECT 1 FROM tbFuncao WHERE cdFuncao = 75);\n");
    default:
        throw Erro(QStringLiteral("Versão do esquema desconhecida: ") + QString::number(versao));
    }
}

void registrarVersao(Conexao &conexao)
{
    conexao.ExecutarScript(QStringLiteral("CREATE TABLE IF NOT EXISTS tbVersaoEsquema (Versao INTEGER NOT NULL)"));
    conexao.Executar(QStringLiteral("delete from tbVersaoEsquema"));
    conexao.Executar(QStringLiteral("insert into tbVersaoEsquema (Versao) values (:pVersao)"), {{"pVersao", int(VersaoEsquema::Atual)}});
}

}

namespace Esquema {

QString Script(Motor motor)
{
    return recurso(motor == Motor::PostgreSQL ? QStringLiteral("postgresql.sql") : QStringLiteral("sqlite.sql"));
}

QString Referencia() { return recurso(QStringLiteral("reference.sql")); }

bool Existe(Conexao &conexao) { return temTabela(conexao, QStringLiteral("tbUsuario")); }

int Versao(Conexao &conexao)
{
    const int registrada = VersaoEsquema::Ler(conexao);
    return registrada != VersaoEsquema::Nenhuma ? registrada : versaoPelosObjetos(conexao);
}

bool Atualizar(Conexao &conexao)
{
    const int registrada = VersaoEsquema::Ler(conexao);
    if (registrada >= VersaoEsquema::Atual)
        return false;
    // A database from before versions were recorded gets its version recorded even when it
    // lacks nothing.
    const int versao = registrada != VersaoEsquema::Nenhuma ? registrada : versaoPelosObjetos(conexao);
    if (versao == VersaoEsquema::Nenhuma)
        return false;
    Transacao t(conexao);
    for (int proxima = versao + 1; proxima <= VersaoEsquema::Atual; ++proxima) {
        const QString passo = passoParaVersao(conexao.motor(), proxima);
        if (!passo.isEmpty())
            conexao.ExecutarScript(passo);
    }
    registrarVersao(conexao);
    t.Commit();
    return true;
}

void Criar(Conexao &conexao)
{
    Transacao t(conexao);
    conexao.ExecutarScript(Script(conexao.motor()));
    conexao.ExecutarScript(Referencia());
    registrarVersao(conexao);
    t.Commit();
}

}
