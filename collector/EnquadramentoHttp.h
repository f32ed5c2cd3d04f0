#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Follows the requests of one HTTP/1.1 connection through its bytes as they arrive, without
// keeping them: where each header block ends, how long each body is (Content-Length or
// chunked), and whether the request stays within the limits. It decides before the body is
// read: a declared length over the limit is refused with the header block alone, a chunked
// body as soon as its chunks pass the limit.
class EnquadramentoHttp
{
public:
    enum class Resultado
    {
        Segue,        // within the limits so far
        GrandeDemais, // body (or header block) over the limit
        Invalida,     // framing that cannot be followed: refuse and close
    };

    EnquadramentoHttp(qsizetype maximoCorpo, qsizetype maximoCabecalho);

    // The next bytes of the connection. Once refused, it stays refused.
    Resultado Ler(QByteArrayView bytes);

    // Some bytes of a request read, not all of it.
    bool NoMeioDeRequisicao() const { return m_estado != Estado::Entre && m_estado != Estado::Recusada; }
    // Of the bytes of the last call, those followed (the rest came after a refusal).
    qsizetype Seguidos() const { return m_seguidos; }
    // Refused for its declared length: the body bytes owed after the header block (-1: not
    // known, refused for something else).
    qint64 CorpoDeclarado() const { return m_estado == Estado::Recusada ? m_declarado : -1; }
    // Requests begun and requests read whole so far.
    qint64 Iniciadas() const { return m_iniciadas; }
    qint64 Concluidas() const { return m_concluidas; }

private:
    enum class Estado
    {
        Entre,        // between requests
        Cabecalho,    // in the request line and header fields
        Corpo,        // in a body of known length
        TamanhoBloco, // in a chunk-size line
        Bloco,        // in a chunk's data
        FimBloco,     // in the line break after a chunk's data
        Trailer,      // in the fields after the last chunk
        Recusada,
    };

    qsizetype lerCabecalho(QByteArrayView bytes);
    qsizetype lerLinha(QByteArrayView bytes, qsizetype maximo);
    Resultado cabecalhoCompleto();
    Resultado tamanhoDoBloco();
    void concluir();
    Resultado recusar(Resultado motivo);

    qsizetype m_maximoCorpo;
    qsizetype m_maximoCabecalho;
    Estado m_estado = Estado::Entre;
    QByteArray m_linha;      // the header block or the current chunk-size / trailer line so far
    qint64 m_restante = 0;   // bytes of the body or chunk still to come
    qint64 m_corpo = 0;      // body bytes of the current request so far
    qint64 m_iniciadas = 0;
    qint64 m_concluidas = 0;
    Resultado m_recusa = Resultado::Segue;
    qsizetype m_seguidos = 0;
    qint64 m_declarado = -1;
};
