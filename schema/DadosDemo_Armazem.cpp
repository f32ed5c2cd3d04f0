// The warehouse itself: streets and addresses, products with their bar codes and lots, and
// the stock lying at the addresses. Laid out in memory first (reproducible from a seed),
// then written with multi-row inserts.
#include "DadosDemo_Interno.h"

#include "Conexao.h"
#include "Erro.h"

#include <algorithm>
#include <numeric>

namespace DadosDemo::Interno {

namespace {

// Address code parts have two digits; streets stay letters (A = 01 ... Z = 26).
constexpr int MaximoDoisDigitos = 99;

// Shape of one street. Its capacity is modulos × niveis × posicoes addresses. criarRua fills the
// positions across one level, then moves up a level, and only after the top level moves on to the
// next module.
struct FormatoRua
{
    int niveis;
    int posicoes; // per module and level
    int modulos;
};

// Pads to width two, so 7 becomes "07". The address code is four such parts, and a value above 99
// would give three digits and a longer code.
QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Each category owns two consecutive streets for picking and two for pallets. Category 0 gets
// picking streets 1 and 2 and pallet streets 11 and 12. Category 1 gets 3 and 4, and 13 and 14.
int ruaPicking(int categoria, int i) { return 2 * categoria + 1 + i; }
int ruaPallet(int categoria, int i) { return 11 + 2 * categoria + i; }

// Room for `quantidade` addresses on one street, growing the positions per level when the
// modules run out.
FormatoRua formatoParaQuantidade(int quantidade, int niveis, int posicoesMinimas)
{
    FormatoRua f{niveis, posicoesMinimas, 1};
    // What one position column can hold once every module is used: 99 modules times the number of
    // levels.
    const int porPosicao = MaximoDoisDigitos * niveis;
    // Ceiling division. With 1000 addresses on 5 levels the column holds 495, so 3 positions are
    // needed, and the minimum of 3 leaves it at 3. Above 99 positions the code would overflow two
    // digits, so it throws.
    f.posicoes = std::max(posicoesMinimas, (quantidade + porPosicao - 1) / porPosicao);
    if (f.posicoes > MaximoDoisDigitos)
        throw Erro(QStringLiteral("Armazém grande demais para os códigos de endereço."));
    // Continuing the example, ceil(1000 / 15) gives 67 modules. Because posicoes was raised to
    // fit, this never exceeds 99.
    f.modulos = std::max(1, (quantidade + niveis * f.posicoes - 1) / (niveis * f.posicoes));
    return f;
}

// Appends the street's addresses (the first `quantidade` of its shape) and returns their indexes.
std::vector<int> criarRua(Armazem &a, int rua, int setor, int tipo, const FormatoRua &f, int quantidade)
{
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(quantidade));
    // Addresses in one module: all its levels times the positions per level.
    const int porModulo = f.niveis * f.posicoes;
    for (int i = 0; i < quantidade; ++i) {
        Endereco e;
        e.rua = rua;
        e.setor = setor;
        e.tipo = tipo;
        e.ordem = i + 1;
        const int modulo = i / porModulo + 1;
        e.nivel = (i / f.posicoes) % f.niveis + 1;
        e.posicao = i % f.posicoes + 1;
        // Example: street 3 with shape {5, 3, …} and i = 17. porModulo is 15, so this is module 2,
        // level (17/3)%5+1 = 1 and position 17%3+1 = 3, giving "03020103".
        e.codigo = doisDigitos(rua) + doisDigitos(modulo) + doisDigitos(e.nivel) + doisDigitos(e.posicao);
        // The index the address gets in a.enderecos. Positions and products refer to addresses by
        // this index, not by code.
        indices.push_back(static_cast<int>(a.enderecos.size()));
        a.enderecos.push_back(std::move(e));
    }
    return indices;
}

// Two streets for each sector; the demo's streets have a fixed shape with empty addresses.
std::vector<int> criarRuas(Armazem &a, bool demo, int primeiraRua, int setor, int tipo, int necessarios)
{
    std::vector<int> todos;
    for (int i = 0; i < 2; ++i) {
        FormatoRua f;
        int quantidade;
        if (demo) {
            // The demo uses full fixed streets: 150 picking or 200 pallet addresses each, whatever
            // is needed. The unused addresses stay empty.
            f = tipo == Picking ? FormatoRua{5, 3, 10} : FormatoRua{5, 2, 20};
            quantidade = f.modulos * f.niveis * f.posicoes;
        } else {
            // Splits what is needed between the two streets. With 7 needed the first street gets 4
            // and the second 3. With 1 needed the second gets 0 and is skipped below.
            quantidade = (necessarios + 1 - i) / 2; // the first street takes the odd one
            if (quantidade == 0)
                continue;
            f = formatoParaQuantidade(quantidade, 5, tipo == Picking ? 3 : 2);
        }
        const std::vector<int> rua = criarRua(a, primeiraRua + i, setor, tipo, f, quantidade);
        todos.insert(todos.end(), rua.begin(), rua.end());
    }
    // Only the demo can land here, since generated streets sum exactly to necessarios. The demo
    // fails when a sector needs more than its fixed 300 picking or 400 pallet addresses.
    if (static_cast<int>(todos.size()) < necessarios)
        throw Erro(QStringLiteral("Endereços insuficientes no setor %1.").arg(setor));
    return todos;
}

// Splits a total by weights, the remainder going to the heaviest share.
std::vector<int> repartir(int total, const std::vector<int> &pesos)
{
    std::vector<int> partes(pesos.size(), 0);
    // The floor of 1 keeps all-zero weights from dividing by zero. In that case every share is 0
    // and the first share takes the whole total.
    const qint64 soma = std::max<qint64>(1, std::accumulate(pesos.begin(), pesos.end(), qint64(0)));
    int usado = 0;
    for (size_t i = 0; i < pesos.size(); ++i) {
        // Works in 64 bits because total times a weight can pass the int range. Example: 10 split
        // by {1, 1, 1} floors to 3, 3 and 3. The leftover 1 goes to the first of the tied heaviest
        // weights, giving {4, 3, 3}.
        partes[i] = static_cast<int>(qint64(total) * pesos[i] / soma);
        usado += partes[i];
    }
    const auto maior = std::max_element(pesos.begin(), pesos.end()) - pesos.begin();
    partes[static_cast<size_t>(maior)] += total - usado;
    return partes;
}

// Reads k as a mixed-radix number: item, then variant, then manufacturer, then line. Each item
// string is a base name followed by its variants, separated by "|". With 4 items, 2 variants and 3
// manufacturers, k = 13 picks item 1, variant 2 and manufacturer index 1. Once k passes every
// combination, a " LINHA n" suffix is added. The manufacturer code is returned through the
// reference.
QString nomeDoProduto(const Categoria &cat, int k, int &fabricante)
{
    const int itens = static_cast<int>(cat.itens.size());
    const QStringList partes = cat.itens.at(k % itens).split(u'|');
    const int variantes = static_cast<int>(partes.size()) - 1;
    const int fabricantes = static_cast<int>(cat.fabricantes.size());
    int resto = k / itens;
    const QString &variante = partes.at(1 + resto % variantes);
    resto /= variantes;
    fabricante = cat.fabricantes.at(static_cast<size_t>(resto % fabricantes));
    resto /= fabricantes;
    QString nome = partes.at(0) + u' ' + MarcaDoFabricante(fabricante) + u' ' + variante;
    if (resto > 0)
        nome += QStringLiteral(" LINHA ") + QString::number(resto + 1);
    return nome;
}

void criarLotes(Armazem &a, const Categoria &cat, int produto, Sorteio &s)
{
    Produto &p = a.produtos[static_cast<size_t>(produto)];
    // Products in a category without lot control get a single lot with no dates. Gravar writes
    // those dates as null.
    if (!cat.controlaLote) {
        Lote l;
        // Lot codes are the lot's 1-based place in a.lotes. p.lotes holds the 0-based indexes.
        l.codigo = static_cast<int>(a.lotes.size()) + 1;
        l.produto = produto;
        p.lotes.push_back(static_cast<int>(a.lotes.size()));
        a.lotes.push_back(l);
        return;
    }
    const int quantos = s.entre(1, 3);
    for (int j = 0; j < quantos; ++j) {
        Lote l;
        l.codigo = static_cast<int>(a.lotes.size()) + 1;
        l.produto = produto;
        // A few lots are already past their date.
        l.vencimento = s.chance(5) ? a.hoje.addDays(-s.entre(1, 30))
                                   : a.hoje.addDays(s.entre(cat.validadeMinima / 4, cat.validadeMaxima));
        // Manufacture goes back one shelf life from the expiry date. If that falls after today, it
        // is pulled back to 1–30 days ago.
        l.fabricacao = l.vencimento.addDays(-s.entre(cat.validadeMinima, cat.validadeMaxima));
        if (l.fabricacao > a.hoje)
            l.fabricacao = a.hoje.addDays(-s.entre(1, 30));
        // The name is "L", then the six-digit manufacture date, then A, B or C for the product's
        // first, second or third lot.
        l.nome = QStringLiteral("L") + l.fabricacao.toString(QStringLiteral("yyMMdd")) + QChar(u'A' + j);
        p.lotes.push_back(static_cast<int>(a.lotes.size()));
        a.lotes.push_back(l);
    }
}

Produto novoProduto(const Categoria &cat, int categoria, int k, qint64 codigo, Sorteio &s)
{
    Produto p;
    p.codigo = codigo;
    p.nome = nomeDoProduto(cat, k, p.fabricante);
    p.categoria = categoria;
    p.controle = cat.controle;
    p.embalagem = s.entre(cat.embalagemMinima, cat.embalagemMaxima);
    p.altura = s.entre(5, 35);
    p.largura = s.entre(5, 35);
    p.comprimento = s.entre(5, 45);
    p.peso = s.entre(50, 5000);
    // The product counts as liquid if its name contains any of the category's liquid words.
    for (const QString &palavra : cat.liquidos)
        p.liquido = p.liquido || p.nome.contains(palavra);
    // The minimum stock is 1–4 packages, and the maximum is 5–20 times that minimum.
    p.estoqueMinimo = p.embalagem * s.entre(1, 4);
    p.estoqueMaximo = p.estoqueMinimo * s.entre(5, 20);
    // Most follow the default shelf-life parameters (30 and 15 days); some have their own.
    const int sorteio = s.entre(1, 10);
    // A draw of 1 gives both limits null, 2 gives entry 60 and exit 15, 3 gives entry 30 and exit
    // 20, and 4–10 give 30 and 15.
    p.validadeEntrada = sorteio == 1 ? QVariant() : sorteio == 2 ? QVariant(60) : QVariant(30);
    p.validadeSaida = sorteio == 1 ? QVariant() : sorteio == 3 ? QVariant(20) : QVariant(15);
    return p;
}

QDateTime momentoAntes(const QDate &hoje, int diasMaximo, Sorteio &s)
{
    // A day 0 to diasMaximo days before hoje, at a time between 06:00:00 and 18:59:59.
    return QDateTime(hoje.addDays(-s.entre(0, diasMaximo)), QTime(s.entre(6, 18), s.entre(0, 59), s.entre(0, 59)));
}

// --- bar codes

QChar digitoVerificador(const QString &corpo)
{
    // Applies the EAN mod-10 rule. Weights 3 and 1 alternate starting from the rightmost digit of
    // the body. For the body "12": 2×3 + 1 = 7, so the check digit is 3. The outer % 10 turns a
    // sum that is already a multiple of ten into 0.
    int soma = 0;
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        const int d = corpo.at(corpo.size() - 1 - i).digitValue();
        soma += (i % 2 == 0) ? 3 * d : d;
    }
    return QChar(u'0' + (10 - soma % 10) % 10);
}

