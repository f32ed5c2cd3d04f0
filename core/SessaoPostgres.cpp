#include "SessaoPostgres.h"

#include "DataLink.h"
#include "Erro.h"
#include "SqlPreparado.h"
#include "ValorBanco.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTimeZone>

#include <libpq-fe.h>

namespace {

// --- PostgreSQL through libpq on the driver's own connection

struct LiberarResultado
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using ResultadoPg = std::unique_ptr<PGresult, LiberarResultado>;

// Type OIDs of the PostgreSQL catalogue that the gateway reads and sends.
enum : Oid { OidBool = 16, OidInt8 = 20, OidInt2 = 21, OidInt4 = 23, OidOid = 26, OidFloat4 = 700, OidFloat8 = 701,
             OidDate = 1082, OidTime = 1083, OidTimestamp = 1114, OidTimestampTz = 1184, OidTimeTz = 1266,
             OidNumeric = 1700 };

// The column types the Qt PostgreSQL driver gives for each server type.
TipoCampo tipoPg(Oid tipo)
{
    switch (tipo) {
    case OidBool:
        return TipoCampo::Booleano;
    case OidInt8:
        return TipoCampo::Inteiro64;
    case OidInt2:
    case OidInt4:
    case OidOid:
        return TipoCampo::Inteiro;
    case OidFloat4:
    case OidFloat8:
    case OidNumeric:
        return TipoCampo::Decimal;
    case OidDate:
        return TipoCampo::Data;
    case OidTime:
    case OidTimeTz:
        return TipoCampo::Hora;
    case OidTimestamp:
    case OidTimestampTz:
        return TipoCampo::DataHora;
    default:
        return TipoCampo::Texto;
    }
}

QVariant valorPg(const PGresult *r, int linha, int coluna, TipoCampo tipo)
{
    if (PQgetisnull(r, linha, coluna))
        return QVariant();
    const char *v = PQgetvalue(r, linha, coluna);
    const QByteArray bruto = QByteArray::fromRawData(v, PQgetlength(r, linha, coluna));
    switch (tipo) {
    case TipoCampo::Inteiro:
        return bruto.toInt();
    case TipoCampo::Inteiro64:
        return bruto.toLongLong();
    case TipoCampo::Decimal:
    case TipoCampo::Moeda:
        return bruto.toDouble();
    case TipoCampo::Booleano:
        return bruto == "t";
    default:
        return QString::fromUtf8(bruto);
    }
}

ResultSet resultadoParaResultSet(const PGresult *r)
{
    const int colunas = PQnfields(r);
    const int linhas = PQntuples(r);
    std::vector<Campo> campos;
    campos.reserve(static_cast<size_t>(colunas));
    for (int j = 0; j < colunas; ++j) {
        Campo c;
        c.nome = QString::fromUtf8(PQfname(r, j));
        c.tipo = tipoPg(PQftype(r, j));
        campos.push_back(c);
    }
    std::vector<QVariant> brutos;
    brutos.reserve(static_cast<size_t>(colunas) * static_cast<size_t>(linhas));
    for (int i = 0; i < linhas; ++i)
        for (int j = 0; j < colunas; ++j)
            brutos.push_back(valorPg(r, i, j, campos[static_cast<size_t>(j)].tipo));
    return ResultSet::DeValores(std::move(campos), std::move(brutos));
}

// The server's refusal as an ErroBanco with its SQLSTATE and constraint; nullptr result =
// the connection itself failed.
[[noreturn]] void falhaPg(PGconn *conexao, const PGresult *r, const QString &sql)
{
    const char *mensagem = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString texto = QString::fromUtf8(mensagem ? mensagem : PQerrorMessage(conexao)).trimmed();
    const char *estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const char *restricao = r ? PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME) : nullptr;
    // libpq's own failures carry no SQLSTATE: a session the server dropped gets the
    // standard one, so that callers tell it from a refusal.
    if ((!estado || !*estado) && PQstatus(conexao) == CONNECTION_BAD)
        estado = ErroBanco::EstadoConexaoPerdida;
    throw ErroBanco(texto, sql, QString::fromLatin1(estado ? estado : ""), QString::fromUtf8(restricao ? restricao : ""));
}

bool resultadoOk(const PGresult *r)
{
    const ExecStatusType e = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return e == PGRES_COMMAND_OK || e == PGRES_TUPLES_OK || e == PGRES_EMPTY_QUERY;
}

// The station's own zone for the session, so that LOCALTIMESTAMP is the station's clock
// whatever the server or the login role default to.
QString fusoDaEstacao()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (!id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id) && id != "/etc/localtime")
        return QString::fromUtf8(id);
    // A POSIX zone with the current offset: "<+0300>-03:00" is three hours east of UTC.
    const int segundos = QDateTime::currentDateTime().offsetFromUtc();
    const int minutos = qAbs(segundos) / 60;
    const QString hhmm = QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("<") + (segundos >= 0 ? u'+' : u'-') + QString(hhmm).remove(u':') + u'>'
           + (segundos >= 0 ? u'-' : u'+') + hhmm;
}

