#include "Conexao.h"

#include "Erro.h"
#include "Log.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QUuid>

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
    return p;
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
        c->executarDireto(QStringLiteral("SET client_min_messages TO warning"));
    }
    return c;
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

void Conexao::Begin()
{
    if (m_nivelTransacao++ > 0)
        return;
    m_rollbackPendente = false;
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
        executarDireto(QStringLiteral("ROLLBACK"));
        throw Erro(QStringLiteral("A transação foi desfeita por um erro anterior."));
    }
    try {
        executarDireto(QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(banco()).exec(QStringLiteral("ROLLBACK"));
        throw;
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
    QSqlQuery(banco()).exec(QStringLiteral("ROLLBACK"));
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
    for (qsizetype i = 0; i < m_preparado.marcadores.size(); ++i)
        if (m_preparado.marcadores.at(i).compare(nome, Qt::CaseInsensitive) == 0) {
            m_valores[i] = valor;
            m_atribuido[static_cast<size_t>(i)] = true;
        }
}

void Comando::Bind(const Parametros &parametros)
{
    for (const Parametro &p : parametros)
        Bind(p.nome, p.valor);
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

QString Comando::textoComValores() const
{
    const QSqlDriver *driver = m_conexao.banco().driver();
    QString texto = m_preparado.partes.value(0);
    for (qsizetype i = 0; i < m_valores.size(); ++i) {
        const QVariant valor = paraBanco(m_valores.at(i));
        QSqlField campo(QString(), valor.isValid() ? valor.metaType() : QMetaType::fromType<QString>());
        campo.setValue(valor);
        texto += driver->formatValue(campo) + m_preparado.partes.value(i + 1);
    }
    return texto;
}

void Comando::executarInterno()
{
    QSqlQuery &q = m_consulta->q;
    q.setForwardOnly(true);
    m_conexao.registrar(m_sql);
    bool ok;
    if (m_preparado.marcadores.isEmpty()) {
        ok = q.exec(m_preparado.texto);
    } else if (m_conexao.motor() == Motor::PostgreSQL) {
        // The PostgreSQL driver's prepared statements send each value as a literal formatted
        // by the driver anyway (PREPARE, EXECUTE, DEALLOCATE: three round trips). The same
        // driver formatting in one round trip is as safe and much faster for bulk work.
        ok = q.exec(textoComValores());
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
    m_consulta->afetadas = m_consulta->q.numRowsAffected();
    m_consulta->q.finish();
}

ResultSet Comando::Abrir()
{
    executarInterno();
    std::vector<std::optional<TipoCampo>> tipos;
    if (m_conexao.motor() == Motor::SQLite)
        tipos = m_conexao.tiposDeclaradosSqlite(m_preparado.texto);
    ResultSet rs = ResultSet::DeConsulta(m_consulta->q, tipos);
    m_consulta->q.finish();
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
