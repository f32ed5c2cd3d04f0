// The lists of the "Endereços" page: available addresses, sectors and the address scope,
// the filter that narrows the available list, and moving addresses into and out of the scope.
#include "PaginaEnderecos.h"

#include "ContextoInventario.h"
#include "EnderecosDisponiveis.h"
#include "GradeEscopo.h"
#include "Mensagens.h"
#include "TEnderecoSetor.h"
#include "TFrmEnderecoPesquisar.h"
#include "TInventario.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSet>
#include <QToolButton>

namespace {

const QString Ativo = QStringLiteral("Ativo");
const QString NmEndereco = QStringLiteral("nmEndereco");
const QString CdEnderecoSetor = QStringLiteral("cdEnderecoSetor");
const QString Localizacao = QStringLiteral("Localizacao");

bool pallet(const QString &tipo) { return tipo.toUpper() == QStringLiteral("PALLET"); }

Campo oculto(const QString &nome, TipoCampo tipo = TipoCampo::Texto)
{
    Campo c{nome, tipo};
    c.visivel = false;
    return c;
}

// The display column "Endereco" of a list: the raw address through the pallet or picking mask.
void adicionarEndereco(ResultSet &rs, const ContextoInventario &contexto, const QString &campoEndereco,
                       const QString &campoTipo)
{
    rs.AdicionarCalculado(QStringLiteral("Endereco"), TipoCampo::Texto, [&contexto, campoEndereco, campoTipo](const ResultSet &linha) {
        return QVariant(contexto.FormatarEndereco(linha.AsString(campoEndereco), pallet(linha.AsString(campoTipo))));
    });
    rs.CampoPorNome(QStringLiteral("Endereco")).titulo = QStringLiteral("Endereço");
    rs.CampoPorNome(QStringLiteral("Endereco")).tamanho = 15;
}

// An address box's value read as a number; a missing or non-numeric value reads as 0.
qint64 numero(const QString &texto)
{
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok);
    return ok ? valor : 0;
}

}

ResultSet PaginaEnderecos::disponiveisVazia() const
{
    ResultSet rs({Campo{Ativo, TipoCampo::Inteiro, QStringLiteral(".")}});
    adicionarEndereco(rs, m_contexto, NmEndereco, QStringLiteral("nmEnderecoTipo"));
    rs.AdicionarCampo(Campo{QStringLiteral("nmEnderecoSetor"), TipoCampo::Texto, QStringLiteral("Setor"), 20});
    rs.AdicionarCampo(Campo{QStringLiteral("nmEnderecoTipo"), TipoCampo::Texto, QStringLiteral("Tipo"), 12});
    rs.AdicionarCampo(oculto(QStringLiteral("cdEndereco"), TipoCampo::Inteiro));
    rs.AdicionarCampo(oculto(NmEndereco));
    rs.AdicionarCampo(oculto(CdEnderecoSetor, TipoCampo::Inteiro));
    return rs;
}

ResultSet PaginaEnderecos::escopoVazio() const
{
    ResultSet rs({Campo{Ativo, TipoCampo::Inteiro, QStringLiteral(".")}});
    adicionarEndereco(rs, m_contexto, Localizacao, QStringLiteral("TipoRep"));
    rs.AdicionarCampo(Campo{QStringLiteral("Tipo"), TipoCampo::Texto, QStringLiteral("Setor"), 20});
    rs.AdicionarCampo(oculto(Localizacao));
    rs.AdicionarCampo(oculto(QStringLiteral("TipoRep")));
    return rs;
}

ResultSet PaginaEnderecos::setoresVazia() const
{
    ResultSet rs({Campo{Ativo, TipoCampo::Inteiro, QStringLiteral(".")},
                  Campo{CdEnderecoSetor, TipoCampo::Inteiro, QStringLiteral("Cód"), 5},
                  Campo{QStringLiteral("nmEnderecoSetor"), TipoCampo::Texto, QStringLiteral("Setor"), 30}});
    rs.SetIndexFieldNames(CdEnderecoSetor);
    return rs;
}

// --- the scope

void PaginaEnderecos::Carregar(int pCodInventario)
{
    m_grdEnderecos->CarregarLista(CopiarLinhas(TInventario::PegarEnderecoInventario(pCodInventario), escopoVazio()));
    m_grdEnderecos->DefinirMarcacao(Ativo);
    m_aberta = true;
}

void PaginaEnderecos::Fechar()
{
    m_grdEnderecos->CarregarLista(escopoVazio());
    m_grdEnderecos->DefinirMarcacao(Ativo);
    m_aberta = false;
    m_edtInicial->clear();
    m_edtFinal->clear();
    m_grdDisponiveis->DefinirFiltro({});
    m_grdDisponiveis->CarregarLista(disponiveisVazia());
    m_grdDisponiveis->DefinirMarcacao(Ativo);
    m_setorDisponivel.clear();
}

