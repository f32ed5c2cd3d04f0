/*
 * Implements ArquivoSeguro over QSaveFile: the constructor opens for writing or throws, Escrever
 * cancels and throws on a short write, and Confirmar commits. m_terminado records that Confirmar
 * or Cancelar ran, so the destructor cancels only an unfinished file. Confirmar sets the flag
 * before committing, so after a failed commit the destructor does not cancel again. Gravar chains
 * the three steps.
 */
#include "ArquivoSeguro.h"

#include "Erro.h"

ArquivoSeguro::ArquivoSeguro(const QString &caminho) : m_caminho(caminho), m_arquivo(caminho)
{
    if (!m_arquivo.open(QIODevice::WriteOnly))
        throw Erro(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(m_caminho, m_arquivo.errorString()));
}

ArquivoSeguro::~ArquivoSeguro()
{
    if (!m_terminado)
        m_arquivo.cancelWriting();
}

void ArquivoSeguro::falhar(const QString &motivo)
{
    Cancelar();
    throw Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(m_caminho, motivo));
}

void ArquivoSeguro::Escrever(const QByteArray &bytes)
{
    if (m_arquivo.write(bytes) != bytes.size())
        falhar(m_arquivo.errorString());
}

void ArquivoSeguro::Confirmar()
{
    m_terminado = true;
    if (!m_arquivo.commit())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(m_caminho, m_arquivo.errorString()));
}

void ArquivoSeguro::Cancelar()
{
    m_terminado = true;
    m_arquivo.cancelWriting();
}

void ArquivoSeguro::Gravar(const QString &caminho, const QByteArray &bytes)
{
    ArquivoSeguro arquivo(caminho);
    arquivo.Escrever(bytes);
    arquivo.Confirmar();
}
