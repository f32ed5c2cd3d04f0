#include "TFrmRelEnderecoPendente.h"

#include "RelComum.h"
#include "TEndereco.h"
#include "TInventario.h"

TFrmRelEnderecoPendente::TFrmRelEnderecoPendente(QWidget *pai) : TFrmRelBase(QStringLiteral("Endereços Pendentes"), pai) {}

void TFrmRelEnderecoPendente::Emitir(QWidget *pai)
{
    TFrmRelEnderecoPendente janela(pai);
    janela.Carregar();
    janela.Button1Click();
}

void TFrmRelEnderecoPendente::Carregar()
{
    CdsRelBase = TInventario::EnderecoPendente();
    CdsRelBase.AdicionarCalculado(QStringLiteral("Endereco"), TipoCampo::Texto, [](const ResultSet &r) {
        return QVariant(TEndereco::FormatarEndereco(r.AsString(QStringLiteral("Localizacao")), r.AsString(QStringLiteral("Mascara"))));
    });
}

DefinicaoRelatorio TFrmRelEnderecoPendente::MontarRelatorio()
{
    using RelComum::Coluna;
    DefinicaoRelatorio d = RelComum::Tabela(windowTitle(), QStringLiteral("Relatório de Endereços Pendentes"),
                                            QStringLiteral("TORVAN WMS"),
                                            {Coluna(QStringLiteral("Inventário"), QStringLiteral("CodInventario"), 30),
                                             Coluna(QStringLiteral("Localização"), QStringLiteral("Endereco"), 50),
                                             Coluna(QStringLiteral("Tipo"), QStringLiteral("NmEnderecoTipo"), 60)});
    d.listrado = true;
    d.resumo.altura = RelComum::AlturaLinha + 2;
    d.resumo.Linha(0, 0.5, d.pagina.LarguraUtil(), 0.5)
        .Texto(0, 1.5, 40, RelComum::AlturaLinha, QStringLiteral("Qtde.Endereço:"))
        .Texto(40, 1.5, 30, RelComum::AlturaLinha, QStringLiteral("[COUNT]"));
    return d;
}
