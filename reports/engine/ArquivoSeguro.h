#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// A file of an export written whole or not at all: the bytes go to a temporary file that
// replaces the target only at Confirmar(); a failure or a cancellation leaves the target as
// it was. Failures throw Erro with the file and the reason:
//   "Não foi possível criar o arquivo \"<caminho>\": <motivo>" (opening) and
//   "Não foi possível gravar o arquivo \"<caminho>\": <motivo>" (writing, confirming).
class ArquivoSeguro
{
public:
    explicit ArquivoSeguro(const QString &caminho);
    ~ArquivoSeguro();                  // not confirmed: nothing is written
    ArquivoSeguro(const ArquivoSeguro &) = delete;
    ArquivoSeguro &operator=(const ArquivoSeguro &) = delete;

    QIODevice &Dispositivo() { return m_arquivo; }   // for writers that take a device
    void Escrever(const QByteArray &bytes);
    void Confirmar();
    void Cancelar();

    // The whole file in one call.
    static void Gravar(const QString &caminho, const QByteArray &bytes);

private:
    [[noreturn]] void falhar(const QString &motivo);

    QString m_caminho;
    QSaveFile m_arquivo;
    bool m_terminado = false;
};
