// The check digit of the retail codes a scan is told by: codes printed on
// real goods hold, and any one digit changed, a length of another kind or
// a sign that is no digit does not.
#include "core/DigitoControl.h"

#include <QTest>

class TestDigitoControl : public QObject {
    Q_OBJECT

private slots:
    void codigos_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("correcto");
        QTest::newRow("EAN-13") << "4006381333931" << true;
        QTest::newRow("EAN-13 de ceros a la izquierda") << "0041234000015" << true;
        QTest::newRow("EAN-13 con la última cifra cambiada") << "4006381333932" << false;
        QTest::newRow("EAN-13 con dos cifras vecinas cambiadas de sitio") << "4006383133931" << false;
        QTest::newRow("EAN-8") << "96385074" << true;
        QTest::newRow("EAN-8 con una cifra cambiada") << "96385174" << false;
        QTest::newRow("UPC-A") << "036000291452" << true;
        QTest::newRow("UPC-A con una cifra cambiada") << "036000291453" << false;
        QTest::newRow("siete cifras") << "1234565" << false;
        QTest::newRow("catorce cifras") << "40063813339310" << false;
        QTest::newRow("con una letra") << "400638133393A" << false;
        QTest::newRow("con un blanco") << "4006381333931 " << false;
        QTest::newRow("vacío") << "" << false;
    }
    void codigos()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, correcto);
        QCOMPARE(DigitoControlCorrecto(codigo), correcto);
    }
};

QTEST_APPLESS_MAIN(TestDigitoControl)
#include "tst_digitocontrol.moc"
