#include "TFrmCheckListAnalise.h"

#include "ExportarPlanilha.h"
#include "FuncoesAcesso.h"
#include "GradeResultSet.h"
#include "RelCaixaData.h"
#include "RelCheckList.h"
#include "TFrmRelBase.h"
#include "TInventario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCheckListAnalise::TFrmCheckListAnalise(QWidget *pai) : TfrmPadrao(pai)
{
    vgCodigoFuncao = FuncoesAcesso::Inventario;
    setObjectName(QStringLiteral("FrmCheckListAnalise"));
    setWindowTitle(QStringLiteral("CheckList de Estoque - Análise de Resultado"));

    EdtIdCheckList = new QLineEdit(this);
    EdtIdCheckList->setObjectName(QStringLiteral("EdtIdCheckList"));
    CbStatusCheckList = new QComboBox(this);
    CbStatusCheckList->setObjectName(QStringLiteral("CbStatusCheckList"));
    CbStatusCheckList->addItems({QStringLiteral("Aberto"), QStringLiteral("Finalizado"), QStringLiteral("Cancelado"),
                                 QStringLiteral("<<Todos>>")});
    CbStatusCheckList->setCurrentIndex(-1);
    auto *periodo = new QGroupBox(QStringLiteral(" Período "), this);
    EdtDataInicial = new RelCaixaData(QStringLiteral("EdtDataInicial"), periodo);
    EdtDataFinal = new RelCaixaData(QStringLiteral("EdtDataFinal"), periodo);
    auto *lblIni = new QLabel(QStringLiteral("&Inicial"), periodo);
    lblIni->setBuddy(EdtDataInicial);
    auto *lblFin = new QLabel(QStringLiteral("&Final"), periodo);
    lblFin->setBuddy(EdtDataFinal);
    auto *lp = new QHBoxLayout(periodo);
    lp->addWidget(lblIni);
    lp->addWidget(EdtDataInicial);
    lp->addWidget(lblFin);
    lp->addWidget(EdtDataFinal);
    EdtCdProduto = new QLineEdit(this);
    EdtCdProduto->setObjectName(QStringLiteral("EdtCdProduto"));
    auto *pesquisaProduto = new QPushButton(QStringLiteral("..."), this);
    pesquisaProduto->setAccessibleName(QStringLiteral("Pesquisar Produto"));
    pesquisaProduto->setFocusPolicy(Qt::NoFocus);
    LblProduto = new QLabel(QStringLiteral("..."), this);
    LblProduto->setObjectName(QStringLiteral("LblProduto"));
    CbResultado = new QComboBox(this);
    CbResultado->setObjectName(QStringLiteral("CbResultado"));
    CbResultado->addItems({QStringLiteral("Não Contados"), QStringLiteral("Divergentes"), QStringLiteral("Assertivos"),
                           QStringLiteral("<<Todos>>")});
    CbResultado->setCurrentIndex(3);

    auto *filtros = new QGridLayout();
    const auto rotulo = [&](int coluna, const QString &texto, QWidget *campo) {
        auto *lbl = new QLabel(texto, this);
        lbl->setBuddy(campo);
        filtros->addWidget(lbl, 0, coluna);
        filtros->addWidget(campo, 1, coluna);
    };
    rotulo(0, QStringLiteral("&Código"), EdtIdCheckList);
    rotulo(1, QStringLiteral("&Status"), CbStatusCheckList);
    filtros->addWidget(periodo, 0, 2, 2, 1);
    rotulo(3, QStringLiteral("&Produto"), EdtCdProduto);
    filtros->addWidget(pesquisaProduto, 1, 4);
    filtros->addWidget(LblProduto, 1, 5);
    rotulo(6, QStringLiteral("&Resultado"), CbResultado);
    filtros->setColumnStretch(5, 1);

    DbgCheckListConsulta = new GradeResultSet(this);
    DbgCheckListConsulta->setObjectName(QStringLiteral("DbgCheckListConsulta"));
    DbgCheckListConsulta->setAccessibleName(QStringLiteral("Resultado dos CheckLists"));
    DbgCheckListConsulta->DefinirColoracao(&RelCheckList::EstiloLinha);

    LblReg = new QLabel(QStringLiteral("0"), this);
    LblReg->setObjectName(QStringLiteral("LblReg"));
    LblEstoqIni = new QLabel(QStringLiteral("0"), this);
    LblEstoqIni->setObjectName(QStringLiteral("LblEstoqIni"));
    LblEstoqConf = new QLabel(QStringLiteral("0"), this);
    LblEstoqConf->setObjectName(QStringLiteral("LblEstoqConf"));
    LblReg->setAccessibleDescription(QStringLiteral("Registro(s)"));
    LblEstoqIni->setAccessibleDescription(QStringLiteral("Estoque Inicial"));
    LblEstoqConf->setAccessibleDescription(QStringLiteral("Estoque Conferido"));
    auto *totais = new QHBoxLayout();
    totais->addWidget(new QLabel(QStringLiteral("Registro(s):"), this));
    totais->addWidget(LblReg);
    totais->addStretch(1);
    totais->addWidget(new QLabel(QStringLiteral("Estoque -->"), this));
    totais->addWidget(new QLabel(QStringLiteral("Inicial:"), this));
    totais->addWidget(LblEstoqIni);
    totais->addWidget(new QLabel(QStringLiteral("Conferido:"), this));
    totais->addWidget(LblEstoqConf);

    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(filtros);
    tudo->addWidget(DbgCheckListConsulta, 1);
    tudo->addLayout(totais);
    resize(1000, 560);

    for (QComboBox *cb : {CbStatusCheckList, CbResultado})
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { fecharLista(); });
    for (QLineEdit *edt : {static_cast<QLineEdit *>(EdtDataInicial), static_cast<QLineEdit *>(EdtDataFinal)})
        connect(edt, &QLineEdit::textChanged, this, [this] { fecharLista(); });
    for (QLineEdit *edt : {EdtIdCheckList, EdtCdProduto})
        connect(edt, &QLineEdit::textEdited, this, [this] { fecharLista(); });

    Inicializar();
    fecharLista();
}

