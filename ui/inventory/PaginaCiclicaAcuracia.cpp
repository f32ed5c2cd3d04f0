#include "PaginaCiclicaAcuracia.h"

#include "ContagemCiclica.h"
#include "GradeResultSet.h"
#include "Mensagens.h"
#include "TfrmAguarde.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineSeries>
#include <QMap>
#include <QPushButton>
#include <QSplitter>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

void titulosFiguras(ResultSet &rs, std::initializer_list<std::pair<const char *, const char *>> chaves)
{
    PaginaCiclica::Titulos(rs, chaves);
    const std::pair<const char *, const char *> figuras[] = {{"Posicoes", "Posições"},        {"Certas", "Certas na 1ª"},
                                                             {"Unidades", "Unidades"},        {"Diferenca", "Dif. Unidades"},
                                                             {"AcuraciaPosicoes", "% Posições"}, {"AcuraciaUnidades", "% Unidades"}};
    for (const auto &[campo, titulo] : figuras) {
        Campo &c = rs.CampoPorNome(QString::fromLatin1(campo));
        c.visivel = true;
        c.titulo = QString::fromUtf8(titulo);
    }
}

QDateEdit *novaData(QWidget *pai, const char *nome, const QDate &data)
{
    auto *caixa = new QDateEdit(data, pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setCalendarPopup(true);
    caixa->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return caixa;
}

}

PaginaCiclicaAcuracia::PaginaCiclicaAcuracia(const ContextoCiclica &contexto, QWidget *pai) : PaginaCiclica(contexto, pai)
{
    setObjectName(QStringLiteral("TabAcuracia"));
    const QDate hoje = QDate::currentDate();
    EdtInicio = novaData(this, "EdtInicio", QDate(hoje.year(), hoje.month(), 1).addMonths(-11));
    EdtFim = novaData(this, "EdtFim", hoje);
    BtnAtualizarAcuracia = new QPushButton(QStringLiteral("Atuali&zar"), this);
    BtnAtualizarAcuracia->setObjectName(QStringLiteral("BtnAtualizarAcuracia"));
    CbAgrupamento = new QComboBox(this);
    CbAgrupamento->setObjectName(QStringLiteral("CbAgrupamento"));
    CbAgrupamento->addItems({QStringLiteral("Classe"), QStringLiteral("Setor"), QStringLiteral("Contador")});

    auto *filtros = new QHBoxLayout;
    const auto rotulo = [&](const QString &texto, QWidget *campo) { AdicionarRotulado(filtros, texto, campo); };
    rotulo(QStringLiteral("Finalizados de"), EdtInicio);
    rotulo(QStringLiteral("até"), EdtFim);
    filtros->addWidget(BtnAtualizarAcuracia);
    filtros->addStretch(1);
    rotulo(QStringLiteral("Inventário selecionado por"), CbAgrupamento);

    DbgAcuracia = NovaGrade(QStringLiteral("DbgAcuracia"), QStringLiteral("Acurácia dos inventários finalizados"));
    DbgAcuracia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgAcuracia->DefinirMarcacao(QStringLiteral("Plano"));
    DbgAcuraciaDetalhe = NovaGrade(QStringLiteral("DbgAcuraciaDetalhe"), QStringLiteral("Acurácia do inventário selecionado"));
    DbgAcuraciaDetalhe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrfTendencia = new QChartView(this);
    GrfTendencia->setObjectName(QStringLiteral("GrfTendencia"));
    GrfTendencia->setAccessibleName(QStringLiteral("Tendência da acurácia por mês e classe"));
    GrfTendencia->setRenderHint(QPainter::Antialiasing);
    GrfTendencia->setMinimumWidth(360);

    auto *abaixo = new QSplitter(Qt::Horizontal, this);
    abaixo->addWidget(DbgAcuraciaDetalhe);
    abaixo->addWidget(GrfTendencia);
    abaixo->setStretchFactor(0, 1);
    abaixo->setStretchFactor(1, 1);
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(filtros);
    tudo->addWidget(DbgAcuracia, 1);
    tudo->addWidget(abaixo, 1);

    const auto mostrandoErro = [this](void (PaginaCiclicaAcuracia::*acao)()) {
        return [this, acao] { ExecutarMostrandoErro([this, acao] { (this->*acao)(); }, this); };
    };
    connect(BtnAtualizarAcuracia, &QPushButton::clicked, this, mostrandoErro(&PaginaCiclicaAcuracia::Atualizar));
    connect(CbAgrupamento, &QComboBox::currentIndexChanged, this, mostrandoErro(&PaginaCiclicaAcuracia::AtualizarDetalhe));
    connect(DbgAcuracia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            mostrandoErro(&PaginaCiclicaAcuracia::AtualizarDetalhe));
}

