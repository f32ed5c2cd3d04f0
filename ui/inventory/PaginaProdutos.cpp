#include "PaginaProdutos.h"

#include "ApoioEscopo.h"
#include "ContextoInventario.h"
#include "GradeEscopo.h"
#include "InventarioCodigos.h"
#include "Mensagens.h"
#include "TInventario.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Ativo = QStringLiteral("Ativo");
const QString CodProduto = QStringLiteral("CodProduto");

}

PaginaProdutos::PaginaProdutos(ContextoInventario &contexto, QWidget *pai) : QWidget(pai), m_contexto(contexto)
{
    setObjectName(QStringLiteral("TabProdutos"));
    montar();
    Fechar();
    DefinirStatus(-1);
}

void PaginaProdutos::montar()
{
    m_grupo = new QGroupBox(this);
    m_grupo->setObjectName(QStringLiteral("GbProduto"));
    m_grupo->setAccessibleName(QStringLiteral("Produto"));
    m_edtCodigo = new QLineEdit(m_grupo);
    m_edtCodigo->setObjectName(QStringLiteral("EdtCodProduto"));
    m_edtCodigo->installEventFilter(this);
    m_edtProduto = new QLineEdit(m_grupo);
    m_edtProduto->setObjectName(QStringLiteral("EdtProduto"));
    m_edtEndereco = new QLineEdit(m_grupo);
    m_edtEndereco->setObjectName(QStringLiteral("EdtEnderecoProduto"));
    m_edtFabricante = new QLineEdit(m_grupo);
    m_edtFabricante->setObjectName(QStringLiteral("EdtFabricante"));
    for (QLineEdit *leitura : {m_edtProduto, m_edtEndereco, m_edtFabricante}) {
        leitura->setReadOnly(true);
        leitura->setFocusPolicy(Qt::ClickFocus);
    }
    m_btnInserir = new QPushButton(QStringLiteral("Inse&rir"), m_grupo);
    m_btnInserir->setObjectName(QStringLiteral("BtnInserirProduto"));
    m_btnExcluir = new QPushButton(QStringLiteral("E&xcluir"), m_grupo);
    m_btnExcluir->setObjectName(QStringLiteral("BtnExcluirProduto"));

    auto *caixas = new QGridLayout(m_grupo);
    caixas->addWidget(RotuloPara(QStringLiteral("Códi&go"), m_edtCodigo, m_grupo), 0, 0);
    caixas->addWidget(m_edtCodigo, 0, 1);
    caixas->addWidget(RotuloPara(QStringLiteral("Produto"), m_edtProduto, m_grupo), 0, 2);
    caixas->addWidget(m_edtProduto, 0, 3);
    caixas->addWidget(m_btnInserir, 0, 4);
    caixas->addWidget(RotuloPara(QStringLiteral("Endereço"), m_edtEndereco, m_grupo), 1, 0);
    caixas->addWidget(m_edtEndereco, 1, 1);
    caixas->addWidget(RotuloPara(QStringLiteral("Fabricante"), m_edtFabricante, m_grupo), 1, 2);
    caixas->addWidget(m_edtFabricante, 1, 3);
    caixas->addWidget(m_btnExcluir, 1, 4);
    caixas->setColumnStretch(3, 1);

    m_grade = new GradeEscopo(this);
    m_grade->setObjectName(QStringLiteral("GrdProdutos"));
    m_grade->setAccessibleName(QStringLiteral("Produtos"));
    m_grade->DefinirPermissao([this] { return edicaoPermitida(); });
    m_grade->DefinirOrdenacao(QStringLiteral("Endereco"), QStringLiteral("Localizacao"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grupo);
    layout->addWidget(m_grade, 1);

    // Keyboard: the code, Enter (the product is looked up and the insert button takes the
    // focus), Enter again (inserted; the focus is back in the code box).
    m_btnInserir->setAutoDefault(true);
    connect(m_edtCodigo, &QLineEdit::editingFinished, this, [this] {
        if (ExecutarMostrandoErro([this] { ProcurarProduto(); }, this) && m_edtCodigo->hasFocus()
            && !m_codigoEncontrado.isEmpty() && m_btnInserir->isEnabled())
            m_btnInserir->setFocus();
    });
    connect(m_btnInserir, &QPushButton::clicked, this, [this] { executar([this] { InserirProduto(); }); });
    connect(m_btnExcluir, &QPushButton::clicked, this, [this] { executar([this] { ExcluirMarcados(); }); });
    connect(m_grade, &GradeEscopo::excluirPressionado, this, [this] { executar([this] { ExcluirAtual(); }); });
}

void PaginaProdutos::executar(const std::function<void()> &acao)
{
    ExecutarMostrandoErro(acao, this);
}

ResultSet PaginaProdutos::listaVazia() const
{
    ResultSet rs({Campo{Ativo, TipoCampo::Inteiro, QStringLiteral(".")},
                  Campo{CodProduto, TipoCampo::Inteiro64, QStringLiteral("Código")},
                  Campo{QStringLiteral("Produto"), TipoCampo::Texto, QString(), 40}});
    ContextoInventario &contexto = m_contexto;
    rs.AdicionarCalculado(QStringLiteral("Endereco"), TipoCampo::Texto, [&contexto](const ResultSet &linha) {
        return QVariant(contexto.FormatarEndereco(linha.AsString(QStringLiteral("Localizacao")), false));
    });
    rs.CampoPorNome(QStringLiteral("Endereco")).titulo = QStringLiteral("Endereço");
    rs.AdicionarCampo(Campo{QStringLiteral("Fabricante"), TipoCampo::Texto, QString(), 40});
    Campo localizacao{QStringLiteral("Localizacao")};
    localizacao.visivel = false;
    rs.AdicionarCampo(localizacao);
    return rs;
}

ResultSet &PaginaProdutos::Lista() { return m_grade->Dados(); }

void PaginaProdutos::Carregar(int pCodInventario)
{
    ResultSet lista = CopiarLinhas(TInventario::PegarProdutoInventario(pCodInventario), listaVazia());
    m_grade->Carregar(std::move(lista));
    m_grade->DefinirMarcacao(Ativo);
    m_grade->DefinirLarguraCampo(Ativo, 30);
    m_aberta = true;
}

void PaginaProdutos::Fechar()
{
    m_grade->Carregar(listaVazia());
    m_grade->DefinirMarcacao(Ativo);
    m_aberta = false;
    limparCaixas();
}

QList<qint64> PaginaProdutos::Produtos() const
{
    QList<qint64> codigos;
    if (!m_aberta)
        return codigos;
    const ResultSet &lista = m_grade->Dados();
    const int campo = lista.IndiceCampo(CodProduto);
    for (int linha = 0; linha < lista.RecordCount(); ++linha)
        codigos << lista.ValorEm(linha, campo).toLongLong();
    return codigos;
}

void PaginaProdutos::DefinirStatus(int pStatusLista)
{
    m_status = pStatusLista;
    m_grupo->setEnabled(edicaoPermitida());
}

void PaginaProdutos::DefinirHabilitada(bool pHabilitada)
{
    m_habilitada = pHabilitada;
    m_btnInserir->setEnabled(pHabilitada);
    m_btnExcluir->setEnabled(pHabilitada);
}

void PaginaProdutos::limparCaixas()
{
    for (QLineEdit *caixa : {m_edtCodigo, m_edtProduto, m_edtEndereco, m_edtFabricante})
        caixa->clear();
    m_codigoEncontrado.clear();
}

bool PaginaProdutos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_edtCodigo && evento->type() == QEvent::FocusIn && !m_edtCodigo->text().isEmpty())
        limparCaixas();
    return QWidget::eventFilter(objeto, evento);
}

