#pragma once

#include "Conexao.h"

#include <QString>
#include <QVariantList>

#include <memory>

class RelogioSistema;

// The database gateway: both connections of the data link file, the clock
// synchronisation and the four ad-hoc statement operations. Created first at start-up.
class TdmPrincipal
{
public:
    static constexpr const char *MensagemErroConexao = "Erro de conexão com Banco de Dados.";

    // Opens both connections from <program folder>/cntPrincipal.udl and synchronises the
    // clock. Every failure is logged with its reason and raised as
    // "Erro de conexão com Banco de Dados.".
    static TdmPrincipal &Criar(RelogioSistema *relogio = nullptr);
    static void Destruir();
    static bool Existe();
    static TdmPrincipal &Instancia(); // dmPrincipal

    Conexao &cntPrincipal() { return *m_principal; }
    Conexao &FDConnection1() { return *m_segunda; }
    Motor motor() const { return m_principal->motor(); }
    const SqlDialect &dialeto() const { return m_principal->dialeto(); }
    const QString &vlPath() const { return m_vlPath; }
    // "Servidor/Banco" as the status bar shows it.
    QString DescricaoConexao() const;

    // Ad-hoc statements on the main connection, values bound by position to the ":name"
    // markers in text order.
    static void ExecuteSql(const QString &Sql, const QVariantList &Parameters = {});
    static QVariant ExecuteScalar(const QString &Sql, const QVariant &DefaultIfNull, const QVariantList &Params = {});
    static ResultSet GetDataSet(const QString &Sql, const QVariantList &Parameters = {});
    static void LogADOQuery(const Comando &pQry);

private:
    TdmPrincipal() = default;
    void conectar(RelogioSistema &relogio);
    bool conectarSegunda(const QString &provider);

    QString m_vlPath;
    std::unique_ptr<Conexao> m_principal;
    std::unique_ptr<Conexao> m_segunda;
};

// The running gateway's two sessions, for domain code, tools and tests.
namespace Banco {
Conexao &principal(); // cntPrincipal
Conexao &segunda();   // FDConnection1
}
