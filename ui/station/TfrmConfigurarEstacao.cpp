/*
 * Edits the station's printer model and port, which are read from and written to a configuration
 * file. When a shared printer object vgImpressora exists, the saved values are also applied to it.
 * The constructor builds one radio button per model name and loads the file. Limpar reloads the
 * file, GravarRegistro validates and writes it, and Cancelar closes the window.
 */
#include "TfrmConfigurarEstacao.h"

#include "Erro.h"
#include "FuncoesAcesso.h"
#include "PastaPrograma.h"
#include "TImpressora.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {
// What is typed shows the way it is stored: port names in upper case.
class PortaValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &texto, int &) const override
    {
        // Rewrites the text in place and always accepts it, so no keystroke is rejected and the
        // field only ever shows the normalized form.
        texto = TImpressora::NormalizarPorta(texto);
        return Acceptable;
    }
};
}

TfrmConfigurarEstacao::TfrmConfigurarEstacao(QWidget *pai)
    : TfrmPadrao(pai)
{
    vgCodigoFuncao = FuncoesAcesso::ConfigurarEstacao;
    setObjectName(QStringLiteral("frmConfigurarEstacao"));
    setWindowTitle(QStringLiteral("Configurar Estação"));

    rgpImpressora = new QGroupBox(QStringLiteral("&Impressora"), this);
    rgpImpressora->setObjectName(QStringLiteral("rgpImpressora"));
    m_modelos = new QButtonGroup(this);
    auto *opcoes = new QVBoxLayout(rgpImpressora);
    const QStringList nomes = NomesModelos();
    for (int i = 0; i < nomes.size(); ++i) {
        auto *opcao = new QRadioButton(nomes.at(i), rgpImpressora);
        opcao->setObjectName(QStringLiteral("rbtImpressora") + QString::number(i));
        // The id is the position in NomesModelos, and GravarRegistro casts it straight to
        // TImpressoraModelo, so the list order must match those values.
        m_modelos->addButton(opcao, i);
        opcoes->addWidget(opcao);
    }

    edtPorta = new QLineEdit(this);
    edtPorta->setObjectName(QStringLiteral("edtPorta"));
    edtPorta->setValidator(new PortaValidator(edtPorta));
    edtPorta->setMaxLength(255);
    auto *rotuloPorta = new QLabel(QStringLiteral("&Porta"), this);
    rotuloPorta->setBuddy(edtPorta);

    auto *porta = new QFormLayout;
    porta->addRow(rotuloPorta, edtPorta);
    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(rgpImpressora);
    tudo->addLayout(porta);
    tudo->addStretch(1);
    resize(320, 220);

    Inicializar();
    carregar();
}

QString TfrmConfigurarEstacao::ArquivoConfiguracao() const
{
    // The file name is appended with no separator in between, so vgPath must already end with one.
    return vgPath.isEmpty() ? PastaPrograma::arquivoConfiguracao() : vgPath + QStringLiteral("ArvioWMS.ini");
}

void TfrmConfigurarEstacao::carregar()
{
    const ConfiguracaoEstacao c = ConfiguracaoEstacao::Ler(ArquivoConfiguracao());
    // A model the file names but the program does not know leaves no item chosen.
    m_modelos->setExclusive(false);
    for (QAbstractButton *opcao : m_modelos->buttons())
        opcao->setChecked(m_modelos->id(opcao) == c.impressora);
    m_modelos->setExclusive(true);
    edtPorta->setText(c.porta);
}

void TfrmConfigurarEstacao::Desabilitar()
{
    TfrmPadrao::Desabilitar();
    DefinirAtalhos({aSalvar, aCancelar});
}

void TfrmConfigurarEstacao::Limpar()
{
    TfrmPadrao::Limpar();
    // Reloads what the file holds instead of leaving the fields blank.
    carregar();
}

void TfrmConfigurarEstacao::GravarRegistro()
{
    TfrmPadrao::GravarRegistro();
    ConfiguracaoEstacao c;
    // checkedId gives -1 when no model is chosen, and the check below reports that case.
    c.impressora = m_modelos->checkedId();
    c.porta = TImpressora::NormalizarPorta(edtPorta->text().trimmed());
    if (c.impressora < 0)
        LogErro(QStringLiteral("Selecione o modelo da impressora!"));
    if (c.porta.isEmpty())
        LogErro(QStringLiteral("Informe a porta da impressora!"));
    try {
        c.Gravar(ArquivoConfiguracao());
    } catch (const Erro &e) {
        LogErro(e.mensagem());
    }
    // Shows the user the trimmed, normalized port that was written to the file.
    edtPorta->setText(c.porta);
    if (vgImpressora) {
        vgImpressora->Modelo = static_cast<TImpressoraModelo>(c.impressora);
        vgImpressora->Porta = c.porta;
    }
}

void TfrmConfigurarEstacao::Cancelar()
{
    // Read before the base call so the state the window was in is still known; the window is
    // closed here only when it was editing.
    const bool emEdicao = vgHabilitado;
    TfrmPadrao::Cancelar(); // closes in browse state
    if (emEdicao)
        FecharJanela();
}
