/*
 * Reads, writes and parses data link files. The bytes are decoded according to their byte order
 * mark, and the Provider line of the [oledb] section gives the connection string. interpretar
 * splits that string into items, honouring quotes, to fill a DadosConexao for SQLite or
 * PostgreSQL. extrair instead cuts values from the end of the string backwards, so it depends on
 * the item order that montarPostgres writes. A string built by montarSqlite or montarPostgres and
 * saved with gravar can be read back by lerProvider.
 */
#include "DataLink.h"

#include "Erro.h"
#include "PastaPrograma.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Only a UTF-16 BOM of either byte order or a UTF-8 BOM is recognised and stripped; anything else,
// including UTF-16 without a BOM, is taken as UTF-8.
QString decodificar(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

// Splits "a=1;b=\"x;y\";c=3" into items, honouring quoted values.
QList<QPair<QString, QString>> itens(const QString &texto)
{
    QList<QPair<QString, QString>> lista;
    qsizetype i = 0;
    while (i < texto.size()) {
        const qsizetype igual = texto.indexOf(u'=', i);
        const qsizetype pontoVirgula = texto.indexOf(u';', i);
        // When there is no "=" before the next ";" (or no "=" at all), the text up to that ";"
        // becomes a loose item with an empty value. Blank pieces, such as the one between ";;",
        // are dropped.
        if (igual < 0 || (pontoVirgula >= 0 && pontoVirgula < igual)) {
            const qsizetype fim = pontoVirgula < 0 ? texto.size() : pontoVirgula;
            const QString solto = texto.mid(i, fim - i).trimmed();
            if (!solto.isEmpty())
                lista.append({solto, QString()});
            i = fim + 1;
            continue;
        }
        const QString chave = texto.mid(i, igual - i).trimmed();
        qsizetype j = igual + 1;
        QString valor;
        // A value opening with a double or single quote runs to the matching quote, and a doubled
        // quote stands for one: 'it''s' gives it's, and "x;y" keeps its ";". Anything between the
        // closing quote and the next ";" is skipped.
        if (j < texto.size() && (texto.at(j) == u'"' || texto.at(j) == u'\'')) {
            const QChar aspa = texto.at(j++);
            while (j < texto.size()) {
                if (texto.at(j) == aspa) {
                    if (j + 1 < texto.size() && texto.at(j + 1) == aspa) {
                        valor += aspa;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                valor += texto.at(j++);
            }
            const qsizetype fim = texto.indexOf(u';', j);
            i = fim < 0 ? texto.size() : fim + 1;
        } else {
            const qsizetype fim = texto.indexOf(u';', j);
            // Unquoted values end at the next ";" and are trimmed.
            valor = texto.mid(j, (fim < 0 ? texto.size() : fim) - j).trimmed();
            i = fim < 0 ? texto.size() : fim + 1;
        }
        lista.append({chave, valor});
    }
    return lista;
}

QString item(const QList<QPair<QString, QString>> &lista, const QString &chave)
{
    // Keys match case-insensitively and the first match wins. A missing key gives an empty string,
    // which the callers treat as absent.
    for (const auto &par : lista)
        if (par.first.compare(chave, Qt::CaseInsensitive) == 0)
            return par.second;
    return QString();
}

// Text after key + "=" up to the end, and the string cut just before the ";" ahead of corte.
QString depoisDe(QString &texto, const QString &chave, const QString &corte)
{
    // Only the first occurrence of chave counts. The returned value runs to the end of the current
    // text, so it is right only after later items have been cut away. The cut also drops the
    // character just before corte, which is the ";" ending the previous item.
    const qsizetype p = texto.indexOf(chave);
    if (p < 0)
        return QString();
    const QString valor = texto.mid(p + chave.size());
    const qsizetype c = texto.indexOf(corte);
    if (c >= 0)
        texto = texto.left(qMax<qsizetype>(0, c - 1));
    return valor;
}

}

namespace DataLink {

QString lerProvider(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Arquivo de conexão não encontrado: ") + arquivo);
    const QString texto = decodificar(f.readAll());
    bool naSecao = false;
    // Lines are split on LF and trimmed, which also drops the CR of CR LF files. Lines opening
    // with ";" are comments, and each "[...]" header decides whether the lines after it belong to
    // [oledb].
    for (QString linha : texto.split(u'\n')) {
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(u';'))
            continue;
        if (linha.startsWith(u'[')) {
            naSecao = linha.compare(QStringLiteral("[oledb]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        // The first Provider line of the section wins. mid(9) skips the nine characters of
        // "Provider=", whatever their case.
        if (naSecao && linha.startsWith(QStringLiteral("Provider="), Qt::CaseInsensitive))
            return linha.mid(9);
    }
    return QString();
}

void gravar(const QString &arquivo, const QString &provider)
{
    const QString texto = QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\nProvider=")
                          + provider + QStringLiteral("\r\n");
    // The BOM is added by hand because the encoder is not asked to write one, and decodificar
    // needs it to read the file back as UTF-16LE.
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QStringEncoder(QStringEncoder::Utf16LE).encode(texto);
    // The file holds the password: readable by its owner only, from the first byte.
    PastaPrograma::ArquivoPrivado(arquivo);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file in place. errorString reports whichever step failed.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || f.write(bytes) != bytes.size() || !f.commit())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo de conexão ") + arquivo + QStringLiteral(": ")
                   + f.errorString());
}

QString nomeProvider(const QString &provider) { return provider.section(u';', 0, 0).trimmed(); }

DadosConexao interpretar(const QString &provider, const QString &pastaPrograma)
{
    const QString nome = nomeProvider(provider);
    // Items start after the first ";". A provider without one has no items, so both engines fail
    // for lack of a Data Source.
    const auto lista = itens(provider.mid(provider.indexOf(u';') < 0 ? provider.size() : provider.indexOf(u';') + 1));
    DadosConexao dados;
    if (nome.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0) {
        dados.motor = Motor::SQLite;
        const QString arquivo = item(lista, QStringLiteral("Data Source"));
        if (arquivo.isEmpty())
            throw Erro(QStringLiteral("Arquivo de conexão sem \"Data Source\"."));
        // A relative SQLite file is resolved against the program folder, not the working
        // directory.
        dados.servidor = QDir::isAbsolutePath(arquivo) ? arquivo : QDir(pastaPrograma).filePath(arquivo);
        return dados;
    }
    if (nome.compare(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        dados.motor = Motor::PostgreSQL;
        const QString fonte = item(lista, QStringLiteral("Data Source"));
        if (fonte.isEmpty())
            throw Erro(QStringLiteral("Arquivo de conexão sem \"Data Source\"."));
        // Data Source has the form "host,port": "(local),5433" gives host localhost and port 5433.
        // Without a comma the port stays 0. A port that is not a number, or lies outside 1 to
        // 65535, throws.
        dados.servidor = fonte.section(u',', 0, 0).trimmed();
        if (dados.servidor.compare(QStringLiteral("(local)"), Qt::CaseInsensitive) == 0)
            dados.servidor = QStringLiteral("localhost");
        const QString porta = fonte.section(u',', 1, 1).trimmed();
        if (!porta.isEmpty()) {
            bool ok = false;
            dados.porta = porta.toInt(&ok);
            if (!ok || dados.porta <= 0 || dados.porta > 65535)
                throw Erro(QStringLiteral("Porta inválida no arquivo de conexão: ") + porta);
        }
        dados.banco = item(lista, QStringLiteral("Initial Catalog"));
        dados.usuario = item(lista, QStringLiteral("User ID"));
        dados.senha = item(lista, QStringLiteral("Password"));
        return dados;
    }
    throw Erro(QStringLiteral("Provedor não suportado: ") + (nome.isEmpty() ? QStringLiteral("(vazio)") : nome));
}

ValoresExtraidos extrair(const QString &provider)
{
    QString resto = provider;
    ValoresExtraidos v;
    // Traced with "PostgreSQL;Password=p;Persist Security Info=True;User ID=u;Initial
    // Catalog=b;Data Source=h,5432": servidor gets "h,5432" and the text now ends at "Catalog=b".
    // banco gets "b", usuario gets "u", and the cut before "Persist" leaves
    // "PostgreSQL;Password=p", so senha gets "p".
    v.servidor = depoisDe(resto, QStringLiteral("Data Source="), QStringLiteral("Data Source"));
    // Unlike interpretar, the match here is exact and case-sensitive, and the replacement is
    // "Localhost".
    if (v.servidor == u"(local)")
        v.servidor = QStringLiteral("Localhost");
    v.banco = depoisDe(resto, QStringLiteral("Initial Catalog="), QStringLiteral("Initial Catalog"));
    v.usuario = depoisDe(resto, QStringLiteral("User ID="), QStringLiteral("Persist"));
    v.senha = depoisDe(resto, QStringLiteral("Password="), QStringLiteral("\x01"));
    return v;
}

DadosConexao servidorPostgres(const QString &texto, const QString &banco)
{
    DadosConexao d;
    d.motor = Motor::PostgreSQL;
    // Parts are split on blanks, and each part at its first "=", so a value may itself contain
    // "=". A port that is not a number becomes 0, the default. Unknown keys are ignored.
    for (const QString &parte : texto.split(u' ', Qt::SkipEmptyParts)) {
        const QString chave = parte.section(u'=', 0, 0);
        const QString valor = parte.section(u'=', 1);
        if (chave == u"host")
            d.servidor = valor;
        else if (chave == u"port")
            d.porta = valor.toInt();
        else if (chave == u"user")
            d.usuario = valor;
        else if (chave == u"password")
            d.senha = valor;
    }
    d.banco = banco;
    return d;
}

QString montarSqlite(const QString &arquivoBanco) { return QStringLiteral("SQLite;Data Source=") + arquivoBanco; }

QString montarPostgres(const QString &host, int porta, const QString &banco, const QString &usuario, const QString &senha)
{
    // extrair depends on the item order written here. The port is appended after a comma only when
    // it is positive.
    return QStringLiteral("PostgreSQL;Password=") + senha + QStringLiteral(";Persist Security Info=True;User ID=") + usuario
           + QStringLiteral(";Initial Catalog=") + banco + QStringLiteral(";Data Source=") + host
           + (porta > 0 ? u',' + QString::number(porta) : QString());
}

}
