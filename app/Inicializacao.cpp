#include "Inicializacao.h"

#include "Aplicacao.h"
#include "Erro.h"
#include "JanelasDoSistema.h"
#include "Log.h"
#include "Mensagens.h"
#include "Sistema.h"
#include "TdmPrincipal.h"
#include "TfrmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QStyleFactory>
#include <QTranslator>

#include <memory>

namespace Inicializacao {

bool LancamentoPermitido(const QStringList &argumentos, bool desenvolvimento)
{
    return desenvolvimento || (argumentos.size() > 1 && argumentos.at(1) == QLatin1String("-arvio"));
}

bool VerificarLancamento(const QStringList &argumentos, bool desenvolvimento)
{
    if (LancamentoPermitido(argumentos, desenvolvimento))
        return true;
    Mensagens::Erro(QStringLiteral("Operação não permitida!\n"
                                   "Este aplicativo deve ser executado através do atualizador da Torvan."),
                    QStringLiteral("Erro"));
    return false;
}

QString LocalizarArquivoRelatorios(const QString &pastaPrograma)
{
    const QString nome = QStringLiteral("ArvioWMS.rav");
    const QString local = QDir(pastaPrograma).filePath(nome);
    if (QFileInfo::exists(local))
        return local;
    const QString comum = QDir::cleanPath(QDir(pastaPrograma).filePath(QStringLiteral("../../../Comum/") + nome));
    if (QFileInfo::exists(comum))
        return comum;
    return QString();
}

void AplicarEstilo()
{
    // "Slate Classico": the toolkit's neutral style with slate greys and a blue accent.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette paleta;
    const QColor ardosia(222, 226, 232), base(250, 251, 252), texto(28, 32, 40), destaque(52, 90, 140);
    paleta.setColor(QPalette::Window, ardosia);
    paleta.setColor(QPalette::WindowText, texto);
    paleta.setColor(QPalette::Base, base);
    paleta.setColor(QPalette::AlternateBase, ardosia.lighter(104));
    paleta.setColor(QPalette::Text, texto);
    paleta.setColor(QPalette::Button, ardosia.lighter(103));
    paleta.setColor(QPalette::ButtonText, texto);
    paleta.setColor(QPalette::Highlight, destaque);
    paleta.setColor(QPalette::HighlightedText, Qt::white);
    paleta.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    paleta.setColor(QPalette::ToolTipText, texto);
    paleta.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 134, 140));
    paleta.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 134, 140));
    paleta.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 134, 140));
    QApplication::setPalette(paleta);
}

bool CarregarTraducoesQt()
{
    static QPointer<QTranslator> traducao;
    if (traducao)
        return true;
    auto novo = std::make_unique<QTranslator>();
    // "qt_pt_BR" gathers the catalogues of every Qt module installed.
    if (!novo->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        LogWarn(QStringLiteral("Traduções do Qt para pt_BR não encontradas em ")
                + QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        return false;
    }
    traducao = novo.release();
    traducao->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(traducao);
    return true;
}

int Executar(int argc, char **argv)
{
    Sistema::FixarFusoHorario();
    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(Aplicacao::Nome());
    CarregarTraducoesQt();
    AplicarEstilo();

    try {
        TdmPrincipal::Criar();
    } catch (const Erro &) {
        Mensagens::Erro(QString::fromUtf8(TdmPrincipal::MensagemErroConexao), QStringLiteral("Erro"));
        return 1;
    }

    int codigo = 1;
    {
        TfrmPrincipal frmPrincipal;
        InstalarModulos(frmPrincipal);
        if (frmPrincipal.Criar(QApplication::arguments())) {
            frmPrincipal.showMaximized();
            codigo = QApplication::exec();
        }
        DesinstalarModulos();
    }
    TdmPrincipal::Destruir();
    return codigo;
}

}
