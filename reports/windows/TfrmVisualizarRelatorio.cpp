#include "TfrmVisualizarRelatorio.h"

#include "DocumentoRelatorio.h"
#include "EmailRelatorio.h"
#include "Erro.h"
#include "Mensagens.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

// The page on screen: drawn into a picture at the zoom's resolution when shown.
class PaginaPrevia : public QWidget
{
public:
    using QWidget::QWidget;

    void Mostrar(const PaginaRelatorio &pagina, const std::vector<FonteRelatorio> &fontes, int zoom)
    {
        const double dpi = 96.0 * zoom / 100.0;
        m_imagem = QImage(qRound(pagina.largura / 25.4 * dpi), qRound(pagina.altura / 25.4 * dpi), QImage::Format_RGB32);
        m_imagem.setDotsPerMeterX(qRound(dpi / 0.0254));
        m_imagem.setDotsPerMeterY(qRound(dpi / 0.0254));
        m_imagem.fill(Qt::white);
        {
            QPainter painter(&m_imagem);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            DesenharPagina(painter, pagina, fontes);
        }
        setFixedSize(m_imagem.size());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_imagem);
    }

private:
    QImage m_imagem;
};

namespace {

// The account confirmation shown before sending.
class DialogoEmail : public QDialog
{
public:
    explicit DialogoEmail(const ContaEmail &conta, QWidget *pai)
        : QDialog(pai)
    {
        setObjectName(QStringLiteral("FrmEmailRelatorio"));
        setWindowTitle(QStringLiteral("Enviar por E-mail"));
        auto *form = new QFormLayout(this);
        auto campo = [&](const QString &nome, const QString &rotulo, const QString &valor) {
            auto *e = new QLineEdit(valor, this);
            e->setObjectName(nome);
            auto *l = new QLabel(rotulo, this);
            l->setBuddy(e);
            e->setAccessibleName(QString(rotulo).remove(QLatin1Char('&')));
            form->addRow(l, e);
            return e;
        };
        m_servidor = campo(QStringLiteral("EdtServidor"), QStringLiteral("&Servidor SMTP"), conta.servidor);
        m_porta = new QSpinBox(this);
        m_porta->setObjectName(QStringLiteral("EdtPorta"));
        m_porta->setRange(1, 65535);
        m_porta->setValue(conta.porta);
        auto *lp = new QLabel(QStringLiteral("P&orta"), this);
        lp->setBuddy(m_porta);
        m_porta->setAccessibleName(QStringLiteral("Porta"));
        form->addRow(lp, m_porta);
        m_remetente = campo(QStringLiteral("EdtRemetente"), QStringLiteral("&Remetente"), conta.remetente);
        m_usuario = campo(QStringLiteral("EdtUsuario"), QStringLiteral("&Usuário"), conta.usuario);
        m_senha = campo(QStringLiteral("EdtSenha"), QStringLiteral("S&enha"), conta.senha);
        m_senha->setEchoMode(QLineEdit::Password);
        m_destinatarios = campo(QStringLiteral("EdtDestinatarios"), QStringLiteral("&Destinatários"),
                                conta.destinatarios.join(QStringLiteral("; ")));
        auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        botoes->setObjectName(QStringLiteral("Botoes"));
        form->addRow(botoes);
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
        m_conta = conta;
    }

    ContaEmail Conta() const
    {
        ContaEmail c = m_conta;
        c.servidor = m_servidor->text().trimmed();
        c.porta = m_porta->value();
        c.remetente = m_remetente->text().trimmed();
        c.usuario = m_usuario->text().trimmed();
        c.senha = m_senha->text();
        c.destinatarios.clear();
        for (const QString &d : m_destinatarios->text().split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
            if (!d.trimmed().isEmpty())
                c.destinatarios << d.trimmed();
        return c;
    }

private:
    ContaEmail m_conta;
    QLineEdit *m_servidor, *m_remetente, *m_usuario, *m_senha, *m_destinatarios;
    QSpinBox *m_porta;
};

// A progress box for a long output; cancelling stops it.
class Progresso
{
public:
    Progresso(const QString &texto, QWidget *pai)
        : m_dialogo(texto, QStringLiteral("Cancelar"), 0, 0, pai)
    {
        m_dialogo.setObjectName(QStringLiteral("FrmProgressoRelatorio"));
        m_dialogo.setWindowTitle(QStringLiteral("Exportando"));
        m_dialogo.setWindowModality(Qt::WindowModal);
        m_dialogo.setMinimumDuration(500);
    }

