#pragma once

#include <QString>
#include <QVariantList>

class Erro;

// Base of the domain classes: logs and raises with the "[" + class + "] " prefix.
// Domain classes with class operations keep one static instance named after themselves.
class TPadrao
{
public:
    explicit TPadrao(QString nomeClasse);
    virtual ~TPadrao() = default;

    const QString &NomeClasse() const { return FNomeClasse; }
    QString Prefixo() const;

    [[noreturn]] void LogErro(const QString &texto) const;
    [[noreturn]] void LogErroFmt(const QString &padrao, const QVariantList &valores) const;
    // A caught error passed on: logged with this class's prefix and thrown again as the same
    // kind of error (a database failure stays an ErroBanco), with `texto` as its message
    // (the caught one's when empty).
    [[noreturn]] void LogERelancar(const Erro &causa, const QString &texto = QString()) const;
    void LogInfoFmt(const QString &padrao, const QVariantList &valores) const;

private:
    QString FNomeClasse;
};
