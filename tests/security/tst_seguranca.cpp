// Users, profiles, statuses and the access rules, on the engine of the test run.
#include "BancoTeste.h"
#include "Conexao.h"
#include "Erro.h"
#include "Funcoes.h"
#include "THistorico.h"
#include "TUsuario.h"
#include "TUsuarioPerfil.h"
#include "TUsuarioStatus.h"

#include <QTest>

namespace {
// Turns a UTF-8 literal into QString, so expected messages with accented letters compare equal to
// the ones the code throws.
QString msg(const char *texto) { return QString::fromUtf8(texto); }
}

// Each test runs on a fresh environment built by init and destroyed by cleanup. Grants, users and
// history written by one test never reach another.
class TstSeguranca : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BancoTeste::Ambiente> m_amb;
    // The main connection of the current environment, used for setup inserts and for checking what
    // the code under test wrote.
    Conexao &c() { return m_amb->principal(); }

    // Stores the password already scrambled, which is the stored form the code under test reads
    // back and unscrambles. Status defaults to 1; the inactive user is created with 2.
    void usuario(int codigo, int perfil, const QString &nome, const QString &senha, int status = 1)
    {
        c().Executar(QStringLiteral("insert into tbUsuario (cdUsuario, cdPerfil, nmUsuario, Senha, cdUsuarioStatus) "
                                    "values (:c, :p, :n, :pSenha, :s)"),
                     {{"c", codigo}, {"p", perfil}, {"n", nome}, {"pSenha", EmbaralharSenha(senha)}, {"s", status}});
    }
    // ExecutarScript runs several statements separated by semicolons in one call.
    void executar(const char *sql) { c().ExecutarScript(QString::fromUtf8(sql)); }
    int contar(const QString &sql, const Parametros &p = {}) { return c().Escalar(sql, p, 0).toInt(); }
    // Builds the history context that Salvar and Excluir receive. Each save or delete that
    // succeeds adds a tbHistorico row.
    THistorico historico()
    {
        return BancoTeste::historicoDeTeste(11, QStringLiteral("EST01"));
    }
    // Runs the action and returns the message of the error it throws, or an empty string when it
    // throws nothing. Success rows therefore expect QString().
    static QString erroDe(const std::function<void()> &acao) { return BancoTeste::mensagemDe(acao, QString()); }
    // Reads one column of every row as an integer and sorts the list, so comparisons do not depend
    // on the order the query returns rows in.
    static QList<int> coluna(const ResultSet &rs, const QString &campo)
    {
        QList<int> v;
        const int i = rs.IndiceCampo(campo);
        for (int r = 0; r < rs.RecordCount(); ++r)
            v << rs.ValorEm(r, i).toInt();
        std::sort(v.begin(), v.end());
        return v;
    }

