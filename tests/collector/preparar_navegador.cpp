// Program folder of the browser test: an SQLite database with the collector suites'
// warehouse, the data link file and the [Coletor] section ("criar DIR"); afterwards the
// counts and batches stored ("conferir DIR" prints "contagens=N envios=M").
#include "ArmazemColetor.h"
#include "DataLink.h"
#include "Esquema.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        saida << "uso: preparar-navegador criar|conferir PASTA" << Qt::endl;
        return 2;
    }
    const QString pasta = args.at(2) + u'/';
    DadosConexao dados;
    dados.servidor = pasta + QStringLiteral("ArvioWMS.db");
    try {
        if (args.at(1) == u"criar") {
            QFile(dados.servidor).open(QIODevice::WriteOnly); // an empty file: the schema comes next
            auto c = Conexao::conectar(dados, QStringLiteral("preparar"));
            Esquema::Criar(*c);
            ArmazemTeste arm(*c);
            const int inv = ArmazemColetor::Preparar(arm, *c);
            // Made from today's cycle-counting plan: the list marks it.
            c->Executar(QStringLiteral("insert into tbCiclicaPlano (cdPlano, dtPlano, CodInventario, QtEnderecos) values (1, :d, :c, 4)"),
                        {{"d", QDate::currentDate()}, {"c", inv}});
            DataLink::gravar(pasta + QStringLiteral("cntPrincipal.udl"), DataLink::montarSqlite(QStringLiteral("ArvioWMS.db")));
            QSettings ini(pasta + QStringLiteral("ArvioWMS.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Log/Level"), QStringLiteral("INFO"));
            ini.setValue(QStringLiteral("Coletor/Endereco"), QStringLiteral("127.0.0.1"));
            ini.setValue(QStringLiteral("Coletor/Porta"), 0);
            saida << "inventario=" << inv << Qt::endl;
            return 0;
        }
        auto c = Conexao::conectar(dados, QStringLiteral("conferir"));
        saida << "contagens=" << c->Escalar(QStringLiteral("select count(*) from InventarioContagem")).toInt()
              << " envios=" << c->Escalar(QStringLiteral("select count(*) from tbColetorEnvio")).toInt() << Qt::endl;
        return 0;
    } catch (const Erro &e) {
        saida << e.mensagem() << Qt::endl;
        return 1;
    }
}
