/*
 * Slows down login guessing by counting failed logins in tbColetorFalhaLogin under two keys, the
 * user code and the client address. It uses the main database connection unless another is set.
 * EsperaPara reads both counts and returns the longer of their waits. RegistrarFalha adds one
 * failure to both keys in a single upsert, while RegistrarSucesso clears only the user's count.
 * Stale rows are deleted as failures are recorded, at most once per ten minutes per object.
 */
#include "LimitadorLogin.h"

#include "TdmPrincipal.h"

#include <algorithm>

namespace {

// tpChave of tbColetorFalhaLogin
const QString Usuario = QStringLiteral("U");
const QString Endereco = QStringLiteral("E");
constexpr int TamanhoChave = 64;
constexpr int MinutosEntreLimpezas = 10;

// The address is trimmed and cut to TamanhoChave characters, the same bound used for user keys.
QString chaveEndereco(const QString &endereco) { return endereco.trimmed().left(TamanhoChave); }

}

Conexao &LimitadorLogin::conexao() const { return m_conexao ? *m_conexao : Banco::principal(); }

QString LimitadorLogin::ChaveUsuario(const QString &usuario)
{
    // Numeric codes are normalised, so "007" and "7" share one count. Any other text is trimmed
    // and cut to TamanhoChave characters.
    const QString texto = usuario.trimmed();
    bool numero = false;
    const int codigo = texto.toInt(&numero);
    return numero ? QString::number(codigo) : texto.left(TamanhoChave);
}

int LimitadorLogin::Espera(int falhas, int livres, const QDateTime &ultima, const QDateTime &agora)
{
    // Below the free allowance there is no wait. A row without a valid last failure time also
    // gives no wait.
    if (falhas < livres || !ultima.isValid())
        return 0;
    const int expoente = std::min(falhas - livres, 8);
    // The wait doubles with each failure past the allowance. For example, with livres 3, 3
    // failures wait 1 s and 5 wait 4 s. The exponent stops at 8, and EsperaMaxima caps the result.
    const QDateTime liberaEm = ultima.addSecs(std::min(EsperaMaxima, 1 << expoente));
    if (liberaEm <= agora)
        return 0;
    // The time left is rounded up to whole seconds, with a minimum of 1; for example, 1500 ms left
    // gives 2.
    return static_cast<int>(std::max<qint64>(1, (agora.msecsTo(liberaEm) + 999) / 1000));
}

int LimitadorLogin::EsperaPara(const QString &usuario, const QString &endereco, const QDateTime &agora)
{
    ResultSet rs = conexao().Abrir(QStringLiteral("select tpChave, QtdFalhas, dtUltimaFalha from tbColetorFalhaLogin"
                                                        " where (tpChave = :pTipoUsuario and nmChave = :pUsuario)"
                                                        " or (tpChave = :pTipoEndereco and nmChave = :pEndereco)"),
                                         {{"pTipoUsuario", Usuario},
                                          {"pUsuario", ChaveUsuario(usuario)},
                                          {"pTipoEndereco", Endereco},
                                          {"pEndereco", chaveEndereco(endereco)}});
    int espera = 0;
    for (rs.First(); !rs.Eof(); rs.Next()) {
        // User rows and address rows have different free allowances. A key with no row adds no
        // wait.
        const int livres = rs.AsString(QStringLiteral("tpChave")).trimmed() == Usuario ? FalhasLivres : FalhasLivresEndereco;
        espera = std::max(espera, Espera(rs.AsInteger(QStringLiteral("QtdFalhas")), livres, rs.AsDateTime(QStringLiteral("dtUltimaFalha")), agora));
    }
    return espera;
}

void LimitadorLogin::RegistrarFalha(const QString &usuario, const QString &endereco, const QDateTime &agora)
{
    // The count restarts at 1 when its last failure is older than DiasLembrados days, even if the
    // cleanup below has not yet removed that row.
    esquecerAntigas(agora);
    // One statement: processes failing at the same moment each add their own failure.
    conexao().Executar(QStringLiteral("insert into tbColetorFalhaLogin (tpChave, nmChave, QtdFalhas, dtUltimaFalha)"
                                      " values (:pTipoUsuario, :pUsuario, 1, :pAgora), (:pTipoEndereco, :pEndereco, 1, :pAgora)"
                                      " on conflict (tpChave, nmChave) do update"
                                      " set QtdFalhas = case when tbColetorFalhaLogin.dtUltimaFalha < :pEsquecer then 1"
                                      " else tbColetorFalhaLogin.QtdFalhas + 1 end,"
                                      " dtUltimaFalha = excluded.dtUltimaFalha"),
                       {{"pTipoUsuario", Usuario},
                        {"pUsuario", ChaveUsuario(usuario)},
                        // Several people may log in from one address (a shared handheld, a gateway).
                        {"pTipoEndereco", Endereco},
                        {"pEndereco", chaveEndereco(endereco)},
                        {"pAgora", agora},
                        {"pEsquecer", agora.addDays(-DiasLembrados)}});
}

void LimitadorLogin::RegistrarSucesso(const QString &usuario)
{
    // Only the user's count is cleared. An address that keeps failing across many user codes still
    // has to wait.
    conexao().Executar(QStringLiteral("delete from tbColetorFalhaLogin where tpChave = :pTipo and nmChave = :pUsuario"),
                       {{"pTipo", Usuario}, {"pUsuario", ChaveUsuario(usuario)}});
}

// Deletes the counts nobody added to for a day (a new failure starts those again), now and
// then, so the table stays small.
void LimitadorLogin::esquecerAntigas(const QDateTime &agora)
{
    // The cleanup runs again when the last one happened under ten minutes ago but later than
    // `agora`, which covers a clock that has moved backwards.
    if (m_esquecidasEm.isValid() && m_esquecidasEm <= agora && m_esquecidasEm.secsTo(agora) < MinutosEntreLimpezas * 60)
        return;
    conexao().Executar(QStringLiteral("delete from tbColetorFalhaLogin where dtUltimaFalha < :pLimite"),
                       {{"pLimite", agora.addDays(-DiasLembrados)}});
    m_esquecidasEm = agora;
}
