#pragma once

#include "FreioReinicio.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <memory>
#include <vector>

// The further processes of Processos, started by the first one: this program again, told
// its number and the port the first one took (in ARVIO_COLETOR_PROCESSO, "number:port"). One
// that dies is logged with its exit status and started again, through a FreioReinicio; at
// the end they are stopped and never restarted.
class SupervisorProcessos final : public QObject
{
public:
    static constexpr const char *Variavel = "ARVIO_COLETOR_PROCESSO";

    // `quantidade` processes in all, this one included.
    SupervisorProcessos(QString programa, int quantidade, quint16 porta, QObject *pai = nullptr);
    ~SupervisorProcessos() override;

    void Iniciar();
    // Asks each process to end, waits a little, then kills those still running.
    void Encerrar();

private:
    struct Filho
    {
        int numero = 0;
        QProcess *processo = nullptr;
        qint64 pid = 0;
        FreioReinicio freio;
        QTimer espera;
    };
    void iniciar(Filho &filho);
    void terminou(Filho &filho, QProcess *processo, int codigo, QProcess::ExitStatus situacao);

    QString m_programa;
    int m_quantidade;
    quint16 m_porta;
    bool m_encerrando = false;
    QElapsedTimer m_relogio;
    std::vector<std::unique_ptr<Filho>> m_filhos;
};
