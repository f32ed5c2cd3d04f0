#pragma once

#include "Mensagens.h"

#include <QList>
#include <QStringList>

#include <functional>

// A scripted presenter for tests: installed for its lifetime, it records every message,
// answers questions, save dialogs and modal dialogs from queues, and never blocks.
//
// Without a scripted answer a question is answered No, a save dialog is cancelled and a
// modal dialog is rejected; each such case is counted in semResposta.
class RoteiroMensagens final : public ApresentadorMensagens
{
public:
    RoteiroMensagens();
    ~RoteiroMensagens() override;
    RoteiroMensagens(const RoteiroMensagens &) = delete;
    RoteiroMensagens &operator=(const RoteiroMensagens &) = delete;

    using RoteiroDialogo = std::function<int(QDialog &)>;

    void ResponderSim() { respostas << true; }
    void ResponderNao() { respostas << false; }
    void EscolherArquivo(const QString &caminho) { arquivos << caminho; }
    // The function drives the dialog (fills fields, clicks buttons) and returns its result.
    void RoteirizarDialogo(RoteiroDialogo roteiro) { dialogos << std::move(roteiro); }

    // Everything shown, questions included, in order.
    QList<MensagemExibida> exibidas;
    QList<PedidoArquivo> pedidosArquivo;
    QList<QUrl> urlsAbertas;
    QStringList classesDialogos; // class names of the modal dialogs run
    QStringList progressos;      // steps of long operations, in order
    int semResposta = 0;

    QList<bool> respostas;
    QStringList arquivos;
    QList<RoteiroDialogo> dialogos;

    // The texts shown, in order.
    QStringList Textos() const;
    const MensagemExibida *Ultima() const { return exibidas.isEmpty() ? nullptr : &exibidas.last(); }
    void Limpar();

    void Mostrar(const MensagemExibida &mensagem, QWidget *pai) override;
    bool Perguntar(const MensagemExibida &mensagem, QWidget *pai) override;
    QString ArquivoParaSalvar(const PedidoArquivo &pedido, QWidget *pai) override;
    int ExecutarModal(QDialog &dialogo) override;
    void AbrirUrl(const QUrl &url) override;
    void MostrarProgresso(const QString &texto) override;
};
