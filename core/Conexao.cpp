#include "Conexao.h"

#include "Erro.h"
#include "Log.h"
#include "NomesColunas.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QTimeZone>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <atomic>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

bool inicioIdentificador(QChar c) { return c.isLetter() || c == u'_'; }
bool parteIdentificador(QChar c) { return c.isLetterOrNumber() || c == u'_'; }


bool ehParametroSenha(const QString &nome)
{
    return nome.contains(QStringLiteral("senha"), Qt::CaseInsensitive)
           || nome.contains(QStringLiteral("password"), Qt::CaseInsensitive);
}

std::optional<TipoCampo> tipoDeclarado(const char *declarado)
{
    if (!declarado)
        return std::nullopt;
    const QString t = QString::fromLatin1(declarado).toUpper();
    if (t.contains(QStringLiteral("BIGINT")))
        return TipoCampo::Inteiro64;
    if (t.contains(QStringLiteral("INT")))
        return TipoCampo::Inteiro;
    if (t.startsWith(QStringLiteral("TIMESTAMP")) || t.startsWith(QStringLiteral("DATETIME")))
        return TipoCampo::DataHora;
    if (t.startsWith(QStringLiteral("DATE")))
        return TipoCampo::Data;
    if (t.startsWith(QStringLiteral("TIME")))
        return TipoCampo::Hora;
    if (t.contains(QStringLiteral("MONEY")))
        return TipoCampo::Moeda;
    if (t.contains(QStringLiteral("NUMERIC")) || t.contains(QStringLiteral("DECIMAL")) || t.contains(QStringLiteral("REAL"))
        || t.contains(QStringLiteral("DOUBLE")) || t.contains(QStringLiteral("FLOAT")))
        return TipoCampo::Decimal;
    if (t.contains(QStringLiteral("BOOL")))
        return TipoCampo::Booleano;
    return TipoCampo::Texto;
}

// Values as both engines read them from text: dates ISO, times with milliseconds.
QVariant paraBanco(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return valor;
    switch (valor.typeId()) {
    // An empty date is NULL, never an empty text.
    case QMetaType::QDate:
        return valor.toDate().isValid() ? QVariant(valor.toDate().toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
    case QMetaType::QDateTime:
        return valor.toDateTime().isValid()
                   ? QVariant(valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")))
                   : QVariant();
    case QMetaType::QTime:
        return valor.toTime().isValid() ? QVariant(valor.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))) : QVariant();
    case QMetaType::Bool:
        return valor.toBool() ? 1 : 0;
    default:
        return valor;
    }
}

QString textoDoValor(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    return paraBanco(v).toString();
}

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

}

SqlPreparado SqlPreparado::analisar(const QString &sql)
{
    SqlPreparado p;
    p.texto.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    qsizetype inicioParte = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            p.texto += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            p.texto += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            p.texto += sql.mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && sql.at(i + 1) == u':') {
            p.texto += QStringLiteral("::");
            i += 2;
        } else if (c == u':' && i + 1 < n && inicioIdentificador(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && parteIdentificador(sql.at(j)))
                ++j;
            p.marcadores << sql.mid(i + 1, j - i - 1);
            p.partes << sql.mid(inicioParte, i - inicioParte);
            inicioParte = j;
            p.texto += u'?';
            i = j;
        } else {
            p.texto += c;
            ++i;
        }
    }
    p.partes << sql.mid(inicioParte);
    for (const QString &parte : std::as_const(p.partes))
        p.partesUtf8 << parte.toUtf8();
    return p;
}

Parametros SqlPreparado::usados(const QString &sql, const Parametros &conjunto)
{
    const QStringList marcadores = analisar(sql).marcadores;
    Parametros saida;
    for (const Parametro &p : conjunto)
        if (marcadores.contains(p.nome, Qt::CaseInsensitive))
            saida.push_back(p);
    return saida;
}

// --- Conexao

Conexao::Conexao(QString nome, DadosConexao dados)
    : m_nome(std::move(nome))
    , m_dados(std::move(dados))
    , m_dialeto(SqlDialect::criar(m_dados.motor))
{
}

