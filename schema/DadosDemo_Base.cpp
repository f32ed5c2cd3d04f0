// Reference and access data that every warehouse has: who may log in, what the system
// parameters say, how sectors, streets and address types are set up.
#include "DadosDemo_Interno.h"

#include "Conexao.h"
#include "Funcoes.h"

namespace DadosDemo::Interno {

namespace {

// Writes the given rows to one table in a single batch, in the order given.
void inserir(Conexao &c, const QString &tabela, const QStringList &colunas, const std::vector<QVariantList> &linhas)
{
    InsercaoEmLote lote(c, tabela, colunas);
    for (const QVariantList &l : linhas)
        lote.Linha(l);
    lote.Enviar();
}

// Splits on commas only, with no trimming, so a list must not contain spaces.
QStringList colunas(const char *lista) { return QString::fromLatin1(lista).split(u','); }

void carregarAcesso(Conexao &c)
{
    // Module 12 and this module's functions come with the schema.
    inserir(c, QStringLiteral("tbModulo"), colunas("cdModulo,nmModulo,Versao"),
            {{1, QStringLiteral("Recebimento"), QStringLiteral("3.2.1.0")},
             {2, QStringLiteral("Armazenagem"), QStringLiteral("3.1.4.2")},
             {3, QStringLiteral("Separação"), QStringLiteral("4.0.2.7")},
             {4, QStringLiteral("Configurador"), QVariant()},
             {5, QStringLiteral("Expedição"), QStringLiteral("4.0.1.3")},
             {6, QStringLiteral("Cross Docking"), QStringLiteral("2.8.0.1")},
             {9, QStringLiteral("Integração ERP"), QVariant()},
             {10, QStringLiteral("Monitor de Serviços"), QVariant()},
             {11, QStringLiteral("Coletor de Dados"), QStringLiteral("2.5.3.0")}});
    inserir(c, QStringLiteral("tbFuncao"), colunas("cdFuncao,nmFuncao,Historico"),
            {{1, QStringLiteral("Cadastro de Usuários"), 1},
             {2, QStringLiteral("Cadastro de Perfis de Usuário"), 1},
             {3, QStringLiteral("Parâmetros do Sistema"), 1},
             {20, QStringLiteral("Cadastro de Endereços"), 1},
             {21, QStringLiteral("Cadastro de Produtos"), 1},
             {22, QStringLiteral("Cadastro de Setores de Endereço"), 1},
             {40, QStringLiteral("Conferência de Recebimento"), 0},
             {50, QStringLiteral("Separação de Pedidos"), 0},
             {51, QStringLiteral("Corte de Separação"), 1}});

    // Profile 0 belongs to the system and is never listed.
    inserir(c, QStringLiteral("tbUsuarioPerfil"), colunas("cdPerfil,nmPerfil"),
            {{0, QStringLiteral("SISTEMA")},
             {1, QStringLiteral("ADMINISTRADOR")},
             {2, QStringLiteral("SUPERVISOR DE ESTOQUE")},
             {3, QStringLiteral("CONFERENTE")}});
    // Profile 1 gets every module and function present at this point, including any that came with
    // the schema.
    c.Executar(QStringLiteral("insert into tbUsuarioPerfilModulo (cdPerfil, cdModulo) select 1, cdModulo from tbModulo"));
    c.Executar(QStringLiteral("insert into tbUsuarioPerfilFuncao (cdPerfil, cdFuncao) select 1, cdFuncao from tbFuncao"));
    // Profiles 2 and 3 get hand-picked grants. Codes not inserted above, such as 11, 12 or 67,
    // rely on rows already in the tables.
    inserir(c, QStringLiteral("tbUsuarioPerfilModulo"), colunas("cdPerfil,cdModulo"), {{2, 2}, {2, 12}, {3, 3}, {3, 11}});
    inserir(c, QStringLiteral("tbUsuarioPerfilFuncao"), colunas("cdPerfil,cdFuncao"),
            {{2, 11}, {2, 67}, {2, 68}, {2, 73}, {2, 74}, {2, 75}, {3, 50}, {3, 67}});

    // The administrator keeps the default password, which the program makes him replace;
    // the others have a password of their own. CONFERENTE lacks module 12: ANA COSTA has it
    // as an extra grant, JOÃO SANTOS does not. CARLOS PEREIRA is inactive.
    const QString senhaPadrao = EmbaralharSenha(QStringLiteral("794"));
    // Each of the other users shares this one scrambled password.
    const QString senhaPropria = EmbaralharSenha(QStringLiteral("1234"));
    // cdUsuarioStatus 1 marks an active user and 2 the inactive one.
    inserir(c, QStringLiteral("tbUsuario"), colunas("cdUsuario,cdPerfil,nmUsuario,Senha,cdUsuarioStatus"),
            {{1, 1, UsuarioAdmin, senhaPadrao, 1},
             {2, 2, QStringLiteral("MARIA SILVA"), senhaPropria, 1},
             {3, 3, QStringLiteral("JOÃO SANTOS"), senhaPropria, 1},
             {4, 3, QStringLiteral("ANA COSTA"), senhaPropria, 1},
             {5, 2, QStringLiteral("CARLOS PEREIRA"), senhaPropria, 2}});
    // Grants for single users on top of what their profile gives.
    inserir(c, QStringLiteral("tbUsuarioModulo"), colunas("cdUsuario,cdModulo"), {{4, 12}});
    inserir(c, QStringLiteral("tbUsuarioFuncao"), colunas("cdUsuario,cdFuncao"), {{4, 68}, {2, 69}});
}

void carregarParametros(Conexao &c)
{
    // All values are stored as text. The address masks reuse the constants the warehouse codes are
    // built with, and the mail password is scrambled the same way as user passwords.
    inserir(c, QStringLiteral("tbParametro"), colunas("cdParametro,nmParametro,vlParametro"),
            {{1, QStringLiteral("endMascaraPallet"), MascaraPallet},
             {2, QStringLiteral("endMascaraPicking"), MascaraPicking},
             {3, QStringLiteral("ExMotivoDivergência"), QStringLiteral("1")},
             {4, QStringLiteral("invBloquearInventario"), QStringLiteral("0")},
             {5, QStringLiteral("invInicioBloqueioInventario"), QStringLiteral("12:00")},
             {6, QStringLiteral("invFimBloqueioInventario"), QStringLiteral("13:00")},
             {7, QStringLiteral("saiExibirDadosCliente"), QStringLiteral("1")},
             {8, QStringLiteral("intSMTPServidor"), QStringLiteral("smtp.arvio.local")},
             {9, QStringLiteral("intSMTPPorta"), QStringLiteral("587")},
             {10, QStringLiteral("intSMTPUsuario"), QStringLiteral("wms@arvio.local")},
             {11, QStringLiteral("intSMTPSenha"), EmbaralharSenha(QStringLiteral("Estoque#2024"))},
             {12, QStringLiteral("entValidadeMinimaPadrao"), QStringLiteral("30")},
             {13, QStringLiteral("saiValidadeMinimaPadrao"), QStringLiteral("15")},
             {14, QStringLiteral("nmEmpresa"), QStringLiteral("ARVIO DISTRIBUIDORA LTDA")},
             // "1" lets the counting web service show the expected stock (blind by default)
             {15, QStringLiteral("invColetorExibirEstoque"), QStringLiteral("0")}});
    // One row per address that receives the system's e-mails.
    inserir(c, QStringLiteral("tbParametroIntegracaoEmail"), colunas("nmEmail"),
            {{QStringLiteral("supervisao.estoque@arvio.local")}, {QStringLiteral("inventario@arvio.local")}});
}

// The order matters. Types get their volumes before any address is created, sectors exist before
// tbEnderecoSetor is updated, and the reserved addresses exist before the warehouse's codes are
// counted from the highest cdEndereco.
void carregarEnderecamento(Conexao &c)
{
    inserir(c, QStringLiteral("tbProdutoControle"), colunas("cdProdutoControle,nmProdutoControle"),
            {{1, QStringLiteral("GERAL")},
             {2, QStringLiteral("REFRIGERADO")},
             {3, QStringLiteral("CONTROLADO - SNGPC")},
             {4, QStringLiteral("SANEANTE")}});

    // The types first: new addresses take their default volume.
    c.Executar(QStringLiteral("update tbEnderecoTipo set Mascara = :m, VolumePadrao = :v where cdEnderecoTipo = :t"),
               {{"m", MascaraPicking}, {"v", 120000}, {"t", int(Picking)}});
    c.Executar(QStringLiteral("update tbEnderecoTipo set Mascara = :m, VolumePadrao = :v where cdEnderecoTipo = :t"),
               {{"m", MascaraPallet}, {"v", 1728000}, {"t", int(Pallet)}});

    // Sectors go in through the older table (its rule creates tbEnderecoSetor), then get
    // their control type and flags. 'N' marks a pallet sector.
    struct Setor
    {
        int codigo;
        QString nome;
        const char *rep;
        int controle;
        int exigirLote, separacaoConf, sngpc;
    };
    // Pairs of sectors: each odd code is picking and the next even code is its pallet sector.
    const std::vector<Setor> setores = {
        {1, QStringLiteral("SECOS"), "S", 1, 0, 0, 0},
        {2, QStringLiteral("SECOS - PALLET"), "N", 1, 0, 0, 0},
        {3, QStringLiteral("REFRIGERADOS"), "S", 2, 1, 0, 0},
        {4, QStringLiteral("REFRIGERADOS - PALLET"), "N", 2, 1, 0, 0},
        {5, QStringLiteral("HIGIENE E LIMPEZA"), "S", 4, 0, 0, 0},
        {6, QStringLiteral("HIGIENE E LIMPEZA - PALLET"), "N", 4, 0, 0, 0},
        {7, QStringLiteral("MEDICAMENTOS CONTROLADOS"), "S", 3, 1, 1, 1},
        {8, QStringLiteral("MEDICAMENTOS CONTROLADOS - PALLET"), "N", 3, 1, 1, 1},
        {9, QStringLiteral("BEBIDAS"), "S", 1, 1, 0, 0},
        {10, QStringLiteral("BEBIDAS - PALLET"), "N", 1, 1, 0, 0},
        {SetorEspeciais, QStringLiteral("ÁREAS ESPECIAIS"), "N", 1, 0, 0, 0},
    };
    {
        // Tipo_Rep written here later picks the address type: gravarEnderecos maps 'N' to type 2
        // and everything else to type 1.
        InsercaoEmLote tipo(c, QStringLiteral("Tipo"), colunas("Cod_Tipo,Descricao,Tipo_Rep"));
        for (const Setor &s : setores)
            tipo.Linha({s.codigo, s.nome, QString::fromLatin1(s.rep)});
        tipo.Enviar();
    }
    // One prepared statement, bound and run once per sector. The :g value goes into both SNGPC
    // columns.
    Comando completar(c, QStringLiteral("update tbEnderecoSetor set cdProdutoControle = :c, ExigirLote = :l, SeparacaoConf = :s,"
                                        " ControlSNGPC = :g, BeepLoteSNGPC = :g where cdEnderecoSetor = :cd"));
    for (const Setor &s : setores) {
        completar.Bind({{"c", s.controle}, {"l", s.exigirLote}, {"s", s.separacaoConf}, {"g", s.sngpc}, {"cd", s.codigo}});
        completar.Executar();
    }

    // The reserved addresses: the waiting area and the segregated stock.
    inserir(c, QStringLiteral("tbEnderecoRua"), colunas("cdEnderecoRua,nmEnderecoRua"),
            {{88, QStringLiteral("SEGREGADO")}, {99, QStringLiteral("ÁREA DE ESPERA")}});
    // The waiting and segregated addresses sit in the special sector, on streets 99 and 88.
    inserir(c, QStringLiteral("Endereco"), colunas("Localizacao,Cod_Tipo,OrdemP,Rua,Nivel,Lado"),
            {{EnderecoEspera, SetorEspeciais, 1, 99, QStringLiteral("00"), QStringLiteral("00")},
             {EnderecoSegregado, SetorEspeciais, 1, 88, QStringLiteral("00"), QStringLiteral("00")}});

    // The last reason is written with Status 0, the others with 1.
    inserir(c, QStringLiteral("TbHistoricoDivergencia"), colunas("CdHistorico,Historico,Status"),
            {{1, QStringLiteral("AVARIA NO MANUSEIO"), 1},
             {2, QStringLiteral("ERRO DE SEPARAÇÃO"), 1},
             {3, QStringLiteral("PRODUTO ARMAZENADO EM ENDEREÇO ERRADO"), 1},
             {4, QStringLiteral("ERRO DE RECEBIMENTO"), 1},
             {5, QStringLiteral("FURTO OU EXTRAVIO"), 1},
             {6, QStringLiteral("VENCIMENTO NÃO BAIXADO"), 1},
             {7, QStringLiteral("ERRO NA CONTAGEM ANTERIOR"), 1},
             {8, QStringLiteral("DIFERENÇA DE UNIDADE DE MEDIDA"), 0}});
}

void carregarFabricantes(Conexao &c)
{
    {
        InsercaoEmLote fab(c, QStringLiteral("tbFabricante"), colunas("cdFabricante,nmFabricante"));
        // Manufacturer codes run from 1 to QuantidadeFabricantes(), and product names and codes
        // use these same codes.
        for (int f = 1; f <= QuantidadeFabricantes(); ++f)
            fab.Linha({f, NomeFabricante(f)});
        fab.Enviar();
    }
    // The older product group is the manufacturer.
    c.Executar(QStringLiteral("insert into GRUPO (COD_GRUPO, DESCRICAO) select cdFabricante, nmFabricante from tbFabricante"));

    // Supplier 5 has a null minimum shelf life, while the others carry a number of days.
    inserir(c, QStringLiteral("tbFornecedor"), colunas("cdFornecedor,nmFornecedor,ValidadeMinima"),
            {{1, QStringLiteral("DISTRIBUIDORA CENTRO-OESTE DE ALIMENTOS LTDA"), 30},
             {2, QStringLiteral("COMERCIAL LITORAL ATACADISTA S.A."), 30},
             {3, QStringLiteral("FRIOS E LATICÍNIOS SERRANA LTDA"), 45},
             {4, QStringLiteral("DROGAFARMA DISTRIBUIÇÃO DE MEDICAMENTOS LTDA"), 90},
             {5, QStringLiteral("LIMPEZA E CIA COMÉRCIO LTDA"), QVariant()},
             {6, QStringLiteral("BEBIDAS DO VALE DISTRIBUIDORA LTDA"), 60}});
}

}

// Must run before Gravar: the warehouse's addresses look up these sectors and address types, and
// its products carry these manufacturer codes.
void CarregarCadastrosBase(Conexao &conexao)
{
    carregarAcesso(conexao);
    carregarParametros(conexao);
    carregarEnderecamento(conexao);
    carregarFabricantes(conexao);
}

}
