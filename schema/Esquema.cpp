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
}

namespace Esquema {

QString Script(Motor motor)
{
    return recurso(motor == Motor::PostgreSQL ? QStringLiteral("postgresql.sql") : QStringLiteral("sqlite.sql"));
}

QString Referencia() { return recurso(QStringLiteral("reference.sql")); }

bool Existe(Conexao &conexao)
{
    try {
        conexao.Escalar(QStringLiteral("select count(*) from tbUsuario where 1 = 0"));
        return true;
    } catch (const Erro &) {
        return false;
    }
}

QStringList CriarTabelasColetor(Conexao &conexao)
{
    QStringList faltam;
    for (const QString &tabela : {QStringLiteral("tbColetorSessao"), QStringLiteral("tbColetorEnvio"), QStringLiteral("tbColetorFalhaLogin")}) {
        try {
            conexao.Escalar(QStringLiteral("select count(*) from %1 where 1 = 0").arg(tabela)); // our own fixed names
        } catch (const Erro &) {
            faltam << tabela;
        }
    }
    if (faltam.isEmpty())
        return faltam;
    const QString script = Script(conexao.motor());
    const qsizetype inicio = script.indexOf(QStringLiteral("-- Counting web service (arvio-coletor)"));
    if (inicio < 0)
        throw Erro(QStringLiteral("Script do esquema sem as tabelas do coletor."));
    // The section runs from its heading to the next heading (or the end of the script); its
    // tables are created only where missing.
    const QString separador = QStringLiteral("\n-- -----");
    const qsizetype fimCabecalho = script.indexOf(separador, inicio);
    const qsizetype fim = fimCabecalho < 0 ? -1 : script.indexOf(separador, fimCabecalho + separador.size());
    const qsizetype linha = script.lastIndexOf(u'\n', inicio);
    Transacao t(conexao);
    conexao.ExecutarScript(script.mid(linha + 1, fim < 0 ? -1 : fim - linha - 1));
    t.Commit();
    return faltam;
}

void Criar(Conexao &conexao)
{
    Transacao t(conexao);
    conexao.ExecutarScript(Script(conexao.motor()));
    conexao.ExecutarScript(Referencia());
    t.Commit();
}

}
