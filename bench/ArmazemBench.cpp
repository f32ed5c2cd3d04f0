#include "ArmazemBench.h"

#include "Conexao.h"
#include "DadosDemo.h"
#include "DataLink.h"
#include "Erro.h"
#include "Esquema.h"
#include "Log.h"
#include "PastaPrograma.h"
#include "TInventario.h"
#include "TdmPrincipal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {
DadosConexao servidorPg(const QString &banco)
{
    return DataLink::servidorPostgres(qEnvironmentVariable("ARVIO_TEST_PG"), banco);
}
}

QTextStream &saida()
{
    static QTextStream s(stdout);
    return s;
}

qint64 medir(const std::function<void()> &pTrabalho)
{
    QElapsedTimer t;
    t.start();
    pTrabalho();
    return t.elapsed();
}

void linha(const QString &pPasso, qint64 pMs, const QString &pNota)
{
    saida() << QStringLiteral("  %1 %2 ms").arg(pPasso, -44).arg(pMs, 8) << (pNota.isEmpty() ? QString() : QStringLiteral("   ") + pNota)
            << Qt::endl;
}

QList<Motor> MotoresDoBench(QList<Motor> pPedidos, const char *pPrograma)
{
    const bool servidor = !qEnvironmentVariableIsEmpty("ARVIO_TEST_PG");
    if (pPedidos.isEmpty()) {
        pPedidos = {Motor::SQLite};
        if (servidor)
            pPedidos << Motor::PostgreSQL;
    }
    if (pPedidos.contains(Motor::PostgreSQL) && !servidor) {
        std::fprintf(stderr, "%s: ARVIO_TEST_PG não definido (\"host=... port=... user=... password=...\")\n", pPrograma);
        return {};
    }
    return pPedidos;
}

std::vector<ContagemPendente> ContagensDoEscopo(int pCodInventario, const std::function<int(int pNumero, int pEstoque)> &pContado)
{
    ResultSet rs = Banco::principal().Abrir(
        QStringLiteral("select est.COD_PROD, est.LOTE, ie.Localizacao as LOCALIZACAO, est.DTFAB, est.DTVENCTO, est.QUANTIDADE"
                       " from InventarioEndereco ie left join ESTOQUE est on est.LOCALIZACAO = ie.Localizacao"
                       " where ie.CodInventario = :c"
                       " order by ie.Localizacao, est.COD_PROD, est.LOTE"),
        {{"c", pCodInventario}});
    std::vector<ContagemPendente> contagens;
    int n = 0;
    QString enderecoAnterior;
    for (rs.First(); !rs.Eof(); rs.Next(), ++n) {
        // One position in 50 stays uncounted, at an address counted otherwise: an address
        // without any count would keep the inventory from being finished.
        const QString endereco = rs.AsString(QStringLiteral("LOCALIZACAO"));
        const bool mesmoEndereco = endereco == enderecoAnterior;
        enderecoAnterior = endereco;
        if (n % 50 == 49 && mesmoEndereco)
            continue;
        ContagemPendente p;
        if (rs.IsNull(QStringLiteral("COD_PROD"))) { // an address without stock, counted empty
            p.Localizacao = endereco;
            contagens.push_back(p);
            continue;
        }
        p.CodProduto = rs.AsInt64(QStringLiteral("COD_PROD"));
        p.Lote = rs.AsString(QStringLiteral("LOTE"));
        p.Localizacao = rs.AsString(QStringLiteral("LOCALIZACAO"));
        p.DtFabricacao = rs.AsDate(QStringLiteral("DTFAB"));
        p.DtVencimento = rs.AsDate(QStringLiteral("DTVENCTO"));
        p.QtdEstoque = std::max(0, rs.AsInteger(QStringLiteral("QUANTIDADE")));
        p.QtdContagem = pContado(n, p.QtdEstoque);
        contagens.push_back(p);
    }
    return contagens;
}

QList<double> SalvarEmLotes(int pCodInventario, const std::vector<ContagemPendente> &pContagens, int pPorLote)
{
    const size_t porLote = static_cast<size_t>(pPorLote);
    QList<double> tempos;
    for (size_t inicio = 0; inicio < pContagens.size(); inicio += porLote) {
        const size_t fim = std::min(pContagens.size(), inicio + porLote);
        const std::vector<ContagemPendente> lote(pContagens.begin() + static_cast<long>(inicio),
                                                 pContagens.begin() + static_cast<long>(fim));
        QElapsedTimer t;
        t.start();
        TInventario::SalvarContagens(pCodInventario, lote, QStringLiteral("contador"));
        tempos << static_cast<double>(t.nsecsElapsed()) / 1e6;
    }
    return tempos;
}

QString Percentis(QList<double> pMs)
{
    if (pMs.isEmpty())
        return QString();
    std::sort(pMs.begin(), pMs.end());
    const auto percentil = [&](double p) {
        return pMs.at(std::min<qsizetype>(pMs.size() - 1, static_cast<qsizetype>(p * static_cast<double>(pMs.size()))));
    };
    return QStringLiteral("p50 %1 ms, p99 %2 ms").arg(percentil(0.50), 0, 'f', 1).arg(percentil(0.99), 0, 'f', 1);
}

ArmazemBench::ArmazemBench(Motor motor, int posicoes, const QString &prefixoBanco)
{
    if (!m_dir.isValid())
        throw Erro(QStringLiteral("pasta temporária indisponível"));
    const QString pasta = m_dir.path() + u'/';
    PastaPrograma::definir(pasta);
    QSettings(pasta + QStringLiteral("ArvioWMS.ini"), QSettings::IniFormat).setValue(QStringLiteral("Log/Level"), QStringLiteral("WARN"));
    TLoggerSingleton::Reiniciar();
    DadosConexao dados;
    QString provider;
    if (motor == Motor::SQLite) {
        dados.servidor = pasta + QStringLiteral("ArvioWMS.db");
        QFile(dados.servidor).open(QIODevice::WriteOnly);
        provider = DataLink::montarSqlite(QStringLiteral("ArvioWMS.db"));
    } else {
        m_bancoPg = prefixoBanco + QString::number(getpid());
        auto adm = Conexao::conectar(servidorPg(QStringLiteral("postgres")), QStringLiteral("adm"));
        adm->Executar(QStringLiteral("DROP DATABASE IF EXISTS ") + m_bancoPg);
        adm->Executar(QStringLiteral("CREATE DATABASE ") + m_bancoPg);
        dados = servidorPg(m_bancoPg);
        provider = DataLink::montarPostgres(dados.servidor, dados.porta, dados.banco, dados.usuario, dados.senha);
    }
    m_carga = medir([&] {
        auto c = Conexao::conectar(dados, QStringLiteral("carga"));
        Esquema::Criar(*c);
        DadosDemo::Carregar(*c, DadosDemo::Opcoes{posicoes, 12345, QDate()});
    });
    m_dados = dados;
    DataLink::gravar(pasta + QStringLiteral("cntPrincipal.udl"), provider);
    TdmPrincipal::Criar(&m_relogio);
}

ArmazemBench::~ArmazemBench()
{
    TdmPrincipal::Destruir();
    TLoggerSingleton::Reiniciar();
    PastaPrograma::definir(QString());
    if (m_bancoPg.isEmpty())
        return;
    try {
        Conexao::conectar(servidorPg(QStringLiteral("postgres")), QStringLiteral("adm"))
            ->Executar(QStringLiteral("DROP DATABASE IF EXISTS ") + m_bancoPg + QStringLiteral(" WITH (FORCE)"));
    } catch (const Erro &) {
    }
}
