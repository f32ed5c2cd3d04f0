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
#include "TdmPrincipal.h"
#include "VersaoEsquema.h"

#include <QCoreApplication>
#include <QProcess>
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
    void Definir(const QDateTime &) override {}
};

int sinais[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(sinais[0], &c, 1);
}

// SIGINT and SIGTERM end the event loop, so the stop is logged.
void tratarSinais(QCoreApplication &app)
{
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
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

// The further processes of Processos: this program again, told its number and the port the
// first one took, ended with it.
const char *const VariavelProcesso = "ARVIO_COLETOR_PROCESSO";

std::vector<QProcess *> iniciarProcessos(QCoreApplication &app, int quantidade, quint16 porta)
{
    std::vector<QProcess *> processos;
    for (int i = 1; i < quantidade; ++i) {
        auto *p = new QProcess(&app);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(VariavelProcesso), QStringLiteral("%1:%2").arg(i).arg(porta));
        p->setProcessEnvironment(env);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {});
        processos.push_back(p);
    }
    return processos;
}

void encerrarProcessos(const std::vector<QProcess *> &processos)
{
    for (QProcess *p : processos)
        p->terminate();
    for (QProcess *p : processos)
        if (!p->waitForFinished(10000))
            p->kill();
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
        const QString processo = qEnvironmentVariable(VariavelProcesso); // "number:port" in a further process
        if (!processo.isEmpty()) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            configuracao.porta = static_cast<quint16>(processo.section(u':', 1).toUInt());
            configuracao.processos = 1;
        }
        static RelogioIntocado relogio;
        TdmPrincipal::Criar(&relogio);
        // A database made by an earlier version (before the service existed, say) gets what
        // the service needs.
        if (Esquema::Atualizar(Banco::principal()))
            LogInfo(QStringLiteral("[Coletor] Esquema do banco atualizado para a versão %1.").arg(VersaoEsquema::Atual));
        ServidorColetor servidor(configuracao, RelogioColetor::real());
        servidor.Iniciar();
        const QString endereco = servidor.EnderecoAcesso();
        LogInfo(QStringLiteral("[Coletor] Serviço de contagem iniciado em ") + endereco + QStringLiteral(" (pasta ")
                + PastaPrograma::caminho() + (processo.isEmpty() ? QString() : QStringLiteral(", processo ") + processo.section(u':', 0, 0))
                + QStringLiteral(")."));
        const std::vector<QProcess *> processos = iniciarProcessos(app, configuracao.processos, servidor.Porta());
        saida << "Coletor: " << endereco << Qt::endl;
        const int codigo = app.exec();
        encerrarProcessos(processos);
        LogInfo(QStringLiteral("[Coletor] Serviço de contagem encerrado."));
        TdmPrincipal::Destruir();
        return codigo;
    } catch (const Erro &e) {
        LogError(e.mensagem());
        erro << e.mensagem() << Qt::endl;
        return 1;
    }
}
