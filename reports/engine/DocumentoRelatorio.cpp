/*
 * Turns a report definition into pages on demand. The constructor calls compilar, which tokenizes
 * every text once and resolves field, total and font indexes. A Cursor then walks the master rows
 * through the state machine in proximo, yielding one Evento per band while it keeps group and
 * report totals. paginar fits these events between the fixed page bands and the page footer, and
 * emits primitives only when it is given a page. contar runs paginar without a page to record each
 * page's starting cursor in inicios; Pagina replays one page from there and keeps the last four,
 * while ParaCadaPagina walks every page from the start.
 */
#include "DocumentoRelatorio.h"

#include "Erro.h"

#include <deque>
#include <optional>

namespace {

// Applied only to text areas wider than 4 × 0.75 = 3 mm. A 30 mm column becomes a 28.5 mm text
// area starting 0.75 mm in.
constexpr double FolgaTexto = 0.75;   // mm left clear on each side of a text

// A piece of an element's text: a literal, or a name between brackets resolved per band.
struct Token
{
    // tokenizar matches Page# and TotalPages# exactly, and DATE, TIME, COUNT and SUM(...) in any
    // case; every other name becomes Nome.
    enum class Tipo { Literal, Pagina, TotalPaginas, Data, Hora, Soma, Contagem, Nome };
    Tipo tipo = Tipo::Literal;
    QString texto;               // the literal, or the name (field, variable, summed field)
    // Resolved once in compilarBanda, so a row is read by index, not by name. It stays -1 when the
    // master set has no such field.
    int indiceMestre = -1;       // the name as a field of the master set
    // Position in nomesSomados and somadosGrupo, or -1 when no group or summary totals the field;
    // resolver then prints "[field]" as written.
    int indiceSoma = -1;         // SUM: position in the totalled fields
};

struct ElementoCompilado
{
    // Points into def's bands, so those bands must not change after compilar.
    const ElementoBanda *origem = nullptr;
    // Index into Dados::fontes, which is deduplicated by indiceFonte.
    quint16 fonte = 0;
    std::vector<Token> tokens;
    // Lines, boxes and texts without brackets stay true, so colocar copies origem's text and skips
    // resolver.
    bool constante = true;       // no name to resolve: the text is tokens' literal
};

struct BandaCompilada
{
    double altura = 0.0;
    std::vector<ElementoCompilado> elementos;
};

// Sums kept per group level and for the whole report.
struct Totais
{
    // Parallel to somadosGrupo: somas[i] is the total of nomesSomados[i].
    std::vector<double> somas;
    int contagem = 0;

    // Keeps the vector's size, so an open group reuses the slots the cursor sized in proximo.
    void zerar()
    {
        std::fill(somas.begin(), somas.end(), 0.0);
        contagem = 0;
    }
};

// One band to place, with what its texts need.
struct Evento
{
    // Points at one of Dados' compiled bands, never at the definition's bands.
    const BandaCompilada *banda = nullptr;
    // -1 for page header, title, column header and page footer, so their names skip the master row
    // and fall through to variables.
    int linhaMestre = -1;
    // Shared, so a pending event saved in an Inicio keeps its detail rows alive after the cursor
    // drops them.
    std::shared_ptr<const ResultSet> detalhe;
    // For a detail footer this is the last row, or -1 when there were no rows, and names then fall
    // back to the master row.
    int linhaDetalhe = -1;
    // A copy taken when the event is made; only group footers and the summary carry it, so COUNT
    // prints empty anywhere else.
    std::optional<Totais> totais;
    bool listra = false;
};

// Walks the data and yields bands in order. Copyable: a copy resumes from the same point.
struct Cursor
{
    // Per master row the order is AbrirGrupos, Mestre, then DetalheCabecalho, DetalheLinha and
    // DetalheRodape for each detail, then FecharGrupos; after the last row come Resumo and Fim.
    enum class Etapa { AbrirGrupos, Mestre, DetalheCabecalho, DetalheLinha, DetalheRodape, FecharGrupos, Resumo, Fim };
    Etapa etapa = Etapa::AbrirGrupos;
    int linha = 0;
    int nivel = 0;               // group level being opened or closed
    // Levels from this one inward close: niveis closes none, 0 closes all.
    int nivelFechar = 0;         // the outermost level that closes after this row
    int detalhe = 0;
    int linhaDetalhe = 0;
    // Rows of the current detail, fetched once per detail per master row.
    std::shared_ptr<const ResultSet> dadosDetalhe;
    // One entry per group level; proximo sizes it on its first call, so a default-built Cursor is
    // a valid start.
    std::vector<Totais> totaisGrupo;
    Totais totaisRelatorio;
};

}

