/*
 * Converts text to Windows-1252 with iconv. The QString goes to UTF-8, a descriptor opened for
 * each call converts it, and each sequence iconv rejects becomes one "?" before conversion resumes
 * after that sequence. The descriptor belongs to a non-copyable wrapper that closes it when the
 * wrapper leaves scope.
 */
#include "Windows1252.h"

#include "Erro.h"

#include <iconv.h>

#include <cerrno>

namespace {
// Bytes of the UTF-8 sequence that starts with this byte.
int tamanhoSequencia(unsigned char primeiro)
{
    // The lead byte gives the length: 0xE2 starts a three-byte sequence. ASCII and stray
    // continuation bytes (0x80 to 0xBF) count as one, so a broken byte is skipped on its own.
    if (primeiro >= 0xF0)
        return 4;
    if (primeiro >= 0xE0)
        return 3;
    if (primeiro >= 0xC0)
        return 2;
    return 1;
}

class Conversor
{
public:
    Conversor()
        : m_cd(iconv_open("WINDOWS-1252", "UTF-8"))
    {
        // iconv_open reports failure as (iconv_t)-1, for example when the system's iconv lacks one
        // of the two encodings.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw Erro(QStringLiteral("Conversão para Windows-1252 indisponível neste sistema."));
    }
    ~Conversor() { iconv_close(m_cd); }
    Conversor(const Conversor &) = delete;
    Conversor &operator=(const Conversor &) = delete;

    QByteArray converter(const QByteArray &utf8)
    {
        QByteArray saida;
        // Every character gives at most one byte.
        saida.resize(utf8.size());
        // iconv's signature takes a non-const input pointer, but it only reads through it.
        char *entrada = const_cast<char *>(utf8.constData());
        size_t restaEntrada = static_cast<size_t>(utf8.size());
        char *destino = saida.data();
        size_t restaSaida = static_cast<size_t>(saida.size());
        while (restaEntrada > 0) {
            // A result other than -1 means the rest of the input was converted, so the loop ends.
            if (iconv(m_cd, &entrada, &restaEntrada, &destino, &restaSaida) != static_cast<size_t>(-1))
                break;
            // EILSEQ is a sequence the code page cannot take and EINVAL an incomplete sequence at
            // the end. Only these two are replaced; any other error aborts the conversion.
            if (errno != EILSEQ && errno != EINVAL)
                throw Erro(QStringLiteral("Falha na conversão para Windows-1252."));
            // The whole rejected sequence is skipped, clipped to what is left, so a truncated tail
            // cannot run past the end. For U+2192 (E2 86 92), three bytes are skipped and one "?"
            // is written.
            const size_t pular = qMin<size_t>(restaEntrada, static_cast<size_t>(tamanhoSequencia(static_cast<unsigned char>(*entrada))));
            entrada += pular;
            restaEntrada -= pular;
            *destino++ = '?';
            --restaSaida;
        }
        // Shrinks the buffer to the bytes actually written.
        saida.resize(static_cast<qsizetype>(destino - saida.data()));
        return saida;
    }

private:
    iconv_t m_cd;
};
}

QByteArray ParaWindows1252(const QString &texto)
{
    // A fresh descriptor per call means no shift state carries over between calls.
    Conversor conversor;
    return conversor.converter(texto.toUtf8());
}
