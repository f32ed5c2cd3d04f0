// Database maintenance: stuck sessions, the reason column and the script runner.
#include "BancoTeste.h"
#include "Conexao.h"
#include "Erro.h"
#include "ManutencaoBanco.h"
#include "THistorico.h"
#include "TdmPrincipal.h"

#include <QTest>

namespace {
// Shorthand for the main connection used by the code under test.
Conexao &cnt() { return Banco::principal(); }

// Takes a table name, not a full query, and counts its rows.
int contar(const QString &tabela) { return cnt().Escalar(QStringLiteral("select count(*) from ") + tabela).toInt(); }

// Server process id of a connection, via the PostgreSQL function pg_backend_pid. Only the
// PostgreSQL-only tests call it.
int processo(Conexao &c) { return c.Escalar(QStringLiteral("select pg_backend_pid()")).toInt(); }

using BancoTeste::mensagemDe;

// Collects the spid column of every session the maintenance listing reports.
QList<int> processosListados()
{
    QList<int> pids;
    ResultSet rs = ManutencaoBanco::AnaliseBancoDados();
    for (rs.First(); !rs.Eof(); rs.Next())
        pids << rs.AsInteger(QStringLiteral("spid"));
    return pids;
}

// Probes for CdHistorico by selecting it: an Erro from the query means the column is absent.
bool colunaDoMotivoExiste()
{
    try {
        cnt().Abrir(QStringLiteral("select CdHistorico from InventarioContagemFinal"));
        return true;
    } catch (const Erro &) {
        return false;
    }
}
}

class TstManutencao : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste::Ambiente> amb;
    // Prefix that every refused KillProc or MudarStructure message starts with.
    const QString falha = QStringLiteral("Não foi possível matar o processo. ");

