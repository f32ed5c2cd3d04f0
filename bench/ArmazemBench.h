#pragma once

#include "RelogioSistema.h"
#include "SqlDialect.h"

#include <QString>
#include <QTemporaryDir>

class QTextStream;

// Standard output of the benchmarks.
QTextStream &saida();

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

private:
    class RelogioParado final : public RelogioSistema
    {
    public:
        void Definir(const QDateTime &) override {}
    };

    QTemporaryDir m_dir;
    QString m_bancoPg;
    RelogioParado m_relogio;
};
