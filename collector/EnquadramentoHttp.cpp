/*
 * Incremental HTTP/1.1 request framer. Ler takes byte slices of any size and a state machine finds
 * where each request ends: a header block, then either a Content-Length body or a chunked body
 * followed by trailer lines. Body bytes are only counted; m_linha buffers nothing but header,
 * chunk-size and trailer text. m_iniciadas and m_concluidas count requests started and finished,
 * and m_seguidos holds how many bytes the last call consumed. Recusada is terminal: each later Ler
 * returns the stored reason and consumes nothing.
 */
#include "EnquadramentoHttp.h"

#include <QByteArrayList>

#include <algorithm>

namespace {

constexpr qsizetype MaximoLinhaBloco = 1024; // a chunk-size line, extensions included

// Every character must be a digit of the base (hex in either case). Empty text, a sign or spaces
// make this false.
bool digitos(const QByteArray &texto, int base)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [base](char c) {
        return (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    });
}

}

EnquadramentoHttp::EnquadramentoHttp(qsizetype maximoCorpo, qsizetype maximoCabecalho)
    : m_maximoCorpo(maximoCorpo), m_maximoCabecalho(maximoCabecalho)
{
}

EnquadramentoHttp::Resultado EnquadramentoHttp::recusar(Resultado motivo)
{
    m_estado = Estado::Recusada;
    m_recusa = motivo;
    m_linha.clear();
    return motivo;
}

// Returning to Entre lets the next bytes of the same slice start a pipelined request.
void EnquadramentoHttp::concluir()
{
    ++m_concluidas;
    m_estado = Estado::Entre;
    m_linha.clear();
}

EnquadramentoHttp::Resultado EnquadramentoHttp::Ler(QByteArrayView bytes)
{
    qsizetype i = 0;
    // Each state consumes what it can and advances i; the loop ends when the slice is used up or
    // the request is refused.
    while (i < bytes.size() && m_estado != Estado::Recusada) {
        const QByteArrayView resto = bytes.sliced(i);
        switch (m_estado) {
        // Entre consumes nothing of a request's first byte. It only resets the per-request
        // counters, and the Cabecalho state reads the byte on the next pass.
        case Estado::Entre:
            // Line breaks between requests are tolerated.
            if (resto.front() == '\r' || resto.front() == '\n') {
                ++i;
                break;
            }
            ++m_iniciadas;
            m_corpo = 0;
            m_linha.clear();
            m_estado = Estado::Cabecalho;
            break;
        case Estado::Cabecalho:
            i += lerCabecalho(resto);
            break;
        case Estado::Corpo:
        case Estado::Bloco: {
            // Takes as much of the remaining body or chunk as the slice holds, e.g. 100 left and
            // 60 here: 60 are consumed and 40 wait for the next call.
            const qsizetype n = static_cast<qsizetype>(std::min<qint64>(m_restante, resto.size()));
            i += n;
            m_restante -= n;
            if (m_restante == 0) {
                if (m_estado == Estado::Corpo)
                    concluir();
                else
                    m_estado = Estado::FimBloco;
            }
            break;
        }
        case Estado::TamanhoBloco:
            i += lerLinha(resto, MaximoLinhaBloco);
            if (m_linha.endsWith('\n'))
                tamanhoDoBloco();
            break;
        case Estado::FimBloco:
            // After chunk data only a line break may follow. With a limit of 2, "\r\n" fits and
            // anything longer is refused.
            i += lerLinha(resto, 2);
            if (m_linha.endsWith('\n')) {
                if (m_linha != "\r\n" && m_linha != "\n")
                    recusar(Resultado::Invalida);
                else {
                    m_linha.clear();
                    m_estado = Estado::TamanhoBloco;
                }
            }
            break;
        // Trailer fields are read line by line and dropped; an empty line ends the request.
        case Estado::Trailer:
            i += lerLinha(resto, m_maximoCabecalho);
            if (m_linha.endsWith('\n')) {
                if (m_linha == "\r\n" || m_linha == "\n")
                    concluir();
                else
                    m_linha.clear();
            }
            break;
        case Estado::Recusada:
            break;
        }
    }
    // The count of bytes consumed stops short of the slice when the request was refused.
    m_seguidos = i;
    return m_estado == Estado::Recusada ? m_recusa : Resultado::Segue;
}

// Takes bytes up to the end of the header block (or up to its limit); returns how many.
qsizetype EnquadramentoHttp::lerCabecalho(QByteArrayView bytes)
{
    const qsizetype antes = m_linha.size();
    // At most one byte past the room left is taken, so an overflow is detected without copying the
    // whole slice. For example, with a limit of 8192 and 8000 bytes held, up to 193 are taken.
    const QByteArrayView parte = bytes.first(std::min(bytes.size(), m_maximoCabecalho - antes + 1));
    m_linha.append(parte);
    // The search backs up three bytes, so a terminator split across slices is still found, e.g.
    // "\n\r" ending one call and "\n" starting the next.
    const qsizetype inicio = std::max<qsizetype>(0, antes - 3);
    qsizetype fim = -1;
    if (const qsizetype crlf = m_linha.indexOf("\n\r\n", inicio); crlf >= 0)
        fim = crlf + 3;
    // Whichever form of terminator comes first ends the header.
    if (const qsizetype lf = m_linha.indexOf("\n\n", inicio); lf >= 0 && (fim < 0 || lf + 2 < fim))
        fim = lf + 2;
    // Without an end yet, the request is refused only once more than the limit is held; an end
    // found beyond the limit is also refused.
    if (fim < 0 || fim > m_maximoCabecalho) {
        if (m_linha.size() > m_maximoCabecalho)
            recusar(Resultado::GrandeDemais);
        return parte.size();
    }
    m_linha.truncate(fim);
    cabecalhoCompleto();
    // Only the bytes up to the terminator count as consumed. The rest of the slice is read on the
    // next loop pass, in the state cabecalhoCompleto set.
    return fim - antes;
}