QStringList PaginaEnderecos::Enderecos() const
{
    QStringList nomes;
    if (!m_aberta)
        return nomes;
    const ResultSet &escopo = m_grdEnderecos->Dados();
    const int campo = escopo.IndiceCampo(Localizacao);
    for (int linha = 0; linha < escopo.RecordCount(); ++linha)
        nomes << escopo.ValorEm(linha, campo).toString();
    return nomes;
}

bool PaginaEnderecos::EnderecoNoEscopo(const QString &pLocalizacao) const
{
    const ResultSet &escopo = m_grdEnderecos->Dados();
    const int campo = escopo.IndiceCampo(Localizacao);
    for (int linha = 0; linha < escopo.RecordCount(); ++linha)
        if (escopo.ValorEm(linha, campo).toString() == pLocalizacao)
            return true;
    return false;
}

// --- available addresses and sectors

void PaginaEnderecos::carregarDisponiveis(const ResultSet &enderecos)
{
    ResultSet lista = CopiarLinhas(enderecos, disponiveisVazia());
    const int total = lista.RecordCount();
    m_setorDisponivel.clear();
    m_setorDisponivel.reserve(lista.RecordCount());
    const int nome = lista.IndiceCampo(NmEndereco);
    const int setor = lista.IndiceCampo(CdEnderecoSetor);
    for (int linha = 0; linha < lista.RecordCount(); ++linha)
        m_setorDisponivel.insert(lista.ValorEm(linha, nome).toString(), lista.ValorEm(linha, setor).toInt());
    m_grdDisponiveis->CarregarLista(std::move(lista));
    m_grdDisponiveis->DefinirMarcacao(Ativo);
    m_contexto.DefinirTextoStatus(QStringLiteral("Endereços Disponíveis: ") + QString::number(total));
}

void PaginaEnderecos::ListarEnderecosDisponiveis()
{
    if (m_contexto.TipoInventario() == 2)
        carregarDisponiveis(EnderecosDisponiveis(m_contexto.DataInicial()));
    // Every sector, also those without a control type (which the sector search leaves out).
    m_grdSetores->CarregarLista(CopiarLinhas(TEnderecoSetor::ListarEnderecoSetor(), setoresVazia()));
    m_grdSetores->DefinirMarcacao(Ativo);
}

// FiltrarEnderecosPorNivel: the available list again, with the parity of the selected levels.
void PaginaEnderecos::filtrarPorNivel()
{
    int primeiro = 0;
    int ultimo = 0;
    for (int n = 1; n <= m_xLenMasc; ++n) {
        if (!NivelSelecionado(n))
            continue;
        if (primeiro == 0)
            primeiro = n;
        ultimo = n;
    }
    const auto paridade = m_cbParidade->currentIndex() == 1 ? FiltroEnderecoResumida::Paridade::Par
                                                            : FiltroEnderecoResumida::Paridade::Impar;
    carregarDisponiveis(EnderecosDisponiveis(m_contexto.DataInicial(), paridade, primeiro, ultimo));
}

QList<int> PaginaEnderecos::setoresMarcados() const
{
    QList<int> codigos;
    const ResultSet &setores = m_grdSetores->Dados();
    const int marca = setores.IndiceCampo(Ativo);
    const int codigo = setores.IndiceCampo(CdEnderecoSetor);
    for (int linha = 0; linha < setores.RecordCount(); ++linha)
        if (setores.ValorEm(linha, marca).toInt() == 1)
            codigos << setores.ValorEm(linha, codigo).toInt();
    return codigos;
}

// The local filter: the range, compared as text, and the marked sectors.
void PaginaEnderecos::aplicarFiltroLocal()
{
    const QString inicio = m_edtInicial->text().trimmed();
    const QString fim = m_edtFinal->text().trimmed();
    const QList<int> marcados = setoresMarcados();
    if (inicio.isEmpty() && fim.isEmpty() && marcados.isEmpty()) {
        m_grdDisponiveis->DefinirFiltro({});
        return;
    }
    const QSet<int> setores(marcados.cbegin(), marcados.cend());
    const ResultSet &lista = m_grdDisponiveis->Dados();
    const int nome = lista.IndiceCampo(NmEndereco);
    const int setor = lista.IndiceCampo(CdEnderecoSetor);
    m_grdDisponiveis->DefinirFiltro([=](const ResultSet &rs) {
        const QString endereco = rs.Valor(nome).toString();
        return (inicio.isEmpty() || endereco >= inicio) && (fim.isEmpty() || endereco <= fim)
               && (setores.isEmpty() || setores.contains(rs.Valor(setor).toInt()));
    });
}

