/*
 * Encodes every line to Windows-1252 with a CRLF, then writes the buffer in one call, so nothing
 * is written when a line fails to encode; errors from either step get the same prefix.
 */
#include "RelArquivoTexto.h"

#include "ArquivoSeguro.h"
#include "Erro.h"
#include "Windows1252.h"


void GravarArquivoTexto(const QString &pCaminho, const QStringList &pLinhas)
{
    const auto falhar = [](const QString &motivo) { throw Erro(QStringLiteral("Erro na criação do Arquivo. ") + motivo); };
    QByteArray conteudo;
    try {
        for (const QString &linha : pLinhas)
            conteudo += ParaWindows1252(linha) + QByteArrayLiteral("\r\n");
    } catch (const Erro &e) {
        falhar(e.mensagem());
    }
    try {
        ArquivoSeguro::Gravar(pCaminho, conteudo);
    } catch (const Erro &e) {
        falhar(e.mensagem());
    }
}