// Takes bytes up to the next line feed (included); a line longer than `maximo` is refused.
qsizetype EnquadramentoHttp::lerLinha(QByteArrayView bytes, qsizetype maximo)
{
    // n includes the line feed itself, or takes the whole slice when there is none.
    const qsizetype lf = bytes.indexOf('\n');
    const qsizetype n = lf < 0 ? bytes.size() : lf + 1;
    if (m_linha.size() + n > maximo) {
        recusar(Resultado::Invalida);
        return n;
    }
    m_linha.append(bytes.first(n));
    return n;
}

EnquadramentoHttp::Resultado EnquadramentoHttp::cabecalhoCompleto()
{
    const QByteArrayList linhas = m_linha.split('\n');
    qint64 tamanho = -1;
    QByteArray codificacao;
    // The element after the final "\n" is empty and is skipped like the blank line.
    for (qsizetype n = 1; n < linhas.size(); ++n) { // the request line first
        const QByteArray &linha = linhas.at(n);
        if (linha.isEmpty() || linha == "\r")
            continue;
        if (linha.front() == ' ' || linha.front() == '\t') // folded field lines are obsolete
            return recusar(Resultado::Invalida);
        const qsizetype doisPontos = linha.indexOf(':');
        if (doisPontos <= 0)
            return recusar(Resultado::Invalida);
        const QByteArray nome = linha.first(doisPontos).trimmed().toLower();
        const QByteArray valor = linha.sliced(doisPontos + 1).trimmed();
        if (nome == "content-length") {
            // A non-digit value is invalid. More than 18 digits is too large, since 18 decimal
            // digits always fit in qint64.
            if (!digitos(valor, 10) || valor.size() > 18)
                return recusar(digitos(valor, 10) ? Resultado::GrandeDemais : Resultado::Invalida);
            const qint64 v = valor.toLongLong();
            // Repeated Content-Length lines must agree, or the request is refused.
            if (tamanho >= 0 && v != tamanho)
                return recusar(Resultado::Invalida);
            tamanho = v;
        } else if (nome == "transfer-encoding") {
            // Several Transfer-Encoding lines are joined with commas, so only the last coding is
            // checked: "gzip" then "chunked" gives "gzip,chunked", which is accepted.
            codificacao += (codificacao.isEmpty() ? QByteArray() : QByteArrayLiteral(",")) + valor.toLower();
        }
    }
    m_linha.clear();
    if (!codificacao.isEmpty()) {
        // Only chunked is understood, and never beside a length (a request read two ways).
        if (tamanho >= 0 || codificacao.split(',').constLast().trimmed() != "chunked")
            return recusar(Resultado::Invalida);
        m_estado = Estado::TamanhoBloco;
        return Resultado::Segue;
    }
    if (tamanho > m_maximoCorpo) {
        // The declared length is kept for the caller when the body is too large.
        m_declarado = tamanho;
        return recusar(Resultado::GrandeDemais);
    }
    // A length of zero, or none at all, ends the request with its header.
    if (tamanho > 0) {
        m_restante = tamanho;
        m_estado = Estado::Corpo;
    } else {
        concluir();
    }
    return Resultado::Segue;
}

EnquadramentoHttp::Resultado EnquadramentoHttp::tamanhoDoBloco()
{
    // Any extension after ';' is dropped, e.g. "1a;x=y" gives "1a", a size of 26.
    QByteArray texto = m_linha.trimmed();
    m_linha.clear();
    if (const qsizetype extensao = texto.indexOf(';'); extensao >= 0)
        texto = texto.first(extensao).trimmed();
    if (!digitos(texto, 16))
        return recusar(Resultado::Invalida);
    // Up to 15 hex digits is 60 bits, well inside qint64. The running total m_corpo of all chunks
    // is then checked against the body limit.
    if (texto.size() > 15)
        return recusar(Resultado::GrandeDemais);
    const qint64 tamanho = texto.toLongLong(nullptr, 16);
    m_corpo += tamanho;
    if (m_corpo > m_maximoCorpo)
        return recusar(Resultado::GrandeDemais);
    // A zero-size chunk ends the data, and the trailer lines follow.
    if (tamanho == 0) {
        m_estado = Estado::Trailer;
    } else {
        m_restante = tamanho;
        m_estado = Estado::Bloco;
    }
    return Resultado::Segue;
}
