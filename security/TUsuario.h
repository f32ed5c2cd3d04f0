#pragma once

#include "ResultSet.h"
#include "TPadrao.h"
#include "TUsuarioPerfil.h"
#include "TUsuarioStatus.h"

#include <QDateTime>

#include <memory>

class THistorico;

// A user of the warehouse system: code, name, password (plain in memory, scrambled in
// tbUsuario.Senha), profile, status and the list of functions the user may use.
class TUsuario : public TPadrao
{
public:
    static constexpr const char *SenhaPadrao = "794";
    // The password change passes the stored form as a text of this size.
    static constexpr int TamanhoMaximoSenha = 20;

    TUsuario();

    int Codigo = 0; // 0: not stored yet
    QString Nome;
    QString Senha;
    TUsuarioStatus Status;
    ResultSet Funcoes; // cdFuncao, nmFuncao: the profile's functions and the user's extras

    TUsuarioPerfil *Perfil() const { return FPerfil.get(); }
    void SetPerfil(std::unique_ptr<TUsuarioPerfil> perfil) { FPerfil = std::move(perfil); }

    bool TemFuncao(int pCdFuncao) const;
    bool UsaSenhaPadrao() const { return Senha == QLatin1String(SenhaPadrao); }

    // --- class operations
    // Users with profile and status; a blank code or name matches all. The code compares as
    // text ("12" finds user 12 only), the name anywhere in the name, without regard to case.
    static ResultSet Pesquisar(const QString &pCodigo, const QString &pNome);
    // A new user with profile, status and function list; "Usuário não encontrado!" when the
    // code has no user.
    static std::unique_ptr<TUsuario> PegarUsuario(int pCodigo);
    static void AlterarSenha(int pCodigo, const QString &pNovaSenha);
    static bool ValidarAcessoUserFunction(const TUsuario &ObjUsuario, int pCdFuncao);
    // Whether the profile itself grants the function (user extras are not considered).
    static bool ValidarFuncao(int pCdUsuarioPerfil, int pCdFuncao);
    static void Excluir(int pCodigo, THistorico &pHistorico);
    // User / profile / module / function list of the profiles' rights; 0 means any.
    static ResultSet RelUSuarioFuncao(int vUsuario, int vPerfil, int vModulo, int vFuncao);
    // "Servidor: " + server / database, then the server's own description.
    static QString ServerBD();

    // --- instance operations
    // Raises "Senha inválida!", the inactive-user or the module-refused message.
    void ValidarAcesso(int pCodigoModulo, const QString &pSenha) const;
    // Stores the user (a new one gets the next code and the default password) with its
    // marked extra modules and functions and one history row, in one transaction.
    void Salvar(const ResultSet &pModulosExtras, const ResultSet &pFuncoesExtras, THistorico &pHistorico);
    // Functions / modules the profile does not grant, Ativo = 1 where this user has them.
    ResultSet ListarFuncoesExtras(int pCodigoPerfil) const;
    ResultSet ListarModulosExtras(int pCodigoPerfil) const;
    // Boxes this user handled at exactly this second (closed boxes / fractioned boxes).
    ResultSet RelatorioCaixasFechadas(const QDateTime &pDataHora) const;
    ResultSet RelatorioCaixasFracionadas(const QDateTime &pDataHora) const;

private:
    std::unique_ptr<TUsuarioPerfil> FPerfil;
};

// Server name + " / " + database name of the open main connection.
QString ServidorEBanco();
