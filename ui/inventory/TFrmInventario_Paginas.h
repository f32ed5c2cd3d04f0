#pragma once

// The pages the workbench embeds. Each page is its own class over ContextoInventario; the
// frame only creates them, places them in the tab area and calls the operations below.
#if __has_include("PaginaContagem.h")
#include "PaginaContagem.h"
#include "PaginaDiario.h"
#else
#include "ContextoInventario.h"
#include <QWidget>
class THistorico;
// Stand-ins until the count entry and daily pages are part of the tree.
class PaginaContagem : public QWidget
{
public:
    PaginaContagem(ContextoInventario &, QWidget *pai) : QWidget(pai) {}
    bool TemPendentes() const { return false; }
    void Salvar() {}
    void Cancelar() {}
    void Limpar() {}
};
class PaginaDiario : public QWidget
{
public:
    PaginaDiario(ContextoInventario &, QWidget *pai) : QWidget(pai) {}
    void AplicarFiltro() {}
    bool ListaAberta() const { return false; }
    void FecharLista() {}
    void Limpar() {}
    void Gravar(THistorico &) {}
    void DefinirStatus(int) {}
};
#endif

#include "PaginaEnderecos.h"
#include "PaginaProdutos.h"

// The search windows the workbench opens.
#include "TFrmHistoricoDivergenciaPesquisar.h"
#include "TFrmInventarioPesquisar.h"