struct DocumentoRelatorio::Dados
{
    DefinicaoRelatorio def;
    QDateTime agora;
    // Stands in when the definition has no master set, so mestre is never null after compilar.
    ResultSet vazio;
    ResultSet *mestre = nullptr;
    std::vector<FonteRelatorio> fontes;

    BandaCompilada cabecalhoPagina, tituloRelatorio, cabecalhoColunas, bandaMestre, resumo, rodapePagina;
    struct DetalheCompilado
    {
        BandaCompilada cabecalho, banda, rodape;
    };
    std::vector<DetalheCompilado> detalhes;
    std::vector<BandaCompilada> cabecalhosGrupo, rodapesGrupo;
    std::vector<int> chavesGrupo;       // master field index of each group key
    std::vector<int> somadosGrupo;      // master field index of each totalled field (union)
    // Names behind somadosGrupo, in the same order. resolver's SUM index points into both.
    QStringList nomesSomados;

    // Page starts found by the counting pass.
    struct Inicio
    {
        // Cursor state as the page begins. Copying it is enough to replay the page.
        Cursor cursor;
        // The event fetched at the end of the previous page that did not fit there.
        std::optional<Evento> pendente;
    };
    // One entry per page, so its size is the page count.
    std::vector<Inicio> inicios;
    bool contado = false;
    // Holds at most four pages (see Pagina).
    std::deque<PaginaRelatorio> recentes;   // a few built pages, most recent last

    void compilar();
    quint16 indiceFonte(const FonteRelatorio &f);
    BandaCompilada compilarBanda(const Banda &b);
    std::optional<Evento> proximo(Cursor &c);
    void somar(Cursor &c, int linha);
    bool paginar(Cursor &c, std::optional<Evento> &pendente, PaginaRelatorio *pagina, int numero, int total);
    void colocar(const Evento &e, double y, PaginaRelatorio &pagina, int numero, int total);
    QString resolver(const ElementoCompilado &el, const Evento &e, int numero, int total) const;
    void contar();
};

