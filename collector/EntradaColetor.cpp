/*
 * Turns the phones' request bodies into Login and EnvioContagens values, throwing Erro with the
 * counter's message at the first field that fails, so a caller never gets a partly read batch.
 * Objeto parses and bounds the raw body first. LerLogin and LerEnvio then check the top-level
 * fields, and linhaDe checks each count line through textoDe, dataDe and quantidadeDe, which share
 * Texto's trimming and character checks. Optional fields that are absent or null become an empty
 * string, an invalid date or zero rather than an error.
 */
#include "EntradaColetor.h"

#include "Erro.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <cmath>

namespace EntradaColetor {

namespace {

const QString MsgJson = QStringLiteral("JSON inválido.");
const QString MsgQuantidade = QStringLiteral("Quantidade inválida!");

[[noreturn]] void recusar(const QString &mensagem) { throw Erro(mensagem); }

// An absent or null field gives an empty string. Any other non-string, such as a number or a
// boolean, is refused with the field's own message. A string goes through Texto, so " ab " comes
// back as "ab".
QString textoDe(const QJsonObject &o, const char *campo, int maximo, const QString &mensagem)
{
    const QJsonValue v = o.value(QLatin1String(campo));
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isString())
        recusar(mensagem);
    return Texto(v.toString(), maximo, mensagem);
}

QDate dataDe(const QJsonObject &o, const char *campo)
{
    // A missing field, null or an empty string gives an invalid QDate, meaning "not given". Text
    // over 10 characters after trimming, or text that is not an ISO date, is refused.
    const QString texto = textoDe(o, campo, 10, QStringLiteral("Data inválida!"));
    if (texto.isEmpty())
        return QDate();
    const QDate data = QDate::fromString(texto, Qt::ISODate);
    if (!data.isValid())
        recusar(QStringLiteral("Data inválida!"));
    return data;
}

// JSON numbers arrive as doubles, so 3.0 is taken as 3. The values 3.5, -1, infinity and anything
// above QuantidadeMaxima are refused, which keeps the cast to int in range. A missing field counts
// as 0.
int quantidadeDe(const QJsonObject &o)
{
    const QJsonValue v = o.value(QLatin1String("quantidade"));
    if (v.isUndefined() || v.isNull())
        return 0;
    if (!v.isDouble())
        recusar(MsgQuantidade);
    const double q = v.toDouble();
    if (!std::isfinite(q) || q != std::floor(q) || q < 0 || q > QuantidadeMaxima)
        recusar(MsgQuantidade);
    return static_cast<int>(q);
}

LinhaContagem linhaDe(const QJsonValue &valor)
{
    if (!valor.isObject())
        recusar(MsgJson);
    const QJsonObject o = valor.toObject();
    LinhaContagem l;
    l.produto = textoDe(o, "produto", 50, QStringLiteral("Código de Produto inválido."));
    l.endereco = textoDe(o, "endereco", 255, QStringLiteral("Localização inválida!"));
    l.lote = textoDe(o, "lote", 25, QStringLiteral("Lote inválido!"));
    // The blanks are removed after the length check, so "A 12" and "A12" name the same lot.
    l.lote.remove(u' ');
    l.fabricacao = dataDe(o, "fabricacao");
    l.vencimento = dataDe(o, "vencimento");
    l.quantidade = quantidadeDe(o);
    // A line must name at least a product or an address.
    if (l.produto.isEmpty() && l.endereco.isEmpty())
        recusar(QStringLiteral("Localização inválida!"));
    return l;
}

}

QString Texto(const QString &valor, int maximo, const QString &mensagem)
{
    // The text is trimmed before its length is measured, so surrounding blanks never count against
    // `maximo`.
    const QString texto = valor.trimmed();
    if (texto.size() > maximo)
        recusar(mensagem);
    for (const QChar c : texto)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c.isNull())
            recusar(mensagem);
    return texto;
}

// For example, " 12 " gives 12, while "0", "-3", "abc" and "" are refused.
int Inventario(const QString &texto)
{
    bool ok = false;
    const int codigo = texto.trimmed().toInt(&ok);
    if (!ok || codigo <= 0)
        recusar(QStringLiteral("Inventário inválido."));
    return codigo;
}

QJsonObject Objeto(const QByteArray &corpo)
{
    // The size is checked before parsing, so an oversized body is never parsed. A body holding a
    // NUL byte is refused outright.
    if (corpo.size() > TamanhoMaximoCorpo || corpo.contains('\0'))
        recusar(MsgJson);
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(corpo, &erro);
    // Only a top-level object is accepted; a valid JSON array or scalar is still refused.
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        recusar(MsgJson);
    return doc.object();
}

Login LerLogin(const QByteArray &corpo)
{
    const QJsonObject o = Objeto(corpo);
    Login l;
    // The user code is trimmed and limited to 9 characters. A missing code becomes an empty
    // string, which then fails the integer test below.
    l.usuario = textoDe(o, "usuario", 9, QStringLiteral("Código inválido!"));
    const QJsonValue senha = o.value(QLatin1String("senha"));
    if (!senha.isString() || senha.toString().size() > 255)
        recusar(QStringLiteral("Senha inválida!"));
    l.senha = senha.toString(); // compared exactly: blanks count
    bool numero = false;
    // The code is only tested for being a number; `usuario` keeps the trimmed text as typed.
    l.usuario.toInt(&numero);
    if (!numero)
        recusar(QStringLiteral("Código inválido!"));
    return l;
}

EnvioContagens LerEnvio(const QByteArray &corpo)
{
    const QJsonObject o = Objeto(corpo);
    EnvioContagens e;
    static const QRegularExpression formatoId(QStringLiteral("^[A-Za-z0-9_-]{8,64}$"));
    const QJsonValue id = o.value(QLatin1String("id"));
    if (!id.isString() || !formatoId.match(id.toString()).hasMatch())
        recusar(QStringLiteral("Identificação do envio inválida."));
    e.id = id.toString();
    const QJsonValue inv = o.value(QLatin1String("inventario"));
    // For example, 12.0 passes as 12. The upper bound is the largest int, so the cast that follows
    // fits.
    if (!inv.isDouble() || inv.toDouble() != std::floor(inv.toDouble()) || inv.toDouble() <= 0 || inv.toDouble() > 2147483647.0)
        recusar(QStringLiteral("Inventário inválido."));
    e.inventario = static_cast<int>(inv.toDouble());
    const QJsonValue linhas = o.value(QLatin1String("linhas"));
    if (!linhas.isArray())
        recusar(MsgJson);
    const QJsonArray lista = linhas.toArray();
    if (lista.isEmpty())
        recusar(QStringLiteral("Não há dados de contagem para salvar."));
    if (lista.size() > LinhasPorEnvio)
        recusar(QStringLiteral("Envio grande demais: no máximo %1 contagens por envio.").arg(LinhasPorEnvio));
    // Each line is checked in order, and the first bad one throws.
    for (const QJsonValue &l : lista)
        e.linhas.push_back(linhaDe(l));
    return e;
}

}
