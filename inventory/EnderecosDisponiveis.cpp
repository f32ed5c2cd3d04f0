#include "EnderecosDisponiveis.h"

#include <QtGlobal>

ResultSet EnderecosDisponiveis(const QDate &pData, FiltroEnderecoResumida::Paridade pParidade, int pNivelInicial,
                               int pNivelFinal)
{
    using F = FiltroEnderecoResumida;
    F filtro;
    filtro.data = pData;
    filtro.exclusao = pParidade == F::Paridade::Todos ? F::Exclusao::NaoCancelados : F::Exclusao::EmContagem;
    if (pParidade != F::Paridade::Todos && pNivelInicial > 0) {
        filtro.paridade = pParidade;
        filtro.nivelInicial = pNivelInicial;
        filtro.nivelFinal = qMax(pNivelInicial, pNivelFinal);
    }
    return TEndereco::ListarEnderecoResumida(filtro, false);
}
