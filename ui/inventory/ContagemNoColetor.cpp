#include "ContagemNoColetor.h"

#include "ConfiguracaoColetor.h"
#include "Erro.h"
#include "Mensagens.h"
#include "PastaPrograma.h"
#include "QrCodeColetor.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString Mensagem = QStringLiteral("Realize a Contagem no Módulo Coletor...");
}

bool ColetorConfigurado() { return ConfiguracaoColetor::Configurado(PastaPrograma::arquivoConfiguracao()); }

void MostrarContagemNoColetor(QWidget *pai)
{
    const QString ini = PastaPrograma::arquivoConfiguracao();
    if (!ColetorConfigurado()) {
        Mensagens::Informacao(Mensagem, QString(), pai);
        return;
    }
    QString endereco;
    try {
        const ConfiguracaoColetor c = ConfiguracaoColetor::Ler(ini, PastaPrograma::caminho());
        endereco = c.EnderecoAcesso(c.porta);
    } catch (const Erro &e) {
        Mensagens::Informacao(Mensagem + u'\n' + e.mensagem(), QString(), pai);
        return;
    }

    QDialog janela(pai);
    janela.setObjectName(QStringLiteral("frmContagemColetor"));
    janela.setWindowTitle(QStringLiteral("Contagem"));
    auto *layout = new QVBoxLayout(&janela);
    auto *texto = new QLabel(Mensagem, &janela);
    texto->setObjectName(QStringLiteral("lblMensagem"));
    layout->addWidget(texto);
    auto *rotulo = new QLabel(QStringLiteral("Abra no celular ou coletor:"), &janela);
    layout->addWidget(rotulo);
    auto *lblEndereco = new QLabel(endereco, &janela);
    lblEndereco->setObjectName(QStringLiteral("lblEnderecoColetor"));
    lblEndereco->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblEndereco->setAccessibleName(rotulo->text());
    lblEndereco->setAccessibleDescription(endereco);
    QFont grande = lblEndereco->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    grande.setBold(true);
    lblEndereco->setFont(grande);
    layout->addWidget(lblEndereco);
    auto *qr = new QrCodeColetor(endereco, &janela);
    qr->setObjectName(QStringLiteral("qrColetor"));
    layout->addWidget(qr, 1, Qt::AlignHCenter);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok, &janela);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &janela, &QDialog::accept);
    layout->addWidget(botoes);
    Mensagens::ExecutarModal(janela);
}
