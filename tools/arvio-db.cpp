// arvio-db: prepares databases for the program.
//
//   arvio-db [--pasta DIR] init-sqlite ARQUIVO   creates an SQLite database with the schema and
//                                                writes cntPrincipal.udl and ArvioWMS.ini
//   arvio-db [--pasta DIR] schema                creates the schema on the database of cntPrincipal.udl, or
//                                                brings an older one up to this version in place
//   arvio-db [--pasta DIR] demo                  loads the demo warehouse (creating the schema
//                                                when the database has none)
//   arvio-db [--pasta DIR] gerar --positions N [--seed S]
//                                                loads a generated warehouse of N stock positions
//   arvio-db [--pasta DIR] udl-postgres HOST PORTA BANCO USUARIO
//                                                writes cntPrincipal.udl for a server (password
//                                                from the environment variable ARVIO_DB_SENHA)
//                                                and creates the database when it is missing
#include "Conexao.h"
#include "DadosDemo.h"
#include "DataLink.h"
#include "Erro.h"
#include "Esquema.h"
#include "PastaPrograma.h"
#include "VersaoEsquema.h"
#include "Sistema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream &saida()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &erro()
{
    static QTextStream s(stderr);
    return s;
}

int uso()
{
    erro() << "uso: arvio-db [--pasta DIR] init-sqlite ARQUIVO | schema | demo | gerar --positions N [--seed S] |"
              " udl-postgres HOST PORTA BANCO USUARIO\n";
    return 2;
}

std::unique_ptr<Conexao> conectar()
{
    const QString pasta = PastaPrograma::caminho();
    const QString provider = DataLink::lerProvider(pasta + QStringLiteral("cntPrincipal.udl"));
    return Conexao::conectar(DataLink::interpretar(provider, pasta), QStringLiteral("arvio-db"));
}

// Creates the server's database when it does not exist yet, connecting to the server's
// maintenance database with the same user. The name becomes an identifier, so only plain
// names are accepted.
bool criarBancoPostgres(const QString &host, int porta, const QString &banco, const QString &usuario)
{
    static const QRegularExpression nomeSimples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!nomeSimples.match(banco).hasMatch())
        throw Erro(QStringLiteral("Nome de banco inválido (use letras, dígitos e _): ") + banco);
    DadosConexao dados;
    dados.motor = Motor::PostgreSQL;
    dados.servidor = host;
    dados.porta = porta;
    dados.banco = QStringLiteral("postgres");
    dados.usuario = usuario;
    dados.senha = qEnvironmentVariable("ARVIO_DB_SENHA");
    const auto servidor = Conexao::conectar(dados, QStringLiteral("arvio-db"));
    if (servidor->Escalar(QStringLiteral("select count(*) from pg_database where datname = :nome"), {{"nome", banco}}).toInt() > 0)
        return false;
    servidor->Executar(QStringLiteral("CREATE DATABASE \"") + banco + QStringLiteral("\""));
    return true;
}

