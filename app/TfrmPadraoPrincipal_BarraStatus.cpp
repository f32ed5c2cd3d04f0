// The main window's status bar: version, server, user and clock.
#include "TfrmPadraoPrincipal.h"

#include <QDateTime>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

void TfrmPadraoPrincipal::criarBarraStatus()
{
    const int larguras[4] = {150, 400, 0, 120};
    const char *nomes[4] = {"pnlVersao", "pnlServidor", "pnlUsuario", "pnlRelogio"};
    const char *descricoes[4] = {"Versão do sistema", "Servidor e banco de dados", "Usuário conectado", "Data e hora"};
    for (int i = 0; i < 4; ++i) {
        auto *painel = new QLabel(statusBar());
        painel->setObjectName(QString::fromLatin1(nomes[i]));
        painel->setAccessibleDescription(QString::fromUtf8(descricoes[i]));
        painel->setFrameShape(QFrame::StyledPanel);
        painel->setContentsMargins(4, 0, 4, 0);
        if (larguras[i] > 0)
            painel->setFixedWidth(larguras[i]);
        statusBar()->addWidget(painel, larguras[i] > 0 ? 0 : 1);
        m_paineis[i] = painel;
    }
    // The clock as wide as its longest text in the panel's own font, margins and frame included.
    m_paineis[3]->setFixedWidth(m_paineis[3]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00h")) + 24);
    statusBar()->setSizeGripEnabled(false);
    m_relogio = new QTimer(this);
    m_relogio->setInterval(1000);
    connect(m_relogio, &QTimer::timeout, this, &TfrmPadraoPrincipal::atualizarRelogio);
    m_relogio->start();
    atualizarRelogio();
}

void TfrmPadraoPrincipal::atualizarRelogio()
{
    m_paineis[3]->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")) + u'h');
}

QString TfrmPadraoPrincipal::TextoPainel(int painel) const { return painel >= 0 && painel < 4 ? m_paineis[painel]->text() : QString(); }
