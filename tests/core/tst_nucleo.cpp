// Core pieces that need no database: data link files, log, result set, statement markers.
#include "DataLink.h"
#include "Conexao.h"
#include "Erro.h"
#include "Log.h"
#include "PastaPrograma.h"
#include "ResultSet.h"
#include "TPadrao.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Qt Test suite for core pieces that run without a database: reading, writing and parsing data
// link files, the logger's thresholds, line format and failure, prefixed logging through TPadrao,
// SqlPreparado's marker parsing, and ResultSet navigation, editing, sorting, filtering, calculated
// fields and date parsing. initTestCase points the program folder at a temporary directory once.
// init empties its Log folder before every test. The log tests call configurarLog first; it
// rewrites ArvioWMS.ini and restarts the logger singleton, and only then does log() read the file
// the new logger writes.
class TstNucleo : public QObject
{
    Q_OBJECT

private:
    // Removed with everything in it when the suite object is destroyed.
    QTemporaryDir m_dir;
    // Grows by one for each ini file written, so every file gets a modification time a different
    // number of seconds ahead.
    int m_arquivosDeConfiguracao = 0;
    // Ends in a slash, so file names are appended directly.
    QString pasta() const { return m_dir.path() + u'/'; }
    // A null level removes the ini file, leaving the logger on its default threshold ("ausente"
    // row: llInfo). Any other text, even blank, is written as the Level entry.
    void configurarLog(const QString &nivel)
    {
        QFile::remove(pasta() + QStringLiteral("ArvioWMS.ini"));
        // isNull, not isEmpty: only the null text means "no file".
        if (!nivel.isNull()) {
            QFile f(pasta() + QStringLiteral("ArvioWMS.ini"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Log]\r\nLevel=" + nivel.toUtf8() + "\r\n");
            QVERIFY(f.flush());
            // Qt keeps a read settings file until its size or time changes, and "WARN" then
            // "INFO" written in the same millisecond would look unchanged.
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(++m_arquivosDeConfiguracao),
                                  QFileDevice::FileModificationTime));
        }
        // The singleton must be restarted to read the new ini file; otherwise it keeps its earlier
        // threshold.
        TLoggerSingleton::Reiniciar();
    }
    // The log of the current logger, or an empty text if the file cannot be opened.
    QString log() const
    {
        QFile f(TLoggerSingleton::ObterInstancia().LogFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private Q_SLOTS:
    // Runs once before all tests, so every path the code builds lands in the temporary directory.
    void initTestCase() { PastaPrograma::definir(m_dir.path()); }
    // An empty Log folder per test is what lets linhasDoLogNoLimiarWarn expect exactly two lines.
    void init() { QDir(pasta() + QStringLiteral("Log")).removeRecursively(); }

    // --- data link file
    void extracao_data()
    {
        // The provider text and the four values DataLink::extrair should pull from it.
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::newRow("ordem do editor")
            << QStringLiteral("SQLOLEDB.1;Password=s3nha;Persist Security Info=True;User ID=sa;Initial Catalog=wms;Data Source=srv01")
            << QStringLiteral("srv01") << QStringLiteral("wms") << QStringLiteral("sa") << QStringLiteral("s3nha");
        // "(local)" as Data Source is reported as Localhost.
        QTest::newRow("local vira Localhost")
            << QStringLiteral("SQLOLEDB.1;Password=x;Persist Security Info=True;User ID=u;Initial Catalog=b;Data Source=(local)")
            << QStringLiteral("Localhost") << QStringLiteral("b") << QStringLiteral("u") << QStringLiteral("x");
        // montarPostgres joins host and port with a comma. The semicolon in the password comes
        // back whole, so writing and extracting agree on it.
        QTest::newRow("postgres com porta")
            << DataLink::montarPostgres(QStringLiteral("127.0.0.1"), 5433, QStringLiteral("wms"), QStringLiteral("arvio"), QStringLiteral("p;w"))
            << QStringLiteral("127.0.0.1,5433") << QStringLiteral("wms") << QStringLiteral("arvio") << QStringLiteral("p;w");
        // Another order than the editor's gives wrong values, and the second connection fails.
        QTest::newRow("outra ordem")
            << QStringLiteral("SQLOLEDB.1;Data Source=srv;Initial Catalog=wms;User ID=sa;Password=x;Persist Security Info=True")
            << QStringLiteral("srv;Initial Catalog=wms;User ID=sa;Password=x;Persist Security Info=True") << QString()
            << QString() << QString();
    }
    // In the out-of-order row, Data Source takes everything after its "=" to the end of the text,
    // and the other three come back empty.
    void extracao()
    {
        QFETCH(QString, provider);
        QFETCH(QString, servidor);
        QFETCH(QString, banco);
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        const auto v = DataLink::extrair(provider);
        QCOMPARE(v.servidor, servidor);
        QCOMPARE(v.banco, banco);
        QCOMPARE(v.usuario, usuario);
        QCOMPARE(v.senha, senha);
    }

    // A valid row expects no error text; an invalid row expects exactly this message from the
    // thrown Erro.
    void interpretar_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("erro");
        QTest::newRow("sqlite") << QStringLiteral("SQLite;Data Source=ArvioWMS.db") << true << QString();
        QTest::newRow("postgres") << QStringLiteral("PostgreSQL;Password=a;Persist Security Info=True;User ID=u;Initial Catalog=wms;Data Source=db,5432")
                                  << true << QString();
        QTest::newRow("sql server") << QStringLiteral("SQLOLEDB.1;Password=a;User ID=u;Initial Catalog=wms;Data Source=db")
                                    << false << QStringLiteral("Provedor não suportado: SQLOLEDB.1");
        // An empty provider is named "(vazio)" in the message.
        QTest::newRow("vazio") << QString() << false << QStringLiteral("Provedor não suportado: (vazio)");
        QTest::newRow("sem fonte") << QStringLiteral("SQLite;") << false << QStringLiteral("Arquivo de conexão sem \"Data Source\".");
        QTest::newRow("porta ruim") << QStringLiteral("PostgreSQL;User ID=u;Initial Catalog=w;Data Source=h,abc") << false
                                    << QStringLiteral("Porta inválida no arquivo de conexão: abc");
    }
    // The folder passed in is prefixed to a SQLite file name. A PostgreSQL "host,port" is split
    // into server and port. A valid row that throws fails through QVERIFY2 with the message; an
    // invalid row that does not throw fails on QVERIFY(valido).
    void interpretar()
    {
        QFETCH(QString, provider);
        QFETCH(bool, valido);
        QFETCH(QString, erro);
        try {
            const DadosConexao d = DataLink::interpretar(provider, QStringLiteral("/opt/arvio/"));
            QVERIFY(valido);
            if (d.motor == Motor::SQLite)
                QCOMPARE(d.servidor, QStringLiteral("/opt/arvio/ArvioWMS.db"));
            else {
                QCOMPARE(d.servidor, QStringLiteral("db"));
                QCOMPARE(d.porta, 5432);
                QCOMPARE(d.banco, QStringLiteral("wms"));
                QCOMPARE(d.senha, QStringLiteral("a"));
            }
        } catch (const Erro &e) {
            QVERIFY2(!valido, qPrintable(e.mensagem()));
            QCOMPARE(e.mensagem(), erro);
        }
    }

    // gravar writes UTF-16 starting with the little-endian byte order mark. lerProvider also reads
    // plain UTF-8 without it, skipping comment lines. A Provider outside the [oledb] section gives
    // an empty text, and a missing file throws.
    void lerArquivoUtf16eUtf8()
    {
        const QString arquivo = pasta() + QStringLiteral("teste.udl");
        DataLink::gravar(arquivo, QStringLiteral("SQLite;Data Source=Ãrvio.db"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The first two bytes must be the UTF-16 little-endian byte order mark.
        QVERIFY(f.read(2) == QByteArray("\xFF\xFE", 2));
        f.close();
        // The non-ASCII letter survives the round trip.
        QCOMPARE(DataLink::lerProvider(arquivo), QStringLiteral("SQLite;Data Source=Ãrvio.db"));

        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[oledb]\n; comentario\nProvider=PostgreSQL;Data Source=h\n");
        f.close();
        QCOMPARE(DataLink::lerProvider(arquivo), QStringLiteral("PostgreSQL;Data Source=h"));

        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[outra]\nProvider=X\n");
        f.close();
        QCOMPARE(DataLink::lerProvider(arquivo), QString());
        QVERIFY_THROWS_EXCEPTION(Erro, DataLink::lerProvider(pasta() + QStringLiteral("nao-existe.udl")));
    }

    // --- log
    void limiares_data()
    {
        // Case and surrounding blanks are ignored, and an unknown level falls back to INFO as a
        // missing one does.
        QTest::addColumn<QString>("configurado");
        QTest::addColumn<int>("nivel");
        QTest::newRow("ausente") << QString() << int(llInfo);
        QTest::newRow("debug minúsculo com brancos") << QStringLiteral("  debug  ") << int(llDebug);
        QTest::newRow("WARN") << QStringLiteral("WARN") << int(llWarn);
        QTest::newRow("error") << QStringLiteral("error") << int(llError);
        QTest::newRow("VERBOSE vira INFO") << QStringLiteral("VERBOSE") << int(llInfo);
    }
    void limiares()
    {
        QFETCH(QString, configurado);
        QFETCH(int, nivel);
        configurarLog(configurado);
        // Restarting the logger also creates the Relatorio folder.
        QCOMPARE(int(TLoggerSingleton::ObterInstancia().LogLevel()), nivel);
        QVERIFY(QDir(pasta() + QStringLiteral("Relatorio")).exists());
    }

    // At WARN, INFO lines are dropped. Each line starts with a bracketed date, time to the
    // millisecond, " - " and a number, then the level in brackets. Lines end in CRLF, and the file
    // is named Log plus the current date as yyyyMMdd plus .txt.
    void linhasDoLogNoLimiarWarn()
    {
        configurarLog(QStringLiteral("WARN"));
        LogInfo(QStringLiteral("info escondida"));
        LogWarn(QStringLiteral("aviso"));
        LogError(QStringLiteral("falha"));
        const QString texto = log();
        QVERIFY(!texto.contains(QStringLiteral("info escondida")));
        const QStringList linhas = texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(linhas.size(), 2);
        static const QRegularExpression formato(
            QStringLiteral("^\\[\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} - \\d+\\] \\[WARN\\] aviso$"));
        QVERIFY2(formato.match(linhas.at(0)).hasMatch(), qPrintable(linhas.at(0)));
        QVERIFY(linhas.at(1).endsWith(QStringLiteral("] [ERROR] falha")));
        QCOMPARE(QFileInfo(TLoggerSingleton::ObterInstancia().LogFilePath()).fileName(),
                 QStringLiteral("Log") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt"));
    }

    // TPadrao puts its class name in brackets before every message. LogErro and LogErroFmt log at
    // ERROR and throw an Erro carrying the same prefixed text. The Fmt forms fill %d and %s in
    // order from the list. LogInfoFmt only logs.
    void padraoComPrefixo()
    {
        configurarLog(QStringLiteral("INFO"));
        const TPadrao inventario(QStringLiteral("TInventario"));
        try {
            inventario.LogErro(QStringLiteral("Erro X"));
            QFAIL("devia lançar");
        } catch (const Erro &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("[TInventario] Erro X"));
        }
        try {
            inventario.LogErroFmt(QStringLiteral("Inventário %d"), {7});
            QFAIL("devia lançar");
        } catch (const Erro &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("[TInventario] Inventário 7"));
        }
        inventario.LogInfoFmt(QStringLiteral("%s contou %d itens"), {QStringLiteral("Ana"), 12});
        const QString texto = log();
        QVERIFY(texto.contains(QStringLiteral("[ERROR] [TInventario] Erro X\r\n")));
        QVERIFY(texto.contains(QStringLiteral("[ERROR] [TInventario] Inventário 7\r\n")));
        QVERIFY(texto.contains(QStringLiteral("[INFO] [TInventario] Ana contou 12 itens\r\n")));
    }

    // Once the log file is deleted, every later write throws Erro.
    void arquivoApagadoFalha()
    {
        configurarLog(QStringLiteral("INFO"));
        LogInfo(QStringLiteral("primeira"));
        // The file must exist after the first line, or the removal check fails.
        QVERIFY(QFile::remove(TLoggerSingleton::ObterInstancia().LogFilePath()));
        QVERIFY_THROWS_EXCEPTION(Erro, LogInfo(QStringLiteral("segunda")));
        // The lock was released: a later call fails the same way instead of hanging.
        QVERIFY_THROWS_EXCEPTION(Erro, LogInfo(QStringLiteral("terceira")));
    }

    // --- statement markers
    void marcadores_data()
    {
        // The statement, the text expected after markers become "?", and the marker names in order
        // of appearance.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("nomes");
        QTest::newRow("simples") << QStringLiteral("select * from t where a = :pA and b = :pB")
                                 << QStringLiteral("select * from t where a = ? and b = ?")
                                 << QStringList{QStringLiteral("pA"), QStringLiteral("pB")};
        // Markers inside single quotes, double quotes, a line comment and a block comment are left
        // alone; only :d is replaced.
        QTest::newRow("literal e comentário") << QStringLiteral("select ':x', \"a:b\" -- :c\n from t where d = :d /* :e */")
                                              << QStringLiteral("select ':x', \"a:b\" -- :c\n from t where d = ? /* :e */")
                                              << QStringList{QStringLiteral("d")};
        // A repeated marker is listed once per occurrence. The "::" cast is not read as a marker.
        QTest::newRow("repetido e cast") << QStringLiteral("select :p::int, :p")
                                         << QStringLiteral("select ?::int, ?")
                                         << QStringList{QStringLiteral("p"), QStringLiteral("p")};
        // A doubled quote keeps the literal open, so :no stays text.
        QTest::newRow("aspas dobradas") << QStringLiteral("select 'it''s :no' || :sim")
                                        << QStringLiteral("select 'it''s :no' || ?") << QStringList{QStringLiteral("sim")};
    }
    // The result holds the rewritten text and one name per "?".
    void marcadores()
    {
        QFETCH(QString, sql);
        QFETCH(QString, texto);
        QFETCH(QStringList, nomes);
        const SqlPreparado p = SqlPreparado::analisar(sql);
        QCOMPARE(p.texto, texto);
        QCOMPARE(p.marcadores, nomes);
    }

    // --- result set
    void resultSetNavegacaoEdicao()
    {
        // An empty set is already at Eof. Field names are matched regardless of case. NULL reads
        // as an empty text, an invalid date and 0. A date given as ISO text reads back as a QDate.
        ResultSet rs({{QStringLiteral("Codigo"), TipoCampo::Inteiro}, {QStringLiteral("Nome"), TipoCampo::Texto},
                      {QStringLiteral("Data"), TipoCampo::Data}});
        QVERIFY(rs.IsEmpty());
        QVERIFY(rs.Eof());
        rs.AppendRow({2, QStringLiteral("beta"), QStringLiteral("2024-03-05")});
        rs.AppendRow({1, QStringLiteral("Alfa"), QVariant()});
        rs.AppendRow({3, QStringLiteral("gama"), QDate(2024, 1, 2)});
        QCOMPARE(rs.RecordCount(), 3);
        rs.First();
        QCOMPARE(rs.AsInteger(QStringLiteral("codigo")), 2);
        QCOMPARE(rs.AsDate(QStringLiteral("DATA")), QDate(2024, 3, 5));
        rs.Next();
        QCOMPARE(rs.AsString(QStringLiteral("Data")), QString());
        QCOMPARE(rs.AsDate(QStringLiteral("Data")), QDate());
        QCOMPARE(rs.AsInteger(QStringLiteral("Data")), 0);

        // Cancel restores the value held before Edit.
        rs.Edit();
        rs.SetValor(QStringLiteral("Nome"), QStringLiteral("alfa!"));
        QCOMPARE(rs.AsString(QStringLiteral("Nome")), QStringLiteral("alfa!"));
        rs.Cancel();
        QCOMPARE(rs.AsString(QStringLiteral("Nome")), QStringLiteral("Alfa"));
        // SetValor without Edit, then Post, still keeps the change.
        rs.SetValor(QStringLiteral("Nome"), QStringLiteral("alfa!"));
        rs.Post();
        QCOMPARE(rs.AsString(QStringLiteral("Nome")), QStringLiteral("alfa!"));

        // Blanks around the field name are ignored. Sorted by Nome, "alfa!" (code 1) comes first.
        rs.SetIndexFieldNames(QStringLiteral(" Nome "));
        rs.First();
        QCOMPARE(rs.AsInteger(QStringLiteral("Codigo")), 1);
        // The filter leaves codes 2 and 3. In Nome order the first of them is "beta", and an empty
        // function removes the filter.
        rs.SetFiltro([](const ResultSet &r) { return r.AsInteger(QStringLiteral("Codigo")) >= 2; });
        QCOMPARE(rs.RecordCount(), 2);
        rs.First();
        QCOMPARE(rs.AsString(QStringLiteral("Nome")), QStringLiteral("beta"));
        rs.SetFiltro({});
        QCOMPARE(rs.RecordCount(), 3);
        // Locate moves to the found row, and Delete removes that row.
        QVERIFY(rs.Locate({QStringLiteral("Codigo")}, {3}));
        rs.Delete();
        QCOMPARE(rs.RecordCount(), 2);
        QVERIFY_THROWS_EXCEPTION(Erro, rs.Valor(QStringLiteral("naoExiste")));
    }

    // Fractions beyond milliseconds are cut, not rounded (412999 gives 412), and a single decimal
    // counts as tenths (4 gives 400). A "T" separator and missing seconds are accepted, and a date
    // alone means midnight. An impossible month or hour, another layout, or an hour without
    // minutes gives an invalid QDateTime.
    void datasDeTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDateTime>("esperado");
        const QDate d(2024, 3, 5);
        QTest::newRow("completo") << QStringLiteral("2024-03-05 14:07:09.412") << QDateTime(d, QTime(14, 7, 9, 412));
        QTest::newRow("microssegundos") << QStringLiteral("2024-03-05 14:07:09.412999") << QDateTime(d, QTime(14, 7, 9, 412));
        QTest::newRow("um decimo") << QStringLiteral("2024-03-05 14:07:09.4") << QDateTime(d, QTime(14, 7, 9, 400));
        QTest::newRow("T e minutos") << QStringLiteral("2024-03-05T14:07") << QDateTime(d, QTime(14, 7));
        QTest::newRow("só data") << QStringLiteral("2024-03-05") << QDateTime(d, QTime(0, 0));
        QTest::newRow("mês 13") << QStringLiteral("2024-13-05") << QDateTime();
        QTest::newRow("hora 25") << QStringLiteral("2024-03-05 25:00") << QDateTime();
        QTest::newRow("lixo") << QStringLiteral("05/03/2024") << QDateTime();
        QTest::newRow("cortado") << QStringLiteral("2024-03-05 14") << QDateTime();
    }
    // Each text goes into a DataHora field and is converted only when read through AsDateTime.
    void datasDeTexto()
    {
        QFETCH(QString, texto);
        QFETCH(QDateTime, esperado);
        ResultSet rs({{QStringLiteral("Momento"), TipoCampo::DataHora}});
        rs.AppendRow({texto});
        rs.First();
        QCOMPARE(rs.AsDateTime(QStringLiteral("Momento")), esperado);
    }

    // Total is computed per row as Qtd times Preco: 2×1.5=3 and 1×10=10. The set can be sorted by
    // it, and writing to it throws.
    void resultSetCalculado()
    {
        ResultSet rs({{QStringLiteral("Qtd"), TipoCampo::Inteiro}, {QStringLiteral("Preco"), TipoCampo::Decimal}});
        rs.AdicionarCalculado(QStringLiteral("Total"), TipoCampo::Decimal,
                              [](const ResultSet &r) { return r.AsInteger(QStringLiteral("Qtd")) * r.AsFloat(QStringLiteral("Preco")); });
        rs.AppendRow({2, 1.5});
        rs.AppendRow({1, 10.0});
        rs.SetIndexFieldNames(QStringLiteral("Total"));
        rs.First();
        QCOMPARE(rs.AsFloat(QStringLiteral("Total")), 3.0);
        rs.Last();
        QCOMPARE(rs.AsFloat(QStringLiteral("Total")), 10.0);
        QVERIFY_THROWS_EXCEPTION(Erro, rs.SetValor(QStringLiteral("Total"), 1));

        // The rows shown, in their order, as a plain set: no calculated field, no filter.
        rs.AppendRow({4, 0.5});
        // With the third row added (4×0.5=2), the filter keeps Qtd 2 and 4. Sorted by Total, they
        // are 2.0 then 3.0, so cell (0,0) is 4 and cell (1,1) is 1.5.
        rs.SetFiltro([](const ResultSet &r) { return r.AsInteger(QStringLiteral("Qtd")) > 1; });
        // The copy drops the calculated field and the filter, keeps the visible order, and still
        // accepts new rows.
        ResultSet mostradas = rs.LinhasVisiveis();
        QCOMPARE(mostradas.NomesCampos(), (QStringList{QStringLiteral("Qtd"), QStringLiteral("Preco")}));
        QCOMPARE(mostradas.RecordCount(), 2);
        QVERIFY(!mostradas.Filtrado());
        QCOMPARE(mostradas.ValorEm(0, 0).toInt(), 4);
        QCOMPARE(mostradas.ValorEm(1, 1).toDouble(), 1.5);
        mostradas.AppendRow({1, 1.0});
        QCOMPARE(mostradas.RecordCount(), 3);
    }
};

// Builds main with a QCoreApplication and no GUI. The .moc include below is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstNucleo)
#include "tst_nucleo.moc"
