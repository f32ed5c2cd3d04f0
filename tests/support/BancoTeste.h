#pragma once

#include "DataLink.h"
#include "Erro.h"
#include "RelogioSistema.h"
#include "THistorico.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class Conexao;

// Test environment: a program folder in a temporary directory, a fresh database of the
// engine named by ARVIO_TEST_MOTOR ("sqlite", the default, or "postgresql" with the server
// of ARVIO_TEST_PG), and the gateway created on it with a clock that only records.
namespace BancoTeste {

Motor motor();
QString nomeMotor();

class RelogioFalso final : public RelogioSistema
{
public:
    void Definir(const QDateTime &momento) override { ultimo = momento; ++chamadas; }
    QDateTime ultimo;
    int chamadas = 0;
};

enum class Conteudo { Vazio, Demo };

class Ambiente
{
public:
    explicit Ambiente(Conteudo conteudo = Conteudo::Vazio, bool criarGateway = true);
    ~Ambiente();

    const QString &pasta() const { return m_pasta; }
    // Connection values of the database (for extra stations).
    const DadosConexao &dados() const { return m_dados; }
    // The provider value written to cntPrincipal.udl.
    QString provider() const;
    Conexao &principal();
    Conexao &segunda();
    RelogioFalso relogio;

    // Rewrites ArvioWMS.ini's [Log] Level and restarts the logger.
    void definirNivelLog(const QString &nivel);
    QString lerLog() const;

private:
    QTemporaryDir m_dir;
    QString m_pasta;
    QString m_bancoPg;
    DadosConexao m_dados;
};

// Opens an extra, independent connection to the environment's database.
std::unique_ptr<Conexao> novaConexao(const Ambiente &ambiente, const QString &nome);

// The history record a window would prepare: user 1 of the given function and station.
THistorico historicoDeTeste(int codigoFuncao, const QString &estacao = QStringLiteral("ESTACAO01"));

// The message of the Erro the call raises, or semErro when it raises none.
template <typename F>
QString mensagemDe(F &&f, const QString &semErro = QStringLiteral("<sem erro>"))
{
    try {
        f();
    } catch (const Erro &e) {
        return e.mensagem();
    }
    return semErro;
}

}
