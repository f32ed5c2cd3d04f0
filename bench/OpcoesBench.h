#pragma once

#include "SqlDialect.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>

class QCoreApplication;

// The command line of a benchmark, read with QCommandLineParser: --help, the options the
// warehouse benchmarks share (--posicoes, --motor), and whole-number options of its own.
// A value that is not what the option takes, an unknown option or a stray argument ends the
// program with a message on the error output and exit code 2.
class OpcoesBench
{
public:
    // pPrograma names the program in messages; pDescricao heads --help.
    OpcoesBench(const QString &pPrograma, const QString &pDescricao);

    // --posicoes N: stock positions of the generated warehouse; without it, each of pPadroes.
    void AdicionarPosicoes(const QList<int> &pPadroes);
    // --motor sqlite|postgresql, as often as wished; pSemOpcao says what runs without it
    // (by default what MotoresDoBench runs: SQLite, and PostgreSQL when ARVIO_TEST_PG is set).
    void AdicionarMotor(const QString &pSemOpcao = QString());
    // --pNome N: a whole number above zero; pPadrao 0: no default (see Informada).
    void AdicionarInteiro(const QString &pNome, const QString &pDescricao, int pPadrao);
    // --pNome N,N,...: whole numbers above zero separated by commas.
    void AdicionarListaInteiros(const QString &pNome, const QString &pDescricao, const QList<int> &pPadrao);

    // Reads the application's arguments and checks every value given; --help shows the
    // options and ends the program.
    void Ler(const QCoreApplication &pApp);

    bool Informada(const QString &pNome) const { return m_parser.isSet(pNome); }
    // The warehouse sizes to run: the one given, or the defaults.
    QList<int> Posicoes() const;
    // The engines asked for, in the order given; empty when --motor was not given.
    QList<Motor> Motores() const;
    // The value given, or the option's default.
    int Inteiro(const QString &pNome) const;
    QList<int> ListaInteiros(const QString &pNome) const;

private:
    [[noreturn]] void recusar(const QString &pMensagem) const;
    int inteiroPositivo(const QString &pNome, const QString &pTexto) const;

    QString m_programa;
    QCommandLineParser m_parser;
    QList<int> m_posicoesPadrao;
    QStringList m_inteiros; // options whose values are whole numbers, checked by Ler
    QStringList m_listas;   // options whose values are lists of them
};
