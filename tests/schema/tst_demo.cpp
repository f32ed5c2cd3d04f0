// The demo warehouse and the generated warehouses, on the engine of ARVIO_TEST_MOTOR.
#include "BancoTeste.h"
#include "Conexao.h"
#include "DadosDemo.h"
#include "Erro.h"
#include "Funcoes.h"
#include "TParametro.h"
#include "TdmPrincipal.h"

#include <QCryptographicHash>
#include <QTest>

using BancoTeste::Ambiente;
using BancoTeste::Conteudo;

namespace {

// Pairs a rule's readable name with an SQL query that returns one number. Zero means the rule
// holds; the name and the number appear in the failure message.
struct Verificacao
{
    const char *nome;
    const char *sql; // counts the rows that break the rule
};

// Rules that hold in every warehouse the loader writes: the older and newer tables agree
// and every reference points at a row that exists.
const std::vector<Verificacao> &regras()
{
    // Built once, on the first call, and shared by every test. Each query returns a single number.
    // Most count the offending rows. Some subtract one total from another, so a negative result
    // means the second side is larger. For example, "PRODUTO a mais" is the PRODUTO row count
    // minus the tbProduto row count. Stock at address '99999999' is left out of the per-position
    // checks against tbEstoqueProducao. It is covered only by the total-sum rule, which also
    // counts tbEstoqueEspera.
    static const std::vector<Verificacao> lista = {
        {"Endereco sem tbEndereco igual",
         "select count(*) from Endereco as e where not exists (select 1 from tbEndereco as t where t.nmEndereco = e.Localizacao"
         " and t.cdEnderecoSetor = e.Cod_Tipo and t.cdEnderecoRua = e.Rua)"},
        {"tbEndereco sem Endereco",
         "select count(*) from tbEndereco as t where not exists (select 1 from Endereco as e where e.Localizacao = t.nmEndereco)"},
        {"tipo de endereço diferente do tipo do setor",
         "select count(*) from tbEndereco as t inner join Tipo as s on s.Cod_Tipo = t.cdEnderecoSetor"
         " where t.cdEnderecoTipo <> case when s.Tipo_Rep = 'N' then 2 else 1 end"},
        {"volume do endereço diferente do padrão do tipo",
         "select count(*) from tbEndereco as t inner join tbEnderecoTipo as y on y.cdEnderecoTipo = t.cdEnderecoTipo"
         " where t.Volume <> coalesce(y.VolumePadrao, 0)"},
        {"setor sem tbEnderecoSetor ou sem tipo de controle",
         "select count(*) from Tipo as s left join tbEnderecoSetor as n on n.cdEnderecoSetor = s.Cod_Tipo"
         " left join tbProdutoControle as c on c.cdProdutoControle = n.cdProdutoControle"
         " where c.cdProdutoControle is null or n.nmEnderecoSetor <> s.Descricao"},
        {"posição de ESTOQUE sem a mesma posição em tbEstoqueProducao",
         "select count(*) from (select LOCALIZACAO, COD_PROD, coalesce(LOTE, '') as lote, sum(QUANTIDADE) as qt from ESTOQUE"
         " where LOCALIZACAO <> '99999999' group by LOCALIZACAO, COD_PROD, coalesce(LOTE, '')) as k"
         " where not exists (select 1 from tbEstoqueProducao as p inner join tbEndereco as t on t.cdEndereco = p.cdEndereco"
         " inner join tbLote as l on l.cdLote = p.cdLote where t.nmEndereco = k.LOCALIZACAO and l.cdProduto = k.COD_PROD"
         " and l.nmLote = k.lote and p.qtLote = k.qt)"},
        {"linhas de tbEstoqueProducao a mais",
         "select (select count(*) from tbEstoqueProducao) - (select count(*) from (select distinct LOCALIZACAO, COD_PROD,"
         " coalesce(LOTE, '') from ESTOQUE where LOCALIZACAO <> '99999999') as k)"},
        {"soma de ESTOQUE diferente de armazenagem + espera",
         "select (select coalesce(sum(QUANTIDADE), 0) from ESTOQUE) - (select coalesce(sum(qtLote), 0) from tbEstoqueProducao)"
         " - (select coalesce(sum(qtLote), 0) from tbEstoqueEspera)"},
        {"soma de EstoqueSegregado diferente de tbEstoqueSegregado",
         "select (select coalesce(sum(Quantidade), 0) from EstoqueSegregado) - (select coalesce(sum(qtLote), 0) from tbEstoqueSegregado)"},
        {"estoque em endereço inexistente",
         "select count(*) from ESTOQUE as e where not exists (select 1 from tbEndereco as t where t.nmEndereco = e.LOCALIZACAO)"},
        {"COD_TIPO do estoque diferente do setor do endereço",
         "select count(*) from ESTOQUE as e inner join Endereco as d on d.Localizacao = e.LOCALIZACAO where e.COD_TIPO <> d.Cod_Tipo"},
        {"lote do estoque inexistente ou NULL",
         "select count(*) from ESTOQUE as e where e.LOTE is null or not exists (select 1 from tbLote as l"
         " where l.cdProduto = e.COD_PROD and l.nmLote = e.LOTE)"},
        {"datas do estoque diferentes das do lote",
         "select count(*) from ESTOQUE as e inner join tbLote as l on l.cdProduto = e.COD_PROD and l.nmLote = e.LOTE"
         " where not ((e.DTVENCTO is null and l.dtVencimento is null) or e.DTVENCTO = l.dtVencimento)"
         " or not ((e.DTFAB is null and l.dtFabricacao is null) or e.DTFAB = l.dtFabricacao)"},
        {"lote de produto inexistente",
         "select count(*) from tbLote as l where not exists (select 1 from tbProduto as p where p.cdProduto = l.cdProduto)"},
        {"picking inexistente ou que não é picking",
         "select count(*) from tbProduto as p left join tbEndereco as e on e.cdEndereco = p.cdEndereco"
         " where p.cdEndereco is not null and (e.cdEndereco is null or e.cdEnderecoTipo <> 1)"},
        {"PRODUTO diferente de tbProduto",
         "select count(*) from tbProduto as p left join PRODUTO as o on o.COD_PROD = p.cdProduto"
         " left join tbEndereco as e on e.cdEndereco = p.cdEndereco where o.COD_PROD is null or o.DESCRICAO <> p.nmProduto"
         " or o.COD_GRUPO <> p.cdFabricante or coalesce(o.LOCALIZACAO, '') <> coalesce(e.nmEndereco, '')"},
        {"PRODUTO a mais", "select (select count(*) from PRODUTO) - (select count(*) from tbProduto)"},
        {"fabricante sem GRUPO igual",
         "select count(*) from tbProduto as p left join tbFabricante as f on f.cdFabricante = p.cdFabricante"
         " left join GRUPO as g on g.COD_GRUPO = p.cdFabricante where f.cdFabricante is null or g.DESCRICAO <> f.nmFabricante"},
        {"produto sem exatamente um código de barras principal",
         "select count(*) from tbProduto as p where (select count(*) from tbProdutoEAN as e where e.cdProduto = p.cdProduto"
         " and e.Principal = 1) <> 1"},
        {"contagem final de outro item",
         "select count(*) from InventarioContagemFinal as f left join InventarioContagem as c on c.CodContagem = f.CodContagem"
         " where c.CodContagem is null or c.CodInventarioItem <> f.CodInventarioItem"},
        {"contagem fora de sequência",
         "select count(*) from InventarioContagem as c where c.NumeroContagem > 1 and not exists (select 1 from"
         " InventarioContagem as d where d.CodInventarioItem = c.CodInventarioItem and d.NumeroContagem = c.NumeroContagem - 1)"},
        {"item de inventário finalizado aberto ou sem ajuste",
         "select count(*) from InventarioItem as i inner join Inventario as v on v.CodInventario = i.CodInventario"
         " where v.Status = 2 and (i.Status <> 2 or not exists (select 1 from InventarioAjuste as a"
         " where a.CodInventarioItem = i.CodInventarioItem))"},
        {"ajuste sem item ou item sem ajuste",
         "select count(*) from InventarioAjuste as a where not exists (select 1 from Ajuste as j where j.CodAjuste = a.CodAjuste)"
         " or not exists (select 1 from InventarioItem as i where i.CodInventarioItem = a.CodInventarioItem)"},
        {"ajuste que não leva do estoque à contagem",
         "select count(*) from InventarioAjuste as a inner join Ajuste as j on j.CodAjuste = a.CodAjuste"
         " inner join InventarioContagemFinal as f on f.CodInventarioItem = a.CodInventarioItem"
         " inner join InventarioContagem as c on c.CodContagem = f.CodContagem where j.QtdEstoque + j.QtdAjuste <> c.QtdContagem"},
        {"motivo de divergência inexistente",
         "select count(*) from InventarioContagemFinal as f where f.CdHistorico is not null and not exists (select 1 from"
         " TbHistoricoDivergencia as h where h.CdHistorico = f.CdHistorico)"},
        {"lote ou endereço de volume inexistente",
         "select count(*) from tbSaidaVolumeLote as v where not exists (select 1 from tbLote as l where l.cdLote = v.cdLote)"
         " or not exists (select 1 from tbEndereco as t where t.cdEndereco = v.CdEndereco)"},
        {"linha de check-list com lote ou endereço inexistente",
         "select count(*) from TbEstoqueCheckListProduto as c where (c.CdLote is not null and not exists (select 1 from tbLote"
         " as l where l.cdLote = c.CdLote)) or not exists (select 1 from tbEndereco as t where t.cdEndereco = c.CdEndereco)"},
    };
    // Returns a reference to the static list, so callers loop over it without copying it.
    return lista;
}

// Runs every rule in list order and collects "name: number" for each rule whose result is not
// zero, negative differences included. An empty list means every rule holds.
QStringList regrasQuebradas(Conexao &c)
{
    QStringList quebradas;
    for (const Verificacao &v : regras()) {
        // Each rule is one scalar query; toLongLong turns its single value into the violation
        // count that is compared with zero.
        const qint64 n = c.Escalar(QString::fromUtf8(v.sql), {}, 0).toLongLong();
        if (n != 0)
            quebradas << QString::fromUtf8(v.nome) + QStringLiteral(": ") + QString::number(n);
    }
    return quebradas;
}

// Same scalar call as the rules, used for the ad hoc counts in the tests.
qint64 contar(Conexao &c, const QString &sql) { return c.Escalar(sql, {}, 0).toLongLong(); }

// The stock, lots, products and addresses of a warehouse as one text, independent of the
// engine that returns them.
QString impressao(Conexao &c)
{
    // The inner joins keep only stock rows whose product, address and lot all exist. The order by
    // location, product and lot fixes the row sequence, so the digest does not depend on the order
    // an engine happens to return rows in.
    ResultSet rs = c.Abrir(QStringLiteral(
        "select e.COD_PROD, e.LOTE, e.LOCALIZACAO, e.COD_TIPO, e.QUANTIDADE, e.DTFAB, e.DTVENCTO, e.Data_e, p.nmProduto,"
        " p.Embalagem, p.Volume, p.cdFabricante, p.ValidadeMinimaEntrada, t.cdEndereco, t.cdEnderecoTipo, l.cdLote"
        " from ESTOQUE as e inner join tbProduto as p on p.cdProduto = e.COD_PROD"
        " inner join tbEndereco as t on t.nmEndereco = e.LOCALIZACAO"
        " inner join tbLote as l on l.cdProduto = e.COD_PROD and l.nmLote = e.LOTE"
        " order by e.LOCALIZACAO, e.COD_PROD, e.LOTE"));
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (rs.First(); !rs.Eof(); rs.Next()) {
        QStringList linha;
        // Plain fields are read as text. The three dates are formatted explicitly below, so an
        // engine's own date text cannot change the digest. Data_e is cut to whole seconds.
        for (const char *campo : {"COD_PROD", "LOTE", "LOCALIZACAO", "COD_TIPO", "QUANTIDADE", "nmProduto", "Embalagem",
                                  "Volume", "cdFabricante", "ValidadeMinimaEntrada", "cdEndereco", "cdEnderecoTipo", "cdLote"})
            linha << rs.AsString(QString::fromLatin1(campo));
        linha << rs.AsDate(QStringLiteral("DTFAB")).toString(Qt::ISODate) << rs.AsDate(QStringLiteral("DTVENCTO")).toString(Qt::ISODate)
              << rs.AsDateTime(QStringLiteral("Data_e")).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // The '|' between fields and the newline after each row make boundaries count. "1|A" and
        // "1A|" give different input, and so does moving a value to the next row.
        h.addData(linha.join(u'|').toUtf8());
        h.addData("\n");
    }
    // Returns the SHA-1 digest as 40 hex characters, whatever the row count. With no stock the
    // result is the digest of no data. A before/after comparison still catches any stock row that
    // gets written.
    return QString::fromLatin1(h.result().toHex());
}

}

