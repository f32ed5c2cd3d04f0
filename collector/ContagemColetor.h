#pragma once

#include "EntradaColetor.h"
#include "TInventario.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <vector>

class ConsultasDoEnvio;
class RelogioColetor;

// A count line the domain refused: the message and the line of the batch it belongs to
// (-1 for the batch as a whole).
struct RecusaContagem
{
    QString mensagem;
    int linha = -1;
};

// The counts of one phone batch: each line checked as the count entry of the workbench
// checks it (product, address, scope, picking address, lot and dates, one lot per pallet,
// closed items), the expected stock taken by the server itself, and the batch stored by the
// inventory's count batch together with its id, in one transaction. A batch whose id was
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
        QSet<QString> enderecos;
        QSet<qint64> produtos;
        QDateTime lidoEm;
    };
    struct Resolvida
    {
        ContagemPendente contagem;
        QString nomeProduto;
        QString tipoEndereco;
    };

    Resolvida resolver(ConsultasDoEnvio &consultas, int inventario, int tipo, const EntradaColetor::LinhaContagem &linha);
    const Escopo &escopo(int inventario, int tipo);
    void conferirPallet(ConsultasDoEnvio &consultas, const std::vector<Resolvida> &lote, size_t indice);
    static std::vector<size_t> semRepeticao(const std::vector<Resolvida> &linhas);
    // The answer of a stored batch: every line sent, with whether its item is now closed.
    static QByteArray respostaGravada(const EntradaColetor::EnvioContagens &envio, const std::vector<Resolvida> &linhas,
                                      const std::vector<ContagemPendente> &contagens, const std::vector<bool> &fechadas);

    const RelogioColetor &m_relogio;
    QHash<int, Escopo> m_escopos; // cache of scope lists, a few seconds old at most
};
