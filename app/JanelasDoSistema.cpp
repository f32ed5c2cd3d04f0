#include "JanelasDoSistema.h"

#include "FuncoesAcesso.h"
#include "TfrmPrincipal.h"

#include "ServicoAcessoJanelas.h"
#include "ServicoRelatoriosInventario.h"
#include "TFrmAnaliseBancoDados.h"
#include "TFrmContagemCiclica.h"
#include "TFrmHistoricoDivergencia.h"
#include "TFrmInventario.h"
#include "TFrmCheckListAnalise.h"
#include "TFrmInventarioAnalise.h"
#include "TFrmQrpHistoricoDivergencia.h"
#include "TFrmQrpListaEndereco.h"
#include "TFrmRelCheckListConsulta.h"
#include "TFrmRelEnderecoPendente.h"
#include "TFrmRelEstoque.h"
#include "TFrmRelInventarioResumo.h"
#include "TFrmRelatorioInvAnaliseAjuste.h"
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

ServicoRelatoriosInventario &servicoRelatorios()
{
    static ServicoRelatoriosInventario servico;
    return servico;
}

// The report and analysis windows, by the class names their menu items name.
void registrarRelatorios(TfrmPrincipal &principal)
{
    principal.RegistrarJanela(QStringLiteral("TFrmRelatorioInvAnaliseAjuste"), [] { return new TFrmRelatorioInvAnaliseAjuste(); });
    principal.RegistrarJanela(QStringLiteral("TFrmInventarioAnalise"), [] { return new TFrmInventarioAnalise(); });
    principal.RegistrarJanela(QStringLiteral("TFrmRelCheckListConsulta"), [] { return new TFrmRelCheckListConsulta(); });
    principal.RegistrarJanela(QStringLiteral("TFrmCheckListAnalise"), [] { return new TFrmCheckListAnalise(); });
    principal.RegistrarJanela(QStringLiteral("TFrmRelInventarioResumo"), [] { return new TFrmRelInventarioResumo(); });
    principal.RegistrarJanela(QStringLiteral("TFrmRelEstoqueLocalizacao"), [] { return new TFrmRelEstoqueLocalizacao(); });
    principal.RegistrarJanela(QStringLiteral("TFrmRelEstoqueLote"), [] { return new TFrmRelEstoqueLote(); });
    principal.RegistrarJanela(QStringLiteral("TFrmRelEstoqueProduto"), [] { return new TFrmRelEstoqueProduto(); });
    principal.RegistrarModal(QStringLiteral("TFrmQrpListaEndereco"),
                             [](QWidget *pai) { return std::make_unique<TFrmQrpListaEndereco>(pai); });
    principal.RegistrarAcao(QStringLiteral("TFrmRelEnderecoPendente"), &TFrmRelEnderecoPendente::Emitir);
    principal.RegistrarAcao(QStringLiteral("TFrmQrpHistoricoDivergencia"), &TFrmQrpHistoricoDivergencia::Emitir);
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
    principal.RegistrarJanela(QStringLiteral("TFrmHistoricoDivergencia"), &comAcesso<TFrmHistoricoDivergencia>, FuncoesAcesso::MotivosDivergencia);
    principal.RegistrarJanela(QStringLiteral("TFrmAnaliseBancoDados"), [] { return new TFrmAnaliseBancoDados(); });
    principal.RegistrarJanela(QStringLiteral("TFrmContagemCiclica"), [] { return new TFrmContagemCiclica(); },
                              FuncoesAcesso::ContagemCiclica);
    ServicoRelatorios::Definir(&servicoRelatorios());
    registrarRelatorios(principal);
}

void DesinstalarModulos()
{
    ServicoRelatorios::Definir(nullptr);
    ServicoAcesso::Definir(nullptr);
    servicoAcesso().reset();
}