// The type a value is sent with: dates, times and numbers typed; texts untyped (0).
Oid tipoDoValor(int tipoOriginal, int tipoEnviado)
{
    switch (tipoEnviado) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        return OidInt4;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return OidInt8;
    case QMetaType::Double:
    case QMetaType::Float:
        return OidFloat8;
    default:
        break;
    }
    switch (tipoOriginal) {
    case QMetaType::QDate:
        return OidDate;
    case QMetaType::QDateTime:
        return OidTimestamp;
    case QMetaType::QTime:
        return OidTime;
    default:
        return 0;
    }
}

// The key of a text with its parameter types.
QByteArray chaveDeclaracao(const QByteArray &texto, const std::vector<Oid> &tipos)
{
    return texto + '\0' + QByteArray(reinterpret_cast<const char *>(tipos.data()), static_cast<qsizetype>(tipos.size() * sizeof(Oid)));
}

// SQLSTATE of "cached plan must not change result type".
constexpr char PlanoMudouDeTipo[] = "0A000";

class ExecucaoPostgres final : public ExecucaoBanco
{
public:
    ExecucaoPostgres(SessaoPostgres &sessao, const SqlPreparado &preparado, const QString &sql)
        : m_sessao(sessao), m_conexao(sessao.pg()), m_partes(preparado.partesUtf8), m_sql(sql)
    {
    }

    void executar(const QVariantList &valores) override;
    ResultSet linhas() override
    {
        const ResultadoPg r = std::move(m_resultado);
        return resultadoParaResultSet(r.get());
    }
    void concluir() override { m_resultado.reset(); }
    int linhasAfetadas() const override { return m_afetadas; }

private:
    SessaoPostgres &m_sessao;
    PGconn *m_conexao;
    QList<QByteArray> m_partes;
    QString m_sql;
    ResultadoPg m_resultado; // of the last execution
    int m_afetadas = -1;
};

void ExecucaoPostgres::executar(const QVariantList &valores)
{
    // Values travel apart from the text, as text in the server's input format. Texts go
    // untyped, so that the server types them by their place as it would a quoted literal;
    // numbers, dates, times and timestamps go with their own type.
    // A NULL goes as the keyword itself: an untyped NULL parameter has no type to take in
    // places like ":p is null", where a NULL literal is fine.
    const qsizetype n = valores.size();
    std::vector<QByteArray> textos;
    std::vector<const char *> ponteiros;
    std::vector<Oid> tipos;
    textos.reserve(static_cast<size_t>(n));
    QByteArray texto = m_partes.value(0);
    for (qsizetype i = 0; i < n; ++i) {
        const QVariant &original = valores.at(i);
        const QVariant v = ValorBanco::paraBanco(original);
        const QByteArray &resto = m_partes.at(i + 1);
        if (!v.isValid()) {
            texto += "NULL" + resto;
            continue;
        }
        texto += '$' + QByteArray::number(static_cast<qsizetype>(textos.size()) + 1) + resto;
        const Oid tipo = tipoDoValor(original.typeId(), v.typeId());
        textos.push_back(tipo == OidFloat8 ? QByteArray::number(v.toDouble(), 'g', 17) : v.toString().toUtf8());
        tipos.push_back(tipo);
    }
    for (const QByteArray &t : textos)
        ponteiros.push_back(t.constData());
    const int quantos = static_cast<int>(ponteiros.size());
    const QByteArray nome = m_sessao.declaracao(texto, tipos);
    if (nome.isEmpty()) {
        m_resultado.reset(PQexecParams(m_conexao, texto.constData(), quantos, tipos.data(), ponteiros.data(), nullptr, nullptr, 0));
    } else {
        m_resultado.reset(PQexecPrepared(m_conexao, nome.constData(), quantos, ponteiros.data(), nullptr, nullptr, 0));
        const char *estado = m_resultado ? PQresultErrorField(m_resultado.get(), PG_DIAG_SQLSTATE) : nullptr;
        if (estado && qstrcmp(estado, PlanoMudouDeTipo) == 0) {
            m_sessao.esquecer(texto, tipos);
            // Outside a transaction nothing was lost: the text runs again, unnamed.
            if (PQtransactionStatus(m_conexao) == PQTRANS_IDLE)
                m_resultado.reset(PQexecParams(m_conexao, texto.constData(), quantos, tipos.data(), ponteiros.data(), nullptr, nullptr, 0));
        }
    }
    if (!resultadoOk(m_resultado.get())) {
        const ResultadoPg r = std::move(m_resultado);
        falhaPg(m_conexao, r.get(), m_sql);
    }
    m_afetadas = QByteArray(PQcmdTuples(m_resultado.get())).toInt();
}

}

