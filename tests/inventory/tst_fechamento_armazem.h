#pragma once

// A small warehouse written row by row for the inventory-closing and analysis suites:
// sectors, addresses, products, stock, inventories with items and counts, exactly as each
// test case needs them.

#include "BancoTeste.h"
#include "Conexao.h"
#include "Erro.h"
#include "ResultSet.h"
#include "TdmPrincipal.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <memory>

// Runs the operation and returns the message it raised ("" when it did not fail).
template<typename Operacao>
QString falha(Operacao operacao)
{
    return BancoTeste::mensagemDe(operacao, QString());
}

// The fields of every row as "a|b|c" lines (NULL as "-"), in the set's order or sorted.
inline QString linhasDe(ResultSet rs, const QStringList &campos, bool ordenar = false)
{
    QStringList saida;
    for (rs.First(); !rs.Eof(); rs.Next()) {
        QStringList valores;
        for (const QString &c : campos)
            valores << (rs.IsNull(c) ? QStringLiteral("-") : rs.AsString(c));
        saida << valores.join(u'|');
    }
    if (ordenar)
        saida.sort();
    return saida.join(u'\n');
}

class ArmazemTeste
{
public:
    explicit ArmazemTeste(Conexao &c)
        : m_c(c)
    {
        m_c.Executar(QStringLiteral("insert into GRUPO (COD_GRUPO, DESCRICAO) values (1, 'Fabricante Teste')"));
    }

    // A sector of the older table (its tbEnderecoSetor row follows); pallet sectors make
    // pallet addresses (type 2), the others picking addresses (type 1).
    void setor(int codigo, const QString &nome, bool pallet = false)
    {
        m_c.Executar(QStringLiteral("insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (:c, :d, :r)"),
                     {{"c", codigo}, {"d", nome}, {"r", pallet ? QStringLiteral("N") : QStringLiteral("S")}});
    }

    // An address (older and newer table); returns its cdEndereco.
    int endereco(const QString &nome, int setor)
    {
        m_c.Executar(QStringLiteral("insert into Endereco (Localizacao, Cod_Tipo) values (:l, :t)"), {{"l", nome}, {"t", setor}});
        return m_c.Escalar(QStringLiteral("select cdEndereco from tbEndereco where nmEndereco = :l"), {{"l", nome}}).toInt();
    }

    // A product in both product tables, with its own picking address (may be empty).
    void produto(qint64 codigo, const QString &nome, const QString &picking = QString())
    {
        m_c.Executar(QStringLiteral("insert into PRODUTO (COD_PROD, DESCRICAO, COD_GRUPO, LOCALIZACAO) values (:c, :n, 1, :l)"),
                     {{"c", codigo}, {"n", nome}, {"l", picking}});
        m_c.Executar(QStringLiteral("insert into tbProduto (cdProduto, nmProduto, cdEndereco)"
                                    " values (:c, :n, (select cdEndereco from tbEndereco where nmEndereco = :l))"),
                     {{"c", codigo}, {"n", nome}, {"l", picking}});
    }

    void ean(qint64 produto, int codigo, const QString &nmEan)
    {
        m_c.Executar(QStringLiteral("insert into tbProdutoEAN (CdEan, cdProduto, nmEAN, qtEAN, Principal) values (:e, :p, :n, 1, 1)"),
                     {{"e", codigo}, {"p", produto}, {"n", nmEan}});
    }

