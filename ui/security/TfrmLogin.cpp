#include "TfrmLogin.h"

#include "Aplicacao.h"
#include "BotaoImagem.h"
#include "CodigoUsuario.h"
#include "Erro.h"
#include "Log.h"
#include "Mensagens.h"
#include "PainelMarca.h"
#include "Sistema.h"
#include "TeclaEnter.h"
#include "TfrmUsuarioPesquisar.h"

#include <QApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int PausaAcessarMs = 500;

// The platform the program was built for, the way the login shows it ("Linux 64  bits").
QString plataforma()
{
    QString sistema = QSysInfo::kernelType();
    if (!sistema.isEmpty())
        sistema[0] = sistema.at(0).toUpper();
    return sistema + u' ' + QString::number(QSysInfo::WordSize) + QStringLiteral("  bits");
}

QLabel *rotulo(const QString &texto, QWidget *campo, QWidget *pai)
{
    auto *r = new QLabel(texto, pai);
    r->setBuddy(campo);
    return r;
}
}

TfrmLogin::TfrmLogin(QWidget *pai)
    : TfrmPadrao(pai, Apresentacao::Modal)
{
    setObjectName(QStringLiteral("frmLogin"));
    DefinirTeclasPadrao(false);
    montarTela();

    if (Sistema::ExecucaoDesenvolvimento())
        edtCodigo->setText(QStringLiteral("1"));
    LblUsuario->clear();
    LblApplication->setText(QStringLiteral("Aplicação: ") + Aplicacao::Nome());
    LblVersao->setText(QStringLiteral("Versão: ") + Sistema::VersaoSistema() + u' ' + plataforma());
    LblServidor->setText(TUsuario::ServerBD());
    for (QLabel *valor : {LblApplication, LblVersao, LblServidor})
        valor->setAccessibleDescription(valor->text());
    Inicializar();
}

TfrmLogin::~TfrmLogin() = default;

void TfrmLogin::montarTela()
{
    setWindowTitle(QStringLiteral("Arvio WMS"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(678, 412);

    auto *marca = new PainelMarca({}, this);
    marca->setFixedWidth(280);

    auto *direito = new QWidget(this);
    direito->setObjectName(QStringLiteral("pnlDireito"));
    direito->setAutoFillBackground(true);
    QPalette branco = direito->palette();
    branco.setColor(QPalette::Window, Qt::white);
    direito->setPalette(branco);

    edtCodigo = new QLineEdit(direito);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setMaxLength(9);
    btnPesquisarUsuario = new QToolButton(direito);
    btnPesquisarUsuario->setObjectName(QStringLiteral("btnPesquisarUsuario"));
    btnPesquisarUsuario->setText(QStringLiteral("..."));
    btnPesquisarUsuario->setAccessibleName(QStringLiteral("Pesquisar usuário"));
    btnPesquisarUsuario->setToolTip(QStringLiteral("Pesquisar usuário"));
    LblUsuario = new QLabel(direito);
    LblUsuario->setObjectName(QStringLiteral("LblUsuario"));
    // Its accessible name is its text, the user found; the description says what it shows.
    LblUsuario->setAccessibleDescription(QStringLiteral("Usuário encontrado"));
    edtSenha = new QLineEdit(direito);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    edtSenha->setMaxLength(255);

    btnAcessar = new BotaoImagem(FiguraAcessar(), QStringLiteral("Acessar"), direito);
    btnAcessar->setObjectName(QStringLiteral("btnAcessar"));
    btnAcessar->setAccessibleName(QStringLiteral("Acessar"));
    btnSair = new BotaoImagem(FiguraSair(), QStringLiteral("Sair"), direito);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAccessibleName(QStringLiteral("Sair"));
    btnOK = new QPushButton(QStringLiteral("OK"), direito);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->hide();
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), direito);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->hide();

    LblApplication = new QLabel(direito);
    LblApplication->setObjectName(QStringLiteral("LblApplication"));
    LblVersao = new QLabel(direito);
    LblVersao->setObjectName(QStringLiteral("LblVersao"));
    LblServidor = new QLabel(direito);
    LblServidor->setObjectName(QStringLiteral("LblServidor"));
    for (QLabel *info : {LblApplication, LblVersao, LblServidor}) {
        QFont pequena = info->font();
        pequena.setPointSizeF(pequena.pointSizeF() * 0.85);
        info->setFont(pequena);
        info->setStyleSheet(QStringLiteral("color: gray"));
    }

    auto *linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(edtCodigo, 1);
    linhaCodigo->addWidget(btnPesquisarUsuario);
    auto *campos = new QFormLayout;
    campos->addRow(rotulo(QStringLiteral("&Código"), edtCodigo, direito), linhaCodigo);
    campos->addRow(QString(), LblUsuario);
    campos->addRow(rotulo(QStringLiteral("&Senha"), edtSenha, direito), edtSenha);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnAcessar);
    botoes->addWidget(btnSair);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);

    auto *colunaDireita = new QVBoxLayout(direito);
    colunaDireita->setContentsMargins(32, 48, 32, 16);
    colunaDireita->addLayout(campos);
    colunaDireita->addSpacing(16);
    colunaDireita->addLayout(botoes);
    colunaDireita->addStretch(1);
    colunaDireita->addWidget(LblApplication);
    colunaDireita->addWidget(LblVersao);
    colunaDireita->addWidget(LblServidor);

    auto *tudo = new QHBoxLayout(this);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->setSpacing(0);
    tudo->addWidget(marca);
    tudo->addWidget(direito, 1);

    edtCodigo->installEventFilter(this);
    edtSenha->installEventFilter(this);
    connect(edtCodigo, &QLineEdit::textChanged, this, &TfrmLogin::codigoEditado);
    connect(btnPesquisarUsuario, &QToolButton::clicked, this,
            [this] { ExecutarMostrandoErro([this] { PesquisarUsuario(); }, this); });
    connect(btnAcessar, &BotaoImagem::acionado, this, &TfrmLogin::acessarClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmLogin::acessarClick);
    connect(btnSair, &BotaoImagem::acionado, this, &QDialog::reject);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmLogin::codigoEditado()
{
    // Another code: the user found for the previous one must not log in with it.
    LblUsuario->clear();
    m_candidato.reset();
}

