#pragma once

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>

#include <vector>

// What the phones send, read and checked before anything reaches the domain. Every failure
// is an Erro with the message the counter sees; nothing is stored then.
namespace EntradaColetor {

inline constexpr qsizetype TamanhoMaximoCorpo = 256 * 1024; // bytes of one request body
inline constexpr int LinhasPorEnvio = 500;                  // count lines of one batch
inline constexpr int QuantidadeMaxima = 9999999;            // units of one count line

struct Login
{
    QString usuario; // the user code as typed
    QString senha;
};

// One count line as typed on the phone: the product by code or bar code, the address, the
// lot and its dates (only for a lot new at the address), the counted quantity.
struct LinhaContagem
{
    QString produto;   // empty: the address was counted empty
    QString endereco;  // empty: the product was counted without address
    QString lote;
    QDate fabricacao;  // invalid when not given
    QDate vencimento;
    int quantidade = 0;
};

struct EnvioContagens
{
    QString id;        // made on the phone, identifies the batch across resends
    int inventario = 0;
    std::vector<LinhaContagem> linhas;
};

// The body as a JSON object: "JSON inválido." otherwise.
QJsonObject Objeto(const QByteArray &corpo);
Login LerLogin(const QByteArray &corpo);
EnvioContagens LerEnvio(const QByteArray &corpo);

// A text typed by the user: trimmed; refused with `mensagem` when longer than `maximo` or
// holding control characters (NUL included).
QString Texto(const QString &valor, int maximo, const QString &mensagem);
// A positive inventory code given as text (query strings): "Inventário inválido." otherwise.
int Inventario(const QString &texto);

}