// Holds at most one test database at a time. Read-only tests reuse the demo database; tests that
// write, or need other content, replace it.
class TstDemo : public QObject
{
    Q_OBJECT

    std::unique_ptr<Ambiente> amb;
    // True only while the current environment is a demo load that no test has replaced. novo()
    // clears it, so the next demo() call reloads the demo.
    bool ambienteDemoIntacto = false;

    // Reads through Banco::principal(), the same no-argument access that
    // TParametro::PegarParametro uses in these tests. It does not go through amb directly.
    Conexao &cnt() { return Banco::principal(); }

    // Tests that only read the demo share one database; the others get a fresh one.
    void demo()
    {
        // Skips the costly load when a demo database already exists and has not been replaced by a
        // writing test.
        if (amb && ambienteDemoIntacto)
            return;
        // Builds a fresh demo environment through novo, which first clears the flag; the flag is
        // set only after the load returns.
        novo(Conteudo::Demo);
        ambienteDemoIntacto = true;
    }
    void novo(Conteudo conteudo = Conteudo::Vazio)
    {
        // Destroys the old environment before the new one is built, so two environments never
        // exist at the same time.
        amb.reset();
        amb = std::make_unique<Ambiente>(conteudo);
        ambienteDemoIntacto = false;
    }

    // Loads a generated warehouse with the given number of positions and seed. It uses a separate
    // connection named "carga", while the assertions read through cnt().
    void gerar(int posicoes, quint32 semente)
    {
        auto carga = BancoTeste::novaConexao(*amb, QStringLiteral("carga"));
        DadosDemo::Opcoes opcoes;
        opcoes.posicoes = posicoes;
        opcoes.semente = semente;
        // A fixed "today" makes the generated dates independent of the day the test runs. The
        // reproducibility digest relies on this.
        opcoes.hoje = QDate(2024, 3, 15);
        DadosDemo::Carregar(*carga, opcoes);
    }

private Q_SLOTS:
    // Releases the last environment, which may still be the shared demo, when the run ends.
    void cleanupTestCase() { amb.reset(); }

