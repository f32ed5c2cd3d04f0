// The daily time window in which inventory work is blocked.
#include "BloqueioHorario.h"

#include <QTest>

// Each row gives the on/off flag, the start and end texts, the current time and the window text
// expected in the refusal. An empty expected window means Recusa must return an empty string.
class TstBloqueioHorario : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recusa_data()
    {
        QTest::addColumn<QString>("ligado");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QTime>("agora");
        QTest::addColumn<QString>("janela"); // "" when not blocked
        const QTime meioDia(12, 0);
        // The window includes both ends: noon is refused when the window starts at 12:00 and when
        // it ends at 12:00:00. Shown times drop the seconds and any leading date, pad a one-digit
        // hour ("8:00" becomes "08:00") and trim surrounding spaces.
        QTest::newRow("dentro") << "1" << "11:30" << "13:00" << meioDia << "11:30 e 13:00";
        QTest::newRow("no início") << "1" << "12:00" << "13:00" << meioDia << "12:00 e 13:00";
        QTest::newRow("no fim, com segundos") << "1" << "11:00" << "12:00:00" << meioDia << "11:00 e 12:00";
        QTest::newRow("com data à frente") << "1" << "01/01/1900 8:00" << "01/01/1900 18:00" << meioDia << "08:00 e 18:00";
        // These rows are not blocked: a time one second before the start, an end one second before
        // noon, a flag of "0" or "", an empty or unreadable start, and a start equal to the end.
        QTest::newRow("antes") << "1" << "12:00" << "13:00" << QTime(11, 59, 59) << "";
        QTest::newRow("depois") << "1" << "11:00" << "11:59:59" << meioDia << "";
        QTest::newRow("desligado") << "0" << "00:00" << "23:59:59" << meioDia << "";
        QTest::newRow("sem parâmetro") << "" << "00:00" << "23:59:59" << meioDia << "";
        QTest::newRow("sem início") << "1" << "" << "23:59:59" << meioDia << "";
        QTest::newRow("hora ilegível") << "1" << "meio-dia" << "23:59:59" << meioDia << "";
        QTest::newRow("janela vazia") << "1" << "00:00" << "00:00" << meioDia << "";
        QTest::newRow("espaços em volta") << "1" << " 11:00 " << " 13:00 " << meioDia << "11:00 e 13:00";
    }
    void recusa()
    {
        QFETCH(QString, ligado);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QTime, agora);
        QFETCH(QString, janela);
        // An expected window is wrapped in the full two-line refusal text. When there is no
        // window, the result must compare equal to an empty QString.
        const QString esperado =
            janela.isEmpty() ? QString()
                             : QStringLiteral("Inventário bloqueado!\nO processo de inventário está bloqueado entre ") + janela + QStringLiteral(" horas");
        QCOMPARE(BloqueioHorario::Recusa(ligado, inicio, fim, agora), esperado);
    }
};

QTEST_MAIN(TstBloqueioHorario)
#include "tst_bloqueio_horario.moc"