std::unique_ptr<Conexao> Conexao::abrir(const DadosConexao &dados, const QString &nomeConexao)
{
    const QString nome = nomeConexao + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<Conexao> c(new Conexao(nome, dados));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            dados.motor == Motor::PostgreSQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), nome);
        if (!db.isValid())
            throw Erro(QStringLiteral("Driver de banco de dados indisponível para ") + c->dialeto().nome());
        if (dados.motor == Motor::SQLite) {
            // An existing file only: a wrong path must not create an empty database.
            if (!QFileInfo(dados.servidor).isFile())
                throw Erro(QStringLiteral("Banco de dados SQLite não encontrado: ") + dados.servidor);
            db.setDatabaseName(dados.servidor);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        } else {
            db.setHostName(dados.servidor);
            if (dados.porta > 0)
                db.setPort(dados.porta);
            db.setDatabaseName(dados.banco);
            db.setUserName(dados.usuario);
            db.setPassword(dados.senha);
            db.setConnectOptions(QStringLiteral("connect_timeout=30"));
        }
        if (!db.open())
            throw Erro(QStringLiteral("Não foi possível abrir o banco de dados (") + c->dialeto().nome()
                       + QStringLiteral(" ") + (dados.motor == Motor::SQLite ? dados.servidor : dados.servidor + u'/' + dados.banco)
                       + QStringLiteral("): ") + db.lastError().text().trimmed());
    }
    if (dados.motor == Motor::SQLite) {
        c->executarDireto(QStringLiteral("PRAGMA journal_mode=WAL"));
        c->executarDireto(QStringLiteral("PRAGMA foreign_keys=ON"));
    } else {
        if (!c->pg())
            throw Erro(QStringLiteral("Conexão PostgreSQL indisponível: ")
                       + QString::fromLatin1(c->banco().driver()->handle().typeName()));
        c->executarDireto(QStringLiteral("SET client_min_messages TO warning"));
        c->definirFusoHorario();
    }
    return c;
}

PGconn *Conexao::pg() const
{
    const QVariant h = banco().driver()->handle();
    // The driver registers the pointer under the structure's name, "pg_conn*".
    const QByteArray tipo(h.typeName());
    if (!h.isValid() || (tipo != "pg_conn*" && tipo != "PGconn*"))
        return nullptr;
    return *static_cast<PGconn *const *>(h.data());
}

void Conexao::definirFusoHorario()
{
    Executar(QStringLiteral("select set_config('TimeZone', :pFuso, false)"), {{"pFuso", fusoDaEstacao()}});
}

Conexao::~Conexao()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_nome, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_nome);
}

QSqlDatabase Conexao::banco() const { return QSqlDatabase::database(m_nome, false); }

void Conexao::registrar(const QString &sql) const
{
    if (m_registrarSql)
        LogDebug(SemEspacoFinal(sql));
}

void Conexao::executarDireto(const QString &sql)
{
    if (motor() == Motor::PostgreSQL) {
        PGconn *conexao = pg();
        const ResultadoPg r(PQexec(conexao, sql.toUtf8().constData()));
        if (!resultadoOk(r.get()))
            falhaPg(conexao, r.get(), sql);
        return;
    }
    QSqlQuery q(banco());
    if (!q.exec(sql))
        throw ErroBanco(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText(), sql);
}

void Conexao::Executar(const QString &sql, const Parametros &parametros)
{
    Comando c(*this, sql);
    c.Bind(parametros);
    c.Executar();
}

int Conexao::ExecutarContando(const QString &sql, const Parametros &parametros)
{
    Comando c(*this, sql);
    c.Bind(parametros);
    c.Executar();
    return c.LinhasAfetadas();
}

ResultSet Conexao::Abrir(const QString &sql, const Parametros &parametros)
{
    Comando c(*this, sql);
    c.Bind(parametros);
    return c.Abrir();
}

QVariant Conexao::Escalar(const QString &sql, const Parametros &parametros, const QVariant &seNulo)
{
    ResultSet rs = Abrir(sql, parametros);
    if (rs.IsEmpty() || rs.CampoCount() == 0 || rs.Valor(0).isNull())
        return seNulo;
    return rs.Valor(0);
}