    ProgressoRelatorio Funcao()
    {
        return [this](int feitos, int total) {
            m_dialogo.setMaximum(total);
            m_dialogo.setValue(feitos);
            return !m_dialogo.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialogo;
};

}

TfrmVisualizarRelatorio::TfrmVisualizarRelatorio(DefinicaoRelatorio definicao, QWidget *pai)
    : QDialog(pai)
    , m_documento(std::make_unique<DocumentoRelatorio>(std::move(definicao)))
{
    setObjectName(QStringLiteral("TfrmVisualizarRelatorio"));
    setWindowTitle(QStringLiteral("Visualização - ") + m_documento->Definicao().titulo);
    resize(900, 700);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("BarraVisualizacao"));
    layout->addWidget(barra);

    m_rolagem = new QScrollArea(this);
    m_rolagem->setObjectName(QStringLiteral("AreaPagina"));
    m_rolagem->setAccessibleName(QStringLiteral("Página do relatório"));
    m_rolagem->setAlignment(Qt::AlignHCenter);
    m_rolagem->setBackgroundRole(QPalette::Dark);
    m_pagina = new PaginaPrevia;
    m_pagina->setObjectName(QStringLiteral("PaginaPrevia"));
    m_rolagem->setWidget(m_pagina);
    layout->addWidget(m_rolagem, 1);

    auto acao = [&](const QString &nome, const QString &texto, const QKeySequence &atalho, auto metodo) {
        auto *a = new QAction(texto, this);
        a->setObjectName(nome);
        if (!atalho.isEmpty())
            a->setShortcut(atalho);
        connect(a, &QAction::triggered, this, metodo);
        barra->addAction(a);
        addAction(a);
        return a;
    };
    acao(QStringLiteral("AcImprimir"), QStringLiteral("&Imprimir"), QKeySequence::Print, [this] { ImprimirComDialogo(); });
    barra->addSeparator();
    acao(QStringLiteral("AcPrimeira"), QStringLiteral("Pri&meira"), QKeySequence(Qt::Key_Home), [this] { IrParaPagina(0); });
    acao(QStringLiteral("AcAnterior"), QStringLiteral("&Anterior"), QKeySequence(Qt::Key_PageUp), [this] { IrParaPagina(m_atual - 1); });
    m_edtPagina = new QSpinBox(this);
    m_edtPagina->setObjectName(QStringLiteral("EdtPagina"));
    m_edtPagina->setAccessibleName(QStringLiteral("Página"));
    m_edtPagina->setMinimum(1);
    barra->addWidget(m_edtPagina);
    m_lblTotal = new QLabel(this);
    m_lblTotal->setObjectName(QStringLiteral("LblTotalPaginas"));
    barra->addWidget(m_lblTotal);
    acao(QStringLiteral("AcProxima"), QStringLiteral("&Próxima"), QKeySequence(Qt::Key_PageDown), [this] { IrParaPagina(m_atual + 1); });
    acao(QStringLiteral("AcUltima"), QStringLiteral("Ú&ltima"), QKeySequence(Qt::Key_End),
         [this] { IrParaPagina(m_documento->TotalPaginas() - 1); });
    barra->addSeparator();
    m_cbZoom = new QComboBox(this);
    m_cbZoom->setObjectName(QStringLiteral("CbZoom"));
    m_cbZoom->setAccessibleName(QStringLiteral("Zoom"));
    for (const int z : {50, 75, 100, 125, 150, 200})
        m_cbZoom->addItem(QStringLiteral("%1 %").arg(z), z);
    m_cbZoom->setCurrentIndex(2);
    barra->addWidget(m_cbZoom);
    barra->addSeparator();
    acao(QStringLiteral("AcExportarPdf"), QStringLiteral("P&DF"), {}, [this] { ExportarComo(FormatoExportacao::Pdf); });
    acao(QStringLiteral("AcExportarXlsx"), QStringLiteral("E&xcel"), {}, [this] { ExportarComo(FormatoExportacao::Xlsx); });
    acao(QStringLiteral("AcExportarCsv"), QStringLiteral("&CSV"), {}, [this] { ExportarComo(FormatoExportacao::Csv); });
    acao(QStringLiteral("AcExportarHtml"), QStringLiteral("&HTML"), {}, [this] { ExportarComo(FormatoExportacao::Html); });
    acao(QStringLiteral("AcExportarJpeg"), QStringLiteral("&JPEG"), {}, [this] { ExportarComo(FormatoExportacao::Jpeg); });
    acao(QStringLiteral("AcEmail"), QStringLiteral("&E-mail"), {}, [this] { EnviarPorEmail(); });
    barra->addSeparator();
    acao(QStringLiteral("AcFechar"), QStringLiteral("&Fechar"), QKeySequence(Qt::Key_Escape), [this] { reject(); });