namespace {

// Splits a template at each "[" and the next "]". For example, "Pág: [Page#] de [TotalPages#]"
// yields the literal "Pág: ", Pagina, the literal " de " and TotalPaginas. A "[" with no closing
// "]" keeps the rest of the text as a literal.
std::vector<Token> tokenizar(const QString &texto)
{
    std::vector<Token> r;
    int i = 0;
    while (i < texto.size()) {
        const int abre = texto.indexOf(QLatin1Char('['), i);
        const int fecha = abre < 0 ? -1 : texto.indexOf(QLatin1Char(']'), abre + 1);
        if (abre < 0 || fecha < 0) {
            r.push_back({Token::Tipo::Literal, texto.mid(i)});
            break;
        }
        if (abre > i)
            r.push_back({Token::Tipo::Literal, texto.mid(i, abre - i)});
        // Trimmed, so "[ Total ]" and "[Total]" name the same field.
        const QString nome = texto.mid(abre + 1, fecha - abre - 1).trimmed();
        Token t{Token::Tipo::Nome, nome};
        if (nome == QLatin1String("Page#"))
            t.tipo = Token::Tipo::Pagina;
        else if (nome == QLatin1String("TotalPages#"))
            t.tipo = Token::Tipo::TotalPaginas;
        else if (nome.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0)
            t.tipo = Token::Tipo::Data;
        else if (nome.compare(QLatin1String("TIME"), Qt::CaseInsensitive) == 0)
            t.tipo = Token::Tipo::Hora;
        else if (nome.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0)
            t.tipo = Token::Tipo::Contagem;
        else if (nome.startsWith(QLatin1String("SUM("), Qt::CaseInsensitive) && nome.endsWith(QLatin1Char(')'))) {
            t.tipo = Token::Tipo::Soma;
            // Keeps the inner field name. For "SUM(Total)", of size 10, mid(4, 5) gives "Total".
            t.texto = nome.mid(4, nome.size() - 5).trimmed();
        }
        r.push_back(std::move(t));
        i = fecha + 1;
    }
    return r;
}

// A 6 mm band: bold titles 4.5 mm high at y 0.5 mm, placed left to right by column width, and a
// rule at 5.5 mm across the whole usable width rather than only the columns' total.
Banda bandaDoCabecalhoDeColunas(const std::vector<ColunaRelatorio> &colunas, double largura)
{
    Banda b;
    b.altura = 6.0;
    FonteRelatorio negrito;
    negrito.negrito = true;
    double x = 0;
    for (const ColunaRelatorio &c : colunas) {
        b.Texto(x, 0.5, c.largura, 4.5, c.titulo, c.alinhamento, negrito);
        x += c.largura;
    }
    b.Linha(0, 5.5, largura, 5.5);
    return b;
}

// A 4.5 mm row per master record. A plain field name is wrapped in brackets, so "Valor" becomes
// "[Valor]", while a column already holding "[" is used as a template unchanged. Each column's
// format and decimal places go to its element.
Banda bandaMestreDasColunas(const std::vector<ColunaRelatorio> &colunas)
{
    Banda b;
    b.altura = 4.5;
    double x = 0;
    for (const ColunaRelatorio &c : colunas) {
        const QString texto = c.campo.contains(QLatin1Char('[')) ? c.campo : QLatin1Char('[') + c.campo + QLatin1Char(']');
        b.Texto(x, 0.3, c.largura, 4.0, texto, c.alinhamento);
        b.elementos.back().formato = c.formato;
        b.elementos.back().casasDecimais = c.casasDecimais;
        x += c.largura;
    }
    return b;
}

}

// Linear search comparing all four font members with operator==. The index it returns is what
// primitives store in fonte.
quint16 DocumentoRelatorio::Dados::indiceFonte(const FonteRelatorio &f)
{
    for (size_t i = 0; i < fontes.size(); ++i)
        if (fontes[i] == f)
            return static_cast<quint16>(i);
    fontes.push_back(f);
    return static_cast<quint16>(fontes.size() - 1);
}

// Needs mestre to be set first, because master field indexes are resolved here. Lines and boxes
// get no tokens and stay constante.
BandaCompilada DocumentoRelatorio::Dados::compilarBanda(const Banda &b)
{
    BandaCompilada r;
    r.altura = b.altura;
    for (const ElementoBanda &e : b.elementos) {
        ElementoCompilado c;
        c.origem = &e;
        c.fonte = indiceFonte(e.fonte);
        if (e.tipo == ElementoBanda::Tipo::Texto) {
            c.tokens = tokenizar(e.texto);
            for (Token &t : c.tokens) {
                if (t.tipo != Token::Tipo::Literal)
                    c.constante = false;
                if (t.tipo == Token::Tipo::Nome)
                    t.indiceMestre = mestre->IndiceCampo(t.texto);
                if (t.tipo == Token::Tipo::Soma) {
                    // Stays -1 when the field is not among nomesSomados.
                    int k = nomesSomados.indexOf(t.texto, 0);
                    t.indiceSoma = k;
                }
            }
        }
        r.elementos.push_back(std::move(c));
    }
    return r;
}

