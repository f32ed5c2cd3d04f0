/*
 * Sends a message, optionally with one attached file, over SMTP through libcurl.
 * ContaEmail::DoSistema reads the account from system parameters and the recipient list, then lets
 * the workstation's INI group override each value; LembrarNaEstacao writes those values back,
 * without the password. EnviarEmail validates the account, builds a MIME message with a
 * quoted-printable UTF-8 body and a base64 attachment whose name is encoded for non-ASCII mail
 * programs, and throws an Erro prefixed by falha on any failure. The Curl holder frees every
 * libcurl object when EnviarEmail returns or throws.
 */
#include "EmailRelatorio.h"

#include "Erro.h"
#include "Funcoes.h"
#include "Log.h"
#include "PastaPrograma.h"
#include "ResultSet.h"
#include "TParametro.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// An unreadable parameter becomes empty with a warning, so the other fields of the account still
// load.
QString parametroOuVazio(const char *nome)
{
    try {
        return TParametro::PegarParametro(QLatin1String(nome));
    } catch (const Erro &e) {
        LogWarn(QStringLiteral("[EmailRelatorio] Parâmetro ") + QLatin1String(nome) + QStringLiteral(" não lido: ") + e.mensagem());
        return QString();
    }
}

// A header value in RFC 2047 form when it is not plain ASCII.
QByteArray cabecalhoCodificado(const QString &texto)
{
    // Only characters 32 to 126 pass unencoded, so control characters also force the encoded form.
    // "Vendas" stays as is; "Relatório" becomes =?UTF-8?B?…?=.
    bool ascii = true;
    for (const QChar c : texto)
        if (c.unicode() > 126 || c.unicode() < 32)
            ascii = false;
    if (ascii)
        return texto.toLatin1();
    return "=?UTF-8?B?" + texto.toUtf8().toBase64() + "?=";
}

// The attachment's name as header parameters every mail program reads: filename*= in
// RFC 2231 form (UTF-8, percent-encoded) and, for programs that only know filename=, the
// RFC 2047 form in quotes.
QByteArray parametroNome(const char *parametro, const QString &nome)
{
    // Backslashes and quotes are escaped, so the value stays inside its quotes, giving for example
    // `; filename="x.pdf"`.
    QByteArray simples = cabecalhoCodificado(nome);
    simples.replace('\\', "\\\\").replace('"', "\\\"");
    return QByteArray("; ") + parametro + "=\"" + simples + '"';
}

QByteArray parametroNome2231(const QString &nome)
{
    // Bytes outside letters, digits, the unreserved marks and the listed characters are
    // percent-encoded: "relatório.pdf" becomes "relat%C3%B3rio.pdf".
    return "; filename*=UTF-8''" + nome.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

// Adds angle brackets unless the address already starts with "<": "a@b" becomes "<a@b>".
QByteArray endereco(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.startsWith(QLatin1Char('<')) ? t.toUtf8() : '<' + t.toUtf8() + '>';
}

// Owns the easy handle, the recipient and header lists and the MIME tree; the destructor frees
// them in any exit path.
struct Curl
{
    CURL *h = curl_easy_init();
    curl_slist *destinatarios = nullptr;
    curl_slist *cabecalhos = nullptr;
    curl_mime *mime = nullptr;
    ~Curl()
    {
        curl_mime_free(mime);
        curl_slist_free_all(destinatarios);
        curl_slist_free_all(cabecalhos);
        if (h)
            curl_easy_cleanup(h);
    }
};

Erro falha(const QString &motivo)
{
    return Erro(QStringLiteral("Falha ao enviar o e-mail: ") + motivo);
}

// Group name shared by DoSistema and LembrarNaEstacao, so what one writes the other reads.
const char *grupoEstacao = "Email";

}

QString CorpoEmailRelatorio()
{
    return QStringLiteral("Email enviado pelo Torvan WMS");
}

