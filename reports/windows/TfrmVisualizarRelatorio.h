#pragma once

#include "ExportacaoRelatorio.h"

#include <QDialog>

#include <memory>

class DocumentoRelatorio;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;
class PaginaPrevia;

// The report preview: page navigation, zoom, print and every export. Opens on page 1 and
// builds other pages only when shown. Messages and dialogs go through Mensagens.
//
// Object names: AcPrimeira, AcAnterior, AcProxima, AcUltima, EdtPagina, CbZoom, AcImprimir,
// AcExportarPdf, AcExportarXlsx, AcExportarCsv, AcExportarHtml, AcExportarJpeg, AcEmail, AcFechar.
class TfrmVisualizarRelatorio : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVisualizarRelatorio(DefinicaoRelatorio definicao, QWidget *pai = nullptr);
    ~TfrmVisualizarRelatorio() override;

    DocumentoRelatorio &Documento();
    int PaginaAtual() const;     // 0-based
    void IrParaPagina(int indice);
    void DefinirZoom(int percentual);

    // Asks the file (proposing ArquivoPadrao, no replace question) and exports with progress;
    // errors are shown. Returns the file written, empty when cancelled or failed.
    QString ExportarComo(FormatoExportacao formato);
    // The system's print dialog, then the pages.
    void ImprimirComDialogo();
    // Writes the PDF in the "Relatorio" folder and sends it to the account's recipients
    // (a dialog to confirm the account first). Shows the outcome.
    void EnviarPorEmail();

    // Shows the preview modally through Mensagens::ExecutarModal.
    static void Mostrar(DefinicaoRelatorio definicao, QWidget *pai = nullptr);

private:
    void montarAcoes();
    void atualizar();

    std::unique_ptr<DocumentoRelatorio> m_documento;
    PaginaPrevia *m_pagina = nullptr;
    QScrollArea *m_rolagem = nullptr;
    QSpinBox *m_edtPagina = nullptr;
    QLabel *m_lblTotal = nullptr;
    QComboBox *m_cbZoom = nullptr;
    int m_atual = 0;
    int m_zoom = 100;
};
