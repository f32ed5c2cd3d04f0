#pragma once

#include "TfrmPadraoPesquisar.h"

// "Pesquisar Endereço": finds addresses by code, name or sector, or within one sector; the
// caller reads NmEndereco of the chosen row.
class TFrmEnderecoPesquisar : public TfrmPadraoPesquisar
{
    Q_OBJECT

public:
    // pCondicao: a sector code that restricts the search ("Setor" is then not offered), or empty.
    explicit TFrmEnderecoPesquisar(const QString &pCondicao, QWidget *pai = nullptr);

protected:
    void ExecutarPesquisa() override;

private:
    int setorRestrito() const;

    QString vSetor;
};
