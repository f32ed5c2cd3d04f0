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

#if __has_include("PaginaProdutos.h")
#include "PaginaProdutos.h"
#include "PaginaEnderecos.h"
#else
#include "ContextoInventario.h"
#include <QList>
#include <QStringList>
#include <QWidget>
class PaginaProdutos : public QWidget
{
public:
    PaginaProdutos(ContextoInventario &, QWidget *pai) : QWidget(pai) {}
    void Carregar(int) { m_aberta = true; }
    void Fechar() { m_aberta = false; }
    bool Aberta() const { return m_aberta; }
    QList<qint64> Produtos() const { return {}; }
    void DefinirStatus(int) {}
private:
    bool m_aberta = false;
};
class PaginaEnderecos : public QWidget
{
    Q_OBJECT
public:
    PaginaEnderecos(ContextoInventario &, QWidget *pai) : QWidget(pai) {}
    void Carregar(int) { m_aberta = true; }
    void ListarEnderecosDisponiveis() {}
    void Fechar() { m_aberta = false; }
    bool Aberta() const { return m_aberta; }
    QStringList Enderecos() const { return {}; }
    bool EnderecoNoEscopo(const QString &) const { return false; }
    void DefinirStatus(int) {}
    void DefinirNiveis(int) {}
Q_SIGNALS:
    void enderecosRemovidos();
private:
    bool m_aberta = false;
};
#endif

// The search windows the workbench opens.
#include "TFrmHistoricoDivergenciaPesquisar.h"
#include "TFrmInventarioPesquisar.h"
