#include "TParametro.h"

#include "Erro.h"
#include "Funcoes.h"
#include "Log.h"
#include "THistorico.h"
#include "TdmPrincipal.h"

namespace {
const TPadrao &padrao()
{
    static const TPadrao p(QStringLiteral("TParametro"));
    return p;
}

const QString SenhaSmtp = QStringLiteral("intSMTPSenha");
const QString ValidadeEntrada = QStringLiteral("entValidadeMinimaPadrao");
const QString ValidadeSaida = QStringLiteral("saiValidadeMinimaPadrao");

int validade(const QString &texto, const QString &nome)
{
    bool ok = false;
    const int dias = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Erro(QStringLiteral("Valor inválido para o parâmetro \"") + nome + QStringLiteral("\": ") + texto);
    return dias;
}

// Rows that kept the old default (or had none) follow the new default.
void cascatear(Conexao &c, const QString &tabela, const QString &coluna, int nova, int antiga)
{
    c.Executar(QStringLiteral("update ") + tabela + QStringLiteral(" set ") + coluna + QStringLiteral(" = :pNova where ")
                   + coluna + QStringLiteral(" = :pAntiga or ") + coluna + QStringLiteral(" is NULL"),
               {{"pNova", nova}, {"pAntiga", antiga}});
}
}

TParametro::TParametro()
    : TPadrao(QStringLiteral("TParametro"))
{
}

QString TParametro::PegarParametro(const QString &pNome)
{
    const ResultSet rs = Banco::principal().Abrir(
        QStringLiteral("select vlParametro from tbParametro where lower(nmParametro) = lower(:pNmParametro)"),
        {{"pNmParametro", pNome.left(255)}});
    if (rs.IsEmpty()) {
        const QString mensagem = QStringLiteral("Parâmetro \"") + pNome + QStringLiteral("\" não encontrado!");
        LogError(padrao().Prefixo() + mensagem);
        throw Erro(mensagem);
    }
    return rs.AsString(QStringLiteral("vlParametro"));
}

ResultSet TParametro::AtualizarParametros()
{
    ResultSet rs = Banco::principal().Abrir(
        QStringLiteral("select cdParametro, nmParametro, vlParametro, vlParametro as vlAntigo from tbParametro order by cdParametro"));
    for (rs.First(); !rs.Eof(); rs.Next()) {
        if (rs.AsString(QStringLiteral("nmParametro")) != SenhaSmtp)
            continue;
        const QString claro = EmbaralharSenha(rs.AsString(QStringLiteral("vlParametro")));
        rs.SetValor(QStringLiteral("vlParametro"), claro);
        rs.SetValor(QStringLiteral("vlAntigo"), claro);
        rs.Post();
    }
    rs.First();
    return rs;
}

void TParametro::SalvarParametros(ResultSet pParametros, THistorico &pHistorico)
{
    Conexao &c = Banco::principal();
    pParametros.SetIndexFieldNames(QStringLiteral("cdParametro"));
    pHistorico.CodigoRegistro = 0;
    try {
        Transacao t(c);
        for (pParametros.First(); !pParametros.Eof(); pParametros.Next()) {
            const QString nome = pParametros.AsString(QStringLiteral("nmParametro"));
            const QString novo = pParametros.AsString(QStringLiteral("vlParametro"));
            const QString antigo = pParametros.AsString(QStringLiteral("vlAntigo"));
            if (novo == antigo)
                continue;
            QString gravar = novo;
            if (nome == SenhaSmtp) {
                gravar = EmbaralharSenha(novo);
            } else if (nome == ValidadeEntrada) {
                const int nova = validade(novo, nome), velha = validade(antigo, nome);
                cascatear(c, QStringLiteral("tbFornecedor"), QStringLiteral("ValidadeMinima"), nova, velha);
                cascatear(c, QStringLiteral("tbProduto"), QStringLiteral("ValidadeMinimaEntrada"), nova, velha);
            } else if (nome == ValidadeSaida) {
                cascatear(c, QStringLiteral("tbProduto"), QStringLiteral("ValidadeMinimaSaida"), validade(novo, nome),
                          validade(antigo, nome));
            }
            c.Executar(QStringLiteral("update tbParametro set vlParametro = :pVlParametro where cdParametro = :pCdParametro"),
                       {{"pVlParametro", gravar}, {"pCdParametro", pParametros.AsInteger(QStringLiteral("cdParametro"))}});
            pHistorico.Observacao = QStringLiteral("Alterado o valor do parâmetro \"") + nome + u'"';
            pHistorico.Salvar();
        }
        t.Commit();
    } catch (const Erro &e) {
        LogError(padrao().Prefixo() + e.mensagem());
        throw;
    }
}

ResultSet TParametro::ListarDestinatarios()
{
    return Banco::principal().Abrir(
        QStringLiteral("select cdEmail, nmEmail from tbParametroIntegracaoEmail order by cdEmail"));
}

void TParametro::SalvarDestinatarios(const ResultSet &pDestinatarios)
{
    Conexao &c = Banco::principal();
    // All or nothing: a failure part-way must not leave the list emptied.
    Transacao t(c);
    c.Executar(QStringLiteral("delete from tbParametroIntegracaoEmail"));
    Comando inserir(c, QStringLiteral("insert into tbParametroIntegracaoEmail (nmEmail) values (:pNmEmail)"));
    const int campo = pDestinatarios.IndiceCampo(QStringLiteral("nmEmail"));
    if (campo < 0)
        throw Erro(QStringLiteral("[TParametro] Lista de destinatários sem o campo nmEmail."));
    for (int i = 0; i < pDestinatarios.RecordCount(); ++i) {
        inserir.Bind(QStringLiteral("pNmEmail"), pDestinatarios.ValorEm(i, campo).toString().left(255));
        inserir.Executar();
    }
    t.Commit();
}
