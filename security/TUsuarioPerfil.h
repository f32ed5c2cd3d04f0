#pragma once

#include "ResultSet.h"
#include "TPadrao.h"

#include <memory>

class THistorico;

// A user profile with the modules and functions it grants.
class TUsuarioPerfil : public TPadrao
{
public:
    TUsuarioPerfil();

    int Codigo = 0; // 0: not stored yet
    QString Nome;
    ResultSet Modulos; // every module: Ativo (1 = granted), cdModulo, nmModulo
    ResultSet Funcoes; // every function: Ativo, cdFuncao, nmFuncao

    // Profiles (cdPerfil, nmPerfil) other than profile 0; a blank code or name matches all,
    // the name matches anywhere and without regard to case.
    static ResultSet Pesquisar(const QString &pCodigo, const QString &pNome);
    // Raises "Código do Perfil inválido!" when there is no such profile.
    static std::unique_ptr<TUsuarioPerfil> PegarPerfil(int pCodigo);
    static ResultSet ListarModulos(int pCodigo);
    static ResultSet ListarFuncoes(int pCodigo);
    // The name, or "" when there is no such module / function.
    static QString PegarModulo(int pCodigo);
    static QString PegarFuncao(int pCodigo);

    // Stores the profile (a new code when Codigo is 0) with the marked modules and
    // functions and one history row, in one transaction.
    void Salvar(THistorico &pHistorico);
    // Deletes the profile and its grants; refused while users have the profile.
    static void Excluir(int pCodigo, THistorico &pHistorico);
};
