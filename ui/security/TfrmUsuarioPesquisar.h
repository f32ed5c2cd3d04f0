#pragma once

#include "TfrmPadraoPesquisar.h"

// Finds users by name for the login window's "..." button.
class TfrmUsuarioPesquisar : public TfrmPadraoPesquisar
{
    Q_OBJECT

public:
    explicit TfrmUsuarioPesquisar(QWidget *pai = nullptr);

protected:
    void ExecutarPesquisa() override;
};
