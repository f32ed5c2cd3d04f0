// The save step: the header and the scope of the inventory through the domain.
#include "TFrmInventario.h"

#include "InventarioCodigos.h"
#include "Mensagens.h"
#include "TFrmInventario_Paginas.h"
#include "TfrmAguarde.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <utility>

using namespace InventarioCodigos;

// Products are taken only when the selected kind is prioritized and the product page is open,
// addresses only for the geographic kind; any other case yields an empty scope.
EscopoInventario TFrmInventario::escopo() const
{
    EscopoInventario e;
    if (CbTipo->currentIndex() == TipoPrioritario && m_produtos->Aberta())
        e.Produtos = m_produtos->Produtos();
    if (CbTipo->currentIndex() == TipoGeografico && m_enderecos->Aberta())
        e.Enderecos = m_enderecos->Enderecos();
    return e;
}

void TFrmInventario::GravarRegistro()
{
    TfrmPadrao::GravarRegistro();
    // Reset first, so a save that fails midway leaves 0 and RegistroSalvo reopens nothing.
    m_codigoNovo = 0;
    // Daily mode saves only the daily page; the header fields are not written.
    if (m_modo == Diario) {
        m_diario->Gravar(*vgHistorico);
        Limpar();
        return;
    }
    TInventario &inv = *ObjInventario;
    inv.Data = EdtData->date();
    inv.Tipo = CbTipo->currentIndex();
    inv.Status = CbStatus->currentIndex();
    inv.Usuario = EdtUsuario->text();
    {
        Aguarde aguarde;
        inv.SalvarEscopo(escopo());
    }
    // A nonzero result is the new inventory's code, announced to the user and kept for
    // RegistroSalvo after Limpar has cleared the fields.
    const int novo = inv.Salvar(*vgHistorico);
    if (novo != 0)
        Mensagens::Informacao(TInventario::MensagemNovoInventario(novo), QString(), this);
    Limpar();
    m_codigoNovo = novo;
}

void TFrmInventario::RegistroSalvo()
{
    TfrmPadrao::RegistroSalvo();
    // exchange reads the pending code and resets it, so a second call cannot reopen the inventory.
    const int novo = std::exchange(m_codigoNovo, 0);
    if (novo == 0)
        return;
    EdtCodInventario->setText(QString::number(novo));
    AbrirInventario();
}

void TFrmInventario::salvarEnderecosRemovidos()
{
    // Removing addresses writes the shorter scope at once, for an inventory already stored.
    if (ObjInventario->Codigo == 0 || ObjInventario->Usuario.isEmpty())
        return;
    ObjInventario->Data = EdtData->date();
    ObjInventario->Tipo = CbTipo->currentIndex();
    Aguarde aguarde;
    ObjInventario->SalvarEscopo(escopo());
}
