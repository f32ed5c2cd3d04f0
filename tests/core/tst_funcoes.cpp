#include <QTest>
class TstFuncoes : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TstFuncoes)
#include "tst_funcoes.moc"
