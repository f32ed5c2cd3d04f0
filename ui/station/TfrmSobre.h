#pragma once

#include <QDialog>

class QLabel;

// "Sobre": the brand panel, the module name and the program version.
class TfrmSobre : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSobre(QWidget *pai = nullptr);

private:
    QLabel *LblModulo;
    QLabel *LblVersao;
};