    // The demo must break none of the rules and must reach a minimum size: at least 2000 addresses
    // and 200 products.
    void demoConsistente()
    {
        demo();
        const QStringList quebradas = regrasQuebradas(cnt());
        QVERIFY2(quebradas.isEmpty(), qPrintable(quebradas.join(QStringLiteral("; "))));
        QVERIFY(contar(cnt(), QStringLiteral("select count(*) from tbEndereco")) >= 2000);
        QVERIFY(contar(cnt(), QStringLiteral("select count(*) from tbProduto")) >= 200);
    }

    // What the screens need to show something: each query finds at least one row.
    void demoTemDados_data()
    {
        // Each row is a count query that must return more than zero on the demo.
        QTest::addColumn<QString>("sql");
        QTest::newRow("endereços reservados") << QStringLiteral(
            "select count(*) from tbEndereco where nmEndereco in ('99999999', '88888888')");
        QTest::newRow("máscaras dos tipos") << QStringLiteral(
            "select count(*) from tbEnderecoTipo where cdEnderecoTipo in (1, 2) and Mascara like '%;0;_'");
        QTest::newRow("produto sem picking") << QStringLiteral("select count(*) from tbProduto where cdEndereco is null");
        QTest::newRow("produto com vários lotes") << QStringLiteral(
            "select count(*) from (select cdProduto from tbLote group by cdProduto having count(*) > 1) as x");
        // A lot with an empty name is how stock without a lot is stored. This matches the
        // coalesce(LOTE, '') used by the rules.
        QTest::newRow("produto sem lote") << QStringLiteral("select count(*) from tbLote where nmLote = ''");
        // CURRENT_DATE is the engine's real date, not the fixed date given to the generator, so
        // this row depends on the day of the run.
        QTest::newRow("lote vencido em estoque") << QStringLiteral(
            "select count(*) from tbLote as l inner join tbEstoqueProducao as p on p.cdLote = l.cdLote"
            " where l.dtVencimento < CURRENT_DATE");
        // The demo must contain negative stock.
        QTest::newRow("estoque negativo") << QStringLiteral("select count(*) from tbEstoqueProducao where qtLote < 0");
        QTest::newRow("área de espera") << QStringLiteral("select count(*) from tbEstoqueEspera");
        QTest::newRow("segregado por motivo 1") << QStringLiteral(
            "select count(*) from EstoqueSegregado where Localizacao = '88888888' and CodMotivo = 1");
        QTest::newRow("segregado de inventário") << QStringLiteral(
            "select count(*) from EstoqueSegregado where CodMotivo in (2, 3) and Lote = ''");
        QTest::newRow("reserva") << QStringLiteral("select count(*) from tbEstoqueReserva");
        QTest::newRow("cross docking") << QStringLiteral("select count(*) from tbEstoqueCrossDocking");
        QTest::newRow("falta na separação") << QStringLiteral(
            "select count(*) from tbSaidaVolumeProduto as v inner join tbSaidaVolume as s on s.cdVolume = v.cdVolume"
            " where v.qtAtendida < v.qtSolicitada and s.cdVolumeStatus not in (1, 2, 3, 4, 5)");
        QTest::newRow("volume cancelado") << QStringLiteral("select count(*) from tbSaidaVolume where cdVolumeStatus = 11");
        QTest::newRow("volume em andamento") << QStringLiteral(
            "select count(*) from tbSaidaVolume where cdVolumeStatus between 1 and 5");
        QTest::newRow("corte no endereço") << QStringLiteral(
            "select count(*) from tbSaidaVolumeLote where qtAtendida <> qtSolicitada");
        QTest::newRow("recebimento") << QStringLiteral("select count(*) from TbEntradaProduto");
        // Returns 1 only when the inventories cover exactly four distinct statuses, and 0
        // otherwise. With 0 the greater-than-zero check fails.
        QTest::newRow("inventário de cada situação") << QStringLiteral(
            "select case when count(distinct Status) = 4 then 1 else 0 end from Inventario");
        QTest::newRow("inventário geográfico finalizado") << QStringLiteral(
            "select count(*) from Inventario where TipoInventario = 2 and Status = 2");
        QTest::newRow("inventário prioritário finalizado") << QStringLiteral(
            "select count(*) from Inventario where TipoInventario = 1 and Status = 2");
        QTest::newRow("item divergente com motivo") << QStringLiteral(
            "select count(*) from InventarioContagemFinal where CdHistorico is not null");
        QTest::newRow("item aguardando recontagem") << QStringLiteral(
            "select count(*) from InventarioItem as i inner join Inventario as v on v.CodInventario = i.CodInventario"
            " where v.Status = 1 and i.Status = 1");
        QTest::newRow("endereço pendente") << QStringLiteral(
            "select count(*) from InventarioEndereco as e inner join Inventario as v on v.CodInventario = e.CodInventario"
            " where v.Status = 1 and not exists (select 1 from InventarioItem as i where i.Localizacao = e.Localizacao)");
        // Counted items of open inventories whose stock quantity now differs from the quantity
        // recorded at counting.
        QTest::newRow("estoque movimentado após a contagem") << QStringLiteral(
            "select count(*) from InventarioItem as i inner join Inventario as v on v.CodInventario = i.CodInventario"
            " inner join ESTOQUE as e on e.COD_PROD = i.CodProduto and e.LOCALIZACAO = i.Localizacao"
            " and coalesce(e.LOTE, '') = coalesce(i.Lote, '') where v.Status = 1 and i.Status = 2 and e.QUANTIDADE <> i.QtdEstoque");
        QTest::newRow("check-list aberto") << QStringLiteral("select count(*) from TbEstoqueCheckList where Status in (0, 1)");
        QTest::newRow("check-list finalizado") << QStringLiteral("select count(*) from TbEstoqueCheckList where Status = 2");
        QTest::newRow("histórico") << QStringLiteral("select count(*) from tbHistorico");
    }
    void demoTemDados()
    {
        // Every data row calls demo(), but only the first load is real; later rows reuse the
        // intact database.
        QFETCH(QString, sql);
        demo();
        QVERIFY(contar(cnt(), sql) > 0);
    }

