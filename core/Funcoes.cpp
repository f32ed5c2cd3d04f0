/*
 * Helpers shared by the program. They cover reversible password scrambling with a replaceable key,
 * display of stored address codes through an edit mask, filters that clean search text, date and
 * elapsed-time formatting, and two grid operations on a ResultSet. The password key lives in one
 * function-local string: DefinirChaveSenha and CarregarChaveSenha replace it, and EmbaralharSenha
 * reads it. The mask parser turns a pattern into positions on each call, and FormatarMascara fills
 * those positions from the value.
 */
#include "Funcoes.h"

#include "Erro.h"
#include "ResultSet.h"

#include <QSettings>
#include <QStringList>

#include <cstdlib>
#include <vector>

namespace {

// The key is returned by reference so that DefinirChaveSenha can replace it in place.
QString &chaveAtual()
{
    static QString chave = QStringLiteral("Rv8Tq3Lm9Xw2Hd5");
    return chave;
}

// Limited to ASCII, unlike QChar::isLetterOrNumber, which also accepts accented letters and other
// scripts.
bool letraOuDigitoAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool digitoAscii(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

QString doisDigitos(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// One position of an edit mask: a literal shown as it is, or a place for the value.
struct PosicaoMascara
{
    QChar literal;
    char16_t entrada = 0;   // the pattern character; 0 for a literal
    int caixa = 0;          // 1 upper, -1 lower, 0 as typed
};

// Pattern characters become positions in display order. Case markers, "!" and a lone trailing "\"
// add no position. For example, ">L.00" gives an upper-case letter place, a "." literal and two
// digit places.
std::vector<PosicaoMascara> lerMascara(const QString &padrao)
{
    static const QString entradas = QStringLiteral("LlAaCc09#");
    std::vector<PosicaoMascara> posicoes;
    int caixa = 0;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao.at(i);
        if (c == u'\\') {
            if (++i < padrao.size())
                posicoes.push_back({padrao.at(i), 0, 0});
        } else if (c == u'<' && i + 1 < padrao.size() && padrao.at(i + 1) == u'>') {
            caixa = 0;
            ++i;
        } else if (c == u'<') {
            caixa = -1;
        } else if (c == u'>') {
            caixa = 1;
        } else if (c == u'!') {
        } else if (c == u'_') {
            posicoes.push_back({QLatin1Char(' '), 0, 0});
        } else if (entradas.contains(c)) {
            posicoes.push_back({QChar(), c.unicode(), caixa});
        } else {
            posicoes.push_back({c, 0, 0});
        }
    }
    return posicoes;
}

// Among the pattern characters, only the upper-case L, A and C take two digits; l, a, c, 0, 9 and
// # take one character.
bool posicaoDeLetra(char16_t entrada) { return entrada >= u'A' && entrada <= u'Z'; }

}

// --- passwords

QString EmbaralharSenha(const QString &texto)
{
    // Each pass XORs every character with one key character, so the whole loop equals a single XOR
    // with the XOR of all key characters. That combined value is what DefinirChaveSenha checks for
    // zero.
    QString resultado = texto;
    for (const QChar k : chaveAtual())
        for (qsizetype i = 0; i < resultado.size(); ++i)
            resultado[i] = QChar(static_cast<char16_t>(resultado.at(i).unicode() ^ k.unicode()));
    return resultado;
}

QString ChaveSenha() { return chaveAtual(); }

void DefinirChaveSenha(const QString &chave)
{
    char16_t combinada = 0;
    // The loop keeps combining even after an invalid character. The key is replaced only when both
    // checks pass, so a rejected key leaves the current one in place.
    bool valida = chave.size() == 15;
    for (const QChar c : chave) {
        valida = valida && letraOuDigitoAscii(c);
        combinada ^= c.unicode();
    }
    if (!valida)
        throw Erro(QStringLiteral("A chave de senha deve ter 15 letras ou dígitos."));
    if (combinada == 0)
        throw Erro(QStringLiteral("A chave de senha deixaria as senhas inalteradas: escolha outra."));
    chaveAtual() = chave;
}

void CarregarChaveSenha(const QString &arquivoIni)
{
    const QSettings ini(arquivoIni, QSettings::IniFormat);
    const QString nome = QStringLiteral("Seguranca/ChaveSenha");
    // An entry that is present but invalid throws instead of being ignored.
    if (ini.contains(nome))
        DefinirChaveSenha(ini.value(nome).toString());
}

// --- address codes

QString FormatarMascara(const QString &valor, const QString &mascara)
{
    if (valor.trimmed().isEmpty() || mascara.trimmed().isEmpty())
        return valor;

    const qsizetype ponto = mascara.indexOf(u';');
    const std::vector<PosicaoMascara> posicoes = lerMascara(ponto < 0 ? mascara : mascara.left(ponto));

    // What the value gives for each place of the pattern, in order.
    QStringList pecas;
    // Values are taken only when the mask has a ";"; otherwise pecas stays empty and every place
    // shows a blank.
    if (ponto >= 0) {
        qsizetype leitura = 0;
        for (const PosicaoMascara &p : posicoes) {
            if (!p.entrada)
                continue;
            // When the value is shorter than the places, reading stops, and the remaining places
            // are filled with blanks below.
            if (leitura >= valor.size())
                break;
            if (!posicaoDeLetra(p.entrada)) {
                pecas << QString(valor.at(leitura++));
                continue;
            }
            // With pattern "L.00" and value "0102", L takes "01" and shows "A" (1 + 64); the two
            // digit places then take "0" and "2", giving "A.02". "99" is kept as two characters
            // instead of a letter.
            const QString par = valor.mid(leitura, 2);
            leitura += 2;
            bool numero = true;
            for (const QChar c : par)
                numero = numero && digitoAscii(c);
            if (!numero)
                throw Erro(QStringLiteral("\"%1\" não é um número válido para a máscara %2.").arg(par, mascara));
            const int n = par.toInt();
            pecas << (n == 99 ? QStringLiteral("99") : QString(QChar(static_cast<char16_t>(n + 64))));
        }
    }

    QString resultado;
    qsizetype proxima = 0;
    for (const PosicaoMascara &p : posicoes) {
        if (!p.entrada) {
            resultado += p.literal;
            continue;
        }
        // The case switch applies to the finished piece, so a letter made from a digit pair can
        // still be lowered by "<".
        QString peca = proxima < pecas.size() ? pecas.at(proxima) : QStringLiteral(" ");
        ++proxima;
        if (p.caixa > 0)
            peca = peca.toUpper();
        else if (p.caixa < 0)
            peca = peca.toLower();
        resultado += peca;
    }
    return resultado;
}

QString NormalizarEndereco(const QString &texto)
{
    QString resultado = texto.toUpper().trimmed();
    if (resultado.isEmpty())
        return resultado;
    resultado.remove(u'.');
    if (resultado.isEmpty())
        return resultado;
    // Only a letter in the first position is converted, but replace changes every occurrence of
    // that letter: "A1A" gives "01101".
    const QChar letra = resultado.at(0);
    if (letra.unicode() >= u'A' && letra.unicode() <= u'Z')
        resultado.replace(letra, doisDigitos(letra.unicode() - u'A' + 1));
    return resultado;
}

// --- text filters

QString SomenteDigitos(const QString &texto)
{
    QString resultado;
    for (const QChar c : texto)
        if (digitoAscii(c))
            resultado += c;
    return resultado;
}

QString LimparEndereco(const QString &texto)
{
    QString resultado;
    for (const QChar c : texto)
        if (letraOuDigitoAscii(c))
            resultado += c;
    return resultado;
}

QString OcultarEspacos(const QString &texto)
{
    QString resultado = texto;
    // Only the space character is removed; trimmed then drops other white space, such as tabs, at
    // the ends but not inside.
    return resultado.remove(u' ').trimmed();
}

void CuringaSeVazio(QString &texto)
{
    texto = texto.trimmed();
    // "%" is the SQL LIKE wildcard, so an empty filter matches every row.
    if (texto.isEmpty())
        texto = QStringLiteral("%");
}

// --- dates and times

QDate ValidarData(const QString &texto, const QString &campo)
{
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!data.isValid())
        throw Erro(campo + QStringLiteral(" inválida!"));
    return data;
}

