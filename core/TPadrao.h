#pragma once

#include <QString>
#include <QVariantList>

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
    void LogInfoFmt(const QString &padrao, const QVariantList &valores) const;

private:
    QString FNomeClasse;
};