    // Checks user 1: a single row, profile named ADMINISTRADOR and status 1.
    void administradorComSenhaPadraoEPerfilCompleto()
    {
        demo();
        ResultSet usuario = cnt().Abrir(QStringLiteral(
            "select u.nmUsuario, u.Senha, u.cdUsuarioStatus, p.nmPerfil, u.cdPerfil from tbUsuario as u"
            " inner join tbUsuarioPerfil as p on p.cdPerfil = u.cdPerfil where u.cdUsuario = 1"));
        QCOMPARE(usuario.RecordCount(), 1);
        QCOMPARE(usuario.AsString(QStringLiteral("nmPerfil")), QStringLiteral("ADMINISTRADOR"));
        QCOMPARE(usuario.AsInteger(QStringLiteral("cdUsuarioStatus")), 1);
        // The stored password unscrambles to the expected value. The next check shows that the
        // value is not stored in plain form.
        QCOMPARE(EmbaralharSenha(usuario.AsString(QStringLiteral("Senha"))), QStringLiteral("794"));
        QVERIFY(usuario.AsString(QStringLiteral("Senha")) != QStringLiteral("794"));

        const int perfil = usuario.AsInteger(QStringLiteral("cdPerfil"));
        // Exactly one grant of module 12 to the administrator's profile, and all six listed
        // functions granted (six matching rows).
        QCOMPARE(contar(cnt(), QStringLiteral("select count(*) from tbUsuarioPerfilModulo where cdPerfil = %1 and cdModulo = 12")
                                   .arg(perfil)),
                 qint64(1));
        QCOMPARE(contar(cnt(), QStringLiteral("select count(*) from tbUsuarioPerfilFuncao where cdPerfil = %1"
                                              " and cdFuncao in (11, 67, 68, 69, 73, 74)")
                                   .arg(perfil)),
                 qint64(6));
        // A second, ordinary user who is not made to replace a default password.
        QVERIFY(contar(cnt(), QStringLiteral("select count(*) from tbUsuario where cdUsuario <> 1 and cdUsuarioStatus = 1")) > 0);
    }