    // A stock row of the older table (the newer stock and the lot follow by trigger).
    void estoque(qint64 produto, const QString &lote, const QString &local, int quantidade, const QDate &fabricacao = QDate(),
                 const QDate &vencimento = QDate())
    {
        m_c.Executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, COD_TIPO, QUANTIDADE, DTFAB, DTVENCTO, LOTE_VEZ, Usuario)"
                                    " values (:p, :l, :e, (select Cod_Tipo from Endereco where Localizacao = :e), :q, :f, :v, 'N', 'carga')"),
                     {{"p", produto}, {"l", lote}, {"e", local}, {"q", quantidade}, {"f", data(fabricacao)}, {"v", data(vencimento)}});
    }

    // The lot of a product ("" for products without lot).
    int lote(qint64 produto, const QString &nome)
    {
        return m_c.Escalar(QStringLiteral("select cdLote from tbLote where cdProduto = :p and nmLote = :n"),
                           {{"p", produto}, {"n", nome.isNull() ? QStringLiteral("") : nome}})
            .toInt();
    }

    int usuario(int codigo, const QString &nome)
    {
        m_c.Executar(QStringLiteral("insert into tbUsuario (cdUsuario, nmUsuario, cdUsuarioStatus) values (:c, :n, 1)"),
                     {{"c", codigo}, {"n", nome}});
        return codigo;
    }

    // An inventory header with its scope (addresses for kinds 0 and 2, products for 1 and 3).
    int inventario(int tipo, int status, const QStringList &enderecos, const QList<qint64> &produtos = {},
                   const QDate &dataInventario = QDate::currentDate())
    {
        const int codigo = m_c.Escalar(QStringLiteral("select coalesce(max(CodInventario), 0) + 1 from Inventario")).toInt();
        m_c.Executar(QStringLiteral("insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario)"
                                    " values (:c, :d, :t, :s, 'criador')"),
                     {{"c", codigo}, {"d", dataInventario}, {"t", tipo}, {"s", status}});
        for (const QString &e : enderecos)
            m_c.Executar(QStringLiteral("insert into InventarioEndereco (CodInventario, Localizacao) values (:c, :e)"),
                         {{"c", codigo}, {"e", e}});
        for (qint64 p : produtos)
            m_c.Executar(QStringLiteral("insert into InventarioProduto (CodInventario, CodProduto) values (:c, :p)"),
                         {{"c", codigo}, {"p", p}});
        return codigo;
    }

    // An item with its counts (the last one standing); returns the item code.
    int item(int inventario, qint64 produto, const QString &local, const QString &lote, int qtdEstoque,
             const QList<int> &contagens, int status = 2, const QDate &vencimento = QDate(), const QString &usuario = QStringLiteral("contador"))
    {
        const int codigo = m_c.Escalar(QStringLiteral("select coalesce(max(CodInventarioItem), 0) + 1 from InventarioItem")).toInt();
        m_c.Executar(QStringLiteral("insert into InventarioItem (CodInventarioItem, CodInventario, CodProduto, Localizacao, Lote,"
                                    " DtFabricacao, DtVencimento, QtdEstoque, Status) values (:i, :c, :p, :l, :lt, :f, :v, :q, :s)"),
                     {{"i", codigo}, {"c", inventario}, {"p", produto}, {"l", local}, {"lt", lote},
                      {"f", data(vencimento.addYears(-1))}, {"v", data(vencimento)}, {"q", qtdEstoque},
                      {"s", status}});
        int numero = 0;
        for (int quantidade : contagens) {
            const int contagem = m_c.Escalar(QStringLiteral("select coalesce(max(CodContagem), 0) + 1 from InventarioContagem")).toInt();
            m_c.Executar(QStringLiteral("insert into InventarioContagem (CodContagem, CodInventarioItem, NumeroContagem, QtdContagem, Usuario)"
                                        " values (:c, :i, :n, :q, :u)"),
                         {{"c", contagem}, {"i", codigo}, {"n", ++numero}, {"q", quantidade}, {"u", usuario}});
            m_c.Executar(QStringLiteral("delete from InventarioContagemFinal where CodInventarioItem = :i"), {{"i", codigo}});
            m_c.Executar(QStringLiteral("insert into InventarioContagemFinal (CodInventarioItem, CodContagem) values (:i, :c)"),
                         {{"i", codigo}, {"c", contagem}});
        }
        return codigo;
    }

    int inteiro(const QString &sql, const Parametros &p = {})
    {
        return m_c.Escalar(sql, p, 0).toInt();
    }

    // Every row of the tables as sorted text: two dumps are equal when the contents are.
    QString conteudo(const QStringList &tabelas)
    {
        QString texto;
        for (const QString &tabela : tabelas)
            texto += QStringLiteral("== ") + tabela + u'\n' + conteudoDe(QStringLiteral("select * from ") + tabela) + u'\n';
        return texto;
    }

    // Stock of the older table and of the newer storage table, per address, product and lot.
    QString estoqueAntigo()
    {
        return conteudoDe(QStringLiteral("select LOCALIZACAO, COD_PROD, coalesce(LOTE, ''), sum(QUANTIDADE) from ESTOQUE"
                                         " where LOCALIZACAO <> '99999999' group by LOCALIZACAO, COD_PROD, coalesce(LOTE, '')"));
    }
    QString estoqueNovo()
    {
        return conteudoDe(QStringLiteral("select edr.nmEndereco, lte.cdProduto, lte.nmLote, sum(ep.qtLote) from tbEstoqueProducao ep"
                                         " inner join tbEndereco edr on edr.cdEndereco = ep.cdEndereco"
                                         " inner join tbLote lte on lte.cdLote = ep.cdLote"
                                         " group by edr.nmEndereco, lte.cdProduto, lte.nmLote"));
    }

    // Every later statement of the event on the table fails with "falha provocada".
    void provocarFalha(const QString &tabela, const QString &evento)
    {
        if (m_c.motor() == Motor::PostgreSQL)
            m_c.ExecutarScript(QStringLiteral("CREATE FUNCTION fn_falha_provocada() RETURNS trigger LANGUAGE plpgsql AS"
                                              " $$ BEGIN RAISE EXCEPTION 'falha provocada'; END $$;\n"
                                              "CREATE TRIGGER tr_falha_provocada BEFORE ")
                               + evento + QStringLiteral(" ON ") + tabela
                               + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION fn_falha_provocada();"));
        else
            m_c.ExecutarScript(QStringLiteral("CREATE TRIGGER tr_falha_provocada BEFORE ") + evento + QStringLiteral(" ON ") + tabela
                               + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'falha provocada'); END;"));
    }

    // A date to bind: NULL when not given.
    static QVariant data(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

private:
    QString conteudoDe(const QString &sql)
    {
        ResultSet rs = m_c.Abrir(sql);
        QStringList linhas;
        for (rs.First(); !rs.Eof(); rs.Next()) {
            QStringList valores;
            for (int i = 0; i < rs.CampoCount(); ++i)
                valores << (rs.Valor(i).isNull() ? QStringLiteral("NULL") : rs.Valor(i).toString());
            linhas << valores.join(u'|');
        }
        std::sort(linhas.begin(), linhas.end());
        return linhas.join(u'\n');
    }

    Conexao &m_c;
};

// Per test case: a fresh database and the warehouse writer on its main connection.
class BancoComArmazem
{
protected:
    std::unique_ptr<BancoTeste::Ambiente> amb;
    std::unique_ptr<ArmazemTeste> arm;

    Conexao &cnt() { return Banco::principal(); }

    void abrirBanco()
    {
        amb = std::make_unique<BancoTeste::Ambiente>();
        arm = std::make_unique<ArmazemTeste>(cnt());
    }
    void fecharBanco()
    {
        arm.reset();
        amb.reset();
    }
};
