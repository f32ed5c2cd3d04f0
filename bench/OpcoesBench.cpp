#include "OpcoesBench.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

const QString OpcaoPosicoes = QStringLiteral("posicoes");
const QString OpcaoMotor = QStringLiteral("motor");

QString emTexto(const QList<int> &numeros, const QString &separador)
{
    QStringList textos;
    for (int n : numeros)
        textos << QString::number(n);
    return textos.join(separador);
}

}

OpcoesBench::OpcoesBench(const QString &pPrograma, const QString &pDescricao)
    : m_programa(pPrograma)
{
    m_parser.setApplicationDescription(pDescricao);
    m_parser.addHelpOption();
}

void OpcoesBench::AdicionarPosicoes(const QList<int> &pPadroes)
{
    m_posicoesPadrao = pPadroes;
    m_parser.addOption(QCommandLineOption(OpcaoPosicoes,
                                          QStringLiteral("Posições de estoque do armazém gerado (padrão: %1).")
                                              .arg(emTexto(pPadroes, QStringLiteral(" e "))),
                                          QStringLiteral("N")));
    m_inteiros << OpcaoPosicoes;
}

void OpcoesBench::AdicionarMotor(const QString &pSemOpcao)
{
    m_parser.addOption(QCommandLineOption(OpcaoMotor,
                                          QStringLiteral("Banco a medir: sqlite ou postgresql (pode repetir; sem a opção, %1).")
                                              .arg(pSemOpcao.isEmpty()
                                                       ? QStringLiteral("SQLite, e PostgreSQL quando ARVIO_TEST_PG indica um servidor")
                                                       : pSemOpcao),
                                          QStringLiteral("sqlite|postgresql")));
}

void OpcoesBench::AdicionarInteiro(const QString &pNome, const QString &pDescricao, int pPadrao)
{
    QCommandLineOption opcao(pNome, pDescricao + (pPadrao > 0 ? QStringLiteral(" (padrão: %1).").arg(pPadrao) : QStringLiteral(".")),
                             QStringLiteral("N"));
    if (pPadrao > 0)
        opcao.setDefaultValue(QString::number(pPadrao));
    m_parser.addOption(opcao);
    m_inteiros << pNome;
}

void OpcoesBench::AdicionarListaInteiros(const QString &pNome, const QString &pDescricao, const QList<int> &pPadrao)
{
    const QString padrao = emTexto(pPadrao, QStringLiteral(","));
    QCommandLineOption opcao(pNome, pDescricao + QStringLiteral(" (padrão: %1).").arg(padrao), QStringLiteral("N,N,..."));
    opcao.setDefaultValue(padrao);
    m_parser.addOption(opcao);
    m_listas << pNome;
}

void OpcoesBench::Ler(const QCoreApplication &pApp)
{
    if (!m_parser.parse(pApp.arguments()))
        recusar(m_parser.errorText());
    if (m_parser.isSet(QStringLiteral("help")))
        m_parser.showHelp(0);
    if (!m_parser.positionalArguments().isEmpty())
        recusar(QStringLiteral("argumento inesperado: \"%1\".").arg(m_parser.positionalArguments().constFirst()));
    // Every value is checked now, before any warehouse is generated.
    for (const QString &nome : std::as_const(m_inteiros))
        if (m_parser.isSet(nome))
            for (const QString &valor : m_parser.values(nome))
                inteiroPositivo(nome, valor);
    for (const QString &nome : std::as_const(m_listas))
        if (m_parser.isSet(nome))
            ListaInteiros(nome);
    Motores();
}

QList<int> OpcoesBench::Posicoes() const
{
    if (!m_parser.isSet(OpcaoPosicoes))
        return m_posicoesPadrao;
    return {inteiroPositivo(OpcaoPosicoes, m_parser.value(OpcaoPosicoes))};
}

QList<Motor> OpcoesBench::Motores() const
{
    QList<Motor> motores;
    for (const QString &valor : m_parser.values(OpcaoMotor)) {
        if (valor == u"sqlite")
            motores << Motor::SQLite;
        else if (valor == u"postgresql")
            motores << Motor::PostgreSQL;
        else
            recusar(QStringLiteral("valor inválido para --motor: \"%1\" (sqlite ou postgresql).").arg(valor));
    }
    return motores;
}

int OpcoesBench::Inteiro(const QString &pNome) const
{
    return inteiroPositivo(pNome, m_parser.value(pNome));
}

QList<int> OpcoesBench::ListaInteiros(const QString &pNome) const
{
    QList<int> numeros;
    for (const QString &parte : m_parser.value(pNome).split(u','))
        numeros << inteiroPositivo(pNome, parte);
    return numeros;
}

int OpcoesBench::inteiroPositivo(const QString &pNome, const QString &pTexto) const
{
    bool ok = false;
    const int n = pTexto.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        recusar(QStringLiteral("valor inválido para --%1: \"%2\" (um número inteiro maior que zero).").arg(pNome, pTexto.left(40)));
    return n;
}

void OpcoesBench::recusar(const QString &pMensagem) const
{
    std::fprintf(stderr, "%s: %s\nUse --help para ver as opções.\n", qPrintable(m_programa), qPrintable(pMensagem));
    std::exit(2);
}