    void parametros_data()
    {
        // Each row names a parameter and the value it must have in the demo.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valor"); // empty: any value that is not empty
        QTest::newRow("pallet") << QStringLiteral("endMascaraPallet") << QStringLiteral("L.99.99.99;0;_");
        QTest::newRow("picking") << QStringLiteral("endMascaraPicking") << QString();
        QTest::newRow("motivo") << QStringLiteral("ExMotivoDivergência") << QStringLiteral("1");
        QTest::newRow("bloquear") << QStringLiteral("invBloquearInventario") << QStringLiteral("0");
        QTest::newRow("início do bloqueio") << QStringLiteral("invInicioBloqueioInventario") << QString();
        QTest::newRow("fim do bloqueio") << QStringLiteral("invFimBloqueioInventario") << QString();
        QTest::newRow("dados do cliente") << QStringLiteral("saiExibirDadosCliente") << QStringLiteral("1");
        QTest::newRow("validade de entrada") << QStringLiteral("entValidadeMinimaPadrao") << QStringLiteral("30");
        QTest::newRow("validade de saída") << QStringLiteral("saiValidadeMinimaPadrao") << QStringLiteral("15");
        QTest::newRow("senha do correio") << QStringLiteral("intSMTPSenha") << QString();
    }
    void parametros()
    {
        QFETCH(QString, nome);
        QFETCH(QString, valor);
        demo();
        // PegarParametro takes no connection. It reads the database the environment made current,
        // the same one cnt() returns.
        const QString lido = TParametro::PegarParametro(nome);
        // An empty expected value only requires that the stored value is not empty; otherwise the
        // value must match exactly.
        if (valor.isEmpty())
            QVERIFY(!lido.isEmpty());
        else
            QCOMPARE(lido, valor);
        // After unscrambling, the value must differ from the stored text and contain only
        // printable, non-space characters.
        if (nome == u"intSMTPSenha") { // stored scrambled, readable once unscrambled
            const QString senha = EmbaralharSenha(lido);
            QVERIFY(senha != lido);
            for (const QChar c : senha)
                QVERIFY(c.isPrint() && c != u' ');
        }
    }

