/*
 * Implements the counting station: entry boxes for product, location, lot, dates and quantity, a
 * grid of pending counts, and save and cancel buttons that are visible only while counts are
 * pending. An event filter on every box and on the grid drives the guided focus: a focus entry
 * caused by the user may send the focus to the first box still needed, and leaving the code,
 * location or lot box runs its check. The counters m_semRegras and m_semSaida and the flag
 * m_focoDefinido stop the page's own focus moves from setting off rules again. Salvar stores the
 * pending list through TInventario inside semRegras, then clears the page and rereads the
 * inventory.
 */
#include "PaginaContagem.h"

#include "ContextoInventario.h"
#include "GradeResultSet.h"
#include "Mensagens.h"
#include "TInventario.h"
#include "TfrmAguarde.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Typed text shown and kept in upper case.
class ValidadorMaiusculas final : public QValidator
{
public:
    using QValidator::QValidator;
    // Every input is accepted; only the case changes, so the validator never refuses a character.
    State validate(QString &texto, int &) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

// Focus moves the user makes; window activation and popups are no entering or leaving.
bool movimentoDoUsuario(Qt::FocusReason motivo)
{
    // Window activation, popup and menu-bar reasons fall to default, so focus coming back after a
    // message box runs neither entrar nor sair. OtherFocusReason counts as a user move because
    // focar uses it and wants the reached box's rules to run; devolverFoco uses the same reason
    // but silences the rules through m_semRegras.
    switch (motivo) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

Campo campo(const char *nome, TipoCampo tipo, const QString &titulo = QString(), int tamanho = 0, bool visivel = true)
{
    Campo c;
    c.nome = QString::fromLatin1(nome);
    c.tipo = tipo;
    c.titulo = titulo;
    c.tamanho = tamanho;
    c.visivel = visivel;
    return c;
}

// The pending counts (QryContagem). Endereco is the display form of Localizacao, computed
// when the row is added.
ResultSet pendentesVazios()
{
    // Localizacao, QtdEstoque and Tipo are kept but hidden; the grid shows Endereco in place of
    // Localizacao.
    return ResultSet({campo("CodProduto", TipoCampo::Inteiro64, QStringLiteral("Código")),
                      campo("Produto", TipoCampo::Texto, QString(), 50),
                      campo("Fabricante", TipoCampo::Texto, QString(), 30),
                      campo("Localizacao", TipoCampo::Texto, QString(), 15, false),
                      campo("Endereco", TipoCampo::Texto, QStringLiteral("Endereço"), 15),
                      campo("Lote", TipoCampo::Texto),
                      campo("DtFabricacao", TipoCampo::Data, QStringLiteral("Dt. Fabric.")),
                      campo("DtVencimento", TipoCampo::Data, QStringLiteral("Dt. Venc.")),
                      campo("QtdEstoque", TipoCampo::Inteiro, QString(), 0, false),
                      campo("QtdContagem", TipoCampo::Inteiro, QStringLiteral("Qtd. Cont.")),
                      campo("Tipo", TipoCampo::Texto, QString(), 0, false)});
}

QPushButton *botao(QWidget *pai, const char *nome, const QString &texto, const QString &acessivel)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAccessibleName(acessivel);
    b->setAutoDefault(true);
    return b;
}

}

PaginaContagem::PaginaContagem(ContextoInventario &contexto, QWidget *pai) : QWidget(pai), m_contexto(contexto)
{
    setObjectName(QStringLiteral("TabContagem"));
    setAccessibleName(QStringLiteral("Contagem"));
    montar();
    atualizarBotoes();
}

PaginaContagem::~PaginaContagem() = default;

QLineEdit *PaginaContagem::novaCaixa(const char *nome, const QString &rotulo, int maximo)
{
    auto *caixa = new QLineEdit(this);
    caixa->setObjectName(QString::fromLatin1(nome));
    QString acessivel = rotulo;
    // The accessible name drops the mnemonic '&' and any colon, so "Códi&go" becomes "Código"; the
    // copy keeps the label itself unchanged.
    caixa->setAccessibleName(acessivel.remove(u'&').remove(u':'));
    if (maximo > 0)
        caixa->setMaxLength(maximo);
    // Every box routes its focus events through eventFilter, which is where entrar and sair are
    // triggered.
    caixa->installEventFilter(this);
    return caixa;
}

