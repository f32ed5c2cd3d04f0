// The checks of the count entry and the pending-count list.
#include "PaginaContagem.h"

#include "ContextoInventario.h"
#include "GradeResultSet.h"
#include "InventarioCodigos.h"
#include "TInventario.h"

#include <QLineEdit>
#include <QScopeGuard>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

QDate dataDe(const QLineEdit *caixa) { return QDate::fromString(caixa->text(), FormatoData); }

void mostrarData(QLineEdit *caixa, const QDate &data)
{
    if (data.isValid())
        caixa->setText(data.toString(FormatoData));
    else
        caixa->clear();
}

bool iguaisSemCaixa(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The columns of a count row that the checks read, by index, read without moving the
// set's current row.
struct LeitorContagens
{
    explicit LeitorContagens(const ResultSet &rs)
        : cds(rs)
        , produto(rs.IndiceCampo(QStringLiteral("CodProduto")))
        , localizacao(rs.IndiceCampo(QStringLiteral("Localizacao")))
        , lote(rs.IndiceCampo(QStringLiteral("Lote")))
        , tipo(rs.IndiceCampo(QStringLiteral("Tipo")))
        , status(rs.IndiceCampo(QStringLiteral("Status")))
        , quantidade(rs.IndiceCampo(QStringLiteral("QtdContagem")))
    {
    }
    QString texto(int posicao, int indice) const { return indice < 0 ? QString() : cds.ValorEm(posicao, indice).toString().trimmed(); }
    int inteiro(int posicao, int indice) const { return indice < 0 ? 0 : cds.ValorEm(posicao, indice).toInt(); }
    // Rows of this product (as text, "" for none), address and, when given, lot.
    bool mesmaChave(int posicao, const QString &cod, const QString &local) const
    {
        return texto(posicao, produto) == cod && texto(posicao, localizacao) == local;
    }

    const ResultSet &cds;
    int produto, localizacao, lote, tipo, status, quantidade;
};

const QString Pallet = QStringLiteral("Pallet");

}

// ---------------------------------------------------------------- what was typed and found

bool PaginaContagem::temProduto() const
{
    return !m_produtoConsultado.isNull() && m_produtoConsultado == EdtCodigo->text().trimmed() && !vQryProduto.IsEmpty();
}

qint64 PaginaContagem::codigoProduto() const { return temProduto() ? vQryProduto.AsInt64(QStringLiteral("cdProduto")) : 0; }

QString PaginaContagem::textoProduto() const { return temProduto() ? QString::number(codigoProduto()) : QString(); }

QString PaginaContagem::localizacao() const { return EdtLocalizacao->text().trimmed(); }

QString PaginaContagem::lote() const { return EdtLote->text().trimmed(); }

// ---------------------------------------------------------------- leaving the boxes

// "Código": the product by its code or by a bar code; the code found is the one counted.
void PaginaContagem::ValidarProdutoContagem()
{
    const QString texto = EdtCodigo->text().trimmed();
    m_produtoConsultado = QString();
    m_enderecoConsultado = QString();
    EdtProduto->clear();
    EdtFabricante->clear();
    vQryProduto = TInventario::PesquisarProdutoContagem(texto, texto);
    if (vQryProduto.IsEmpty())
        m_contexto.LancarErro(QStringLiteral("Código de Produto inválido."));
    // Digits that are one product's code and another's bar code: the code wins.
    bool numero = false;
    const qint64 codigo = texto.toLongLong(&numero);
    vQryProduto.First();
    while (numero && !vQryProduto.Eof() && vQryProduto.AsInt64(QStringLiteral("cdProduto")) != codigo)
        vQryProduto.Next();
    if (vQryProduto.Eof())
        vQryProduto.First();
    EdtProduto->setText(vQryProduto.AsString(QStringLiteral("NmProduto")));
    EdtFabricante->setText(vQryProduto.AsString(QStringLiteral("nmFabricante")));

    const int tipo = m_contexto.TipoInventario();
    if (m_contexto.Modo() == Contagem && InventarioCodigos::EscopoDeProduto(tipo)) {
        const QString achado = vQryProduto.AsString(QStringLiteral("cdProduto"));
        const LeitorContagens itens(m_contexto.Itens());
        bool noInventario = false;
        for (int i = 0; i < itens.cds.RecordCount() && !noInventario; ++i)
            noInventario = itens.texto(i, itens.produto) == achado;
        if (!noInventario)
            m_contexto.LancarErro(QStringLiteral("Produto não faz parte deste inventário."));
    }
    m_produtoConsultado = texto;
}

