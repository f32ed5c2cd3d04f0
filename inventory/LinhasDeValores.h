#pragma once

#include "Conexao.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Many rows of values sent in one statement on both engines, so that a set of rows costs
// one round trip instead of one per row. The caller names the rows in a WITH clause:
// "with nome (colunas) as (<rows>) ...". On SQLite the rows are a VALUES list whose values
// are bound in order, in blocks of the dialect's size (valoresPorComando), the statement of
// a whole block prepared once and run again for each block; on PostgreSQL every column
// travels as one array, read back with unnest, and all the rows go in one statement.
class LinhasDeValores
{
public:
    // One SQL type per column ("INTEGER", "BIGINT", "VARCHAR", "DATE"...).
    explicit LinhasDeValores(QStringList pTiposSql);

    void Adicionar(const QVariantList &pValores);
    qsizetype Linhas() const { return m_linhas; }
    bool Vazia() const { return m_linhas == 0; }

    // Runs pMontar(rows) once per block. Other markers of the statement must come after the
    // rows; they take their values by name from pNomeados.
    void Executar(Conexao &pConexao, const std::function<QString(const QString &)> &pMontar,
                  const Parametros &pNomeados = {}) const;
    // The same for a query: pLer gets the rows each block returned.
    void Abrir(Conexao &pConexao, const std::function<QString(const QString &)> &pMontar, const Parametros &pNomeados,
               const std::function<void(ResultSet &)> &pLer) const;

private:
    void porBloco(Conexao &pConexao, const std::function<QString(const QString &)> &pMontar, const Parametros &pNomeados,
                  const std::function<void(Comando &)> &pRodar) const;
    void emVetores(Conexao &pConexao, const QString &pLinhas, const std::function<QString(const QString &)> &pMontar,
                   const Parametros &pNomeados, const std::function<void(Comando &)> &pRodar) const;

    QStringList m_tipos;
    qsizetype m_linhas = 0;
    QVariantList m_valores;
};