void PaginaContagem::montar()
{
    EdtCodigo = novaCaixa("EdtCodigoContagem", QStringLiteral("Códi&go"), 20);
    EdtProduto = novaCaixa("EdtProdutoContagem", QStringLiteral("Produto"), 0);
    EdtFabricante = novaCaixa("EdtFabricanteContagem", QStringLiteral("Fabricante"), 0);
    for (QLineEdit *somenteLeitura : {EdtProduto, EdtFabricante}) {
        somenteLeitura->setReadOnly(true);
        // With no focus, Tab skips these display-only boxes and entrar and sair never see them.
        somenteLeitura->setFocusPolicy(Qt::NoFocus);
    }
    EdtLocalizacao = novaCaixa("EdtLocalizacaoContagem", QStringLiteral("&Localização"), 15);
    EdtLote = novaCaixa("EdtLoteContagem", QStringLiteral("L&ote"), 25);
    for (QLineEdit *maiusculas : {EdtLocalizacao, EdtLote})
        maiusculas->setValidator(new ValidadorMaiusculas(maiusculas));
    EdtDtFabricacao = novaCaixa("EdtDtFabricacaoContagem", QStringLiteral("Dt. &Fabric."), 0);
    EdtDtVencimento = novaCaixa("EdtDtVencimentoContagem", QStringLiteral("Dt. &Venc."), 0);
    for (QLineEdit *data : {EdtDtFabricacao, EdtDtVencimento})
        data->setInputMask(QStringLiteral("99/99/9999; "));
    EdtQtdContagem = novaCaixa("EdtQtdContagem", QStringLiteral("&Qtd. Cont."), 9);
    // At most 9 digits, so the largest quantity, 999999999, still fits in an int.
    EdtQtdContagem->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), EdtQtdContagem));
    EdtQtdContagem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    BtnInserir = botao(this, "BtnInserirContagem", QStringLiteral("&Inserir"), QStringLiteral("Inserir contagem"));
    BtnExcluir = botao(this, "BtnExcluirContagem", QStringLiteral("E&xcluir"), QStringLiteral("Excluir contagem"));
    BtnSalvar = botao(this, "BtnSalvarContagem", QStringLiteral("&Salvar"), QStringLiteral("Salvar"));
    BtnCancelar = botao(this, "BtnCancelarContagem", QStringLiteral("Ca&ncelar"), QStringLiteral("Cancelar"));

    GrdContagem = new GradeResultSet(this);
    GrdContagem->setObjectName(QStringLiteral("GrdContagem"));
    GrdContagem->setAccessibleName(QStringLiteral("Contagens a salvar"));
    GrdContagem->Colunas().DefinirCodigos({QStringLiteral("Endereco"), QStringLiteral("Lote")});
    GrdContagem->Carregar(pendentesVazios());
    // The grid's events are filtered as well, but eventFilter only handles its Delete key and
    // ignores its focus events.
    GrdContagem->installEventFilter(this);

    auto *caixas = new QGridLayout;
    const auto colocar = [&](QLineEdit *caixa, const QString &rotulo, int linha, int coluna, int largura = 1) {
        auto *l = new QLabel(rotulo, this);
        l->setBuddy(caixa);
        caixas->addWidget(l, linha, coluna);
        caixas->addWidget(caixa, linha + 1, coluna, 1, largura);
    };
    colocar(EdtCodigo, QStringLiteral("Códi&go"), 0, 0);
    colocar(EdtProduto, QStringLiteral("Produto"), 0, 1, 3);
    colocar(EdtFabricante, QStringLiteral("Fabricante"), 0, 4, 2);
    colocar(EdtLocalizacao, QStringLiteral("&Localização"), 2, 0);
    colocar(EdtLote, QStringLiteral("L&ote"), 2, 1);
    colocar(EdtDtFabricacao, QStringLiteral("Dt. &Fabric."), 2, 2);
    colocar(EdtDtVencimento, QStringLiteral("Dt. &Venc."), 2, 3);
    colocar(EdtQtdContagem, QStringLiteral("&Qtd. Cont."), 2, 4);
    auto *botoesItem = new QHBoxLayout;
    botoesItem->addWidget(BtnInserir);
    botoesItem->addWidget(BtnExcluir);
    caixas->addLayout(botoesItem, 3, 5);

    auto *botoesLista = new QHBoxLayout;
    botoesLista->addStretch(1);
    botoesLista->addWidget(BtnSalvar);
    botoesLista->addWidget(BtnCancelar);

    auto *pagina = new QVBoxLayout(this);
    pagina->addLayout(caixas);
    pagina->addLayout(botoesLista);
    pagina->addWidget(GrdContagem, 1);

    // Enter moves on in the standard window; on the quantity it inserts. A shortcut of the
    // box itself comes before the window's Enter-as-Tab.
    auto *inserirPorEnter = new QShortcut(EdtQtdContagem);
    // Both the main Return key and the keypad Enter insert.
    inserirPorEnter->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Widget context: the shortcut fires only while the quantity box has the focus.
    inserirPorEnter->setContext(Qt::WidgetShortcut);
    connect(inserirPorEnter, &QShortcut::activated, this, [this] { ExecutarMostrandoErro([this] { Inserir(); }, this); });
    connect(BtnInserir, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { Inserir(); }, this); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { ExcluirPendente(); });
    connect(BtnSalvar, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { Salvar(); }, this); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { ExecutarMostrandoErro([this] { Cancelar(); }, this); });
    // Save and cancel visibility is recomputed each time the grid model emits estruturaAlterada.
    connect(&GrdContagem->Modelo(), &ModeloResultSet::estruturaAlterada, this, &PaginaContagem::atualizarBotoes);

    // The explicit order leaves out the read-only product and maker boxes.
    setTabOrder(EdtCodigo, EdtLocalizacao);
    setTabOrder(EdtLocalizacao, EdtLote);
    setTabOrder(EdtLote, EdtDtFabricacao);
    setTabOrder(EdtDtFabricacao, EdtDtVencimento);
    setTabOrder(EdtDtVencimento, EdtQtdContagem);
    setTabOrder(EdtQtdContagem, BtnInserir);
    setTabOrder(BtnInserir, BtnExcluir);
    setTabOrder(BtnExcluir, BtnSalvar);
    setTabOrder(BtnSalvar, BtnCancelar);
    setTabOrder(BtnCancelar, GrdContagem);
}