// The order matters: mestre first, because the indexes and compilarBanda read it; the generated
// column bands come next, so they are the bands that get compiled.
void DocumentoRelatorio::Dados::compilar()
{
    mestre = def.Mestre();
    if (!mestre)
        mestre = &vazio;
    // Generated only when the definition leaves the band empty and lists columns. The rule spans
    // LarguraUtil.
    if (def.cabecalhoColunas.Vazia() && !def.colunas.empty())
        def.cabecalhoColunas = bandaDoCabecalhoDeColunas(def.colunas, def.pagina.LarguraUtil());
    if (def.mestre.Vazia() && !def.colunas.empty())
        def.mestre = bandaMestreDasColunas(def.colunas);

    // Every totalled field, of any group or of the summary, once.
    auto acrescentarSomados = [&](const QStringList &campos) {
        for (const QString &c : campos)
            if (!nomesSomados.contains(c, Qt::CaseInsensitive))
                nomesSomados << c;
    };
    // The summary's fields come first, then each group's in order, each name once regardless of
    // case.
    acrescentarSomados(def.somar);
    for (const GrupoRelatorio &g : def.grupos)
        acrescentarSomados(g.somar);
    // A field the master set lacks gets -1: somar skips it and its SUM prints a zero total
    // formatted as Decimal.
    for (const QString &c : nomesSomados)
        somadosGrupo.push_back(mestre->IndiceCampo(c));
    for (const GrupoRelatorio &g : def.grupos) {
        const int indice = mestre->IndiceCampo(g.campo);
        // Throws only when a real master set lacks the key. With no master set, the key index
        // stays -1.
        if (indice < 0 && mestre != &vazio)
            throw Erro(QStringLiteral("Campo de grupo \"%1\" não encontrado no relatório \"%2\".").arg(g.campo, def.titulo));
        chavesGrupo.push_back(indice);
    }

    cabecalhoPagina = compilarBanda(def.cabecalhoPagina);
    tituloRelatorio = compilarBanda(def.tituloRelatorio);
    cabecalhoColunas = compilarBanda(def.cabecalhoColunas);
    bandaMestre = compilarBanda(def.mestre);
    resumo = compilarBanda(def.resumo);
    rodapePagina = compilarBanda(def.rodapePagina);
    for (const DetalheRelatorio &d : def.detalhes)
        detalhes.push_back({compilarBanda(d.cabecalho), compilarBanda(d.banda), compilarBanda(d.rodape)});
    for (const GrupoRelatorio &g : def.grupos) {
        cabecalhosGrupo.push_back(compilarBanda(g.cabecalho));
        rodapesGrupo.push_back(compilarBanda(g.rodape));
    }
}

void DocumentoRelatorio::Dados::somar(Cursor &c, int linha)
{
    auto acumular = [&](Totais &t) {
        for (size_t i = 0; i < somadosGrupo.size(); ++i)
            if (somadosGrupo[i] >= 0)
                t.somas[i] += mestre->ValorEm(linha, somadosGrupo[i]).toDouble();
        ++t.contagem;
    };
    for (Totais &t : c.totaisGrupo)
        acumular(t);
    acumular(c.totaisRelatorio);
}

