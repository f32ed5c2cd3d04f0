#include "Erro.h"
#include "Log.h"
#include "TdmPrincipal.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Arvio WMS - Inventário"));
    try {
        TdmPrincipal::Criar();
    } catch (const Erro &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Erro"), e.mensagem());
        return 1;
    }
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Arvio WMS - Inventário"));
    janela.setCentralWidget(new QMdiArea(&janela));
    janela.showMaximized();
    return app.exec();
}