QString comDigito(const QString &corpo) { return corpo + digitoVerificador(corpo); }

// The last nine digits, zero-padded, so 10001 becomes "000010001". With a three-digit prefix and
// the check digit this makes a 13-digit code.
QString nove(qint64 n) { return QStringLiteral("%1").arg(n % 1000000000, 9, 10, QLatin1Char('0')); }

// Through the older table, whose rule creates each tbEndereco row (type from the sector).
// A big warehouse writes the newer rows first, as that rule would (next code, the street,
// the sector, the sector's kind of address and that type's default volume), so that the
// rule, which runs once per row, finds them there and has nothing left to do.
void gravarEnderecos(Conexao &c, const Armazem &a, bool emMassa)
{
    const QStringList colunas = {QStringLiteral("Localizacao"), QStringLiteral("Cod_Tipo"), QStringLiteral("OrdemP"),
                                 QStringLiteral("Rua"), QStringLiteral("Nivel"), QStringLiteral("Lado")};
    const auto linha = [](const Endereco &e) {
        // The level is written as two-digit text. The side is "P" for an even position and "I" for
        // an odd one.
        return QVariantList{e.codigo, e.setor, e.ordem, e.rua, doisDigitos(e.nivel),
                            e.posicao % 2 == 0 ? QStringLiteral("P") : QStringLiteral("I")};
    };
    // The small case inserts straight into the older table and lets its rule create every
    // tbEndereco row.
    if (!emMassa) {
        InsercaoEmLote endereco(c, QStringLiteral("Endereco"), colunas);
        for (const Endereco &e : a.enderecos)
            endereco.Linha(linha(e));
        endereco.Enviar();
        return;
    }
    c.Executar(QStringLiteral("create temporary table tmpCargaEndereco (Localizacao VARCHAR(15), Cod_Tipo INTEGER, OrdemP INTEGER,"
                              " Rua INTEGER, Nivel VARCHAR(10), Lado VARCHAR(10), Sequencia INTEGER)"));
    // Sequencia numbers the staged rows from 1 in a.enderecos order. It both fixes the new
    // cdEndereco values and orders the final copy.
    InsercaoEmLote endereco(c, QStringLiteral("tmpCargaEndereco"), QStringList(colunas) << QStringLiteral("Sequencia"));
    int sequencia = 0;
    for (const Endereco &e : a.enderecos)
        endereco.Linha(linha(e) << ++sequencia);
    endereco.Enviar();
    // Codes continue after the highest one already present, including the reserved addresses
    // loaded earlier. The value is 0 on an empty table.
    const int ultimo = c.Escalar(QStringLiteral("select coalesce(max(cdEndereco), 0) from tbEndereco"), {}, 0).toInt();
    // A sector whose Tipo_Rep is 'N' gets address type 2, and any other gets type 1. The volume
    // comes from that type's default, or 0 if the type row is missing.
    c.Executar(QStringLiteral("insert into tbEndereco (cdEndereco, nmEndereco, cdEnderecoRua, cdEnderecoSetor, cdEnderecoTipo, Volume, Status)"
                              " select :u + stg.Sequencia, stg.Localizacao, stg.Rua, stg.Cod_Tipo, tip.cdEnderecoTipo,"
                              " coalesce(tpo.VolumePadrao, 0), 0"
                              " from tmpCargaEndereco as stg"
                              " inner join (select s.Cod_Tipo, case when s.Tipo_Rep = 'N' then 2 else 1 end as cdEnderecoTipo"
                              "             from Tipo as s) as tip on tip.Cod_Tipo = stg.Cod_Tipo"
                              " left join tbEnderecoTipo as tpo on tpo.cdEnderecoTipo = tip.cdEnderecoTipo"),
               {{"u", ultimo}});
    c.Executar(QStringLiteral("insert into Endereco (") + colunas.join(QStringLiteral(", ")) + QStringLiteral(") select ")
               + colunas.join(QStringLiteral(", ")) + QStringLiteral(" from tmpCargaEndereco order by Sequencia"));
    c.Executar(QStringLiteral("drop table tmpCargaEndereco"));
}

}