// The next band of the report, or none at the end.
std::optional<Evento> DocumentoRelatorio::Dados::proximo(Cursor &c)
{
    const int linhas = mestre->RecordCount();
    const int niveis = static_cast<int>(chavesGrupo.size());
    // True only on a fresh cursor. With zero master rows it jumps straight to Resumo, so the
    // report yields just the summary, with zero totals.
    if (c.totaisGrupo.size() != static_cast<size_t>(niveis)) {
        c.totaisGrupo.assign(static_cast<size_t>(niveis), Totais{std::vector<double>(somadosGrupo.size(), 0.0), 0});
        c.totaisRelatorio = Totais{std::vector<double>(somadosGrupo.size(), 0.0), 0};
        if (linhas == 0)
            c.etapa = Cursor::Etapa::Resumo;
    }
    for (;;) {
        switch (c.etapa) {
        case Cursor::Etapa::AbrirGrupos:
            if (c.nivel < niveis) {
                const int n = c.nivel++;
                // Reset when the level opens, so a group's totals cover only its own rows. The
                // header gets the current row, so it can print the key.
                c.totaisGrupo[static_cast<size_t>(n)].zerar();
                return Evento{&cabecalhosGrupo[static_cast<size_t>(n)], c.linha};
            }
            c.etapa = Cursor::Etapa::Mestre;
            break;
        case Cursor::Etapa::Mestre:
            // The row is counted before its band is returned, so totals already include it when
            // footers read them.
            somar(c, c.linha);
            c.etapa = Cursor::Etapa::DetalheCabecalho;
            c.detalhe = 0;
            // Stripes rows 1, 3, 5 (0-based), that is, every second row printed.
            return Evento{&bandaMestre, c.linha, nullptr, -1, std::nullopt, def.listrado && (c.linha % 2 == 1)};
        case Cursor::Etapa::DetalheCabecalho: {
            if (c.detalhe >= static_cast<int>(detalhes.size())) {
                c.etapa = Cursor::Etapa::FecharGrupos;
                // The outermost level whose key changes at the next row closes, with those inside it.
                c.nivelFechar = niveis;
                // For example, with groups [Estado, Cidade], row 5 (SP, Campinas) and row 6 (SP,
                // Santos): Estado is equal and Cidade differs, so nivelFechar = 1, and only the
                // Cidade footer closes and reopens. On the last row every level closes.
                if (c.linha + 1 >= linhas)
                    c.nivelFechar = 0;
                else
                    for (int n = 0; n < niveis; ++n)
                        if (mestre->ValorEm(c.linha, chavesGrupo[static_cast<size_t>(n)])
                            != mestre->ValorEm(c.linha + 1, chavesGrupo[static_cast<size_t>(n)])) {
                            c.nivelFechar = n;
                            break;
                        }
                c.nivel = niveis;
                break;
            }
            const DetalheRelatorio &d = def.detalhes[static_cast<size_t>(c.detalhe)];
            // Moves the master set to the current row before the detail callback reads it.
            mestre->SetRecNo(c.linha);
            // A detail without a dados function gets an empty set. Its header is skipped, but its
            // footer is still emitted.
            c.dadosDetalhe = std::make_shared<const ResultSet>(d.dados ? d.dados(*mestre) : ResultSet());
            c.linhaDetalhe = 0;
            c.etapa = Cursor::Etapa::DetalheLinha;
            if (c.dadosDetalhe->RecordCount() > 0)
                return Evento{&detalhes[static_cast<size_t>(c.detalhe)].cabecalho, c.linha, c.dadosDetalhe, 0};
            break;
        }
        case Cursor::Etapa::DetalheLinha:
            if (c.linhaDetalhe < c.dadosDetalhe->RecordCount()) {
                const int l = c.linhaDetalhe++;
                return Evento{&detalhes[static_cast<size_t>(c.detalhe)].banda, c.linha, c.dadosDetalhe, l};
            }
            c.etapa = Cursor::Etapa::DetalheRodape;
            break;
        case Cursor::Etapa::DetalheRodape: {
            const int k = c.detalhe++;
            // Moving the data out leaves the cursor holding no detail rows between details.
            auto dados = std::move(c.dadosDetalhe);
            c.etapa = Cursor::Etapa::DetalheCabecalho;
            const int ultima = dados->RecordCount() - 1;
            return Evento{&detalhes[static_cast<size_t>(k)].rodape, c.linha, std::move(dados), ultima};
        }
        case Cursor::Etapa::FecharGrupos:
            if (c.nivel > c.nivelFechar) {
                const int n = --c.nivel;
                // Levels close inward to outward, each footer carrying a copy of that level's
                // totals.
                return Evento{&rodapesGrupo[static_cast<size_t>(n)], c.linha, nullptr, -1, c.totaisGrupo[static_cast<size_t>(n)]};
            }
            ++c.linha;
            if (c.linha >= linhas) {
                c.etapa = Cursor::Etapa::Resumo;
            } else {
                c.etapa = Cursor::Etapa::AbrirGrupos;
                // Only the levels that closed are reopened for the next row.
                c.nivel = c.nivelFechar;
            }
            break;
        case Cursor::Etapa::Resumo:
            c.etapa = Cursor::Etapa::Fim;
            // The summary sees the last master row, so plain field names print its values; with no
            // rows it gets -1.
            return Evento{&resumo, linhas > 0 ? linhas - 1 : -1, nullptr, -1, c.totaisRelatorio};
        case Cursor::Etapa::Fim:
            return std::nullopt;
        }
    }
}

