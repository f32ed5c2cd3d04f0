// General routines: passwords, address codes, text filters, dates, grid helpers and the
// spreadsheet export.
#include "Erro.h"
#include "Funcoes.h"
#include "PlanilhaXml.h"
#include "ResultSet.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The message of the Erro thrown by f, or a null string when nothing is thrown.
template <typename F>
QString erroDe(F &&f)
{
    // Only Erro is caught, so any other exception escapes and fails the test; callers treat an
    // empty result as "nothing thrown", so an Erro carrying an empty message would look like
    // success.
    try {
        f();
    } catch (const Erro &e) {
        return e.mensagem();
    }
    return QString();
}

// The date-times are built in UTC, which has no daylight-saving shifts, so the differences checked
// in tempoDecorrido are exact multiples of hours and days.
QDateTime momento(int ano, int mes, int dia, int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(ano, mes, dia), QTime(h, m, s, ms), Qt::UTC);
}

// Builds a field descriptor for a ResultSet; an omitted titulo stays a null string and a field is
// visible unless visivel is passed as false.
Campo campo(const QString &nome, TipoCampo tipo, const QString &titulo = QString(), bool visivel = true)
{
    Campo c;
    c.nome = nome;
    c.tipo = tipo;
    c.titulo = titulo;
    c.visivel = visivel;
    return c;
}