std::unique_ptr<SessaoPostgres> SessaoPostgres::abrir(const DadosConexao &dados, const QString &nome, const SqlDialect &dialeto)
{
    std::unique_ptr<SessaoPostgres> s(new SessaoPostgres(nome));
    {
        QSqlDatabase db = s->adicionar(QStringLiteral("QPSQL"), dialeto);
        db.setHostName(dados.servidor);
        if (dados.porta > 0)
            db.setPort(dados.porta);
        db.setDatabaseName(dados.banco);
        db.setUserName(dados.usuario);
        db.setPassword(dados.senha);
        db.setConnectOptions(QStringLiteral("connect_timeout=30"));
        s->abrirBanco(db, dialeto, dados.servidor + u'/' + dados.banco);
    }
    if (!s->pg())
        throw Erro(QStringLiteral("Conexão PostgreSQL indisponível: ")
                   + QString::fromLatin1(s->banco().driver()->handle().typeName()));
    s->executarDireto(QStringLiteral("SET client_min_messages TO warning"));
    // Compiling a statement to machine code costs seconds and pays off only for long
    // analytical queries; a plan costed high on statistics that lag behind a bulk write
    // would pay it on a statement that runs in milliseconds.
    s->executarDireto(QStringLiteral("SET jit TO off"));
    s->definirFusoHorario();
    return s;
}

PGconn *SessaoPostgres::pg() const { return static_cast<PGconn *>(handle({"pg_conn*", "PGconn*"})); }

bool SessaoPostgres::perdida() const
{
    PGconn *conexao = pg();
    if (!conexao)
        return true;
    // A server that ended the session while it was idle (a restart, an administrator) has
    // said so and closed the socket; reading what is there, without waiting, tells it before
    // a statement is sent into the closed session.
    if (PQstatus(conexao) == CONNECTION_OK && PQtransactionStatus(conexao) == PQTRANS_IDLE)
        PQconsumeInput(conexao);
    return PQstatus(conexao) == CONNECTION_BAD;
}

void SessaoPostgres::definirFusoHorario()
{
    const QString sql = QStringLiteral("select set_config('TimeZone', :pFuso, false)");
    preparar(SqlPreparado::analisar(sql), sql)->executar({fusoDaEstacao()});
}

void SessaoPostgres::executarDireto(const QString &sql)
{
    PGconn *conexao = pg();
    const ResultadoPg r(PQexec(conexao, sql.toUtf8().constData()));
    if (!resultadoOk(r.get()))
        falhaPg(conexao, r.get(), sql);
}

std::unique_ptr<ExecucaoBanco> SessaoPostgres::preparar(const SqlPreparado &preparado, const QString &sql)
{
    return std::make_unique<ExecucaoPostgres>(*this, preparado, sql);
}

QByteArray SessaoPostgres::declaracao(const QByteArray &texto, const std::vector<unsigned int> &tipos)
{
    // Rows sent as arrays are planned for their number each time: a plan made for a few
    // rows would join a whole inventory's row by row.
    if (texto.contains("[])"))
        return {};
    // A "*" takes the columns a table has now: when they change, the server refuses the
    // kept plan. Such texts run unnamed.
    if (QByteArray(texto).replace("count(*)", "").contains('*'))
        return {};
    constexpr int LimiteDeclaracoes = 200;
    constexpr qsizetype LimiteTextos = 4000;
    if (m_declaracoes.size() >= LimiteTextos)
        m_declaracoes.removeIf([](const auto &d) { return d.value().nome.isEmpty() && !d.value().recusada; });
    Declaracao &d = m_declaracoes[chaveDeclaracao(texto, tipos)];
    if (!d.nome.isEmpty() || d.recusada || ++d.execucoes < 2 || m_preparadas >= LimiteDeclaracoes)
        return d.nome;
    const QByteArray nome = "arvio_" + QByteArray::number(++m_preparadas);
    PGconn *conexao = pg();
    const ResultadoPg r(PQprepare(conexao, nome.constData(), texto.constData(), static_cast<int>(tipos.size()), tipos.data()));
    if (!resultadoOk(r.get()))
        falhaPg(conexao, r.get(), QString::fromUtf8(texto));
    d.nome = nome;
    return d.nome;
}

void SessaoPostgres::esquecer(const QByteArray &texto, const std::vector<unsigned int> &tipos)
{
    Declaracao &d = m_declaracoes[chaveDeclaracao(texto, tipos)];
    d.nome.clear();
    d.recusada = true;
}