// Concatenates the tokens. A name is looked up first in the detail row, then in the master row,
// then among the variables; if all fail, it is printed in brackets.
QString DocumentoRelatorio::Dados::resolver(const ElementoCompilado &el, const Evento &e, int numero, int total) const
{
    QString r;
    const ElementoBanda &origem = *el.origem;
    for (const Token &t : el.tokens) {
        switch (t.tipo) {
        case Token::Tipo::Literal: r += t.texto; break;
        case Token::Tipo::Pagina: r += QString::number(numero); break;
        case Token::Tipo::TotalPaginas: r += QString::number(total); break;
        case Token::Tipo::Data: r += agora.date().toString(QStringLiteral("dd/MM/yyyy")); break;
        case Token::Tipo::Hora: r += agora.time().toString(QStringLiteral("hh:mm:ss")); break;
        case Token::Tipo::Contagem:
            // Empty outside group footers and the summary.
            r += e.totais ? QString::number(e.totais->contagem) : QString();
            break;
        case Token::Tipo::Soma: {
            // Outside a totals band, or for a field nobody totals, the template shows as written.
            if (!e.totais || t.indiceSoma < 0) {
                r += QLatin1Char('[') + t.texto + QLatin1Char(']');
                break;
            }
            const int campo = somadosGrupo[static_cast<size_t>(t.indiceSoma)];
            // The summed field's own type drives Automatico formatting; a field missing from the
            // master set formats as Decimal.
            const TipoCampo tipo = campo >= 0 ? mestre->CampoEm(campo).tipo : TipoCampo::Decimal;
            r += FormatarValorRelatorio(e.totais->somas[static_cast<size_t>(t.indiceSoma)], tipo, origem.formato,
                                        origem.casasDecimais);
            break;
        }
        case Token::Tipo::Nome: {
            // A name missing from the detail set falls through to the master row, so detail bands
            // can print master fields.
            if (e.detalhe && e.linhaDetalhe >= 0) {
                const int i = e.detalhe->IndiceCampo(t.texto);
                if (i >= 0) {
                    r += FormatarValorRelatorio(e.detalhe->ValorEm(e.linhaDetalhe, i), e.detalhe->CampoEm(i).tipo,
                                                origem.formato, origem.casasDecimais);
                    break;
                }
            }
            // Skipped for page bands (linhaMestre -1) and for names not in the master set.
            if (t.indiceMestre >= 0 && e.linhaMestre >= 0) {
                r += FormatarValorRelatorio(mestre->ValorEm(e.linhaMestre, t.indiceMestre), mestre->CampoEm(t.indiceMestre).tipo,
                                            origem.formato, origem.casasDecimais);
                break;
            }
            const auto v = def.variaveis.constFind(t.texto);
            r += v != def.variaveis.constEnd() ? *v : QLatin1Char('[') + t.texto + QLatin1Char(']');
            break;
        }
        }
    }
    return r;
}