void PaginaContagem::atualizarBotoes()
{
    // An empty list hides both buttons; one pending count shows them.
    const bool pendentes = TemPendentes();
    BtnSalvar->setVisible(pendentes);
    BtnCancelar->setVisible(pendentes);
}

// ---------------------------------------------------------------- public operations

bool PaginaContagem::TemPendentes() const { return !GrdContagem->Dados().IsEmpty(); }

const ResultSet &PaginaContagem::Pendentes() const { return GrdContagem->Dados(); }

void PaginaContagem::Salvar()
{
    // With nothing pending only a message is shown and nothing is stored.
    if (!TemPendentes()) {
        MensagemExibida m;
        m.icone = IconeMensagem::Pergunta;
        m.titulo = QStringLiteral("Confirmação");
        m.texto = QStringLiteral("Não há dados de contagem para salvar.");
        Mensagens::Apresentador().Mostrar(m, this);
        return;
    }
    const std::vector<ContagemPendente> contagens = listaPendente();
    // Runs under semRegras, so focus changes while the wait window is up run no box rule.
    semRegras([&] {
        {
            Aguarde aguarde;
            // If storing throws, the lines below are skipped and the pending list stays; the scope
            // guard in semRegras still restores the counter and the focus.
            TInventario::SalvarContagens(m_contexto.CodigoInventario(), contagens, m_contexto.NomeUsuario());
        }
        // Stored: the list goes whatever reading the inventory again says.
        Limpar();
        m_contexto.RelerInventario();
        // Also moves the focus to Código through focar, ready for the next count.
        LimparCamposContagem();
    });
}

void PaginaContagem::semRegras(const std::function<void()> &passo)
{
    // A QPointer turns null if the focused widget is destroyed during the step, so the guard never
    // touches a deleted widget.
    const QPointer<QWidget> foco = QApplication::focusWidget();
    // A counter rather than a flag, so nested silencing, such as esvaziarCaixas inside the step,
    // unwinds correctly.
    ++m_semRegras;
    // The guard runs on normal return and when the step throws.
    const auto fim = qScopeGuard([&] {
        --m_semRegras;
        // The focus is restored only when no widget has it at all; if the step left it somewhere,
        // it stays there.
        if (foco && !QApplication::focusWidget()) {
            // The wait window took the activation with it.
            QWidget *janela = foco->window();
            janela->activateWindow();
            // devolverFoco, not setFocus, so putting the focus back runs no entry rule.
            if (!janela->focusWidget())
                devolverFoco(foco);
        }
    });
    passo();
}

void PaginaContagem::Cancelar()
{
    LimparCamposContagem();
    // The pending counts are dropped without asking before the items are reloaded.
    GrdContagem->Dados().EmptyDataSet();
    m_contexto.AtualizarItens();
}

void PaginaContagem::Limpar()
{
    // Unlike LimparCamposContagem, this leaves the focus where it is.
    esvaziarCaixas();
    GrdContagem->Dados().EmptyDataSet();
}

void PaginaContagem::ExcluirPendente()
{
    // The row the user sees selected, whatever row code visited last.
    if (!GrdContagem->IrParaSelecionada())
        return;
    // Deletes the record IrParaSelecionada has just made current.
    GrdContagem->Dados().Delete();
    GrdContagem->MostrarLinhaAtual();
}

// ---------------------------------------------------------------- guided focus

