/*
 * Holds the pallet and picking masks and applies them through TEndereco::FormatarEndereco. Ler
 * fetches both parameters once, so many rows can be formatted without reading them again.
 * AdicionarEndereco attaches a calculated field to a result set. The field keeps its own copy of
 * the masks and the column positions, and formats each row from its Localizacao and Tipo.
 */
#include "MascarasEndereco.h"

#include "ResultSet.h"

#include "TEndereco.h"
#include "TEnderecoTipo.h"
#include "TParametro.h"

MascarasEndereco MascarasEndereco::Ler()
{
    return MascarasEndereco(TParametro::PegarParametro(QStringLiteral("endMascaraPallet")),
                            TParametro::PegarParametro(QStringLiteral("endMascaraPicking")));
}

MascarasEndereco::MascarasEndereco(QString pPallet, QString pPicking)
    : FPallet(std::move(pPallet))
    , FPicking(std::move(pPicking))
{
}

QString MascarasEndereco::Formatar(const QString &pEndereco, const QString &pNomeTipo) const
{
    // The type name is trimmed and compared case-insensitively, so " pallet " takes the pallet
    // mask. Any other name, blank included, takes the picking mask.
    const bool pallet = pNomeTipo.trimmed().compare(QStringLiteral("Pallet"), Qt::CaseInsensitive) == 0;
    return TEndereco::FormatarEndereco(pEndereco, pallet ? FPallet : FPicking);
}

QString MascarasEndereco::FormatarPorCodigoTipo(const QString &pEndereco, int pCodigoTipo) const
{
    // Only the TEnderecoTipo::Pallet code selects the pallet mask.
    return TEndereco::FormatarEndereco(pEndereco, pCodigoTipo == TEnderecoTipo::Pallet ? FPallet : FPicking);
}

void MascarasEndereco::AdicionarEndereco(ResultSet &pDados, const QString &pCampo) const
{
    // The column positions are resolved once here, not for every row.
    const int localizacao = pDados.IndiceCampo(QStringLiteral("Localizacao"));
    const int tipo = pDados.IndiceCampo(QStringLiteral("Tipo"));
    // The lambda captures a copy of the masks, so the field still works after this object is gone.
    pDados.AdicionarCalculado(pCampo, TipoCampo::Texto, [mascaras = *this, localizacao, tipo](const ResultSet &r) {
        return QVariant(mascaras.Formatar(r.Valor(localizacao).toString(), r.Valor(tipo).toString()));
    });
}