// Converts band-relative millimetres to page coordinates by adding the left margin and the band's
// y.
void DocumentoRelatorio::Dados::colocar(const Evento &e, double y, PaginaRelatorio &pagina, int numero, int total)
{
    const double x0 = def.pagina.margemEsquerda;
    // The stripe is pushed before the band's elements, so it comes first in the page's primitive
    // list.
    if (e.listra) {
        PrimitivaPagina fundo;
        fundo.tipo = PrimitivaPagina::Tipo::Fundo;
        fundo.area = QRectF(x0, y, def.pagina.LarguraUtil(), e.banda->altura);
        pagina.primitivas.push_back(std::move(fundo));
    }
    for (const ElementoCompilado &el : e.banda->elementos) {
        const ElementoBanda &o = *el.origem;
        PrimitivaPagina p;
        p.area = o.area.translated(x0, y);
        p.fonte = el.fonte;
        p.alinhamento = o.alinhamento;
        p.espessura = static_cast<float>(o.espessura);
        switch (o.tipo) {
        case ElementoBanda::Tipo::Texto:
            p.tipo = PrimitivaPagina::Tipo::Texto;
            // A text keeps clear of its area's sides, so a right-aligned number never runs
            // into the left-aligned text of the next column.
            if (p.area.width() > 4 * FolgaTexto)
                p.area.adjust(FolgaTexto, 0, -FolgaTexto, 0);
            // Constant texts are copied as written; the others are resolved for this event's rows,
            // totals and page numbers.
            p.texto = el.constante ? o.texto : resolver(el, e, numero, total);
            // An empty text produces no primitive, for example an empty field or COUNT outside a
            // totals band.
            if (p.texto.isEmpty())
                continue;
            break;
        case ElementoBanda::Tipo::Linha: p.tipo = PrimitivaPagina::Tipo::Linha; break;
        case ElementoBanda::Tipo::Caixa: p.tipo = PrimitivaPagina::Tipo::Caixa; break;
        }
        pagina.primitivas.push_back(std::move(p));
    }
}

// Lays out one page from the cursor; primitives only when a page is given. Returns false
// when nothing remained to place (no page).
bool DocumentoRelatorio::Dados::paginar(Cursor &c, std::optional<Evento> &pendente, PaginaRelatorio *pagina, int numero,
                                        int total)
{
    // Resumes with the event that overflowed the previous page, or fetches the first one.
    if (!pendente)
        pendente = proximo(c);
    // Page 1 is laid out even with nothing to place, so every report has at least one page with
    // its headers and footer.
    if (!pendente && numero > 1)
        return false;

    const PaginaDefinicao &pg = def.pagina;
    // The page footer's top edge; bands must end above it. For example, A4 portrait with a 10 mm
    // bottom margin and a 12 mm footer gives 297 − 10 − 12 = 275 mm.
    const double limite = pg.AlturaFolha() - pg.margemInferior - rodapePagina.altura;
    double y = pg.margemSuperior;
    // Fixed bands get master row -1, so only page numbers, date, time and variables resolve in
    // them.
    auto fixa = [&](const BandaCompilada &b) {
        if (b.altura <= 0)
            return;
        if (pagina)
            colocar(Evento{&b, -1}, y, *pagina, numero, total);
        y += b.altura;
    };
    fixa(cabecalhoPagina);
    if (numero == 1)
        fixa(tituloRelatorio);
    fixa(cabecalhoColunas);

    bool algumaBanda = false;
    while (pendente) {
        const double altura = pendente->banda->altura;
        // Zero-height bands take no space and never break the page, but they still advance the
        // cursor.
        if (altura > 0) {
            // The first band of a page is placed even if it is too tall, so an oversized band
            // cannot stall pagination. The 1e-6 absorbs rounding from summed heights.
            if (y + altura > limite + 1e-6 && algumaBanda)
                break;
            if (pagina)
                colocar(*pendente, y, *pagina, numero, total);
            y += altura;
            algumaBanda = true;
        }
        // When the loop breaks, the event that did not fit stays in pendente for the next page.
        pendente = proximo(c);
    }

    // Drawn at limite, so the footer sits at the same height on every page whatever the content
    // above.
    if (pagina && rodapePagina.altura > 0)
        colocar(Evento{&rodapePagina, -1}, limite, *pagina, numero, total);
    return true;
}

