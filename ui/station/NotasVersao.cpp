/*
 * Holds the release notes as one fixed list, newest first, where each entry has a version, its
 * release date as text and its numbered notes. The notes dialog fills its version list in this
 * order and finds entries by the same index, so the two orders must agree.
 */
#include "NotasVersao.h"

const QList<NotaVersao> &NotasVersao()
{
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so the returned reference stays valid for every caller; items within an entry are separated
    // by "\n" and show one per line.
    static const QList<NotaVersao> notas{
        {QStringLiteral("3.0.2.1"), QStringLiteral("27/04/2021"),
         QStringLiteral("1 - Novidade: Inventário Diário - CheckList de produtos ou endereços sem estoque "
                        "(criação, finalização e análise).")},
        {QStringLiteral("3.0.2.0"), QStringLiteral("11/01/2021"),
         QStringLiteral("1 - Novidade: Inventário Diário gerado a partir das faltas ocorridas durante a produção, com "
                        "CheckList opcional que pode ser transformado em inventário.\n"
                        "2 - Melhoria: Chaves de identidade em três tabelas para evitar conflitos de chave.")},
        {QStringLiteral("1.3.1.0"), QStringLiteral("00/05/2020"),
         QStringLiteral("1 - Melhoria: Endereços bloqueados ou que já estão em inventários abertos são retirados da "
                        "lista de endereços disponíveis.")},
        {QStringLiteral("1.3.0.2"), QStringLiteral("15/03/2020"),
         QStringLiteral("1 - Correção: Filtro de produto do relatório de inventário.\n"
                        "2 - Melhoria: Um endereço não pode ser incluído em mais de um inventário geográfico iniciado.")},
        {QStringLiteral("1.3.0.1"), QStringLiteral("09/09/2019"),
         QStringLiteral("1 - Melhoria: Pesquisa de produto do relatório de inventário pelo código interno ou pelo "
                        "código de barras.\n"
                        "2 - Novidade: Item de menu \"Notas da Versão\".")},
        {QStringLiteral("1.3.0.0"), QStringLiteral("08/02/2019"),
         QStringLiteral("1 - Melhoria: Opções de exportação do relatório de estoque por produto e da lista de endereços.")},
        {QStringLiteral("1.2.0.1"), QStringLiteral("08/02/2019"),
         QStringLiteral("1 - Melhoria: Opções do menu de contexto.")},
    };
    // Returned as a const reference, so callers read the shared list and cannot change it.
    return notas;
}
