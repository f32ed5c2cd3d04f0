#pragma once

#include <QString>

// Stored codes of inventories and check-lists and the captions every list shows for them.
namespace InventarioCodigos {

// Inventario.TipoInventario
enum TipoInventario { TipoGeral = 0, TipoPrioritario = 1, TipoGeografico = 2, TipoDiario = 3 };
// Whether an inventory of this kind takes its scope by products (prioritised and daily
// inventories) rather than by addresses.
constexpr bool EscopoDeProduto(int tipo)
{
    return tipo == TipoPrioritario || tipo == TipoDiario;
}
// Inventario.Status
enum StatusInventario { StatusAberto = 0, StatusEmContagem = 1, StatusFinalizado = 2, StatusCancelado = 3 };
// InventarioItem.Status (0 = no item row yet)
enum StatusItem { ItemNaoContado = 0, ItemDivergente = 1, ItemFechado = 2 };

// A statement with the codes above named instead of written as numbers: "{EmContagem}",
// "{Fechado}", "{Geografico}"... become the enum's value. The numbers live in the enums
// only. A name that is not one is a fault of the statement's author (Erro).
QString Sql(const QString &texto);

// "Geral", "Prioritário", "Geográfico", "Diário"; "ERRO" for any other code.
QString DescricaoTipo(int codigo);
// Caption of lists and the search window: "Ativo", "Inicializado", "Finalizado", "Cancelado".
QString DescricaoStatusLista(int codigo);
// Caption of the workbench and the summary report: "Aberto", "Em Contagem", "Finalizado",
// "Cancelado"; "Não Definido" for any other code.
QString DescricaoStatusBancada(int codigo);

// Check-lists (TbEstoqueCheckList): kind 'P' / 'G' and status 0..3.
QString DescricaoTipoCheckList(const QString &tipo);          // "Prioritário" / "Geográfico"
QString DescricaoStatusCheckList(int codigo);                 // "Aberto", "Conferindo", ...
QString DescricaoStatusCheckListConsulta(int codigo);         // "Aberto", "Em Conferência", ...

// "(case when <expr> = 0 then '...' ... end)": the captions inside a statement, built from
// the fixed captions above (never from data).
QString CaseTipo(const QString &expressao, const QString &senao = QString());
QString CaseStatusLista(const QString &expressao, const QString &senao = QString());
QString CaseStatusBancada(const QString &expressao, const QString &senao = QString());

}
