#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QTimer;

// The wait window shown during long operations: "Aguarde..." animated every 500 ms and an
// optional message. One at a time; while it is shown every other window is disabled.
class TfrmAguarde : public QDialog
{
    Q_OBJECT

public:
    static void MostrarAguarde();
    static void MensagemAguarde(const QString &texto);
    static void FecharAguarde();
    static TfrmAguarde *Atual();

    // The animation's next step (the timer calls it every 500 ms).
    void Animar();
    QString TextoAnimacao() const;
    QString Mensagem() const;
    bool MensagemVisivel() const;

private:
    explicit TfrmAguarde(QWidget *pai = nullptr);

    QLabel *m_lblAguarde;
    QLabel *LblMsg;
    QTimer *m_timer;
    int m_contador = 1;
    QList<QPointer<QWidget>> vgWindowList;
};

// Shows the wait window for its lifetime, closing it also on the error path.
class Aguarde
{
public:
    Aguarde() { TfrmAguarde::MostrarAguarde(); }
    ~Aguarde() { TfrmAguarde::FecharAguarde(); }
    Aguarde(const Aguarde &) = delete;
    Aguarde &operator=(const Aguarde &) = delete;
    void Mensagem(const QString &texto) { TfrmAguarde::MensagemAguarde(texto); }
};
