#include "DadosDemo_Interno.h"

#include "Conexao.h"
#include "Erro.h"

namespace DadosDemo::Interno {

namespace {
// Well under the limits of both engines on bound values per statement.
constexpr int ValoresPorComando = 6000;
constexpr int LinhasPorComandoMaximo = 500;
}

InsercaoEmLote::InsercaoEmLote(Conexao &conexao, const QString &tabela, const QStringList &colunas)
    : m_conexao(conexao)
    , m_tabela(tabela)
    , m_colunas(colunas)
    , m_linhasPorComando(std::max(1, std::min(LinhasPorComandoMaximo, ValoresPorComando / static_cast<int>(colunas.size()))))
{
    m_pendentes.reserve(static_cast<qsizetype>(m_linhasPorComando) * colunas.size());
}

InsercaoEmLote::~InsercaoEmLote() = default;

QString InsercaoEmLote::texto(int linhas) const
{
    QString sql = QStringLiteral("insert into ") + m_tabela + QStringLiteral(" (") + m_colunas.join(QStringLiteral(", "))
                  + QStringLiteral(") values ");
    int marcador = 0;
    for (int l = 0; l < linhas; ++l) {
        sql += l == 0 ? QStringLiteral("(") : QStringLiteral(", (");
        for (qsizetype c = 0; c < m_colunas.size(); ++c) {
            if (c > 0)
                sql += QStringLiteral(", ");
            sql += QStringLiteral(":v") + QString::number(marcador++);
        }
        sql += u')';
    }
    return sql;
}

void InsercaoEmLote::Linha(const QVariantList &valores)
{
    if (valores.size() != m_colunas.size())
        throw Erro(QStringLiteral("Linha de ") + m_tabela + QStringLiteral(" com ") + QString::number(valores.size())
                   + QStringLiteral(" valores para ") + QString::number(m_colunas.size()) + QStringLiteral(" colunas."));
    m_pendentes += valores;
    ++m_total;
    if (m_pendentes.size() == static_cast<qsizetype>(m_linhasPorComando) * m_colunas.size())
        enviar(m_linhasPorComando);
}

void InsercaoEmLote::Enviar()
{
    if (!m_pendentes.isEmpty())
        enviar(static_cast<int>(m_pendentes.size() / m_colunas.size()));
}

void InsercaoEmLote::enviar(int linhas)
{
    if (linhas == m_linhasPorComando) {
        if (!m_cheio)
            m_cheio = std::make_unique<Comando>(m_conexao, texto(linhas));
        m_cheio->BindPosicional(m_pendentes);
        m_cheio->Executar();
    } else {
        Comando resto(m_conexao, texto(linhas));
        resto.BindPosicional(m_pendentes);
        resto.Executar();
    }
    m_pendentes.clear();
}

}