// The typed address and the product's lots there, with the address checks.
void PaginaContagem::ConsultarLocalizacao()
{
    const QString local = localizacao();
    const QString produto = textoProduto();
    m_enderecoConsultado = QString();
    vQryEndereco = TInventario::PesquisarLocalizacaoContagem(produto, local);
    if (vQryEndereco.IsEmpty())
        m_contexto.LancarErro(QStringLiteral("Localização(Endereço) não arquivada..."));
    if (m_contexto.TipoInventario() == 2 && !m_contexto.EnderecoNoEscopo(local)) {
        EdtLocalizacao->clear();
        devolverFoco(EdtLocalizacao);
        m_contexto.LancarErro(QStringLiteral("Esta localização(Endereço) não faz parte deste inventário!"));
    }
    vQryEndereco.First();
    if (vQryEndereco.AsString(QStringLiteral("Tipo")).toUpper() == QStringLiteral("PICKING") && temProduto()
        && vQryProduto.AsString(QStringLiteral("NmEndereco")) != local) {
        devolverFoco(EdtLocalizacao);
        m_contexto.LancarErro(QStringLiteral("Endereço inválido!\nO endereço de picking informado não pertence ao produto selecionado!"));
    }
    m_enderecoConsultado = produto + u'|' + local;
}

// "Localização": the checks, then the first lot found there fills lot and dates.
void PaginaContagem::ValidarLocalizacaoContagem()
{
    ConsultarLocalizacao();
    vQryEndereco.First();
    const QDate hoje = QDate::currentDate();
    const QDate fabricacao = vQryEndereco.AsDate(QStringLiteral("dtFabricacao"));
    const QDate vencimento = vQryEndereco.AsDate(QStringLiteral("dtVencimento"));
    EdtLote->setText(vQryEndereco.AsString(QStringLiteral("NmLote")));
    mostrarData(EdtDtFabricacao, fabricacao.isValid() ? fabricacao : hoje);
    mostrarData(EdtDtVencimento, vencimento.isValid() ? vencimento : hoje);
}

// "Lote": without blanks; a lot stored at the address brings its dates.
void PaginaContagem::SairLote()
{
    QString texto = EdtLote->text();
    texto.remove(u' ');
    EdtLote->setText(texto);
    for (vQryEndereco.First(); !vQryEndereco.Eof(); vQryEndereco.Next()) {
        if (vQryEndereco.AsString(QStringLiteral("NmLote")) == texto) {
            mostrarData(EdtDtFabricacao, vQryEndereco.AsDate(QStringLiteral("dtFabricacao")));
            mostrarData(EdtDtVencimento, vQryEndereco.AsDate(QStringLiteral("dtVencimento")));
            break;
        }
    }
    // The dates of a lot new at the address are typed next: they are checked on insert.
    ValidarLoteContagem(false);
}

void PaginaContagem::ValidarLoteContagem(bool comDatas)
{
    const bool comCodigo = !EdtCodigo->text().trimmed().isEmpty();
    const bool comLocal = !localizacao().isEmpty();
    const QString oLote = lote();
    if (comCodigo && comLocal) {
        const bool semLote = oLote.isEmpty();
        if (semLote && !estoqueSemLote())
            m_contexto.LancarErro(QStringLiteral("Lote inválido!"));
        // Stock kept without lot has no dates either.
        if (comDatas && !semLote)
            validarDatas();
        if (EdtQtdContagem->text().toInt() > 0 && palletComOutroLote(oLote))
            m_contexto.LancarErro(QStringLiteral("Movimentação inválida!\n"
                                           "Não é permitido inserir dois Lotes diferentes do mesmo produto num único Pallet"));
    } else if (!comCodigo) {
        if (!comLocal) {
            devolverFoco(EdtLocalizacao);
            m_contexto.LancarErro(QStringLiteral("Localização inválida!"));
        }
        if (!oLote.isEmpty()) {
            devolverFoco(EdtCodigo);
            m_contexto.LancarErro(QStringLiteral("Operação inválida!\nInforme o produto antes de informar o lote."));
        }
    }
    if (itemConferido(oLote)) {
        LimparCamposContagem();
        m_contexto.LancarErro(QStringLiteral("Item já conferido!\nEste item já foi finalizado e não pode ser contado novamente!"));
    }
}

