#include "TfrmUsuarioPesquisar.h"

#include "TUsuario.h"

#include <QHeaderView>
#include <QLineEdit>

namespace {
struct Coluna
{
    const char *campo;
    const char *titulo;
    int largura;
};
// In the order the grid shows them.
constexpr Coluna Colunas[] = {
    {"cdUsuario", "Código", 60}, {"nmUsuario", "Usuário", 210}, {"nmUsuarioStatus", "Status", 60}, {"nmPerfil", "Perfil", 200}};
const char *const Ocultas[] = {"Senha", "cdUsuarioStatus", "cdPerfil"};
}

TfrmUsuarioPesquisar::TfrmUsuarioPesquisar(QWidget *pai)
    : TfrmPadraoPesquisar(pai)
{
    setObjectName(QStringLiteral("frmUsuarioPesquisar"));
    setWindowTitle(QStringLiteral("Pesquisar Usuário"));
    DefinirOpcoes({QStringLiteral("Nome")});
    for (const Coluna &c : Colunas)
        dbgPesquisar->DefinirLarguraCampo(QString::fromLatin1(c.campo), c.largura);
}

void TfrmUsuarioPesquisar::ExecutarPesquisa()
{
    ResultSet usuarios = TUsuario::Pesquisar(QString(), edtPesquisar->text());
    for (const char *campo : Ocultas)
        usuarios.CampoPorNome(QString::fromLatin1(campo)).visivel = false;
    for (const Coluna &c : Colunas)
        usuarios.CampoPorNome(QString::fromLatin1(c.campo)).titulo = QString::fromUtf8(c.titulo);
    dbgPesquisar->Carregar(std::move(usuarios));
    // The result lists the profile before the status; the grid shows the status first.
    QHeaderView *titulos = dbgPesquisar->horizontalHeader();
    for (int posicao = 0; posicao < static_cast<int>(std::size(Colunas)); ++posicao) {
        const int coluna = dbgPesquisar->Modelo().ColunaDoCampo(QString::fromLatin1(Colunas[posicao].campo));
        titulos->moveSection(titulos->visualIndex(coluna), posicao);
    }
}
