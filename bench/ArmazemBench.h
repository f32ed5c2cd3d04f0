#pragma once

#include "Conexao.h"
#include "RelogioSistema.h"
#include "SqlDialect.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <vector>

class QTextStream;
struct ContagemPendente;

// Standard output of the benchmarks.
QTextStream &saida();

// Wall-clock milliseconds of one run of pTrabalho.
qint64 medir(const std::function<void()> &pTrabalho);

// One result line: the step, its milliseconds and an optional note.
void linha(const QString &pPasso, qint64 pMs, const QString &pNota = QString());

// The engines to run: pPedidos (--motor) or, when none was asked for, SQLite and also
// PostgreSQL when ARVIO_TEST_PG names a server. Empty, after a message on the error output
// naming pPrograma, when PostgreSQL is asked for without a server.
QList<Motor> MotoresDoBench(QList<Motor> pPedidos, const char *pPrograma);

// A count for every stock position of inventory pCodInventario's address scope, in address,
// product and lot order, one in 50 left uncounted (never an address's only position), and an
// empty count for every address without stock; pContado gives the quantity counted from the
// position's number (uncounted ones included) and its stock.
std::vector<ContagemPendente> ContagensDoEscopo(int pCodInventario, const std::function<int(int pNumero, int pEstoque)> &pContado);

// Stores the counts into inventory pCodInventario in batches of pPorLote (500 by default),
// as a station does; returns each batch's milliseconds.
QList<double> SalvarEmLotes(int pCodInventario, const std::vector<ContagemPendente> &pContagens, int pPorLote = 500);

// "p50 X ms, p99 Y ms" of a list of batch times.
QString Percentis(QList<double> pMs);

// A program folder with a generated warehouse (DadosDemo) and the gateway open on it; the
// folder, and on PostgreSQL the database (named prefixo + process id, on the server that
// ARVIO_TEST_PG names), are removed at the end.
class ArmazemBench
{
public:
    ArmazemBench(Motor motor, int posicoes, const QString &prefixoBanco);
    ~ArmazemBench();
    ArmazemBench(const ArmazemBench &) = delete;
    ArmazemBench &operator=(const ArmazemBench &) = delete;

    // Milliseconds taken to create the schema and load the warehouse.
    qint64 Carga() const { return m_carga; }
    // The database, for connections of its own (other stations).
    const DadosConexao &Dados() const { return m_dados; }

private:
    class RelogioParado final : public RelogioSistema
    {
    public:
        void Definir(const QDateTime &) override {}
    };

    QTemporaryDir m_dir;
    QString m_bancoPg;
    RelogioParado m_relogio;
    qint64 m_carga = 0;
    DadosConexao m_dados;
};