void Conexao::ExecutarScript(const QString &script)
{
    registrar(script);
    if (motor() == Motor::SQLite) {
        const QVariant h = banco().driver()->handle();
        sqlite3 *bd = h.isValid() ? *static_cast<sqlite3 *const *>(h.data()) : nullptr;
        if (!bd)
            throw Erro(QStringLiteral("Conexão SQLite indisponível."));
        char *mensagem = nullptr;
        const QByteArray utf8 = script.toUtf8();
        if (sqlite3_exec(bd, utf8.constData(), nullptr, nullptr, &mensagem) != SQLITE_OK) {
            const QString texto = QString::fromUtf8(mensagem ? mensagem : "erro desconhecido");
            sqlite3_free(mensagem);
            throw ErroBanco(texto, script);
        }
        return;
    }
    executarDireto(script); // one simple-protocol call runs every statement of the text
}

void Conexao::ReservarChaves()
{
    const QString bloqueio = dialeto().bloqueioChaves();
    if (bloqueio.isEmpty() || !EmTransacao() || m_chavesReservadas)
        return;
    executarDireto(bloqueio);
    m_chavesReservadas = true;
}

namespace {
std::atomic<qint64> repeticoes{0};
}

qint64 Conexao::RepeticoesPorColisao() { return repeticoes.load(); }

void Conexao::ExecutarRepetindo(const std::function<void()> &transacao)
{
    constexpr int Tentativas = 8;
    for (int tentativa = 1;; ++tentativa) {
        try {
            transacao();
            return;
        } catch (const ErroBanco &e) {
            if (EmTransacao() || !e.colisaoDeChave() || tentativa >= Tentativas)
                throw;
            ++repeticoes;
            LogWarn(QStringLiteral("Chave ") + e.restricao() + QStringLiteral(" tomada por outro processo; repetindo a transação (")
                    + QString::number(tentativa) + QStringLiteral(")."));
            // A short, growing, random pause lets the other writer commit first.
            QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(5, 20) * tentativa));
        }
    }
}