Armazem Planejar(const Planta &planta, quint64 semente, const QDate &hoje)
{
    // Every random value in the plan comes from this one generator, seeded once.
    Sorteio s(semente);
    Armazem a;
    a.hoje = hoje;
    const std::vector<Categoria> &categorias = Categorias();

    std::vector<int> pesos;
    for (const Categoria &c : categorias)
        pesos.push_back(c.pesoPorcento);
    // Products go to categories by their percentage weight.
    const std::vector<int> produtosPor = repartir(planta.produtos, pesos);
    // Pallet positions are split in proportion to each category's product count. Example: 900
    // positions over {200, 100, 20} floors to 562, 281 and 56. The leftover 1 goes to the first
    // share, giving 563.
    const std::vector<int> palletsPor = repartir(planta.posicoesPallet, produtosPor);

    // Product codes run on from 10001 across all categories.
    qint64 proximoCodigo = 10001;
    for (size_t ci = 0; ci < categorias.size(); ++ci) {
        const Categoria &cat = categorias[ci];
        const int categoria = static_cast<int>(ci);
        const int nProdutos = produtosPor[ci];
        const int nPallets = palletsPor[ci];
        // Room for every position: a pallet address holds at most two, of different products.
        const int nEnderecosPallet = nPallets == 0 ? 0 : nProdutos < 2 ? nPallets : nPallets * 3 / 4 + 1;

        std::vector<int> picking = criarRuas(a, planta.ruasDaDemo, ruaPicking(categoria, 0), cat.setorPicking, Picking, nProdutos);
        std::vector<int> pallet = criarRuas(a, planta.ruasDaDemo, ruaPallet(categoria, 0), cat.setorPallet, Pallet, nEnderecosPallet);
        // Shuffles so that product k lands on a scattered address rather than in street order.
        s.embaralhar(picking);
        s.embaralhar(pallet);

        // k and the drawn product below are relative to this category. This offset turns them into
        // indexes into a.produtos.
        const int primeiroProduto = static_cast<int>(a.produtos.size());
        for (int k = 0; k < nProdutos; ++k) {
            a.produtos.push_back(novoProduto(cat, categoria, k, proximoCodigo++, s));
            const int produto = static_cast<int>(a.produtos.size()) - 1;
            criarLotes(a, cat, produto, s);
            Produto &p = a.produtos.back();
            // In BEBIDAS only, every semPicking-th product (k = 11, 23, … when it is 12) gets no
            // picking address and no picking stock. Its picking field stays as constructed.
            const bool semPicking = planta.semPicking > 0 && cat.nome == QStringLiteral("BEBIDAS")
                                    && k % planta.semPicking == planta.semPicking - 1;
            if (semPicking)
                continue;
            // criarRuas returned at least nProdutos addresses, so picking[k] exists.
            p.picking = picking[static_cast<size_t>(k)];
            Posicao pos;
            pos.produto = produto;
            pos.lote = p.lotes.front();
            pos.endereco = p.picking;
            pos.quantidade = s.entre(p.embalagem, 6 * p.embalagem);
            pos.entrada = momentoAntes(hoje, 60, s);
            a.posicoes.push_back(pos);
        }

        // Holds the first product put on each pallet address, or -1 while the address is empty.
        std::vector<int> primeiroNoEndereco(static_cast<size_t>(nEnderecosPallet), -1);
        for (int i = 0; i < nPallets; ++i) {
            const int vaga = i % nEnderecosPallet;
            int produto = s.entre(0, nProdutos - 1);
            int &primeiro = primeiroNoEndereco[static_cast<size_t>(vaga)];
            if (primeiro < 0)
                primeiro = produto;
            else if (produto == primeiro)
                produto = (produto + 1 + s.entre(0, nProdutos - 2)) % nProdutos;
            const Produto &p = a.produtos[static_cast<size_t>(primeiroProduto + produto)];
            Posicao pos;
            pos.produto = primeiroProduto + produto;
            pos.lote = p.lotes[static_cast<size_t>(s.entre(0, static_cast<int>(p.lotes.size()) - 1))];
            pos.endereco = pallet[static_cast<size_t>(vaga)];
            pos.quantidade = p.embalagem * s.entre(5, 40);
            pos.entrada = momentoAntes(hoje, 120, s);
            a.posicoes.push_back(pos);
        }
    }
    return a;
}