void PaginaContagem::validarDatas()
{
    const QDate fabricacao = dataDe(EdtDtFabricacao);
    const QDate vencimento = dataDe(EdtDtVencimento);
    if (!fabricacao.isValid() || !vencimento.isValid())
        m_contexto.LancarErro(QStringLiteral("Data inválida!"));
    if (fabricacao > QDate::currentDate())
        m_contexto.LancarErro(QStringLiteral("A Data de Fabricação não pode ser maior que a Data Atual!"));
    if (fabricacao >= vencimento)
        m_contexto.LancarErro(QStringLiteral("A Data de Fabricação deve ser menor que a Data de Vencimento!"));
}

// A counted lot of the product on this pallet, other than the typed one, among the items
// shown or the pending counts.
// The product's stock at the address kept without lot: counted with the lot left empty.
bool PaginaContagem::estoqueSemLote() const
{
    const ResultSet estoque = TInventario::PesquisarEstoqueContagem(textoProduto(), localizacao());
    const int lote = estoque.IndiceCampo(QStringLiteral("NmLote"));
    for (int i = 0; i < estoque.RecordCount(); ++i)
        if (estoque.ValorEm(i, lote).toString().isEmpty())
            return true;
    return false;
}

bool PaginaContagem::palletComOutroLote(const QString &oLote) const
{
    const QString produto = textoProduto();
    const QString local = localizacao();
    const LeitorContagens itens(m_contexto.Itens());
    for (int i = 0; i < itens.cds.RecordCount(); ++i)
        if (itens.mesmaChave(i, produto, local) && iguaisSemCaixa(itens.texto(i, itens.tipo), Pallet)
            && itens.inteiro(i, itens.status) != 0 && itens.inteiro(i, itens.quantidade) > 0 && itens.texto(i, itens.lote) != oLote)
            return true;
    const LeitorContagens pendentes(GrdContagem->Dados());
    for (int i = 0; i < pendentes.cds.RecordCount(); ++i)
        if (pendentes.mesmaChave(i, produto, local) && iguaisSemCaixa(pendentes.texto(i, pendentes.tipo), Pallet)
            && pendentes.inteiro(i, pendentes.quantidade) > 0 && pendentes.texto(i, pendentes.lote) != oLote)
            return true;
    return false;
}

// An item of the inventory (whatever "Exibir" shows) with this product, address and lot
// that is already closed.
bool PaginaContagem::itemConferido(const QString &oLote) const
{
    m_contexto.FiltroItensAtivo(false);
    const auto religar = qScopeGuard([this] { m_contexto.FiltroItensAtivo(true); });
    const QString produto = textoProduto();
    const QString local = localizacao();
    const LeitorContagens itens(m_contexto.Itens());
    for (int i = 0; i < itens.cds.RecordCount(); ++i)
        if (itens.mesmaChave(i, produto, local) && itens.texto(i, itens.lote) == oLote && itens.inteiro(i, itens.status) == 2)
            return true;
    return false;
}

// ---------------------------------------------------------------- inserting

// The lookups answer what the boxes hold now (the insert button can be reached without
// leaving a box in the usual order).
void PaginaContagem::garantirConsultas()
{
    if (!EdtCodigo->text().trimmed().isEmpty() && !temProduto())
        ValidarProdutoContagem();
    if (!localizacao().isEmpty() && m_enderecoConsultado != textoProduto() + u'|' + localizacao())
        ConsultarLocalizacao();
}

void PaginaContagem::Inserir()
{
    semRegras([this] { inserir(); });
}