private Q_SLOTS:
    void init() { amb = std::make_unique<BancoTeste::Ambiente>(); }
    void cleanup() { amb.reset(); }

    void processosNoBancoEmbutido()
    {
        if (BancoTeste::motor() != Motor::SQLite)
            QSKIP("o banco embutido não tem processos de servidor");
        // The embedded database has no sessions to list, yet the result keeps the same nine
        // columns as the server listing.
        const ResultSet rs = ManutencaoBanco::AnaliseBancoDados();
        QVERIFY(rs.IsEmpty());
        QCOMPARE(rs.NomesCampos(), QStringList({QStringLiteral("spid"), QStringLiteral("BancoDados"), QStringLiteral("HoraLogin"),
                                                QStringLiteral("TransacoesAbertas"), QStringLiteral("Usuario"),
                                                QStringLiteral("EstacaoTrabalho"), QStringLiteral("Aplicacao"), QStringLiteral("Status"),
                                                QStringLiteral("Comando")}));
        // KillProc fails with the shared prefix plus the no-processes message, and the failure is
        // logged at ERROR.
        QCOMPARE(mensagemDe([] { ManutencaoBanco::KillProc(1234); }), falha + ManutencaoBanco::MensagemSemProcessos());
        QVERIFY(amb->lerLog().contains(QStringLiteral("[ERROR] [TInventario] ") + falha));
    }

    void encerrarSessaoPresa()
    {
        if (BancoTeste::motor() != Motor::PostgreSQL)
            QSKIP("só o servidor tem processos");
        auto presa = BancoTeste::novaConexao(*amb, QStringLiteral("estacao2"));
        auto ociosa = BancoTeste::novaConexao(*amb, QStringLiteral("estacao3"));
        // The open transaction plus one query leaves presa idle in transaction, which is what the
        // listing reports. ociosa stays connected with nothing open.
        presa->Begin();
        presa->Escalar(QStringLiteral("select count(*) from tbEndereco"));
        const int pidPresa = processo(*presa);
        const int pidOciosa = processo(*ociosa);

        ResultSet rs = ManutencaoBanco::AnaliseBancoDados();
        QCOMPARE(rs.NomesCampos().size(), 9);
        QVERIFY(rs.Locate({QStringLiteral("spid")}, {pidPresa}));
        QCOMPARE(rs.AsInteger(QStringLiteral("TransacoesAbertas")), 1);
        QVERIFY(rs.AsString(QStringLiteral("Status")).startsWith(QStringLiteral("idle in transaction")));
        QCOMPARE(rs.AsString(QStringLiteral("BancoDados")), amb->dados().banco);
        const QList<int> listados = processosListados();
        // The listing leaves out idle sessions and the program's own two connections.
        QVERIFY(!listados.contains(pidOciosa));
        QVERIFY(!listados.contains(processo(cnt())));
        QVERIFY(!listados.contains(processo(Banco::segunda())));

        ManutencaoBanco::KillProc(pidPresa);
        // QTRY_VERIFY polls because the server ends the session asynchronously after KillProc
        // returns.
        QTRY_VERIFY(!processosListados().contains(pidPresa));
        // presa's next query must fail, while the idle session is unaffected.
        QVERIFY(!mensagemDe([&] { presa->Escalar(QStringLiteral("select 1")); }).isEmpty());
        QCOMPARE(ociosa->Escalar(QStringLiteral("select 1")).toInt(), 1);
    }

    void recusarSessoesProibidas()
    {
        if (BancoTeste::motor() != Motor::PostgreSQL)
            QSKIP("só o servidor tem processos");
        // Same server, other database: a session there is neither listed nor killable.
        DadosConexao outroBanco = amb->dados();
        outroBanco.banco = QStringLiteral("postgres");
        auto outra = Conexao::conectar(outroBanco, QStringLiteral("outroBanco"));
        outra->Begin();
        outra->Escalar(QStringLiteral("select 1"));
        const int pidOutra = processo(*outra);
        QVERIFY(!processosListados().contains(pidOutra));
        QCOMPARE(mensagemDe([&] { ManutencaoBanco::KillProc(pidOutra); }),
                 falha + QStringLiteral("O processo ") + QString::number(pidOutra) + QStringLiteral(" não existe neste banco de dados."));
        // The refused kill left the other session's open transaction alive.
        QCOMPARE(outra->Escalar(QStringLiteral("select 1")).toInt(), 1);
        outra->Rollback();

        // Killing either of the program's own sessions is refused with the "é desta estação"
        // message, and the connection keeps working.
        for (Conexao *propria : {&cnt(), &Banco::segunda()}) {
            const int pid = processo(*propria);
            QCOMPARE(mensagemDe([&] { ManutencaoBanco::KillProc(pid); }),
                     falha + QStringLiteral("O processo ") + QString::number(pid) + QStringLiteral(" é desta estação."));
            QCOMPARE(propria->Escalar(QStringLiteral("select 1")).toInt(), 1);
        }
        QVERIFY(amb->lerLog().contains(QStringLiteral("[ERROR] [TInventario] ") + falha));
    }

    void colunaDoMotivo()
    {
        QVERIFY(colunaDoMotivoExiste());
        // Adding the column when it already exists fails. The message has text after the prefix,
        // and the column is still there.
        const QString duplicada = mensagemDe([] { ManutencaoBanco::MudarStructure(1); });
        QVERIFY2(duplicada.startsWith(falha) && duplicada.size() > falha.size(), qPrintable(duplicada));
        QVERIFY(colunaDoMotivoExiste());

        cnt().Executar(QStringLiteral("insert into InventarioContagemFinal (CodInventarioItem, CodContagem, CdHistorico) values (1, 1, 3)"));
        // MudarStructure(0) drops the column but keeps the row inserted just before. A second drop
        // then fails with the prefix.
        ManutencaoBanco::MudarStructure(0);
        QVERIFY(!colunaDoMotivoExiste());
        QCOMPARE(contar(QStringLiteral("InventarioContagemFinal")), 1);
        QVERIFY(mensagemDe([] { ManutencaoBanco::MudarStructure(0); }).startsWith(falha));

        // Re-adding the column brings it back as null on existing rows, not with the earlier value
        // 3.
        ManutencaoBanco::MudarStructure(1);
        QVERIFY(colunaDoMotivoExiste());
        QVERIFY(cnt().Escalar(QStringLiteral("select CdHistorico from InventarioContagemFinal")).isNull());
    }

    void executarScript()
    {
        THistorico h;
        h.CodigoUsuario = 1;
        h.CodigoFuncao = 67;
        h.CodigoRegistro = 42;
        h.Observacao = QStringLiteral("Ajuste de ruas");
        // Runs both lines in order, so the update sees the insert, and writes one history row
        // carrying h's Observacao and cdRegistro 42.
        ManutencaoBanco::ExecutarScript({QStringLiteral("insert into tbEnderecoRua (cdEnderecoRua, nmEnderecoRua) values (1, 'Rua 1');"),
                                         QStringLiteral("update tbEnderecoRua set nmEnderecoRua = 'Rua A' where cdEnderecoRua = 1;")},
                                        h);
        QCOMPARE(cnt().Escalar(QStringLiteral("select nmEnderecoRua from tbEnderecoRua")).toString(), QStringLiteral("Rua A"));
        QCOMPARE(cnt().Escalar(QStringLiteral("select Observacao from tbHistorico where cdRegistro = 42")).toString(),
                 QStringLiteral("Ajuste de ruas"));
        const QString log = amb->lerLog();
        // The log reports the line count (2), each statement at DEBUG, and success.
        QVERIFY(log.contains(QStringLiteral("[INFO] [TInventario] Executando script customizado (2 linhas).")));
        QVERIFY(log.contains(QStringLiteral("[DEBUG] [TInventario] insert into tbEnderecoRua")));
        QVERIFY(log.contains(QStringLiteral("[INFO] [TInventario] Script executado com sucesso.")));
    }

    void scriptComErroNaoDeixaNada_data()
    {
        QTest::addColumn<QStringList>("linhas");
        // In each row some line fails. Where an earlier line succeeded, its insert must not
        // survive either.
        QTest::newRow("segunda linha invalida") << QStringList{QStringLiteral("insert into tbEnderecoRua (cdEnderecoRua) values (7);"),
                                                              QStringLiteral("update tabela_que_nao_existe set x = 1;")};
        QTest::newRow("chave repetida") << QStringList{QStringLiteral("insert into tbEnderecoRua (cdEnderecoRua) values (7);"),
                                                      QStringLiteral("insert into tbEnderecoRua (cdEnderecoRua) values (7);")};
        // A script of only blank text counts as an error too.
        QTest::newRow("vazio") << QStringList{QStringLiteral("  ")};
    }
    void scriptComErroNaoDeixaNada()
    {
        QFETCH(QStringList, linhas);
        THistorico h;
        h.Observacao = QStringLiteral("Script");
        const QString mensagem = mensagemDe([&] { ManutencaoBanco::ExecutarScript(linhas, h); });
        // Errors come back wrapped as "Ocorreu um ERRO: (…)".
        QVERIFY2(mensagem.startsWith(QStringLiteral("Ocorreu um ERRO: (")) && mensagem.endsWith(u')'), qPrintable(mensagem));
        QCOMPARE(contar(QStringLiteral("tbEnderecoRua")), 0);
        // No history row is written for a failed script.
        QCOMPARE(contar(QStringLiteral("tbHistorico")), 0);
        QVERIFY(amb->lerLog().contains(QStringLiteral("[ERROR] [TInventario] Erro ao executar script: ")));
        // the connection is usable afterwards
        cnt().Executar(QStringLiteral("insert into tbEnderecoRua (cdEnderecoRua) values (8)"));
        QCOMPARE(contar(QStringLiteral("tbEnderecoRua")), 1);
    }
};

QTEST_GUILESS_MAIN(TstManutencao)
#include "tst_manutencao.moc"
