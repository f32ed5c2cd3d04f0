#include "TFrmQrpInventarioResumo.h"

#include "RelComum.h"

TFrmQrpInventarioResumo::TFrmQrpInventarioResumo(QWidget *pai) : TFrmRelBase(QStringLiteral("Relatórios - Inventários"), pai) {}

DefinicaoRelatorio TFrmQrpInventarioResumo::MontarRelatorio()
{
    using RelComum::AlturaLinha;
    using RelComum::Coluna;
    DefinicaoRelatorio d = RelComum::Tabela(windowTitle(), QStringLiteral("Relatório de Inventariados"), QStringLiteral("TORVAN WMS"),
                                            {Coluna(QString(), QStringLiteral("CodInventario"), 18),
                                             Coluna(QStringLiteral("Data"), QStringLiteral("Data"), 22),
                                             Coluna(QStringLiteral("Inicio"), QStringLiteral("Inicio"), 35),
                                             Coluna(QStringLiteral("Término"), QStringLiteral("Termino"), 35),
                                             Coluna(QStringLiteral("Status"), QStringLiteral("Status"), 30),
                                             Coluna(QStringLiteral("Tipo"), QStringLiteral("TipoInventario"), 30),
                                             Coluna(QStringLiteral("Produto"), QStringLiteral("CdProduto"), 20),
                                             Coluna(QString(), QStringLiteral("Produto"), 60)});
    // One heading per inventory, its products indented beneath.
    FonteRelatorio negrito;
    negrito.negrito = true;
    GrupoRelatorio inventario;
    inventario.campo = QStringLiteral("CodInventario");
    inventario.cabecalho.altura = AlturaLinha + 1;
    double x = 0;
    for (size_t i = 0; i < 6; ++i) {
        const ColunaRelatorio &c = d.colunas[i];
        inventario.cabecalho.Campo(x, 0.5, c.largura, AlturaLinha, c.campo, c.formato, c.alinhamento, negrito);
        x += c.largura;
    }
    d.grupos.push_back(std::move(inventario));
    d.cabecalhoColunas.altura = AlturaLinha + 1;
    x = 0;
    for (size_t i = 0; i < 6; ++i) {
        d.cabecalhoColunas.Texto(x, 0, d.colunas[i].largura, AlturaLinha, d.colunas[i].titulo, Alinhamento::Esquerda, negrito);
        x += d.colunas[i].largura;
    }
    d.cabecalhoColunas.Linha(0, AlturaLinha + 0.5, d.pagina.LarguraUtil(), AlturaLinha + 0.5);
    d.mestre.altura = AlturaLinha;
    d.mestre.Campo(18, 0, 25, AlturaLinha, QStringLiteral("CdProduto")).Campo(43, 0, 140, AlturaLinha, QStringLiteral("Produto"));
    return d;
}
