#include "VersaoModulo.h"

#include "Erro.h"
#include "Log.h"
#include "TdmPrincipal.h"

void AtualizarVersaoModulo(int pCdModulo, const QString &pVersao)
{
    try {
        Conexao &conexao = TdmPrincipal::Instancia().cntPrincipal();
        conexao.Executar(QStringLiteral("Update TbModulo Set Versao = :pVersao Where CdModulo = :pCdModulo"),
                         {{"pVersao", pVersao}, {"pCdModulo", pCdModulo}});
        conexao.Abrir(QStringLiteral("select Versao From TbModulo Where CdModulo = :pCdModulo"), {{"pCdModulo", pCdModulo}});
    } catch (const Erro &e) {
        LogErrorRaise(QStringLiteral("Ocorreu um erro ao atualizar o controle de Versão(") + e.mensagem() + u')');
    }
}