ContaEmail ContaEmail::DoSistema()
{
    ContaEmail c;
    c.servidor = parametroOuVazio("intSMTPServidor");
    bool ok = false;
    // The port is kept only when the parameter is a positive integer; otherwise ContaEmail's
    // default stays.
    const int porta = parametroOuVazio("intSMTPPorta").toInt(&ok);
    if (ok && porta > 0)
        c.porta = porta;
    c.remetente = parametroOuVazio("intSMTPUsuario");
    c.usuario = c.remetente;
    // The password comes only from the parameter; the INI never supplies it.
    c.senha = EmbaralharSenha(parametroOuVazio("intSMTPSenha"));
    try {
        const ResultSet lista = TParametro::ListarDestinatarios();
        for (int i = 0; i < lista.RecordCount(); ++i)
            c.destinatarios << lista.ValorEm(i, lista.IndiceCampo(QStringLiteral("nmEmail"))).toString();
    } catch (const Erro &e) {
        LogWarn(QStringLiteral("[EmailRelatorio] Destinatários não lidos: ") + e.mensagem());
    }

    // Each INI value defaults to what the parameters gave, so an absent key keeps the system
    // value.
    QSettings ini(PastaPrograma::arquivoConfiguracao(), QSettings::IniFormat);
    ini.beginGroup(QLatin1String(grupoEstacao));
    c.servidor = ini.value(QStringLiteral("Servidor"), c.servidor).toString();
    c.porta = ini.value(QStringLiteral("Porta"), c.porta).toInt();
    c.remetente = ini.value(QStringLiteral("Remetente"), c.remetente).toString();
    c.usuario = ini.value(QStringLiteral("Usuario"), c.usuario).toString();
    // The key replaces the whole list; an empty stored value leaves no recipients, and EnviarEmail
    // then refuses to send.
    if (ini.contains(QStringLiteral("Destinatarios")))
        c.destinatarios = ini.value(QStringLiteral("Destinatarios")).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return c;
}

void ContaEmail::LembrarNaEstacao() const
{
    // Called before QSettings writes the file.
    PastaPrograma::ArquivoPrivado(PastaPrograma::arquivoConfiguracao());
    QSettings ini(PastaPrograma::arquivoConfiguracao(), QSettings::IniFormat);
    ini.beginGroup(QLatin1String(grupoEstacao));
    ini.setValue(QStringLiteral("Servidor"), servidor);
    ini.setValue(QStringLiteral("Porta"), porta);
    ini.setValue(QStringLiteral("Remetente"), remetente);
    ini.setValue(QStringLiteral("Usuario"), usuario);
    // Joined with ";", the separator DoSistema splits on.
    ini.setValue(QStringLiteral("Destinatarios"), destinatarios.join(QLatin1Char(';')));
}

