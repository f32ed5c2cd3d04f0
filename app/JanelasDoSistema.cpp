#include "JanelasDoSistema.h"

#include "TfrmPrincipal.h"

#include "ServicoAcessoJanelas.h"
#include "TFrmInventario.h"
#include "TFrmAnaliseBancoDados.h"
#include "TFrmHistoricoDivergencia.h"
#include "TfrmConfigurarEstacao.h"
#include "TfrmNotasVersao.h"
#include "TfrmSobre.h"

#include <memory>

namespace {
std::unique_ptr<ServicoAcesso> &servicoAcesso()
{
    static std::unique_ptr<ServicoAcesso> servico;
    return servico;
}

// A window whose own function code is checked when it opens (its menu item asks for no check).
template <typename Janela> QWidget *comAcesso()
{
    auto janela = std::make_unique<Janela>();
    janela->ValidarAcesso();
    return janela.release();
}
}

void InstalarModulos(TfrmPrincipal &principal)
{
    servicoAcesso() = std::make_unique<ServicoAcessoJanelas>();
    ServicoAcesso::Definir(servicoAcesso().get());
    principal.RegistrarModal(QStringLiteral("TfrmSobre"), [](QWidget *pai) { return std::make_unique<TfrmSobre>(pai); });
    principal.RegistrarModal(QStringLiteral("TfrmNotasVersao"),
                             [](QWidget *pai) { return std::make_unique<TfrmNotasVersao>(pai); });
    principal.RegistrarJanela(QStringLiteral("TfrmConfigurarEstacao"), [] { return new TfrmConfigurarEstacao(); });
    // The workbench opens in the mode chosen in the "Inventário" menu.
    principal.RegistrarJanela(QStringLiteral("TFrmInventario"), [] {
        const ContextoPrincipal *contexto = ContextoPrincipal::Atual();
        return new TFrmInventario(contexto ? contexto->TipoInventario() : Geral);
    });
    principal.RegistrarJanela(QStringLiteral("TFrmHistoricoDivergencia"), &comAcesso<TFrmHistoricoDivergencia>, 74);
    principal.RegistrarJanela(QStringLiteral("TFrmAnaliseBancoDados"), [] { return new TFrmAnaliseBancoDados(); });
    // The windows of the inventory, master-data and report modules are registered here the
    // same way, by the class name their menu item names (see TfrmPrincipal::criarMenus).
    Q_UNUSED(principal);
}

void DesinstalarModulos()
{
    ServicoAcesso::Definir(nullptr);
    servicoAcesso().reset();
}
