#pragma once

// Fakes shared by the workbench page tests: the window a page talks to (the inventory shown,
// its items read as the workbench reads them, the user, the dates) and a standard window
// that holds one page, so that Enter moves on as in the workbench.
#include "ContextoInventario.h"
#include "Erro.h"
#include "ResultSet.h"
#include "TInventario.h"
#include "TfrmPadrao.h"

#include <QStringList>
#include <QVBoxLayout>

class ContextoInventarioTeste final : public ContextoInventario
{
public:
    TTipoInventario modo = Contagem;
    int codigo = 0;
    int tipo = 0;
    int status = 0;
    QString usuario = QStringLiteral("ana");
    int codigoUsuario = 1;
    QDate dataInicial = QDate::currentDate();
    QDate dataFinal = QDate::currentDate();
    ResultSet::Filtro exibir; // the "Exibir" filter; empty = "Todos"
    ResultSet itens;
    QStringList textosStatus; // every status text set, in order
    int recargas = 0;         // AtualizarItens calls
    int releituras = 0;       // RelerInventario calls

    // Shows an inventory: its code, kind and status, and its items read.
    void Mostrar(int pCodigo, int pTipo, int pStatus)
    {
        codigo = pCodigo;
        tipo = pTipo;
        status = pStatus;
        AtualizarItens();
        recargas = 0;
    }

    TTipoInventario Modo() const override { return modo; }
    int CodigoInventario() const override { return codigo; }
    int TipoInventario() const override { return tipo; }
    int StatusInventario() const override { return status; }
    ResultSet &Itens() override { return itens; }
    void FiltroItensAtivo(bool ativo) override { itens.SetFiltro(ativo ? exibir : ResultSet::Filtro()); }
    void AtualizarItens() override
    {
        ++recargas;
        itens = tipo == 1 || tipo == 3 ? TInventario::PegarItensProduto(codigo) : TInventario::PegarItensEndereco(codigo);
        itens.SetFiltro(exibir);
    }
    // The status as stored now, and the items.
    void RelerInventario() override
    {
        ++releituras;
        if (const auto lido = TInventario::PegarInventario(codigo))
            status = lido->Status;
        AtualizarItens();
    }
    bool EnderecoNoEscopo(const QString &localizacao) const override
    {
        ResultSet escopo = TInventario::PegarEnderecoInventario(codigo);
        return escopo.Locate({QStringLiteral("Localizacao")}, {localizacao});
    }
    QString NomeUsuario() const override { return usuario; }
    int CodigoUsuario() const override { return codigoUsuario; }
    // The mask chosen shows in the text.
    QString FormatarEndereco(const QString &localizacao, bool pallet) const override
    {
        return (pallet ? QStringLiteral("PAL ") : QStringLiteral("PIC ")) + localizacao;
    }
    QDate DataInicial() const override { return dataInicial; }
    QDate DataFinal() const override { return dataFinal; }
    void DefinirTextoStatus(const QString &texto) override { textosStatus << texto; }
    [[noreturn]] void LancarErro(const QString &texto) const override { throw Erro(QStringLiteral("[TFrmInventario] ") + texto); }
};

// A standard window holding one page.
class JanelaPaginaTeste final : public TfrmPadrao
{
public:
    JanelaPaginaTeste() : TfrmPadrao(nullptr, Apresentacao::Modal) { new QVBoxLayout(this); }

    template <typename Pagina>
    Pagina *Hospedar(Pagina *pagina)
    {
        layout()->addWidget(pagina);
        return pagina;
    }
};
