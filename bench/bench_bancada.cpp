// bench-bancada: times the inventory workbench's heavy paths on a generated warehouse.
//
//   bench-bancada [--posicoes N] [--motor sqlite|postgresql]
//
// A general inventory of every address is saved and every stock position counted (one in 7
// one unit more, one in 50 left uncounted), as bench-inventario does. Then, offscreen, the
// workbench opens it (items loaded into the grid's model and the first paint), switches
// "Exibir" to each filter and sorts by a column title; each figure is set against the bare
// item-list query (PegarItensEndereco) of the same run. Targets: opening at most twice the
// bare query; a filter or a sort at most 0.5 s. Without --posicoes the size is 100 000;
// without --motor SQLite runs, and PostgreSQL too when ARVIO_TEST_PG names a server.

#include "ArmazemBench.h"
#include "Conexao.h"
#include "ContextoPrincipal.h"
#include "DadosDemo.h"
#include "DataLink.h"
#include "Erro.h"
#include "Esquema.h"
#include "GradeResultSet.h"
#include "Log.h"
#include "OpcoesBench.h"
#include "PastaPrograma.h"
#include "RelogioSistema.h"
#include "Sistema.h"
#include "TFrmInventario.h"
#include "TInventario.h"
#include "TUsuario.h"
#include "TdmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

class Principal final : public ContextoPrincipal
{
public:
    Principal()
    {
        m_usuario->Codigo = 1;
        m_usuario->Nome = QStringLiteral("bench");
    }
    std::shared_ptr<TUsuario> Usuario() const override { return m_usuario; }
    std::shared_ptr<TImpressora> Impressora() const override { return nullptr; }
    QString NomeComputador() const override { return QStringLiteral("BENCH"); }
    QString Path() const override { return QString(); }
    void HabilitarAtalhos() override {}

private:
    std::shared_ptr<TUsuario> m_usuario = std::make_shared<TUsuario>();
};

// A counted general inventory of every address; returns its code.
int inventarioContado()
{
    TInventario inv;
    inv.Data = QDate::currentDate();
    inv.Usuario = QStringLiteral("bench");
    const int codigo = inv.SalvarEscopo(EscopoInventario{});
    // One in 7 counted one unit more, one in 50 left uncounted; stored 500 per batch.
    SalvarEmLotes(codigo, ContagensDoEscopo(codigo, [](int n, int estoque) { return estoque + (n % 7 == 3 ? 1 : 0); }));
    return codigo;
}

void executar(Motor motor, int posicoes)
{
    const QString nomeMotor = motor == Motor::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
    saida() << Qt::endl << QStringLiteral("bench-bancada: %1, %2 posições de estoque").arg(nomeMotor).arg(posicoes) << Qt::endl;
    ArmazemBench armazem(motor, posicoes, QStringLiteral("arvio_bancada_"));
    int codigo = 0;
    linha(QStringLiteral("inventário geral salvo e contado"), medir([&] { codigo = inventarioContado(); }));

    int linhas = 0;
    const qint64 bruta = medir([&] { linhas = TInventario::PegarItensEndereco(codigo).RecordCount(); });
    linha(QStringLiteral("consulta pura (PegarItensEndereco)"), bruta, QString::number(linhas) + QStringLiteral(" linhas"));

    Principal principal;
    auto *janela = new TFrmInventario(Geral);
    janela->resize(1280, 800);
    janela->show();
    QApplication::processEvents();
    auto *grade = janela->findChild<GradeResultSet *>(QStringLiteral("DbgItens"));
    const auto pintar = [&] {
        grade->viewport()->repaint();
        QApplication::processEvents();
    };
    auto *codigoBox = janela->findChild<QLineEdit *>(QStringLiteral("EdtCodInventario"));
    const qint64 abertura = medir([&] {
        codigoBox->setText(QString::number(codigo));
        codigoBox->setModified(true);
        Q_EMIT codigoBox->editingFinished();
        pintar();
    });
    const auto razao = [bruta](qint64 ms) {
        return QStringLiteral("%1 x consulta").arg(static_cast<double>(ms) / static_cast<double>(std::max<qint64>(1, bruta)), 0, 'f', 2);
    };
    linha(QStringLiteral("abrir (itens no modelo + 1a pintura)"), abertura,
          razao(abertura) + QStringLiteral(", ") + QString::number(janela->Itens().RecordCount()) + QStringLiteral(" itens (meta <= 2 x)"));

    auto *exibir = janela->findChild<QComboBox *>(QStringLiteral("CbExibirItens"));
    for (int f = 1; f <= exibir->count(); ++f) {
        const int filtro = f % exibir->count(); // every filter, then back to "Todos"
        const qint64 ms = medir([&] {
            exibir->setCurrentIndex(filtro);
            pintar();
        });
        linha(QStringLiteral("Exibir \"") + exibir->itemText(filtro) + u'"', ms,
              QString::number(janela->Itens().RecordCount()) + QStringLiteral(" itens (meta <= 500 ms)"));
    }
    for (const QString &campo : {QStringLiteral("Produto"), QStringLiteral("Endereco"), QStringLiteral("QtdDivergencia")}) {
        const int coluna = grade->Modelo().ColunaDoCampo(campo);
        const qint64 ms = medir([&] {
            Q_EMIT grade->horizontalHeader()->sectionClicked(coluna);
            pintar();
        });
        linha(QStringLiteral("ordenar pelo título ") + campo, ms, QStringLiteral("meta <= 500 ms"));
    }
    delete janela;
}

}

int main(int argc, char **argv)
{
    Sistema::FixarFusoHorario();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OpcoesBench opcoes(QStringLiteral("bench-bancada"),
                       QStringLiteral("Mede a bancada de inventário (abrir, filtrar, ordenar) num armazém gerado."));
    opcoes.AdicionarPosicoes({100000});
    opcoes.AdicionarMotor();
    opcoes.Ler(app);
    const int posicoes = opcoes.Posicoes().constFirst();
    const QList<Motor> motores = MotoresDoBench(opcoes.Motores(), "bench-bancada");
    if (motores.isEmpty())
        return 2;
    try {
        for (Motor motor : motores)
            executar(motor, posicoes);
    } catch (const Erro &e) {
        std::fprintf(stderr, "bench-bancada: %s\n", e.what());
        return 1;
    }
    return 0;
}
