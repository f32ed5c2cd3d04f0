#pragma once

// Pieces shared by the demo warehouse and the generated warehouses. Not part of the
// schema library's interface.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class Comando;
class Conexao;

namespace DadosDemo::Interno {

// splitmix64: small, fast and the same on every platform, so a seed gives the same
// warehouse everywhere.
class Sorteio
{
public:
    explicit Sorteio(quint64 semente) : m_estado(semente) {}
    quint64 proximo()
    {
        quint64 z = (m_estado += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from a to b, both included.
    int entre(int a, int b) { return a + static_cast<int>(proximo() % static_cast<quint64>(b - a + 1)); }
    bool chance(int porcento) { return entre(1, 100) <= porcento; }
    template<typename T>
    void embaralhar(std::vector<T> &itens)
    {
        for (size_t i = itens.size(); i > 1; --i)
            std::swap(itens[i - 1], itens[static_cast<size_t>(proximo() % i)]);
    }

private:
    quint64 m_estado;
};

// Rows collected one by one and sent as multi-row INSERT statements, each statement text
// prepared once and reused.
class InsercaoEmLote
{
public:
    InsercaoEmLote(Conexao &conexao, const QString &tabela, const QStringList &colunas);
    ~InsercaoEmLote();
    InsercaoEmLote(const InsercaoEmLote &) = delete;
    InsercaoEmLote &operator=(const InsercaoEmLote &) = delete;

    void Linha(const QVariantList &valores);
    // Sends what is left; call it before the rows are needed (it is not called on destruction,
    // so an exception never sends half a batch).
    void Enviar();
    int Linhas() const { return m_total; }

private:
    void enviar(int linhas);
    QString texto(int linhas) const;

    Conexao &m_conexao;
    QString m_tabela;
    QStringList m_colunas;
    int m_linhasPorComando;
    QVariantList m_pendentes;
    std::unique_ptr<Comando> m_cheio;
    int m_total = 0;
};

// --- the warehouse laid out in memory before it is written

enum TipoEndereco { Picking = 1, Pallet = 2 };

struct Endereco
{
    QString codigo; // eight digits: street, module, level, position
    int setor = 0;
    int rua = 0;
    int tipo = Picking;
    int ordem = 0;
    int nivel = 0;
    int posicao = 0;
};

struct Lote
{
    int codigo = 0;
    int produto = 0; // index into Armazem::produtos
    QString nome = QStringLiteral(""); // empty, not NULL, for a product without lot control
    QDate fabricacao;
    QDate vencimento;
};

struct Produto
{
    qint64 codigo = 0;
    QString nome;
    int categoria = 0;
    int fabricante = 0;
    int controle = 0;
    int embalagem = 1;
    int altura = 0, largura = 0, comprimento = 0, peso = 0;
    bool liquido = false;
    int estoqueMinimo = 0, estoqueMaximo = 0;
    QVariant validadeEntrada, validadeSaida;
    int picking = -1; // index into Armazem::enderecos, -1 when the product has none
    std::vector<int> lotes; // indexes into Armazem::lotes
};

struct Posicao
{
    int produto = 0;
    int lote = 0;
    int endereco = 0;
    int quantidade = 0;
    QDateTime entrada;
};

struct Armazem
{
    QDate hoje;
    std::vector<Endereco> enderecos;
    std::vector<Produto> produtos;
    std::vector<Lote> lotes;
    std::vector<Posicao> posicoes;
    QHash<QString, int> cdEndereco; // address code -> tbEndereco.cdEndereco, once written

    const Endereco &enderecoDe(const Posicao &p) const { return enderecos[static_cast<size_t>(p.endereco)]; }
    const Produto &produtoDe(const Posicao &p) const { return produtos[static_cast<size_t>(p.produto)]; }
    const Lote &loteDe(const Posicao &p) const { return lotes[static_cast<size_t>(p.lote)]; }
};

// How many storage positions and products a warehouse gets, and whether its streets have
// the demo's fixed shape (with empty addresses) or just the room the positions need.
struct Planta
{
    int produtos = 0;
    int posicoesPallet = 0;
    bool ruasDaDemo = false;
    int semPicking = 0; // every n-th drinks product has no picking address (0: none)
};

// --- reference data shared by both kinds of warehouse

inline constexpr int SetorEspeciais = 11;
inline const QString EnderecoEspera = QStringLiteral("99999999");
inline const QString EnderecoSegregado = QStringLiteral("88888888");
inline const QString MascaraPallet = QStringLiteral("L.99.99.99;0;_");
inline const QString MascaraPicking = QStringLiteral("L-99-99-99;0;_");
inline const QString UsuarioAdmin = QStringLiteral("ADMIN");

// Users, profiles, modules, functions, parameters, control types, sectors, streets, address
// types, divergence reasons, manufacturers, suppliers and the reserved addresses.
void CarregarCadastrosBase(Conexao &conexao);

// Lays the warehouse out in memory.
Armazem Planejar(const Planta &planta, quint64 semente, const QDate &hoje);
// Writes addresses, products, bar codes, lots and stock (ESTOQUE; the schema's rule
// mirrors it into the newer tables) and fills Armazem::cdEndereco. emMassa: a big
// warehouse, written the fastest way.
void Gravar(Conexao &conexao, Armazem &armazem, bool emMassa);

// The demo's movements: shipping orders with shortages, receipts, waiting-area, segregated
// and negative stock, reservations, inventories with counts and adjustments, check-lists
// and history.
void CarregarMovimento(Conexao &conexao, Armazem &armazem);

// Catalogue
struct Categoria
{
    QString nome;
    int setorPicking = 0;
    int setorPallet = 0;
    int controle = 0;
    bool controlaLote = false;
    int validadeMinima = 0, validadeMaxima = 0; // shelf life of a lot, in days
    int embalagemMinima = 1, embalagemMaxima = 1;
    int pesoPorcento = 0;                       // share of the products
    std::vector<int> fabricantes;
    QStringList itens;       // "NAME|VARIANT|VARIANT..."
    QStringList liquidos;    // words that make an item a liquid
};
const std::vector<Categoria> &Categorias();
QString NomeFabricante(int codigo);
QString MarcaDoFabricante(int codigo);
int QuantidadeFabricantes();

}