// Returns an empty byte array when the file cannot be opened, so a missing golden file shows up as
// an empty result that the caller checks explicitly.
QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString chaveNulo = QStringLiteral("AAAAAAAAAAAAAA7");   // its characters combine to "7"

}

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows that its
// namesake fetches with QFETCH, and the test body runs once per row.
class TstFuncoes : public QObject
{
    Q_OBJECT

private:
    // The key in effect before any test runs; cleanup puts it back so that a key set by one row or
    // test cannot leak into the next.
    QString m_chaveInicial;
    // Holds the ini and spreadsheet files written by the tests; QTemporaryDir deletes it when the
    // test object is destroyed.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Runs once before all tests, so the key captured here is the built-in one.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_chaveInicial = ChaveSenha();
    }
    // QtTest calls cleanup after every test function and after every data row, so each row of
    // embaralharSenha starts from the initial key.
    void cleanup() { DefinirChaveSenha(m_chaveInicial); }

    // --- passwords

    void embaralharSenha_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("senha");
        const QString padrao;   // the built-in key
        QTest::newRow("794") << padrao << QStringLiteral("794");
        QTest::newRow("vazia") << padrao << QString();
        QTest::newRow("acentos e fora do ASCII") << padrao << QStringLiteral("Ação ☃ 𝄞");
        // NUL, a control character and a newline inside the password must pass through unchanged
        // in count, like ordinary characters.
        QTest::newRow("NUL e controle na senha") << padrao << (QStringLiteral("a") + QChar(0) + QChar(0x16) + u'\n');
        // This key turns the first "7" into NUL: the stored form must keep every character.
        QTest::newRow("794, armazenada com NUL") << chaveNulo << QStringLiteral("794");
        // A valid key other than the built-in one, paired with a longer password.
        QTest::newRow("outra chave") << QStringLiteral("Tz4Qm8Rw2Kp6Vn3") << QStringLiteral("senha123");
    }
    void embaralharSenha()
    {
        QFETCH(QString, chave);
        QFETCH(QString, senha);
        // An empty chave means the row keeps the built-in key.
        if (!chave.isEmpty())
            DefinirChaveSenha(chave);
        const QString armazenada = EmbaralharSenha(senha);
        // One stored character per input character, measured in UTF-16 code units, so the
        // surrogate pair in the non-ASCII row and a NUL produced by the key both count.
        QCOMPARE(armazenada.size(), senha.size());
        // An empty password stays empty, so the inequality check only applies to non-empty input.
        if (!senha.isEmpty())
            QVERIFY(armazenada != senha);
        // Applying the same function to the stored form restores the password, so one routine both
        // scrambles and unscrambles.
        QCOMPARE(EmbaralharSenha(armazenada), senha);
    }

    // Stored passwords depend on the exact key: a change of the built-in key or of the way
    // it is applied makes every password in the database unreadable.
    void embaralharSenhaValoresConhecidos()
    {
        // Fixed outputs for the built-in key, for chaveNulo and for an all-"A" key; any change to
        // these strings means stored passwords no longer round-trip.
        QCOMPARE(EmbaralharSenha(QStringLiteral("794")), QStringLiteral("!/\""));
        DefinirChaveSenha(chaveNulo);
        // Built from QChar values so that the leading NUL is part of the expected string and the
        // comparison covers all three characters.
        const QString esperado = QString(QChar(0)) + QChar(0x0E) + QChar(0x03);
        QCOMPARE(EmbaralharSenha(QStringLiteral("794")), esperado);
        DefinirChaveSenha(QStringLiteral("AAAAAAAAAAAAAAA"));
        QCOMPARE(EmbaralharSenha(QStringLiteral("794")), QStringLiteral("vxu"));
    }

    // The keys accepted elsewhere in this file are 15 ASCII letters and digits; these rows break
    // that with 6 or 16 characters, a punctuation sign, a non-ASCII letter, and a key the row name
    // says cancels itself out.
    void chaveSenhaInvalida_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::newRow("curta") << QStringLiteral("Abc123");
        QTest::newRow("longa") << QStringLiteral("AAAAAAAAAAAAAAAA");
        QTest::newRow("sinal") << QStringLiteral("AAAAAAAAAAAAAA-");
        QTest::newRow("letra acentuada") << QStringLiteral("AAAAAAAAAAAAAAç");
        QTest::newRow("se anula") << QStringLiteral("AAAAAAAAAAAAaQ0");
    }
    void chaveSenhaInvalida()
    {
        QFETCH(QString, chave);
        // A refused key raises an Erro with a message rather than failing silently.
        QVERIFY(!erroDe([&] { DefinirChaveSenha(chave); }).isEmpty());
        // The refused key must leave the current key untouched.
        QCOMPARE(ChaveSenha(), m_chaveInicial);
    }

    void carregarChaveSenha()
    {
        // The ini file is rewritten in place by each step below.
        const QString ini = m_dir.filePath(QStringLiteral("ArvioWMS.ini"));
        // Truncates before writing so each step sees only its own content; the QFile closes when
        // the lambda returns, so the data is on disk before CarregarChaveSenha reads it, and a
        // failed QVERIFY here leaves only the lambda, although the failure is still recorded.
        auto gravar = [&](const QByteArray &conteudo) {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(conteudo);
        };

        // A missing file is not an error and keeps the current key.
        CarregarChaveSenha(m_dir.filePath(QStringLiteral("nao-existe.ini")));
        QCOMPARE(ChaveSenha(), m_chaveInicial);

        // A file without a [Seguranca] section also keeps the current key.
        gravar("[ESTACAO]\r\nPorta=LPT1\r\n");
        CarregarChaveSenha(ini);
        QCOMPARE(ChaveSenha(), m_chaveInicial);

        // ChaveSenha under [Seguranca] replaces the key even when other sections come first; lines
        // end in CRLF.
        gravar("[ESTACAO]\r\nPorta=LPT1\r\n[Seguranca]\r\nChaveSenha=Tz4Qm8Rw2Kp6Vn3\r\n");
        CarregarChaveSenha(ini);
        QCOMPARE(ChaveSenha(), QStringLiteral("Tz4Qm8Rw2Kp6Vn3"));

        // An invalid key in the file throws and keeps the key loaded by the previous step, not the
        // initial one, because cleanup only runs after the whole test.
        gravar("[Seguranca]\r\nChaveSenha=curta\r\n");
        QVERIFY(!erroDe([&] { CarregarChaveSenha(ini); }).isEmpty());
        QCOMPARE(ChaveSenha(), QStringLiteral("Tz4Qm8Rw2Kp6Vn3"));
    }

    // --- address codes

    void formatarMascara_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("esperado");
        // Masks here take the form "pattern;flag;blank". In the pallet mask, L reads two value
        // digits and turns them into a letter, and each 9 reads one digit.
        const QString pallet = QStringLiteral("L.99.99.99;0;_");
        // Traced: "01" fills L and becomes A, then the literal ".", then "02", ".", "03", ".",
        // "04", giving "A.02.03.04".
        QTest::newRow("letra") << QStringLiteral("01020304") << pallet << QStringLiteral("A.02.03.04");
        QTest::newRow("Z") << QStringLiteral("26000000") << pallet << QStringLiteral("Z.00.00.00");
        // A value of 99 in the L position is written as the two digits "99" instead of a letter.
        QTest::newRow("99 fica 99") << QStringLiteral("99020304") << pallet << QStringLiteral("99.02.03.04");
        // Once the value runs out, the remaining digit positions become spaces while the literals
        // are still written, so the output is always as wide as the mask.
        QTest::newRow("curto: largura da máscara") << QStringLiteral("0102") << pallet << QStringLiteral("A.02.  .  ");
        // A single character in the L position still yields A.
        QTest::newRow("um caractere na letra") << QStringLiteral("1") << pallet << QStringLiteral("A.  .  .  ");
        // Digits beyond the last mask position are dropped.
        QTest::newRow("sobra ignorada") << QStringLiteral("0102030405") << pallet << QStringLiteral("A.02.03.04");
        // With 1 as the middle field, a value containing no literals still produces the same
        // layout.
        QTest::newRow("literais gravados") << QStringLiteral("0102034") << QStringLiteral("L.99.99.9;1;_")
                                           << QStringLiteral("A.02.03.4");
        QTest::newRow("duas letras") << QStringLiteral("010226") << QStringLiteral("LL.99;0;_") << QStringLiteral("AB.26");
        QTest::newRow("outro literal") << QStringLiteral("123456") << QStringLiteral("99-99-99;0;_")
                                       << QStringLiteral("12-34-56");
        // A backslash makes the next mask character a literal, so "12" through "9\L9" gives "1L2".
        QTest::newRow("literal escapado") << QStringLiteral("12") << QStringLiteral("9\\L9;0;_") << QStringLiteral("1L2");
        // ">" upper-cases what follows, so the two l positions turn "ab" into "AB" and the 9 takes
        // "1".
        QTest::newRow("maiúsculas") << QStringLiteral("ab1") << QStringLiteral(">ll<>9;0;_") << QStringLiteral("AB1");
        // Without the ";" sections no character of the value is read, and only spaces and literals
        // come out.
        QTest::newRow("sem ; nada é lido") << QStringLiteral("01020304") << QStringLiteral("L.99.99.99")
                                           << QStringLiteral(" .  .  .  ");
        // An empty or blank mask returns the value unchanged.
        QTest::newRow("máscara vazia") << QStringLiteral("01020304") << QString() << QStringLiteral("01020304");
        QTest::newRow("máscara em branco") << QStringLiteral("01020304") << QStringLiteral("  ") << QStringLiteral("01020304");
        // A blank value is returned as it is rather than being formatted.
        QTest::newRow("valor em branco") << QStringLiteral("   ") << pallet << QStringLiteral("   ");
    }
    void formatarMascara()
    {
        QFETCH(QString, valor);
        QFETCH(QString, mascara);
        QFETCH(QString, esperado);
        QCOMPARE(FormatarMascara(valor, mascara), esperado);
    }

    void formatarMascaraLetraInvalida_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("par");
        // Each invalid L pair must appear in the message inside double quotes, including a value
        // only one character long.
        QTest::newRow("duas letras") << QStringLiteral("AB020304") << QStringLiteral("\"AB\"");
        QTest::newRow("meio número") << QStringLiteral("0X020304") << QStringLiteral("\"0X\"");
        QTest::newRow("sinal") << QStringLiteral("+1020304") << QStringLiteral("\"+1\"");
        QTest::newRow("um caractere") << QStringLiteral("X") << QStringLiteral("\"X\"");
    }
    void formatarMascaraLetraInvalida()
    {
        QFETCH(QString, valor);
        QFETCH(QString, par);
        const QString mensagem = erroDe([&] { FormatarMascara(valor, QStringLiteral("L.99.99.99;0;_")); });
        QVERIFY2(mensagem.contains(par), qPrintable(mensagem));
    }

    // NormalizarEndereco goes the opposite way from the L position: trimming, dropping the dots
    // and writing letters as two-digit numbers.
    void normalizarEndereco_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Traced: "b.4.5" becomes "b45", and the lower-case b turns into "02", giving "0245".
        QTest::newRow("letra minúscula") << QStringLiteral("b.4.5") << QStringLiteral("0245");
        // Every letter is converted, not only the first one: B, 01, B, 2 gives "02" "01" "02" "2".
        QTest::newRow("letra repetida") << QStringLiteral("B.01.B2") << QStringLiteral("0201022");
        QTest::newRow("brancos em volta") << QStringLiteral("  a.01.02.03 ") << QStringLiteral("01010203");
        QTest::newRow("Z") << QStringLiteral("z9") << QStringLiteral("269");
        // When the text starts with a digit, letters are only upper-cased and not converted.
        QTest::newRow("começa com dígito") << QStringLiteral("1a.2") << QStringLiteral("1A2");
        // Text made only of dots and blanks normalizes to a null string.
        QTest::newRow("só pontos") << QStringLiteral(" . ") << QString();
        QTest::newRow("vazio") << QString() << QString();
    }
    void normalizarEndereco()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(NormalizarEndereco(texto), esperado);
    }

    // --- text filters

    void filtros_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("digitos") << QStringLiteral("SomenteDigitos") << QStringLiteral("A.01-02 x3") << QStringLiteral("01023");
        // Only ASCII 0-9 count as digits; the Arabic-Indic and full-width digits are dropped.
        QTest::newRow("digitos: só ASCII") << QStringLiteral("SomenteDigitos") << QStringLiteral("1٣２") << QStringLiteral("1");
        // Only ASCII letters and digits survive: "ç", "ã", "_", "." , "-" and the space are
        // removed, while the "o" of "ção" stays.
        QTest::newRow("endereco") << QStringLiteral("LimparEndereco") << QStringLiteral("A.01-ção_9 z")
                                  << QStringLiteral("A01o9z");
        // Spaces are removed everywhere, and other whitespace is trimmed only at the ends, so the
        // inner tab in the next row stays.
        QTest::newRow("espacos") << QStringLiteral("OcultarEspacos") << QStringLiteral(" a b  c ") << QStringLiteral("abc");
        QTest::newRow("espacos: tab interno fica") << QStringLiteral("OcultarEspacos") << QStringLiteral("\t a\tb \n")
                                                   << QStringLiteral("a\tb");
        // An empty or blank value, tabs included, becomes "%"; otherwise the value is trimmed and
        // its inner spaces are kept.
        QTest::newRow("curinga: três brancos") << QStringLiteral("CuringaSeVazio") << QStringLiteral("   ") << QStringLiteral("%");
        QTest::newRow("curinga: vazio") << QStringLiteral("CuringaSeVazio") << QString() << QStringLiteral("%");
        QTest::newRow("curinga: tab") << QStringLiteral("CuringaSeVazio") << QStringLiteral("\t") << QStringLiteral("%");
        QTest::newRow("curinga: texto") << QStringLiteral("CuringaSeVazio") << QStringLiteral(" 12 3 ") << QStringLiteral("12 3");
    }
    void filtros()
    {
        QFETCH(QString, filtro);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QString resultado;
        // The row's filter name selects the routine; CuringaSeVazio changes its argument in place,
        // so it works on a copy.
        if (filtro == QStringLiteral("SomenteDigitos"))
            resultado = SomenteDigitos(texto);
        else if (filtro == QStringLiteral("LimparEndereco"))
            resultado = LimparEndereco(texto);
        else if (filtro == QStringLiteral("OcultarEspacos"))
            resultado = OcultarEspacos(texto);
        else {
            resultado = texto;
            CuringaSeVazio(resultado);
        }
        QCOMPARE(resultado, esperado);
    }

    // --- dates and times

    void validarData_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("esperada");   // invalid: the text is refused
        // Day and month may have one or two digits, the year must have four, and surrounding
        // blanks are ignored.
        QTest::newRow("dd/MM/yyyy") << QStringLiteral("05/03/2024") << QDate(2024, 3, 5);
        QTest::newRow("d/M/yyyy") << QStringLiteral("5/3/2024") << QDate(2024, 3, 5);
        QTest::newRow("brancos em volta") << QStringLiteral(" 31/12/2023 ") << QDate(2023, 12, 31);
        QTest::newRow("29 de fevereiro bissexto") << QStringLiteral("29/02/2024") << QDate(2024, 2, 29);
        // February 29 is accepted only in a leap year.
        QTest::newRow("29 de fevereiro comum") << QStringLiteral("29/02/2023") << QDate();
        QTest::newRow("mês 13") << QStringLiteral("01/13/2024") << QDate();
        // The day comes first, so 31 in the month position is refused.
        QTest::newRow("ordem americana") << QStringLiteral("12/31/2024") << QDate();
        QTest::newRow("ISO") << QStringLiteral("2024-03-05") << QDate();
        QTest::newRow("ano com dois dígitos") << QStringLiteral("05/03/24") << QDate();
        // The blank text of an empty date box is refused like any other invalid text.
        QTest::newRow("caixa de data vazia") << QStringLiteral("  /  /    ") << QDate();
        QTest::newRow("vazio") << QString() << QDate();
    }
    void validarData()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, esperada);
        QDate lida;
        // The field name passed in becomes the start of the error message.
        const QString mensagem = erroDe([&] { lida = ValidarData(texto, QStringLiteral("Data Inicial")); });
        if (esperada.isValid()) {
            QCOMPARE(mensagem, QString());
            QCOMPARE(lida, esperada);
        } else {
            // A refusal always throws, and the message is the field name followed by " inválida!".
            QCOMPARE(mensagem, QStringLiteral("Data Inicial inválida!"));
        }
    }

    void tempoDecorrido_data()
    {
        QTest::addColumn<bool>("comDias");
        QTest::addColumn<QDateTime>("a");
        QTest::addColumn<QDateTime>("b");
        QTest::addColumn<QString>("esperado");
        // Traced: 22:00 on 28 February to 22:00 on 1 March is 2 days because 2024 has a 29
        // February, and 01:04:05 on 2 March adds 3:04:05, giving 2d 03:04:05, or 51 hours when
        // days are not shown.
        const QDateTime inicio = momento(2024, 2, 28, 22, 0, 0);
        const QDateTime doisDias = momento(2024, 3, 2, 1, 4, 5);   // across 29 February
        QTest::newRow("com dias") << true << inicio << doisDias << QStringLiteral("2d 03:04:05");
        QTest::newRow("sem dias") << false << inicio << doisDias << QStringLiteral("51:04:05");
        // The difference is absolute, so swapping the arguments gives the same text.
        QTest::newRow("ordem invertida") << true << doisDias << inicio << QStringLiteral("2d 03:04:05");
        // Under one day there is no day prefix, even when comDias is true.
        QTest::newRow("menos de um dia") << true << inicio << inicio.addSecs(5 * 3600) << QStringLiteral("05:00:00");
        QTest::newRow("um dia exato") << true << inicio << inicio.addDays(1) << QStringLiteral("1d 00:00:00");
        // Without days the hours are not limited to two digits: 5 days gives 120.
        QTest::newRow("três dígitos de hora") << false << inicio << inicio.addDays(5) << QStringLiteral("120:00:00");
        QTest::newRow("zero") << false << inicio << inicio << QStringLiteral("00:00:00");
        // 59 999 ms shows as 59 s because milliseconds are truncated, not rounded.
        QTest::newRow("milissegundos descartados") << false << inicio << inicio.addMSecs(59999) << QStringLiteral("00:00:59");
    }
    void tempoDecorrido()
    {
        QFETCH(bool, comDias);
        QFETCH(QDateTime, a);
        QFETCH(QDateTime, b);
        QFETCH(QString, esperado);
        QCOMPARE(TempoDecorrido(comDias, a, b), esperado);
    }

    // --- grid helpers

    void ordenarColunaChaves_data()
    {
        // IndexFieldNames holds the sort keys as " A ; B ", with spaces around each name and ";"
        // between them.
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("clicado");
        QTest::addColumn<QString>("depois");
        QTest::newRow("sem ordem") << QString() << QStringLiteral("A") << QStringLiteral(" A ");
        QTest::newRow("ordem em branco") << QStringLiteral("  ") << QStringLiteral("A") << QStringLiteral(" A ");
        QTest::newRow("A depois B") << QStringLiteral(" A ") << QStringLiteral("B") << QStringLiteral(" B ; A ");
        QTest::newRow("A de novo") << QStringLiteral(" B ; A ") << QStringLiteral("A") << QStringLiteral(" A ; B ");
        QTest::newRow("mesma coluna: só") << QStringLiteral(" A ") << QStringLiteral("A") << QStringLiteral(" A ");
        QTest::newRow("mesma coluna: primeira") << QStringLiteral(" A ; B ") << QStringLiteral("A") << QStringLiteral(" A ; B ");
        QTest::newRow("nova coluna") << QStringLiteral(" A ; B ") << QStringLiteral("C") << QStringLiteral(" C ; A ; B ");
        // The clicked column moves to the front and the others keep their relative order: clicking
        // A in " C ; A ; B " gives " A ; C ; B ".
        QTest::newRow("do meio") << QStringLiteral(" C ; A ; B ") << QStringLiteral("A") << QStringLiteral(" A ; C ; B ");
        QTest::newRow("do fim") << QStringLiteral(" C ; A ; B ") << QStringLiteral("B") << QStringLiteral(" B ; C ; A ");
    }
    void ordenarColunaChaves()
    {
        QFETCH(QString, antes);
        QFETCH(QString, clicado);
        QFETCH(QString, depois);
        ResultSet cds({campo(QStringLiteral("A"), TipoCampo::Inteiro), campo(QStringLiteral("B"), TipoCampo::Inteiro),
                       campo(QStringLiteral("C"), TipoCampo::Inteiro)});
        // The starting order is set directly before the click.
        cds.SetIndexFieldNames(antes);
        OrdenarColuna(cds, clicado);
        QCOMPARE(cds.IndexFieldNames(), depois);
    }

    void ordenarColunaOrdem()
    {
        ResultSet cds({campo(QStringLiteral("Id"), TipoCampo::Texto), campo(QStringLiteral("A"), TipoCampo::Inteiro),
                       campo(QStringLiteral("B"), TipoCampo::Inteiro)});
        cds.AppendRow({QStringLiteral("p"), 2, 1});
        cds.AppendRow({QStringLiteral("q"), 1, 2});
        cds.AppendRow({QStringLiteral("r"), 1, 1});
        cds.AppendRow({QStringLiteral("s"), 2, 2});
        // Collects the Id of each row by position, so the string shows the current sort order.
        auto ordem = [&] {
            QString ids;
            for (int i = 0; i < cds.RecordCount(); ++i)
                ids += cds.ValorEm(i, 0).toString();
            return ids;
        };
        OrdenarColuna(cds, QStringLiteral("A"));
        // Sort by A: the A=1 rows q and r come first, and ties keep their insertion order, giving
        // "qrps".
        QCOMPARE(ordem(), QStringLiteral("qrps"));
        OrdenarColuna(cds, QStringLiteral("B"));
        // The keys are now B then A: B=1 gives r(A1), p(A2), and B=2 gives q(A1), s(A2), so the
        // previous A sort survives as the tie-breaker.
        QCOMPARE(ordem(), QStringLiteral("rpqs"));
        OrdenarColuna(cds, QStringLiteral("A"));
        // The keys are now A then B: A=1 gives r(B1), q(B2), and A=2 gives p(B1), s(B2).
        QCOMPARE(ordem(), QStringLiteral("rqps"));
    }

    void inverterMarcacao_data()
    {
        QTest::addColumn<int>("antes");
        QTest::addColumn<int>("depois");
        QTest::newRow("0 vira 1") << 0 << 1;
        QTest::newRow("1 vira 0") << 1 << 0;
        // Only 0 and 1 are toggled; any other value is left unchanged.
        QTest::newRow("5 fica") << 5 << 5;
    }
    void inverterMarcacao()
    {
        QFETCH(int, antes);
        QFETCH(int, depois);
        ResultSet cds({campo(QStringLiteral("Ativo"), TipoCampo::Inteiro)});
        cds.AppendRow({7});
        cds.AppendRow({antes});
        cds.AppendRow({0});
        // Only the current row (index 1) may change; the rows on either side check that.
        cds.SetRecNo(1);
        // The field name is given in lower case while the field is "Ativo", so the lookup must
        // ignore case.
        InverterMarcacao(cds, QStringLiteral("ativo"));
        // The edit must be posted, leaving the set back in the Navegando state.
        QCOMPARE(cds.EstadoAtual(), ResultSet::Estado::Navegando);
        QCOMPARE(cds.ValorEm(0, 0).toInt(), 7);
        QCOMPARE(cds.ValorEm(1, 0).toInt(), depois);
        QCOMPARE(cds.ValorEm(2, 0).toInt(), 0);
    }

    void inverterMarcacaoSemLinha()
    {
        ResultSet cds({campo(QStringLiteral("Ativo"), TipoCampo::Inteiro)});
        // With no rows, nothing is appended and no edit stays open.
        InverterMarcacao(cds, QStringLiteral("Ativo"));
        QCOMPARE(cds.TotalLinhas(), 0);
        QCOMPARE(cds.EstadoAtual(), ResultSet::Estado::Navegando);

        cds.AppendRow({0});
        // A filter that hides every row leaves no current row, so the hidden row's value must not
        // change.
        cds.SetFiltro([](const ResultSet &) { return false; });
        InverterMarcacao(cds, QStringLiteral("Ativo"));
        cds.SetFiltro({});
        QCOMPARE(cds.ValorEm(0, 0).toInt(), 0);
    }

    // --- spreadsheet export

    void planilhaGolden()
    {
        // Covers every field type, titles that need XML escaping, a field shown only by name and
        // an invisible field.
        ResultSet cds({campo(QStringLiteral("Ativo"), TipoCampo::Inteiro),
                       campo(QStringLiteral("Codigo"), TipoCampo::Inteiro, QStringLiteral("Código")),
                       campo(QStringLiteral("Nome"), TipoCampo::Texto, QStringLiteral("Nome & Razão")),
                       campo(QStringLiteral("Qtd"), TipoCampo::Decimal),
                       campo(QStringLiteral("Valor"), TipoCampo::Moeda, QStringLiteral("Valor (R$)")),
                       campo(QStringLiteral("Dt"), TipoCampo::Data),
                       campo(QStringLiteral("DtHr"), TipoCampo::DataHora),
                       campo(QStringLiteral("Hr"), TipoCampo::Hora),
                       campo(QStringLiteral("Flag"), TipoCampo::Booleano),
                       campo(QStringLiteral("remover"), TipoCampo::Inteiro),
                       campo(QStringLiteral("Interno"), TipoCampo::Texto, QString(), false)});
        // The text holds all the XML-special characters and accented letters to check escaping.
        cds.AppendRow({1, 20, QStringLiteral("Caixa & Cia <A> \"ação\""), 2.5, 1234.5, QDate(2024, 3, 5),
                       QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123)), QTime(8, 30, 0), true, 0, QStringLiteral("x")});
        // A row of nulls in every exported field except the codes.
        cds.AppendRow({0, 10, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 1, QVariant()});
        cds.AppendRow({1, 30, QStringLiteral("fora do filtro"), 1, 1, QDate(2024, 1, 1), QVariant(), QVariant(), false, 0, QVariant()});
        cds.AppendRow({1, 5, QStringLiteral("Linha 1\r\nLinha 2"), -3, -0.75, QDate(2023, 12, 31),
                       QDateTime(QDate(2023, 12, 31), QTime(0, 0)), QTime(23, 59, 59), false, 0, QVariant()});
        // The row with Codigo 30 is filtered out and must not be exported.
        cds.SetFiltro([](const ResultSet &r) { return r.AsInteger(QStringLiteral("Codigo")) != 30; });
        OrdenarColuna(cds, QStringLiteral("Codigo"));
        // After sorting, the visible codes are 5, 10, 20, so record 1 is the row with Codigo 10.
        cds.SetRecNo(1);

        const QString caminho = m_dir.filePath(QStringLiteral("planilha.xls"));
        EscreverPlanilhaXml(cds, caminho, QStringLiteral("Arvio WMS - Inventário"));
        // The export must leave the current record where it was.
        QCOMPARE(cds.RecNo(), 1);
        QCOMPARE(cds.AsInteger(QStringLiteral("Codigo")), 10);

        // ARVIO_TESTES_DIR is a string-literal macro naming the tests directory.
        const QString golden = QStringLiteral(ARVIO_TESTES_DIR "/core/golden/planilha.xml");
        const QByteArray esperado = lerArquivo(golden);
        QVERIFY2(!esperado.isEmpty(), qPrintable(golden));
        const QByteArray gravado = lerArquivo(caminho);
        // Comparing as text first gives a readable difference; the byte comparison then also
        // checks the encoding.
        QCOMPARE(QString::fromUtf8(gravado), QString::fromUtf8(esperado));
        QCOMPARE(gravado, esperado);   // encoding too, no byte-order mark
    }

    void planilhaSoAtivoECodigo()
    {
        ResultSet cds({campo(QStringLiteral("Ativo"), TipoCampo::Inteiro), campo(QStringLiteral("Codigo"), TipoCampo::Inteiro),
                       campo(QStringLiteral("Nome"), TipoCampo::Texto, QString(), false)});
        cds.AppendRow({1, 7, QStringLiteral("oculto")});
        const QString caminho = m_dir.filePath(QStringLiteral("codigo.xls"));
        EscreverPlanilhaXml(cds, caminho, QStringLiteral("Arvio WMS - Inventário"));
        const QString texto = QString::fromUtf8(lerArquivo(caminho));
        // Keeps everything from the table to the end of the file. Only Codigo is exported: the
        // Ativo column and the invisible Nome are left out, the header falls back to the field
        // name when there is no title, and lines end in CRLF.
        const QString tabela = texto.mid(texto.indexOf(QStringLiteral("<ss:Table>")));
        QCOMPARE(tabela,
                 QStringLiteral("<ss:Table>\r\n"
                                "  <ss:Row>\r\n"
                                "   <ss:Cell ss:StyleID=\"Titulo\"><ss:Data ss:Type=\"String\">Codigo</ss:Data></ss:Cell>\r\n"
                                "  </ss:Row>\r\n"
                                "  <ss:Row>\r\n"
                                "   <ss:Cell ss:StyleID=\"Numero\"><ss:Data ss:Type=\"Number\">7</ss:Data></ss:Cell>\r\n"
                                "  </ss:Row>\r\n"
                                "</ss:Table>\r\n"
                                "</ss:Worksheet>\r\n"
                                "</ss:Workbook>\r\n"));
    }

    void planilhaNaoGravada()
    {
        ResultSet cds({campo(QStringLiteral("Codigo"), TipoCampo::Inteiro)});
        // The parent folder does not exist, so the file cannot be created.
        const QString caminho = m_dir.filePath(QStringLiteral("nao-existe/planilha.xls"));
        const QString mensagem = erroDe([&] { EscreverPlanilhaXml(cds, caminho, QStringLiteral("Arvio WMS")); });
        // The error message must name the path that failed.
        QVERIFY2(mensagem.contains(caminho), qPrintable(mensagem));
    }
};

// Builds main with a QCoreApplication, which needs no GUI; the .moc include below is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstFuncoes)
#include "tst_funcoes.moc"
