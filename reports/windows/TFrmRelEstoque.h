#pragma once

#include "MascarasEndereco.h"
#include "TFrmRelBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class RelGradeSetores;

// The three stock reports: the sectors ticked in the grid (none = every sector) choose the
// stock listed; the title panel is shown.
//
// Object names: DbgListaSetor (and those of TFrmRelBase); the product report adds
// ChkLayouTerceiro, LblSeparador and EdtSeparador.
class TFrmRelEstoque : public TFrmRelBase
{
    Q_OBJECT

public:
    // Reads the ticked sectors, loads CdsRelBase and shows the preview.
    void Button1Click() override;

protected:
    TFrmRelEstoque(const QString &pCaption, QWidget *pai);
    // The stock of the ticked sectors.
    virtual ResultSet Carregar(const QList<int> &pSetores) = 0;
    // What the print step does with the loaded data: the preview, unless a window exports.
    virtual void Emitir();

    MascarasEndereco FMascaras;

private:
    RelGradeSetores *DbgListaSetor = nullptr;
};

class TFrmRelEstoqueLocalizacao final : public TFrmRelEstoque
{
    Q_OBJECT
public:
    explicit TFrmRelEstoqueLocalizacao(QWidget *pai = nullptr);

protected:
    ResultSet Carregar(const QList<int> &pSetores) override;
    DefinicaoRelatorio MontarRelatorio() override;
};

class TFrmRelEstoqueLote final : public TFrmRelEstoque
{
    Q_OBJECT
public:
    explicit TFrmRelEstoqueLote(QWidget *pai = nullptr);

protected:
    ResultSet Carregar(const QList<int> &pSetores) override;
    DefinicaoRelatorio MontarRelatorio() override;
};

// Also writes the ERP stock file ("Estoque para E.R.P." ticked): "CdProduto<sep>Estoque" lines.
class TFrmRelEstoqueProduto final : public TFrmRelEstoque
{
    Q_OBJECT
public:
    explicit TFrmRelEstoqueProduto(QWidget *pai = nullptr);

    // The ERP stock file lines of the loaded data.
    static QStringList LinhasErp(const ResultSet &pEstoque, const QString &pSeparador);

protected:
    ResultSet Carregar(const QList<int> &pSetores) override;
    DefinicaoRelatorio MontarRelatorio() override;
    void Emitir() override;

private:
    QCheckBox *ChkLayouTerceiro = nullptr;
    QLabel *LblSeparador = nullptr;
    QLineEdit *EdtSeparador = nullptr;
};
