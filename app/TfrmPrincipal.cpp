#include "TfrmPrincipal.h"

#include "ContagemNoColetor.h"
#include "PastaPrograma.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace {
const QString classeInventario() { return QStringLiteral("TFrmInventario"); }

// A station without handheld collectors counts at the workbench: ArvioWMS.ini
// [Inventario] ContagemNaEstacao=1 shows "Geral" and opens "Contagem" in the workbench.
bool contagemNaEstacao()
{
    const QSettings ini(PastaPrograma::arquivoConfiguracao(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Inventario/ContagemNaEstacao")).toString().trimmed() == QLatin1String("1");
}
}

TfrmPrincipal::TfrmPrincipal(QWidget *pai) : TfrmPadraoPrincipal(pai)
{
    vgCodigoModulo = CodigoModulo;
    criarMenus();
    // This module has no configuration menu of its own.
    mnuConfiguracao->menuAction()->setVisible(false);
}

// Every entry carries an Alt letter of its own within its menu (the "&" of its caption).
void TfrmPrincipal::criarMenus()
{
    const auto unica = [this](const QString &classe, bool comAcesso) {
        return [this, classe, comAcesso] { AbrirUnica(classe, comAcesso); };
    };
    const auto acao = [this](const QString &classe) { return [this, classe] { ExecutarAcao(classe); }; };

    QMenu *cadastro = AdicionarMenu(QStringLiteral("Ca&dastro"), QStringLiteral("mnuCadastro"));
    ItemJanela(cadastro, QStringLiteral("&Histórico de Divergências"), QStringLiteral("mniHistoricoDivergencia"),
               QStringLiteral("TFrmHistoricoDivergencia"), unica(QStringLiteral("TFrmHistoricoDivergencia"), false));
    ItemJanela(cadastro, QStringLiteral("&Anállise de Processos em B.D."), QStringLiteral("mniAnaliseBancoDados"),
               QStringLiteral("TFrmAnaliseBancoDados"), unica(QStringLiteral("TFrmAnaliseBancoDados"), false))
        ->setVisible(false);

    criarMenuInventario();

    QMenu *relatorios = AdicionarMenu(QStringLiteral("&Relatórios"), QStringLiteral("mnuRelatorios"));
    ItemJanela(relatorios, QStringLiteral("&Analise de Ajuste de Inventário"), QStringLiteral("mniAnaliseAjuste"),
               QStringLiteral("TFrmRelatorioInvAnaliseAjuste"), unica(QStringLiteral("TFrmRelatorioInvAnaliseAjuste"), false));
    ItemJanela(relatorios, QStringLiteral("A&nalise de Inventários"), QStringLiteral("mniAnaliseInventarios"),
               QStringLiteral("TFrmInventarioAnalise"), unica(QStringLiteral("TFrmInventarioAnalise"), false));
    QMenu *checkList = relatorios->addMenu(QStringLiteral("&CheckList Estoque"));
    checkList->setObjectName(QStringLiteral("mnuCheckListEstoque"));
    ItemJanela(checkList, QStringLiteral("&Consultar/Finalizar"), QStringLiteral("mniCheckListConsultar"),
               QStringLiteral("TFrmRelCheckListConsulta"), unica(QStringLiteral("TFrmRelCheckListConsulta"), false));
    ItemJanela(checkList, QStringLiteral("&Análise de Resultado"), QStringLiteral("mniCheckListAnalise"),
               QStringLiteral("TFrmCheckListAnalise"), unica(QStringLiteral("TFrmCheckListAnalise"), false));
    ItemJanela(relatorios, QStringLiteral("&Endereços Pendentes"), QStringLiteral("mniEnderecosPendentes"),
               QStringLiteral("TFrmRelEnderecoPendente"), acao(QStringLiteral("TFrmRelEnderecoPendente")));
    QMenu *estoque = relatorios->addMenu(QStringLiteral("E&stoque"));
    estoque->setObjectName(QStringLiteral("mnuEstoque"));
    ItemJanela(estoque, QStringLiteral("&Localização"), QStringLiteral("mniEstoqueLocalizacao"),
               QStringLiteral("TFrmRelEstoqueLocalizacao"), unica(QStringLiteral("TFrmRelEstoqueLocalizacao"), false));
    ItemJanela(estoque, QStringLiteral("L&ote"), QStringLiteral("mniEstoqueLote"), QStringLiteral("TFrmRelEstoqueLote"),
               unica(QStringLiteral("TFrmRelEstoqueLote"), false));
    ItemJanela(estoque, QStringLiteral("&Produto"), QStringLiteral("mniEstoqueProduto"), QStringLiteral("TFrmRelEstoqueProduto"),
               unica(QStringLiteral("TFrmRelEstoqueProduto"), false));
    ItemJanela(relatorios, QStringLiteral("&Inventários"), QStringLiteral("mniInventarios"),
               QStringLiteral("TFrmRelInventarioResumo"), unica(QStringLiteral("TFrmRelInventarioResumo"), true));
    ItemJanela(relatorios, QStringLiteral("&Lista de Endereços"), QStringLiteral("mniListaEnderecos"),
               QStringLiteral("TFrmQrpListaEndereco"), acao(QStringLiteral("TFrmQrpListaEndereco")));
}

// "&Inventário": the four kinds of the workbench, then "Contagem". Letters in use: e, D, G, P, C.
void TfrmPrincipal::criarMenuInventario()
{
    QMenu *inventario = AdicionarMenu(QStringLiteral("&Inventário"), QStringLiteral("mnuInventario"));
    const bool naEstacao = contagemNaEstacao();
    const struct
    {
        const char *texto;
        const char *nome;
        TTipoInventario tipo;
        bool visivel;
    } tipos[] = {{"G&eral", "mniGeral", Geral, false},
                 {"&Diário", "mniDiario", Diario, true},
                 {"&Geográfico", "mniGeografico", Geografico, true},
                 {"&Prioritário", "mniPrioritario", Prioritario, true}};
    for (const auto &t : tipos) {
        const TTipoInventario tipo = t.tipo;
        ItemJanela(inventario, QString::fromUtf8(t.texto), QString::fromUtf8(t.nome), classeInventario(),
                   [this, tipo] { AbrirInventario(tipo); })
            ->setVisible(t.visivel || (naEstacao && tipo == Geral));
    }
    const QString contagem = QStringLiteral("&Contagem");
    if (naEstacao) {
        ItemJanela(inventario, contagem, QStringLiteral("mniContagem"), classeInventario(), [this] { AbrirInventario(Contagem); });
    } else {
        // Sends the user to the collector; shown where the counting web service runs, as the
        // message then carries its address and QR code.
        QAction *item = inventario->addAction(contagem);
        item->setObjectName(QStringLiteral("mniContagem"));
        item->setVisible(ColetorConfigurado());
        connect(item, &QAction::triggered, this, [this] { MostrarContagemNoColetor(this); });
    }
    ItemJanela(inventario, QStringLiteral("Contagem Cíc&lica"), QStringLiteral("mniContagemCiclica"),
               QStringLiteral("TFrmContagemCiclica"), [this] { AbrirUnica(QStringLiteral("TFrmContagemCiclica"), true); });
}

void TfrmPrincipal::AbrirInventario(TTipoInventario tipo)
{
    FTipoInventario = tipo;
    AbrirUnica(classeInventario(), true);
}
