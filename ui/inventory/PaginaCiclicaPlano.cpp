/*
 * Builds the daily cycle-count plan page: two action buttons, a summary label and two read-only
 * grids, with both buttons routed through ExecutarMostrandoErro so a thrown Erro is shown instead
 * of escaping the slot. Atualizar reads the stored settings, asks ContagemCiclica for the plan
 * under a wait window, titles the columns and loads both grids. It enables "Gerar Inventário" only
 * when the plan has rows. GerarInventario reads the addresses back out of the plan grid, so it
 * depends on Atualizar having filled it; it then confirms, creates the inventory and rebuilds the
 * plan.
 */
#include "PaginaCiclicaPlano.h"

#include "Erro.h"
#include "GradeResultSet.h"
#include "Mensagens.h"
#include "TInventario.h"
#include "TfrmAguarde.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PaginaCiclicaPlano::PaginaCiclicaPlano(const ContextoCiclica &contexto, QWidget *pai) : PaginaCiclica(contexto, pai)
{
    setObjectName(QStringLiteral("TabPlano"));
    BtnMontarPlano = new QPushButton(QStringLiteral("Mon&tar Plano"), this);
    BtnMontarPlano->setObjectName(QStringLiteral("BtnMontarPlano"));
    BtnGerarInventario = new QPushButton(QStringLiteral("Gerar &Inventário"), this);
    BtnGerarInventario->setObjectName(QStringLiteral("BtnGerarInventario"));
    LblPlano = new QLabel(this);
    LblPlano->setObjectName(QStringLiteral("LblPlano"));
    LblPlano->setAccessibleDescription(QStringLiteral("Resumo do plano de hoje"));
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(BtnMontarPlano);
    acoes->addWidget(BtnGerarInventario);
    acoes->addSpacing(12);
    acoes->addWidget(LblPlano, 1);

    DbgPlano = NovaGrade(QStringLiteral("DbgPlano"), QStringLiteral("Plano de hoje"));
    DbgPlano->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgIgnorados = NovaGrade(QStringLiteral("DbgIgnorados"), QStringLiteral("Endereços em inventário aberto"));
    DbgIgnorados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *lblIgnorados = new QLabel(QStringLiteral("Fora do plano (em inventário aberto)"), this);
    lblIgnorados->setBuddy(DbgIgnorados);

    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(acoes);
    tudo->addWidget(DbgPlano, 3);
    tudo->addWidget(lblIgnorados);
    tudo->addWidget(DbgIgnorados, 1);
    connect(BtnMontarPlano, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { Atualizar(); }, this); });
    connect(BtnGerarInventario, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { GerarInventario(); }, this); });
    // Starts disabled until Atualizar loads a plan with at least one address; GerarInventario
    // still checks the grid on its own.
    BtnGerarInventario->setEnabled(false);
}

void PaginaCiclicaPlano::Atualizar()
{
    // Settings are read from storage on every refresh, so the plan and the capacity in the label
    // follow the last saved values.
    const ParametrosCiclica parametros = ParametrosCiclica::Ler();
    PlanoDoDia plano;
    {
        // The inner block limits the wait window to the plan query; it closes before the grids are
        // filled.
        Aguarde aguarde;
        plano = ContagemCiclica::MontarPlano(parametros);
    }
    // The last-count date is shown as the text column "Ultima", which is why Titulos below names
    // "Ultima" and not "UltimaContagem".
    ResultSet enderecos = ComDataEmTexto(plano.Enderecos, QStringLiteral("UltimaContagem"), QStringLiteral("Ultima"),
                                         QStringLiteral("nunca"));
    Titulos(enderecos, {{"Ordem", "Ordem"}, {"NmEndereco", "Endereço"}, {"NmEnderecoRua", "Rua"}, {"NmEnderecoSetor", "Setor"},
                        {"Classe", "Classe"}, {"Ultima", "Última Contagem"}, {"ProximaContagem", "Próxima Contagem"},
                        {"Motivo", "Motivo"}});
    ResultSet ignorados = plano.Ignorados;
    Titulos(ignorados, {{"NmEndereco", "Endereço"}, {"NmEnderecoRua", "Rua"}, {"NmEnderecoSetor", "Setor"}, {"Classe", "Classe"},
                        {"Motivo", "Motivo"}, {"CodInventario", "Inventário"}});
    // The counts are taken before the result sets are moved into the grids below.
    const int total = enderecos.RecordCount();
    LblPlano->setText(QStringLiteral("Plano de hoje: %1 endereços (capacidade %2 por dia) · %3 em inventário aberto")
                          .arg(total)
                          .arg(parametros.Capacidade)
                          .arg(ignorados.RecordCount()));
    DbgPlano->Carregar(std::move(enderecos));
    DbgIgnorados->Carregar(std::move(ignorados));
    // A plan of 0 addresses leaves the button disabled, while 5 addresses enable it.
    BtnGerarInventario->setEnabled(total > 0);
}

int PaginaCiclicaPlano::GerarInventario()
{
    QStringList enderecos;
    const ResultSet &plano = DbgPlano->Dados();
    const int coluna = plano.IndiceCampo(QStringLiteral("NmEndereco"));
    // When the grid has no NmEndereco column, IndiceCampo gives a negative index, the loop adds
    // nothing and the empty-list error below is raised.
    for (int linha = 0; coluna >= 0 && linha < plano.RecordCount(); ++linha)
        enderecos << plano.ValorEm(linha, coluna).toString();
    if (enderecos.isEmpty())
        throw Erro(QStringLiteral("Monte o plano de hoje antes de gerar o inventário."));
    // Declining returns 0 and creates nothing, which is why the method's result is 0 for "no
    // inventory".
    if (!Mensagens::Pergunta(QStringLiteral("Gerar o inventário geográfico do plano de hoje com %1 endereços?").arg(enderecos.size()),
                             QStringLiteral("Gerar Inventário"), IconeMensagem::Pergunta, this))
        return 0;
    int codigo = 0;
    {
        Aguarde aguarde;
        // The user and the history come from the shared page context, not from this page.
        codigo = ContagemCiclica::GerarInventario(enderecos, m_contexto.Usuario(), m_contexto.Historico());
    }
    Mensagens::Informacao(TInventario::MensagemNovoInventario(codigo), QString(), this);
    // The plan is rebuilt after creation, so both grids and the button state match what is now
    // stored.
    Atualizar();
    return codigo;
}