void PaginaProdutos::ProcurarProduto()
{
    const QString texto = m_edtCodigo->text().trimmed();
    if (texto.isEmpty() || texto == m_codigoEncontrado)
        return;
    m_codigoEncontrado.clear();
    for (QLineEdit *caixa : {m_edtProduto, m_edtEndereco, m_edtFabricante})
        caixa->clear();
    // By code or by bar code: a bar code typed here brings its product's code.
    ResultSet produto = TInventario::PesquisarProdutoContagem(texto, texto);
    if (produto.IsEmpty())
        m_contexto.LancarErro(QStringLiteral("Código de Produto inválido."));
    produto.First();
    const qint64 codigo = produto.AsInt64(QStringLiteral("cdProduto"));
    if (m_contexto.Modo() == TTipoInventario::Contagem
        && InventarioCodigos::EscopoDeProduto(m_contexto.TipoInventario())) {
        const ResultSet &itens = m_contexto.Itens();
        const int campo = itens.IndiceCampo(CodProduto);
        bool noInventario = false;
        for (int linha = 0; linha < itens.RecordCount() && !noInventario; ++linha)
            noInventario = itens.ValorEm(linha, campo).toLongLong() == codigo;
        if (!noInventario)
            m_contexto.LancarErro(QStringLiteral("Produto não faz parte deste inventário."));
    }
    m_edtCodigo->setText(QString::number(codigo));
    m_edtProduto->setText(produto.AsString(QStringLiteral("NmProduto")));
    m_edtEndereco->setText(produto.AsString(QStringLiteral("NmEndereco")));
    m_edtFabricante->setText(produto.AsString(QStringLiteral("nmFabricante")));
    m_codigoEncontrado = m_edtCodigo->text();
}

void PaginaProdutos::InserirProduto()
{
    if (!edicaoPermitida() || !m_habilitada)
        return;
    if (m_edtCodigo->text().trimmed().isEmpty())
        m_contexto.LancarErro(QStringLiteral("Código de Produto inválido."));
    ProcurarProduto();
    if (!m_aberta)
        Carregar(0);
    ResultSet &lista = m_grade->Dados();
    const qint64 codigo = m_codigoEncontrado.toLongLong();
    const int campo = lista.IndiceCampo(CodProduto);
    bool existe = false;
    for (int linha = 0; linha < lista.RecordCount() && !existe; ++linha)
        existe = lista.ValorEm(linha, campo).toLongLong() == codigo;
    if (!existe) {
        lista.Append();
        lista.SetValor(Ativo, 0);
        lista.SetValor(CodProduto, codigo);
        lista.SetValor(QStringLiteral("Produto"), m_edtProduto->text());
        lista.SetValor(QStringLiteral("Localizacao"), m_edtEndereco->text());
        lista.SetValor(QStringLiteral("Fabricante"), m_edtFabricante->text());
        lista.Post();
    }
    limparCaixas();
    m_edtCodigo->setFocus();
}

void PaginaProdutos::ExcluirMarcados()
{
    if (!edicaoPermitida() || !m_habilitada || !m_aberta)
        return;
    RemoverMarcados(*m_grade, listaVazia());
}

void PaginaProdutos::ExcluirAtual()
{
    if (!edicaoPermitida() || !m_aberta || !m_grade->IrParaSelecionada())
        return;
    m_grade->Dados().Delete();
    m_grade->MostrarLinhaAtual();
}