// The report project and the help page the program looks for in its folder; a copy the
// user already has stays as it is.
void copiarArquivosDaPasta(const QString &pasta)
{
    for (const QString &nome : {QStringLiteral("ArvioWMS.rav"), QStringLiteral("WMSArvio.html")}) {
        const QString destino = pasta + nome;
        if (QFile::exists(destino))
            continue;
        if (!QFile::copy(QStringLiteral(":/pasta/") + nome, destino))
            throw Erro(QStringLiteral("Não foi possível criar ") + destino);
        QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

void prepararPasta(const QString &pasta)
{
    copiarArquivosDaPasta(pasta);
    const QString arquivo = pasta + QStringLiteral("ArvioWMS.ini");
    PastaPrograma::ArquivoPrivado(arquivo);
    QSettings ini(arquivo, QSettings::IniFormat);
    if (!ini.contains(QStringLiteral("Log/Level")))
        ini.setValue(QStringLiteral("Log/Level"), QStringLiteral("INFO"));
    if (!ini.contains(QStringLiteral("ESTACAO/Impressora")))
        ini.setValue(QStringLiteral("ESTACAO/Impressora"), 0); // DataMax
    if (!ini.contains(QStringLiteral("ESTACAO/Porta")))
        ini.setValue(QStringLiteral("ESTACAO/Porta"), QStringLiteral("LPT1"));
}

// Creates the schema on a database without one, or brings an older one up to this version;
// says which. Returns whether anything was done.
bool prepararEsquema(Conexao &conexao)
{
    if (!Esquema::Existe(conexao)) {
        Esquema::Criar(conexao);
        saida() << "Esquema criado.\n";
        return true;
    }
    if (!Esquema::Atualizar(conexao))
        return false;
    saida() << "Esquema atualizado para a versão " << VersaoEsquema::Atual << ".\n";
    return true;
}

int executar(const QStringList &argumentos)
{
    QCommandLineParser linha;
    linha.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption opcaoPasta(QStringLiteral("pasta"), QStringLiteral("pasta do programa"), QStringLiteral("DIR"));
    const QCommandLineOption opcaoPosicoes(QStringLiteral("positions"), QStringLiteral("posições de estoque"), QStringLiteral("N"));
    const QCommandLineOption opcaoSemente(QStringLiteral("seed"), QStringLiteral("semente"), QStringLiteral("S"));
    linha.addOptions({opcaoPasta, opcaoPosicoes, opcaoSemente});
    if (!linha.parse(argumentos))
        return uso();
    QStringList args = linha.positionalArguments();
    if (linha.isSet(opcaoPasta)) {
        QDir().mkpath(linha.value(opcaoPasta));
        PastaPrograma::definir(linha.value(opcaoPasta));
    }
    if (args.isEmpty())
        return uso();
    const QString pasta = PastaPrograma::caminho();
    const QString comando = args.takeFirst();
    if ((linha.isSet(opcaoPosicoes) || linha.isSet(opcaoSemente)) && comando != u"demo" && comando != u"gerar")
        return uso();

    if (comando == u"init-sqlite") {
        if (args.size() != 1)
            return uso();
        const QString arquivo = QDir::isAbsolutePath(args.first()) ? args.first() : pasta + args.first();
        if (QFile::exists(arquivo))
            throw Erro(QStringLiteral("O arquivo já existe: ") + arquivo);
        QFile novo(arquivo);
        if (!novo.open(QIODevice::WriteOnly))
            throw Erro(QStringLiteral("Não foi possível criar ") + arquivo + QStringLiteral(": ") + novo.errorString());
        novo.close();
        DataLink::gravar(pasta + QStringLiteral("cntPrincipal.udl"), DataLink::montarSqlite(args.first()));
        prepararPasta(pasta);
        try {
            Esquema::Criar(*conectar());
        } catch (...) {
            QFile::remove(arquivo);
            throw;
        }
        saida() << "Banco criado: " << arquivo << "\n";
        return 0;
    }
    if (comando == u"udl-postgres") {
        if (args.size() != 4)
            return uso();
        // The server is asked first, so that a wrong name or password writes no file.
        if (criarBancoPostgres(args.at(0), args.at(1).toInt(), args.at(2), args.at(3)))
            saida() << "Banco criado: " << args.at(2) << "\n";
        DataLink::gravar(pasta + QStringLiteral("cntPrincipal.udl"),
                         DataLink::montarPostgres(args.at(0), args.at(1).toInt(), args.at(2), args.at(3),
                                                  qEnvironmentVariable("ARVIO_DB_SENHA")));
        prepararPasta(pasta);
        return 0;
    }
    if (comando == u"schema") {
        const auto conexao = conectar();
        if (!prepararEsquema(*conexao))
            saida() << "Esquema já na versão " << Esquema::Versao(*conexao) << ".\n";
        copiarArquivosDaPasta(pasta);
        return 0;
    }
    if (comando == u"demo" || comando == u"gerar") {
        if (!args.isEmpty())
            return uso();
        DadosDemo::Opcoes opcoes;
        bool ok = true;
        if (linha.isSet(opcaoPosicoes))
            opcoes.posicoes = linha.value(opcaoPosicoes).toInt(&ok);
        if (ok && linha.isSet(opcaoSemente))
            opcoes.semente = linha.value(opcaoSemente).toUInt(&ok);
        if (!ok)
            return uso();
        if (comando == u"gerar" && opcoes.posicoes <= 0)
            return uso();
        const auto conexao = conectar();
        prepararEsquema(*conexao);
        DadosDemo::Carregar(*conexao, opcoes);
        copiarArquivosDaPasta(pasta);
        saida() << "Dados carregados.\n";
        return 0;
    }
    return uso();
}

}

int main(int argc, char **argv)
{
    Sistema::FixarFusoHorario();
    QCoreApplication app(argc, argv);
    try {
        return executar(app.arguments());
    } catch (const Erro &e) {
        erro() << "arvio-db: " << e.mensagem() << "\n";
        return 1;
    }
}
