#pragma once

#include "SessaoBanco.h"

struct pg_conn;

// The server: statements go through libpq on the Qt PostgreSQL driver's own session, one
// round trip each, values apart from the text.
class SessaoPostgres final : public SessaoBanco
{
public:
    static std::unique_ptr<SessaoPostgres> abrir(const DadosConexao &dados, const QString &nome, const SqlDialect &dialeto);

    void executarDireto(const QString &sql) override;
    // One simple-protocol call runs every statement of the text.
    void executarScript(const QString &script) override { executarDireto(script); }
    QString inicioTransacao() const override { return QStringLiteral("BEGIN"); }
    std::unique_ptr<ExecucaoBanco> preparar(const SqlPreparado &preparado, const QString &sql) override;

    pg_conn *pg() const;

private:
    using SessaoBanco::SessaoBanco;
    void definirFusoHorario();
};
