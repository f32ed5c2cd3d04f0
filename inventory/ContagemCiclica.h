#pragma once

#include "ResultSet.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

class THistorico;

// The settings of cycle counting, kept in tbParametro ("cic..."); a missing one takes its
// default.
struct ParametrosCiclica
{
    int DiasSeparacao = 90;    // picked lines of the last N days make the classes
    int LimiteA = 80;          // % of the picked lines made by class A products
    int LimiteB = 95;          // % made by classes A and B together
    int ContagensA = 12;       // counts per year of an address of each class
    int ContagensB = 4;
    int ContagensC = 1;
    int Capacidade = 200;      // positions counted per day
    bool RecontarDiferenca = true; // a count that found a difference is due again at the next plan
    int DiasFaltas = 1;        // shortages of picking of the last N days join the plan

    // Days between two counts of an address of the class ('A', 'B', anything else C).
    int Intervalo(const QString &pClasse) const;
    // The first refusal of these values, or "".
    QString Validar() const;

    static ParametrosCiclica Ler();
    // Stores every value (missing parameters are created), with one history row, in one
    // transaction. Refuses invalid values.
    void Gravar(THistorico &pHistorico) const;
};

// The day's plan: the addresses to count, in walking order (Ordem, CdEndereco, NmEndereco,
// NmEnderecoRua, NmEnderecoSetor, Classe, UltimaContagem, ProximaContagem, Motivo), and those
// left out because an open inventory holds them (NmEndereco, NmEnderecoRua, NmEnderecoSetor,
// Classe, Motivo, CodInventario).
struct PlanoDoDia
{
    ResultSet Enderecos;
    ResultSet Ignorados;
    QStringList NomesEnderecos() const;
};

// Cycle counting: which addresses to count each day so that every one is counted as often
// as the class of what it holds asks, from ABC classes of our own picking. When an address
// was last counted is read from the finished inventories (the latest one whose scope held
// the address and counted it).
class ContagemCiclica
{
public:
    // ------------------------------------------------------------------ classes

    // Classes every product anew from its picked lines of the last DiasSeparacao days (lines
    // of volumes not cancelled that picked something): sorted by lines, A while the lines
    // of the products ahead stay under LimiteA % of all lines, B under LimiteB %, C the rest
    // and every product never picked. Products with as many lines share one class. Pinned
    // classes are kept apart and stay. Returns the number of products classed.
    static int CalcularClasses(const ParametrosCiclica &pParametros, THistorico &pHistorico);
    // Every product: CdProduto, NmProduto, Classe (the pinned one when pinned), ClasseCalculada,
    // QtLinhas, Fixa (0/1), DtCalculo. pClasse "A", "B", "C" or "" for all.
    static ResultSet ListarClasses(const QString &pClasse);
    // Pins (or re-pins) a product's class; with history.
    static void FixarClasse(qint64 pCdProduto, const QString &pClasse, const QString &pUsuario, THistorico &pHistorico);
    // Lets the computed class stand again; with history.
    static void LiberarClasse(qint64 pCdProduto, THistorico &pHistorico);

    // ------------------------------------------------------------------ due list and plan

    enum class Situacao { Todas, Vencidas, AVencer };
    struct FiltroVencimentos
    {
        QString Classe;       // "" = every class
        int Setor = 0;        // 0 = every sector
        Situacao Vencimento = Situacao::Todas;
        int Limite = 10000;   // rows read at most, in due order
    };
    // Every active address holding stock, overdue first then by due date: CdEndereco,
    // NmEndereco, NmEnderecoRua, CdEnderecoSetor, NmEnderecoSetor, Classe (the highest of
    // the products there), UltimaContagem (NULL: never), Diferenca (0/1), ProximaContagem
    // (NULL: never counted, due now), CodInventarioAberto, Total (rows before the limit).
    static ResultSet ListarVencimentos(const ParametrosCiclica &pParametros, const FiltroVencimentos &pFiltro);
    // The day's plan: overdue and due addresses in due order up to Capacidade, then, beyond
    // it, negative stock, shortages of the last DiasFaltas days and zero confirmations
    // (addresses picking emptied since their last count), all in walking order (street,
    // sector, address). Addresses an open inventory holds are left out and listed apart;
    // they do not take capacity.
    static PlanoDoDia MontarPlano(const ParametrosCiclica &pParametros);
    // Turns the plan's addresses into a geographic inventory of today, saved as the
    // workbench saves one (history and start figures), and records the plan; one
    // transaction. Returns the new inventory's code.
    static int GerarInventario(const QStringList &pEnderecos, const QString &pUsuario, THistorico &pHistorico);
    // Codes of the inventories made from the plans of a day.
    static QSet<int> InventariosDoPlano(const QDate &pDia);

    // ------------------------------------------------------------------ accuracy

    // Finished inventories (ended in the period): CodInventario, Data, Termino, Plano (0/1)
    // and the figures below.
    static ResultSet AcuraciaInventarios(const QDate &pInicio, const QDate &pFim);
    enum class Agrupamento { Classe, Setor, Contador };
    // One finished inventory by class, sector or counter (of the first count): Grupo and the
    // figures below.
    static ResultSet AcuraciaDetalhe(int pCodInventario, Agrupamento pAgrupamento);
    // By month of finishing and class over the period: Mes ("yyyy-MM"), Classe and the figures.
    static ResultSet AcuraciaTendencia(const QDate &pInicio, const QDate &pFim);
    // Figures of every accuracy row: Posicoes (counted items), Certas (right at the first
    // count), Unidades (expected), Diferenca (absolute units), AcuraciaPosicoes and
    // AcuraciaUnidades (percent).
};
