#include "TfrmAguarde.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPointer<TfrmAguarde> &unica()
{
    static QPointer<TfrmAguarde> janela;
    return janela;
}

const QStringList &passos()
{
    static const QStringList lista{QStringLiteral("A"),       QStringLiteral("AG"),      QStringLiteral("AGU"),
                                   QStringLiteral("AGUA"),    QStringLiteral("AGUAR"),   QStringLiteral("AGUARD"),
                                   QStringLiteral("AGUARDE"), QStringLiteral("AGUARDE...")};
    return lista;
}

}

TfrmAguarde::TfrmAguarde(QWidget *pai) : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAguarde"));
    setWindowTitle(QStringLiteral("Processando..."));
    // The width is fixed; a long step caption wraps and the window grows downwards.
    setFixedWidth(264);
    setMinimumHeight(85);

    auto *figura = new QLabel(this);
    figura->setPixmap(QPixmap(QStringLiteral(":/figuras/ampulheta.png")));
    figura->setAccessibleName(QStringLiteral("Ampulheta"));

    m_lblAguarde = new QLabel(QStringLiteral("Aguarde..."), this);
    m_lblAguarde->setObjectName(QStringLiteral("lblAguarde"));
    QFont grande = m_lblAguarde->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 6);
    m_lblAguarde->setFont(grande);
    m_lblAguarde->setStyleSheet(QStringLiteral("color: navy;"));

    LblMsg = new QLabel(this);
    LblMsg->setObjectName(QStringLiteral("LblMsg"));
    QFont negrito = LblMsg->font();
    negrito.setBold(true);
    LblMsg->setFont(negrito);
    LblMsg->setStyleSheet(QStringLiteral("color: red;"));
    LblMsg->setWordWrap(true);
    LblMsg->setVisible(false);

    auto *textos = new QVBoxLayout;
    textos->addWidget(m_lblAguarde);
    textos->addWidget(LblMsg);
    auto *linha = new QHBoxLayout(this);
    linha->addWidget(figura);
    linha->addLayout(textos, 1);

    m_timer = new QTimer(this);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, [this] {
        Animar();
        QCoreApplication::processEvents();
    });
}

void TfrmAguarde::Animar()
{
    m_lblAguarde->setText(passos().at(m_contador - 1));
    m_contador = m_contador % static_cast<int>(passos().size()) + 1;
}

QString TfrmAguarde::TextoAnimacao() const { return m_lblAguarde->text(); }
QString TfrmAguarde::Mensagem() const { return LblMsg->text(); }
bool TfrmAguarde::MensagemVisivel() const { return !LblMsg->isHidden(); }

TfrmAguarde *TfrmAguarde::Atual() { return unica(); }

void TfrmAguarde::MostrarAguarde()
{
    if (unica())
        return;
    // Without a parent: disabling the other windows must not disable this one.
    auto *janela = new TfrmAguarde(nullptr);
    for (QWidget *outra : QApplication::topLevelWidgets()) {
        if (outra != janela && outra->isVisible() && outra->isEnabled()) {
            outra->setEnabled(false);
            janela->vgWindowList << outra;
        }
    }
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        janela->move(tela->availableGeometry().center() - janela->rect().center());
    unica() = janela;
    janela->show();
    janela->m_timer->start();
    QCoreApplication::processEvents();
}

void TfrmAguarde::MensagemAguarde(const QString &texto)
{
    if (!unica())
        return;
    unica()->LblMsg->setText(texto);
    unica()->LblMsg->setVisible(true);
    unica()->adjustSize();
    QCoreApplication::processEvents();
}

void TfrmAguarde::FecharAguarde()
{
    TfrmAguarde *janela = unica();
    if (!janela)
        return;
    for (const QPointer<QWidget> &outra : std::as_const(janela->vgWindowList))
        if (outra)
            outra->setEnabled(true);
    unica() = nullptr;
    janela->m_timer->stop();
    delete janela;
}