void Gravar(Conexao &c, Armazem &a, bool emMassa)
{
    {
        // Skipping consecutive repeats shrinks the list cheaply. The sort and unique then remove
        // the repeats that are not adjacent.
        std::vector<int> ruas;
        for (const Endereco &e : a.enderecos)
            if (ruas.empty() || ruas.back() != e.rua)
                ruas.push_back(e.rua);
        std::sort(ruas.begin(), ruas.end());
        ruas.erase(std::unique(ruas.begin(), ruas.end()), ruas.end());
        InsercaoEmLote rua(c, QStringLiteral("tbEnderecoRua"), {QStringLiteral("cdEnderecoRua"), QStringLiteral("nmEnderecoRua")});
        for (int r : ruas)
            rua.Linha({r, QString(QStringLiteral("RUA ") + QChar(u'A' + r - 1))});
        rua.Enviar();
    }
    gravarEnderecos(c, a, emMassa);
    // Reads back every address, the reserved ones included, because the small path lets the rule
    // pick the cdEndereco values. The map is keyed by address code.
    ResultSet codigos = c.Abrir(QStringLiteral("select nmEndereco, cdEndereco from tbEndereco"));
    a.cdEndereco.reserve(codigos.RecordCount());
    for (codigos.First(); !codigos.Eof(); codigos.Next())
        a.cdEndereco.insert(codigos.AsString(QStringLiteral("nmEndereco")), codigos.AsInteger(QStringLiteral("cdEndereco")));

    {
        InsercaoEmLote produto(c, QStringLiteral("tbProduto"),
                               QString::fromLatin1("cdProduto,nmProduto,Embalagem,Altura,Largura,Comprimento,Volume,Peso,Liquido,"
                                                   "EstoqueMinimo,EstoqueMaximo,ValidadeMinimaEntrada,ValidadeMinimaSaida,"
                                                   "cdFabricante,cdProdutoControle,cdEndereco")
                                   .split(u','));
        for (const Produto &p : a.produtos)
            produto.Linha({p.codigo, p.nome, p.embalagem, p.altura, p.largura, p.comprimento,
                           qint64(p.altura) * p.largura * p.comprimento, p.peso, p.liquido ? 1 : 0, p.estoqueMinimo,
                           p.estoqueMaximo, p.validadeEntrada, p.validadeSaida, p.fabricante, p.controle,
                           p.picking < 0 ? QVariant() : QVariant(a.cdEndereco.value(a.enderecos[static_cast<size_t>(p.picking)].codigo))});
        produto.Enviar();
    }
    // Copies into the older product table. The group is the manufacturer and the location is the
    // picking address name, or null through the left join.
    c.Executar(QStringLiteral("insert into PRODUTO (COD_PROD, DESCRICAO, COD_GRUPO, LOCALIZACAO)"
                              " select prd.cdProduto, prd.nmProduto, prd.cdFabricante, edr.nmEndereco"
                              " from tbProduto as prd left join tbEndereco as edr on edr.cdEndereco = prd.cdEndereco"));
    {
        // The unit code is the main one; a third of the products also have a box code, and
        // every tenth product an older unit code.
        InsercaoEmLote ean(c, QStringLiteral("tbProdutoEAN"),
                           {QStringLiteral("CdEan"), QStringLiteral("cdProduto"), QStringLiteral("nmEAN"), QStringLiteral("qtEAN"),
                            QStringLiteral("Principal")});
        int codigo = 0;
        for (size_t i = 0; i < a.produtos.size(); ++i) {
            const Produto &p = a.produtos[i];
            const QString unidade = comDigito(QStringLiteral("789") + nove(p.codigo));
            ean.Linha({++codigo, p.codigo, unidade, 1, 1});
            // Product 0 gets all three codes. The box code is "1" plus the first 12 digits of the
            // unit code with a new check digit, and its quantity is the package size.
            if (i % 3 == 0)
                ean.Linha({++codigo, p.codigo, comDigito(u'1' + unidade.left(12)), p.embalagem, 0});
            if (i % 10 == 0)
                ean.Linha({++codigo, p.codigo, comDigito(QStringLiteral("780") + nove(p.codigo)), 1, 0});
        }
        ean.Enviar();
    }
    {
        InsercaoEmLote lote(c, QStringLiteral("tbLote"),
                            {QStringLiteral("cdLote"), QStringLiteral("cdProduto"), QStringLiteral("nmLote"),
                             QStringLiteral("dtFabricacao"), QStringLiteral("dtVencimento")});
        for (const Lote &l : a.lotes)
            lote.Linha({l.codigo, a.produtos[static_cast<size_t>(l.produto)].codigo, l.nome,
                        l.fabricacao.isValid() ? QVariant(l.fabricacao) : QVariant(),
                        l.vencimento.isValid() ? QVariant(l.vencimento) : QVariant()});
        lote.Enviar();
    }
    {
        // The older stock table; its rule keeps tbEstoqueProducao in step. The rows are staged
        // first and moved in one statement, so that a rule that works per statement (as on
        // PostgreSQL) runs once for the whole warehouse.
        const QString colunasEstoque = QStringLiteral("COD_PROD, LOTE, LOCALIZACAO, COD_TIPO, QUANTIDADE, DTFAB, DTVENCTO, LOTE_VEZ, Data_e, Usuario");
        c.Executar(QStringLiteral("create temporary table tmpCargaEstoque (COD_PROD BIGINT, LOTE VARCHAR(25), LOCALIZACAO VARCHAR(15),"
                                  " COD_TIPO INTEGER, QUANTIDADE INTEGER, DTFAB DATE, DTVENCTO DATE, LOTE_VEZ VARCHAR(1),"
                                  " Data_e TIMESTAMP, Usuario VARCHAR(255))"));
        InsercaoEmLote estoque(c, QStringLiteral("tmpCargaEstoque"), colunasEstoque.split(QStringLiteral(", ")));
        for (const Posicao &pos : a.posicoes) {
            const Lote &l = a.loteDe(pos);
            const Endereco &e = a.enderecoDe(pos);
            // COD_TIPO is the address's sector. Undated lots have null dates.
            estoque.Linha({a.produtoDe(pos).codigo, l.nome, e.codigo, e.setor, pos.quantidade,
                           l.fabricacao.isValid() ? QVariant(l.fabricacao) : QVariant(),
                           l.vencimento.isValid() ? QVariant(l.vencimento) : QVariant(), QStringLiteral("N"), pos.entrada,
                           UsuarioAdmin});
        }
        estoque.Enviar();
        c.Executar(QStringLiteral("insert into ESTOQUE (") + colunasEstoque + QStringLiteral(") select ") + colunasEstoque
                   + QStringLiteral(" from tmpCargaEstoque"));
        c.Executar(QStringLiteral("drop table tmpCargaEstoque"));
    }
}

}
