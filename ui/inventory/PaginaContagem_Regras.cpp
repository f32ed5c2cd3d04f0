// The checks of the count entry and the pending-count list.
#include "PaginaContagem.h"

#include "ConsultasDaBancada.h"
#include "ContextoInventario.h"
#include "GradeResultSet.h"
#include "TInventario.h"

#include <QLineEdit>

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

}

// ---------------------------------------------------------------- what was typed and found

bool PaginaContagem::temProduto() const
{
    return m_produto && !m_produtoConsultado.isNull() && m_produtoConsultado == EdtCodigo->text().trimmed();
}

qint64 PaginaContagem::codigoProduto() const { return temProduto() ? m_produto->codigo : 0; }

QString PaginaContagem::textoProduto() const { return temProduto() ? QString::number(codigoProduto()) : QString(); }

QString PaginaContagem::localizacao() const { return EdtLocalizacao->text().trimmed(); }

QString PaginaContagem::lote() const { return EdtLote->text().trimmed(); }

// The type name of the address found ("Pallet", "Picking"; empty when none).
QString PaginaContagem::tipoEndereco() const
{
    return vQryEndereco.IsEmpty() ? QString() : vQryEndereco.ValorEm(0, vQryEndereco.IndiceCampo(QStringLiteral("Tipo"))).toString();
}

// ---------------------------------------------------------------- the count rules

void PaginaContagem::conferir(const std::function<void(RegrasContagem &)> &passo)
{
    ConsultasDaBancada consultas(m_contexto);
    RegrasContagem regras(consultas, m_contexto.TipoInventario(), QDate::currentDate());
    try {
        passo(regras);
    } catch (const RegrasContagem::Recusa &recusa) {
        aoRecusar(recusa.regra());
        m_contexto.LancarErro(recusa.mensagem());
    }
}

// Where a refusal leaves the boxes and the focus (by default the box left keeps it).
void PaginaContagem::aoRecusar(RegrasContagem::Regra regra)
{
    using Regra = RegrasContagem::Regra;
    switch (regra) {
    case Regra::EnderecoForaDoInventario:
        EdtLocalizacao->clear();
        devolverFoco(EdtLocalizacao);
        break;
    case Regra::PickingDeOutroProduto:
    case Regra::SemLocalizacao:
        devolverFoco(EdtLocalizacao);
        break;
    case Regra::LoteSemProduto:
        devolverFoco(EdtCodigo);
        break;
    case Regra::ItemConferido:
        LimparCamposContagem();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- leaving the boxes

// "Código": the product by its code or by a bar code; the code found is the one counted.
void PaginaContagem::ValidarProdutoContagem()
{
    const QString texto = EdtCodigo->text().trimmed();
    m_produtoConsultado = QString();
    m_enderecoConsultado = QString();
    m_produto.reset();
    EdtProduto->clear();
    EdtFabricante->clear();
    conferir([&](RegrasContagem &regras) {
        m_produto = regras.Produto(texto);
        EdtProduto->setText(m_produto->nome);
        EdtFabricante->setText(m_produto->fabricante);
        regras.NoInventario(*m_produto);
    });
    m_produtoConsultado = texto;
}

// The typed address and the product's lots there, with the address checks.
void PaginaContagem::ConsultarLocalizacao()
{
    const QString local = localizacao();
    m_enderecoConsultado = QString();
    vQryEndereco = ResultSet();
    conferir([&](RegrasContagem &regras) { vQryEndereco = regras.Endereco(local, temProduto() ? &*m_produto : nullptr); });
    m_enderecoConsultado = textoProduto() + u'|' + local;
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
    const QString local = localizacao();
    const QString oLote = lote();
    conferir([&](RegrasContagem &regras) {
        if (comCodigo && !local.isEmpty()) {
            regras.Lote(textoProduto(), local, oLote);
            // Stock kept without lot has no dates either.
            if (comDatas && !oLote.isEmpty())
                regras.Datas(dataDe(EdtDtFabricacao), dataDe(EdtDtVencimento));
            ContagemPendente linha;
            linha.CodProduto = codigoProduto();
            linha.Localizacao = local;
            linha.Lote = oLote;
            linha.QtdContagem = EdtQtdContagem->text().toInt();
            regras.Pallet(linha, tipoEndereco(), listaPendente());
        } else if (!comCodigo) {
            regras.SemProduto(local, oLote);
        }
        regras.NaoConferido(codigoProduto(), local, oLote);
    });
}

// The product's stock at the address kept without lot: counted with the lot left empty.
bool PaginaContagem::estoqueSemLote() const
{
    return RegrasContagem::EstoqueSemLote(TInventario::PesquisarLocalizacaoContagem(textoProduto(), localizacao()));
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
