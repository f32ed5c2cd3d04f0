// The database-side rules of the shared schema, on the engine of ARVIO_TEST_MOTOR.
#include "BancoTeste.h"
#include "Conexao.h"
#include "Erro.h"
#include "TdmPrincipal.h"

#include <QTest>

class TstEsquema : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoTeste::Ambiente> amb;
    Conexao &cnt() { return TdmPrincipal::Instancia().cntPrincipal(); }
    int numero(const QString &sql, const Parametros &p = {}) { return cnt().Escalar(sql, p, 0).toInt(); }

private Q_SLOTS:
    void init() { amb = std::make_unique<BancoTeste::Ambiente>(); }
    void cleanup() { amb.reset(); }

    void enderecoAntigoCriaONovo()
    {
        cnt().Executar(QStringLiteral("insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (7, 'SECOS', 'N')"));
        QCOMPARE(numero(QStringLiteral("select count(*) from tbEnderecoSetor where cdEnderecoSetor = 7")), 1);
        cnt().Executar(QStringLiteral("insert into Endereco (Localizacao, Cod_Tipo, Rua) values ('01020304', 7, 1)"));
        ResultSet novo = cnt().Abrir(QStringLiteral("select cdEndereco, cdEnderecoSetor from tbEndereco where nmEndereco = '01020304'"));
        QCOMPARE(novo.RecordCount(), 1);
        QCOMPARE(novo.AsInteger(QStringLiteral("cdEnderecoSetor")), 7);
        cnt().Executar(QStringLiteral("delete from Endereco where Localizacao = '01020304'"));
        QCOMPARE(numero(QStringLiteral("select count(*) from tbEndereco")), 0);
        cnt().Executar(QStringLiteral("delete from Tipo where Cod_Tipo = 7"));
        QCOMPARE(numero(QStringLiteral("select count(*) from tbEnderecoSetor")), 0);
    }

    void estoqueNovoAcompanhaOAntigo()
    {
        cnt().Executar(QStringLiteral("insert into Tipo (Cod_Tipo, Descricao, Tipo_Rep) values (1, 'SECOS', 'N')"));
        cnt().Executar(QStringLiteral("insert into Endereco (Localizacao, Cod_Tipo, Rua) values ('01010101', 1, 1)"));
        cnt().Executar(QStringLiteral("insert into ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE, DTFAB, DTVENCTO) "
                                      "values (10, 'L1', '01010101', 12, '2024-01-01', '2025-01-01')"));
        const QString novo = QStringLiteral("select coalesce(sum(e.qtLote), 0) from tbEstoqueProducao e "
                                            "join tbLote l on l.cdLote = e.cdLote where l.cdProduto = 10");
        QCOMPARE(numero(novo), 12);
        cnt().Executar(QStringLiteral("update ESTOQUE set QUANTIDADE = 5 where COD_PROD = 10"));
        QCOMPARE(numero(novo), 5);
        cnt().Executar(QStringLiteral("delete from ESTOQUE where COD_PROD = 10"));
        QCOMPARE(numero(novo), 0);
    }

    // Two stations allocate the same next inventory code: the second fails as a whole.
    void chaveRepetidaFalhaInteira()
    {
        auto estacaoB = BancoTeste::novaConexao(*amb, QStringLiteral("estacaoB"));
        const int codigoA = numero(QStringLiteral("select coalesce(max(CodInventario), 0) + 1 from Inventario"));
        const int codigoB = estacaoB->Escalar(QStringLiteral("select coalesce(max(CodInventario), 0) + 1 from Inventario")).toInt();
        QCOMPARE(codigoA, codigoB);
        const QString cabecalho = QStringLiteral("insert into Inventario (CodInventario, Data, TipoInventario, Status, Usuario) "
                                                 "values (:c, :d, 2, 0, :u)");
        const QString escopo = QStringLiteral("insert into InventarioEndereco (CodInventario, Localizacao) values (:c, :l)");
        {
            Transacao t(cnt());
            cnt().Executar(cabecalho, {{"c", codigoA}, {"d", QDate(2024, 3, 5)}, {"u", QStringLiteral("ANA")}});
            cnt().Executar(escopo, {{"c", codigoA}, {"l", QStringLiteral("01010101")}});
            t.Commit();
        }
        try {
            Transacao t(*estacaoB);
            estacaoB->Executar(escopo, {{"c", codigoB}, {"l", QStringLiteral("09090909")}});
            estacaoB->Executar(cabecalho, {{"c", codigoB}, {"d", QDate(2024, 3, 5)}, {"u", QStringLiteral("BIA")}});
            t.Commit();
            QFAIL("a chave repetida devia falhar");
        } catch (const ErroBanco &) {
        }
        QVERIFY(!estacaoB->EmTransacao());
        QCOMPARE(numero(QStringLiteral("select count(*) from InventarioEndereco")), 1);
        QCOMPARE(numero(QStringLiteral("select count(*) from InventarioEndereco where Localizacao = '09090909'")), 0);
        QCOMPARE(cnt().Escalar(QStringLiteral("select Usuario from Inventario")).toString(), QStringLiteral("ANA"));
    }
};

QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
