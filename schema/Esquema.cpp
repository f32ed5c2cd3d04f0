#include "Esquema.h"

#include "Conexao.h"
#include "Erro.h"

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

bool existeTabela(Conexao &conexao, const QString &tabela)
{
    try {
        conexao.Escalar(QStringLiteral("select count(*) from ") + tabela + QStringLiteral(" where 1 = 0"));
        return true;
    } catch (const Erro &) {
        return false;
    }
}
}

namespace Esquema {

QString Script(Motor motor)
{
    return recurso(motor == Motor::PostgreSQL ? QStringLiteral("postgresql.sql") : QStringLiteral("sqlite.sql"));
}

QString Referencia() { return recurso(QStringLiteral("reference.sql")); }

bool Existe(Conexao &conexao)
{
    return existeTabela(conexao, QStringLiteral("tbUsuario"));
}

namespace {

// Runs the part of the engine's script under a heading, from the heading to the next one
// (or the end of the script), when its probe table is missing.
bool criarSecao(Conexao &conexao, const QString &titulo, const QString &tabelaProva)
{
    if (existeTabela(conexao, tabelaProva))
        return false;
    const QString script = Script(conexao.motor());
    const qsizetype inicio = script.indexOf(titulo);
    if (inicio < 0)
        throw Erro(QStringLiteral("Script do esquema sem a seção: ") + titulo);
    const QString separador = QStringLiteral("\n-- -----");
    const qsizetype fimCabecalho = script.indexOf(separador, inicio);
    const qsizetype fim = fimCabecalho < 0 ? -1 : script.indexOf(separador, fimCabecalho + separador.size());
    const qsizetype linha = script.lastIndexOf(u'\n', inicio);
    Transacao t(conexao);
    conexao.ExecutarScript(script.mid(linha + 1, fim < 0 ? -1 : fim - linha - 1));
    t.Commit();
    return true;
}

}

bool CriarTabelasColetor(Conexao &conexao)
{
    const bool coletor = criarSecao(conexao, QStringLiteral("-- Counting web service (arvio-coletor)"), QStringLiteral("tbColetorEnvio"));
    // The service's list of open inventories marks the day's cycle-counting plan.
    const bool ciclica = CriarTabelasCiclica(conexao);
    return coletor || ciclica;
}

bool CriarTabelasCiclica(Conexao &conexao)
{
    if (!criarSecao(conexao, QStringLiteral("-- Cycle counting."), QStringLiteral("tbCiclicaPlano")))
        return false;
    // Its function comes with the reference rows of a new database.
    if (conexao.Escalar(QStringLiteral("select count(*) from tbFuncao where cdFuncao = 75")).toInt() == 0)
        conexao.Executar(QStringLiteral("insert into tbFuncao (cdFuncao, nmFuncao, Historico) values (75, :pNome, 1)"),
                         {{"pNome", QStringLiteral("Contagem Cíclica")}});
    return true;
}

void Criar(Conexao &conexao)
{
    Transacao t(conexao);
    conexao.ExecutarScript(Script(conexao.motor()));
    conexao.ExecutarScript(Referencia());
    t.Commit();
}

}
