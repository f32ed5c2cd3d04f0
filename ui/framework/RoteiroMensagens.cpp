#include "RoteiroMensagens.h"

#include <QDialog>

RoteiroMensagens::RoteiroMensagens() { Mensagens::DefinirApresentador(this); }

RoteiroMensagens::~RoteiroMensagens()
{
    if (&Mensagens::Apresentador() == this)
        Mensagens::DefinirApresentador(nullptr);
}

QStringList RoteiroMensagens::Textos() const
{
    QStringList textos;
    for (const MensagemExibida &m : exibidas)
        textos << m.texto;
    return textos;
}

void RoteiroMensagens::Limpar()
{
    exibidas.clear();
    pedidosArquivo.clear();
    urlsAbertas.clear();
    classesDialogos.clear();
    progressos.clear();
    semResposta = 0;
}

void RoteiroMensagens::Mostrar(const MensagemExibida &mensagem, QWidget *) { exibidas << mensagem; }

bool RoteiroMensagens::Perguntar(const MensagemExibida &mensagem, QWidget *)
{
    exibidas << mensagem;
    if (respostas.isEmpty()) {
        ++semResposta;
        return false;
    }
    return respostas.takeFirst();
}

QString RoteiroMensagens::ArquivoParaSalvar(const PedidoArquivo &pedido, QWidget *)
{
    pedidosArquivo << pedido;
    if (arquivos.isEmpty()) {
        ++semResposta;
        return QString();
    }
    return arquivos.takeFirst();
}

int RoteiroMensagens::ExecutarModal(QDialog &dialogo)
{
    classesDialogos << QString::fromLatin1(dialogo.metaObject()->className());
    if (dialogos.isEmpty()) {
        ++semResposta;
        dialogo.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    const RoteiroDialogo roteiro = dialogos.takeFirst();
    return roteiro(dialogo);
}

void RoteiroMensagens::AbrirUrl(const QUrl &url) { urlsAbertas << url; }

void RoteiroMensagens::MostrarProgresso(const QString &texto) { progressos << texto; }