QString TempoDecorrido(bool comDias, const QDateTime &a, const QDateTime &b)
{
    // The absolute difference makes the order of a and b irrelevant. For 183845 seconds the result
    // is 2 days, 3 hours, 4 minutes and 5 seconds: "2d 03:04:05" with comDias, or "51:04:05"
    // without it, where the days fold into the hours.
    const qint64 segundos = std::llabs(a.msecsTo(b)) / 1000;
    const qint64 dias = segundos / 86400;
    qint64 horas = segundos % 86400 / 3600;
    const QString resto = u':' + doisDigitos(segundos % 3600 / 60) + u':' + doisDigitos(segundos % 60);
    if (comDias && dias > 0)
        return QString::number(dias) + QStringLiteral("d ") + doisDigitos(horas) + resto;
    horas += 24 * dias;
    return doisDigitos(horas) + resto;
}

// --- grid helpers

void OrdenarColuna(ResultSet &cds, const QString &campo)
{
    const QString chave = u' ' + campo + u' ';
    QString lista = cds.IndexFieldNames();
    if (lista.trimmed().isEmpty()) {
        lista = chave;
    } else if (lista != chave) {
        // The field's earlier entry is removed together with its separator before it is put first.
        // From " B ; A ", clicking A removes "; A " and gives " A ; B ". A list that equals the
        // key alone stays as it is.
        const QString retirar = lista.startsWith(chave) ? QString(chave + u';') : QString(u';' + chave);
        const qsizetype onde = lista.indexOf(retirar);
        if (onde >= 0)
            lista.remove(onde, retirar.size());
        lista = chave + u';' + lista;
    }
    cds.SetIndexFieldNames(lista);
}

void InverterMarcacao(ResultSet &cds, const QString &campo)
{
    if (cds.IsEmpty())
        return;
    // Edit and Post run even when the value is neither 0 nor 1, so such a row is posted unchanged.
    cds.Edit();
    const int valor = cds.AsInteger(campo);
    if (valor == 0)
        cds.SetValor(campo, 1);
    else if (valor == 1)
        cds.SetValor(campo, 0);
    cds.Post();
}
