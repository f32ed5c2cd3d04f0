// The collector's connection rules that need neither a database nor a socket: how a
// connection's bytes are followed request by request, and how often a dead process is
// started again.
#include "EnquadramentoHttp.h"
#include "FreioReinicio.h"

#include <QTest>

using Resultado = EnquadramentoHttp::Resultado;
Q_DECLARE_METATYPE(EnquadramentoHttp::Resultado)

class TstColetorProtocolo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each case is read once whole and once a byte at a time: where the bytes are cut never
    // changes the outcome. Limits: 100 bytes of body, 200 of header block.
    void enquadramento_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Resultado>("resultado");
        QTest::addColumn<int>("concluidas");
        QTest::addColumn<bool>("noMeio");

        const QByteArray get = "GET / HTTP/1.1\r\nHost: a\r\n\r\n";
        QTest::newRow("sem corpo") << get << Resultado::Segue << 1 << false;
        QTest::newRow("duas em sequência, linhas vazias entre") << get + "\r\n" + get << Resultado::Segue << 2 << false;
        QTest::newRow("corpo pela metade") << QByteArray("POST /api/x HTTP/1.1\r\nContent-Length: 10\r\n\r\n12345") << Resultado::Segue << 0 << true;
        QTest::newRow("corpo inteiro e a próxima") << QByteArray("POST /api/x HTTP/1.1\r\ncontent-length: 10\r\n\r\n0123456789") + get
                                                   << Resultado::Segue << 2 << false;
        QTest::newRow("só LF") << QByteArray("POST / HTTP/1.1\nContent-Length: 2\n\nab") << Resultado::Segue << 1 << false;
        QTest::newRow("comprimento no limite") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 100\r\n\r\n") + QByteArray(100, 'x')
                                               << Resultado::Segue << 1 << false;
        // Refused with the header block alone: the body is never waited for.
        QTest::newRow("comprimento acima do limite") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 101\r\n\r\n") << Resultado::GrandeDemais << 0 << false;
        QTest::newRow("comprimento de 1 GiB") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\nabc") << Resultado::GrandeDemais << 0 << false;
        QTest::newRow("comprimento absurdo") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n")
                                             << Resultado::GrandeDemais << 0 << false;
        QTest::newRow("cabeçalho sem fim") << QByteArray("GET / HTTP/1.1\r\nX: ") + QByteArray(300, 'a') << Resultado::GrandeDemais << 0 << false;
        QTest::newRow("blocos") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5;ext=1\r\nabcde\r\n3\r\nfgh\r\n0\r\nX-Fim: 1\r\n\r\n") + get
                                << Resultado::Segue << 2 << false;
        QTest::newRow("blocos em curso") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n40\r\nabc") << Resultado::Segue << 0 << true;
        // Refused when the chunks pass the limit, whatever comes after.
        QTest::newRow("blocos acima do limite") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n40\r\n") + QByteArray(64, 'x')
                                                           + "\r\n25\r\n"
                                                << Resultado::GrandeDemais << 0 << false;
        QTest::newRow("bloco enorme") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffffff\r\n")
                                      << Resultado::GrandeDemais << 0 << false;
        QTest::newRow("tamanho de bloco inválido") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << Resultado::Invalida << 0 << false;
        QTest::newRow("bloco sem quebra de linha") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabX\r\n")
                                                   << Resultado::Invalida << 0 << false;
        // A body that could be read two ways is never passed on.
        QTest::newRow("comprimento e blocos") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n")
                                              << Resultado::Invalida << 0 << false;
        QTest::newRow("dois comprimentos") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n") << Resultado::Invalida << 0 << false;
        QTest::newRow("comprimento não numérico") << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << Resultado::Invalida << 0 << false;
        QTest::newRow("codificação desconhecida") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n") << Resultado::Invalida << 0 << false;
    }
    void enquadramento()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Resultado, resultado);
        QFETCH(int, concluidas);
        QFETCH(bool, noMeio);
        EnquadramentoHttp inteiro(100, 200);
        QCOMPARE(inteiro.Ler(bytes), resultado);
        EnquadramentoHttp picado(100, 200);
        Resultado r = Resultado::Segue;
        for (char c : std::as_const(bytes))
            r = picado.Ler(QByteArrayView(&c, 1));
        QCOMPARE(r, resultado);
        for (const EnquadramentoHttp *e : {&inteiro, &picado}) {
            QCOMPARE(e->Concluidas(), concluidas);
            QCOMPARE(e->NoMeioDeRequisicao(), noMeio);
        }
        // Once refused, nothing more is followed.
        if (resultado != Resultado::Segue) {
            QCOMPARE(inteiro.Ler("GET / HTTP/1.1\r\n\r\n"), resultado);
            QCOMPARE(inteiro.Concluidas(), concluidas);
        }
    }

    // Three restarts a minute at most: the deaths of a process (seconds) and the wait before
    // each restart.
    void freio_data()
    {
        QTest::addColumn<QList<int>>("mortes");
        QTest::addColumn<QList<int>>("esperas");
        QTest::newRow("espaçadas") << QList<int>{0, 30, 61, 200} << QList<int>{0, 0, 0, 0};
        QTest::newRow("três seguidas") << QList<int>{0, 1, 2} << QList<int>{0, 0, 0};
        // The fourth waits until the first restart is a minute old; the fifth, right after
        // that restart, waits for the second.
        QTest::newRow("em laço") << QList<int>{0, 1, 2, 3, 60} << QList<int>{0, 0, 0, 57, 1};
        QTest::newRow("laço que passa") << QList<int>{0, 1, 2, 3, 200, 201} << QList<int>{0, 0, 0, 57, 0, 0};
    }
    void freio()
    {
        QFETCH(QList<int>, mortes);
        QFETCH(QList<int>, esperas);
        FreioReinicio freio(3, std::chrono::minutes(1));
        QList<int> obtidas;
        for (int s : std::as_const(mortes))
            obtidas << static_cast<int>(freio.Reiniciar(qint64(s) * 1000) / 1000);
        QCOMPARE(obtidas, esperas);
    }
};

QTEST_GUILESS_MAIN(TstColetorProtocolo)
#include "tst_coletor_protocolo.moc"
