/*
 * Converts each line with ParaWindows1252, ends it with CRLF and writes the whole buffer through
 * QSaveFile, so the target changes only on a successful commit. Conversion, open, write and commit
 * failures all throw Erro with the file-creation message as a prefix.
 */
#include "RelArquivoTexto.h"

#include "Erro.h"
#include "Windows1252.h"

#include <QSaveFile>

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
    QSaveFile arquivo(pCaminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        falhar(arquivo.errorString());
    if (arquivo.write(conteudo) != conteudo.size() || !arquivo.commit())
        falhar(arquivo.errorString());
}
