#include "DadosDemo_Interno.h"

namespace DadosDemo::Interno {

namespace {

struct Fabricante
{
    QString nome;
    QString marca;
};

const std::vector<Fabricante> &fabricantes()
{
    static const std::vector<Fabricante> lista = {
        {QStringLiteral("ALIMENTOS BOA SAFRA LTDA"), QStringLiteral("BOA SAFRA")},
        {QStringLiteral("INDÚSTRIA ALIMENTÍCIA SERRA AZUL S.A."), QStringLiteral("SERRA AZUL")},
        {QStringLiteral("COOPERATIVA AGRÍCOLA TRÊS RIOS"), QStringLiteral("TRÊS RIOS")},
        {QStringLiteral("MOINHO SANTA CLARA LTDA"), QStringLiteral("SANTA CLARA")},
        {QStringLiteral("LATICÍNIOS VALE VERDE LTDA"), QStringLiteral("VALE VERDE")},
        {QStringLiteral("FRIGORÍFICO PORTO NOVO S.A."), QStringLiteral("PORTO NOVO")},
        {QStringLiteral("LATICÍNIOS CAMPO DOURADO LTDA"), QStringLiteral("CAMPO DOURADO")},
        {QStringLiteral("QUÍMICA LIMPEZA TOTAL S.A."), QStringLiteral("LIMPA TOTAL")},
        {QStringLiteral("HIGIENE BEM-ESTAR IND. E COM. LTDA"), QStringLiteral("BEM-ESTAR")},
        {QStringLiteral("COSMÉTICOS FLOR DE IPÊ LTDA"), QStringLiteral("FLOR DE IPÊ")},
        {QStringLiteral("FARMACÊUTICA SANTA LUZIA S.A."), QStringLiteral("SANTA LUZIA")},
        {QStringLiteral("LABORATÓRIO VIDA NOVA LTDA"), QStringLiteral("VIDA NOVA")},
        {QStringLiteral("LABORATÓRIO TERRA FIRME LTDA"), QStringLiteral("TERRA FIRME")},
        {QStringLiteral("BEBIDAS ÁGUA CLARA LTDA"), QStringLiteral("ÁGUA CLARA")},
        {QStringLiteral("CERVEJARIA MONTE ALTO S.A."), QStringLiteral("MONTE ALTO")},
        {QStringLiteral("SUCOS POMAR DO SOL LTDA"), QStringLiteral("POMAR DO SOL")},
    };
    return lista;
}

std::vector<Categoria> montarCategorias()
{
    std::vector<Categoria> c(5);

    c[0].nome = QStringLiteral("SECOS");
    c[0].setorPicking = 1;
    c[0].setorPallet = 2;
    c[0].controle = 1;
    c[0].controlaLote = false;
    c[0].validadeMinima = 180;
    c[0].validadeMaxima = 720;
    c[0].embalagemMinima = 6;
    c[0].embalagemMaxima = 24;
    c[0].pesoPorcento = 35;
    c[0].fabricantes = {1, 2, 3, 4};
    c[0].itens = {
        QStringLiteral("ARROZ BRANCO TIPO 1|1KG|5KG"),
        QStringLiteral("ARROZ PARBOILIZADO|1KG|5KG"),
        QStringLiteral("FEIJÃO CARIOCA TIPO 1|1KG|2KG"),
        QStringLiteral("FEIJÃO PRETO TIPO 1|1KG"),
        QStringLiteral("AÇÚCAR CRISTAL|1KG|5KG"),
        QStringLiteral("AÇÚCAR REFINADO|1KG"),
        QStringLiteral("CAFÉ TORRADO E MOÍDO|250G|500G"),
        QStringLiteral("MACARRÃO ESPAGUETE|500G|1KG"),
        QStringLiteral("MACARRÃO PARAFUSO|500G"),
        QStringLiteral("FARINHA DE TRIGO ESPECIAL|1KG|5KG"),
        QStringLiteral("FARINHA DE MANDIOCA TORRADA|500G|1KG"),
        QStringLiteral("FUBÁ MIMOSO|500G|1KG"),
        QStringLiteral("ÓLEO DE SOJA|900ML"),
        QStringLiteral("AZEITE DE OLIVA EXTRA VIRGEM|500ML"),
        QStringLiteral("VINAGRE DE ÁLCOOL|750ML"),
        QStringLiteral("SAL REFINADO IODADO|1KG"),
        QStringLiteral("BISCOITO ÁGUA E SAL|200G|400G"),
        QStringLiteral("BISCOITO RECHEADO CHOCOLATE|140G"),
        QStringLiteral("BISCOITO MAISENA|200G"),
        QStringLiteral("LEITE EM PÓ INTEGRAL|400G|800G"),
        QStringLiteral("ACHOCOLATADO EM PÓ|400G|800G"),
        QStringLiteral("MOLHO DE TOMATE TRADICIONAL|340G"),
        QStringLiteral("EXTRATO DE TOMATE|140G|340G"),
        QStringLiteral("MILHO VERDE EM CONSERVA|170G"),
        QStringLiteral("ERVILHA EM CONSERVA|170G"),
        QStringLiteral("SARDINHA EM ÓLEO|125G"),
        QStringLiteral("ATUM RALADO EM ÓLEO|170G"),
        QStringLiteral("AVEIA EM FLOCOS|200G|500G"),
        QStringLiteral("GRANOLA TRADICIONAL|800G"),
        QStringLiteral("GELATINA SABOR MORANGO|20G"),
    };
    c[0].liquidos = {QStringLiteral("ÓLEO"), QStringLiteral("AZEITE"), QStringLiteral("VINAGRE")};

    c[1].nome = QStringLiteral("REFRIGERADOS");
    c[1].setorPicking = 3;
    c[1].setorPallet = 4;
    c[1].controle = 2;
    c[1].controlaLote = true;
    c[1].validadeMinima = 20;
    c[1].validadeMaxima = 90;
    c[1].embalagemMinima = 6;
    c[1].embalagemMaxima = 12;
    c[1].pesoPorcento = 20;
    c[1].fabricantes = {5, 6, 7};
    c[1].itens = {
        QStringLiteral("IOGURTE NATURAL INTEGRAL|170G|500G"),
        QStringLiteral("IOGURTE MORANGO|170G"),
        QStringLiteral("BEBIDA LÁCTEA MORANGO|900G"),
        QStringLiteral("QUEIJO MUSSARELA FATIADO|150G|500G"),
        QStringLiteral("QUEIJO PRATO FATIADO|150G"),
        QStringLiteral("PRESUNTO COZIDO FATIADO|200G"),
        QStringLiteral("PEITO DE PERU DEFUMADO|200G"),
        QStringLiteral("MANTEIGA COM SAL|200G"),
        QStringLiteral("MARGARINA CREMOSA COM SAL|250G|500G"),
        QStringLiteral("REQUEIJÃO CREMOSO|200G"),
        QStringLiteral("CREME DE LEITE FRESCO|300G"),
        QStringLiteral("LEITE FERMENTADO|480G"),
        QStringLiteral("SALSICHA HOT DOG|500G"),
        QStringLiteral("LINGUIÇA TOSCANA|1KG"),
        QStringLiteral("MORTADELA FATIADA|200G"),
        QStringLiteral("QUEIJO MINAS FRESCAL|500G"),
    };
    c[1].liquidos = {QStringLiteral("BEBIDA"), QStringLiteral("LEITE FERMENTADO")};

    c[2].nome = QStringLiteral("HIGIENE E LIMPEZA");
    c[2].setorPicking = 5;
    c[2].setorPallet = 6;
    c[2].controle = 4;
    c[2].controlaLote = false;
    c[2].validadeMinima = 365;
    c[2].validadeMaxima = 1095;
    c[2].embalagemMinima = 6;
    c[2].embalagemMaxima = 24;
    c[2].pesoPorcento = 20;
    c[2].fabricantes = {8, 9, 10};
    c[2].itens = {
        QStringLiteral("SABÃO EM PÓ|800G|1,6KG"),
        QStringLiteral("SABÃO EM BARRA NEUTRO|5X200G"),
        QStringLiteral("DETERGENTE LÍQUIDO NEUTRO|500ML"),
        QStringLiteral("AMACIANTE DE ROUPAS|2L"),
        QStringLiteral("ÁGUA SANITÁRIA|1L|2L"),
        QStringLiteral("DESINFETANTE LAVANDA|500ML|2L"),
        QStringLiteral("LIMPADOR MULTIUSO|500ML"),
        QStringLiteral("ESPONJA DE LOUÇA DUPLA FACE|3UN"),
        QStringLiteral("PAPEL HIGIÊNICO FOLHA DUPLA|4 ROLOS|12 ROLOS"),
        QStringLiteral("CREME DENTAL|90G"),
        QStringLiteral("ESCOVA DENTAL MACIA|1UN"),
        QStringLiteral("SABONETE EM BARRA|90G"),
        QStringLiteral("XAMPU CABELOS NORMAIS|350ML"),
        QStringLiteral("CONDICIONADOR|350ML"),
        QStringLiteral("DESODORANTE AEROSSOL|150ML"),
        QStringLiteral("FRALDA DESCARTÁVEL|M 30UN|G 26UN"),
        QStringLiteral("ÁLCOOL EM GEL 70%|500G"),
    };
    c[2].liquidos = {QStringLiteral("DETERGENTE"), QStringLiteral("AMACIANTE"), QStringLiteral("ÁGUA SANITÁRIA"),
                     QStringLiteral("DESINFETANTE"), QStringLiteral("MULTIUSO"), QStringLiteral("XAMPU"),
                     QStringLiteral("CONDICIONADOR")};

    c[3].nome = QStringLiteral("MEDICAMENTOS CONTROLADOS");
    c[3].setorPicking = 7;
    c[3].setorPallet = 8;
    c[3].controle = 3;
    c[3].controlaLote = true;
    c[3].validadeMinima = 365;
    c[3].validadeMaxima = 730;
    c[3].embalagemMinima = 20;
    c[3].embalagemMaxima = 60;
    c[3].pesoPorcento = 10;
    c[3].fabricantes = {11, 12, 13};
    c[3].itens = {
        QStringLiteral("CLONAZEPAM 2MG|CX 30 COMP"),
        QStringLiteral("ALPRAZOLAM 0,5MG|CX 30 COMP"),
        QStringLiteral("DIAZEPAM 10MG|CX 30 COMP"),
        QStringLiteral("SERTRALINA 50MG|CX 30 COMP"),
        QStringLiteral("FLUOXETINA 20MG|CX 30 CAPS"),
        QStringLiteral("AMOXICILINA 500MG|CX 21 CAPS"),
        QStringLiteral("AZITROMICINA 500MG|CX 3 COMP"),
        QStringLiteral("CEFALEXINA 500MG|CX 8 CAPS"),
        QStringLiteral("ZOLPIDEM 10MG|CX 20 COMP"),
        QStringLiteral("CLORIDRATO DE TRAMADOL 50MG|CX 10 CAPS"),
    };

    c[4].nome = QStringLiteral("BEBIDAS");
    c[4].setorPicking = 9;
    c[4].setorPallet = 10;
    c[4].controle = 1;
    c[4].controlaLote = true;
    c[4].validadeMinima = 120;
    c[4].validadeMaxima = 365;
    c[4].embalagemMinima = 6;
    c[4].embalagemMaxima = 12;
    c[4].pesoPorcento = 15;
    c[4].fabricantes = {14, 15, 16};
    c[4].itens = {
        QStringLiteral("REFRIGERANTE COLA|350ML LATA|2L PET"),
        QStringLiteral("REFRIGERANTE GUARANÁ|350ML LATA|2L PET"),
        QStringLiteral("ÁGUA MINERAL SEM GÁS|500ML|1,5L"),
        QStringLiteral("ÁGUA MINERAL COM GÁS|500ML"),
        QStringLiteral("SUCO DE UVA INTEGRAL|1L"),
        QStringLiteral("SUCO DE LARANJA INTEGRAL|1L"),
        QStringLiteral("NÉCTAR DE PÊSSEGO|1L"),
        QStringLiteral("CERVEJA PILSEN|350ML LATA|600ML"),
        QStringLiteral("BEBIDA ENERGÉTICA|250ML LATA"),
        QStringLiteral("CHÁ GELADO LIMÃO|1,5L"),
        QStringLiteral("ÁGUA DE COCO|1L"),
    };
    c[4].liquidos = {QStringLiteral("")}; // every drink is a liquid
    return c;
}

}

const std::vector<Categoria> &Categorias()
{
    static const std::vector<Categoria> lista = montarCategorias();
    return lista;
}

int QuantidadeFabricantes() { return static_cast<int>(fabricantes().size()); }
QString NomeFabricante(int codigo) { return fabricantes().at(static_cast<size_t>(codigo - 1)).nome; }
QString MarcaDoFabricante(int codigo) { return fabricantes().at(static_cast<size_t>(codigo - 1)).marca; }

}