    void geradoTemExatamenteAsPosicoes_data()
    {
        // Generated sizes range from a single position to thousands, including fewer positions
        // than the categories.
        QTest::addColumn<int>("posicoes");
        QTest::newRow("uma") << 1;
        QTest::newRow("menos que as categorias") << 3;
        QTest::newRow("poucas") << 37;
        QTest::newRow("milhares") << 4000;
    }
    void geradoTemExatamenteAsPosicoes()
    {
        QFETCH(int, posicoes);
        // Each row starts from an empty database, because generating writes data, and it leaves
        // the shared demo flag cleared.
        novo();
        gerar(posicoes, 99);
        // The stock and the production positions must both equal the requested count exactly, one
        // production row for each stock row.
        QCOMPARE(contar(cnt(), QStringLiteral("select count(*) from ESTOQUE")), qint64(posicoes));
        QCOMPARE(contar(cnt(), QStringLiteral("select count(*) from tbEstoqueProducao")), qint64(posicoes));
        // A generated warehouse of any size must pass the same rules as the demo.
        const QStringList quebradas = regrasQuebradas(cnt());
        QVERIFY2(quebradas.isEmpty(), qPrintable(quebradas.join(QStringLiteral("; "))));
        // Enough to log in with.
        QCOMPARE(EmbaralharSenha(cnt().Escalar(QStringLiteral("select Senha from tbUsuario where cdUsuario = 1")).toString()),
                 QStringLiteral("794"));
        // The generated load also writes the pallet address mask parameter.
        QCOMPARE(TParametro::PegarParametro(QStringLiteral("endMascaraPallet")), QStringLiteral("L.99.99.99;0;_"));
    }

