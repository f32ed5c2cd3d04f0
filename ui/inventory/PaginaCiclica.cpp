#include "PaginaCiclica.h"

#include "GradeResultSet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

PaginaCiclica::PaginaCiclica(const ContextoCiclica &contexto, QWidget *pai) : QWidget(pai), m_contexto(contexto) {}

GradeResultSet *PaginaCiclica::NovaGrade(const QString &nome, const QString &acessivel)
{
    auto *grade = new GradeResultSet(this);
    grade->setObjectName(nome);
    grade->setAccessibleName(acessivel);
    m_grades << grade;
    grade->installEventFilter(this);
    return grade;
}

bool PaginaCiclica::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn)
        if (auto *grade = qobject_cast<GradeResultSet *>(objeto))
            m_ultimaGrade = grade;
    return QWidget::eventFilter(objeto, evento);
}

GradeResultSet *PaginaCiclica::GradeParaExportar() const
{
    for (GradeResultSet *g : m_grades)
        if (g->hasFocus() && !g->Dados().IsEmpty())
            return g;
    if (m_ultimaGrade && !m_ultimaGrade->Dados().IsEmpty())
        return m_ultimaGrade;
    for (GradeResultSet *g : m_grades)
        if (!g->Dados().IsEmpty())
            return g;
    return nullptr;
}

void PaginaCiclica::Titulos(ResultSet &rs, std::initializer_list<std::pair<const char *, const char *>> titulos)
{
    for (int i = 0; i < rs.CampoCount(); ++i)
        rs.CampoEm(i).visivel = false;
    for (const auto &[campo, titulo] : titulos) {
        Campo &c = rs.CampoPorNome(QString::fromLatin1(campo));
        c.visivel = true;
        c.titulo = QString::fromUtf8(titulo);
    }
}

ResultSet PaginaCiclica::ComDataEmTexto(const ResultSet &rs, const QString &campoData, const QString &campoTexto,
                                        const QString &semData)
{
    // The text field takes the place of the date field, which stays hidden beside it.
    const int data = rs.IndiceCampo(campoData);
    std::vector<Campo> campos = rs.Campos();
    campos.insert(campos.begin() + data + 1, Campo{campoTexto, TipoCampo::Texto});
    std::vector<QVariant> valores;
    valores.reserve(static_cast<size_t>(rs.RecordCount()) * campos.size());
    for (int linha = 0; linha < rs.RecordCount(); ++linha)
        for (int i = 0; i < rs.CampoCount(); ++i) {
            valores.push_back(rs.ValorEm(linha, i));
            if (i == data) {
                const QVariant d = rs.ValorEm(linha, data);
                valores.push_back(d.isNull() ? semData : d.toDate().toString(QStringLiteral("dd/MM/yyyy")));
            }
        }
    ResultSet saida = ResultSet::DeValores(std::move(campos), std::move(valores));
    saida.CampoPorNome(campoData).visivel = false;
    return saida;
}

void PaginaCiclica::AdicionarRotulado(QHBoxLayout *linha, const QString &texto, QWidget *campo)
{
    auto *lbl = new QLabel(texto, this);
    lbl->setBuddy(campo);
    linha->addWidget(lbl);
    linha->addWidget(campo);
}
