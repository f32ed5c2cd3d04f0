#pragma once

#include "Conexao.h"

#include <QString>
#include <QVariantList>

#include <functional>

// Many rows of values sent in one statement on both engines: the rows become the text
// "(:linha, :linha), (:linha, :linha), ..." of a VALUES list (or an IN list) and their values
// are bound in order, so that a set of rows costs one round trip instead of one per row.
// Sets go in blocks of the dialect's size (valoresPorComando); the statement of a whole
// block is prepared once and run again for each block.
class LinhasDeValores
{
public:
    // pModelo is the text of one row with a ":linha" marker per value, for example
    // "(:linha, :linha, LOCALTIMESTAMP(3))".
    explicit LinhasDeValores(QString pModelo);

    void Adicionar(const QVariantList &pValores);
    qsizetype Linhas() const { return m_linhas; }
    bool Vazia() const { return m_linhas == 0; }

    // Runs pMontar(rows text) once per block. The rows' markers must come before any other
    // marker of the statement; those others take their values by name from pNomeados.
    void Executar(Conexao &pConexao, const std::function<QString(const QString &)> &pMontar,
                  const Parametros &pNomeados = {}) const;
    // The same for a query: pLer gets the rows each block returned.
    void Abrir(Conexao &pConexao, const std::function<QString(const QString &)> &pMontar, const Parametros &pNomeados,
               const std::function<void(ResultSet &)> &pLer) const;

private:
    void porBloco(Conexao &pConexao, const std::function<QString(const QString &)> &pMontar, const Parametros &pNomeados,
                  const std::function<void(Comando &)> &pRodar) const;

    QString m_modelo;
    int m_porLinha = 0; // markers in one row
    qsizetype m_linhas = 0;
    QVariantList m_valores;
};
