/*
 * Lists the cycle-count due dates per address, filtered by class, sector and due state. The
 * constructor builds the filter combos, an apply button, a count label and a read-only grid that
 * paints rows dark red when their next count date is missing or past. Atualizar fills the sector
 * combo once, turns the combo choices into a FiltroVencimentos, queries with the stored settings
 * under a wait window and loads the grid. The label then compares the rows loaded with the "Total"
 * value carried by the first row.
 */
#include "PaginaCiclicaVencimentos.h"

#include "ContagemCiclica.h"
#include "GradeResultSet.h"
#include "Mensagens.h"
#include "TEnderecoSetor.h"
#include "TfrmAguarde.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PaginaCiclicaVencimentos::PaginaCiclicaVencimentos(const ContextoCiclica &contexto, QWidget *pai) : PaginaCiclica(contexto, pai)
{
    setObjectName(QStringLiteral("TabVencimentos"));
    CbClasse = new QComboBox(this);
    CbClasse->setObjectName(QStringLiteral("CbClasse"));
    // Index 0 ("Todas") means no class filter; for any other item Atualizar passes the item's text
    // as the class.
    CbClasse->addItems({QStringLiteral("Todas"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    CbSetor = new QComboBox(this);
    CbSetor->setObjectName(QStringLiteral("CbSetor"));
    CbSituacao = new QComboBox(this);
    CbSituacao->setObjectName(QStringLiteral("CbSituacao"));
    // Atualizar casts the current index straight to ContagemCiclica::Situacao, so the item order
    // must follow that enum's values.
    CbSituacao->addItems({QStringLiteral("Todas"), QStringLiteral("Vencidas"), QStringLiteral("A vencer")});
    BtnAplicarFiltro = new QPushButton(QStringLiteral("Aplicar Filtr&o"), this);
    BtnAplicarFiltro->setObjectName(QStringLiteral("BtnAplicarFiltro"));
    LblVencimentos = new QLabel(this);
    LblVencimentos->setObjectName(QStringLiteral("LblVencimentos"));
    LblVencimentos->setAccessibleDescription(QStringLiteral("Endereços listados"));

    auto *filtros = new QHBoxLayout;
    const auto rotulo = [&](const QString &texto, QWidget *campo) { AdicionarRotulado(filtros, texto, campo); };
    rotulo(QStringLiteral("Classe"), CbClasse);
    rotulo(QStringLiteral("Setor"), CbSetor);
    rotulo(QStringLiteral("Situação"), CbSituacao);
    filtros->addWidget(BtnAplicarFiltro);
    filtros->addStretch(1);
    filtros->addWidget(LblVencimentos);

    DbgVencimentos = NovaGrade(QStringLiteral("DbgVencimentos"), QStringLiteral("Vencimentos dos endereços"));
    DbgVencimentos->setAccessibleDescription(QStringLiteral("Em vermelho: contagem vencida"));
    DbgVencimentos->DefinirMarcacao(QStringLiteral("Diferenca"));
    DbgVencimentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgVencimentos->DefinirColoracao([](const ResultSet &cds, int posicao) {
        EstiloLinha e;
        const QVariant proxima = cds.ValorEm(posicao, cds.IndiceCampo(QStringLiteral("ProximaContagem")));
        // A null date counts as overdue too; the test is strictly "before today", so a count due
        // yesterday is red and one due today is not.
        if (proxima.isNull() || proxima.toDate() < QDate::currentDate())
            e.texto = Qt::darkRed;
        return e;
    });

    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(filtros);
    tudo->addWidget(DbgVencimentos, 1);
    connect(BtnAplicarFiltro, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { Atualizar(); }, this); });
}

void PaginaCiclicaVencimentos::carregarSetores()
{
    // A non-empty combo is taken as already loaded, so the sector list is read once per page.
    if (CbSetor->count() > 0)
        return;
    CbSetor->addItem(QStringLiteral("Todos"), 0);
    ResultSet setores = TEnderecoSetor::ListarEnderecoSetor();
    for (setores.First(); !setores.Eof(); setores.Next())
        CbSetor->addItem(setores.AsString(QStringLiteral("nmEnderecoSetor")), setores.AsInteger(QStringLiteral("cdEnderecoSetor")));
}

void PaginaCiclicaVencimentos::Atualizar()
{
    carregarSetores();
    ContagemCiclica::FiltroVencimentos filtro;
    // Index 0 ("Todas") sends a null string, so no class is filtered.
    filtro.Classe = CbClasse->currentIndex() > 0 ? CbClasse->currentText() : QString();
    filtro.Setor = CbSetor->currentData().toInt();
    filtro.Vencimento = static_cast<ContagemCiclica::Situacao>(CbSituacao->currentIndex());
    // Caps the rows read at LimiteLinhas (10000); the real count still comes back in the "Total"
    // column.
    filtro.Limite = LimiteLinhas;
    // The wait window lives until the method returns, so it also covers loading the grid.
    Aguarde aguarde;
    ResultSet rs = ComDataEmTexto(ContagemCiclica::ListarVencimentos(ParametrosCiclica::Ler(), filtro),
                                  QStringLiteral("UltimaContagem"), QStringLiteral("Ultima"), QStringLiteral("nunca"));
    // The total is read from the first row; an empty result gives 0 and no column lookup on a
    // missing row.
    const int total = rs.IsEmpty() ? 0 : rs.ValorEm(0, rs.IndiceCampo(QStringLiteral("Total"))).toInt();
    Titulos(rs, {{"NmEndereco", "Endereço"}, {"NmEnderecoRua", "Rua"}, {"NmEnderecoSetor", "Setor"}, {"Classe", "Classe"},
                 {"Ultima", "Última Contagem"}, {"Diferenca", "Diferença"}, {"ProximaContagem", "Próxima Contagem"},
                 {"CodInventarioAberto", "Inventário Aberto"}});
    const int linhas = rs.RecordCount();
    DbgVencimentos->Carregar(std::move(rs));
    // With 10000 rows loaded and a Total of 12500 the label reads "Endereços: 10000 de 12500";
    // when all rows fit, only the total is shown.
    LblVencimentos->setText(linhas < total ? QStringLiteral("Endereços: %1 de %2").arg(linhas).arg(total)
                                           : QStringLiteral("Endereços: %1").arg(total));
}