void TfrmLogin::CarregarUsuario()
{
    try {
        m_candidato = CarregarUsuarioDoCampo(*edtCodigo);
        LblUsuario->setText(m_candidato->Nome);
    } catch (const Erro &e) {
        LogErro(e.mensagem());
    }
}

void TfrmLogin::Confirmar()
{
    try {
        if (!m_candidato) {
            m_candidato = CarregarUsuarioDoCampo(*edtCodigo);
            LblUsuario->setText(m_candidato->Nome);
        }
        m_candidato->ValidarAcesso(m_codigoModulo, edtSenha->text());
        LogInfo(QString(39, u'*'));
        LogInfo(m_candidato->Nome + QStringLiteral(" iniciou a aplicação."));
        notificarBoasVindas();
    } catch (const Erro &e) {
        edtSenha->clear();
        btnAcessar->DefinirColorido(false);
        m_candidato.reset();
        LogErro(e.mensagem());
    }
    // Only a user who passed every check gets here.
    accept();
}

void TfrmLogin::PesquisarUsuario()
{
    TfrmUsuarioPesquisar pesquisa(this);
    if (Mensagens::ExecutarModal(pesquisa) != QDialog::Accepted)
        return;
    edtCodigo->setText(pesquisa.cdsPesquisar().AsString(QStringLiteral("cdUsuario")));
    CarregarUsuario();
}

void TfrmLogin::acessarClick() { ExecutarMostrandoErro([this] { Confirmar(); }, this); }

void TfrmLogin::confirmarComPausa()
{
    if (m_confirmando)
        return;
    m_confirmando = true;
    btnAcessar->DefinirColorido(true);
    QTimer::singleShot(PausaAcessarMs, this, [this] {
        m_confirmando = false;
        acessarClick();
    });
}

void TfrmLogin::notificarBoasVindas() const
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
        return;
    const QString nome = QStringLiteral("Torvan WMS");
    QIcon icone = QApplication::windowIcon();
    if (icone.isNull())
        icone = QIcon(FiguraAcessar());
    auto *bandeja = new QSystemTrayIcon(icone, qApp);
    bandeja->setObjectName(nome);
    bandeja->setToolTip(nome);
    bandeja->show();
    bandeja->showMessage(Aplicacao::Nome() + QStringLiteral("  -  ") + nome,
                         LblUsuario->text() + QStringLiteral("\nSeja Bem Vindo!!!\n") + SiteFabricante(),
                         QSystemTrayIcon::Information, 10000);
    QTimer::singleShot(15000, bandeja, &QObject::deleteLater);
}

bool TfrmLogin::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtCodigo) {
        if (evento->type() == QEvent::KeyPress && TeclaEnter::Eh(static_cast<QKeyEvent *>(evento))) {
            if (!edtCodigo->text().trimmed().isEmpty())
                edtSenha->setFocus();
            return true;
        }
        // Loaded once the focus has moved, so an error box does not open inside the change.
        if (evento->type() == QEvent::FocusOut && !m_candidato && !edtCodigo->text().trimmed().isEmpty())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_candidato && !edtCodigo->text().trimmed().isEmpty())
                        ExecutarMostrandoErro([this] { CarregarUsuario(); }, this);
                },
                Qt::QueuedConnection);
    } else if (objeto == edtSenha) {
        // Enter confirms when it is released; its press must not reach the dialog.
        if (evento->type() == QEvent::KeyPress && TeclaEnter::Eh(static_cast<QKeyEvent *>(evento)))
            return true;
        if (evento->type() == QEvent::KeyRelease && TeclaEnter::Eh(static_cast<QKeyEvent *>(evento))
            && !static_cast<QKeyEvent *>(evento)->isAutoRepeat()) {
            if (!edtCodigo->text().trimmed().isEmpty() && !edtSenha->text().isEmpty())
                confirmarComPausa();
            return true;
        }
    }
    return TfrmPadrao::eventFilter(objeto, evento);
}

void TfrmLogin::showEvent(QShowEvent *evento)
{
    TfrmPadrao::showEvent(evento);
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        QRect area = rect();
        area.moveCenter(tela->availableGeometry().center());
        move(area.topLeft());
    }
    edtCodigo->setFocus();
}

void TfrmLogin::keyPressEvent(QKeyEvent *evento)
{
    // Esc does not leave: only "Sair" does.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    TfrmPadrao::keyPressEvent(evento);
}
