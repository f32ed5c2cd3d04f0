#include "ModeloResultSet.h"

#include "Erro.h"
#include "Funcoes.h"
#include "Mensagens.h"

#include <QBrush>
#include <QLocale>
#include <QPointer>

namespace {

const QLocale &brasil()
{
    static const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    return local;
}

bool ehNumerico(TipoCampo tipo)
{
    return tipo == TipoCampo::Inteiro || tipo == TipoCampo::Inteiro64 || tipo == TipoCampo::Decimal
           || tipo == TipoCampo::Moeda;
}

}

ModeloResultSet::ModeloResultSet(QObject *pai) : QAbstractTableModel(pai) { instalarAvisos(); }

ModeloResultSet::~ModeloResultSet()
{
    m_cds.aoMudarEstrutura = nullptr;
    m_cds.aoMudarLinha = nullptr;
}

void ModeloResultSet::instalarAvisos()
{
    // A copy of the set carries these along; the guard keeps a copy that outlives the model
    // harmless.
    QPointer<ModeloResultSet> eu(this);
    m_cds.aoMudarEstrutura = [eu] {
        if (eu)
            eu->reiniciar();
    };
    m_cds.aoMudarLinha = [eu](int posicao) {
        if (!eu || posicao < 0 || posicao >= eu->rowCount() || eu->columnCount() == 0)
            return;
        Q_EMIT eu->dataChanged(eu->index(posicao, 0), eu->index(posicao, eu->columnCount() - 1));
    };
}

void ModeloResultSet::reiniciar()
{
    beginResetModel();
    m_colunas.clear();
    m_nomesColunas.clear();
    m_colunaMarcacao.clear();
    m_colunaEditavel.clear();
    for (int i = 0; i < m_cds.CampoCount(); ++i) {
        const Campo &campo = m_cds.CampoEm(i);
        if (!campo.visivel)
            continue;
        const QString chave = campo.nome.toLower();
        m_colunas.push_back(i);
        m_nomesColunas << campo.nome;
        m_colunaMarcacao.push_back(m_marcacoes.contains(chave));
        m_colunaEditavel.push_back(m_editaveis.contains(chave) && !campo.calculado);
    }
    endResetModel();
    Q_EMIT estruturaAlterada();
}

void ModeloResultSet::Carregar(ResultSet cds)
{
    m_cds = std::move(cds);
    instalarAvisos();
    Q_EMIT dadosNovos();
    reiniciar();
}

void ModeloResultSet::AtualizarColunas() { reiniciar(); }

int ModeloResultSet::CampoDaColuna(int coluna) const
{
    if (coluna < 0 || static_cast<size_t>(coluna) >= m_colunas.size())
        return -1;
    return m_colunas[static_cast<size_t>(coluna)];
}

QString ModeloResultSet::NomeDaColuna(int coluna) const { return m_nomesColunas.value(coluna); }

int ModeloResultSet::ColunaDoCampo(const QString &campo) const
{
    const int indice = m_cds.IndiceCampo(campo);
    for (size_t c = 0; c < m_colunas.size(); ++c)
        if (m_colunas[c] == indice)
            return static_cast<int>(c);
    return -1;
}

void ModeloResultSet::DefinirMarcacao(const QString &campo, bool marcacao)
{
    if (marcacao)
        m_marcacoes.insert(campo.trimmed().toLower());
    else
        m_marcacoes.remove(campo.trimmed().toLower());
    reiniciar();
}

bool ModeloResultSet::EhMarcacao(int coluna) const
{
    return coluna >= 0 && static_cast<size_t>(coluna) < m_colunaMarcacao.size() && m_colunaMarcacao[static_cast<size_t>(coluna)];
}

void ModeloResultSet::InverterMarcacao(int linha, int coluna)
{
    if (!EhMarcacao(coluna) || linha < 0 || linha >= rowCount())
        return;
    m_cds.SetRecNo(linha);
    ::InverterMarcacao(m_cds, m_cds.CampoEm(CampoDaColuna(coluna)).nome);
}

void ModeloResultSet::DefinirEditavel(const QString &campo, bool editavel)
{
    if (editavel)
        m_editaveis.insert(campo.trimmed().toLower());
    else
        m_editaveis.remove(campo.trimmed().toLower());
    const int coluna = ColunaDoCampo(campo);
    if (coluna >= 0)
        m_colunaEditavel[static_cast<size_t>(coluna)] = editavel && !m_cds.CampoEm(CampoDaColuna(coluna)).calculado;
}

