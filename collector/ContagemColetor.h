#pragma once

#include "ConsultasContagemBanco.h"
#include "EntradaColetor.h"
#include "RegrasContagem.h"
#include "TInventario.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <vector>

class RelogioColetor;

// A count line the domain refused: the message and the line of the batch it belongs to
// (-1 for the batch as a whole).
struct RecusaContagem
{
    QString mensagem;
    int linha = -1;
};

// The counts of one phone batch: each line checked by the count rules the workbench's count
// entry uses (RegrasContagem), the expected stock taken by the server itself, and the batch
// stored by the inventory's count batch together with its id, in one transaction. A batch whose id was
// stored already is answered as it was the first time and stores nothing.
class ContagemColetor
{
public:
    explicit ContagemColetor(const RelogioColetor &relogio);

    struct Resultado
    {
        QByteArray resposta;   // JSON answer
        bool repetido = false; // answered from a batch stored before
    };

    // Throws RecusaContagem when the domain refuses the batch (nothing stored then).
    Resultado Gravar(const EntradaColetor::EnvioContagens &envio, int cdUsuario, const QString &nomeUsuario);

    // Checks one line in isolation (the phone's "Adicionar") and returns the product found.
    QJsonObject Conferir(int inventario, const EntradaColetor::LinhaContagem &linha);

    // The open inventory (status 0 or 1): its kind; Erro otherwise.
    int TipoAberto(int inventario);

private:
    struct Escopo
    {
        EscopoDaContagem escopo;
        QDateTime lidoEm;
    };
    using Resolvida = RegrasContagem::LinhaConferida;

    // The lookups of one batch, over the inventory's scope as this instance last read it.
    ConsultasContagemBanco consultasDoEnvio(int inventario, int tipo);
    RegrasContagem regras(ConsultasContagem &consultas, int tipo) const;
    static std::vector<size_t> semRepeticao(const std::vector<Resolvida> &linhas);
    // The answer of a stored batch: every line sent, with whether its item is now closed.
    static QByteArray respostaGravada(const EntradaColetor::EnvioContagens &envio, const std::vector<Resolvida> &linhas,
                                      const std::vector<ContagemPendente> &contagens, const std::vector<bool> &fechadas);

    const RelogioColetor &m_relogio;
    QHash<int, Escopo> m_escopos; // cache of scope lists, a few seconds old at most
};
