// A test program made to pass, fail and skip on demand, for the test of how
// CTest judges a program: `caso` has one row per word of PRUEBA_CASOS ("pasa",
// "falla", "salta"); `delServidor` runs on the server's row alone. The test
// names the functions to run on the command line.
#include "testsupport/Entorno.h"

#include <QtTest>

class PruebaAMedida : public QObject {
    Q_OBJECT
private slots:
    void caso_data()
    {
        QTest::addColumn<QString>("que");
        for (const QString& que : qEnvironmentVariable("PRUEBA_CASOS").split(u',', Qt::SkipEmptyParts))
            QTest::newRow(qPrintable(que)) << que;
    }
    void caso()
    {
        QFETCH(QString, que);
        if (que == u"salta")
            QSKIP("no hay con qué");
        QVERIFY2(que != u"falla", "falla a propósito");
    }
    void delServidor_data() { FilaDelServidor(); }
    void delServidor()
    {
        QFETCH(QString, motor);
        QCOMPARE(motor, QStringLiteral("postgresql"));
    }
};

QTEST_GUILESS_MAIN(PruebaAMedida)
#include "prueba_a_medida.moc"