void ModeloResultSet::DefinirColoracao(Coloracao coloracao)
{
    m_coloracao = std::move(coloracao);
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ModeloResultSet::DefinirEstiloCelula(EstiloCelula estilo)
{
    m_estiloCelula = std::move(estilo);
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

EstiloLinha ModeloResultSet::EstiloDe(const QModelIndex &indice) const
{
    EstiloLinha estilo;
    if (!indice.isValid() || indice.row() >= rowCount())
        return estilo;
    if (m_coloracao)
        estilo = m_coloracao(m_cds, indice.row());
    if (m_estiloCelula)
        m_estiloCelula(m_cds, indice.row(), NomeDaColuna(indice.column()), estilo);
    return estilo;
}

QString ModeloResultSet::TextoExibido(const QVariant &valor, TipoCampo tipo)
{
    if (valor.isNull())
        return QString();
    switch (tipo) {
    case TipoCampo::Inteiro:
    case TipoCampo::Inteiro64:
        return QString::number(valor.toLongLong());
    case TipoCampo::Decimal:
        return brasil().toString(valor.toDouble(), 'f', QLocale::FloatingPointShortest);
    case TipoCampo::Moeda:
        return brasil().toString(valor.toDouble(), 'f', 2);
    case TipoCampo::Booleano:
        return valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case TipoCampo::Data:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case TipoCampo::DataHora:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case TipoCampo::Hora:
        return valor.toTime().toString(QStringLiteral("hh:mm:ss"));
    case TipoCampo::Texto:
        break;
    }
    return valor.toString();
}

int ModeloResultSet::rowCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : m_cds.RecordCount(); }

int ModeloResultSet::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : static_cast<int>(m_colunas.size());
}

QVariant ModeloResultSet::data(const QModelIndex &indice, int papel) const
{
    const int campo = CampoDaColuna(indice.column());
    if (!indice.isValid() || campo < 0 || indice.row() >= rowCount())
        return QVariant();
    const Campo &definicao = m_cds.CampoEm(campo);
    switch (papel) {
    case Qt::DisplayRole:
        if (EhMarcacao(indice.column()))
            return QVariant();
        if (m_estiloCelula && EstiloDe(indice).semTexto)
            return QString();
        return TextoExibido(m_cds.ValorEm(indice.row(), campo), definicao.tipo);
    case Qt::EditRole:
        return m_cds.ValorEm(indice.row(), campo);
    case Qt::AccessibleTextRole:
        if (EhMarcacao(indice.column()))
            return m_cds.ValorEm(indice.row(), campo).toInt() == 1 ? QStringLiteral("Marcado") : QStringLiteral("Desmarcado");
        if (m_estiloCelula && EstiloDe(indice).semTexto)
            return QString();
        return TextoExibido(m_cds.ValorEm(indice.row(), campo), definicao.tipo);
    case Qt::TextAlignmentRole:
        if (ehNumerico(definicao.tipo))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        if (!m_coloracao && !m_estiloCelula)
            return QVariant();
        const EstiloLinha estilo = EstiloDe(indice);
        if (papel == Qt::BackgroundRole)
            return estilo.fundo.isValid() ? QVariant(QBrush(estilo.fundo)) : QVariant();
        if (papel == Qt::ForegroundRole)
            return estilo.texto.isValid() ? QVariant(QBrush(estilo.texto)) : QVariant();
        if (!estilo.negrito)
            return QVariant();
        QFont fonte;
        fonte.setBold(true);
        return fonte;
    }
    default:
        return QVariant();
    }
}

QVariant ModeloResultSet::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Vertical) {
        if (papel == Qt::DisplayRole)
            return secao + 1;
        return QVariant();
    }
    const int campo = CampoDaColuna(secao);
    if (campo < 0)
        return QVariant();
    if (papel == Qt::DisplayRole || papel == Qt::AccessibleTextRole)
        return m_cds.CampoEm(campo).tituloExibido();
    return QVariant();
}

Qt::ItemFlags ModeloResultSet::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    const int coluna = indice.column();
    if (coluna >= 0 && static_cast<size_t>(coluna) < m_colunaEditavel.size() && m_colunaEditavel[static_cast<size_t>(coluna)])
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloResultSet::setData(const QModelIndex &indice, const QVariant &valor, int papel)
{
    if (papel != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable) || indice.row() >= rowCount())
        return false;
    try {
        m_cds.SetRecNo(indice.row());
        m_cds.SetValor(CampoDaColuna(indice.column()), valor);
        m_cds.Post();
    } catch (const Erro &e) {
        m_cds.Cancel();
        Mensagens::Erro(e.mensagem());
        return false;
    }
    return true;
}