void PaginaEnderecos::Filtrar()
{
    if (niveisVisiveis())
        filtrarPorNivel();
    aplicarFiltroLocal();
}

void PaginaEnderecos::SairFaixa(bool pFinal)
{
    const QString texto = (pFinal ? m_edtFinal : m_edtInicial)->text().trimmed();
    if (pFinal && !texto.isEmpty() && numero(texto) < numero(m_edtInicial->text()))
        m_contexto.LancarErro(QStringLiteral("Faixa de Endereço inválida..."));
    // Checked against the available list of the marked sectors, whatever range was applied
    // before: a new bound outside the previous range is still a valid choice.
    if (!texto.isEmpty()) {
        const auto setor = m_setorDisponivel.constFind(texto);
        const QList<int> marcados = setoresMarcados();
        if (setor == m_setorDisponivel.constEnd() || (!marcados.isEmpty() && !marcados.contains(*setor)))
            m_contexto.LancarErro(QStringLiteral("Endereço não pertence a faixa de Endereço Disponível..."));
    }
    Filtrar();
}

void PaginaEnderecos::pesquisarEndereco(QLineEdit *caixa, bool pFinal)
{
    executar([this, caixa, pFinal] {
        TFrmEnderecoPesquisar pesquisa(QString(), this);
        if (Mensagens::ExecutarModal(pesquisa) != QDialog::Accepted)
            return;
        caixa->setText(pesquisa.cdsPesquisar().AsString(QStringLiteral("NmEndereco")));
        caixa->setFocus();
        SairFaixa(pFinal);
    });
}

void PaginaEnderecos::ClicarSetor(int pLinha)
{
    if (!edicaoPermitida())
        return;
    if (m_contexto.TipoInventario() == 2) {
        m_edtInicial->clear();
        m_edtFinal->clear();
    }
    m_grdSetores->Modelo().InverterMarcacao(pLinha, m_grdSetores->ColunaMarcacao());
    if (m_contexto.TipoInventario() != 2)
        return;
    Filtrar();
}

// --- moving addresses

void PaginaEnderecos::InserirEnderecos()
{
    if (!edicaoPermitida())
        return;
    if (!m_aberta)
        Carregar(0);
    const ResultSet &lista = m_grdDisponiveis->Dados();
    const int marca = lista.IndiceCampo(Ativo);
    const int nome = lista.IndiceCampo(NmEndereco);
    const int setor = lista.IndiceCampo(QStringLiteral("nmEnderecoSetor"));
    const int tipo = lista.IndiceCampo(QStringLiteral("nmEnderecoTipo"));

    // The scope is rebuilt once, with the new rows at its end.
    const QString chaves = m_grdEnderecos->Dados().IndexFieldNames();
    const QStringList existentes = Enderecos();
    QSet<QString> noEscopo(existentes.cbegin(), existentes.cend());
    ResultSet escopo = CopiarLinhas(m_grdEnderecos->Dados(), escopoVazio());
    bool inseriu = false;
    // Every marked address goes, also those the range or the sectors hide now; its mark is cleared.
    m_grdDisponiveis->PercorrerTodos([&](ResultSet &disponiveis) {
        if (disponiveis.Valor(marca).toInt() != 1)
            return;
        const QString endereco = disponiveis.Valor(nome).toString();
        if (!noEscopo.contains(endereco)) {
            noEscopo.insert(endereco);
            // Ativo, Endereco (calculated), Tipo = the sector, Localizacao, TipoRep = the type.
            escopo.AppendRow({0, QVariant(), disponiveis.Valor(setor), endereco, disponiveis.Valor(tipo)});
            inseriu = true;
        }
        disponiveis.Edit();
        disponiveis.SetValor(marca, 0);
        disponiveis.Post();
    });
    if (inseriu) {
        escopo.SetIndexFieldNames(chaves);
        m_grdEnderecos->CarregarLista(std::move(escopo));
    }
    Filtrar();
}

void PaginaEnderecos::EscolherDisponivel()
{
    ResultSet &disponiveis = m_grdDisponiveis->Dados();
    if (!edicaoPermitida() || disponiveis.IsEmpty())
        return;
    m_grdDisponiveis->Modelo().InverterMarcacao(disponiveis.RecNo(), m_grdDisponiveis->ColunaMarcacao());
    InserirEnderecos();
}

void PaginaEnderecos::RemoverEnderecos()
{
    if (!edicaoPermitida() || !m_aberta)
        return;
    if (RemoverMarcados(*m_grdEnderecos, escopoVazio()) > 0)
        Q_EMIT enderecosRemovidos();
}
