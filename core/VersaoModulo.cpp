#include "VersaoModulo.h"

#include "Erro.h"
#include "Log.h"
#include "TdmPrincipal.h"

void AtualizarVersaoModulo(int pCdModulo, const QString &pVersao)
{
    try {
        Banco::principal().Executar(QStringLiteral("update TbModulo set Versao = :pVersao where CdModulo = :pCdModulo"),
                                                          {{"pVersao", pVersao}, {"pCdModulo", pCdModulo}});
    } catch (const Erro &e) {
        LogErrorRaise(QStringLiteral("Ocorreu um erro ao atualizar o controle de Versão(") + e.mensagem() + u')');
    }
}