void TFrmCheckListAnalise::fecharLista()
{
    DbgCheckListConsulta->Carregar(ResultSet());
    for (QLabel *lbl : {LblReg, LblEstoqIni, LblEstoqConf})
        lbl->setText(QStringLiteral("0"));
    DefinirAtalhos({aPesquisar});
}

void TFrmCheckListAnalise::Pesquisar()
{
    TfrmPadrao::Pesquisar();
    const QDate inicial = EdtDataInicial->Data();
    const QDate final = EdtDataFinal->Data();
    const int status = CbStatusCheckList->currentIndex() + 1; // 0 when no item is chosen
    ResultSet rs = TInventario::CheckListAnalise(static_cast<int>(RelCheckList::Codigo(EdtIdCheckList->text())), inicial, final,
                                                 RelCheckList::Codigo(EdtCdProduto->text()), CbResultado->currentIndex(), status);
    const std::pair<const char *, const char *> titulos[] = {{"IdCheckList", "IdCheck"}, {"CdProduto", "Cód.Prod."},
                                                             {"NmProduto", "Produto"},  {"NmLote", "Lote"},
                                                             {"NmEndereco", "Endereço"}, {"NmEnderecoTipo", "Tipo"},
                                                             {"QtdEstoque", "Estoq.Ini"}};
    for (const auto &[campo, titulo] : titulos)
        rs.CampoPorNome(QString::fromLatin1(campo)).titulo = QString::fromUtf8(titulo);
    qint64 estoque = 0;
    qint64 contagem = 0;
    for (rs.First(); !rs.Eof(); rs.Next()) {
        estoque += rs.AsInt64(QStringLiteral("QtdEstoque"));
        contagem += rs.AsInt64(QStringLiteral("QtdContagem"));
    }
    rs.First();
    const int linhas = rs.RecordCount();
    DbgCheckListConsulta->Carregar(std::move(rs));
    DbgCheckListConsulta->DefinirLarguraCampo(QStringLiteral("IdCheckList"), 60);
    LblReg->setText(QString::number(linhas));
    LblEstoqIni->setText(QString::number(estoque));
    LblEstoqConf->setText(QString::number(contagem));
    DefinirAtalhos({aPesquisar, aExportar, aImprimir});
}

void TFrmCheckListAnalise::Exportar()
{
    TfrmPadrao::Exportar();
    if (!DbgCheckListConsulta->Dados().IsEmpty())
        ExportarPlanilha(DbgCheckListConsulta->Dados(), this);
}

void TFrmCheckListAnalise::Imprimir()
{
    TfrmPadrao::Imprimir();
    if (!DbgCheckListConsulta->Dados().IsEmpty())
        TFrmRelBase::ImprimirLista(windowTitle(), DbgCheckListConsulta->Dados(), this);
}
