// The login, password-change, supervisor and user search windows, driven through their
// buttons and the message service.
#include "../ui/ApoioJanelas.h"
#include "Aplicacao.h"
#include "BancoTeste.h"
#include "Conexao.h"
#include "ContextoTeste.h"
#include "Funcoes.h"
#include "GradeResultSet.h"
#include "RoteiroMensagens.h"
#include "ServicoAcessoJanelas.h"
#include "Sistema.h"
#include "TfrmConfigurarEstacao.h"
#include "TfrmLogin.h"
#include "TfrmUsuarioAlterarSenha.h"
#include "TfrmUsuarioPesquisar.h"
#include "TfrmUsuarioValidar.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
QString msg(const char *texto) { return QString::fromUtf8(texto); }

using ApoioJanelas::filho;

void preencher(QWidget &janela, const char *nome, const QString &texto) { filho<QLineEdit>(janela, nome)->setText(texto); }
void clicar(QWidget &janela, const char *nome) { QTest::mouseClick(filho<QAbstractButton>(janela, nome), Qt::LeftButton); }
}

class TstJanelasSeguranca : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BancoTeste::Ambiente> m_amb;
    std::unique_ptr<RoteiroMensagens> m_roteiro;

    void usuario(int codigo, int perfil, const QString &nome, const QString &senha, int status = 1)
    {
        m_amb->principal().Executar(
            QStringLiteral("insert into tbUsuario (cdUsuario, cdPerfil, nmUsuario, Senha, cdUsuarioStatus) "
                           "values (:c, :p, :n, :pSenha, :s)"),
            {{"c", codigo}, {"p", perfil}, {"n", nome}, {"pSenha", EmbaralharSenha(senha)}, {"s", status}});
    }
    QString senhaGravada(int codigo)
    {
        return EmbaralharSenha(m_amb->principal()
                                   .Escalar(QStringLiteral("select Senha from tbUsuario where cdUsuario = :c"), {{"c", codigo}})
                                   .toString());
    }
    QString ultimaMensagem() const { return m_roteiro->Ultima() ? m_roteiro->Ultima()->texto : QString(); }

