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

void Criar(Conexao &conexao)
{
    Transacao t(conexao);
    conexao.ExecutarScript(Script(conexao.motor()));
    conexao.ExecutarScript(Referencia());
    t.Commit();
}

}