void Conexao::Begin()
{
    if (m_nivelTransacao++ > 0)
        return;
    m_rollbackPendente = false;
    m_chavesReservadas = false;
    try {
        // IMMEDIATE takes the write lock at once, so two SQLite sessions wait for each
        // other instead of failing on a lock upgrade.
        executarDireto(motor() == Motor::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    } catch (...) {
        m_nivelTransacao = 0;
        throw;
    }
}

void Conexao::Commit()
{
    if (m_nivelTransacao <= 0)
        throw Erro(QStringLiteral("Não há transação aberta."));
    if (--m_nivelTransacao > 0)
        return;
    if (m_rollbackPendente) {
        desfazer();
        throw Erro(QStringLiteral("A transação foi desfeita por um erro anterior."));
    }
    try {
        executarDireto(QStringLiteral("COMMIT"));
    } catch (...) {
        desfazer();
        throw;
    }
}

void Conexao::desfazer()
{
    try {
        executarDireto(QStringLiteral("ROLLBACK"));
    } catch (const Erro &) {
        // nothing left to undo (the server ended the transaction or the session)
    }
}

void Conexao::Rollback()
{
    if (m_nivelTransacao <= 0)
        return;
    if (--m_nivelTransacao > 0) {
        m_rollbackPendente = true; // an inner level failed: the outer one must not commit
        return;
    }
    m_rollbackPendente = false;
    desfazer();
}

std::vector<std::optional<TipoCampo>> Conexao::tiposDeclaradosSqlite(const QString &textoPreparado)
{
    const auto achado = m_tiposSqlite.constFind(textoPreparado);
    if (achado != m_tiposSqlite.cend())
        return achado.value();
    std::vector<std::optional<TipoCampo>> tipos;
    const QVariant h = banco().driver()->handle();
    sqlite3 *bd = h.isValid() ? *static_cast<sqlite3 *const *>(h.data()) : nullptr;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = textoPreparado.toUtf8();
    if (bd && sqlite3_prepare_v2(bd, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) == SQLITE_OK && stmt) {
        const int n = sqlite3_column_count(stmt);
        for (int i = 0; i < n; ++i)
            tipos.push_back(tipoDeclarado(sqlite3_column_decltype(stmt, i)));
    }
    sqlite3_finalize(stmt);
    if (m_tiposSqlite.size() > 2000)
        m_tiposSqlite.clear();
    m_tiposSqlite.insert(textoPreparado, tipos);
    return tipos;
}

// --- Comando

struct Comando::Consulta
{
    explicit Consulta(const QSqlDatabase &db) : q(db) {}
    QSqlQuery q;
    bool preparada = false;
    int afetadas = -1;
    ResultadoPg pg; // PostgreSQL: the result of the last execution
};

Comando::Comando(Conexao &conexao, const QString &sql)
    : m_conexao(conexao)
    , m_sql(sql)
    , m_consulta(std::make_unique<Consulta>(conexao.banco()))
{
    const auto achado = conexao.m_preparados.constFind(sql);
    if (achado != conexao.m_preparados.cend()) {
        m_preparado = achado.value();
    } else {
        m_preparado = SqlPreparado::analisar(sql);
        if (conexao.m_preparados.size() > 2000)
            conexao.m_preparados.clear();
        conexao.m_preparados.insert(sql, m_preparado);
    }
    LimparValores();
}

Comando::~Comando() = default;

void Comando::LimparValores()
{
    m_valores = QVariantList(m_preparado.marcadores.size());
    m_atribuido.assign(static_cast<size_t>(m_preparado.marcadores.size()), false);
}

void Comando::Bind(const QString &nome, const QVariant &valor)
{
    // A mistyped name would otherwise leave its marker NULL and read as "no rows".
    if (!atribuir(nome, valor))
        throw ErroBanco(QStringLiteral("Parâmetro desconhecido: ") + nome, m_sql);
}

bool Comando::atribuir(const QString &nome, const QVariant &valor)
{
    bool achado = false;
    for (qsizetype i = 0; i < m_preparado.marcadores.size(); ++i)
        if (m_preparado.marcadores.at(i).compare(nome, Qt::CaseInsensitive) == 0) {
            m_valores[i] = valor;
            m_atribuido[static_cast<size_t>(i)] = true;
            achado = true;
        }
    return achado;
}

void Comando::Bind(const Parametros &parametros)
{
    // A set of values may serve several statements: names this text lacks are skipped, and
    // a mistyped name shows as its marker left without a value when the statement runs.
    for (const Parametro &p : parametros)
        atribuir(p.nome, p.valor);
}

void Comando::BindPosicional(const QVariantList &valores)
{
    if (valores.size() > m_preparado.marcadores.size())
        throw Erro(QStringLiteral("Foram informados ") + QString::number(valores.size())
                   + QStringLiteral(" valores para ") + QString::number(m_preparado.marcadores.size())
                   + QStringLiteral(" parâmetros."));
    for (qsizetype i = 0; i < valores.size(); ++i) {
        m_valores[i] = valores.at(i);
        m_atribuido[static_cast<size_t>(i)] = true;
    }
}

QString Comando::ListaParametros() const
{
    QStringList itens;
    for (qsizetype i = 0; i < m_preparado.marcadores.size(); ++i) {
        const QString &nome = m_preparado.marcadores.at(i);
        const QString valor = !m_atribuido[static_cast<size_t>(i)] ? QStringLiteral("NULL")
                              : ehParametroSenha(nome)              ? QStringLiteral("******")
                                                                    : textoDoValor(m_valores.at(i));
        itens << nome + u'=' + valor;
    }
    return itens.join(QStringLiteral(", "));
}

void Comando::conferirValores() const
{
    for (qsizetype i = 0; i < m_preparado.marcadores.size(); ++i) {
        const QString &nome = m_preparado.marcadores.at(i);
        if (!m_atribuido[static_cast<size_t>(i)])
            throw ErroBanco(QStringLiteral("Parâmetro sem valor: ") + nome, m_sql);
        const QVariant &v = m_valores.at(i);
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(u'\0')))
            throw ErroBanco(QStringLiteral("O valor do parâmetro ") + nome
                                + QStringLiteral(" contém o caractere NUL, que não pode ser gravado."),
                            m_sql);
    }
}