void PaginaContagem::inserir()
{
    const bool completa = !EdtCodigo->text().trimmed().isEmpty() && !localizacao().isEmpty();
    bool numero = false;
    const int quantidade = EdtQtdContagem->text().toInt(&numero);
    // Only a count of a product at an address keeps its quantity; the others store 0.
    if (completa && !numero)
        m_contexto.LancarErro(QStringLiteral("Quantidade inválida!"));
    garantirConsultas();
    m_contexto.AtualizarItens();
    ValidarLoteContagem(true);
    adicionarPendente(completa ? quantidade : 0);
    LimparCamposContagem();
}

void PaginaContagem::adicionarPendente(int quantidade)
{
    ResultSet &pendentes = GrdContagem->Dados();
    const bool comProduto = temProduto();
    const QString local = localizacao();
    const bool completa = comProduto && !local.isEmpty();
    const QString oLote = completa ? lote() : QString(QLatin1String(""));
    const QVariant codigo = comProduto ? QVariant(codigoProduto()) : QVariant(QMetaType(QMetaType::LongLong));

    // The same product, address and lot again: the new quantity replaces the pending one.
    const LeitorContagens lidas(pendentes);
    for (int i = 0; i < pendentes.RecordCount(); ++i) {
        if (lidas.mesmaChave(i, textoProduto(), local) && lidas.texto(i, lidas.lote) == oLote) {
            pendentes.SetRecNo(i);
            pendentes.SetValor(QStringLiteral("QtdContagem"), quantidade);
            pendentes.Post();
            GrdContagem->MostrarLinhaAtual();
            return;
        }
    }

    vQryEndereco.First();
    QString tipo = local.isEmpty() ? QString() : vQryEndereco.AsString(QStringLiteral("Tipo"));
    int qtdEstoque = 0;
    if (completa) {
        ResultSet estoque = TInventario::PesquisarEstoqueContagem(textoProduto(), local);
        if (!estoque.IsEmpty())
            tipo = estoque.AsString(QStringLiteral("Tipo"));
        for (estoque.First(); !estoque.Eof(); estoque.Next())
            if (estoque.AsString(QStringLiteral("NmLote")) == oLote) {
                qtdEstoque = estoque.AsInteger(QStringLiteral("qtdEstoque"));
                break;
            }
    }
    const QVariant semData(QMetaType(QMetaType::QDate));
    pendentes.AppendRow({codigo,
                         comProduto ? EdtProduto->text() : QString(),
                         comProduto ? EdtFabricante->text() : QString(),
                         local,
                         local.isEmpty() ? QString() : m_contexto.FormatarEndereco(local, tipo != QStringLiteral("Picking")),
                         oLote,
                         completa && !oLote.isEmpty() ? QVariant(dataDe(EdtDtFabricacao)) : semData,
                         completa && !oLote.isEmpty() ? QVariant(dataDe(EdtDtVencimento)) : semData,
                         qtdEstoque,
                         quantidade,
                         tipo});
    pendentes.Last();
    GrdContagem->MostrarLinhaAtual();
}

std::vector<ContagemPendente> PaginaContagem::listaPendente() const
{
    std::vector<ContagemPendente> lista;
    ResultSet pendentes = GrdContagem->Dados(); // a copy: the grid's row stays where it is
    for (pendentes.First(); !pendentes.Eof(); pendentes.Next()) {
        ContagemPendente c;
        c.CodProduto = pendentes.AsInt64(QStringLiteral("CodProduto"));
        c.Localizacao = pendentes.AsString(QStringLiteral("Localizacao"));
        c.Lote = pendentes.AsString(QStringLiteral("Lote"));
        c.DtFabricacao = pendentes.AsDate(QStringLiteral("DtFabricacao"));
        c.DtVencimento = pendentes.AsDate(QStringLiteral("DtVencimento"));
        c.QtdEstoque = pendentes.AsInteger(QStringLiteral("QtdEstoque"));
        c.QtdContagem = pendentes.AsInteger(QStringLiteral("QtdContagem"));
        lista.push_back(c);
    }
    return lista;
}
