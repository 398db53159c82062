// How CTest judges a test program: a failed case is red whatever else
// skipped, and a program is shown as skipped only when none of its cases ran.
#include <QProcess>
#include <QtTest>

// Each row runs EJECUTA_PRUEBA over PRUEBA_A_MEDIDA in a child process and judges it by its exit
// code and output.
class TestEjecutaPrueba : public QObject {
    Q_OBJECT
private slots:
    void veredicto_data()
    {
        QTest::addColumn<QString>("casos");
        QTest::addColumn<QStringList>("funciones");
        QTest::addColumn<bool>("enCI");
        QTest::addColumn<int>("esperado"); // 0 passed, 77 skipped, -1 failed
        const QStringList caso{QStringLiteral("caso")};
        const QStringList servidor{QStringLiteral("delServidor")};
        // This row and the next differ only in order: a skip must not hide a failure, whether it
        // comes before or after it.
        QTest::newRow("falla y salta") << "falla,salta" << caso << false << -1;
        QTest::newRow("salta y falla") << "salta,falla" << caso << false << -1;
        QTest::newRow("solo falla") << "falla" << caso << false << -1;
        QTest::newRow("pasa y salta") << "pasa,salta" << caso << false << 0;
        QTest::newRow("pasa") << "pasa" << caso << false << 0;
        QTest::newRow("solo salta") << "salta,salta" << caso << false << 77;
        QTest::newRow("del servidor sin servidor") << "" << servidor << false << 77;
        // The same run as the row above but with CI set, where a missing server has to count as a
        // failure.
        QTest::newRow("del servidor sin servidor en CI") << "" << servidor << true << -1;
        QTest::newRow("pasa y del servidor sin servidor") << "pasa" << (caso + servidor) << false << 0;
    }
    void veredicto()
    {
        QFETCH(QString, casos);
        QFETCH(QStringList, funciones);
        QFETCH(bool, enCI);
        QFETCH(int, esperado);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // Both variables are dropped from the inherited environment, so that a server or CI
        // setting of the machine cannot change a row's verdict; enCI alone puts CI back.
        entorno.remove(QStringLiteral("TORVANELA_TEST_PG"));
        entorno.remove(QStringLiteral("CI"));
        if (enCI)
            entorno.insert(QStringLiteral("CI"), QStringLiteral("true"));
        entorno.insert(QStringLiteral("PRUEBA_CASOS"), casos);
        QProcess p;
        p.setProcessEnvironment(entorno);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(EJECUTA_PRUEBA), QStringList{QStringLiteral(PRUEBA_A_MEDIDA)} + funciones);
        QVERIFY(p.waitForFinished(60000));
        const QByteArray salida = p.readAll();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // Here -1 means any non-zero code but 77: an exit code of 1 passes the check, while 77
        // would be a failure reported as a skip.
        if (esperado < 0) {
            QVERIFY2(p.exitCode() != 0 && p.exitCode() != 77, salida.constData());
        } else {
            QVERIFY2(p.exitCode() == esperado, salida.constData());
            QVERIFY2(!salida.contains("QFATAL"), salida.constData()); // ran to its end
        }
    }
};

QTEST_GUILESS_MAIN(TestEjecutaPrueba)
#include "tst_ejecutaprueba.moc"
