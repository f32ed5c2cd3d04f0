#include "TPadrao.h"

#include "Erro.h"
#include "Log.h"

TPadrao::TPadrao(QString nomeClasse)
    : FNomeClasse(std::move(nomeClasse))
{
}

QString TPadrao::Prefixo() const { return u'[' + FNomeClasse + QStringLiteral("] "); }

void TPadrao::LogErro(const QString &texto) const
{
    const QString mensagem = Prefixo() + texto;
    TLoggerSingleton::ObterInstancia().RegistrarLog(mensagem, llError);
    throw Erro(mensagem);
}

void TPadrao::LogERelancar(const Erro &causa, const QString &texto) const
{
    const QString mensagem = Prefixo() + (texto.isEmpty() ? causa.mensagem() : texto);
    TLoggerSingleton::ObterInstancia().RegistrarLog(mensagem, llError);
    causa.LancarComMensagem(mensagem);
}

void TPadrao::LogErroFmt(const QString &padrao, const QVariantList &valores) const
{
    LogErro(FormatarTexto(padrao, valores));
}

void TPadrao::LogInfoFmt(const QString &padrao, const QVariantList &valores) const
{
    TLoggerSingleton::ObterInstancia().RegistrarLog(Prefixo() + FormatarTexto(padrao, valores), llInfo);
}
