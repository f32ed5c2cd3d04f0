#pragma once

#include "SessaoBanco.h"

#include <QByteArray>
#include <QHash>

#include <vector>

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
    bool perdida() const override;

    pg_conn *pg() const;

    // The name of the server-side statement for this text and these parameter types, or an
    // empty name to run it unnamed. A text is prepared on its second run in the session, so
    // that a statement run once costs one round trip; what runs again is then neither parsed
    // nor planned anew (the server keeps a generic plan when it costs no more).
    QByteArray declaracao(const QByteArray &texto, const std::vector<unsigned int> &tipos);
    // The server refused a prepared statement's plan (a table it reads changed its columns):
    // the text runs unnamed from now on.
    void esquecer(const QByteArray &texto, const std::vector<unsigned int> &tipos);

private:
    using SessaoBanco::SessaoBanco;
    void definirFusoHorario();

    struct Declaracao
    {
        QByteArray nome;
        int execucoes = 0;
        bool recusada = false;
    };
    QHash<QByteArray, Declaracao> m_declaracoes;
    int m_preparadas = 0;
};
