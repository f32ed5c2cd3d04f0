#include "LinhasDeValores.h"

#include "Erro.h"

#include <algorithm>
#include <memory>

namespace {

const QString Marcador = QStringLiteral("linha");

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
    const qsizetype porBloco = std::max(1, pConexao.dialeto().valoresPorComando() / m_porLinha);
    const auto preparar = [&](qsizetype quantas) {
        QString linhas;
        linhas.reserve((m_modelo.size() + 2) * quantas);
        for (qsizetype i = 0; i < quantas; ++i) {
            if (i > 0)
                linhas += QStringLiteral(", ");
            linhas += m_modelo;
        }
        auto comando = std::make_unique<Comando>(pConexao, pMontar(linhas));
        // The rows' values are bound by position: any marker before them would take one.
        const QStringList &nomes = comando->Marcadores();
        const qsizetype marcadores = quantas * m_porLinha;
        if (nomes.size() < marcadores
            || std::any_of(nomes.cbegin(), nomes.cbegin() + marcadores, [](const QString &n) { return n != Marcador; }))
            throw ErroBanco(QStringLiteral("Os marcadores das linhas devem vir antes dos demais."), comando->Texto());
        return comando;
    };
    std::unique_ptr<Comando> cheio; // the statement of a whole block, prepared once
    for (qsizetype inicio = 0; inicio < m_linhas; inicio += porBloco) {
        const qsizetype quantas = std::min(porBloco, m_linhas - inicio);
        std::unique_ptr<Comando> ultimo;
        Comando *comando = nullptr;
        if (quantas == porBloco) {
            if (!cheio)
                cheio = preparar(quantas);
            comando = cheio.get();
        } else {
            ultimo = preparar(quantas);
            comando = ultimo.get();
        }
        comando->BindPosicional(m_valores.mid(inicio * m_porLinha, quantas * m_porLinha));
        comando->Bind(pNomeados);
        pRodar(*comando);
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
