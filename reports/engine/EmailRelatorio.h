#pragma once

#include <QString>
#include <QStringList>

// The mail account a report is sent through.
struct ContaEmail
{
    QString servidor;
    int porta = 25;
    QString remetente;
    QString usuario;             // login; empty: no authentication
    QString senha;
    QStringList destinatarios;
    int tempoLimite = 60;        // seconds

    // The warehouse's account: intSMTPServidor, intSMTPPorta, intSMTPUsuario (sender and
    // login) and intSMTPSenha (unscrambled) from the system parameters, recipients from the
    // e-mail recipients list; then what this station remembered (LembrarNaEstacao) wins.
    static ContaEmail DoSistema();
    // Remembers server, port, sender, login and recipients in the station's configuration
    // file (never the password).
    void LembrarNaEstacao() const;
};

// The body line of every report e-mail.
QString CorpoEmailRelatorio();

// Sends one message with the file attached over SMTP (libcurl), STARTTLS when the server
// offers it. Throws Erro "Falha ao enviar o e-mail: <reason>" when the server cannot be
// reached, refuses the sender, a recipient or the login, or times out.
void EnviarEmail(const ContaEmail &conta, const QString &assunto, const QString &corpo, const QString &anexo);
