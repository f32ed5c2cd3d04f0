// arvio-coletor: the counting web service for phones and handhelds.
#include "ConfiguracaoColetor.h"
#include "Erro.h"
#include "Esquema.h"
#include "Funcoes.h"
#include "Log.h"
#include "PastaPrograma.h"
#include "RelogioColetor.h"
#include "RelogioSistema.h"
#include "ServidorColetor.h"
#include "Sistema.h"
#include "SupervisorProcessos.h"
#include "TdmPrincipal.h"
#include "VersaoEsquema.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The service never sets the workstation's clock: that is the desktop's start-up.
class RelogioIntocado final : public RelogioSistema
{
public:
    // Left empty, so nothing this service runs can change the system clock.
    void Definir(const QDateTime &) override {}
};

// Both ends of a socket pair: the signal handler writes to [0] and the event loop reads [1]. They
// stay at -1 when the pair cannot be made, and then no handler is installed.
int sinais[2] = {-1, -1};

void aoSinal(int)
{
    // Writing one byte is all a handler may safely do; the quit itself happens later in the event
    // loop.
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(sinais[0], &c, 1);
}

// SIGINT and SIGTERM end the event loop, so the stop is logged.
void tratarSinais(QCoreApplication &app)
{
    // Without the pair, signals keep their default action and end the process without the stop
    // being logged.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sinais) != 0)
        return;
    auto *notificador = new QSocketNotifier(sinais[1], QSocketNotifier::Read, &app);
    QObject::connect(notificador, &QSocketNotifier::activated, &app, [] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(sinais[1], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls cut short by the signal resume instead of failing.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

}

int main(int argc, char *argv[])
{
    Sistema::FixarFusoHorario();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("arvio-coletor"));
    QTextStream saida(stdout);
    QTextStream erro(stderr);
    tratarSinais(app);
    try {
        CarregarChaveSenha(PastaPrograma::arquivoConfiguracao());
        ConfiguracaoColetor configuracao = ConfiguracaoColetor::Ler(PastaPrograma::arquivoConfiguracao(), PastaPrograma::caminho());
        const QString processo = qEnvironmentVariable(SupervisorProcessos::Variavel); // "number:port" in a further process
        if (!processo.isEmpty()) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // The part after the colon is the port, so "2:8080" gives 8080. processos is set to 1
            // so that a further process starts no processes of its own.
            configuracao.porta = static_cast<quint16>(processo.section(u':', 1).toUInt());
            configuracao.processos = 1;
        }
        // Static, so it outlives the main connection that keeps a pointer to it.
        static RelogioIntocado relogio;
        TdmPrincipal::Criar(&relogio);
        // A database made by an earlier version (before the service existed, say) gets what
        // the service needs.
        if (Esquema::Atualizar(Banco::principal()))
            LogInfo(QStringLiteral("[Coletor] Esquema do banco atualizado para a versão %1.").arg(VersaoEsquema::Atual));
        ServidorColetor servidor(configuracao, RelogioColetor::real());
        // Listening comes before the supervisor, so the children get the port actually taken.
        servidor.Iniciar();
        const QString endereco = servidor.EnderecoAcesso();
        LogInfo(QStringLiteral("[Coletor] Serviço de contagem iniciado em ") + endereco + QStringLiteral(" (pasta ")
                + PastaPrograma::caminho() + (processo.isEmpty() ? QString() : QStringLiteral(", processo ") + processo.section(u':', 0, 0))
                + QStringLiteral(")."));
        SupervisorProcessos processos(QCoreApplication::applicationFilePath(), configuracao.processos, servidor.Porta());
        processos.Iniciar();
        saida << "Coletor: " << endereco << Qt::endl;
        const int codigo = app.exec();
        // The children are stopped before the database is closed and main returns.
        processos.Encerrar();
        LogInfo(QStringLiteral("[Coletor] Serviço de contagem encerrado."));
        TdmPrincipal::Destruir();
        return codigo;
    } catch (const Erro &e) {
        LogError(e.mensagem());
        erro << e.mensagem() << Qt::endl;
        // Each failure before or during start-up is logged and printed, and it ends the program
        // with code 1.
        return 1;
    }
}
