#pragma once

// What the workbench suites share: the small warehouse of the inventory suites with the
// system parameters, a logged-in user, the scripted messages and a report service that
// records what was asked of it.
#include "../inventory/tst_inventario_armazem.h"
#include "../ui/ApoioJanelas.h"

#include "ContextoPrincipal.h"
#include "Mensagens.h"
#include "RoteiroMensagens.h"
#include "ServicoRelatorios.h"
#include "TFrmConferenciaFinalizacao.h"
#include "TFrmInventario.h"
#include "TUsuarioPerfil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

namespace Bancada {

using Relatorio = ServicoRelatorios::RelatorioInventario;

class RelatoriosFalsos final : public ServicoRelatorios
{
public:
    RelatoriosFalsos() { ServicoRelatorios::Definir(this); }
    ~RelatoriosFalsos() override { ServicoRelatorios::Definir(nullptr); }
    void EmitirHistoricoDivergencia(QWidget *) override { ++listasDeMotivos; }
    void EmitirPlanilhaContagem(int pCodInventario, ResultSet pItens, QWidget *) override
    {
        pedidos.append({RelatorioInventario::PlanilhaContagem, pCodInventario});
        linhasPlanilha = pItens.RecordCount();
    }
    int linhasPlanilha = -1;
    int listasDeMotivos = 0;
    void EmitirInventario(RelatorioInventario pRelatorio, int pCodInventario, QWidget *) override
    {
        pedidos.append({pRelatorio, pCodInventario});
    }
    QList<QPair<RelatorioInventario, int>> pedidos;
};

class ContextoBancada final : public ContextoPrincipal
{
public:
    std::shared_ptr<TUsuario> usuario;
    TTipoInventario tipo = Geral;
    std::shared_ptr<TUsuario> Usuario() const override { return usuario; }
    std::shared_ptr<TImpressora> Impressora() const override { return nullptr; }
    QString NomeComputador() const override { return QStringLiteral("ESTACAO-TESTE"); }
    QString Path() const override { return QString(); }
    TTipoInventario TipoInventario() const override { return tipo; }
    void HabilitarAtalhos() override {}
};

inline void parametro(const QString &nome, const QString &valor)
{
    Conexao &c = Armazem::cnt();
    if (c.ExecutarContando(QStringLiteral("update tbParametro set vlParametro = :v where nmParametro = :n"), {{"v", valor}, {"n", nome}}) == 0)
        c.Executar(QStringLiteral("insert into tbParametro (cdParametro, nmParametro, vlParametro)"
                                  " select coalesce(max(cdParametro), 0) + 1, :n, :v from tbParametro"),
                   {{"n", nome}, {"v", valor}});
}

inline std::shared_ptr<TUsuario> usuario(const QList<int> &funcoes, const QString &perfil = QStringLiteral("ADMINISTRADOR"))
{
    std::shared_ptr<TUsuario> u = ApoioJanelas::usuario(1, QStringLiteral("ana"), funcoes);
    auto p = std::make_unique<TUsuarioPerfil>();
    p->Codigo = 1;
    p->Nome = perfil;
    u->SetPerfil(std::move(p));
    return u;
}

// The environment of one test: database, user (functions 67, 69, 73), messages, reports.
struct Ambiente : Armazem::AmbienteArmazem
{
    Ambiente()
    {
        parametro(QStringLiteral("endMascaraPallet"), QStringLiteral("L.99.99.99;0;_"));
        parametro(QStringLiteral("endMascaraPicking"), QStringLiteral("L-99-99-99;0;_"));
        parametro(QStringLiteral("ExMotivoDivergência"), QStringLiteral("1"));
        parametro(QStringLiteral("invBloquearInventario"), QStringLiteral("0"));
        parametro(QStringLiteral("invInicioBloqueioInventario"), QStringLiteral("12:00"));
        parametro(QStringLiteral("invFimBloqueioInventario"), QStringLiteral("13:00"));
        contexto.usuario = usuario({67, 68, 69, 73});
    }
    ContextoBancada contexto;
    RoteiroMensagens roteiro;
    RelatoriosFalsos relatorios;
};

using ApoioJanelas::filho;

// Runs a standard action as the shortcut bar does (errors shown in the error box).
inline void atalho(TFrmInventario &janela, TAtalhos a)
{
    ExecutarMostrandoErro([&] { janela.ExecutarAtalho(a); }, &janela);
}

// Types a code into "Código" and leaves the box.
inline void abrir(TFrmInventario &janela, const QString &codigo)
{
    auto *edt = filho<QLineEdit>(janela, QStringLiteral("EdtCodInventario"));
    edt->setText(codigo);
    edt->setModified(true);
    Q_EMIT edt->editingFinished();
}

inline QStringList paginasVisiveis(TFrmInventario &janela)
{
    auto *pgc = filho<QTabWidget>(janela, QStringLiteral("PgcInventario"));
    QStringList r;
    for (int i = 0; i < pgc->count(); ++i)
        if (pgc->isTabVisible(i))
            r << pgc->tabText(i).remove(u'&');
    return r;
}

inline void contar(int inventario, const QList<ContagemPendente> &contagens)
{
    TInventario::SalvarContagens(inventario, std::vector<ContagemPendente>(contagens.begin(), contagens.end()),
                                 QStringLiteral("ana"));
}

inline ContagemPendente contagem(qint64 produto, const QString &endereco, const QString &lote, int quantidade, int estoque = 0)
{
    return ContagemPendente{produto, endereco, lote, QDate(), QDate(), estoque, quantidade};
}

// The blockers a "Conferência para finalizar" lists, as "caption|quantity".
inline QStringList bloqueios(const TFrmConferenciaFinalizacao &painel)
{
    QStringList r;
    for (const BloqueioFinalizacao &b : painel.Bloqueios())
        r << b.Descricao + u'|' + (b.Quantidade > 0 ? QString::number(b.Quantidade) : QString());
    return r;
}

// Scripts the next "Conferência para finalizar": copies its blockers to *pVistos, runs
// pAcao on it (choosing a blocker, resolving positions...) and answers as the panel was left.
inline void conferir(RoteiroMensagens &roteiro, QStringList *pVistos,
                     std::function<void(TFrmConferenciaFinalizacao &)> pAcao = {})
{
    roteiro.RoteirizarDialogo([=](QDialog &d) {
        auto *painel = qobject_cast<TFrmConferenciaFinalizacao *>(&d);
        if (!painel)
            return int(QDialog::Rejected);
        if (pVistos)
            *pVistos = bloqueios(*painel);
        if (pAcao)
            pAcao(*painel);
        return painel->result();
    });
}

// Chooses the blocker of row pLinha, as Enter on the blockers list does.
inline void escolherBloqueio(TFrmConferenciaFinalizacao &painel, int pLinha)
{
    painel.GradeBloqueios().Dados().SetRecNo(pLinha);
    painel.MostrarBloqueio();
}

}
