/*
 * Shows the pre-finish check of an inventory and lets the user act on it. The blocker list arrives
 * through the constructor or from Atualizar, and mostrar rebuilds both grids, the buttons, the
 * warning and the status line from it. The moved-stock positions of the EstoqueMovimentado blocker
 * are settled here by recounting or keeping the count, each through resolver, which hands the
 * resolution a copy of the history and checks again afterwards. Other blockers either close the
 * dialog accepted with Escolha::MostrarItens and the chosen blocker, or show a message; Finalizar
 * accepts with Escolha::Finalizar only when PodeFinalizar holds.
 */
#include "TFrmConferenciaFinalizacao.h"

#include "Erro.h"
#include "GradeResultSet.h"
#include "MascarasEndereco.h"
#include "Mensagens.h"
#include "ServicoRelatorios.h"
#include "TfrmAguarde.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using Tipo = BloqueioFinalizacao::TipoBloqueio;

namespace {

// Auto-default is off so Enter does not press whichever button has focus; mostrar makes
// BtnFinalizar the default only when finishing is allowed.
QPushButton *botao(const QString &texto, const QString &nome, const QString &acessivel, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAccessibleName(acessivel);
    b->setAutoDefault(false);
    return b;
}

// Single selection without row numbers, because every action works on one current row.
GradeResultSet *grade(const QString &nome, const QString &acessivel, QWidget *pai)
{
    auto *g = new GradeResultSet(pai);
    g->setObjectName(nome);
    g->setAccessibleName(acessivel);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// One row per blocker or warning: its caption and how many rows it concerns (empty when none
// are counted).
ResultSet listaBloqueios(const QList<BloqueioFinalizacao> &bloqueios)
{
    ResultSet lista({Campo{QStringLiteral("Descricao"), TipoCampo::Texto, QStringLiteral("Bloqueio"), 60},
                     Campo{QStringLiteral("Quantidade"), TipoCampo::Inteiro, QStringLiteral("Qtd."), 8}});
    for (const BloqueioFinalizacao &b : bloqueios)
        lista.AppendRow({b.Aviso ? b.Descricao + QStringLiteral(" (aviso)") : b.Descricao,
                         b.Quantidade > 0 ? QVariant(b.Quantidade) : QVariant()});
    lista.First();
    return lista;
}

// What finishing will do to the stock nobody counted; "" without such a warning.
QString textoAviso(const QList<BloqueioFinalizacao> &bloqueios)
{
    // The zeroed-stock warning from ConferenciaFinalizacao takes precedence; the NaoContados text
    // is used only when it is empty.
    const QString zerado = ConferenciaFinalizacao::AvisoEstoqueZerado(bloqueios);
    if (!zerado.isEmpty())
        return QStringLiteral("Aviso: ") + zerado;
    for (const BloqueioFinalizacao &b : bloqueios)
        if (b.Tipo == Tipo::NaoContados)
            return QStringLiteral("Aviso: os ") + b.Descricao.toLower() + QStringLiteral(" não têm estoque; nada será zerado.");
    return QString();
}

void titular(ResultSet &rs, const QString &campo, const QString &titulo)
{
    rs.CampoPorNome(campo).titulo = titulo;
}

}

TFrmConferenciaFinalizacao::TFrmConferenciaFinalizacao(int pCodInventario, bool pExigirMotivo, bool pTemDireito73,
                                                       QList<BloqueioFinalizacao> pBloqueios, THistorico pHistorico, QWidget *pai)
    : QDialog(pai)
    , m_codInventario(pCodInventario)
    , m_exigirMotivo(pExigirMotivo)
    , m_temDireito73(pTemDireito73)
    , m_bloqueios(std::move(pBloqueios))
    , m_historico(std::move(pHistorico))
{
    setObjectName(QStringLiteral("TFrmConferenciaFinalizacao"));
    setWindowTitle(QStringLiteral("Conferência para finalizar"));
    resize(980, 560);

    LblSituacao = new QLabel(this);
    LblSituacao->setObjectName(QStringLiteral("LblSituacao"));
    LblSituacao->setWordWrap(true);
    LblAviso = new QLabel(this);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    LblAviso->setAccessibleName(QStringLiteral("Aviso"));
    LblAviso->setWordWrap(true);
    LblAviso->setStyleSheet(QStringLiteral("font-weight: bold; color: #8b0000;"));
    DbgBloqueios = grade(QStringLiteral("DbgBloqueios"), QStringLiteral("Bloqueios da Finalização"), this);
    // Sorting is turned off because MostrarBloqueio maps the grid row number straight to the same
    // position in m_bloqueios.
    DbgBloqueios->DefinirOrdenacaoPorTitulo(false);
    DbgBloqueios->setMaximumHeight(150);
    DbgBloqueios->horizontalHeader()->setStretchLastSection(false);
    DbgBloqueios->DefinirLarguraCampo(QStringLiteral("Descricao"), 560);
    DbgBloqueios->DefinirLarguraCampo(QStringLiteral("Quantidade"), 80);
    BtnMostrar = botao(QStringLiteral("&Ver linhas"), QStringLiteral("BtnMostrar"), QStringLiteral("Ver as linhas do bloqueio"), this);

    GrpMovimentadas = new QGroupBox(QStringLiteral(" Posições com estoque movimentado após a contagem "), this);
    GrpMovimentadas->setObjectName(QStringLiteral("GrpMovimentadas"));
    DbgMovimentadas = grade(QStringLiteral("DbgMovimentadas"), QStringLiteral("Posições Movimentadas"), GrpMovimentadas);
    // Movimento is not a field of the incoming set; mostrar adds it as a calculated column, and it
    // is sized here like the stored ones.
    for (const auto &[campo, largura] : {std::pair{"CodProduto", 60}, std::pair{"Produto", 190}, std::pair{"Endereco", 100},
                                         std::pair{"Lote", 70}, std::pair{"QtdEstoqueContagem", 120}, std::pair{"QtdEstoqueAtual", 70},
                                         std::pair{"Movimento", 75}, std::pair{"QtdContagem", 90}, std::pair{"DataHoraContagem", 140}})
        DbgMovimentadas->DefinirLarguraCampo(QString::fromLatin1(campo), largura);
    BtnRecontar = botao(QStringLiteral("&Recontar"), QStringLiteral("BtnRecontar"), QStringLiteral("Recontar a posição"), GrpMovimentadas);
    BtnManterContagem = botao(QStringLiteral("&Manter contagem"), QStringLiteral("BtnManterContagem"),
                              QStringLiteral("Manter a contagem da posição"), GrpMovimentadas);
    BtnRecontarTodas = botao(QStringLiteral("Recontar &todas"), QStringLiteral("BtnRecontarTodas"),
                             QStringLiteral("Recontar todas as posições"), GrpMovimentadas);
    BtnManterTodas = botao(QStringLiteral("Manter t&odas"), QStringLiteral("BtnManterTodas"),
                           QStringLiteral("Manter a contagem de todas as posições"), GrpMovimentadas);
    BtnImprimir = botao(QStringLiteral("&Imprimir"), QStringLiteral("BtnImprimir"), QStringLiteral("Imprimir as posições movimentadas"),
                        GrpMovimentadas);
    auto *acoes = new QHBoxLayout;
    for (QPushButton *b : {BtnRecontar, BtnManterContagem, BtnRecontarTodas, BtnManterTodas})
        acoes->addWidget(b);
    acoes->addStretch(1);
    acoes->addWidget(BtnImprimir);
    auto *grupo = new QVBoxLayout(GrpMovimentadas);
    grupo->addWidget(DbgMovimentadas, 1);
    grupo->addLayout(acoes);

    BtnFinalizar = botao(QStringLiteral("&Finalizar"), QStringLiteral("BtnFinalizar"), QStringLiteral("Finalizar o inventário"), this);
    BtnFechar = botao(QStringLiteral("F&echar"), QStringLiteral("BtnFechar"), QStringLiteral("Fechar"), this);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(BtnMostrar);
    rodape->addStretch(1);
    rodape->addWidget(BtnFinalizar);
    rodape->addWidget(BtnFechar);

    auto *v = new QVBoxLayout(this);
    v->addWidget(LblSituacao);
    v->addWidget(LblAviso);
    v->addWidget(DbgBloqueios);
    v->addWidget(GrpMovimentadas, 1);
    v->addLayout(rodape);

    connect(DbgBloqueios, &GradeResultSet::escolhido, this, [this] { executar([this] { MostrarBloqueio(); }); });
    connect(BtnMostrar, &QPushButton::clicked, this, [this] { executar([this] { MostrarBloqueio(); }); });
    connect(BtnRecontar, &QPushButton::clicked, this, [this] { executar([this] { Recontar(false); }); });
    connect(BtnRecontarTodas, &QPushButton::clicked, this, [this] { executar([this] { Recontar(true); }); });
    connect(BtnManterContagem, &QPushButton::clicked, this, [this] { executar([this] { ManterContagem(false); }); });
    connect(BtnManterTodas, &QPushButton::clicked, this, [this] { executar([this] { ManterContagem(true); }); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { executar([this] { Imprimir(); }); });
    connect(BtnFinalizar, &QPushButton::clicked, this, [this] { executar([this] { Finalizar(); }); });
    // Closing rejects the dialog and leaves m_escolha unchanged.
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    // The first display uses the blockers given to the constructor without checking again.
    mostrar();
}

void TFrmConferenciaFinalizacao::executar(const std::function<void()> &acao) { ExecutarMostrandoErro(acao, this); }

void TFrmConferenciaFinalizacao::Atualizar()
{
    {
        Aguarde aguarde;
        aguarde.Mensagem(QStringLiteral("Conferindo o inventário..."));
        // Checks again with the same motive and right-73 flags the constructor received, replacing
        // the whole list.
        m_bloqueios = ConferenciaFinalizacao::ProntidaoFinalizacao(m_codInventario, m_exigirMotivo, m_temDireito73);
    }
    mostrar();
}

void TFrmConferenciaFinalizacao::mostrar()
{
    // The current rows of both grids are kept across the reload and clamped to the new size: row 3
    // with a new list of 2 rows lands on qMin(3, 1) = 1.
    const int linhaBloqueio = qMax(0, DbgBloqueios->Dados().RecNo());
    DbgBloqueios->Carregar(listaBloqueios(m_bloqueios));
    if (!DbgBloqueios->Dados().IsEmpty()) {
        DbgBloqueios->Dados().SetRecNo(qMin(linhaBloqueio, DbgBloqueios->Dados().RecordCount() - 1));
        DbgBloqueios->MostrarLinhaAtual();
    }

    const auto movido = std::find_if(m_bloqueios.cbegin(), m_bloqueios.cend(),
                                     [](const BloqueioFinalizacao &b) { return b.Tipo == Tipo::EstoqueMovimentado; });
    const int linhaPosicao = qMax(0, DbgMovimentadas->Dados().RecNo());
    // Without a moved-stock blocker an empty ResultSet with no fields is loaded, which the check
    // below skips.
    ResultSet posicoes = movido == m_bloqueios.cend() ? ResultSet() : movido->Movimentadas;
    if (posicoes.CampoCount() > 0) {
        // The internal item key, the raw location code and Tipo stay in the set for posicaoAtual
        // and the calculated columns but are hidden from the grid.
        posicoes.CampoPorNome(QStringLiteral("CodInventarioItem")).visivel = false;
        titular(posicoes, QStringLiteral("CodProduto"), QStringLiteral("Código"));
        posicoes.CampoPorNome(QStringLiteral("Localizacao")).visivel = false;
        posicoes.CampoPorNome(QStringLiteral("Tipo")).visivel = false;
        MascarasEndereco::Ler().AdicionarEndereco(posicoes);
        titular(posicoes, QStringLiteral("Endereco"), QStringLiteral("Localização"));
        titular(posicoes, QStringLiteral("QtdEstoqueContagem"), QStringLiteral("Est. na Contagem"));
        titular(posicoes, QStringLiteral("QtdEstoqueAtual"), QStringLiteral("Est. Atual"));
        titular(posicoes, QStringLiteral("QtdContagem"), QStringLiteral("Qtd. Contada"));
        titular(posicoes, QStringLiteral("DataHoraContagem"), QStringLiteral("Contado em"));
        // Stock now minus stock when counted: counted with 10 in stock and 7 now gives -3.
        posicoes.AdicionarCalculado(QStringLiteral("Movimento"), TipoCampo::Inteiro, [](const ResultSet &r) {
            return QVariant(r.AsInteger(QStringLiteral("QtdEstoqueAtual")) - r.AsInteger(QStringLiteral("QtdEstoqueContagem")));
        });
        if (!posicoes.IsEmpty())
            posicoes.SetRecNo(qMin(linhaPosicao, posicoes.RecordCount() - 1));
    }
    DbgMovimentadas->Carregar(std::move(posicoes));
    // The shown address beside the product, where the code it is calculated from was.
    QHeaderView *titulos = DbgMovimentadas->horizontalHeader();
    const int endereco = DbgMovimentadas->Modelo().ColunaDoCampo(QStringLiteral("Endereco"));
    const int lote = DbgMovimentadas->Modelo().ColunaDoCampo(QStringLiteral("Lote"));
    // moveSection puts Endereco at Lote's visual index and shifts Lote one place right: Endereco
    // at 9 and Lote at 3 end as 3 and 4.
    if (endereco >= 0 && lote >= 0 && titulos->visualIndex(endereco) > titulos->visualIndex(lote))
        titulos->moveSection(titulos->visualIndex(endereco), titulos->visualIndex(lote));

    // The per-position buttons and the whole group depend on there being rows, not merely on the
    // blocker existing.
    const bool haMovidas = !DbgMovimentadas->Dados().IsEmpty();
    for (QPushButton *b : {BtnRecontar, BtnManterContagem, BtnRecontarTodas, BtnManterTodas, BtnImprimir})
        b->setEnabled(haMovidas);
    GrpMovimentadas->setEnabled(haMovidas);
    BtnMostrar->setEnabled(!m_bloqueios.isEmpty());
    // PodeFinalizar decides both enabling and the default button, so Enter finishes only when
    // finishing is allowed.
    BtnFinalizar->setEnabled(PodeFinalizar());
    BtnFinalizar->setDefault(PodeFinalizar());

    const QString aviso = textoAviso(m_bloqueios);
    LblAviso->setText(aviso);
    LblAviso->setAccessibleDescription(aviso);
    LblAviso->setVisible(!aviso.isEmpty());

    const QString inventario = QStringLiteral("Inventário ") + QString::number(m_codInventario);
    if (PodeFinalizar()) {
        LblSituacao->setText(inventario + QStringLiteral(": nada impede a finalização."));
        BtnFinalizar->setFocus();
    } else {
        // Warnings are counted out, since they are listed but do not block finishing.
        const auto bloqueios = std::count_if(m_bloqueios.cbegin(), m_bloqueios.cend(), [](const BloqueioFinalizacao &b) { return !b.Aviso; });
        LblSituacao->setText(inventario + QStringLiteral(": ") + QString::number(bloqueios)
                             + QStringLiteral(" bloqueio(s) impedem a finalização. Escolha um bloqueio para ver as suas linhas."));
        (haMovidas ? DbgMovimentadas : DbgBloqueios)->setFocus();
    }
    LblSituacao->setAccessibleDescription(LblSituacao->text());
}

void TFrmConferenciaFinalizacao::MostrarBloqueio()
{
    const ResultSet &lista = DbgBloqueios->Dados();
    // Grid rows are built in the order of m_bloqueios, so the current row number selects the
    // blocker.
    if (lista.IsEmpty() || lista.RecNo() >= m_bloqueios.size())
        return;
    const BloqueioFinalizacao &b = m_bloqueios.at(lista.RecNo());
    switch (b.Tipo) {
    case Tipo::NaoContados:
    case Tipo::AguardandoRecontagem:
    case Tipo::DivergenciaSemMotivo:
        // The dialog closes accepted, with the choice and a copy of the blocker kept in m_escolha
        // and m_escolhido.
        m_escolha = Escolha::MostrarItens;
        m_escolhido = b;
        accept();
        break;
    case Tipo::EstoqueMovimentado:
        // Moved-stock positions are handled inside this dialog, so only the focus moves to their
        // grid.
        DbgMovimentadas->setFocus();
        break;
    case Tipo::SemDireitoFinalizar:
        Mensagens::Aviso(QStringLiteral("Acesso não permitido!\nVocê não tem permissão de acesso para esta função."),
                         windowTitle(), this);
        break;
    case Tipo::ForaDeContagem:
        Mensagens::Aviso(b.Recusa, windowTitle(), this);
        break;
    }
}

PosicaoInventario TFrmConferenciaFinalizacao::posicaoAtual() const
{
    const ResultSet &rs = DbgMovimentadas->Dados();
    // A position is identified by product, the raw location code (not the shown address) and lot
    // of the current row.
    return {rs.AsInt64(QStringLiteral("CodProduto")), rs.AsString(QStringLiteral("Localizacao")), rs.AsString(QStringLiteral("Lote"))};
}

QList<PosicaoMovimentada> TFrmConferenciaFinalizacao::vistas() const
{
    // Takes the positions of the first EstoqueMovimentado blocker; with none the list is empty.
    for (const BloqueioFinalizacao &b : m_bloqueios)
        if (b.Tipo == Tipo::EstoqueMovimentado)
            return EstoqueMovimentado::Lista(b.Movimentadas);
    return {};
}

// A refused resolution (the list changed meanwhile, say) still shows the list as it is now.
void TFrmConferenciaFinalizacao::resolver(const std::function<void(THistorico &)> &pResolucao)
{
    // The resolution receives a copy of the stored history, not m_historico itself.
    THistorico historico = m_historico;
    try {
        pResolucao(historico);
    } catch (const Erro &) {
        Atualizar();
        throw;
    }
    // Marks that something changed before the re-check, so the flag is set even if Atualizar
    // throws.
    m_alterou = true;
    Atualizar();
}

void TFrmConferenciaFinalizacao::Recontar(bool pTodas)
{
    if (DbgMovimentadas->Dados().IsEmpty())
        return;
    // Capturing by reference is sound because resolver calls the lambda before Recontar returns.
    resolver([&](THistorico &h) {
        // "All" works on the positions listed in the blocker, the others only on the current row.
        pTodas ? EstoqueMovimentado::RecontarVistas(m_codInventario, vistas(), h)
               : EstoqueMovimentado::Recontar(m_codInventario, {posicaoAtual()}, h);
    });
}

void TFrmConferenciaFinalizacao::ManterContagem(bool pTodas)
{
    // "All" names every row in the question, one otherwise: with 5 rows it asks to keep 5
    // positions.
    const int quantas = pTodas ? DbgMovimentadas->Dados().RecordCount() : 1;
    // An empty grid returns before the question is asked, because || stops at the first true test.
    if (DbgMovimentadas->Dados().IsEmpty()
        || !Mensagens::Pergunta(QStringLiteral("Manter a contagem de ") + QString::number(quantas)
                                    + QStringLiteral(" posição(ões) movimentada(s)?\nAo finalizar, o estoque será a quantidade contada."),
                                QStringLiteral("Manter contagem"), IconeMensagem::Pergunta, this))
        return;
    resolver([&](THistorico &h) {
        pTodas ? EstoqueMovimentado::ManterContagemVistas(m_codInventario, vistas(), h)
               : EstoqueMovimentado::ManterContagem(m_codInventario, {posicaoAtual()}, h);
    });
}

void TFrmConferenciaFinalizacao::Imprimir()
{
    ServicoRelatorios::Atual().EmitirInventario(ServicoRelatorios::RelatorioInventario::EstoqueMovimentado, m_codInventario, this);
}

void TFrmConferenciaFinalizacao::Finalizar()
{
    // Checked again here as well as through the button's enabled state before accepting.
    if (!PodeFinalizar())
        return;
    m_escolha = Escolha::Finalizar;
    accept();
}
