#pragma once

#include "TfrmPadrao.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;

// "Configurar Estação": the station's label printer (model and port), kept in section ESTACAO
// of ArvioWMS.ini and applied at once to the printer the windows share.
class TfrmConfigurarEstacao : public TfrmPadrao
{
    Q_OBJECT

public:
    explicit TfrmConfigurarEstacao(QWidget *pai = nullptr);

    void Desabilitar() override;
    void Limpar() override;
    void GravarRegistro() override;
    void Cancelar() override;

    // The configuration file of the program folder.
    QString ArquivoConfiguracao() const;

private:
    void carregar();

    QGroupBox *rgpImpressora;
    QButtonGroup *m_modelos;
    QLineEdit *edtPorta;
};