void PaginaCiclicaAcuracia::Atualizar()
{
    Aguarde aguarde;
    ResultSet inventarios = ContagemCiclica::AcuraciaInventarios(EdtInicio->date(), EdtFim->date());
    titulosFiguras(inventarios, {{"CodInventario", "Inventário"}, {"Data", "Data"}, {"Termino", "Término"}, {"Plano", "Plano"}});
    DbgAcuracia->Carregar(std::move(inventarios));
    desenharTendencia(ContagemCiclica::AcuraciaTendencia(EdtInicio->date(), EdtFim->date()));
    AtualizarDetalhe();
}

void PaginaCiclicaAcuracia::AtualizarDetalhe()
{
    const int inventario = DbgAcuracia->IrParaSelecionada() ? DbgAcuracia->Dados().AsInteger(QStringLiteral("CodInventario")) : 0;
    if (inventario == 0) {
        DbgAcuraciaDetalhe->Carregar(ResultSet());
        return;
    }
    ResultSet detalhe =
        ContagemCiclica::AcuraciaDetalhe(inventario, static_cast<ContagemCiclica::Agrupamento>(CbAgrupamento->currentIndex()));
    const QByteArray grupo = CbAgrupamento->currentText().toUtf8();
    titulosFiguras(detalhe, {{"Grupo", grupo.constData()}});
    DbgAcuraciaDetalhe->Carregar(std::move(detalhe));
}

void PaginaCiclicaAcuracia::desenharTendencia(const ResultSet &tendencia)
{
    // One line per class over the months of the period that had finished inventories.
    QStringList meses;
    QMap<QString, QMap<QString, double>> porClasse;
    for (int linha = 0; linha < tendencia.RecordCount(); ++linha) {
        const QString mes = tendencia.ValorEm(linha, tendencia.IndiceCampo(QStringLiteral("Mes"))).toString();
        if (!meses.contains(mes))
            meses << mes;
        porClasse[tendencia.ValorEm(linha, tendencia.IndiceCampo(QStringLiteral("Classe"))).toString()][mes] =
            tendencia.ValorEm(linha, tendencia.IndiceCampo(QStringLiteral("AcuraciaPosicoes"))).toDouble();
    }
    meses.sort();
    auto *grafico = new QChart();
    grafico->setTitle(QStringLiteral("Acurácia por posições (%) - mês e classe"));
    auto *eixoMeses = new QBarCategoryAxis();
    for (const QString &mes : meses)
        eixoMeses->append(mes.mid(5, 2) + u'/' + mes.left(4));
    auto *eixoValores = new QValueAxis();
    eixoValores->setRange(0, 100);
    eixoValores->setTickCount(6);
    eixoValores->setLabelFormat(QStringLiteral("%.0f"));
    grafico->addAxis(eixoMeses, Qt::AlignBottom);
    grafico->addAxis(eixoValores, Qt::AlignLeft);
    for (auto it = porClasse.cbegin(); it != porClasse.cend(); ++it) {
        auto *serie = new QLineSeries();
        serie->setName(QStringLiteral("Classe ") + it.key());
        serie->setPointsVisible(true);
        for (auto ponto = it.value().cbegin(); ponto != it.value().cend(); ++ponto)
            serie->append(meses.indexOf(ponto.key()), ponto.value());
        grafico->addSeries(serie);
        serie->attachAxis(eixoMeses);
        serie->attachAxis(eixoValores);
    }
    QChart *anterior = GrfTendencia->chart();
    GrfTendencia->setChart(grafico);
    delete anterior;
}
