#include "LinhasDeValores.h"

#include "Erro.h"

#include <algorithm>

namespace {

const QString Marcador = QStringLiteral("linha");

// Bound values per statement: well below SQLite's 32 766 and PostgreSQL's 65 535.
constexpr int ValoresPorBloco = 20000;
constexpr int LinhasPorBloco = 1000;

}

LinhasDeValores::LinhasDeValores(QString pModelo)
    : m_modelo(std::move(pModelo))
    , m_porLinha(static_cast<int>(SqlPreparado::analisar(m_modelo).marcadores.count(Marcador)))
{
    if (m_porLinha == 0 || SqlPreparado::analisar(m_modelo).marcadores.size() != m_porLinha)
        throw Erro(QStringLiteral("Modelo de linha sem marcadores :linha: ") + m_modelo);
}

void LinhasDeValores::Adicionar(const QVariantList &pValores)
{
    if (pValores.size() != m_porLinha)
        throw Erro(QStringLiteral("Linha com ") + QString::number(pValores.size()) + QStringLiteral(" valores para ")
                   + QString::number(m_porLinha) + QStringLiteral(" marcadores: ") + m_modelo);
    m_valores += pValores;
    ++m_linhas;
}

void LinhasDeValores::porBloco(Conexao &pConexao, const std::function<QString(const QString &)> &pMontar,
                               const Parametros &pNomeados, const std::function<void(Comando &)> &pRodar) const
{
    const qsizetype porBloco = std::max<qsizetype>(1, std::min<qsizetype>(LinhasPorBloco, ValoresPorBloco / m_porLinha));
    for (qsizetype inicio = 0; inicio < m_linhas; inicio += porBloco) {
        const qsizetype quantas = std::min(porBloco, m_linhas - inicio);
        QString linhas;
        linhas.reserve((m_modelo.size() + 2) * quantas);
        for (qsizetype i = 0; i < quantas; ++i) {
            if (i > 0)
                linhas += QStringLiteral(", ");
            linhas += m_modelo;
        }
        Comando comando(pConexao, pMontar(linhas));
        const qsizetype marcadores = quantas * m_porLinha;
        const QStringList &nomes = comando.Marcadores();
        // The rows' values are bound by position: any marker before them would take one.
        if (nomes.size() < marcadores
            || std::any_of(nomes.cbegin(), nomes.cbegin() + marcadores, [](const QString &n) { return n != Marcador; }))
            throw ErroBanco(QStringLiteral("Os marcadores das linhas devem vir antes dos demais."), comando.Texto());
        comando.BindPosicional(m_valores.mid(inicio * m_porLinha, marcadores));
        comando.Bind(pNomeados);
        pRodar(comando);
    }
}

void LinhasDeValores::Executar(Conexao &pConexao, const std::function<QString(const QString &)> &pMontar,
                               const Parametros &pNomeados) const
{
    porBloco(pConexao, pMontar, pNomeados, [](Comando &comando) { comando.Executar(); });
}

void LinhasDeValores::Abrir(Conexao &pConexao, const std::function<QString(const QString &)> &pMontar, const Parametros &pNomeados,
                            const std::function<void(ResultSet &)> &pLer) const
{
    porBloco(pConexao, pMontar, pNomeados, [&](Comando &comando) {
        ResultSet rs = comando.Abrir();
        pLer(rs);
    });
}
