/*
 * Asks the active presenter for a save path and, unless it is cancelled, writes the result set as
 * a spreadsheet titled with the application title and then confirms.
 */
#include "ExportarPlanilha.h"

#include "Aplicacao.h"
#include "Mensagens.h"
#include "PlanilhaXml.h"

#include <QDir>

void ExportarPlanilha(const ResultSet &cds, QWidget *pai)
{
    PedidoArquivo pedido;
    pedido.titulo = QStringLiteral("Exportar Consulta");
    pedido.pasta = QDir::currentPath();
    pedido.filtro = QStringLiteral("Planilha Excel (*.xls)");
    pedido.extensao = QStringLiteral("xls");
    pedido.confirmarSubstituicao = true;
    QString arquivo = Mensagens::ArquivoParaSalvar(pedido, pai);
    if (arquivo.isEmpty())
        return;
    // A name typed as "estoque" becomes "estoque.xls", while a name that already has any suffix is
    // kept as given.
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".xls");
    EscreverPlanilhaXml(cds, arquivo, Aplicacao::Titulo());
    Mensagens::Informacao(QStringLiteral("Exportação realizada com sucesso!"), QStringLiteral("Sucesso"), pai);
}
