#include "InventarioCodigos.h"

#include "Erro.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace InventarioCodigos {

namespace {

const QHash<QString, int> &codigosPorNome()
{
    static const QHash<QString, int> c{
        {QStringLiteral("Geral"), TipoGeral},           {QStringLiteral("Prioritario"), TipoPrioritario},
        {QStringLiteral("Geografico"), TipoGeografico}, {QStringLiteral("Diario"), TipoDiario},
        {QStringLiteral("Aberto"), StatusAberto},       {QStringLiteral("EmContagem"), StatusEmContagem},
        {QStringLiteral("Finalizado"), StatusFinalizado}, {QStringLiteral("Cancelado"), StatusCancelado},
        {QStringLiteral("NaoContado"), ItemNaoContado}, {QStringLiteral("Divergente"), ItemDivergente},
        {QStringLiteral("Fechado"), ItemFechado}};
    return c;
}

const QStringList &tipos()
{
    static const QStringList t{QStringLiteral("Geral"), QStringLiteral("Prioritário"), QStringLiteral("Geográfico"),
                               QStringLiteral("Diário")};
    return t;
}

const QStringList &statusLista()
{
    static const QStringList s{QStringLiteral("Ativo"), QStringLiteral("Inicializado"), QStringLiteral("Finalizado"),
                               QStringLiteral("Cancelado")};
    return s;
}

const QStringList &statusBancada()
{
    static const QStringList s{QStringLiteral("Aberto"), QStringLiteral("Em Contagem"), QStringLiteral("Finalizado"),
                               QStringLiteral("Cancelado")};
    return s;
}

QString legenda(const QStringList &legendas, int codigo, const QString &senao)
{
    return codigo >= 0 && codigo < legendas.size() ? legendas.at(codigo) : senao;
}

// The captions are fixed texts of this file; a quote inside one would still be doubled.
QString literal(const QString &texto)
{
    QString t = texto;
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString caseDe(const QString &expressao, const QStringList &legendas, const QString &senao)
{
    QString sql = QStringLiteral("(case");
    for (int i = 0; i < legendas.size(); ++i)
        sql += QStringLiteral(" when ") + expressao + QStringLiteral(" = ") + QString::number(i) + QStringLiteral(" then ")
               + literal(legendas.at(i));
    if (!senao.isEmpty())
        sql += QStringLiteral(" else ") + literal(senao);
    return sql + QStringLiteral(" end)");
}
}

QString DescricaoTipo(int codigo)
{
    return legenda(tipos(), codigo, QStringLiteral("ERRO"));
}

QString DescricaoStatusLista(int codigo)
{
    return legenda(statusLista(), codigo, QString());
}

QString DescricaoStatusBancada(int codigo)
{
    return legenda(statusBancada(), codigo, QStringLiteral("Não Definido"));
}

QString DescricaoTipoCheckList(const QString &tipo)
{
    return tipo == QLatin1String("P") ? QStringLiteral("Prioritário") : QStringLiteral("Geográfico");
}

QString DescricaoStatusCheckList(int codigo)
{
    static const QStringList s{QStringLiteral("Aberto"), QStringLiteral("Conferindo"), QStringLiteral("Finalizado"),
                               QStringLiteral("Cancelado")};
    return legenda(s, codigo, QString());
}

QString DescricaoStatusCheckListConsulta(int codigo)
{
    static const QStringList s{QStringLiteral("Aberto"), QStringLiteral("Em Conferência"), QStringLiteral("Finalizado"),
                               QStringLiteral("Cancelado")};
    return legenda(s, codigo, QString());
}

QString CaseTipo(const QString &expressao, const QString &senao)
{
    return caseDe(expressao, tipos(), senao);
}

QString CaseStatusLista(const QString &expressao, const QString &senao)
{
    return caseDe(expressao, statusLista(), senao);
}

QString CaseStatusBancada(const QString &expressao, const QString &senao)
{
    return caseDe(expressao, statusBancada(), senao);
}

QString Sql(const QString &texto)
{
    static const QRegularExpression nome(QStringLiteral("\\{([A-Za-z]+)\\}"));
    QString saida;
    qsizetype de = 0;
    for (auto it = nome.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto codigo = codigosPorNome().constFind(m.captured(1));
        if (codigo == codigosPorNome().cend())
            throw Erro(QStringLiteral("Código desconhecido na instrução: ") + m.captured(0));
        saida += QStringView(texto).mid(de, m.capturedStart() - de) + QString::number(*codigo);
        de = m.capturedEnd();
    }
    return saida + QStringView(texto).mid(de);
}

}
