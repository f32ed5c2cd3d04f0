/*
 * A read-only grid of sectors where ticking is the only thing the user changes. CarregarSetores
 * copies every sector into a new set with the fields Ativo, code and name, indexed by code. Marcar
 * sets Ativo on one row through Locate, Edit and Post. SetoresMarcados scans the rows by position
 * for Ativo equal to 1. Marcar and SetoresMarcados both work on the set that CarregarSetores
 * loaded.
 */
#include "RelGradeSetores.h"

#include "TEnderecoSetor.h"

#include <QHeaderView>

RelGradeSetores::RelGradeSetores(QWidget *pai) : GradeResultSet(pai)
{
    setObjectName(QStringLiteral("DbgListaSetor"));
    setAccessibleName(QStringLiteral("Selecione o Setor"));
    // No selection and no editing, so the tick column is the only thing a click changes.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
}

void RelGradeSetores::CarregarSetores()
{
    const ResultSet setores = TEnderecoSetor::Pesquisar(QString(), QString(), QString());
    ResultSet cds({Campo{QStringLiteral("Ativo"), TipoCampo::Inteiro, QStringLiteral(".")},
                   Campo{QStringLiteral("cdEnderecoSetor"), TipoCampo::Inteiro, QStringLiteral("Cód")},
                   Campo{QStringLiteral("nmEnderecoSetor"), TipoCampo::Texto, QStringLiteral("Setor"), 50}});
    ResultSet origem = setores;
    for (origem.First(); !origem.Eof(); origem.Next())
        cds.AppendRow({QVariant(), origem.AsInteger(QStringLiteral("cdEnderecoSetor")),
                       origem.AsString(QStringLiteral("nmEnderecoSetor"))});
    cds.SetIndexFieldNames(QStringLiteral("cdEnderecoSetor"));
    Carregar(std::move(cds));
    DefinirMarcacao(QStringLiteral("Ativo"));
    DefinirLarguraCampo(QStringLiteral("Ativo"), 25);
}

void RelGradeSetores::Marcar(int pCdEnderecoSetor, bool pMarcado)
{
    ResultSet &cds = Dados();
    // A code that is not in the list changes nothing.
    if (!cds.Locate({QStringLiteral("cdEnderecoSetor")}, {pCdEnderecoSetor}))
        return;
    cds.Edit();
    cds.SetValor(QStringLiteral("Ativo"), pMarcado ? 1 : 0);
    cds.Post();
}

QList<int> RelGradeSetores::SetoresMarcados() const
{
    QList<int> codigos;
    const ResultSet &cds = Dados();
    const int ativo = cds.IndiceCampo(QStringLiteral("Ativo"));
    const int codigo = cds.IndiceCampo(QStringLiteral("cdEnderecoSetor"));
    // Walks by row position rather than by cursor, so the grid's current row is left where it is.
    for (int i = 0; i < cds.RecordCount(); ++i)
        if (cds.ValorEm(i, ativo).toInt() == 1)
            codigos << cds.ValorEm(i, codigo).toInt();
    return codigos;
}
