#include "LinhasDeValores.h"

#include "Erro.h"
#include "ValorBanco.h"

#include <algorithm>
#include <memory>

namespace {

const QString Marcador = QStringLiteral("linha");

// The rows' values are bound by position: any marker before them would take one.
void conferirMarcadores(const Comando &comando, qsizetype marcadores)
{
    const QStringList &nomes = comando.Marcadores();
    if (nomes.size() < marcadores
        || std::any_of(nomes.cbegin(), nomes.cbegin() + marcadores, [](const QString &n) { return n != Marcador; }))
        throw ErroBanco(QStringLiteral("Os marcadores das linhas devem vir antes dos demais."), comando.Texto());
}

// One column as an array literal of the server: every element quoted, NULL bare.
QString vetor(const QVariantList &valores, qsizetype coluna, qsizetype porLinha)
{
    QString texto(QLatin1Char('{'));
    for (qsizetype i = coluna; i < valores.size(); i += porLinha) {
        if (i != coluna)
            texto += QLatin1Char(',');
        const QVariant v = ValorBanco::paraBanco(valores.at(i));
        if (!v.isValid()) {
            texto += QStringLiteral("NULL");
            continue;
        }
        QString elemento = v.toString();
        elemento.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        texto += QLatin1Char('"') + elemento + QLatin1Char('"');
    }
    return texto + QLatin1Char('}');
}

}

LinhasDeValores::LinhasDeValores(QStringList pTiposSql) : m_tipos(std::move(pTiposSql))
{
    if (m_tipos.isEmpty())
        throw Erro(QStringLiteral("Linhas sem colunas."));
}

void LinhasDeValores::Adicionar(const QVariantList &pValores)
{
    if (pValores.size() != m_tipos.size())
        throw Erro(QStringLiteral("Linha com ") + QString::number(pValores.size()) + QStringLiteral(" valores para ")
                   + QString::number(m_tipos.size()) + QStringLiteral(" colunas."));
    m_valores += pValores;
    ++m_linhas;
}

void LinhasDeValores::emVetores(Conexao &pConexao, const QString &pLinhas, const std::function<QString(const QString &)> &pMontar,
                                const Parametros &pNomeados, const std::function<void(Comando &)> &pRodar) const
{
    Comando comando(pConexao, pMontar(pLinhas));
    conferirMarcadores(comando, m_tipos.size());
    QVariantList vetores;
    for (qsizetype coluna = 0; coluna < m_tipos.size(); ++coluna)
        vetores << vetor(m_valores, coluna, m_tipos.size());
    comando.BindPosicional(vetores);
    comando.Bind(pNomeados);
    pRodar(comando);
}

void LinhasDeValores::porBloco(Conexao &pConexao, const std::function<QString(const QString &)> &pMontar,
                               const Parametros &pNomeados, const std::function<void(Comando &)> &pRodar) const
{
    if (const QString vetores = pConexao.dialeto().linhasEmVetores(m_tipos); !vetores.isEmpty())
        return emVetores(pConexao, vetores, pMontar, pNomeados, pRodar);

    const qsizetype porLinha = m_tipos.size();
    QStringList marcadores;
    for (qsizetype i = 0; i < porLinha; ++i)
        marcadores << QStringLiteral(":linha");
    const QString modelo = u'(' + marcadores.join(QStringLiteral(", ")) + u')';
    const qsizetype porBloco = std::max<qsizetype>(1, pConexao.dialeto().valoresPorComando() / porLinha);
    const auto preparar = [&](qsizetype quantas) {
        QString linhas = QStringLiteral("values ");
        linhas.reserve(linhas.size() + (modelo.size() + 2) * quantas);
        for (qsizetype i = 0; i < quantas; ++i) {
            if (i > 0)
                linhas += QStringLiteral(", ");
            linhas += modelo;
        }
        auto comando = std::make_unique<Comando>(pConexao, pMontar(linhas));
        conferirMarcadores(*comando, quantas * porLinha);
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
        comando->BindPosicional(m_valores.mid(inicio * porLinha, quantas * porLinha));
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