// Dry run of paginar with no page. Before each page it stores a copy of the cursor and the pending
// event. Total is passed as 0, since only texts use it and band heights do not depend on texts.
void DocumentoRelatorio::Dados::contar()
{
    if (contado)
        return;
    Cursor c;
    std::optional<Evento> pendente;
    for (int numero = 1;; ++numero) {
        // The snapshot must be taken before paginar advances c.
        Inicio inicio{c, pendente};
        if (!paginar(c, pendente, nullptr, numero, 0))
            break;
        inicios.push_back(std::move(inicio));
        // The walk is done when nothing is pending and the cursor has passed the summary.
        if (!pendente && c.etapa == Cursor::Etapa::Fim)
            break;
    }
    contado = true;
}

// Compiles at once; counting waits for the first TotalPaginas or Pagina call.
DocumentoRelatorio::DocumentoRelatorio(DefinicaoRelatorio definicao, QDateTime agora)
    : d(std::make_unique<Dados>())
{
    d->def = std::move(definicao);
    d->agora = std::move(agora);
    d->compilar();
}

DocumentoRelatorio::~DocumentoRelatorio() = default;

const DefinicaoRelatorio &DocumentoRelatorio::Definicao() const { return d->def; }

const std::vector<FonteRelatorio> &DocumentoRelatorio::Fontes() const { return d->fontes; }

int DocumentoRelatorio::TotalPaginas()
{
    d->contar();
    return static_cast<int>(d->inicios.size());
}

// Checks the range, then the cache of recent pages, then replays the page from its stored start.
// The fifth page built evicts the oldest.
const PaginaRelatorio &DocumentoRelatorio::Pagina(int indice)
{
    const int total = TotalPaginas();
    if (indice < 0 || indice >= total)
        throw Erro(QStringLiteral("Página %1 inexistente no relatório \"%2\".").arg(indice + 1).arg(d->def.titulo));
    for (const PaginaRelatorio &p : d->recentes)
        if (p.numero == indice + 1)
            return p;

    // A copy, because paginar advances the cursor and inicios must stay reusable.
    Dados::Inicio inicio = d->inicios[static_cast<size_t>(indice)];
    PaginaRelatorio pagina;
    pagina.numero = indice + 1;
    pagina.largura = d->def.pagina.LarguraFolha();
    pagina.altura = d->def.pagina.AlturaFolha();
    d->paginar(inicio.cursor, inicio.pendente, &pagina, indice + 1, total);
    if (d->recentes.size() >= 4)
        d->recentes.pop_front();
    d->recentes.push_back(std::move(pagina));
    return d->recentes.back();
}

// One continuous cursor from the first page, without replaying from inicios. Each page is dropped
// after fn returns.
void DocumentoRelatorio::ParaCadaPagina(const std::function<bool(const PaginaRelatorio &)> &fn)
{
    const int total = TotalPaginas();
    Cursor c;
    std::optional<Evento> pendente;
    for (int numero = 1; numero <= total; ++numero) {
        PaginaRelatorio pagina;
        pagina.numero = numero;
        pagina.largura = d->def.pagina.LarguraFolha();
        pagina.altura = d->def.pagina.AlturaFolha();
        d->paginar(c, pendente, &pagina, numero, total);
        if (!fn(pagina))
            return;
    }
}