bool PaginaContagem::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    // Focus moves into or out of the grid run no rule.
    if ((tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) && objeto != GrdContagem) {
        // m_semRegras above 0 blocks both entry and exit rules, while m_semSaida only blocks the
        // exit rule.
        if (m_semRegras == 0 && movimentoDoUsuario(static_cast<QFocusEvent *>(evento)->reason())) {
            if (tipo == QEvent::FocusIn)
                entrar(objeto);
            else if (m_semSaida == 0)
                sair(objeto);
        }
    } else if (tipo == QEvent::KeyPress && objeto == GrdContagem) {
        // The list's own delete key asks first.
        if (static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete) {
            // With an empty list the Delete key is swallowed without asking.
            if (TemPendentes() && Mensagens::Pergunta(QStringLiteral("Excluir registro?"), QStringLiteral("Confirmação"),
                                                      IconeMensagem::Pergunta, this))
                ExcluirPendente();
            // Returning true keeps the grid from handling Delete itself, whether the user
            // confirmed or not.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// "Localização" is entered freely, also without a product: that is how an address is
// counted empty.
void PaginaContagem::entrar(QObject *caixa)
{
    // For example, entering Lote with a code but no location sends the focus back to Código.
    const bool semCodigo = EdtCodigo->text().isEmpty();
    if (caixa == EdtCodigo) {
        // Coming back to a filled Código clears all boxes and the product state to start a new
        // count.
        if (!semCodigo)
            LimparCamposContagem();
    } else if (caixa == EdtLote) {
        if (semCodigo || EdtLocalizacao->text().isEmpty())
            focar(EdtCodigo);
    } else if (caixa == EdtDtFabricacao || caixa == EdtDtVencimento || caixa == EdtQtdContagem) {
        // The order is code, then location, then lot unless the stock has no lot; a code and
        // location with an empty lot pass when estoqueSemLote holds.
        if (semCodigo)
            focar(EdtCodigo);
        else if (EdtLocalizacao->text().isEmpty())
            focar(EdtLocalizacao);
        else if (EdtLote->text().isEmpty() && !estoqueSemLote())
            focar(EdtLote);
    }
}

void PaginaContagem::sair(QObject *caixa)
{
    // A pointer to member picks the check of the box left; any other box runs nothing.
    void (PaginaContagem::*passo)() = nullptr;
    if (caixa == EdtCodigo)
        passo = &PaginaContagem::ValidarProdutoContagem;
    else if (caixa == EdtLocalizacao)
        passo = &PaginaContagem::ValidarLocalizacaoContagem;
    else if (caixa == EdtLote)
        passo = &PaginaContagem::SairLote;
    auto *deixada = qobject_cast<QLineEdit *>(caixa);
    // Leaving an empty box runs no check, so the user can pass through blank boxes.
    if (!passo || !deixada || deixada->text().isEmpty())
        return;
    // Reset so that, after the check, it tells whether the check itself placed the focus.
    m_focoDefinido = false;
    // A refused box keeps the focus, unless the check placed it elsewhere.
    if (!ExecutarMostrandoErro([&] { (this->*passo)(); }, this) && !m_focoDefinido)
        devolverFoco(deixada);
}

// Focus moved by the guided rules: the rules of the box reached run too.
void PaginaContagem::focar(QWidget *alvo)
{
    m_focoDefinido = true;
    // m_semSaida keeps the box being left from running its check, while the reached box's entrar
    // still runs.
    ++m_semSaida;
    alvo->setFocus(Qt::OtherFocusReason);
    --m_semSaida;
}

// Focus put back after a refusal: no rule runs.
void PaginaContagem::devolverFoco(QWidget *alvo)
{
    m_focoDefinido = true;
    // m_semRegras silences both the leaving and the entering rules during this move.
    ++m_semRegras;
    alvo->setFocus(Qt::OtherFocusReason);
    --m_semRegras;
}

void PaginaContagem::esvaziarCaixas()
{
    // Any focus event raised while the boxes are cleared runs no rule.
    ++m_semRegras;
    for (QLineEdit *caixa : {EdtCodigo, EdtProduto, EdtFabricante, EdtLocalizacao, EdtLote, EdtDtFabricacao, EdtDtVencimento,
                             EdtQtdContagem})
        caixa->clear();
    --m_semRegras;
    // Null strings mark no product and no address as consulted, so the cached answers are not
    // reused.
    m_produto.reset();
    vQryEndereco = ResultSet();
    m_produtoConsultado = QString();
    m_enderecoConsultado = QString();
}

void PaginaContagem::LimparCamposContagem()
{
    esvaziarCaixas();
    // Through focar, the box being left runs no check and m_focoDefinido is set.
    focar(EdtCodigo);
}
