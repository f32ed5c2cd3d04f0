#include "TfrmUsuarioPesquisar.h"

#include "TUsuario.h"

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
    const ResultSet encontrados = TUsuario::Pesquisar(QString(), edtPesquisar->text());
    // The result lists the profile before the status; the grid (and a screen reader reading
    // it cell by cell) shows the columns in the order of Colunas, so the set is rebuilt in it.
    std::vector<Campo> campos;
    for (const Coluna &c : Colunas) {
        Campo campo = encontrados.CampoEm(encontrados.IndiceCampo(QString::fromLatin1(c.campo)));
        campo.titulo = QString::fromUtf8(c.titulo);
        campos.push_back(campo);
    }
    for (const char *nome : Ocultas) {
        Campo campo = encontrados.CampoEm(encontrados.IndiceCampo(QString::fromLatin1(nome)));
        campo.visivel = false;
        campos.push_back(campo);
    }
    ResultSet usuarios(campos);
    for (int linha = 0; linha < encontrados.RecordCount(); ++linha) {
        QVariantList valores;
        for (const Campo &campo : campos)
            valores << encontrados.ValorEm(linha, encontrados.IndiceCampo(campo.nome));
        usuarios.AppendRow(valores);
    }
    usuarios.First();
    dbgPesquisar->Carregar(std::move(usuarios));
}