private Q_SLOTS:
    void init()
    {
        m_amb = std::make_unique<BancoTeste::Ambiente>();
        m_roteiro = std::make_unique<RoteiroMensagens>();
        Sistema::ForcarExecucaoDesenvolvimento(false);
        m_amb->principal().ExecutarScript(QStringLiteral("insert into tbUsuarioPerfil values (1, 'ADMINISTRADOR');"
                                                         "insert into tbUsuarioPerfil values (2, 'CONFERENTE');"
                                                         "insert into tbUsuarioPerfilModulo values (1, 12);"
                                                         "insert into tbUsuarioPerfilFuncao values (1, 73);"
                                                         "insert into tbUsuarioModulo values (10, 12);"));
        usuario(1, 1, QStringLiteral("Administrador"), QStringLiteral("Segredo1"));
        usuario(2, 2, QStringLiteral("Maria Conferente"), QStringLiteral("abc"));
        usuario(3, 1, msg("João Inativo"), QStringLiteral("x1"), 2);
        usuario(10, 2, QStringLiteral("ana maria"), QStringLiteral("794"));
    }
    void cleanup()
    {
        Sistema::RestaurarExecucaoDesenvolvimento();
        m_roteiro.reset();
        m_amb.reset();
    }

    // --- login

    void login_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("erro");
        QTest::newRow("sucesso") << QStringLiteral("1") << QStringLiteral("Segredo1") << QString();
        QTest::newRow("módulo só como extra") << QStringLiteral("10") << QStringLiteral("794") << QString();
        QTest::newRow("senha errada") << QStringLiteral("1") << QStringLiteral("segredo1") << msg("[TfrmLogin] Senha inválida!");
        QTest::newRow("inativo") << QStringLiteral("3") << QStringLiteral("x1")
                                 << msg("[TfrmLogin] Usuário inativo!\nO usuário informado está com o seu acesso inativado!");
        QTest::newRow("sem o módulo")
            << QStringLiteral("2") << QStringLiteral("abc")
            << msg("[TfrmLogin] Acesso não permitido!\nO usuário informado não tem permissão para acessar este Módulo.");
        QTest::newRow("código com letras") << QStringLiteral("1a") << QStringLiteral("Segredo1") << msg("[TfrmLogin] Código inválido!");
        QTest::newRow("código sem usuário") << QStringLiteral("99") << QStringLiteral("x") << msg("[TfrmLogin] Usuário não encontrado!");
    }
    void login()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, senha);
        QFETCH(QString, erro);
        TfrmLogin janela;
        janela.DefinirModulo(12);
        preencher(janela, "edtCodigo", codigo);
        preencher(janela, "edtSenha", senha);
        clicar(janela, "btnAcessar");
        if (erro.isEmpty()) {
            QCOMPARE(m_roteiro->exibidas.size(), 0);
            QCOMPARE(janela.result(), int(QDialog::Accepted));
            const auto usuario = janela.RetirarUsuario();
            QCOMPARE(usuario->Codigo, codigo.toInt());
            const QString log = m_amb->lerLog();
            QVERIFY(log.contains(QString(39, u'*')));
            QVERIFY(log.contains(usuario->Nome + QStringLiteral(" iniciou a aplicação.")));
            QVERIFY(!log.contains(senha));
            return;
        }
        QCOMPARE(ultimaMensagem(), erro);
        QCOMPARE(m_roteiro->Ultima()->icone, IconeMensagem::Erro);
        QCOMPARE(janela.result(), int(QDialog::Rejected));
        QVERIFY(!janela.Candidato());
        QVERIFY(filho<QLineEdit>(janela, "edtSenha")->text().isEmpty());
        if (codigo == QStringLiteral("1a"))
            QVERIFY(filho<QLineEdit>(janela, "edtCodigo")->text().isEmpty());

        // Unlimited attempts: the same window lets the administrator in.
        preencher(janela, "edtCodigo", QStringLiteral("1"));
        preencher(janela, "edtSenha", QStringLiteral("Segredo1"));
        clicar(janela, "btnAcessar");
        QCOMPARE(janela.result(), int(QDialog::Accepted));
    }

    void loginEnterNaSenha()
    {
        TfrmLogin janela;
        preencher(janela, "edtCodigo", QStringLiteral("1"));
        janela.CarregarUsuario();
        QCOMPARE(filho<QLabel>(janela, "LblUsuario")->text(), QStringLiteral("Administrador"));
        // A screen reader reads the user found.
        QAccessibleInterface *rotulo = QAccessible::queryAccessibleInterface(filho<QLabel>(janela, "LblUsuario"));
        QVERIFY(rotulo);
        QCOMPARE(rotulo->text(QAccessible::Name), QStringLiteral("Administrador"));
        auto *senha = filho<QLineEdit>(janela, "edtSenha");
        senha->setText(QStringLiteral("Segredo1"));
        QTest::keyClick(senha, Qt::Key_Return);
        QCOMPARE(janela.result(), int(QDialog::Rejected)); // after the pause
        QTRY_COMPARE(janela.result(), int(QDialog::Accepted));
    }

    void loginSaindoDoCodigo()
    {
        TfrmLogin janela;
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        auto *codigo = filho<QLineEdit>(janela, "edtCodigo");
        QTRY_VERIFY(codigo->hasFocus());
        QTest::keyClicks(codigo, QStringLiteral("1"));
        QTest::keyClick(codigo, Qt::Key_Return); // moves on to the password
        QTRY_VERIFY(filho<QLineEdit>(janela, "edtSenha")->hasFocus());
        QTRY_COMPARE(filho<QLabel>(janela, "LblUsuario")->text(), QStringLiteral("Administrador"));

        codigo->setFocus();
        codigo->selectAll();
        QTest::keyClicks(codigo, QStringLiteral("x"));
        filho<QLineEdit>(janela, "edtSenha")->setFocus();
        QTRY_COMPARE(ultimaMensagem(), msg("[TfrmLogin] Código inválido!"));
        QVERIFY(codigo->text().isEmpty());
        QVERIFY(filho<QLabel>(janela, "LblUsuario")->text().isEmpty());
    }

    void loginOutroCodigoDescartaUsuario()
    {
        TfrmLogin janela;
        preencher(janela, "edtCodigo", QStringLiteral("1"));
        janela.CarregarUsuario();
        QVERIFY(janela.Candidato());
        // User 2 must not get in with the administrator's password.
        preencher(janela, "edtCodigo", QStringLiteral("2"));
        QVERIFY(!janela.Candidato());
        QVERIFY(filho<QLabel>(janela, "LblUsuario")->text().isEmpty());
        preencher(janela, "edtSenha", QStringLiteral("Segredo1"));
        clicar(janela, "btnAcessar");
        QCOMPARE(ultimaMensagem(), msg("[TfrmLogin] Senha inválida!"));
        QCOMPARE(janela.result(), int(QDialog::Rejected));
    }

    void loginTextosEDesenvolvimento()
    {
        Sistema::ForcarExecucaoDesenvolvimento(true);
        TfrmLogin janela;
        QCOMPARE(janela.windowTitle(), QStringLiteral("Arvio WMS"));
        QCOMPARE(janela.size(), QSize(678, 412));
        QCOMPARE(filho<QLineEdit>(janela, "edtCodigo")->text(), QStringLiteral("1"));
        QVERIFY(filho<QLineEdit>(janela, "edtSenha")->text().isEmpty());
        QCOMPARE(filho<QLabel>(janela, "LblApplication")->text(), msg("Aplicação: Inventário"));
        QVERIFY(filho<QLabel>(janela, "LblVersao")->text().startsWith(msg("Versão: ") + Sistema::VersaoSistema() + u' '));
        QVERIFY(filho<QLabel>(janela, "LblVersao")->text().endsWith(QStringLiteral("  bits")));
        QVERIFY(filho<QLabel>(janela, "LblServidor")->text().startsWith(QStringLiteral("Servidor: ")));
    }

    void loginPesquisaESair()
    {
        m_roteiro->RoteirizarDialogo([](QDialog &d) {
            auto &pesquisa = dynamic_cast<TfrmUsuarioPesquisar &>(d);
            preencher(pesquisa, "edtPesquisar", QStringLiteral("conferente"));
            clicar(pesquisa, "btnPesquisar");
            pesquisa.Escolher();
            return pesquisa.result();
        });
        TfrmLogin janela;
        QTest::mouseClick(filho<QToolButton>(janela, "btnPesquisarUsuario"), Qt::LeftButton);
        QCOMPARE(m_roteiro->classesDialogos, QStringList{QStringLiteral("TfrmUsuarioPesquisar")});
        QCOMPARE(filho<QLineEdit>(janela, "edtCodigo")->text(), QStringLiteral("2"));
        QCOMPARE(filho<QLabel>(janela, "LblUsuario")->text(), QStringLiteral("Maria Conferente"));

        clicar(janela, "btnSair");
        QCOMPARE(janela.result(), int(QDialog::Rejected));
    }

    void servicoLogin()
    {
        ServicoAcessoJanelas servico;
        m_roteiro->RoteirizarDialogo([](QDialog &d) {
            preencher(d, "edtCodigo", QStringLiteral("10"));
            preencher(d, "edtSenha", QStringLiteral("794"));
            clicar(d, "btnAcessar");
            return d.result();
        });
        const auto usuario = servico.EfetuarLogin(12, nullptr);
        QVERIFY(usuario);
        QVERIFY(usuario->UsaSenhaPadrao());
        m_roteiro->RoteirizarDialogo([](QDialog &d) {
            clicar(d, "btnSair");
            return d.result();
        });
        QVERIFY(!servico.EfetuarLogin(12, nullptr));
    }

    // --- user search window

    void pesquisaUsuario()
    {
        TfrmUsuarioPesquisar janela;
        QCOMPARE(janela.windowTitle(), msg("Pesquisar Usuário"));
        preencher(janela, "edtPesquisar", QStringLiteral("MARIA"));
        clicar(janela, "btnPesquisar");
        QCOMPARE(janela.cdsPesquisar().RecordCount(), 2);
        QCOMPARE(filho<QLabel>(janela, "lblTotal")->text(), QStringLiteral("Total de registros: 2"));
        auto *grade = filho<GradeResultSet>(janela, "dbgPesquisar");
        QStringList titulos;
        // In the model's own order, as a screen reader walks the cells, and as shown.
        for (int coluna = 0; coluna < grade->model()->columnCount(); ++coluna) {
            QCOMPARE(grade->horizontalHeader()->visualIndex(coluna), coluna);
            if (!grade->isColumnHidden(coluna))
                titulos << grade->model()->headerData(coluna, Qt::Horizontal).toString();
        }
        QCOMPARE(titulos, (QStringList{msg("Código"), msg("Usuário"), QStringLiteral("Status"), QStringLiteral("Perfil")}));
        grade->model()->index(0, 2);
        QCOMPARE(grade->model()->index(0, 2).data().toString(), QStringLiteral("Ativo"));
    }

    // --- password change

    void alterarSenha_data()
    {
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QString>("nova");
        QTest::addColumn<QString>("confirmacao");
        QTest::addColumn<QString>("erro");
        QTest::newRow("atual errada e confirmação diferente")
            << QStringLiteral("x") << QStringLiteral("nova1") << QStringLiteral("nova2") << msg("Confirmação da nova senha não confere!");
        QTest::newRow("só a atual errada") << QStringLiteral("x") << QStringLiteral("nova1") << QStringLiteral("nova1")
                                           << msg("Senha atual inválida!");
        QTest::newRow("igual à atual") << QStringLiteral("abc") << QStringLiteral("abc") << QStringLiteral("abc")
                                       << msg("A Nova Senha não pode ser igual a Senha Atual!");
        QTest::newRow("em branco") << QStringLiteral("abc") << QStringLiteral("  ") << QStringLiteral("  ")
                                   << msg("Preencha o campo Nova Senha!");
        QTest::newRow("senha padrão") << QStringLiteral("abc") << QStringLiteral("794") << QStringLiteral("794")
                                      << msg("A Nova Senha não pode ser igual a senha padrão '794'");
        QTest::newRow("aceita") << QStringLiteral("abc") << QStringLiteral("Nova 1") << QStringLiteral("Nova 1") << QString();
    }
    void alterarSenha()
    {
        QFETCH(QString, atual);
        QFETCH(QString, nova);
        QFETCH(QString, confirmacao);
        QFETCH(QString, erro);
        const auto usuario = TUsuario::PegarUsuario(2);
        TfrmUsuarioAlterarSenha janela(*usuario);
        QCOMPARE(janela.windowTitle(), QStringLiteral("Alterar Senha"));
        preencher(janela, "edtSenhaAtual", atual);
        preencher(janela, "edtNovaSenha", nova);
        preencher(janela, "edtConfirmarSenha", confirmacao);
        clicar(janela, "btnOK");
        if (!erro.isEmpty()) {
            QCOMPARE(m_roteiro->Textos(), QStringList{QStringLiteral("[TfrmUsuarioAlterarSenha] ") + erro});
            QCOMPARE(senhaGravada(2), QStringLiteral("abc"));
            QCOMPARE(usuario->Senha, QStringLiteral("abc"));
            QCOMPARE(janela.result(), int(QDialog::Rejected));
            return;
        }
        QCOMPARE(m_roteiro->Textos(), QStringList{msg("Senha alterada com sucesso!")});
        QCOMPARE(m_roteiro->Ultima()->titulo, QStringLiteral("Sucesso"));
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(usuario->Senha, nova);
        QCOMPARE(senhaGravada(2), nova);
        QVERIFY(!m_amb->lerLog().contains(nova));
    }

    void alterarSenhaPadraoNaoFecha()
    {
        const auto usuario = TUsuario::PegarUsuario(10);
        TfrmUsuarioAlterarSenha janela(*usuario);
        janela.show();
        m_roteiro->ResponderSim();
        clicar(janela, "btnCancelar");
        QVERIFY(janela.isVisible());
        const MensagemExibida *pergunta = m_roteiro->Ultima();
        QVERIFY(pergunta && pergunta->pergunta);
        QCOMPARE(pergunta->titulo, msg("Senha Inválida"));
        QCOMPARE(pergunta->icone, IconeMensagem::Erro);
        QCOMPARE(pergunta->texto, msg("Senha Atual inválida!\nPara acessar o programa é necessário alterar a senha padrão.\n\n"
                                      "Para alterar a senha padrão, clique em SIM\nPara sair do programa, clique em NÃO"));
        QVERIFY(!janela.SaiuDoPrograma());

        // The window's close button asks the same.
        m_roteiro->ResponderSim();
        janela.close();
        QVERIFY(janela.isVisible());

        m_roteiro->ResponderNao();
        clicar(janela, "btnCancelar");
        QVERIFY(!janela.isVisible());
        QVERIFY(janela.SaiuDoPrograma());
        QCOMPARE(m_roteiro->exibidas.size(), 3);
    }

    void alterarSenhaPadraoDepoisDeTrocarFecha()
    {
        const auto usuario = TUsuario::PegarUsuario(10);
        ServicoAcessoJanelas servico;
        m_roteiro->RoteirizarDialogo([](QDialog &d) {
            preencher(d, "edtSenhaAtual", QStringLiteral("794"));
            preencher(d, "edtNovaSenha", QStringLiteral("outra"));
            preencher(d, "edtConfirmarSenha", QStringLiteral("outra"));
            clicar(d, "btnOK");
            return d.result();
        });
        servico.AbrirAlterarSenha(*usuario, nullptr);
        QCOMPARE(m_roteiro->Textos(), QStringList{msg("Senha alterada com sucesso!")});
        QCOMPARE(usuario->Senha, QStringLiteral("outra"));
    }

    // --- supervisor dialog

    void supervisor_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("erro");
        QTest::newRow("autoriza") << QStringLiteral("1") << QStringLiteral("Segredo1") << QString();
        QTest::newRow("senha errada") << QStringLiteral("1") << QStringLiteral("x") << msg("[TfrmUsuarioValidar] Senha inválida!");
        QTest::newRow("inativo") << QStringLiteral("3") << QStringLiteral("x1")
                                 << msg("[TfrmUsuarioValidar] Usuário Inativo!\nVocê está com o seu acesso inativado!");
        QTest::newRow("código inválido") << QStringLiteral("um") << QString() << msg("[TfrmUsuarioValidar] Código inválido!");
    }
    void supervisor()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, senha);
        QFETCH(QString, erro);
        TfrmUsuarioValidar janela;
        QCOMPARE(janela.windowTitle(), msg("Validar Usuário"));
        preencher(janela, "edtCodigo", codigo);
        preencher(janela, "edtSenha", senha);
        clicar(janela, "btnOK");
        QCOMPARE(ultimaMensagem(), erro);
        QCOMPARE(janela.result(), int(erro.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        if (erro.isEmpty())
            QCOMPARE(janela.RetirarUsuario()->Codigo, 1);
        else
            QVERIFY(!janela.RetirarUsuario());
        if (erro.contains(msg("Senha inválida")))
            QVERIFY(filho<QLineEdit>(janela, "edtSenha")->text().isEmpty());
    }

    void permissaoPorSupervisor()
    {
        // Maria lacks function 73; the administrator authorises it in the supervisor dialog.
        ServicoAcessoJanelas servico;
        ServicoAcesso::Definir(&servico);
        ContextoTeste contexto;
        contexto.usuario = TUsuario::PegarUsuario(2);
        contexto.pasta = m_amb->pasta() + u'/';
        auto *janela = new TfrmConfigurarEstacao;
        m_roteiro->ResponderSim();
        m_roteiro->RoteirizarDialogo([](QDialog &d) {
            preencher(d, "edtCodigo", QStringLiteral("1"));
            preencher(d, "edtSenha", QStringLiteral("Segredo1"));
            clicar(d, "btnOK");
            return d.result();
        });
        QCOMPARE(janela->ValidarPermissao(73), 1);
        QCOMPARE(m_roteiro->classesDialogos, QStringList{QStringLiteral("TfrmUsuarioValidar")});
        ServicoAcesso::Definir(nullptr);
        delete janela;
    }
};

QTEST_MAIN(TstJanelasSeguranca)
#include "tst_janelas_seguranca.moc"
