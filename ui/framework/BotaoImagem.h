#pragma once

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

// A picture button drawn grey, and in colour while the mouse is over it (when it is enabled,
// or always for buttons marked SempreColorivel). acionado() follows every click, except on a
// button marked ExigeCor while it is drawn grey.
class BotaoImagem : public QToolButton
{
    Q_OBJECT

public:
    explicit BotaoImagem(const QPixmap &figura, const QString &dica, QWidget *pai = nullptr);

    bool Colorido() const { return m_colorido; }
    void DefinirColorido(bool colorido);
    void DefinirSempreColorivel(bool sempre) { m_sempreColorivel = sempre; }
    void DefinirExigeCor(bool exige) { m_exigeCor = exige; }
    bool AceitaClique() const { return !m_exigeCor || m_colorido; }

    static QPixmap Cinza(const QPixmap &figura);

Q_SIGNALS:
    void entrou();
    void acionado();

protected:
    void enterEvent(QEnterEvent *evento) override;
    void leaveEvent(QEvent *evento) override;
    void changeEvent(QEvent *evento) override;

private:
    void atualizarIcone();

    QPixmap m_cor;
    QPixmap m_cinza;
    QPixmap m_apagada;
    bool m_colorido = false;
    bool m_sempreColorivel = false;
    bool m_exigeCor = false;
};
