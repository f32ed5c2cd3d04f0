#include "TFrmInventarioAnalise.h"

#include "Erro.h"
#include "FuncoesAcesso.h"
#include "GradeResultSet.h"
#include "Log.h"
#include "RelGraficos.h"
#include "TInventario.h"

#include <QChartView>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLineEdit *caixa(const QString &nome, QWidget *pai)
{
    auto *edt = new QLineEdit(pai);
    edt->setObjectName(nome);
    edt->setReadOnly(true);
    edt->setFocusPolicy(Qt::NoFocus);
    edt->setAlignment(Qt::AlignRight);
    return edt;
}

QLabel *percentual(const QString &nome, QWidget *pai)
{
    auto *lbl = new QLabel(QStringLiteral("0.00%"), pai);
    lbl->setObjectName(nome);
    return lbl;
}

}

TFrmInventarioAnalise::TFrmInventarioAnalise(QWidget *pai) : TfrmPadrao(pai)
{
    vgCodigoFuncao = FuncoesAcesso::Inventario;
    setObjectName(QStringLiteral("FrmInventarioAnalise"));
    setWindowTitle(QStringLiteral("Inventário - Análise"));

    EdtInvAberto = caixa(QStringLiteral("EdtInvAberto"), this);
    EdtInvContagem = caixa(QStringLiteral("EdtInvContagem"), this);
    EdtEndTotal = caixa(QStringLiteral("EdtEndTotal"), this);
    EdtEndPend = caixa(QStringLiteral("EdtEndPend"), this);
    EdtEndCont = caixa(QStringLiteral("EdtEndCont"), this);
    EdtEndAssertivo = caixa(QStringLiteral("EdtEndAssertivo"), this);
    EdtEndRecont = caixa(QStringLiteral("EdtEndRecont"), this);
    LblPercPend = percentual(QStringLiteral("LblPercPend"), this);
    LblPercCont = percentual(QStringLiteral("LblPercCont"), this);
    LblPercAssert = percentual(QStringLiteral("LblPercAssert"), this);
    LblPercRec = percentual(QStringLiteral("LblPercRec"), this);

    auto *inventarios = new QGroupBox(QStringLiteral("Inventários:"), this);
    auto *gi = new QGridLayout(inventarios);
    auto *resumo = new QGroupBox(QStringLiteral("Resumo dos Geográficos:"), this);
    auto *gr = new QGridLayout(resumo);
    const auto linha = [](QGridLayout *g, int l, const QString &rotulo, QLineEdit *edt, QLabel *perc) {
        auto *lbl = new QLabel(rotulo);
        lbl->setBuddy(edt);
        edt->setAccessibleName(rotulo);
        g->addWidget(lbl, l, 0);
        g->addWidget(edt, l, 1);
        if (perc) {
            perc->setAccessibleDescription(QStringLiteral("Percentual ") + rotulo);
            g->addWidget(perc, l, 2);
        }
    };
    linha(gi, 0, QStringLiteral("Abertos"), EdtInvAberto, nullptr);
    linha(gi, 1, QStringLiteral("Em Contagem"), EdtInvContagem, nullptr);
    linha(gr, 0, QStringLiteral("Endereços"), EdtEndTotal, nullptr);
    linha(gr, 1, QStringLiteral("Pendente"), EdtEndPend, LblPercPend);
    linha(gr, 2, QStringLiteral("Contado"), EdtEndCont, LblPercCont);
    linha(gr, 3, QStringLiteral("Assertivo"), EdtEndAssertivo, LblPercAssert);
    linha(gr, 4, QStringLiteral("Recontagem"), EdtEndRecont, LblPercRec);

    ChtEnderecos = new QChartView(this);
    ChtEnderecos->setObjectName(QStringLiteral("ChtEnderecos"));
    ChtEnderecos->setAccessibleName(QStringLiteral("Endereços dos Geográficos"));
    ChtEnderecos->setMinimumHeight(200);
    ChtUsuarios = new QChartView(this);
    ChtUsuarios->setObjectName(QStringLiteral("ChtUsuarios"));
    ChtUsuarios->setAccessibleName(QStringLiteral("Contagens por Usuário Hoje"));
    ChtUsuarios->setMinimumHeight(200);

    DBGrid2 = new GradeResultSet(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setAccessibleName(QStringLiteral("Contagens por Usuário"));

    auto *numeros = new QVBoxLayout();
    numeros->addWidget(inventarios);
    numeros->addWidget(resumo);
    numeros->addStretch(1);
    auto *topo = new QHBoxLayout();
    topo->addLayout(numeros);
    topo->addWidget(ChtEnderecos, 1);
    auto *base = new QHBoxLayout();
    base->addWidget(DBGrid2, 1);
    base->addWidget(ChtUsuarios, 1);
    // Why the figures shown are not fresh, while a refresh fails (the database away).
    LblSituacao = new QLabel(this);
    LblSituacao->setObjectName(QStringLiteral("LblSituacao"));
    LblSituacao->setStyleSheet(QStringLiteral("color: #a00000"));
    LblSituacao->setWordWrap(true);
    LblSituacao->hide();
    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addLayout(base, 1);
    tudo->addWidget(LblSituacao);
    resize(900, 600);

    TmAtualizazarAnalise = new QTimer(this);
    TmAtualizazarAnalise->setObjectName(QStringLiteral("TmAtualizazarAnalise"));
    TmAtualizazarAnalise->setInterval(30000);
    connect(TmAtualizazarAnalise, &QTimer::timeout, this, &TFrmInventarioAnalise::TmAtualizazarAnaliseTimer);

    Inicializar();
    limpar();
    Atualizar();
    DBGrid2->DefinirLarguraCampo(QStringLiteral("Usuario"), 320);
}

TFrmInventarioAnalise::~TFrmInventarioAnalise() = default;

QString TFrmInventarioAnalise::Percentual(double pNumerador, double pDenominador)
{
    if (pDenominador == 0)
        return QStringLiteral("0.00%");
    return QString::number(pNumerador / pDenominador * 100.0, 'f', 2) + u'%';
}

void TFrmInventarioAnalise::limpar()
{
    for (QLineEdit *edt : {EdtInvAberto, EdtInvContagem, EdtEndTotal, EdtEndPend, EdtEndCont, EdtEndAssertivo, EdtEndRecont})
        edt->clear();
    for (QLabel *lbl : {LblPercPend, LblPercCont, LblPercAssert, LblPercRec})
        lbl->setText(QStringLiteral("0.00%"));
}

// A refresh of the timer says its failure in the window instead of a message box, so that
// a database away for a while leaves one line, not a box every half minute; the next tick
// tries again and clears it.
void TFrmInventarioAnalise::TmAtualizazarAnaliseTimer()
{
    try {
        Atualizar();
        LblSituacao->hide();
    } catch (const Erro &e) {
        LogError(QStringLiteral("[TFrmInventarioAnalise] ") + e.mensagem());
        LblSituacao->setText(QStringLiteral("Não foi possível atualizar às %1: %2\nNova tentativa em %3 segundos.")
                                 .arg(QTime::currentTime().toString(QStringLiteral("HH:mm")), e.mensagem())
                                 .arg(TmAtualizazarAnalise->interval() / 1000));
        LblSituacao->show();
    }
}

void TFrmInventarioAnalise::Atualizar()
{
    TmAtualizazarAnalise->stop();
    // The timer starts again even when the figures could not be read: the next tick retries.
    struct Religar
    {
        QTimer *t;
        ~Religar() { t->start(); }
    } religar{TmAtualizazarAnalise};

    const ResultSet r = TInventario::AnaliseGeografico();
    const double total = r.AsFloat(QStringLiteral("Total"));
    const double pendente = r.AsFloat(QStringLiteral("Pendente"));
    const double contado = r.AsFloat(QStringLiteral("TotCont"));
    const double ok = r.AsFloat(QStringLiteral("Ok"));
    const double recontagem = r.AsFloat(QStringLiteral("Recontagem"));
    const auto inteiro = [](double v) { return QString::number(qRound64(v)); };
    EdtInvAberto->setText(inteiro(r.AsFloat(QStringLiteral("InvAberto"))));
    EdtInvContagem->setText(inteiro(r.AsFloat(QStringLiteral("InvContag"))));
    EdtEndTotal->setText(inteiro(total));
    EdtEndPend->setText(inteiro(pendente));
    EdtEndCont->setText(inteiro(contado));
    EdtEndAssertivo->setText(inteiro(ok));
    EdtEndRecont->setText(inteiro(recontagem));
    LblPercPend->setText(Percentual(pendente, total));
    LblPercCont->setText(Percentual(contado, total));
    LblPercAssert->setText(Percentual(ok, contado));
    LblPercRec->setText(Percentual(recontagem, contado));
    desenharEnderecos(pendente, contado, ok, recontagem);

    ResultSet usuarios = TInventario::AnaliseGeograficoUsuario();
    usuarios.CampoPorNome(QStringLiteral("Usuario")).titulo = QStringLiteral("Usuário");
    DBGrid2->Carregar(std::move(usuarios));
    desenharUsuarios();
}

void TFrmInventarioAnalise::desenharEnderecos(double pendente, double contado, double assertivo, double recontagem)
{
    DesenharBarras(ChtEnderecos, QStringLiteral("Endereços dos Geográficos"),
                   {QStringLiteral("Pendente"), QStringLiteral("Contado"), QStringLiteral("Assertivo"), QStringLiteral("Recontagem")},
                   {pendente, contado, assertivo, recontagem});
}

void TFrmInventarioAnalise::desenharUsuarios()
{
    QStringList usuarios;
    QList<double> contagens;
    const ResultSet &rs = DBGrid2->Dados();
    const int usuario = rs.IndiceCampo(QStringLiteral("Usuario"));
    const int contagem = rs.IndiceCampo(QStringLiteral("Contagem"));
    for (int i = 0; i < rs.RecordCount(); ++i) {
        usuarios << rs.ValorEm(i, usuario).toString();
        contagens << rs.ValorEm(i, contagem).toDouble();
    }
    DesenharBarras(ChtUsuarios, QStringLiteral("Contagens por Usuário Hoje"), usuarios, contagens);
}

void TFrmInventarioAnalise::closeEvent(QCloseEvent *evento)
{
    TmAtualizazarAnalise->stop();
    TfrmPadrao::closeEvent(evento);
}
