#include "JanelasDoSistema.h"

#include "TfrmPrincipal.h"

#ifdef ARVIO_COM_UISECURITY
#include "ServicoAcessoJanelas.h"
#endif
#ifdef ARVIO_COM_UISTATION
#include "TfrmConfigurarEstacao.h"
#include "TfrmNotasVersao.h"
#include "TfrmSobre.h"
#endif

#include <memory>

namespace {
#ifdef ARVIO_COM_UISECURITY
std::unique_ptr<ServicoAcesso> &servicoAcesso()
{
    static std::unique_ptr<ServicoAcesso> servico;
    return servico;
}
#endif
}

void InstalarModulos(TfrmPrincipal &principal)
{
#ifdef ARVIO_COM_UISECURITY
    servicoAcesso() = std::make_unique<ServicoAcessoJanelas>();
    ServicoAcesso::Definir(servicoAcesso().get());
#endif
#ifdef ARVIO_COM_UISTATION
    principal.RegistrarModal(QStringLiteral("TfrmSobre"), [](QWidget *pai) { return std::make_unique<TfrmSobre>(pai); });
    principal.RegistrarModal(QStringLiteral("TfrmNotasVersao"),
                             [](QWidget *pai) { return std::make_unique<TfrmNotasVersao>(pai); });
    principal.RegistrarJanela(QStringLiteral("TfrmConfigurarEstacao"), [] { return new TfrmConfigurarEstacao(); });
#endif
    // The windows of the inventory, master-data and report modules are registered here the
    // same way, by the class name their menu item names (see TfrmPrincipal::criarMenus).
    Q_UNUSED(principal);
}

void DesinstalarModulos()
{
#ifdef ARVIO_COM_UISECURITY
    ServicoAcesso::Definir(nullptr);
    servicoAcesso().reset();
#endif
}
