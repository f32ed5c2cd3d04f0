#pragma once

#include "ResultSet.h"
#include "SqlPreparado.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

class Conexao;
class ExecucaoBanco;

// A prepared statement that can run many times with new values (bulk work).
class Comando
{
public:
    Comando(Conexao &conexao, const QString &sql);
    ~Comando();
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;

    // One name: an error when the text has no such marker.
    void Bind(const QString &nome, const QVariant &valor);
    // A set of values: names without a marker are skipped (the set may serve several
    // statements); a marker left without a value is an error when the statement runs.
    void Bind(const Parametros &parametros);
    // Positional: the i-th value to the i-th marker of the text.
    void BindPosicional(const QVariantList &valores);
    void LimparValores();

    void Executar();
    ResultSet Abrir();
    int LinhasAfetadas() const;
    const QStringList &Marcadores() const { return m_preparado.marcadores; }
    const QString &Texto() const { return m_sql; }
    // "name=value, ..." in marker order (passwords hidden), as the gateway logs it.
    QString ListaParametros() const;

private:
    void executarInterno();
    void executarNaSessao();
    bool atribuir(const QString &nome, const QVariant &valor);
    void conferirValores() const;

    Conexao &m_conexao;
    QString m_sql;
    SqlPreparado m_preparado;
    QVariantList m_valores;      // one per marker
    std::vector<bool> m_atribuido;
    std::unique_ptr<ExecucaoBanco> m_execucao;
    int m_geracao = 0; // of the session m_execucao was prepared on
};
