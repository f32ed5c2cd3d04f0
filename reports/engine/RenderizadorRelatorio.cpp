/*
 * Paints laid-out report pages with QPainter onto a PDF, JPEG images or a printer. DesenharPagina
 * is the single drawing routine: it converts millimetres into device units using the device's
 * logical DPI, so each target only sets up its device and the flow of pages. GerarPdf streams
 * through ArquivoSeguro and commits only when no cancel came. GerarJpeg writes one file per page
 * and removes those files on cancel. Imprimir honours the printer's page range.
 */
#include "RenderizadorRelatorio.h"

#include "ArquivoSeguro.h"
#include "DocumentoRelatorio.h"
#include "Erro.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QFile>

namespace {

// escala multiplies the point size, matching the scaling of positions in DesenharPagina.
QFont fonteQt(const FonteRelatorio &f, double escala)
{
    QFont q(f.familia);
    q.setPointSizeF(f.pontos * escala);
    q.setBold(f.negrito);
    q.setItalic(f.italico);
    return q;
}

QPageLayout layoutDoDocumento(DocumentoRelatorio &documento)
{
    const PaginaDefinicao &p = documento.Definicao().pagina;
    // FuzzyMatch lets a size close to a standard paper be taken as that paper. Margins are zero
    // because primitives are placed from the sheet's corner.
    const QPageSize tamanho(QSizeF(p.largura, p.altura), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(tamanho, p.orientacao, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool avisar(const ProgressoRelatorio &progresso, int feitos, int total)
{
    return !progresso || progresso(feitos, total);
}

}

void DesenharPagina(QPainter &painter, const PaginaRelatorio &pagina, const std::vector<FonteRelatorio> &fontes, double escala)
{
    const double dpi = painter.device()->logicalDpiX();
    // At 300 dpi and escala 1 this is about 11.81 device units per millimetre.
    const double k = dpi / 25.4 * escala;   // device units per millimetre
    // Fonts and their metrics are built lazily, one per index. The metrics are made for the
    // painter's device, so measurements match the output resolution.
    std::vector<std::optional<std::pair<QFont, QFontMetricsF>>> cache(fontes.size());
    int fonteAtual = -1;

    painter.save();
    QPen caneta(Qt::black);
    for (const PrimitivaPagina &p : pagina.primitivas) {
        const QRectF r(p.area.x() * k, p.area.y() * k, p.area.width() * k, p.area.height() * k);
        switch (p.tipo) {
        case PrimitivaPagina::Tipo::Fundo:
            painter.fillRect(r, QColor(0xEE, 0xEE, 0xEE));
            break;
        case PrimitivaPagina::Tipo::Linha:
        case PrimitivaPagina::Tipo::Caixa:
            // A pen never thinner than one device unit keeps hairlines visible at low resolutions.
            caneta.setWidthF(qMax(1.0, p.espessura * k));
            painter.setPen(caneta);
            if (p.tipo == PrimitivaPagina::Tipo::Linha)
                painter.drawLine(r.topLeft(), r.bottomRight());
            else
                painter.drawRect(r);
            break;
        case PrimitivaPagina::Tipo::Texto: {
            auto &f = cache[p.fonte];
            if (!f) {
                QFont q = fonteQt(fontes[p.fonte], escala);
                f.emplace(q, QFontMetricsF(q, painter.device()));
            }
            // setFont is called only when the font index changes between texts.
            if (fonteAtual != p.fonte) {
                painter.setFont(f->first);
                fonteAtual = p.fonte;
            }
            painter.setPen(Qt::black);
            const QFontMetricsF &fm = f->second;
            QString texto = p.texto;
            double x = r.x();
            // Measuring costs time: only texts that may not fit, or that are not left-aligned.
            if (p.alinhamento != Alinhamento::Esquerda || texto.size() * fm.averageCharWidth() > r.width() * 0.8) {
                double largura = fm.horizontalAdvance(texto);
                if (largura > r.width()) {
                    // A text that is too wide is cut with a trailing ellipsis and measured again,
                    // so alignment uses the shortened width.
                    texto = fm.elidedText(texto, Qt::ElideRight, r.width());
                    largura = fm.horizontalAdvance(texto);
                }
                if (p.alinhamento == Alinhamento::Direita)
                    x = r.right() - largura;
                else if (p.alinhamento == Alinhamento::Centro)
                    x = r.x() + (r.width() - largura) / 2;
            }
            // Centres the line box vertically: with top 100, height 40, font height 30 and ascent
            // 24, the baseline is 100 + 5 + 24 = 129.
            const double base = r.y() + (r.height() - fm.height()) / 2 + fm.ascent();
            painter.drawText(QPointF(x, base), texto);
            break;
        }
        }
    }
    painter.restore();
}

bool GerarPdf(DocumentoRelatorio &documento, const QString &caminho, const ProgressoRelatorio &progresso)
{
    ArquivoSeguro arquivo(caminho);
    const int total = documento.TotalPaginas();
    bool cancelado = false;
    {
        // The writer lives in this scope so it is gone before the file is confirmed or cancelled.
        QPdfWriter pdf(&arquivo.Dispositivo());
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        // 300 dpi becomes the painter's logical DPI, so DesenharPagina maps one millimetre to
        // about 11.81 units.
        pdf.setResolution(300);
        pdf.setTitle(documento.Definicao().titulo);
        pdf.setCreator(QStringLiteral("Arvio WMS"));
        pdf.setPageLayout(layoutDoDocumento(documento));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw Erro(QStringLiteral("Não foi possível criar o arquivo \"%1\".").arg(caminho));
        documento.ParaCadaPagina([&](const PaginaRelatorio &pagina) {
            // The writer starts with one page, so each later page needs newPage first.
            if (pagina.numero > 1)
                pdf.newPage();
            DesenharPagina(painter, pagina, documento.Fontes());
            cancelado = !avisar(progresso, pagina.numero, total);
            return !cancelado;
        });
        painter.end();
    }
    if (cancelado) {
        arquivo.Cancelar();
        return false;
    }
    arquivo.Confirmar();
    return true;
}

QStringList GerarJpeg(DocumentoRelatorio &documento, const QString &caminho, int dpi, const ProgressoRelatorio &progresso)
{
    const QFileInfo info(caminho);
    // Page files: page 1 is written to caminho as given, and for "/x/rel.jpg" page 3 becomes
    // "/x/rel_3.jpg". When caminho has no suffix, "jpg" is used.
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString sufixo = info.suffix().isEmpty() ? QStringLiteral("jpg") : info.suffix();
    const int total = documento.TotalPaginas();
    QStringList gravados;
    bool cancelado = false;
    documento.ParaCadaPagina([&](const PaginaRelatorio &pagina) {
        const QString nome = pagina.numero == 1 ? caminho
                                                : base + QStringLiteral("_%1.").arg(pagina.numero) + sufixo;
        // A 210 mm page at 150 dpi is 210 / 25.4 * 150 = 1240.16, so it is 1240 pixels wide. 150
        // dpi is stored as 5906 dots per metre.
        QImage imagem(qRound(pagina.largura / 25.4 * dpi), qRound(pagina.altura / 25.4 * dpi), QImage::Format_RGB32);
        imagem.setDotsPerMeterX(qRound(dpi / 0.0254));
        imagem.setDotsPerMeterY(qRound(dpi / 0.0254));
        imagem.fill(Qt::white);
        {
            // The painter must end before the image is written, hence the inner scope.
            QPainter painter(&imagem);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            DesenharPagina(painter, pagina, documento.Fontes());
        }
        // Each page is committed on its own, and its name is kept so a cancel can remove it.
        ArquivoSeguro arquivo(nome);
        QImageWriter escritor(&arquivo.Dispositivo(), "jpeg");
        escritor.setQuality(90);
        if (!escritor.write(imagem))
            throw Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(nome, escritor.errorString()));
        arquivo.Confirmar();
        gravados << nome;
        cancelado = !avisar(progresso, pagina.numero, total);
        return !cancelado;
    });
    // A cancelled export leaves no pages behind.
    if (cancelado) {
        for (const QString &g : std::as_const(gravados))
            QFile::remove(g);
        gravados.clear();
    }
    return gravados;
}

bool Imprimir(DocumentoRelatorio &documento, QPrinter &impressora, const ProgressoRelatorio &progresso)
{
    impressora.setPageLayout(layoutDoDocumento(documento));
    // Full-page mode puts the origin at the paper's corner, matching primitives measured from the
    // sheet's top-left.
    impressora.setFullPage(true);
    impressora.setDocName(documento.Definicao().titulo);
    const int total = documento.TotalPaginas();
    int de = 1, ate = total;
    // Printer pages are 1-based. A toPage of 0 means the last page, and the end is clamped to the
    // document: range 3..0 of a 10-page document prints pages 3 to 10.
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        de = impressora.fromPage();
        ate = qMin(total, impressora.toPage() > 0 ? impressora.toPage() : total);
    }
    QPainter painter;
    if (!painter.begin(&impressora))
        throw Erro(QStringLiteral("Não foi possível iniciar a impressão em \"%1\".").arg(impressora.printerName()));
    for (int n = de; n <= ate; ++n) {
        if (n > de)
            impressora.newPage();
        // Pagina takes a 0-based index.
        DesenharPagina(painter, documento.Pagina(n - 1), documento.Fontes());
        // Progress is relative to the printed range, and a cancel aborts the print job.
        if (!avisar(progresso, n - de + 1, ate - de + 1)) {
            impressora.abort();
            return false;
        }
    }
    painter.end();
    return true;
}