    connect(m_edtPagina, &QSpinBox::valueChanged, this, [this](int v) {
        if (v - 1 != m_atual)
            IrParaPagina(v - 1);
    });
    connect(m_cbZoom, &QComboBox::currentIndexChanged, this, [this](int) { DefinirZoom(m_cbZoom->currentData().toInt()); });

    m_edtPagina->setMaximum(qMax(1, m_documento->TotalPaginas()));
    m_lblTotal->setText(QStringLiteral(" de %1 ").arg(m_documento->TotalPaginas()));
    atualizar();
}

TfrmVisualizarRelatorio::~TfrmVisualizarRelatorio() = default;

DocumentoRelatorio &TfrmVisualizarRelatorio::Documento() { return *m_documento; }

int TfrmVisualizarRelatorio::PaginaAtual() const { return m_atual; }

void TfrmVisualizarRelatorio::IrParaPagina(int indice)
{
    const int total = m_documento->TotalPaginas();
    m_atual = qBound(0, indice, qMax(0, total - 1));
    atualizar();
}

void TfrmVisualizarRelatorio::DefinirZoom(int percentual)
{
    m_zoom = qBound(25, percentual, 400);
    atualizar();
}

void TfrmVisualizarRelatorio::atualizar()
{
    if (m_documento->TotalPaginas() > 0)
        m_pagina->Mostrar(m_documento->Pagina(m_atual), m_documento->Fontes(), m_zoom);
    const QSignalBlocker bloqueio(m_edtPagina);
    m_edtPagina->setValue(m_atual + 1);
}

QString TfrmVisualizarRelatorio::ExportarComo(FormatoExportacao formato)
{
    const QString padrao = ArquivoPadrao(m_documento->Definicao(), formato);
    PedidoArquivo pedido;
    pedido.titulo = QStringLiteral("Exportar");
    pedido.pasta = padrao;
    pedido.filtro = FiltroExportacao(formato);
    pedido.extensao = ExtensaoExportacao(formato);
    pedido.confirmarSubstituicao = false;
    const QString caminho = Mensagens::ArquivoParaSalvar(pedido, this);
    if (caminho.isEmpty())
        return QString();
    bool gravado = false;
    bool cancelado = false;
    ExecutarMostrandoErro(
        [&] {
            Progresso progresso(QStringLiteral("Exportando \"%1\"...").arg(m_documento->Definicao().titulo), this);
            gravado = Exportar(*m_documento, formato, caminho, progresso.Funcao());
            cancelado = !gravado;
        },
        this);
    if (cancelado)
        Mensagens::Informacao(QStringLiteral("Exportação cancelada: nenhum arquivo foi gravado."), QString(), this);
    return gravado ? caminho : QString();
}

void TfrmVisualizarRelatorio::ImprimirComDialogo()
{
    QPrinter impressora(QPrinter::HighResolution);
    QPrintDialog dialogo(&impressora, this);
    dialogo.setMinMax(1, m_documento->TotalPaginas());
    if (Mensagens::ExecutarModal(dialogo) != QDialog::Accepted)
        return;
    ExecutarMostrandoErro(
        [&] {
            Progresso progresso(QStringLiteral("Imprimindo \"%1\"...").arg(m_documento->Definicao().titulo), this);
            Imprimir(*m_documento, impressora, progresso.Funcao());
        },
        this);
}

void TfrmVisualizarRelatorio::EnviarPorEmail()
{
    ExecutarMostrandoErro(
        [&] {
            DialogoEmail dialogo(ContaEmail::DoSistema(), this);
            if (Mensagens::ExecutarModal(dialogo) != QDialog::Accepted)
                return;
            const ContaEmail conta = dialogo.Conta();
            conta.LembrarNaEstacao();
            const QString pdf = ArquivoPadrao(m_documento->Definicao(), FormatoExportacao::Pdf);
            {
                Progresso progresso(QStringLiteral("Gerando \"%1\"...").arg(m_documento->Definicao().titulo), this);
                if (!GerarPdf(*m_documento, pdf, progresso.Funcao()))
                    return;
            }
            EnviarEmail(conta, m_documento->Definicao().titulo, CorpoEmailRelatorio(), pdf);
            Mensagens::Informacao(QStringLiteral("E-mail enviado."), QString(), this);
        },
        this);
}

void TfrmVisualizarRelatorio::Mostrar(DefinicaoRelatorio definicao, QWidget *pai)
{
    TfrmVisualizarRelatorio previa(std::move(definicao), pai);
    Mensagens::ExecutarModal(previa);
}