    // The same seed must give the same warehouse, and a different seed a different one. All three
    // runs use the same number of positions.
    void geradoReproduzivelPelaSemente()
    {
        // Each generation gets its own empty database, so the second run cannot see rows from the
        // first.
        novo();
        gerar(1500, 7);
        const QString primeira = impressao(cnt());
        // The same warehouse on every engine: change this only together with the generator.
        QCOMPARE(primeira, QStringLiteral("8f893147d511988f3474367979c43a1451eebf11"));
        novo();
        gerar(1500, 7);
        // A second run with seed 7 must reproduce the first digest exactly.
        QCOMPARE(impressao(cnt()), primeira);
        novo();
        gerar(1500, 8);
        // Only the seed changes here, from 7 to 8, so a different digest shows that the seed
        // reaches the generated data.
        QVERIFY(impressao(cnt()) != primeira);
    }

    void cargaRecusadaNaoGravaNada_data()
    {
        // comDemo chooses between a database that already holds the demo warehouse and an empty
        // one.
        QTest::addColumn<bool>("comDemo");
        QTest::addColumn<int>("posicoes");
        // Inputs the loader must reject: a negative position count, one position above
        // DadosDemo::PosicoesMaximas, and any load into a database that already has a warehouse.
        QTest::newRow("posições negativas") << false << -1;
        QTest::newRow("posições demais") << false << DadosDemo::PosicoesMaximas + 1;
        QTest::newRow("banco que já tem armazém") << true << 0;
    }
    void cargaRecusadaNaoGravaNada()
    {
        QFETCH(bool, comDemo);
        QFETCH(int, posicoes);
        // The rejected load runs on the main connection itself, not on a separate "carga"
        // connection.
        novo(comDemo ? Conteudo::Demo : Conteudo::Vazio);
        // Snapshot of the stock digest and the user count, taken before the rejected load.
        const QString antes = impressao(cnt());
        const qint64 usuarios = contar(cnt(), QStringLiteral("select count(*) from tbUsuario"));
        DadosDemo::Opcoes opcoes;
        opcoes.posicoes = posicoes;
        // Only the position count is set; every other option keeps its default. Carregar must
        // throw Erro.
        QVERIFY_THROWS_EXCEPTION(Erro, DadosDemo::Carregar(cnt(), opcoes));
        // The stock digest and the user count must be unchanged, so nothing the load started was
        // kept.
        QCOMPARE(impressao(cnt()), antes);
        QCOMPARE(contar(cnt(), QStringLiteral("select count(*) from tbUsuario")), usuarios);
        // After the exception, the connection must not be left inside a transaction.
        QVERIFY(!cnt().EmTransacao());
    }
};

QTEST_GUILESS_MAIN(TstDemo)
#include "tst_demo.moc"