void Comando::executarPostgres()
{
    // Values travel apart from the text, as text in the server's input format; texts and
    // dates go untyped so that the server types them by their place, as it would a quoted
    // literal, and numbers go with their own type.
    // A NULL goes as the keyword itself: an untyped NULL parameter has no type to take in
    // places like ":p is null", where a NULL literal is fine.
    const qsizetype n = m_valores.size();
    std::vector<QByteArray> textos;
    std::vector<const char *> valores;
    std::vector<Oid> tipos;
    textos.reserve(static_cast<size_t>(n));
    QByteArray texto = m_preparado.partesUtf8.value(0);
    for (qsizetype i = 0; i < n; ++i) {
        const QVariant original = m_valores.at(i);
        const QVariant v = paraBanco(original);
        const QByteArray &resto = m_preparado.partesUtf8.at(i + 1);
        if (v.isNull() || !v.isValid()) {
            texto += "NULL" + resto;
            continue;
        }
        texto += '$' + QByteArray::number(static_cast<qsizetype>(textos.size()) + 1) + resto;
        Oid tipo = 0;
        switch (original.typeId()) {
        case QMetaType::QDate:
            tipo = OidDate;
            break;
        case QMetaType::QDateTime:
            tipo = OidTimestamp;
            break;
        case QMetaType::QTime:
            tipo = OidTime;
            break;
        default:
            break;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
            tipo = OidInt4;
            break;
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
            tipo = OidInt8;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            tipo = OidFloat8;
            break;
        default:
            break;
        }
        textos.push_back(tipo == OidFloat8 ? QByteArray::number(v.toDouble(), 'g', 17) : v.toString().toUtf8());
        tipos.push_back(tipo);
    }
    for (const QByteArray &t : textos)
        valores.push_back(t.constData());
    PGconn *conexao = m_conexao.pg();
    m_consulta->pg.reset(PQexecParams(conexao, texto.constData(), static_cast<int>(valores.size()), tipos.data(),
                                      valores.data(), nullptr, nullptr, 0));
    if (!resultadoOk(m_consulta->pg.get())) {
        const ResultadoPg r = std::move(m_consulta->pg);
        if (m_conexao.EmTransacao())
            m_conexao.m_rollbackPendente = true;
        falhaPg(conexao, r.get(), m_sql);
    }
    m_consulta->afetadas = QByteArray(PQcmdTuples(m_consulta->pg.get())).toInt();
}

void Comando::executarInterno()
{
    conferirValores();
    m_conexao.registrar(m_sql);
    if (m_conexao.motor() == Motor::PostgreSQL) {
        // One round trip on the driver's own session; the server parses one statement.
        executarPostgres();
        return;
    }
    QSqlQuery &q = m_consulta->q;
    q.setForwardOnly(true);
    bool ok;
    if (m_preparado.marcadores.isEmpty()) {
        ok = q.exec(m_preparado.texto);
    } else {
        if (!m_consulta->preparada) {
            if (!q.prepare(m_preparado.texto))
                throw ErroBanco(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText(),
                                m_sql);
            m_consulta->preparada = true;
        }
        for (qsizetype i = 0; i < m_valores.size(); ++i)
            q.bindValue(static_cast<int>(i), paraBanco(m_valores.at(i)));
        ok = q.exec();
    }
    if (!ok) {
        const QSqlError e = q.lastError();
        const QString texto = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        // A failed statement leaves a PostgreSQL transaction unusable: it must be rolled back.
        if (m_conexao.EmTransacao())
            m_conexao.m_rollbackPendente = true;
        throw ErroBanco(texto.trimmed(), m_sql);
    }
}

void Comando::Executar()
{
    executarInterno();
    if (m_conexao.motor() == Motor::PostgreSQL) {
        m_consulta->pg.reset();
        return;
    }
    m_consulta->afetadas = m_consulta->q.numRowsAffected();
    m_consulta->q.finish();
}

ResultSet Comando::Abrir()
{
    executarInterno();
    if (m_conexao.motor() == Motor::PostgreSQL) {
        const ResultadoPg r = std::move(m_consulta->pg);
        ResultSet rs = resultadoParaResultSet(r.get());
        NomesColunas::Restaurar(rs, m_preparado.texto);
        return rs;
    }
    std::vector<std::optional<TipoCampo>> tipos;
    if (m_conexao.motor() == Motor::SQLite)
        tipos = m_conexao.tiposDeclaradosSqlite(m_preparado.texto);
    ResultSet rs = ResultSet::DeConsulta(m_consulta->q, tipos);
    m_consulta->q.finish();
    NomesColunas::Restaurar(rs, m_preparado.texto);
    return rs;
}

int Comando::LinhasAfetadas() const { return m_consulta->afetadas; }

// --- Transacao

Transacao::Transacao(Conexao &conexao)
    : m_conexao(conexao)
{
    m_conexao.Begin();
}

Transacao::~Transacao()
{
    if (!m_concluida)
        m_conexao.Rollback();
}

void Transacao::Commit()
{
    m_concluida = true;
    m_conexao.Commit();
}