void EnviarEmail(const ContaEmail &conta, const QString &assunto, const QString &corpo, const QString &anexo)
{
    // All checks run before libcurl is touched, so a missing server, sender, recipient or
    // attachment fails with a clear reason.
    if (conta.servidor.trimmed().isEmpty())
        throw falha(QStringLiteral("servidor SMTP não informado."));
    if (conta.remetente.trimmed().isEmpty())
        throw falha(QStringLiteral("remetente não informado."));
    QStringList destinatarios;
    for (const QString &d : conta.destinatarios)
        if (!d.trimmed().isEmpty())
            destinatarios << d.trimmed();
    if (destinatarios.isEmpty())
        throw falha(QStringLiteral("nenhum destinatário informado."));
    if (!anexo.isEmpty() && !QFileInfo::exists(anexo))
        throw falha(QStringLiteral("anexo \"%1\" não encontrado.").arg(anexo));

    static std::once_flag iniciado;
    // libcurl's global setup runs once per process, even with several threads sending.
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    Curl curl;
    if (!curl.h)
        throw falha(QStringLiteral("biblioteca de envio indisponível."));
    // libcurl writes its detailed error text here; an empty first byte means it wrote none.
    char erro[CURL_ERROR_SIZE] = {};
    const QByteArray url = "smtp://" + conta.servidor.trimmed().toUtf8() + ':' + QByteArray::number(conta.porta);
    const QByteArray de = endereco(conta.remetente);
    const QByteArray usuario = conta.usuario.toUtf8();
    const QByteArray senha = conta.senha.toUtf8();
    curl_easy_setopt(curl.h, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(curl.h, CURLOPT_URL, url.constData());
    // Uses STARTTLS when the server offers it and continues unencrypted otherwise.
    curl_easy_setopt(curl.h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl.h, CURLOPT_TIMEOUT, static_cast<long>(conta.tempoLimite));
    curl_easy_setopt(curl.h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(conta.tempoLimite));
    // Keeps the timeouts from relying on signals, so they work outside the main thread.
    curl_easy_setopt(curl.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.h, CURLOPT_MAIL_FROM, de.constData());
    // Login is attempted only when a user name is set.
    if (!usuario.isEmpty()) {
        curl_easy_setopt(curl.h, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(curl.h, CURLOPT_PASSWORD, senha.constData());
    }
    // Keeps the bracketed addresses for the To header.
    QList<QByteArray> para;
    for (const QString &d : destinatarios) {
        para << endereco(d);
        curl.destinatarios = curl_slist_append(curl.destinatarios, para.last().constData());
    }
    curl_easy_setopt(curl.h, CURLOPT_MAIL_RCPT, curl.destinatarios);

    // With a MIME post, libcurl sends these as the message's top-level headers. The Message-ID
    // pairs a random UUID with the server name.
    const QList<QByteArray> cabecalhos = {
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
        "From: " + de,
        "To: " + para.join(", "),
        "Subject: " + cabecalhoCodificado(assunto),
        "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + conta.servidor.toUtf8() + '>',
    };
    for (const QByteArray &c : cabecalhos)
        curl.cabecalhos = curl_slist_append(curl.cabecalhos, c.constData());
    curl_easy_setopt(curl.h, CURLOPT_HTTPHEADER, curl.cabecalhos);

    curl.mime = curl_mime_init(curl.h);
    const QByteArray texto = corpo.toUtf8() + "\r\n";
    curl_mimepart *parte = curl_mime_addpart(curl.mime);
    curl_mime_data(parte, texto.constData(), static_cast<size_t>(texto.size()));
    curl_mime_type(parte, "text/plain; charset=UTF-8");
    curl_mime_encoder(parte, "quoted-printable");
    const QByteArray caminhoAnexo = QFile::encodeName(anexo);
    if (!anexo.isEmpty()) {
        // libcurl would write the name as raw 8-bit bytes: the part gets its own headers.
        const QString nomeAnexo = QFileInfo(anexo).fileName();
        // The type is chosen by extension: .pdf in any case is application/pdf; every other file
        // is sent as generic bytes.
        const QByteArray tipo = anexo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? "application/pdf"
                                                                                            : "application/octet-stream";
        const QByteArray disposicao = "Content-Disposition: attachment" + parametroNome("filename", nomeAnexo)
                                      + parametroNome2231(nomeAnexo);
        const QByteArray tipoComNome = tipo + parametroNome("name", nomeAnexo);
        parte = curl_mime_addpart(curl.mime);
        curl_mime_filedata(parte, caminhoAnexo.constData());
        // Clears the name curl_mime_filedata takes from the path, so the name appears only in the
        // encoded headers built above.
        curl_mime_filename(parte, nullptr);
        curl_mime_type(parte, tipoComNome.constData());
        curl_slist *cabecalhosAnexo = curl_slist_append(nullptr, disposicao.constData());
        // The 1 hands the list to the MIME part, which frees it.
        curl_mime_headers(parte, cabecalhosAnexo, 1);
        curl_mime_encoder(parte, "base64");
    }
    curl_easy_setopt(curl.h, CURLOPT_MIMEPOST, curl.mime);

    const CURLcode r = curl_easy_perform(curl.h);
    // Prefers libcurl's detailed buffer over the generic code text, and appends the server's reply
    // code when one arrived.
    if (r != CURLE_OK) {
        long resposta = 0;
        curl_easy_getinfo(curl.h, CURLINFO_RESPONSE_CODE, &resposta);
        QString motivo = erro[0] ? QString::fromUtf8(erro) : QString::fromUtf8(curl_easy_strerror(r));
        if (resposta > 0)
            motivo += QStringLiteral(" (resposta do servidor %1)").arg(resposta);
        throw falha(motivo);
    }
}
