#include "TUsuarioStatus.h"

#include "TdmPrincipal.h"

TUsuarioStatus::TUsuarioStatus()
    : TPadrao(QStringLiteral("TUsuarioStatus"))
{
}

ResultSet TUsuarioStatus::ListarStatus()
{
    return Banco::principal().Abrir(
        QStringLiteral("select cdUsuarioStatus, nmUsuarioStatus from tbUsuarioStatus"));
}