private Q_SLOTS:
    void init()
    {
        // Profile 1 gets modules 12 and 9 and functions 11, 67 and 73. Profile 2 gets module 4 and
        // function 67. Profiles 0 and 3 get no grants.
        m_amb = std::make_unique<BancoTeste::Ambiente>();
        // Statuses, module 12 and the functions come with the reference rows of the schema.
        executar("insert into tbUsuarioPerfil values (0, 'SISTEMA');"
                 "insert into tbUsuarioPerfil values (1, 'ADMINISTRADOR');"
                 "insert into tbUsuarioPerfil values (2, 'CONFERENTE');"
                 "insert into tbUsuarioPerfil values (3, 'Estoque Central');"
                 "insert into tbModulo (cdModulo, nmModulo) values (4, 'Recebimento');"
                 "insert into tbModulo (cdModulo, nmModulo) values (9, 'Expedição');"
                 "insert into tbUsuarioPerfilModulo values (1, 12);"
                 "insert into tbUsuarioPerfilModulo values (1, 9);"
                 "insert into tbUsuarioPerfilModulo values (2, 4);"
                 "insert into tbUsuarioPerfilFuncao values (1, 11);"
                 "insert into tbUsuarioPerfilFuncao values (1, 67);"
                 "insert into tbUsuarioPerfilFuncao values (1, 73);"
                 "insert into tbUsuarioPerfilFuncao values (2, 67);");
        // Five users: users 1 and 3 with profile 1, users 2, 10 and 11 with profile 2. User 3 has
        // status 2, and user 10's password equals the default password.
        usuario(1, 1, QStringLiteral("Administrador"), QStringLiteral("Segredo1"));
        usuario(2, 2, QStringLiteral("Maria Conferente"), QStringLiteral("abc"));
        usuario(3, 1, QStringLiteral("João Inativo"), QStringLiteral("x1"), 2);
        usuario(10, 2, QStringLiteral("ana maria"), QStringLiteral("794"));
        usuario(11, 2, QStringLiteral("Pedro"), QStringLiteral("p"));
        // User 10: module 12 and function 73 only as personal extras; 67 both ways.
        executar("insert into tbUsuarioModulo values (10, 12);"
                 "insert into tbUsuarioFuncao values (10, 73);"
                 "insert into tbUsuarioFuncao values (10, 67);");
    }
    // Drops the environment after every test, whatever the test wrote.
    void cleanup() { m_amb.reset(); }

    // --- users: search and load

    void pesquisar_data()
    {
        // codigo and nome are the two search filters, passed as text; esperados are the user codes
        // that must come back, compared sorted.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QList<int>>("esperados");
        // Empty filters list all five users.
        QTest::newRow("tudo") << QString() << QString() << QList<int>{1, 2, 3, 10, 11};
        // A blank code is ignored. The name is matched anywhere in the text and without regard to
        // case, so "MARIA" finds users 2 and 10.
        QTest::newRow("trecho em qualquer posição, sem caixa") << QStringLiteral("  ") << QStringLiteral("MARIA")
                                                               << QList<int>{2, 10};
        // Code "1" finds user 1 only, not 10 or 11, so the code is compared whole rather than as a
        // prefix.
        QTest::newRow("código como texto") << QStringLiteral("1") << QString() << QList<int>{1};
        // Both filters must hold at once: user 10 is not named "pedro", so nothing matches.
        QTest::newRow("código e nome") << QStringLiteral("10") << QStringLiteral("pedro") << QList<int>{};
        // A quote in the filter must neither break the query nor match anything.
        QTest::newRow("aspas não quebram") << QString() << QStringLiteral("o'") << QList<int>{};
    }
    void pesquisar()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QFETCH(QList<int>, esperados);
        const ResultSet rs = TUsuario::Pesquisar(codigo, nome);
        QCOMPARE(coluna(rs, QStringLiteral("cdUsuario")), esperados);
        // The result must carry the user, profile and status columns that the screens read.
        for (const char *campo : {"nmUsuario", "Senha", "cdPerfil", "nmPerfil", "cdUsuarioStatus", "nmUsuarioStatus"})
            QVERIFY2(rs.TemCampo(QString::fromLatin1(campo)), campo);
    }

    void pegarUsuario()
    {
        // The password is returned unscrambled, and the profile and status come filled in.
        const auto u = TUsuario::PegarUsuario(10);
        QCOMPARE(u->Codigo, 10);
        QCOMPARE(u->Nome, QStringLiteral("ana maria"));
        QCOMPARE(u->Senha, QStringLiteral("794"));
        // True for this user, whose password equals the default password.
        QVERIFY(u->UsaSenhaPadrao());
        QCOMPARE(u->Perfil()->Codigo, 2);
        QCOMPARE(u->Perfil()->Nome, QStringLiteral("CONFERENTE"));
        QCOMPARE(u->Status.Codigo, 1);
        QCOMPARE(u->Status.Nome, QStringLiteral("Ativo"));
        // Profile and extras united, without repeating 67.
        QCOMPARE(coluna(u->Funcoes, QStringLiteral("cdFuncao")), (QList<int>{67, 73}));
        // Function 73 comes only from user 10's personal extras; function 11 belongs to profile 1,
        // not to profile 2.
        QVERIFY(TUsuario::ValidarAcessoUserFunction(*u, 73));
        QVERIFY(!TUsuario::ValidarAcessoUserFunction(*u, 11));

        // A grant made while logged in counts only from the next load.
        executar("insert into tbUsuarioFuncao values (10, 11)");
        // Functions are read once, by PegarUsuario. A grant inserted afterwards shows up only in a
        // freshly loaded user.
        QVERIFY(!u->TemFuncao(11));
        QVERIFY(TUsuario::PegarUsuario(10)->TemFuncao(11));

        // The not-found message from PegarUsuario has no "[TUsuario] " prefix, unlike the one from
        // AlterarSenha.
        QCOMPARE(erroDe([] { TUsuario::PegarUsuario(99); }), msg("Usuário não encontrado!"));
    }

    // --- login checks, in their order

    void validarAcesso_data()
    {
        // Every row calls ValidarAcesso for module 12; an empty erro means the call must not
        // throw.
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("erro");
        QTest::newRow("perfil com o módulo") << 1 << QStringLiteral("Segredo1") << QString();
        // User 10's profile lacks module 12, but the personal extra grants it.
        QTest::newRow("módulo só como extra") << 10 << QStringLiteral("794") << QString();
        // The password is compared exactly: a different case or a trailing space is rejected.
        QTest::newRow("senha com outra caixa") << 1 << QStringLiteral("segredo1") << msg("Senha inválida!");
        QTest::newRow("senha com espaço") << 1 << QStringLiteral("Segredo1 ") << msg("Senha inválida!");
        QTest::newRow("inativo") << 3 << QStringLiteral("x1")
                                 << msg("Usuário inativo!\nO usuário informado está com o seu acesso inativado!");
        // The password is checked before the status, so an inactive user with a wrong password
        // gets the password message. The module check comes last; user 2 passes both earlier
        // checks before failing it.
        QTest::newRow("inativo com senha errada") << 3 << QStringLiteral("x") << msg("Senha inválida!");
        QTest::newRow("sem o módulo") << 2 << QStringLiteral("abc")
                                      << msg("Acesso não permitido!\nO usuário informado não tem permissão para acessar este Módulo.");
    }
    void validarAcesso()
    {
        QFETCH(int, codigo);
        QFETCH(QString, senha);
        QFETCH(QString, erro);
        const auto u = TUsuario::PegarUsuario(codigo);
        QCOMPARE(erroDe([&] { u->ValidarAcesso(12, senha); }), erro);
    }

    void validarFuncaoSoDoPerfil()
    {
        // ValidarFuncao looks only at the profile's grants, given as profile and function codes.
        // Profile 9 does not exist and yields false instead of an error.
        QVERIFY(TUsuario::ValidarFuncao(2, 67));
        QVERIFY(!TUsuario::ValidarFuncao(2, 73)); // user 10 has it, the profile does not
        QVERIFY(!TUsuario::ValidarFuncao(9, 67));
    }

    // --- password change

    void alterarSenha()
    {
        // The new password is stored scrambled, read back in plain form, and never written to the
        // environment's log.
        TUsuario::AlterarSenha(10, QStringLiteral("Nova Senha"));
        const QString gravada = c().Escalar(QStringLiteral("select Senha from tbUsuario where cdUsuario = 10")).toString();
        QVERIFY(gravada != QStringLiteral("Nova Senha"));
        QCOMPARE(EmbaralharSenha(gravada), QStringLiteral("Nova Senha"));
        QCOMPARE(TUsuario::PegarUsuario(10)->Senha, QStringLiteral("Nova Senha"));
        QVERIFY(!m_amb->lerLog().contains(QStringLiteral("Nova Senha")));

        // Longer than the stored form allows, or an unknown user: refused, nothing written.
        QVERIFY(erroDe([] { TUsuario::AlterarSenha(10, QString(21, u'a')); }).startsWith(QStringLiteral("[TUsuario] ")));
        // The 21-character password was refused, so the earlier password is still stored.
        QCOMPARE(TUsuario::PegarUsuario(10)->Senha, QStringLiteral("Nova Senha"));
        QCOMPARE(erroDe([] { TUsuario::AlterarSenha(99, QStringLiteral("a")); }), msg("[TUsuario] Usuário não encontrado!"));
    }

    // --- maintenance kept for the other modules

    void salvarNovoEAlterar()
    {
        TUsuario novo;
        novo.Nome = QStringLiteral("Carlos");
        // The password given to a new user is ignored; Salvar stores the default password instead.
        novo.Senha = QStringLiteral("ignorada");
        novo.SetPerfil(TUsuarioPerfil::PegarPerfil(2));
        novo.Status.Codigo = 1;
        // For a new user with profile 2, the extra modules offered are those outside the profile
        // (9 and 12). Module 4 is left out.
        ResultSet modulos = novo.ListarModulosExtras(2);
        QCOMPARE(coluna(modulos, QStringLiteral("cdModulo")), (QList<int>{9, 12})); // 4 comes from the profile
        // Locate moves the cursor to module 12, and Edit, SetValor and Post mark that row as
        // granted. Only marked rows are saved.
        QVERIFY(modulos.Locate({QStringLiteral("cdModulo")}, {12}));
        modulos.Edit();
        modulos.SetValor(QStringLiteral("Ativo"), 1);
        modulos.Post();
        // No function row is marked, so no function extra is saved, as the count of zero below
        // confirms.
        ResultSet funcoes = novo.ListarFuncoesExtras(2);
        THistorico h = historico();
        novo.Salvar(modulos, funcoes, h);

        // Salvar fills in the new code, 12, one above the highest existing user code, 11.
        QCOMPARE(novo.Codigo, 12);
        QCOMPARE(novo.Senha, QStringLiteral("794"));
        const auto lido = TUsuario::PegarUsuario(12);
        QCOMPARE(lido->Senha, QStringLiteral("794"));
        // Must not throw: the marked module 12 lets the new user start that module.
        lido->ValidarAcesso(12, QStringLiteral("794"));
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuarioFuncao where cdUsuario = 12")), 0);
        // Saving a new user writes one history row with the user's name.
        QCOMPARE(contar(QStringLiteral("select count(*) from tbHistorico where cdRegistro = 12 and Observacao = :o"),
                        {{"o", msg("Cadastro de Novo Usuário: Carlos")}}),
                 1);

        // Changing: the extras are replaced by the marked rows; the marks show what it has.
        lido->Nome = QStringLiteral("Carlos Souza");
        // For a user that already exists, the lists come marked with the extras the user already
        // has; here function 73 is added.
        ResultSet funcoes2 = lido->ListarFuncoesExtras(2);
        QVERIFY(funcoes2.Locate({QStringLiteral("cdFuncao")}, {73}));
        funcoes2.Edit();
        funcoes2.SetValor(QStringLiteral("Ativo"), 1);
        funcoes2.Post();
        // Module 12 shows as marked because the user has it. Unmarking it and saving removes the
        // grant.
        ResultSet semModulos = lido->ListarModulosExtras(2);
        QVERIFY(semModulos.Locate({QStringLiteral("cdModulo")}, {12}));
        QCOMPARE(semModulos.AsInteger(QStringLiteral("Ativo")), 1);
        semModulos.Edit();
        semModulos.SetValor(QStringLiteral("Ativo"), 0);
        semModulos.Post();
        lido->Salvar(semModulos, funcoes2, h);
        QCOMPARE(lido->Codigo, 12);
        QCOMPARE(TUsuario::PegarUsuario(12)->Nome, QStringLiteral("Carlos Souza"));
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuarioModulo where cdUsuario = 12")), 0);
        // Functions are the union of profile function 67 and the newly saved extra 73.
        QCOMPARE(coluna(TUsuario::PegarUsuario(12)->Funcoes, QStringLiteral("cdFuncao")), (QList<int>{67, 73}));
        QCOMPARE(contar(QStringLiteral("select count(*) from tbHistorico where cdRegistro = 12 and Observacao = :o"),
                        {{"o", msg("Alteração do Cadastro do Usuário: Carlos Souza")}}),
                 1);
    }

    void salvarComFalhaNaoDeixaNada()
    {
        // The second of two equal extra modules collides after the user row was written.
        TUsuario novo;
        novo.Nome = QStringLiteral("Falho");
        novo.SetPerfil(TUsuarioPerfil::PegarPerfil(2));
        novo.Status.Codigo = 1;
        // Two identical rows, so the second module insert collides with the first after the user
        // row has already been written.
        ResultSet modulos({{QStringLiteral("Ativo"), TipoCampo::Inteiro}, {QStringLiteral("cdModulo"), TipoCampo::Inteiro}});
        modulos.AppendRow({1, 12});
        modulos.AppendRow({1, 12});
        THistorico h = historico();
        // The failure must undo everything, and Codigo goes back to 0 instead of keeping the code
        // of the discarded row.
        QVERIFY(!erroDe([&] { novo.Salvar(modulos, ResultSet(), h); }).isEmpty());
        QCOMPARE(novo.Codigo, 0);
        // A name of only blanks is rejected before anything is written.
        novo.Nome = QStringLiteral(" ");
        QCOMPARE(erroDe([&] { novo.Salvar(ResultSet(), ResultSet(), h); }), msg("[TUsuario] Informe o nome do usuário!"));
        // The tables are as init left them: five users, user 10's single module extra, and no
        // history.
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuario")), 5);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuarioModulo")), 1);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbHistorico")), 0);
    }

    void excluir()
    {
        THistorico h = historico();
        // Deleting user 10 also removes that user's module and function extras, and writes a
        // history row.
        TUsuario::Excluir(10, h);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuario where cdUsuario = 10")), 0);
        // Grants go with the user, so a later user 10 does not inherit them.
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuarioModulo where cdUsuario = 10")), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuarioFuncao where cdUsuario = 10")), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbHistorico where cdRegistro = 10 and Observacao = :o"),
                        {{"o", msg("Exclusão do Cadastro do Usuário")}}),
                 1);

        // User 1 now appears in the history (as the one who deleted): it must stay.
        const QString esperado = msg("[TUsuario] Operação inválida!\nExistem vínculos que impedem a exclusão deste usuário. \n"
                                     "Utilize o campo \"Status\" para inativá-lo.");
        QCOMPARE(erroDe([&] { TUsuario::Excluir(1, h); }), esperado);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuario where cdUsuario = 1")), 1);
        // Only the history row of the first deletion exists, so the refused deletion wrote
        // nothing.
        QCOMPARE(contar(QStringLiteral("select count(*) from tbHistorico")), 1);
    }

    void relUsuarioFuncao_data()
    {
        QTest::addColumn<int>("usuario");
        QTest::addColumn<int>("modulo");
        QTest::addColumn<int>("linhas");
        // Profile 1: module 12 (9 is never listed) x functions 11, 67, 73, for users 1 and 3;
        // profile 2 has only module 4, never listed either.
        QTest::newRow("tudo") << 0 << 0 << 2 * 3;
        QTest::newRow("um usuário") << 1 << 0 << 3;
        // Filtering on module 9 returns nothing, because that module is never listed.
        QTest::newRow("módulo excluído da lista") << 0 << 9 << 0;
    }
    void relUsuarioFuncao()
    {
        QFETCH(int, usuario);
        QFETCH(int, modulo);
        QFETCH(int, linhas);
        // The second and fourth arguments stay 0 in every row; only the user and module filters
        // vary.
        const ResultSet rs = TUsuario::RelUSuarioFuncao(usuario, 0, modulo, 0);
        QCOMPARE(rs.RecordCount(), linhas);
        QVERIFY(rs.TemCampo(QStringLiteral("nmFuncao")));
    }

    void serverBD()
    {
        // The text must have exactly two lines separated by CRLF. The first starts with "Servidor:
        // " followed by ServidorEBanco(), and the second is not empty.
        const QStringList linhas = TUsuario::ServerBD().split(QStringLiteral("\r\n"));
        QCOMPARE(linhas.size(), 2);
        QVERIFY(linhas.at(0).startsWith(QStringLiteral("Servidor: ") + ServidorEBanco()));
        QVERIFY(ServidorEBanco().contains(QStringLiteral(" / ")));
        QVERIFY(!linhas.at(1).isEmpty());
    }

    void relatoriosDeCaixas()
    {
        // saiExibirDadosCliente is '0' here. Volumes 1 and 3 have box type 0 and volume 2 has type
        // 3, and each has a history row with 2 in its third column at a different moment.
        executar("insert into tbParametro (cdParametro, nmParametro, vlParametro) values (1, 'saiExibirDadosCliente', '0');"
                 "insert into tbRota values (5, 'Rota Sul');"
                 "insert into tbCliente values (7, 'Mercado Bom', 5);"
                 "insert into tbSaida (cdSaida, dtSaida, cdCliente, Documento) values (100, '2024-03-05', 7, 'NF 1');"
                 "insert into tbCaixaTipo values (0, 'Fechada');"
                 "insert into tbCaixaTipo values (3, 'Sacola');"
                 "insert into tbProduto (cdProduto, nmProduto, Liquido) values (501, 'Sabão', 0);"
                 "insert into tbLote (cdLote, cdProduto, nmLote) values (1, 501, 'L1');"
                 "insert into tbSaidaVolume values (1, 100, 1, 0, 2);"
                 "insert into tbSaidaVolume values (2, 100, 2, 3, 2);"
                 "insert into tbSaidaVolume values (3, 100, 3, 0, 2);"
                 "insert into tbSaidaVolumeLote values (1, 1, NULL, 1, 6, 6);"
                 "insert into tbSaidaVolumeLote values (3, 1, NULL, 1, 2, 2);"
                 "insert into tbSaidaVolumeProduto values (2, 501, 1, 1);"
                 "insert into tbSaidaVolumeHistorico values (1, 1, 2, '2024-03-05 14:07:59');"
                 "insert into tbSaidaVolumeHistorico values (2, 1, 2, '2024-03-05 14:07:59.400');"
                 "insert into tbSaidaVolumeHistorico values (3, 1, 2, '2024-03-05 14:08:00');");
        const auto maria = TUsuario::PegarUsuario(2);
        // The moment falls 900 ms into the second: after the history rows of volumes 1 and 2, and
        // before volume 3's row at the next second.
        const QDateTime momento(QDate(2024, 3, 5), QTime(14, 7, 59, 900));

        const ResultSet fechadas = maria->RelatorioCaixasFechadas(momento);
        // Only volume 1 is listed as a closed box. The client code comes as three digits, and the
        // address as the waiting area.
        QCOMPARE(fechadas.RecordCount(), 1);
        QCOMPARE(fechadas.AsInteger(QStringLiteral("cdVolume")), 1);
        QCOMPARE(fechadas.AsString(QStringLiteral("cdCliente")), QStringLiteral("007"));
        QCOMPARE(fechadas.AsString(QStringLiteral("EnderecoEstoque")), msg("Área de Espera"));

        const ResultSet fracionadas = maria->RelatorioCaixasFracionadas(momento);
        // The fractioned report lists only volume 2. With the parameter at '0', the client name is
        // replaced, the client code is 0, and the address comes as "ZZZ999".
        QCOMPARE(fracionadas.RecordCount(), 1);
        QCOMPARE(fracionadas.AsInteger(QStringLiteral("cdVolume")), 2);
        QCOMPARE(fracionadas.AsString(QStringLiteral("nmCliente")), QStringLiteral("DADOS DO CLIENTE OCULTOS"));
        QCOMPARE(fracionadas.AsInteger(QStringLiteral("cdCliente")), 0);
        QCOMPARE(fracionadas.AsString(QStringLiteral("nmEndereco")), QStringLiteral("ZZZ999"));
        // User 1 gets no closed boxes for the same moment.
        QVERIFY(TUsuario::PegarUsuario(1)->RelatorioCaixasFechadas(momento).IsEmpty());
    }

    // --- profiles and statuses

    void perfilPesquisarEPegar()
    {
        // Profile 0 is never listed, and the name filter ignores case: "estoque" finds profile 3.
        QCOMPARE(coluna(TUsuarioPerfil::Pesquisar(QString(), QString()), QStringLiteral("cdPerfil")), (QList<int>{1, 2, 3}));
        QCOMPARE(coluna(TUsuarioPerfil::Pesquisar(QString(), QStringLiteral("estoque")), QStringLiteral("cdPerfil")),
                 QList<int>{3});
        const auto p = TUsuarioPerfil::PegarPerfil(2);
        QCOMPARE(p->Nome, QStringLiteral("CONFERENTE"));
        // Modulos holds a row for every module (4, 9 and 12), with Ativo marking those granted to
        // the profile. Funcoes works the same way; function 73 is unmarked for profile 2.
        QCOMPARE(p->Modulos.RecordCount(), 3);
        QVERIFY(p->Modulos.Locate({QStringLiteral("cdModulo")}, {4}));
        QCOMPARE(p->Modulos.AsInteger(QStringLiteral("Ativo")), 1);
        QVERIFY(p->Funcoes.Locate({QStringLiteral("cdFuncao")}, {73}));
        QCOMPARE(p->Funcoes.AsInteger(QStringLiteral("Ativo")), 0);
        // Code 0 is refused even though a profile row with code 0 exists.
        QCOMPARE(erroDe([] { TUsuarioPerfil::PegarPerfil(0); }), msg("[TUsuarioPerfil] Código do Perfil inválido!"));
        // Module and function names come from the schema's reference rows; an unknown module gives
        // an empty string.
        QCOMPARE(TUsuarioPerfil::PegarModulo(12), msg("Inventário"));
        QCOMPARE(TUsuarioPerfil::PegarModulo(77), QString());
        QCOMPARE(TUsuarioPerfil::PegarFuncao(73), msg("Finalização de Inventário"));
        QCOMPARE(coluna(TUsuarioStatus::ListarStatus(), QStringLiteral("cdUsuarioStatus")), (QList<int>{1, 2}));
    }

    void perfilSalvarNome_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("erro");
        // A name counts as repeated when another profile contains it, regardless of case:
        // "Estoque" is contained in "Estoque Central". A profile keeping its own name is accepted.
        const QString repetido = msg("[TUsuarioPerfil] Nome do Perfil inválido!\nJá existe outro perfil registrado com esse nome");
        QTest::newRow("novo contido em outro") << 0 << QStringLiteral("Estoque") << repetido;
        QTest::newRow("novo, outra caixa") << 0 << QStringLiteral("conferente") << repetido;
        QTest::newRow("em branco") << 2 << QStringLiteral("  ") << msg("[TUsuarioPerfil] Informe o nome do perfil!");
        QTest::newRow("o próprio nome") << 3 << QStringLiteral("Estoque Central") << QString();
        QTest::newRow("renomear para nome livre") << 2 << QStringLiteral("Separador") << QString();
        QTest::newRow("novo livre") << 0 << QStringLiteral("Auditor") << QString();
    }
    void perfilSalvarNome()
    {
        QFETCH(int, codigo);
        QFETCH(QString, nome);
        QFETCH(QString, erro);
        TUsuarioPerfil p;
        p.Codigo = codigo;
        p.Nome = nome;
        THistorico h = historico();
        QCOMPARE(erroDe([&] { p.Salvar(h); }), erro);
        if (!erro.isEmpty()) {
            // A refused save leaves the four profiles and writes no history.
            QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuarioPerfil")), 4);
            QCOMPARE(contar(QStringLiteral("select count(*) from tbHistorico")), 0);
            return;
        }
        // A new profile gets code 4, one above the highest existing profile code, 3.
        QCOMPARE(p.Codigo, codigo ? codigo : 4);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuarioPerfil where cdPerfil = :c and nmPerfil = :n"),
                        {{"c", p.Codigo}, {"n", nome}}),
                 1);
        // The history text depends on whether the profile was new or changed.
        const QString observacao = (codigo ? msg("Alteração do Perfil de Usuário: ") : msg("Cadastro de Novo Perfil de Usuário: ")) + nome;
        QCOMPARE(contar(QStringLiteral("select count(*) from tbHistorico where cdRegistro = :c and Observacao = :o"),
                        {{"c", p.Codigo}, {"o", observacao}}),
                 1);
    }

    void perfilSalvarConcessoes()
    {
        // Profile grants follow the marks in Modulos and Funcoes: marking module 12 adds it, and
        // unmarking function 67 removes it.
        auto p = TUsuarioPerfil::PegarPerfil(2);
        QVERIFY(p->Modulos.Locate({QStringLiteral("cdModulo")}, {12}));
        p->Modulos.Edit();
        p->Modulos.SetValor(QStringLiteral("Ativo"), 1);
        p->Modulos.Post();
        QVERIFY(p->Funcoes.Locate({QStringLiteral("cdFuncao")}, {67}));
        p->Funcoes.Edit();
        p->Funcoes.SetValor(QStringLiteral("Ativo"), 0);
        p->Funcoes.Post();
        THistorico h = historico();
        p->Salvar(h);
        QCOMPARE(coluna(c().Abrir(QStringLiteral("select cdModulo from tbUsuarioPerfilModulo where cdPerfil = 2")),
                        QStringLiteral("cdModulo")),
                 (QList<int>{4, 12}));
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuarioPerfilFuncao where cdPerfil = 2")), 0);
        // User 2 of this profile may now start the module.
        TUsuario::PegarUsuario(2)->ValidarAcesso(12, QStringLiteral("abc"));
    }

    void perfilExcluir()
    {
        THistorico h = historico();
        const QString esperado = msg("[TUsuarioPerfil] Operação inválida!\nExistem usuários cadastrados com este perfil.\n"
                                     "Altere o perfil destes usuários antes de realizar esta exclusão.");
        // A profile still assigned to users cannot be deleted, and the refusal removes no grant
        // and writes no history.
        QCOMPARE(erroDe([&] { TUsuarioPerfil::Excluir(2, h); }), esperado);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuarioPerfil where cdPerfil = 2")), 1);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuarioPerfilFuncao where cdPerfil = 2")), 1);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbHistorico")), 0);

        // Gives profile 3 a grant, so the deletion below must remove the profile's grants along
        // with it.
        executar("insert into tbUsuarioPerfilModulo values (3, 12);");
        TUsuarioPerfil::Excluir(3, h);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuarioPerfil where cdPerfil = 3")), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbUsuarioPerfilModulo where cdPerfil = 3")), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from tbHistorico where cdRegistro = 3 and Observacao = :o"),
                        {{"o", msg("Exclusão do Perfil de Usuário")}}),
                 1);
    }
};

QTEST_GUILESS_MAIN(TstSeguranca)
#include "tst_seguranca.moc"
