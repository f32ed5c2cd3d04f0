#pragma once

#include "ResultSet.h"

#include <QStringList>

class THistorico;

// Database maintenance of the inventory module: the stuck sessions of this database and
// ending one, the divergence-reason column of InventarioContagemFinal, and the script
// runner. Messages carry the "[TInventario] " prefix of the inventory domain.
class ManutencaoBanco
{
public:
    // spid, BancoDados, HoraLogin, TransacoesAbertas, Usuario, EstacaoTrabalho, Aplicacao,
    // Status, Comando: the other sessions of this database that are stuck (idle inside an
    // open transaction, or waiting for a lock). Empty on the embedded database.
    static ResultSet AnaliseBancoDados();
    // Ends one session of this database; refuses this station's own sessions, sessions of
    // other databases and the embedded database ("Não foi possível matar o processo. ...").
    static void KillProc(int pIdProcesso);
    // Tipo <> 0 adds InventarioContagemFinal.CdHistorico, 0 drops it.
    static void MudarStructure(int Tipo);
    // Runs the lines as one script in one transaction with the history record; nothing
    // stays applied when it fails ("Ocorreu um ERRO: (<message>)").
    static void ExecutarScript(const QStringList &vSql, THistorico &pHistorico);

    static QString MensagemSemProcessos();
};
