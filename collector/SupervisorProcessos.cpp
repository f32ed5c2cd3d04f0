/*
 * Starts the further copies of this program and keeps them alive. Iniciar makes one Filho per
 * extra process, and iniciar runs the program with that process's number and this port in the
 * environment variable. When a process ends or fails to start, terminou logs it and starts it
 * again, either at once or after the delay its FreioReinicio gives. Encerrar sets the shutdown
 * flag first, which makes iniciar and terminou do nothing from then on.
 */
#include "SupervisorProcessos.h"

#include "Log.h"

SupervisorProcessos::SupervisorProcessos(QString programa, int quantidade, quint16 porta, QObject *pai)
    : QObject(pai), m_programa(std::move(programa)), m_quantidade(quantidade), m_porta(porta)
{
    // Milliseconds since construction are the times handed to each child's restart brake.
    m_relogio.start();
}

SupervisorProcessos::~SupervisorProcessos() { Encerrar(); }

void SupervisorProcessos::Iniciar()
{
    // Number 0 is this process, so with quantidade 4 children 1, 2 and 3 are made, and with 1 or
    // less none are.
    for (int i = 1; i < m_quantidade; ++i) {
        // Each Filho is on the heap, so the references the lambdas capture stay valid while
        // m_filhos grows.
        auto filho = std::make_unique<Filho>();
        filho->numero = i;
        filho->espera.setSingleShot(true);
        Filho &f = *filho;
        connect(&f.espera, &QTimer::timeout, this, [this, &f] { iniciar(f); });
        m_filhos.push_back(std::move(filho));
        iniciar(f);
    }
}

void SupervisorProcessos::iniciar(Filho &filho)
{
    if (m_encerrando)
        return;
    auto *p = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // For example, child 2 of a server on port 8080 gets "2:8080".
    env.insert(QString::fromLatin1(Variavel), QStringLiteral("%1:%2").arg(filho.numero).arg(m_porta));
    p->setProcessEnvironment(env);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(p, &QProcess::started, this, [p, &filho] { filho.pid = p->processId(); });
    connect(p, &QProcess::finished, this, [this, p, &filho](int codigo, QProcess::ExitStatus situacao) { terminou(filho, p, codigo, situacao); });
    connect(p, &QProcess::errorOccurred, this, [this, p, &filho](QProcess::ProcessError erro) {
        if (erro == QProcess::FailedToStart) // no finished() follows
            terminou(filho, p, -1, QProcess::CrashExit);
    });
    filho.processo = p;
    // The pid is known only once started() fires; until then the log shows 0.
    filho.pid = 0;
    p->start(m_programa, {});
}

void SupervisorProcessos::terminou(Filho &filho, QProcess *p, int codigo, QProcess::ExitStatus situacao)
{
    // A late signal from a process already replaced finds processo changed and is ignored. After
    // Encerrar, nothing is logged or restarted.
    if (p != filho.processo || m_encerrando)
        return;
    filho.processo = nullptr;
    p->deleteLater();
    const QString como = codigo < 0                             ? QStringLiteral("não iniciou: ") + p->errorString()
                         : situacao == QProcess::CrashExit ? QStringLiteral("terminou pelo sinal %1").arg(codigo)
                                                              : QStringLiteral("terminou com o código %1").arg(codigo);
    LogError(QStringLiteral("[Coletor] Processo %1 (pid %2) %3.").arg(filho.numero).arg(filho.pid).arg(como));
    const qint64 espera = filho.freio.Reiniciar(m_relogio.elapsed());
    if (espera <= 0) {
        LogWarn(QStringLiteral("[Coletor] Processo %1 reiniciado.").arg(filho.numero));
        iniciar(filho);
        return;
    }
    LogError(QStringLiteral("[Coletor] Processo %1 reiniciado vezes demais no último minuto; próximo reinício em %2 s.")
                 .arg(filho.numero)
                 .arg((espera + 999) / 1000));
    filho.espera.start(static_cast<int>(espera));
}

void SupervisorProcessos::Encerrar()
{
    if (m_encerrando)
        return;
    m_encerrando = true;
    for (auto &f : m_filhos) {
        f->espera.stop();
        if (f->processo)
            f->processo->terminate();
    }
    // All processes were asked to end before any wait, so they stop together and these waits
    // overlap instead of adding up.
    for (auto &f : m_filhos)
        if (f->processo && !f->processo->waitForFinished(10000)) {
            f->processo->kill();
            f->processo->waitForFinished(1000);
        }
}
