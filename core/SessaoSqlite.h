#pragma once

#include "SessaoBanco.h"

#include <QHash>

#include <optional>
#include <vector>

struct sqlite3;

// The embedded engine: the Qt SQLite driver for statements, the sqlite3 handle for
// scripts and declared column types.
class SessaoSqlite final : public SessaoBanco
{
public:
    static std::unique_ptr<SessaoSqlite> abrir(const DadosConexao &dados, const QString &nome, const SqlDialect &dialeto);

    void executarDireto(const QString &sql) override;
    void executarScript(const QString &script) override;
    // IMMEDIATE takes the write lock at once, so two sessions wait for each other instead
    // of failing on a lock upgrade.
    QString inicioTransacao() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    std::unique_ptr<ExecucaoBanco> preparar(const SqlPreparado &preparado, const QString &sql) override;

    // Declared column types of a SELECT (empty entries where unknown).
    std::vector<std::optional<TipoCampo>> tiposDeclarados(const QString &textoPreparado);

private:
    using SessaoBanco::SessaoBanco;
    sqlite3 *bd() const;

    QHash<QString, std::vector<std::optional<TipoCampo>>> m_tipos;
};
