#pragma once

class Conexao;

// The versions of the shared schema this program builds, recorded in tbVersaoEsquema (one
// row). Each version adds what its name says; the program asks the recorded version
// instead of looking for the objects themselves.
namespace VersaoEsquema {

enum : int {
    Nenhuma = 0,       // no schema, or one from before versions were recorded
    Inicial = 1,       // the shared tables and rules, before the counting web service
    Coletor = 2,       // the counting web service's sessions and stored batches
    EspelhoAdiado = 3, // PostgreSQL: the stock rule mirrors a whole finish at once
    FalhasDeLogin = 4, // the collector's failed logins, shared by its processes
    Atual = FalhasDeLogin
};

// The recorded version, or Nenhuma when the database records none.
int Ler(Conexao &conexao);

}
